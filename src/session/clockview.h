#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace temparix {

struct PresetTime;

// Where a view stands on the screen, as the settings keep it (windowHeight..windowLeft).
struct ViewGeometry {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// What the clock session tells its view, in four narrow pieces: the clock's
// face, the windows, boxes and questions, and the laps. The session owns
// the clock, the settings and every input and output; a view shows what it
// is told and forwards what a person does. Boxes asked for here may be
// shown later (see BoxDeferral); nothing a view does here may hold the clock.

// The clock face, its buttons and the title.
class ClockFace {
  public:
    virtual ~ClockFace() = default;
    virtual void SetClockText(const char* text) = 0;
    virtual void FitClockFont() = 0;
    virtual void SetDigitColour(int32_t colour) = 0;
    virtual void SetFaceColours(int32_t digits, int32_t background) = 0;
    virtual void RepaintClockNow() = 0;
    virtual void SetApplicationTitle(const char* text) = 0;
    virtual void UpdateCaption() = 0;
    // The text the digits show now, for the clipboard.
    virtual std::string ShownDigits() const = 0;
    virtual void DirectionChanged(bool up) = 0;
    virtual void ButtonsChanged() = 0;
    virtual void FocusStartStopButton() = 0;
    virtual void NoiseSwitched() = 0;  // the noise control's buttons
    virtual void SoundStopVisible(bool on) = 0;
    virtual void UpdateCheckBusy(bool busy) = 0;
    // The noise control's level meter.
    virtual void ShowNoiseLevel(unsigned level, bool loud, bool stopped) = 0;
};

// The windows: where they are, which is shown, which stays on top.
class ViewWindows {
  public:
    virtual ~ViewWindows() = default;
    virtual bool WindowsCreated() const = 0;
    virtual bool MainWindowVisible() const = 0;
    virtual ViewGeometry NormalGeometry() const = 0;
    virtual int FrameWidth() const = 0;
    // A profile was loaded: its geometry, and its colours when it has them.
    virtual void TakeProfile(bool faceColours) = 0;
    virtual void CloseMainWindow() = 0;
    // The transparency switch was toggled (T, the menu): the menu's check
    // mark, the caption and the window show what it says now.
    virtual void TransparencyToggled() = 0;
    // The transparency switch was flipped elsewhere (a hotkey): show what it says.
    virtual void TransparencyFlipped() = 0;
    virtual void BringClockIntoView(bool transparent) = 0;
    virtual void BringToForeground() = 0;
    virtual void RestoreFromOutside() = 0;
    virtual int PositionQuery(int which) const = 0;
    virtual bool StaysOnTop() const = 0;
    virtual void SetStayOnTop(bool on) = 0;
    virtual void DockCompanions() = 0;
    virtual void ApplySkin(int skin) = 0;
    virtual int CurrentSkin() const = 0;
    virtual void PostDesktopCover(int on) = 0;
};

// Boxes, dialogs and questions, in the program's language.
class ViewBoxes {
  public:
    virtual ~ViewBoxes() = default;
    virtual void ShowHelp() = 0;
    virtual void ShowInfo(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;  // the plain box "Error"
    // An existing file or folder, opened in the desktop's program for it.
    virtual bool OpenInDesktop(const std::string& path) = 0;
    virtual bool ShowPresetDialog(PresetTime& time) = 0;
    virtual void UpToDate() = 0;
    virtual void UpdateFailed(const std::string& reason) = 0;
    virtual void OfferNewerVersion(const std::string& version) = 0;
    // The question whether the session an unclean end left is brought back;
    // true for yes. Every view answers it: one that cannot ask a person says
    // so itself, and no session is dropped for a question never asked.
    virtual bool AskToRestore(const QString& text) = 0;
};

// The lap window.
class LapView {
  public:
    virtual ~LapView() = default;
    virtual bool LapWindowVisible() const = 0;
    virtual void ShowLapWindow() = 0;
    virtual void LapListChanged() = 0;
};

// A whole view of the session: the window of a desktop, or a stand-in.
class ClockView : public ClockFace, public ViewWindows, public ViewBoxes, public LapView {};

}  // namespace temparix
