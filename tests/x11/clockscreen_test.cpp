// The clock's digits drawn straight onto an X display: what the screen shows
// must be exactly what the widget paints through Qt, after ticks that change
// a few digits, after a new colour and after the window was covered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QTest>

#include <QDialog>
#include <algorithm>
#include <filesystem>

#include "fakes/sessionwindow.h"
#include "fakes/tempdir.h"
#include "settings/regdocument.h"
#include "settings/settings.h"
#include "ui/clockface.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"

namespace temparix {
namespace {

// The screen's pixels against the picture Qt paints, one by one.
void ExpectSamePixels(const QImage& screen, const QImage& picture, const char* when) {
    ASSERT_EQ(screen.size(), picture.size()) << when;
    int wrong = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) wrong += screen.pixel(x, y) != picture.pixel(x, y);
    EXPECT_EQ(wrong, 0) << when << ": pixels that differ from the picture";
}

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
        ExpectSamePixels(screen, picture, when);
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

// The whole window: switching stay-on-top and opening the dialogs with it on
// must leave the digits drawn, and show the usage notice only once.
class WindowOnScreenTest : public ::testing::Test {
  protected:
    WindowOnScreenTest() {
        for (const char* f : ClockFonts::kFiles)
            std::filesystem::copy_file(std::string(TEMPARIX_SOURCE_DIR "/data/fonts/") + f,
                                       dir / f);
        Dialogs::SetRunner([this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName());
            return 0;
        });
        Dialogs::SetResponder([](const BoxRequest&) { return Dialogs::Ok; });
    }
    ~WindowOnScreenTest() override {
        window.reset();
        Dialogs::SetRunner({});
        Dialogs::SetResponder({});
    }
    void Open(const Settings& settings) {
        RegDocument hive;
        SaveSettings(hive, kBaseKey, settings);
        test::WriteFile(dir / "config/user.reg", hive.Serialize());
        window.Make(ClockSession::StartOptions{}, QString::fromStdString(dir.path()),
                    QString::fromStdString(dir / "config/user.reg"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
    // The digits as the screen shows them against what the label paints, after
    // a tick's change; only the part the clock box does not cut off.
    void ExpectDigitsShown(const char* text, const char* when) {
        ClockBox* box = window->clockBox();
        ClockLabel* label = box->label();
        label->setText(QLatin1String(text));
        QCoreApplication::processEvents();
        ASSERT_TRUE(label->drawsOnScreen()) << when;
        const QRect shown = label->geometry().intersected(box->rect()).translated(-label->pos());
        const QPoint at = label->mapToGlobal(shown.topLeft());
        const QImage screen = label->screen()
                                  ->grabWindow(0, at.x(), at.y(), shown.width(), shown.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        const QImage picture = label->grab(shown).toImage().convertToFormat(QImage::Format_RGB32);
        ExpectSamePixels(screen, picture, when);
    }
    int Notices() const {
        return static_cast<int>(
            std::count(dialogs.begin(), dialogs.end(), QStringLiteral("Form8")));
    }

    test::TempDir dir;
    test::SessionWindow window;
    std::vector<QString> dialogs;
};

TEST_F(WindowOnScreenTest, DigitsStayDrawnWhateverStayOnTopAndTheDialogsDo) {
    Settings stored;
    stored.stayOnTop = true;
    Open(stored);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->session().StaysOnTop(); }))
        << "stay-on-top from the store";
    EXPECT_EQ(Notices(), 1);
    ExpectDigitsShown("00:00:01,23", "on top from the store");
    window->SetStayOnTop(false);
    ExpectDigitsShown("00:00:02,34", "on top switched off");
    window->SetStayOnTop(true);
    ExpectDigitsShown("00:00:03,45", "on top switched on");
    window->OpenSettingsDialog();
    ASSERT_TRUE(window->session().StaysOnTop());
    ExpectDigitsShown("00:00:04,56", "after the settings dialog");
    PresetTime time{};
    window->SetStayOnTop(false);
    window->ShowPresetDialog(time);
    window->SetStayOnTop(true);
    ExpectDigitsShown("00:00:05,67", "after the preset dialog");
    EXPECT_EQ(Notices(), 1) << "the notice belongs to the start only";
}

}  // namespace
}  // namespace temparix
