// The archive's extraction and what it refuses, on every system.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "fakes/tempdir.h"
#include "setup/archive.h"
#include "setup/setup_fixtures.h"

namespace temparix::setup {
namespace {

using test::ReadFile;
namespace fs = std::filesystem;

// --- extraction ----------------------------------------------------------

class ExtractTest : public ::testing::Test {
  protected:
    // The archive part of an installer file, as setup.zip holds it.
    std::string Zip(const std::vector<ArchiveEntry>& entries) {
        // The installer is built and its config read back only to learn where the archive begins;
        // everything from that offset on becomes setup.zip.
        const std::string file = MakeInstaller(dir, entries);
        std::string error;
        InstallerConfig c = ReadInstallerConfig(file, &error);
        WriteFile(dir / "setup.zip", ReadFile(file).substr(c.archiveOffset));
        return dir / "setup.zip";
    }
    // Creating a folder that already exists is no error, so a test may call this before, during
    // and after its setup.
    std::string D() {
        fs::create_directories(dir / "D");
        return dir / "D";
    }
    TempDir dir;
    RecordingUi ui;
};

// The list uses CRLF line ends and forward slashes on every system. Progress moves in steps of 80
// / 5 = 16 from 10, so the last entry, i = 4, reports 74.
TEST_F(ExtractTest, WritesTheFilesWithTheirListTimesAndPermissions) {
    const std::string zip = Zip(SmallProduct());
    ASSERT_EQ(ExtractArchive(zip, D(), "temparix", ui), 0);
    EXPECT_EQ(ReadFile(dir / "D/files.lst"),
              "FILE_ID.DIZ\r\ntemparix\r\nspeaker/1.wav\r\nTemparix-de.html\r\n");
    EXPECT_EQ(ReadFile(dir / "D/speaker/1.wav"), std::string(3000, 'a'));
    EXPECT_EQ(ui.progress, (std::vector<int>{10, 26, 42, 58, 74}));  // i * 80 / 5 + 10
    EXPECT_EQ(ui.statuses.front(), "Extracting FILE_ID.DIZ  ");
    // Zeroed first, so that a failed stat leaves a time of 0 and the check below fails instead of
    // reading garbage.
    struct stat st {};
    stat((dir / "D/temparix").c_str(), &st);
#ifndef _WIN32
    EXPECT_EQ(st.st_mode & 0777, 0755u) << "a program keeps its permission bits";
#endif
    EXPECT_LE(std::abs(st.st_mtime - time(nullptr)), 5) << "the entry's time, stored to 2 s";
    EXPECT_TRUE(ui.notes.empty());
}

// Keeping the present file counts as success, and the list names only what this extraction wrote.
TEST_F(ExtractTest, AnExistingDatabaseStaysAndIsNotListed) {
    const std::string zip = Zip({{"data.MDB", "", "new", 0644}, {"a.txt", "", "a", 0644}});
    WriteFile(D() + "/data.MDB", "mine");
    ASSERT_EQ(ExtractArchive(zip, D(), "temparix", ui), 0);
    EXPECT_EQ(ReadFile(dir / "D/data.MDB"), "mine");
    EXPECT_EQ(ReadFile(dir / "D/files.lst"), "a.txt\r\n");
}

struct UnsafeCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string entry;
};

class UnsafeArchiveTest : public ExtractTest, public ::testing::WithParamInterface<UnsafeCase> {};

// The refused entry stands between two good ones: both must still be written and listed, while the
// result is non-zero and exactly one note appears.
TEST_P(UnsafeArchiveTest, NothingIsWrittenOutsideTheFolder) {
    fs::create_directories(dir / "outside");
    fs::create_directories(D());
    // With an error code the call does not throw where links cannot be made; only the two cases
    // that need the link are then skipped.
    std::error_code linked;
    fs::create_directory_symlink(dir / "outside", dir / "D/link", linked);
    const bool throughLink = GetParam().entry.rfind("link", 0) == 0;
    if (linked && throughLink) GTEST_SKIP() << "no links on this system: " << linked.message();
    const std::string zip = Zip({{"good.txt", "", "ok", 0644},
                                 {GetParam().entry, "", "evil", 0644},
                                 {"after.txt", "", "ok", 0644}});
    EXPECT_NE(ExtractArchive(zip, D(), "temparix", ui), 0) << "the run is marked failed";
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
    // Both climbing entries aim here: from D, "sub/../../evil.txt" goes into sub, back to D and up
    // once more into the temporary folder.
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    EXPECT_FALSE(fs::exists("/evil-from-temparix-test.txt"));
    EXPECT_EQ(ReadFile(dir / "D/files.lst"), "good.txt\r\nafter.txt\r\n");
    ASSERT_EQ(ui.notes.size(), 1u);
}

// "TheLinkItself" names the link already lying in D, where an ordinary write would follow it. 300
// characters exceed the 255 that common file systems allow for one name.
INSTANTIATE_TEST_SUITE_P(Entries, UnsafeArchiveTest,
                         ::testing::Values(UnsafeCase{"Parent", "../evil.txt"},
                                           UnsafeCase{"Absolute", "/evil-from-temparix-test.txt"},
                                           UnsafeCase{"Climbing", "sub/../../evil.txt"},
                                           UnsafeCase{"Backslashes", "sub\\..\\..\\evil.txt"},
                                           UnsafeCase{"ThroughALink", "link/evil.txt"},
                                           UnsafeCase{"TheLinkItself", "link"},
                                           UnsafeCase{"DriveLetter", "C:/evil.txt"},
                                           UnsafeCase{"LongName", std::string(300, 'n')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtractTest, AnEntryThatHoldsMoreThanItClaimsIsRemovedAndNotListed) {
    const std::string zip = Zip({{"bomb.txt", "", std::string(1 << 20, 'z'), 0644}});
    // Claim 10 bytes in the local and the central header.
    std::string bytes = ReadFile(zip);
    // The size is a little-endian 32-bit number, 10 here. The explicit length 4 keeps the zero
    // bytes, at which a plain C string would end.
    const std::string claim("\x0a\x00\x00\x00", 4);
    // The uncompressed size lies 22 bytes into a local header and 24 into a central one. Both are
    // changed so that the headers agree with each other and only the data, 1048576 bytes,
    // contradicts them.
    bytes.replace(bytes.find("PK\x03\x04") + 22, 4, claim);
    bytes.replace(bytes.find("PK\x01\x02") + 24, 4, claim);
    WriteFile(zip, bytes);
    EXPECT_NE(ExtractArchive(zip, D(), "temparix", ui), 0);
    EXPECT_FALSE(fs::exists(dir / "D/bomb.txt"));
    EXPECT_EQ(ReadFile(dir / "D/files.lst"), "");
    EXPECT_FALSE(ui.notes.empty());
}

TEST_F(ExtractTest, ATruncatedArchiveIsReported) {
    const std::string zip = Zip(SmallProduct());
    // A zip's central directory stands at its end, so the first 200 bytes hold no directory to
    // open the archive by.
    WriteFile(zip, ReadFile(zip).substr(0, 200));
    EXPECT_NE(ExtractArchive(zip, D(), "temparix", ui), 0);
    ASSERT_EQ(ui.notes.size(), 1u);
    // Only the start is compared, which leaves the error number after "ziperr=" open.
    EXPECT_EQ(ui.notes[0].rfind("Cannot open " + zip + " or " + zip + ".zip, ziperr=", 0), 0u);
}

TEST_F(ExtractTest, AFileThatCannotBeWrittenAsksAndSkipsOrCancels) {
    const std::string zip =
        Zip({{"a.txt", "", "a", 0644}, {"busy", "", "new", 0755}, {"z.txt", "", "z", 0644}});
    fs::create_directories(D() + "/busy");  // cannot be opened as a file
    // Answers are used in order: Yes tries again and fails on the same folder, then No skips the
    // entry. A skipped entry leaves the result at 0.
    ui.answers = {SetupUi::Yes, SetupUi::No};
    EXPECT_EQ(ExtractArchive(zip, D(), "temparix", ui), 0);
    ASSERT_EQ(ui.questions.size(), 2u) << "asked again after Yes";
#ifdef _WIN32
    EXPECT_EQ(ui.questions[0].rfind("Fehler beim Schreiben von busy: ", 0), 0u);
    // The prefix checked above is 32 characters long, so index 32 is the first character of the
    // reason.
    EXPECT_NE(ui.questions[0][32], '\n') << "the system's reason follows";
#else
    EXPECT_NE(ui.questions[0].find("Fehler beim Schreiben von busy: Is a directory"),
              std::string::npos);
#endif
    EXPECT_NE(ui.questions[0].find("Beenden Sie temparix"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "D/files.lst"), "a.txt\r\nz.txt\r\n");

    // The second run goes into the same folder with a fresh recorder. Cancel ends it at "busy", so
    // z.txt is not reached, and its absence from the list shows that each run starts the list
    // anew.
    RecordingUi cancel;
    cancel.answers = {SetupUi::Cancel};
    EXPECT_NE(ExtractArchive(zip, D(), "temparix", cancel), 0);
    EXPECT_EQ(cancel.notes,
              std::vector<std::string>{"Die Installation wurde unvollständig abgebrochen."});
    EXPECT_EQ(ReadFile(dir / "D/files.lst"), "a.txt\r\n");
}

}  // namespace
}  // namespace temparix::setup
