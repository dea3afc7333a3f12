#include <gtest/gtest.h>
#include <deque>
#include <functional>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "outputs/clipboard.h"
#include "outputs/spreadsheet.h"
#include "outputs/updatecheck.h"

namespace temparix {
namespace {

// The value is seconds / 86400 with up to 15 significant digits and no trailing zeros: 90 s gives
// 0,00104166666666667. 0.864 s is exactly 0,00001 of a day and is still written out, while 0.5 s
// is smaller and takes the exponent form. At 1E15 the exponent form returns.
TEST(DayFractionTest, FifteenDigitsFixedFromATenThousandthOfADay) {
    struct Case {
        double seconds;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        {90, ",", "0,00104166666666667"},
        {3600, ",", "0,0416666666666667"},
        {43200, ",", "0,5"},
        {5, ",", "0,0000578703703703704"},
        {0.5, ",", "5,78703703703704E-6"},
        {0, ",", "0"},
        {86400, ",", "1"},
        {90, ".", "0.00104166666666667"},
        {-90, ",", "-0,00104166666666667"},
        {-0.5, ".", "-5.78703703703704E-6"},
        {0.864, ",", "0,00001"},  // the smallest fixed-point value
        {36 * 86400.0 + 43200, ",", "36,5"},
        {86400.0 * 1e15, ".", "1E15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayFractionText(c.seconds, c.separator), c.text) << c.seconds << c.separator;
}

TEST(DayFractionTest, CopyTextIsTheDigitsWithALineEndOrTheValueWithout) {
    EXPECT_EQ(CopyText(false, "00:01:23,45", 83.45, ","), "00:01:23,45\r\n");
    EXPECT_EQ(CopyText(false, "-00:00:05,00", -5, ","), "-00:00:05,00\r\n");
    EXPECT_EQ(CopyText(true, "00:01:30,00", 90, ","), "0,00104166666666667");
}

// Underscores in the cut-out part become dots. The result is refused when it is empty, has a
// character such as a space, a percent sign or a control byte, or is longer than 32 characters:
// the last two cases have 33 and 32 digits. An error page without a dot gives no version either.
TEST(VersionTest, FileNameBetweenTheFirstDashAndTheLastDot) {
    struct Case {
        const char* line;
        const char* version;  // nullptr: no version number
    };
    const Case cases[] = {
        {"Temparix-8_15_4.zip", "8.15.4"},
        {"Temparix-8_15_5.zip", "8.15.5"},
        {"Temparix-8_15_5b.zip", "8.15.5b"},
        {"Temparix-7_1.zip", "7.1"},
        {"Temparix-setup-9_0.exe", "setup-9.0"},
        {"8.15.4", "8.15"},  // no dash: from the start to the last dot
        {"", nullptr},
        {"<!DOCTYPE html>", nullptr},
        {"<html><head><title>500 Internal Server Error</title>", nullptr},
        {"Temparix-.zip", nullptr},
        {"Temparix-8 15 5.zip", nullptr},
        {"Temparix-8_15_5\x01\xff.zip", nullptr},
        {"Temparix-%s%n.zip", nullptr},
        {"Temparix-123456789012345678901234567890123.zip", nullptr},
        {"Temparix-12345678901234567890123456789012.zip", "12345678901234567890123456789012"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> v = VersionFromAnswerLine(c.line);
        if (c.version)
            EXPECT_EQ(v.value_or("<none>"), c.version) << c.line;
        else
            EXPECT_FALSE(v) << c.line << " gave " << *v;
    }
}

TEST(VersionTest, AddressKeepsTheServerAndEncodesTheProduct) {
    EXPECT_EQ(
        UpdateAddress("https://temparix.example.org", "temparix"),
        "https://temparix.example.org/cgi-bin/download/download.cgi?product=temparix&getversion=1");
    // The slash ending the server address is not doubled, and the & is encoded so that it cannot
    // start a parameter of its own.
    EXPECT_EQ(UpdateAddress("http://127.0.0.1:8080/", "a b&c"),
              "http://127.0.0.1:8080/cgi-bin/download/download.cgi?product=a%20b%26c&getversion=1");
}

TEST(CursorTargetTest, EachMoveAfterAStopEntry) {
    const SheetCell from{5, 5};
    // Cells are {row, column}. Moves 1 to 4 go one or two rows down, then up; 5 to 8 one or two
    // columns right, then left; 9 and 10 go diagonally. Starting at {5,5} leaves room for each of
    // them, so a missing target comes from the move number alone.
    const std::map<int, std::optional<SheetCell>> expected = {
        {0, std::nullopt},    {1, SheetCell{6, 5}}, {2, SheetCell{7, 5}},  {3, SheetCell{4, 5}},
        {4, SheetCell{3, 5}}, {5, SheetCell{5, 6}}, {6, SheetCell{5, 7}},  {7, SheetCell{5, 4}},
        {8, SheetCell{5, 3}}, {9, SheetCell{6, 6}}, {10, SheetCell{4, 4}}, {11, std::nullopt},
        {-1, std::nullopt}};
    for (const auto& [move, target] : expected) {
        SheetCell firstLap;
        EXPECT_EQ(CursorTarget(from, false, false, CursorRule{move, 0, true}, firstLap), target)
            << "move " << move;
        EXPECT_EQ(firstLap, (SheetCell{0, 0})) << "a Stop entry leaves the first lap alone";
    }
}

// After the final lap the cursor returns to the first lap's cell and steps sideways from there,
// ready for the next series. Laps going down from {2,2} to {5,2} end at {2,3}; laps going up from
// {9,4} end at {9,3}, so a backward move also opens its new line backwards. A diagonal move has no
// sideways direction and stays.
TEST(CursorTargetTest, LapSeriesAndTheFinalLapAtStop) {
    struct Case {
        const char* name;
        int lapMove;
        bool newLine;
        std::vector<SheetCell> laps;  // cells written, the last one the final lap at Stop
        std::optional<SheetCell> finalTarget;
    };
    const Case cases[] = {
        {"rows, new column", 1, true, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}, SheetCell{2, 3}},
        {"rows up, column to the left", 3, true, {{9, 4}, {8, 4}}, SheetCell{9, 3}},
        {"columns, new row", 5, true, {{2, 2}, {2, 3}, {2, 4}, {2, 5}}, SheetCell{3, 2}},
        {"columns left, row above", 7, true, {{4, 6}, {4, 5}}, SheetCell{3, 6}},
        {"both steps: stays", 9, true, {{2, 2}, {3, 3}}, std::nullopt},
        {"no new line: moves on", 1, false, {{2, 2}, {3, 2}}, SheetCell{4, 2}},
        {"no move", 0, true, {{2, 2}, {2, 2}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SheetCell firstLap;
        const CursorRule rule{0, c.lapMove, c.newLine};
        // The last cell is left out here, as it belongs to the final lap, which is asked for below
        // with the third argument false.
        for (size_t i = 0; i + 1 < c.laps.size(); ++i) {
            const std::optional<SheetCell> next =
                CursorTarget(c.laps[i], true, true, rule, firstLap);
            // Without a move there is no target, so the repeated cell in the table is not
            // something to compare with.
            if (c.lapMove != 0) {
                EXPECT_EQ(next, c.laps[i + 1]) << c.name << " lap " << i;
            }
        }
        // The first call fills firstLap and the later ones must leave it alone, because the final
        // target is worked out from it.
        EXPECT_EQ(firstLap, c.laps.front()) << c.name;
        EXPECT_EQ(CursorTarget(c.laps.back(), true, false, rule, firstLap), c.finalTarget)
            << c.name;
    }
}

// A spreadsheet that records what it is asked and fails at one step.
class FakeSheet : public SheetBackend {
  public:
    // Lives outside the fake because Spreadsheet owns the backend and the test could not reach
    // into it.
    struct Shared {
        SheetCell cursor{2, 2};
        std::map<std::pair<int, int>, double> values;
        // Left empty it matches no step, so everything succeeds.
        std::string failAt;  // "1" to "7", or "select"
        int releases = 0;
        // Atomic because the test reads it while an entry that timed out may still be running on
        // another thread.
        std::atomic<int> connects{0};
        // While set, the step after the connection waits: an office that hangs.
        std::mutex mutex;
        std::condition_variable resumed;
        bool hanging = false;
    };
    explicit FakeSheet(Shared& s) : s_(s) {}
    bool Connect(std::string& e) override {
        ++s_.connects;
        return Ok("1", e);
    }
    bool CurrentSpreadsheet(std::string& e) override {
        std::unique_lock<std::mutex> lock(s_.mutex);
        // Waits after Connect has counted, so a hanging entry shows in connects although it gets
        // no further.
        s_.resumed.wait(lock, [this] { return !s_.hanging; });
        return Ok("2", e);
    }
    bool ActiveSheet(std::string& e) override { return Ok("3", e); }
    bool Selection(std::string& e) override { return Ok("4", e); }
    bool ActiveCell(std::string& e) override { return Ok("5", e); }
    bool SetValue(double v, std::string& e) override {
        if (!Ok("6", e)) return false;
        s_.values[{s_.cursor.row, s_.cursor.column}] = v;
        return true;
    }
    bool Position(SheetCell& c, std::string& e) override {
        c = s_.cursor;
        return Ok("7", e);
    }
    bool Select(SheetCell c, std::string& e) override {
        if (!Ok("select", e)) return false;
        // The cursor changes only once the step has succeeded, so a refused Select leaves it in
        // place.
        s_.cursor = c;
        return true;
    }
    void Release() override { ++s_.releases; }

  private:
    // Fills in the error text only when the step named in failAt is reached; the tests look for
    // that text in the box.
    bool Ok(const char* step, std::string& e) {
        if (s_.failAt != step) return true;
        e = std::string("refused at ") + step;
        return false;
    }
    Shared& s_;
};

// The owner's side by hand: what the entries' thread posts back runs when
// the test settles it, and the time limits pass when the test fires them.
struct SheetRig {
    explicit SheetRig(std::chrono::milliseconds limit = std::chrono::seconds(2)) : limit(limit) {}
    std::chrono::milliseconds limit;
    FakeSheet::Shared sheet;
    std::vector<std::string> logs, boxes;
    int made = 0;
    bool present = true;
    std::mutex mutex;
    std::condition_variable postedChanged;
    std::deque<std::function<void()>> posted;
    std::vector<std::function<void()>> timers;

    // Runs what `n` entries sent back, waiting for the entries' thread.
    void Settle(int n = 1) {
        for (int i = 0; i < n; ++i) {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ASSERT_TRUE(postedChanged.wait_for(lock, std::chrono::seconds(20),
                                                   [this] { return !posted.empty(); }))
                    << "entry " << i + 1 << " of " << n << " did not come back";
                work = std::move(posted.front());
                posted.pop_front();
            }
            work();
        }
    }
    // Every time limit set so far is over.
    void PassLimits() {
        auto due = std::move(timers);
        timers.clear();
        for (auto& t : due) t();
    }

    Spreadsheet spreadsheet{{[this](const std::string& t) { logs.push_back(t); },
                             [this](const std::string& t) { boxes.push_back(t); },
                             [this](std::function<void()> work) {
                                 std::lock_guard<std::mutex> lock(mutex);
                                 posted.push_back(std::move(work));
                                 postedChanged.notify_all();
                             },
                             [this](std::chrono::milliseconds, std::function<void()> work) {
                                 timers.push_back(std::move(work));
                             }},
                            [this]() -> std::unique_ptr<SheetBackend> {
                                ++made;
                                if (!present) return nullptr;
                                return std::make_unique<FakeSheet>(sheet);
                            },
                            limit};
};

TEST(SpreadsheetTest, ValuesGoInAsNumbersAndTheCursorMovesOn) {
    SheetRig rig;
    const CursorRule rule{0, 1, true};
    rig.spreadsheet.EnterTime(90, true, true, rule);
    rig.spreadsheet.EnterTime(180, true, true, rule);
    rig.spreadsheet.EnterTime(200, true, false, rule);  // the final lap
    // Each waits for the one before it, in order; the caller waits for none.
    EXPECT_TRUE(rig.logs.empty());
    rig.Settle(3);
    EXPECT_DOUBLE_EQ(rig.sheet.values[std::make_pair(2, 2)], 90 / 86400.0);
    EXPECT_DOUBLE_EQ(rig.sheet.values[std::make_pair(3, 2)], 180 / 86400.0);
    EXPECT_DOUBLE_EQ(rig.sheet.values[std::make_pair(4, 2)], 200 / 86400.0);
    EXPECT_EQ(rig.sheet.cursor, (SheetCell{2, 3}));
    EXPECT_EQ(rig.sheet.releases, 3);
    EXPECT_EQ(rig.made, 1) << "the backend is made once, on the first entry";
    EXPECT_TRUE(rig.boxes.empty());
    EXPECT_EQ(rig.logs.front(), "InsertIntoExcel(0.00104166666666667): row 2, column 2");
    EXPECT_EQ(rig.logs.back(), "InsertIntoExcel: cursor to row 2, column 3");
    // A new run looks for its own first lap.
    rig.spreadsheet.NewRun();
    rig.sheet.cursor = {10, 5};
    rig.spreadsheet.EnterTime(30, true, true, rule);
    rig.spreadsheet.EnterTime(60, true, false, rule);
    rig.Settle(2);
    EXPECT_EQ(rig.sheet.cursor, (SheetCell{10, 6}));
}

TEST(SpreadsheetTest, AMoveOffTheSheetLeavesTheCursor) {
    SheetRig rig;
    rig.sheet.cursor = {1, 1};
    for (int move : {3, 7, 10}) {
        rig.spreadsheet.EnterTime(1, false, false, CursorRule{move, 0, false});
        rig.Settle();
        EXPECT_EQ(rig.sheet.cursor, (SheetCell{1, 1})) << move;
    }
}

TEST(SpreadsheetTest, EachFailingStepNamesItsMarker) {
    struct Case {
        const char* failAt;
        const char* box;
    };
    const Case cases[] = {
        {"1", "Excel ist nicht aktiv!"},  {"2", "Excel: (2) refused at 2"},
        {"3", "Excel: (3) refused at 3"}, {"4", "Excel: (4) refused at 4"},
        {"5", "Excel: (5) refused at 5"}, {"6", "Excel: (6) refused at 6"},
        {"7", "Excel: (7) refused at 7"}, {"select", "Excel: (7) refused at select"},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        rig.sheet.failAt = c.failAt;
        rig.spreadsheet.EnterTime(5, false, false, CursorRule{1, 0, false});
        rig.Settle();
        ASSERT_EQ(rig.boxes.size(), 1u) << c.failAt;
        EXPECT_EQ(rig.boxes[0], c.box);
        EXPECT_EQ(rig.sheet.releases, 1) << "released after a failure too";
    }
    SheetRig absent;
    absent.present = false;
    absent.spreadsheet.EnterTime(5, false, false, CursorRule{});
    absent.spreadsheet.EnterTime(5, false, false, CursorRule{});
    absent.Settle(2);
    EXPECT_EQ(absent.boxes, (std::vector<std::string>(2, "Excel ist nicht aktiv!")));
    EXPECT_EQ(absent.made, 1) << "a missing module is looked for once";
}

TEST(SpreadsheetTest, AnOfficeThatHangsIsReportedAndHoldsNoEntry) {
    SheetRig rig;
    rig.spreadsheet.EnterTime(4, false, false, CursorRule{});
    rig.Settle();
    {
        std::lock_guard<std::mutex> lock(rig.sheet.mutex);
        rig.sheet.hanging = true;
    }
    rig.spreadsheet.EnterTime(5, false, false, CursorRule{});   // returns with the office hanging
    rig.spreadsheet.EnterTime(55, false, false, CursorRule{});  // waits behind it
    EXPECT_TRUE(rig.boxes.empty()) << "said before its limit";
    rig.PassLimits();
    EXPECT_EQ(rig.boxes, std::vector<std::string>(2, "Excel antwortet nicht!"))
        << "the hanging entry and the one behind it";
    // The next entry does not queue behind the hanging one.
    rig.spreadsheet.EnterTime(6, false, false, CursorRule{});
    EXPECT_EQ(rig.boxes.size(), 3u);
    {
        std::lock_guard<std::mutex> lock(rig.sheet.mutex);
        rig.sheet.hanging = false;
    }
    rig.sheet.resumed.notify_all();
    // The late entry ends without a word; then entries go in again.
    rig.Settle();
    EXPECT_EQ(rig.boxes.size(), 3u);
    rig.spreadsheet.EnterTime(7, false, false, CursorRule{});
    rig.Settle();
    EXPECT_EQ(rig.boxes.size(), 3u);
    EXPECT_DOUBLE_EQ(rig.sheet.values[std::make_pair(2, 2)], 7 / 86400.0);
    EXPECT_EQ(rig.sheet.connects, 3) << "only 4, 5 and 7 reached the office";
}

// The end waits for an office that hangs no longer than an entry's limit.
TEST(SpreadsheetTest, TheEndDoesNotWaitForAnOfficeThatHangs) {
    // Outlives the thread left to the office.
    static FakeSheet::Shared sheet;
    sheet.hanging = true;
    {
        Spreadsheet spreadsheet(
            {[](const std::string&) {}, [](const std::string&) {}, [](std::function<void()>) {},
             [](std::chrono::milliseconds, std::function<void()>) {}},
            [] { return std::make_unique<FakeSheet>(sheet); }, std::chrono::milliseconds(20));
        spreadsheet.EnterTime(1, false, false, CursorRule{});
    }
    {
        std::lock_guard<std::mutex> lock(sheet.mutex);
        sheet.hanging = false;
    }
    sheet.resumed.notify_all();
    EXPECT_EQ(sheet.connects, 1);
}

}  // namespace
}  // namespace temparix
