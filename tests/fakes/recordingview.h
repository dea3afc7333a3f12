/*
 * Lets a session run with no widget by answering its view calls from plain public fields. Texts,
 * questions, boxes and some notifications are kept; the remaining requests do nothing. Queries
 * read either constants or fields the test may change, so the digits last set come back from
 * ShownDigits and one geometry serves several queries. AskToRestore can run a test's callback
 * before it answers.
 */
#pragma once

// A view of the clock session that only keeps what it is told, for tests and
// benchmarks that run a session without any widget.

#include <functional>
#include <string>
#include <vector>

#include "session/boxdeferral.h"
#include "session/clockview.h"

namespace temparix::test {

// What the session tells its view, kept for the test to read.
class RecordingView final : public ClockView {
  public:
    // Copies the text, so the caller's buffer may go afterwards; the pointer must not be null.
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
    // Taken from the same geometry as NormalGeometry, so a test that changes the width changes
    // both answers together.
    int FrameWidth() const override { return geometry.width; }
    void TakeProfile(bool faceColours) override {
        ++profilesTaken;
        // Holds the flag of the latest call; earlier ones are overwritten, though profilesTaken
        // still counts them.
        faceColoursTaken = faceColours;
    }
    void CloseMainWindow() override {}
    void ShowHelp() override {}
    void TransparencyToggled() override {}
    void TransparencyFlipped() override {}
    void BringClockIntoView(bool) override {}
    void BringToForeground() override {}
    void RestoreFromOutside() override {}
    // Query 1 gives the top edge from `geometry`; other numbers give -1.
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
    void ShowNoiseLevel(unsigned, bool, bool) override {}
    // Infos and errors land in the same list, so `boxes` shows their common order but not which
    // kind each was.
    void ShowInfo(const std::string& text) override { Box(text); }
    void ShowError(const std::string& text) override { Box(text); }
    void Box(const std::string& text) {
        boxes.push_back(text);
        // Sampled at the moment of the call, because the state may have changed by the time the
        // test looks. Both lists grow together: entry i here belongs to boxes[i].
        boxAskedInsideTick.push_back(BoxDeferral::active());
    }
    bool OpenInDesktop(const std::string&) override { return false; }
    bool ShowPresetDialog(PresetTime&) override { return false; }
    void UpToDate() override {}
    void UpdateFailed(const std::string&) override {}
    void OfferNewerVersion(const std::string&) override {}
    bool AskToRestore(const QString& text) override {
        questions.push_back(text.toStdString());
        // Runs after the question is recorded and before `answer` is read, so the callback can
        // inspect the question, work on the session as if the box were open, or still set the
        // answer.
        if (whileAsking) whileAsking();
        return answer;
    }

    std::string shown;
    std::vector<std::string> questions;
    // Declines unless the test says otherwise.
    bool answer = false;
    std::function<void()> whileAsking;
    int buttonChanges = 0;
    int profilesTaken = 0;
    bool faceColoursTaken = false;
    int lapChanges = 0;
    ViewGeometry geometry{40, 30, 600, 200};
    std::vector<std::string> boxes;
    std::vector<bool> boxAskedInsideTick;
};

}  // namespace temparix::test
