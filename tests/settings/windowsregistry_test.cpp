// The settings in the Windows registry (wine's, under a prefix of the run's
// own): the three kinds, the load's rules as the file has them, and settings
// carried from the file the Linux build writes into the registry and back.

#include <gtest/gtest.h>

#include "carriedsettings.h"
#include "fakes/tempdir.h"
#include "settings/settingsstore.h"
#include "settings/windowsregistry.h"

namespace temparix::test {
namespace {

constexpr ScreenSize kScreen{1920, 1080};
constexpr const char* kScratch = "SOFTWARE\\Brandolimex\\RegistryTest";

class WindowsRegistryTest : public ::testing::Test {
  protected:
    WindowsRegistryTest() { registry.DeleteKey(kVendorKey); }
    ~WindowsRegistryTest() override { registry.DeleteKey(kVendorKey); }
    WindowsRegistry registry;
};

TEST_F(WindowsRegistryTest, ValuesOfEachKindComeBackAsTheyWereWritten) {
    using Read = Hive::Read;
    const std::string text = "J\xc3\xbcrgen \xe2\x8f\xb1 \"quoted\"";
    const std::vector<uint8_t> bytes = {0, 1, 0xfe, 0xff, 0x80, 0x7f, 0, 9};
    ASSERT_TRUE(registry.WriteDword(kScratch, "number", -5));
    ASSERT_TRUE(registry.WriteString(kScratch, "text", text));
    ASSERT_TRUE(registry.WriteString(kScratch, "empty", ""));
    ASSERT_TRUE(registry.WriteBinary(kScratch, "bytes", bytes));
    EXPECT_TRUE(registry.HasKey(kScratch));
    EXPECT_TRUE(registry.HasKey("software\\brandolimex\\registrytest"))
        << "no case, as the registry";

    int32_t number = 0;
    std::string readText = "x";
    std::vector<uint8_t> readBytes;
    EXPECT_EQ(registry.ReadDword(kScratch, "number", number), Read::Ok);
    EXPECT_EQ(number, -5);
    EXPECT_EQ(registry.ReadString(kScratch, "text", readText), Read::Ok);
    EXPECT_EQ(readText, text);
    EXPECT_EQ(registry.ReadString(kScratch, "EMPTY", readText), Read::Ok);
    EXPECT_EQ(readText, "");
    EXPECT_EQ(registry.ReadBinary(kScratch, "bytes", readBytes), Read::Ok);
    EXPECT_EQ(readBytes, bytes);

    // Missing and of another kind are told apart, and nothing is converted.
    const struct {
        const char* name;
        Read dword, string, binary;
    } rows[] = {
        {"number", Read::Ok, Read::WrongKind, Read::WrongKind},
        {"text", Read::WrongKind, Read::Ok, Read::WrongKind},
        {"bytes", Read::WrongKind, Read::WrongKind, Read::Ok},
        {"nothing", Read::Missing, Read::Missing, Read::Missing},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(registry.ReadDword(kScratch, r.name, number), r.dword) << r.name;
        EXPECT_EQ(registry.ReadString(kScratch, r.name, readText), r.string) << r.name;
        EXPECT_EQ(registry.ReadBinary(kScratch, r.name, readBytes), r.binary) << r.name;
    }
    EXPECT_EQ(registry.ReadDword("SOFTWARE\\Brandolimex\\NoSuchKey", "number", number),
              Read::Missing);
    // A value written in another kind is of that kind now.
    ASSERT_TRUE(registry.WriteDword(kScratch, "text", 7));
    EXPECT_EQ(registry.ReadDword(kScratch, "text", number), Read::Ok);
    EXPECT_FALSE(registry.WriteString(kScratch, "nul", std::string("a\0b", 3)));
}

// The load follows the same rules on both backends: the registry and a file
// with the same values give the same settings and the same result, with a
// value of another kind in the middle and with the profile's key missing.
TEST_F(WindowsRegistryTest, LoadStopsWhereTheFileWouldStop) {
    RegDocument file;
    for (Hive* hive : {static_cast<Hive*>(&registry), static_cast<Hive*>(&file)}) {
        SaveSettings(*hive, ProfileKeyPath(""), CarriedSettings());
        SaveSettings(*hive, ProfileKeyPath("3"), CarriedSettings());
        hive->WriteString(ProfileKeyPath("3"), "i7", "a string where a flag belongs");
    }
    for (const char* profile : {"", "3", "7"}) {
        Settings fromRegistry, fromFile;
        fromRegistry.hourDigits = fromFile.hourDigits = 3;
        const LoadResult a = LoadSettings(registry, ProfileKeyPath(profile), fromRegistry, kScreen);
        const LoadResult b = LoadSettings(file, ProfileKeyPath(profile), fromFile, kScreen);
        EXPECT_EQ(a.valuesRead, b.valuesRead) << profile;
        EXPECT_EQ(a.usedBaseKey, b.usedBaseKey) << profile;
        EXPECT_EQ(fromRegistry, fromFile) << profile;
    }
    Settings s;
    const LoadResult stopped = LoadSettings(registry, ProfileKeyPath("3"), s, kScreen);
    EXPECT_GT(stopped.valuesRead, 0);
    EXPECT_LT(stopped.valuesRead, static_cast<int>(ChainedSettingCount()))
        << "the value of another kind stops the load";
    EXPECT_TRUE(LoadSettings(registry, ProfileKeyPath("7"), s, kScreen).usedBaseKey)
        << "a missing profile key falls back to the base key";
}

TEST_F(WindowsRegistryTest, AStoreWrittenOnLinuxLoadsHereAndGoesBack) {
    const auto carried = RegDocument::Parse(
        ReadFile(std::string(TEMPARIX_SOURCE_DIR) + "/tests/settings/data/carried.reg"));
    ASSERT_TRUE(carried);
    ASSERT_TRUE(registry.Import(*carried));
    Settings loaded;
    EXPECT_EQ(LoadSettings(registry, ProfileKeyPath(""), loaded, kScreen).valuesRead,
              static_cast<int>(ChainedSettingCount()));
    EXPECT_EQ(loaded, CarriedSettings());
    EXPECT_EQ(LoadLanguage(registry), kCarriedLanguage);

    // Back into a file, as the other system reads it.
    const auto back = RegDocument::Parse(registry.Export(kVendorKey).Serialize());
    ASSERT_TRUE(back);
    Settings again;
    EXPECT_EQ(LoadSettings(*back, ProfileKeyPath(""), again, kScreen).valuesRead,
              static_cast<int>(ChainedSettingCount()));
    EXPECT_EQ(again, CarriedSettings());
    EXPECT_EQ(LoadLanguage(*back), kCarriedLanguage);
}

// The program's store on Windows (no file named): a first start has the
// defaults, a save writes every value into the profile's key, a failed load
// of a value of another kind keeps the rest, the live tokens and the language
// go beside them, and the store names no file.
TEST_F(WindowsRegistryTest, TheProgramsStoreIsTheRegistry) {
    EXPECT_EQ(SettingsStore::DefaultPath(), "");
    std::vector<std::string> said;
    SettingsStore store("", [&](const std::string& m) { said.push_back(m); });
    Settings s;
    store.LoadSettings(ProfileKeyPath(""), s, kScreen);
    Settings defaults;
    LoadSettings(RegDocument("HKEY_CURRENT_USER"), ProfileKeyPath(""), defaults, kScreen);
    EXPECT_EQ(s, defaults);
    EXPECT_EQ(store.LoadLanguage(), "deutsch");
    s.presetMinutes = 25;
    s.lapFileName = "C:\\L\u00e4ufe\\Run.TXT";
    ASSERT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    size_t count = 0;
    const SettingField* fields = SettingFields(count);
    const RegDocument saved = registry.Export(ProfileKeyPath(""));
    ASSERT_FALSE(saved.keys().empty());
    EXPECT_EQ(saved.keys()[0].entries.size(), count);
    EXPECT_EQ(std::string(saved.keys()[0].entries[0].name), fields[0].name);

    EXPECT_FALSE(store.WriteStrings(ProfileKeyPath(""), {{"LiveViewToken", "v-1"}}));
    store.SaveLanguage("english");
    Settings again;
    store.LoadSettings(ProfileKeyPath(""), again, kScreen);
    EXPECT_EQ(again.presetMinutes, 25);
    EXPECT_EQ(again.lapFileName, s.lapFileName);
    EXPECT_EQ(again.liveViewToken, "v-1");
    EXPECT_EQ(store.LoadLanguage(), "english");
    EXPECT_EQ(store.Peek(ProfileKeyPath("")).presetMinutes, 25);
    std::string token;
    EXPECT_TRUE(store.ReadString(ProfileKeyPath(""), "LiveViewToken", token));
    EXPECT_EQ(token, "v-1");
    EXPECT_EQ(store.RemoveLeftovers(), 0);
    EXPECT_TRUE(said.empty()) << said.front();
}

// On the registry too a value it cannot keep is said, with the reason, and
// costs no other; the next good save is good.
TEST_F(WindowsRegistryTest, AValueTheRegistryCannotKeepIsSaidAndCostsNoOther) {
    std::vector<std::string> said;
    SettingsStore store("", [&](const std::string& m) { said.push_back(m); });
    Settings s;
    s.lapFileName = std::string("laps\0.csv", 9);
    s.presetMinutes = 25;
    EXPECT_FALSE(store.SaveSettings(ProfileKeyPath(""), s));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0],
              "Error in writing the Registry (2): a text with a NUL character cannot be stored");
    EXPECT_EQ(store.Peek(ProfileKeyPath("")).presetMinutes, 25);
    s.lapFileName = "laps.csv";
    EXPECT_TRUE(store.SaveSettings(ProfileKeyPath(""), s));
    EXPECT_EQ(said.size(), 1u);
}

// What an export can hold comes back from the registry as it went in: the
// kinds the program does not read itself, and the key's default value.
TEST_F(WindowsRegistryTest, ImportAndExportCarryEveryKindAndTheDefaultValue) {
    const std::string key = std::string("[HKEY_CURRENT_USER\\") + kScratch + "]";
    const char* lines[] = {
        "@=\"the default\"",
        "\"expand\"=hex(2):25,00,41,00,25,00,00,00",
        "\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00",
        "\"qword\"=hex(b):01,02,03,04,05,06,07,08",
        "\"number\"=dword:0000002a",
    };
    std::string text = "Windows Registry Editor Version 5.00\n\n" + key + "\n";
    for (const char* line : lines) text += std::string(line) + "\n";
    const auto document = RegDocument::Parse(text);
    ASSERT_TRUE(document);
    ASSERT_TRUE(registry.Import(*document));
    const std::string back = registry.Export(kScratch).Serialize();
    for (const char* line : lines)
        EXPECT_NE(back.find(line), std::string::npos) << line << "\n" << back;
    EXPECT_EQ(back.find("\"@\""), std::string::npos) << "no value named @";
}

}  // namespace
}  // namespace temparix::test
