/*
 * Pins down how lap lines are numbered and printed, how a dialog's file name and filter become a
 * path and a format, what saving leaves on disk, and how stored preset times map to dialog
 * entries. Name and preset rules run as tables, one test per row, while saving works on real files
 * in a temporary directory. SaveLapList returns an empty optional when there is nothing to report
 * and an error text otherwise. It also updates the remembered name through its last argument, so
 * the save tests watch both.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "clock/laplist.h"
#include "clock/preset.h"
#include "fakes/tempdir.h"

namespace temparix::test {
namespace {

TEST(LapList, NumbersLinesPastNinetyNineAndRestartsAfterClearing) {
    LapList list;
    // Two digits are a minimum width, not a limit: index 8 prints as 09, index 99 as 100.
    for (int i = 0; i < 100; ++i) list.AddLapLine("00:00:01,00", "00:00:01,00");
    EXPECT_EQ(LapList::Text(list.lines()[8]), "09:\t00:00:01,00\t00:00:01,00");
    EXPECT_EQ(LapList::Text(list.lines()[99]), "100:\t00:00:01,00\t00:00:01,00");
    list.Clear();
    EXPECT_TRUE(list.lines().empty());
    list.AddLapLine("a", "b");
    EXPECT_EQ(LapList::Text(list.lines()[0]), "01:\ta\tb");
}

// One row: the name chosen, the dialog's filter counted from 1 (CSV, text, all files), and the
// expected path and format.
struct NameCase {
    const char* chosen;
    int filter;
    const char* path;
    LapFileFormat format;
};

class LapFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LapFileNameTest, ChoosesNameAndFormat) {
    const NameCase& c = GetParam();
    LapFileChoice choice = ChooseLapFile(c.chosen, c.filter);
    EXPECT_EQ(choice.path, c.path);
    EXPECT_EQ(choice.format, c.format);
}

using F = LapFileFormat;
// A bare name gains the filter's extension, and a known extension outweighs the filter in either
// case. In a.csv.txt the inner .csv decides the format. An unknown extension such as .dat stays,
// and the filter picks the format. Dots in folder names do not count.
INSTANTIATE_TEST_SUITE_P(
    Names, LapFileNameTest,
    ::testing::Values(
        NameCase{"laps", 1, "laps.csv", F::Csv}, NameCase{"laps", 2, "laps.txt", F::Text},
        NameCase{"laps", 3, "laps", F::None}, NameCase{"laps.TXT", 1, "laps.TXT", F::Text},
        NameCase{"a.csv.txt", 2, "a.csv.txt", F::Csv}, NameCase{"laps.dat", 3, "laps.dat", F::None},
        NameCase{"laps.dat", 1, "laps.dat", F::Csv}, NameCase{"laps.dat", 2, "laps.dat", F::Text},
        NameCase{"/home/a.b/laps", 1, "/home/a.b/laps.csv", F::Csv},
        NameCase{"/data.csv/laps.txt", 1, "/data.csv/laps.txt", F::Text}));

#ifdef _WIN32
// A backslash separates folders on Windows alone: a dot in a folder's name there
// says nothing about the file either.
INSTANTIATE_TEST_SUITE_P(
    WindowsNames, LapFileNameTest,
    ::testing::Values(NameCase{"C:\\Users\\a.b\\laps", 1, "C:\\Users\\a.b\\laps.csv", F::Csv},
                      NameCase{"D:\\data.csv\\laps", 2, "D:\\data.csv\\laps.txt", F::Text}));
#endif

TEST(LapFile, DialogStartsFromTheLastName) {
    EXPECT_EQ(LapFileFilterIndex("/x/laps.csv"), 1);
    EXPECT_EQ(LapFileFilterIndex("/x/laps.txt"), 2);
    EXPECT_EQ(LapFileFilterIndex(""), 2);
    EXPECT_EQ(LapFileInitialName(""), "Zwischenzeiten");
    EXPECT_EQ(LapFileInitialName("/x/laps.csv"), "/x/laps.csv");
}

class LapFileSaveTest : public ::testing::Test {
  protected:
    // The first column is the running total, the second the lap itself: 1:40,00 less 1:23,45 is
    // 16,55.
    LapFileSaveTest() {
        list.AddLapLine("00:01:23,45", "00:00:20,10");
        list.AddLapLine("00:01:40,00", "00:00:16,55");
    }
    TempDir dir;
    LapList list;
    // Differs from every name saved below, so an untouched value can be told from an updated one.
    std::string lastName = "old.csv";
};

TEST_F(LapFileSaveTest, WritesCsvAndTextWithCrLf) {
    EXPECT_FALSE(SaveLapList(list, dir / "laps", 1, lastName));
    EXPECT_EQ(lastName, dir / "laps.csv");
    // The file drops the colon that the list shows after the number. Semicolons part the fields
    // because the times themselves contain commas.
    EXPECT_EQ(ReadFile(dir / "laps.csv"),
              "01;00:01:23,45;00:00:20,10\r\n02;00:01:40,00;00:00:16,55\r\n");
    EXPECT_FALSE(SaveLapList(list, dir / "laps.TXT", 1, lastName));
    EXPECT_EQ(ReadFile(dir / "laps.TXT"),
              "01\t00:01:23,45\t00:00:20,10\r\n02\t00:01:40,00\t00:00:16,55\r\n");
}

// Filter 3 with an unknown extension yields no format, so the file is created but gets no lines.
// The earlier content proves that it is truncated.
TEST_F(LapFileSaveTest, AllFilesWithAnotherExtensionCreatesAnEmptyFile) {
    WriteFile(dir / "laps.dat", "previous content");
    EXPECT_FALSE(SaveLapList(list, dir / "laps.dat", 3, lastName));
    EXPECT_EQ(ReadFile(dir / "laps.dat"), "");
}

TEST_F(LapFileSaveTest, CancelledDialogWritesNothing) {
    EXPECT_FALSE(SaveLapList(list, "", 1, lastName));
    EXPECT_EQ(lastName, "old.csv");
}

// The name is remembered even though the save fails, and the laps stay in the list for another
// try.
TEST_F(LapFileSaveTest, FileThatCannotBeCreatedReportsTheSystemText) {
    auto error = SaveLapList(list, dir / "missing/laps.csv", 1, lastName);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "Fehler: No such file or directory");
    EXPECT_EQ(lastName, dir / "missing/laps.csv");
    EXPECT_EQ(list.lines().size(), 2u);
}

TEST_F(LapFileSaveTest, WriteFailureIsReportedNotTakenAsSaved) {
    // A file on a full disk: the device that is always full, under a lap file's name.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Opening this link succeeds and only the writing fails, so a save that checked just the
    // opening would report success.
    std::filesystem::create_symlink("/dev/full", dir / "laps.csv");
    auto error = SaveLapList(list, dir / "laps.csv", 1, lastName);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "Fehler: No space left on device");
}

struct PresetValueCase {
    PresetTime stored;
    PresetTime accepted;  // with no entry changed in the dialog
};

class PresetValueTest : public ::testing::TestWithParam<PresetValueCase> {};

TEST_P(PresetValueTest, AcceptedValuesStayInTheirLists) {
    const PresetValueCase& c = GetParam();
    PresetSelection s = PresetSelectionFor(c.stored);
    PresetTime t = PresetAccepted(s, c.stored);
    EXPECT_EQ(t.hours, c.accepted.hours);
    EXPECT_EQ(t.minutes, c.accepted.minutes);
    EXPECT_EQ(t.seconds, c.accepted.seconds);
    EXPECT_EQ(t.hundredths, c.accepted.hundredths);
}

// In the third row each field is clamped on its own: 5000 hours to 999, 60 minutes to 59, -1
// seconds to 0 and 100 hundredths to 99.
INSTANTIATE_TEST_SUITE_P(Preset, PresetValueTest,
                         ::testing::Values(PresetValueCase{{1, 30, 0, 50}, {1, 30, 0, 50}},
                                           PresetValueCase{{999, 59, 59, 99}, {999, 59, 59, 99}},
                                           PresetValueCase{{5000, 60, -1, 100}, {999, 59, 0, 99}},
                                           PresetValueCase{{-7, 0, 0, 0}, {0, 0, 0, 0}}));

TEST(Preset, ListsHoldTheirRanges) {
    EXPECT_EQ(PresetListSize(PresetList::Hours), 1000);
    EXPECT_EQ(PresetListSize(PresetList::Minutes), 60);
    EXPECT_EQ(PresetListSize(PresetList::Seconds), 60);
    EXPECT_EQ(PresetListSize(PresetList::Hundredths), 100);
    // Entries count from 0, so 1000 hours lies one past the last entry and has none.
    EXPECT_EQ(PresetEntryFor(PresetList::Hours, 1000), -1);
    EXPECT_EQ(PresetEntryFor(PresetList::Hundredths, 99), 99);
    EXPECT_EQ(PresetAcceptedValue(PresetList::Minutes, 12, 5000), 12) << "the user's choice wins";
}

}  // namespace
}  // namespace temparix::test
