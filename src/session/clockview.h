#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace temparix {

struct PresetTime;

// Where a view stands on the screen, as the settings keep it (i1..windowLeft).
struct ViewGeometry {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// What the clock session tells its view. The session owns the clock, the
// settings and every input and output; a view shows what it is told and
// forwards what a person does. Boxes asked for here may be shown later (see
// BoxDeferral); nothing a view does here may hold the clock.
class ClockView {
  public:
    virtual ~ClockView() = default;

    // The clock face and the title.
    virtual void SetClockText(const char* text) = 0;
    virtual void FitClockFont() = 0;
    virtual void SetDigitColour(int32_t colour) = 0;
    virtual void SetFaceColours(int32_t digits, int32_t background) = 0;
    virtual void RepaintClockNow() = 0;
    virtual void SetApplicationTitle(const char* text) = 0;
    virtual void UpdateCaption() = 0;
    // The text the digits show now, for the clipboard.
    virtual std::string ShownDigits() const = 0;

    // The buttons.
    virtual void DirectionChanged(bool up) = 0;
    virtual void ButtonsChanged() = 0;
    virtual void FocusStartStopButton() = 0;
    virtual void NoiseSwitched() = 0;  // the noise control's buttons
    virtual void SoundStopVisible(bool on) = 0;
    virtual void UpdateCheckBusy(bool busy) = 0;

    // The windows.
    virtual bool WindowsCreated() const = 0;
    virtual bool MainWindowVisible() const = 0;
    virtual ViewGeometry NormalGeometry() const = 0;
    virtual int FrameWidth() const = 0;
    // A profile was loaded: its geometry, and its colours when it has them.
    virtual void TakeProfile(bool faceColours) = 0;
    virtual void CloseMainWindow() = 0;
    virtual void ShowHelp() = 0;
    // The transparency switch was toggled (T, the menu): the menu's check
    // mark, the caption and the window show what it says now.
    virtual void TransparencyToggled() = 0;
    // The transparency switch (i49) was flipped elsewhere: show what it says.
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

    // The lap window.
    virtual bool LapWindowVisible() const = 0;
    virtual void ShowLapWindow() = 0;
    virtual void LapListChanged() = 0;

    // The noise control's page.
    virtual void ShowNoiseLevel(unsigned level, bool loud, bool stopped) = 0;

    // Boxes and dialogs, in the program's language.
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

}  // namespace temparix
