// The clock session on its own: no widget exists in this program (it links
// no widget library), a recording view stands in for the window, and the
// clock's time comes from a fake counter advanced by hand.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <string>
#include <vector>

#include "fakes/fakecounter.h"
#include "fakes/tempdir.h"
#include "session/boxdeferral.h"
#include "session/clocksession.h"
#include "session/clockview.h"
#include "settings/settingsstore.h"

namespace temparix::test {
namespace {

// What the session tells its view, kept for the test to read.
class RecordingView final : public ClockView {
  public:
    void SetClockText(const char* text) override { shown = text; }
    void FitClockFont() override {}
    void SetDigitColour(int32_t) override {}
    void SetFaceColours(int32_t, int32_t) override {}
    void RepaintClockNow() override {}
    void SetApplicationTitle(const char*) override {}
    void UpdateCaption() override {}
    std::string ShownDigits() const override { return shown; }
    void DirectionChanged(bool) override {}
    void ButtonsChanged() override { ++buttonChanges; }
    void FocusStartStopButton() override {}
    void NoiseSwitched() override {}
    void SoundStopVisible(bool) override {}
    void UpdateCheckBusy(bool) override {}
    bool WindowsCreated() const override { return true; }
    bool MainWindowVisible() const override { return true; }
    ViewGeometry NormalGeometry() const override { return geometry; }
    int FrameWidth() const override { return geometry.width; }
    void TakeProfile(bool faceColours) override {
        ++profilesTaken;
        faceColoursTaken = faceColours;
    }
    void CloseMainWindow() override {}
    void ShowHelp() override {}
    void ToggleTransparency() override {}
    void TransparencyFlipped() override {}
    void BringClockIntoView(bool) override {}
    void BringToForeground() override {}
    void RestoreFromOutside() override {}
    int PositionQuery(int which) const override { return which == 1 ? geometry.top : -1; }
    bool StaysOnTop() const override { return false; }
    void SetStayOnTop(bool) override {}
    void DockCompanions() override {}
    void ApplySkin(int) override {}
    int CurrentSkin() const override { return 1; }
    void PostDesktopCover(int) override {}
    bool LapWindowVisible() const override { return false; }
    void ShowLapWindow() override {}
    void LapListChanged() override { ++lapChanges; }
    int NoiseThreshold() const override { return 0; }
    void ShowNoiseLevel(unsigned, bool, bool) override {}
    void ShowInfo(const std::string& text) override { Box(text); }
    void ShowError(const std::string& text) override { Box(text); }
    void Box(const std::string& text) {
        boxes.push_back(text);
        boxAskedInsideTick.push_back(BoxDeferral::active());
    }
    bool OpenInDesktop(const std::string&) override { return false; }
    bool ShowPresetDialog(PresetTime&) override { return false; }
    void UpToDate() override {}
    void UpdateFailed(const std::string&) override {}
    void OfferNewerVersion(const std::string&) override {}

    std::string shown;
    int buttonChanges = 0;
    int profilesTaken = 0;
    bool faceColoursTaken = false;
    int lapChanges = 0;
    ViewGeometry geometry{40, 30, 600, 200};
    std::vector<std::string> boxes;
    std::vector<bool> boxAskedInsideTick;
};

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }
    void Start(bool journal = false, bool restore = false) {
        session = std::make_unique<ClockSession>(
            ClockSession::StartOptions{.logging = false,
                                       .profileSuffix = {},
                                       .counter = &counter,
                                       .journal = journal,
                                       .restore = restore,
                                       .journalFolder = dir / "state"},
            QString::fromStdString(dir.path()), QString::fromStdString(dir / "user.reg"), view);
        session->LoadSettings();
        session->Start();
    }
    void TearDown() override {
        if (session) session->Finish("deutsch");
    }
    // Time passes on the fake counter; the real tick timer then reads it.
    void Pass(double seconds, const std::string& shown) {
        counter.advance(seconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown == shown; }, 5000))
            << "shown: " << view.shown << ", wanted: " << shown;
    }

    TempDir dir;
    FakeCounter counter;
    RecordingView view;
    std::unique_ptr<ClockSession> session;
};

TEST_F(SessionTest, RunsTheClockAndTellsItsViewWithoutAnyWidget) {
    EXPECT_EQ(QCoreApplication::instance()->inherits("QApplication"), false);
    EXPECT_EQ(view.profilesTaken, 1);
    session->commands().StartStop();
    EXPECT_GT(view.buttonChanges, 0);
    Pass(1.5, "00:00:01,50");
    session->commands().TakeLap(false);
    ASSERT_EQ(session->laps().lines().size(), 1u);
    EXPECT_GT(view.lapChanges, 0);
    session->commands().StartStop();
    Pass(2.0, "00:00:01,50");  // stopped: the digits stand
}

// The live feed follows every change a view would show, also a stop whose
// digits stay as the last tick drew them (as from outside, between ticks).
TEST_F(SessionTest, LiveFeedFollowsEveryChangeAViewShows) {
    auto live = [&] { return session->live().Current(); };
    session->commands().StartStop();
    EXPECT_TRUE(live()->running);
    Pass(1.5, "00:00:01,50");
    const uint64_t revision = live()->revision;
    session->commands().StartStop();
    EXPECT_FALSE(live()->running);
    EXPECT_GT(live()->revision, revision);
    EXPECT_EQ(live()->text, "00:00:01,50");
    EXPECT_DOUBLE_EQ(live()->seconds, 1.5);
    session->commands().StartStop();
    counter.advance(0.25);
    session->commands().TakeLap(false);
    ASSERT_EQ(live()->laps.size(), 1u);
    EXPECT_DOUBLE_EQ(live()->laps[0].seconds, 1.75);
    session->commands().StartStop();
    session->commands().ResetClock(false);
    EXPECT_EQ(live()->text, "00:00:00,00");
    EXPECT_TRUE(live()->laps.empty() || !live()->running);
    // A tick that only moves the clock on publishes nothing.
    session->commands().StartStop();
    const uint64_t started = live()->revision;
    Pass(0.5, "00:00:00,50");
    EXPECT_EQ(live()->revision, started);
}

// Another profile's colours and font reach the live view with the switch.
TEST_F(SessionTest, ProfileSwitchGivesTheLiveViewItsColours) {
    Settings other = session->settings();
    other.digitColour = 0x0000ff;
    other.faceBackground = 0xffffff;
    other.digitFont = "Another Face";
    session->store().SaveSettings(ProfileKeyPath("3"), other);
    const uint64_t before = session->live().Current()->revision;
    session->SetProfileSuffix("3");
    session->LoadProfile();
    const auto live = session->live().Current();
    EXPECT_GT(live->revision, before);
    EXPECT_EQ(live->digitColour, 0x0000ff);
    EXPECT_EQ(live->background, 0xffffff);
    EXPECT_EQ(live->font, "Another Face");
    EXPECT_EQ(live->profile, "3");
}

TEST_F(SessionTest, BoxOfAFailedActionIsAskedFromTheTickAndTheClockRunsOn) {
    Settings& s = session->settings();
    s.actionProgram = "/nonexistent";  // a program action that cannot run
    s.actionSeconds = 1;
    s.actionMode = 1;
    session->commands().StartStop();
    Pass(1.2, "00:00:01,20");
    ASSERT_FALSE(view.boxes.empty());
    EXPECT_TRUE(view.boxAskedInsideTick.front())
        << "asked while the tick defers boxes, so a view shows it after the tick";
    Pass(2.0, "00:00:03,20");
}

TEST_F(SessionTest, SavesTheViewsGeometryWithTheSettingsAndLoadsThemAgain) {
    session->settings().digitColour = 0x0000FF;
    ASSERT_TRUE(session->SaveSettingsNow());
    session->Finish("english");
    session.reset();
    Start();
    const Settings& s = session->settings();
    EXPECT_EQ(s.windowHeight, 200);
    EXPECT_EQ(s.windowWidth, 600);
    EXPECT_EQ(s.windowTop, 40);
    EXPECT_EQ(s.windowLeft, 30);
    EXPECT_EQ(s.digitColour, 0x0000FF);
    EXPECT_TRUE(view.faceColoursTaken);
    EXPECT_EQ(session->store().LoadLanguage(), "english");
}

}  // namespace
}  // namespace temparix::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
