/*
 * Tests reading the configuration out of an installer file, installing from such a file,
 * uninstalling, and the agreement texts. The configuration tests write small files with the marker
 * at known places and compare the offset at which the archive begins. The install tests share a
 * fixture that puts the desktop, the menus, both registry stores and the bus services into one
 * temporary folder and records the program it would start. An install reads the configuration
 * first, since the archive offset comes from it; the uninstall tests run on an installed folder or
 * on one built by hand.
 */
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>

#include "fakes/tempdir.h"
#include "settings/settingsstore.h"
#include "setup/archive.h"
#include "setup/installer.h"
#include "setup/installerbuilder.h"
#include "setup/installerconfig.h"
#include "setup/setup_fixtures.h"
#include "setup/setuptexts.h"
#include "setup/uninstaller.h"

namespace temparix::setup {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

// --- the configuration --------------------------------------------------

TEST(InstallerConfig, TheLastConfigurationInTheFileWins) {
    TempDir dir;
    // The installer holds two configurations: the built-in line inside the program image and,
    // after it, the one BuildInstaller was given.
    const std::string file = MakeInstaller(dir, SmallProduct());
    std::string error;
    InstallerConfig c = ReadInstallerConfig(file, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.product, "Temparix");
    EXPECT_EQ(c.programFile, "temparix");
    EXPECT_EQ(c.notice, "note");
    EXPECT_EQ(c.webAddress, "https://x.example/");
    EXPECT_EQ(c.iconId, 103);
    // This is 0 here and 3 in the built-in line, which tells the two apart.
    EXPECT_EQ(c.agreement, 0);
    EXPECT_EQ(c.languageChoice, 1);
    const std::string bytes = ReadFile(file);
    // The offset is that of the byte after the closing dollar sign, so the archive part starts
    // with the line end and the ZIP signature follows two bytes later.
    EXPECT_EQ(bytes.substr(c.archiveOffset - 1, 3), "$\r\n");
    EXPECT_EQ(bytes.substr(c.archiveOffset + 2, 4), "PK\x03\x04");

    // The program's own line stands in the program image: found when alone.
    InstallerConfig builtIn = ReadInstallerConfig(dir / "program-image", &error);
    EXPECT_EQ(builtIn.product, "Temparix");
    EXPECT_EQ(builtIn.agreement, 3);
}

struct ConfigCase {
    const char* name;
    std::string text;
    std::string product, program;
    int icon, agreement, choice;
};

class ConfigTextTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigTextTest, SplitsTheFields) {
    const ConfigCase& c = GetParam();
    InstallerConfig config = ParseConfiguration(c.text);
    EXPECT_EQ(config.product, c.product);
    EXPECT_EQ(config.programFile, c.program);
    EXPECT_EQ(config.iconId, c.icon);
    EXPECT_EQ(config.agreement, c.agreement);
    EXPECT_EQ(config.languageChoice, c.choice);
}

// Without a bar the three numbers take their defaults 1, 1 and 0, but one bar is enough to make
// the missing ones 0, as FewFields shows. In HugeNumbers the long row of nines is held at
// 999999999, the x reads as 0 and -3 stays negative. Without a blank the whole first field is the
// product and the program stays empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigTextTest,
    ::testing::Values(
        ConfigCase{"Full", "Temparix temparix|n|w|103|3|1", "Temparix", "temparix", 103, 3, 1},
        ConfigCase{"NoBars", "Temparix temparix", "Temparix", "temparix", 1, 1, 0},
        ConfigCase{"FewFields", "P p|n", "P", "p", 0, 0, 0},
        ConfigCase{"NoBlank", "Temparix|n|w|7|2|0", "Temparix", "", 7, 2, 0},
        ConfigCase{"HugeNumbers", "P p|n|w|99999999999999|x|-3", "P", "p", 999999999, 0, -3},
        ConfigCase{"Empty", "", "", "", 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstallerConfig, BrokenConfigurationsAreNotTaken) {
    TempDir dir;
    const std::string marker = InstallerMarker();
    struct Case {
        std::string bytes;
        int64_t offset;
        std::string problem;
    };
    // The offsets are added up from the parts: in the first case 5 bytes before the marker, 20 of
    // marker and 14 of text up to and including the dollar sign make 39. In the fifth the marker
    // starts at byte 19, and 19 + 20 + 4 gives 43. A text of 300 bytes is over the limit of 259
    // and leaves no offset at all.
    for (const Case& c :
         std::vector<Case>{{"prog " + marker + "A a|n|w|1|0|0$\r\nZIP", 5 + 20 + 14, ""},
                           {"prog " + marker + "A a$ " + marker + "B b|no dollar", 25 + 5 - 6 + 4,
                            "marker without a \"$\""},
                           {"prog " + marker + std::string(300, 'x') + "$", -1,
                            "configuration text longer than 259 bytes"},
                           {"no marker at all", -1, ""},
                           // A byte that breaks a match may start the marker itself.
                           {"12345678909876543211234567890987654321 C c$", 43, ""},
                           {"prog 1" + marker + "D d$", 5 + 1 + 20 + 4, ""}}) {
        WriteFile(dir / "f", c.bytes);
        std::string error;
        InstallerConfig config = ReadInstallerConfig(dir / "f", &error);
        EXPECT_EQ(config.problem, c.problem) << c.bytes;
        if (c.offset >= 0) {
            // The file with the unfinished second marker still has a complete configuration before
            // it, so an offset must come out along with the problem.
            EXPECT_GT(config.archiveOffset, 0) << c.bytes;
            if (c.problem.empty()) {
                EXPECT_EQ(config.archiveOffset, c.offset) << c.bytes;
            }
        } else {
            EXPECT_EQ(config.archiveOffset, -1) << c.bytes;
        }
    }
    std::string error;
    // A file that cannot be opened is told through error in the system's words, while problem
    // describes what stands in a file that was read.
    ReadInstallerConfig(dir / "missing", &error);
    EXPECT_EQ(error, "No such file or directory");
}

// --- installing and uninstalling ------------------------------------------

class InstallTest : public ::testing::Test {
  protected:
    // The paths set here lie under dir, so a run leaves the real desktop, menus and stores alone.
    // Starting the program is recorded and reported as done.
    InstallTest() {
        places.desktopFolder = dir / "home/Desktop";
        places.applicationsFolder = dir / "data/applications";
        places.userStore = dir / "config/Brandolimex/user.reg";
        places.uninstallStore = dir / "etc/Brandolimex/machine.reg";
        places.servicesFolder = dir / "data/dbus-1/services";
        places.startProgram = [this](const std::string& program, const std::string&) {
            started.push_back(program);
            return true;
        };
    }
    // The configuration is kept in the fixture because tests need its archive offset after the
    // run.
    bool RunInstall(const std::string& installer) {
        std::string error;
        config = ReadInstallerConfig(installer, &error);
        InstallChoices choices;
        choices.installerPath = installer;
        choices.folder = dir / "inst";
        return Install(config, choices, places, ui);
    }
    TempDir dir;
    SetupPlaces places;
    InstallerConfig config;
    RecordingUi ui;
    std::vector<std::string> started;
};

// The program's own entry and icon in the archive make the shortcuts full
// desktop entries pointing into the installed folder; the launcher on the
// desktop is executable.
TEST_F(InstallTest, ShortcutsAreTheProgramsOwnEntryWithItsIcon) {
    std::vector<ArchiveEntry> files = SmallProduct();
    files.push_back({"temparix.desktop", "",
                     "[Desktop Entry]\nType=Application\nName=Temparix\nGenericName[de]=Stoppuhr\n"
                     "Comment=Stopwatch\nIcon=temparix\nExec=temparix\nTryExec=temparix\n"
                     "Categories=Utility;Clock;\n\n[Desktop Action x]\nExec=other\n",
                     0644});
    files.push_back({"temparix.png", "", "PNG", 0644});
    ASSERT_TRUE(RunInstall(MakeInstaller(dir, files)));
    const std::string inst = dir / "inst";
    // Exec, Path and Icon are written anew at the head of the entry, and its own Icon, Exec and
    // TryExec lines are dropped. The action group is not treated so: its Exec line stays as it
    // was. Exec is quoted, Path and Icon are not.
    const std::string expected = "[Desktop Entry]\nExec=\"" + inst + "/temparix\"\nPath=" + inst +
                                 "\nIcon=" + inst +
                                 "/temparix.png\nType=Application\nName=Temparix\n"
                                 "GenericName[de]=Stoppuhr\nComment=Stopwatch\n"
                                 "Categories=Utility;Clock;\n\n[Desktop Action x]\nExec=other\n";
    EXPECT_EQ(ReadFile(dir / "home/Desktop/Temparix.desktop"), expected);
    EXPECT_EQ(ReadFile(dir / "data/applications/Temparix.desktop"), expected);
    EXPECT_EQ(
        fs::status(dir / "home/Desktop/Temparix.desktop").permissions() & fs::perms::owner_exec,
        fs::perms::owner_exec);
    // Without them: the plain entry, no icon.
    EXPECT_EQ(
        ShortcutEntry("", "T", "/p/t", "/p", ""),
        "[Desktop Entry]\nType=Application\nName=T\nExec=\"/p/t\"\nPath=/p\nTerminal=false\n");
}

TEST_F(InstallTest, InstallsInItsStepsAndRecordsTheUninstallEntry) {
    const std::string installer = MakeInstaller(dir, SmallProduct());
    ASSERT_TRUE(RunInstall(installer));
    // The steps from 10 to 90 are the unpacking: 80 shared by the five entries of SmallProduct
    // gives 16 for each, so 10, 26, 42, 58, 74, 90. Another entry in SmallProduct changes this
    // list.
    EXPECT_EQ(ui.progress,
              (std::vector<int>{4, 6, 8, 10, 10, 26, 42, 58, 74, 90, 94, 96, 98, 100}));
    EXPECT_EQ(ui.pauses, 8);
    EXPECT_EQ(ui.statuses.back(), "Installation fertig.");
    const std::string bytes = ReadFile(installer);
    // The installed folder keeps the archive, cut from the installer at the offset, and the whole
    // installer as setup, which the uninstall entry calls.
    EXPECT_EQ(ReadFile(dir / "inst/setup.zip"), bytes.substr(config.archiveOffset));
    EXPECT_EQ(ReadFile(dir / "inst/setup"), bytes);
    EXPECT_EQ(started, std::vector<std::string>{dir / "inst/temparix"});
    EXPECT_NE(ReadFile(dir / "home/Desktop/Temparix.desktop")
                  .find("Exec=\"" + (dir / "inst/temparix") + "\""),
              std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "data/applications/Temparix.desktop"));
    EXPECT_NE(ReadFile(dir / "data/applications/Temparix-uninstall.desktop")
                  .find("Name=Temparix deinstallieren"),
              std::string::npos);
    auto hive = RegDocument::Parse(ReadFile(places.uninstallStore), "HKEY_LOCAL_MACHINE");
    ASSERT_TRUE(hive);
    std::string value;
    const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Temparix";
    ASSERT_EQ(hive->ReadString(key, "UninstallString", value), RegDocument::Read::Ok);
    // The path is quoted because it may hold blanks, and the product follows /u without a blank.
    EXPECT_EQ(value, "\"" + (dir / "inst/setup") + "\" /uTemparix");
    ASSERT_EQ(hive->ReadString(key, "DisplayName", value), RegDocument::Read::Ok);
    EXPECT_EQ(value, "Temparix");
}

TEST_F(InstallTest, AHostileArchiveFailsTheRunAndWritesNothingOutside) {
    std::vector<ArchiveEntry> entries = SmallProduct();
    // From inst, two steps up lead out of the test's own folder, so the parent of dir is looked at
    // as well. The bad entry stands last, after five good ones, and still the whole run must fail.
    entries.push_back({"../../escaped.txt", "", "evil", 0644});
    ASSERT_FALSE(RunInstall(MakeInstaller(dir, entries)));
    EXPECT_EQ(ui.statuses.back(), "Abbruch nach Fehler.");
    EXPECT_EQ(ui.progress.back(), 0);
    EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escaped.txt"));
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(fs::exists(places.uninstallStore));
}

TEST_F(InstallTest, UninstallKeepsWhatTheUserAddedAndOtherProfiles) {
    ASSERT_TRUE(RunInstall(MakeInstaller(dir, SmallProduct())));
    {
        SettingsStore user(places.userStore, nullptr);
        RegDocument hive = user.Read();
        // The profile with the empty name goes with the program; profile 3 and the language under
        // the vendor key must stay.
        SaveSettings(hive, ProfileKeyPath(""), Settings{});
        SaveSettings(hive, ProfileKeyPath("3"), Settings{});
        hive.WriteString("SOFTWARE\\Brandolimex\\Temparix\\Plugins", "x", "y");
        hive.WriteString(kVendorKey, "Language", "english");
        // Write gives a value that is true on failure, so false means the hive was written.
        ASSERT_FALSE(user.Write(hive));
    }
    // This file came with no archive, so it must stay, and with it the speaker folder.
    WriteFile(dir / "inst/speaker/mine.wav", "the user's own");
    // The program registered itself for activation by the bus.
    WriteFile(dir / "data/dbus-1/services/Temparix.Control.service",
              "[D-BUS Service]\nName=Temparix.Control\nExec=\"" + (dir / "inst") +
                  "/temparix\" -Automation\n");
    Uninstall("Temparix", dir / "inst", places, ui);
    EXPECT_FALSE(fs::exists(dir / "data/dbus-1/services/Temparix.Control.service"));

    EXPECT_FALSE(fs::exists(dir / "inst/temparix"));
    EXPECT_FALSE(fs::exists(dir / "inst/files.lst"));
    EXPECT_FALSE(fs::exists(dir / "inst/setup.zip"));
    EXPECT_TRUE(fs::exists(dir / "inst/speaker/mine.wav"));
    EXPECT_TRUE(fs::exists(dir / "inst/setup")) << "the uninstaller goes after it has ended";
    EXPECT_FALSE(fs::exists(dir / "home/Desktop/Temparix.desktop"));
    EXPECT_FALSE(fs::exists(dir / "data/applications/Temparix.desktop"));
    EXPECT_FALSE(fs::exists(dir / "data/applications/Temparix-uninstall.desktop"));
    auto user = RegDocument::Parse(ReadFile(places.userStore));
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->HasKey(ProfileKeyPath("")));
    EXPECT_FALSE(user->HasKey("SOFTWARE\\Brandolimex\\Temparix\\Plugins"));
    EXPECT_TRUE(user->HasKey(ProfileKeyPath("3")));
    EXPECT_EQ(LoadLanguage(*user), "english");
    auto machine = RegDocument::Parse(ReadFile(places.uninstallStore), "HKEY_LOCAL_MACHINE");
    EXPECT_FALSE(
        machine->HasKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Temparix"));
    EXPECT_EQ(ui.statuses.back(), "Deinstallation abgeschlossen.");
}

TEST_F(InstallTest, ActivationFileOfAnotherCopyStays) {
    ASSERT_TRUE(RunInstall(MakeInstaller(dir, SmallProduct())));
    const auto service = dir / "data/dbus-1/services/Temparix.Control.service";
    // The second path begins with the same characters as inst, and the third goes into inst and
    // out again by "..", so comparing the start of the text would not be enough to tell whose file
    // it is.
    for (const std::string& exec :
         std::vector<std::string>{"\"/opt/Temparix/temparix\" -Automation",
                                  "\"" + (dir / "inst2") + "/temparix\" -Automation",
                                  "\"" + (dir / "inst") + "/../x/temparix\""}) {
        WriteFile(service, "[D-BUS Service]\nName=Temparix.Control\nExec=" + exec + "\n");
        Uninstall("Temparix", dir / "inst", places, ui);
        EXPECT_TRUE(fs::exists(service)) << exec;
    }
}

TEST_F(InstallTest, UninstallDeletesOnlyInsideTheFolder) {
    fs::create_directories(dir / "inst/sub");
    fs::create_directories(dir / "outside");
    WriteFile(dir / "outside/keep.txt", "keep");
    WriteFile(dir / "precious.txt", "keep");
    WriteFile(dir / "inst/listed.txt", "x");
    fs::create_directory_symlink(dir / "outside", dir / "inst/link");
    // The first four lines try ways out of the folder: an absolute path, a path up, one that goes
    // down first and one through a link. The blank line and the one of 5000 bytes must not end the
    // reading, since listed.txt comes after them and has to be deleted.
    WriteFile(dir / "inst/files.lst", (dir / "precious.txt") +
                                          "\r\n../precious.txt\r\nsub/../../precious.txt\r\n"
                                          "link/keep.txt\r\n\r\n" +
                                          std::string(5000, 'x') +
                                          "\r\nlisted.txt");  // no final line end
    Uninstall("Temparix", dir / "inst", places, ui);
    EXPECT_TRUE(fs::exists(dir / "precious.txt"));
    EXPECT_TRUE(fs::exists(dir / "outside/keep.txt"));
    EXPECT_FALSE(fs::exists(dir / "inst/listed.txt"));
    // The list has no line for sub itself, so an empty folder inside goes even without one.
    EXPECT_FALSE(fs::exists(dir / "inst/sub"));
    EXPECT_TRUE(fs::is_symlink(dir / "inst/link")) << "a link is neither followed nor listed";
}

TEST_F(InstallTest, UninstallWithoutAListSaysSoAndGoesOn) {
    fs::create_directories(dir / "inst");
    Uninstall("Temparix", dir / "inst", places, ui);
    ASSERT_EQ(ui.notes.size(), 1u);
    // A missing list is told in one note and is no reason to stop: the last status is the same as
    // after a full uninstall.
    EXPECT_EQ(ui.notes[0], "Note: " + (dir / "inst") + "/files.lst: No such file or directory");
    EXPECT_EQ(ui.statuses.back(), "Deinstallation abgeschlossen.");
}

TEST(Texts, AgreementsLayOutTheirParagraphsAndBothLanguages) {
    // Carriage returns are dropped, an empty line stays an empty line, and a tab becomes a line
    // break too.
    EXPECT_EQ(AgreementLines("One\r\n\r\nTwo\r\nThree"), "One\n\nTwo\nThree");
    EXPECT_EQ(AgreementLines("A\tB"), "A\nB");
    EXPECT_EQ(AgreementLines(""), "");
    EXPECT_NE(AgreementText(3, false).find("Lizenzvereinbarung"), std::string::npos);
    EXPECT_NE(AgreementText(3, true).find("License agreement"), std::string::npos);
    EXPECT_EQ(AgreementText(1, false), "") << "no text for another product";
    EXPECT_EQ(AgreementText(99, true), "");
}

TEST(SelfDeletion, DeletesOnlyAnUninstallerFile) {
    TempDir dir;
    // The path alone must not be enough for a deletion: a file that holds nothing but this word
    // has to be refused.
    WriteFile(dir / "precious", "keep");
    FinishSelfDeletion(999999, dir / "precious");  // not an uninstaller: untouched
    EXPECT_TRUE(fs::exists(dir / "precious"));
}

}  // namespace
}  // namespace temparix::setup
