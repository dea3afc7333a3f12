/*
 * Fits clock fonts into boxes of given sizes and checks the outcome with the same measuring calls
 * the fit can be judged by, so that no text widths are written down here. The fit cases run over a
 * table of boxes and faces; the remaining tests cover refused sizes, the label's place in its box
 * and its repaints. The two font files are registered before the tests of a suite run, because the
 * measured widths depend on them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>

#include "ui/clockface.h"

namespace temparix {
namespace {

class ClockFaceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* f : {"DIGIRU__.TTF", "DIGITALDREAM.TTF"})
            QFontDatabase::addApplicationFont(QStringLiteral(TEMPARIX_SOURCE_DIR "/data/fonts/") +
                                              QLatin1String(f));
    }
};

struct BoxCase {
    int width, height;
    const char* face;
    const char* text;
};

class FitTest : public ClockFaceTest, public ::testing::WithParamInterface<BoxCase> {};

// The search ends on the first font that crosses a margin of 13 pixels: the
// next step back towards its start would not have crossed it.
TEST_P(FitTest, EndsOnTheFirstFontThatCrossesTheMargin) {
    const BoxCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    const QString face = QString::fromLatin1(c.face);
    FitOutcome fit = FitClockFont(c.width, c.height, text, face, false);
    ASSERT_TRUE(fit.changed);
    // Digital Dream gives up a fifteenth of the height: a box 300 high has a band of 20 and leaves
    // 280 for the digits. Case does not matter, so "DIGITAL DREAM" gets the band too.
    const int band = face.toLower().contains("digital dream") ? c.height / 15 : 0;
    EXPECT_EQ(fit.band, band);
    EXPECT_EQ(fit.font.cellHeight, c.height - band);
    auto margin = [&](int width) {
        return (c.width -
                MeasureClockText(MakeClockFont(face, false, c.height - band, width), text)) /
               2;
    };
    // The width the search starts from: a box 515 wide with eleven characters gives (515 - 90) /
    // 11 = 38. Wider fonts shrink the margin and narrower ones enlarge it, so the side of the
    // start on which the fit ended tells which inequality must hold.
    const int start = (c.width - 90) / static_cast<int>(text.size());
    const int end = fit.font.averageWidth;
    const int m = margin(end);
    if (end > start) {
        EXPECT_LE(m, 13);
        EXPECT_GT(margin(end - 1), 13);
    } else if (end < start) {
        EXPECT_GE(m, 13);
        EXPECT_LT(margin(end + 1), 13);
    } else {
        // The comparison counts as 1 or 0: one font made if the start has a margin of exactly 13,
        // otherwise two.
        EXPECT_EQ(fit.fontsMade, 2 - (m == 13)) << "the first font ended it";
    }
    EXPECT_LT(fit.fontsMade, c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FitTest,
    ::testing::Values(BoxCase{515, 206, "Digital Readout Upright", "00:00:00,00"},
                      BoxCase{765, 199, "Digital Readout Upright", "00:00:00,00"},
                      BoxCase{3825, 2100, "Digital Readout Upright", "00:00:00,00"},
                      BoxCase{300, 40, "Digital Readout Upright", "-00:00:00,000"},
                      BoxCase{515, 300, "Digital dream", "00:00:00,00"},
                      BoxCase{515, 300, "DIGITAL DREAM", "00000:00:00,00"},
                      BoxCase{150, 600, "Digital dream", "59:59"},
                      BoxCase{1200, 150, "DejaVu Sans", "00:00:00,00"}));

TEST_F(ClockFaceTest, TooSmallABoxLeavesTheFontAsItIs) {
    // By the start formula above, 100 pixels leave (100 - 90) / 11 = 0 for a character. The next
    // two lines pin the smallest height, 10 refused and 11 fitted.
    EXPECT_FALSE(FitClockFont(100, 300, "00:00:00,00", "Digital Readout Upright", false).changed);
    EXPECT_FALSE(FitClockFont(400, 10, "00:00:00,00", "Digital Readout Upright", false).changed);
    EXPECT_TRUE(FitClockFont(400, 11, "00:00:00,00", "Digital Readout Upright", false).changed);
}

TEST_F(ClockFaceTest, DigitsSitBelowTheBandOfDigitalDream) {
    ClockBox box;
    box.resize(515, 300);
    ASSERT_TRUE(box.Fit("Digital dream", false));
    EXPECT_EQ(box.label()->clockFont().cellHeight, 280);
    // The label sits 3 pixels down plus the band of 20; the face without a band gives 3 alone.
    EXPECT_EQ(box.label()->pos(), QPoint(10, 23));
    ASSERT_TRUE(box.Fit("Digital Readout Upright", true));
    EXPECT_EQ(box.label()->clockFont().cellHeight, 300);
    EXPECT_EQ(box.label()->pos(), QPoint(10, 3));
    EXPECT_EQ(box.label()->clockFont().font.weight(), QFont::Bold);
}

TEST_F(ClockFaceTest, LabelRepaintsOnlyWhenItsTextChanges) {
    ClockBox box;
    box.resize(515, 206);
    box.Fit("Digital Readout Upright", false);
    box.show();
    QCoreApplication::processEvents();
    // Counted after the first paint has been processed, so that showing the box does not count as
    // a change.
    const int before = box.label()->repaints();
    box.label()->setText("00:00:00,00");  // the same text
    box.label()->setColour(box.label()->colour());
    QCoreApplication::processEvents();
    EXPECT_EQ(box.label()->repaints(), before);
    box.label()->setText("00:00:00,01");
    QCoreApplication::processEvents();
    EXPECT_EQ(box.label()->repaints(), before + 1);
}

}  // namespace
}  // namespace temparix
