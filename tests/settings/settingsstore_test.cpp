#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <thread>

#include "platform/files.h"
#endif
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <chrono>
#include <ctime>
#include <filesystem>

#include "carriedsettings.h"
#include "fakes/portable.h"
#include "fakes/tempdir.h"
#include "settings/settingsstore.h"

namespace temparix::test {
namespace {

constexpr ScreenSize kScreen{1920, 1080};

// A store file as a person or another program might have written it.
const char* const kHandWritten =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex]\n"
    "\"Language\"=\"english\"\n"
    "\"OtherProduct\"=dword:00000003\n"
    "\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix]\n"
    "\"i1\"=dword:0000012c\n"
    "\"i2\"=dword:00000384\n"
    "\"i3\"=dword:00000064\n"
    "\"i4\"=dword:000000c8\n"
    "\"i5\"=dword:000000ff\n"
    "\"i6\"=dword:00ffffff\n"
    "\"i6a\"=dword:0000ff00\n"
    "\"i7\"=dword:00000000\n"
    "\"i8\"=dword:00000001\n"
    "\"i9\"=dword:00000001\n"
    "\"i10\"=\"/home/me/laps.csv\"\n"
    "\"i11\"=dword:00000000\n"
    "\"i12\"=\"five\"\n"
    "\"i13\"=dword:0000001e\n"
    "\"future\"=hex(2):25,00,00,00\n"
    "\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix\\Plugins]\n"
    "\"x\"=\"y\"\n";

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Each call makes a new store on the same path, and all of them add to the one `reports` list.
    // The callback captures the fixture, so a store must not outlive it.
    SettingsStore Store() {
        return SettingsStore(dir / "Brandolimex/user.reg",
                             [this](const std::string& m) { reports.push_back(m); });
    }
    TempDir dir;
    std::vector<std::string> reports;
};

TEST_F(SettingsStoreTest, HandWrittenFileLoadsByTheRulesAndSavesBackWithItsUnknownContent) {
    WriteFile(dir / "Brandolimex/user.reg", kHandWritten);
    SettingsStore store = Store();
    Settings s;
    LoadResult r = store.LoadSettings(ProfileKeyPath(""), s, kScreen);
    EXPECT_EQ(s.windowHeight, 300);
    EXPECT_EQ(s.windowLeft, 200);
    EXPECT_EQ(s.digitColour, 255);
    EXPECT_EQ(s.faceBackground, 0xffffff);
    EXPECT_TRUE(r.faceColoursRead);
    EXPECT_FALSE(s.showTenths);
    EXPECT_TRUE(s.showThousandths);
    EXPECT_EQ(s.lapFileName, "/home/me/laps.csv");
    EXPECT_FALSE(s.countUp);
    EXPECT_EQ(s.presetHours, 0) << "a string where a number belongs ends the load";
    EXPECT_EQ(s.presetMinutes, 0);
    EXPECT_EQ(store.LoadLanguage(), "english");

    s.presetHours = 5;
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    EXPECT_TRUE(reports.empty());
    const std::string text = ReadFile(store.path());
    for (const char* kept : {"\"OtherProduct\"=dword:00000003", "\"future\"=hex(2):25,00,00,00",
                             "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix\\Plugins]",
                             "\"x\"=\"y\"", "\"Language\"=\"english\"", "\"i12\"=dword:00000005",
                             "\"i105\"=dword:00000000", "\"i13\"=dword:0000001e"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    EXPECT_EQ(text.find("\"five\""), std::string::npos);

    // The value the load did not take and the user did not change is the stored one.
    Settings again;
    EXPECT_EQ(store.LoadSettings(ProfileKeyPath(""), again, kScreen).valuesRead,
              static_cast<int>(ChainedSettingCount()));
    s.presetMinutes = 30;
    EXPECT_EQ(again, s);
}

// One value of another kind ends the load there, and the running settings
// take defaults from it on; a save then writes back what the user stored
// for each of those settings, unless the user changed it in this run.
TEST_F(SettingsStoreTest, OneWrongValueCostsTheUserNoLaterOne) {
    WriteFile(dir / "Brandolimex/user.reg",
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix]\n"
              "\"i1\"=\"tall\"\n\"i2\"=dword:00000384\n\"i10\"=\"/home/me/Run.TXT\"\n"
              "\"i13\"=dword:0000001e\n\"i5\"=dword:000000ff\n");
    SettingsStore store = Store();
    Settings s;
    EXPECT_EQ(store.LoadSettings(ProfileKeyPath(""), s, kScreen).valuesRead, 0);
    EXPECT_EQ(s.lapFileName, "") << "the load stops at the first value of another kind";
    s.digitColour = 0x123456;  // changed by the user in this run
    s.windowLeft = 17;         // the window moved
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    const std::string text = ReadFile(store.path());
    for (const char* line :
         {"\"i1\"=\"tall\"", "\"i2\"=dword:00000384", "\"i10\"=\"/home/me/Run.TXT\"",
          "\"i13\"=dword:0000001e", "\"i5\"=dword:00123456", "\"i4\"=dword:00000011"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The user's own value for i1 makes the whole store load again.
    s.windowHeight = 300;
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    Settings again;
    store.LoadSettings(ProfileKeyPath(""), again, kScreen);
    EXPECT_EQ(again.lapFileName, "/home/me/Run.TXT");
    EXPECT_EQ(again.presetMinutes, 30);
    EXPECT_EQ(again.digitColour, 0x123456);
}

TEST_F(SettingsStoreTest, FirstStartHasDefaultsAndTheFirstSaveWritesEveryValue) {
    SetEnv(ConfigHomeVariable(), dir.path());
#ifdef _WIN32
    EXPECT_EQ(SettingsStore::DefaultPath(), "");  // the registry keeps them (registry tests)
#else
    EXPECT_EQ(SettingsStore::DefaultPath(), dir / "Brandolimex/user.reg");
#endif
    SettingsStore store = Store();
    Settings s;
    store.LoadSettings(ProfileKeyPath(""), s, kScreen);
    EXPECT_EQ(s, (Settings{250, 780, 415, 570}));
    EXPECT_EQ(store.LoadLanguage(), "deutsch");
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    auto hive = RegDocument::Parse(ReadFile(store.path()));
    ASSERT_TRUE(hive);
    size_t count = 0;
    const SettingField* fields = SettingFields(count);
    ASSERT_EQ(hive->keys().size(), 1u);
    EXPECT_EQ(hive->keys()[0].entries.size(), count);
    EXPECT_EQ(std::string(hive->keys()[0].entries[0].name), fields[0].name);
#ifndef _WIN32  // Windows keeps a user's files in a folder of the user's own instead
    EXPECT_EQ(
        std::filesystem::status(store.path()).permissions() & std::filesystem::perms::others_read,
        std::filesystem::perms::none);
#endif
}

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideAndReportedOnce) {
    const std::string garbage = "\x89PNG\r\n\x1a\n not settings at all";
    WriteFile(dir / "Brandolimex/user.reg", garbage);
    SettingsStore store = Store();
    Settings s;
    // A value set beforehand shows that a failed load leaves the record as it was and does not
    // reset it.
    s.hourDigits = 4;
    store.LoadSettings(ProfileKeyPath(""), s, kScreen);
    EXPECT_EQ(s.hourDigits, 4) << "nothing was read";
    EXPECT_EQ(ReadFile(dir / "Brandolimex/user.reg.bad"), garbage);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("user.reg.bad"), std::string::npos);

    // The same store object is used again on purpose: it reports only the first broken file, yet
    // still moves the second one aside, over the first.
    WriteFile(dir / "Brandolimex/user.reg", garbage + "2");  // broken again in the same run
    store.LoadSettings(ProfileKeyPath(""), s, kScreen);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(ReadFile(dir / "Brandolimex/user.reg.bad"), garbage + "2") << "the newer one is kept";
    EXPECT_FALSE(std::filesystem::exists(Utf8Path(dir / "Brandolimex/user.reg")));
    // With the broken file out of the way, a save starts a new file that parses.
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    EXPECT_TRUE(RegDocument::Parse(ReadFile(store.path())).has_value());
}

// Byte for byte, whatever the system: a value holding the byte that ends a
// text file on some systems, saved again and again over the file before it,
// in a folder whose name is not ASCII.
TEST_F(SettingsStoreTest, ValuesPathsAndRepeatedSavesKeepEveryByte) {
    // The name is given as UTF-8 bytes. The folder is not created here, so the first save has to
    // do it.
    const std::string folder = dir / "J\xc3\xbcrgen \xe2\x8f\xb1";
    SettingsStore store(folder + "/user.reg",
                        [this](const std::string& m) { reports.push_back(m); });
    Settings s;
    // Two literals are joined because a hex escape takes in every hex digit that follows: the "af"
    // of "after" would become part of \x1a.
    s.lapFileName = std::string("laps\x1a") + "after";
    for (int round = 0; round < 3; ++round) {
        // A different number in each round (1, 2, 3) shows up a save that left the earlier file in
        // place.
        s.hourDigits = round + 1;
        ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s)) << round;
        Settings again;
        store.LoadSettings(ProfileKeyPath(""), again, kScreen);
        EXPECT_EQ(again, s) << round;
    }
    EXPECT_TRUE(reports.empty());
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(dir.path())))
        found |= entry.path().filename().u8string() == u8"J\u00fcrgen \u23f1";
    EXPECT_TRUE(found) << "the folder keeps its name";
    const std::string text = ReadFile(folder + "/user.reg");
    EXPECT_NE(text.find("laps\x1a"
                        "after"),
              std::string::npos);
    // Text-mode writing on Windows puts \r before each \n. If repeated saves piled these up, \r\r
    // would appear.
    EXPECT_EQ(text.find("\r\r"), std::string::npos);
}

// The file that carries settings to the Windows registry is the one this
// store writes (the registry's tests load it there and export it back).
TEST_F(SettingsStoreTest, TheCarriedFileIsWhatTheStoreWrites) {
    SettingsStore store = Store();
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), CarriedSettings()));
    store.SaveLanguage(kCarriedLanguage);
    const std::string written = ReadFile(store.path());
    // The fixture lies in the source tree, not in the temporary folder, so updating it changes a
    // file of the project.
    const std::string fixture =
        std::string(TEMPARIX_SOURCE_DIR) + "/tests/settings/data/carried.reg";
    // TEMPARIX_UPDATE_FIXTURES=1 writes it anew after a deliberate change of the format.
    if (std::getenv("TEMPARIX_UPDATE_FIXTURES")) WriteFile(fixture, written);
    // When the variable is set, the fixture has just been overwritten and this comparison holds by
    // itself. The variable only has to exist; its value is not looked at.
    EXPECT_EQ(written, ReadFile(fixture));
    Settings loaded;
    store.LoadSettings(ProfileKeyPath(""), loaded, kScreen);
    EXPECT_EQ(loaded, CarriedSettings());
}

TEST_F(SettingsStoreTest, ExportFromTheRegistryEditorInUtf16Loads) {
    // FF FE is the byte order mark of little-endian UTF-16. Adding a zero byte after each
    // character is enough because the text is plain ASCII: 'W' becomes 57 00.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string(kHandWritten)) {
        // The length 2 is needed, as a string built from the bare literal would end at the zero
        // byte. The \n itself is added by the lines below, which makes the line end \r\n.
        if (c == '\n') utf16 += std::string("\r\0", 2);
        utf16 += c;
        utf16 += '\0';
    }
    WriteFile(dir / "Brandolimex/user.reg", utf16);
    SettingsStore store = Store();
    Settings s;
    store.LoadSettings(ProfileKeyPath(""), s, kScreen);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(s.lapFileName, "/home/me/laps.csv");
    EXPECT_EQ(store.LoadLanguage(), "english");
    EXPECT_FALSE(std::filesystem::exists(dir / "Brandolimex/user.reg.bad"));
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    const std::string saved = ReadFile(store.path());
    // The file is saved back as single-byte text with plain \n line ends, not in the UTF-16 it was
    // read from. A result of 0 from rfind at position 0 means the text starts with this line.
    EXPECT_EQ(saved.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(saved.find("\"OtherProduct\"=dword:00000003"), std::string::npos);
}

TEST_F(SettingsStoreTest, FailedSaveReportsAndLeavesThePreviousFileWhole) {
    SettingsStore store = Store();
    Settings s;
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    const std::string before = ReadFile(store.path());

    // A file-size limit makes the write fail part-way, as a full disk would.
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file-size limit that makes a write fail part-way";
#else
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the store can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. 512 bytes is
    // less than the 114 stored values need, so the write breaks off in the middle.
    small.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &small);
    s.lapFileName = "changed";
    bool saved = store.SaveSettings(ProfileKeyPath(""), s);
    // Restored before any check, because the limit applies to every file this process writes,
    // including a test report.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Error in writing the Registry (2): File too large");
    EXPECT_EQ(ReadFile(store.path()), before);
    for (const auto& e : std::filesystem::directory_iterator(dir / "Brandolimex"))
        EXPECT_EQ(e.path().filename(), "user.reg") << "no temporary file is left behind";
#endif
}

// A value the store cannot keep (a text with a NUL inside, as a client of
// the automation interface can send) is said, not lost without a word; the
// values after it are saved all the same, and the next good save is good.
TEST_F(SettingsStoreTest, AValueThatCannotBeKeptIsSaidAndCostsNoOther) {
    SettingsStore store = Store();
    Settings s;
    s.lapFileName = std::string("laps\0.csv", 9);
    s.presetMinutes = 25;  // stored after the lap file's name
    EXPECT_FALSE(store.SaveSettings(ProfileKeyPath(""), s));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Error in writing the Registry (2): the value i10 could not be kept");
    EXPECT_EQ(store.Peek(ProfileKeyPath("")).presetMinutes, 25);
    s.lapFileName = "laps.csv";
    EXPECT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(store.Peek(ProfileKeyPath("")).lapFileName, "laps.csv");
}

#ifdef _WIN32
// Another program (a virus scanner, a backup) holds the file a moment: the
// save waits for it, replaces it, and says it did.
TEST_F(SettingsStoreTest, SaveWhileAnotherProgramHoldsTheFileSucceeds) {
    SettingsStore store = Store();
    Settings s;
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    HANDLE held = CreateFileW(PathOf(store.path()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    s.lapFileName = "changed while held";
    bool saved = false;
    std::thread save([&] { saved = store.SaveSettings(ProfileKeyPath(""), s); });
    // Let go once the save waits with its new file written beside the held one.
    const auto waiting = [&] {
        for (const auto& e : std::filesystem::directory_iterator(dir / "Brandolimex"))
            if (e.path().filename() != "user.reg") return true;
        return false;
    };
    for (int i = 0; i < 100000 && !waiting(); ++i) std::this_thread::yield();
    Sleep(300);
    CloseHandle(held);
    save.join();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(reports.empty()) << reports[0];
    EXPECT_NE(ReadFile(store.path()).find("changed while held"), std::string::npos);
}
#endif

#ifndef _WIN32
// A store that is there but cannot be opened (its folder a loop of links) is
// said at the load, once, and the defaults are used.
TEST_F(SettingsStoreTest, UnopenableStoreIsSaidAtTheLoad) {
    std::filesystem::create_symlink(dir / "loop", dir / "Brandolimex");
    std::filesystem::create_symlink(dir / "Brandolimex", dir / "loop");
    SettingsStore store = Store();
    Settings s;
    store.LoadSettings(ProfileKeyPath(""), s, kScreen);
    store.LoadSettings(ProfileKeyPath(""), s, kScreen);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("could not be read (Too many levels of symbolic links)"),
              std::string::npos)
        << reports[0];
}
#endif

TEST_F(SettingsStoreTest, SaveIntoAPlaceThatCannotHoldTheFileReports) {
    WriteFile(dir / "Brandolimex", "a file where the folder should be");
    SettingsStore store = Store();
    // The folder cannot be created where a plain file has its name, so the save fails before there
    // is anything to write to.
    EXPECT_FALSE(store.SaveSettings(ProfileKeyPath(""), Settings{}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("Error in writing the Registry (2): ", 0), 0u);
    store.SaveLanguage("english");  // silent
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SettingsStoreTest, LeftoversOfCutSavesAreRemovedAndNothingElse) {
    const std::string folder = dir / "Brandolimex";
    // The time is set back after writing, since writing sets it to now.
    auto make = [&](const std::string& name, bool old) {
        WriteFile(folder + "/" + name, "partial");
        if (old)
            std::filesystem::last_write_time(
                Utf8Path(folder + "/" + name),
                std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    };
    // To be removed, a file must be named user.reg plus a dot and six letters or digits, and be
    // old enough. "bad" is too short, "ab-de9" has a hyphen and "other.reg" is another file's
    // name.
    const struct {
        const char* name;
        bool old, removed;
    } files[] = {
        {"user.reg.aB3dE9", true, true},   {"user.reg.Xy7Kq2", true, true},
        {"user.reg.fresh1", false, false},  // a save that may be under way
        {"user.reg.bad", true, false},     {"user.reg.notes.txt", true, false},
        {"user.reg.ab-de9", true, false},  {"other.reg.aB3dE9", true, false},
        {"user.reg", true, false},
    };
    for (const auto& f : files) make(f.name, f.old);
    // Another instance's save holds its temporary file.
    make("user.reg.Lck123", true);
    // This file has a matching name and age, so being held is all that keeps it. The hold has to
    // last until RemoveLeftovers() has run.
    const HeldFile held(folder + "/user.reg.Lck123");
    ASSERT_TRUE(held.held());
    EXPECT_EQ(Store().RemoveLeftovers(), 2);
    for (const auto& f : files)
        EXPECT_EQ(std::filesystem::exists(folder + "/" + f.name), !f.removed) << f.name;
    EXPECT_TRUE(std::filesystem::exists(folder + "/user.reg.Lck123"));
}

TEST_F(SettingsStoreTest, LanguageIsWrittenUnderTheVendorKey) {
    SettingsStore store = Store();
    store.SaveSettings(ProfileKeyPath("2"), Settings{});
    // The file so far holds only a profile's key, so this adds the vendor key with Language
    // directly below its heading.
    store.SaveLanguage("english");
    EXPECT_EQ(store.LoadLanguage(), "english");
    EXPECT_NE(ReadFile(store.path())
                  .find("[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex]\n\"Language\"=\"english\""),
              std::string::npos);
}

}  // namespace
}  // namespace temparix::test
