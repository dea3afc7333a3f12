// The clock's digits drawn straight onto an X display: what the screen shows
// must be exactly what the widget paints through Qt, after ticks that change
// a few digits, after a new colour and after the window was covered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QTest>

#include "ui/clockface.h"

namespace temparix {
namespace {

struct ScreenCase {
    int width, height;
    const char* face;
    QRgb background;
};

class ClockOnScreenTest : public ::testing::TestWithParam<ScreenCase> {
  protected:
    static void SetUpTestSuite() {
        for (const char* f : ClockFonts::kFiles)
            QFontDatabase::addApplicationFont(QStringLiteral(TEMPARIX_SOURCE_DIR "/data/fonts/") +
                                              QLatin1String(f));
    }

    // What the server holds for the box against what Qt paints for it.
    static void ExpectScreenShowsPicture(ClockBox& box, const char* when) {
        QCoreApplication::processEvents();
        const QImage screen =
            box.screen()->grabWindow(box.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(screen.size(), picture.size()) << when;
        int wrong = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                wrong += screen.pixel(x, y) != picture.pixel(x, y);
        EXPECT_EQ(wrong, 0) << when << ": pixels that differ from the picture";
    }
};

TEST_P(ClockOnScreenTest, ScreenShowsExactlyWhatTheWidgetPaints) {
    const ScreenCase& c = GetParam();
    ClockBox box;
    box.setBackground(QColor(c.background));
    box.resize(c.width, c.height);
    ASSERT_TRUE(box.Fit(QLatin1String(c.face), false));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_TRUE(box.label()->drawsOnScreen()) << "an X display takes the digits straight";
    ExpectScreenShowsPicture(box, "first picture");

    // Ticks change the last digits only, new characters on the way.
    for (const char* text : {"00:00:00,01", "00:00:01,23", "12:34:56,78", "12:34:56,79"}) {
        box.label()->setText(QLatin1String(text));
        ExpectScreenShowsPicture(box, text);
    }
    box.label()->setColour(QColor(255, 128, 0));
    ExpectScreenShowsPicture(box, "new colour");

    // Covered by another window and uncovered: the exposed part is drawn anew.
    QWidget cover;
    cover.setWindowFlags(Qt::FramelessWindowHint);
    cover.setGeometry(QRect(box.mapToGlobal(QPoint(0, 0)), box.size() / 2));
    cover.setStyleSheet(QStringLiteral("background: white"));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    const int before = box.label()->repaints();
    cover.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.label()->repaints() > before; }));
    ExpectScreenShowsPicture(box, "uncovered");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ClockOnScreenTest,
    ::testing::Values(ScreenCase{515, 206, "Digital Readout Upright", 0x000000},
                      ScreenCase{765, 300, "Digital dream", 0x3c2850},
                      ScreenCase{1900, 1000, "Digital Readout Upright", 0xffffff}));

}  // namespace
}  // namespace temparix

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
