#pragma once

#include <QString>

#include <QStringList>
#include <cstdint>
#include <string>
#include "inputs/hotkeys.h"

#include "settings/settings.h"

namespace temparix {

// What the settings dialog asks of the window it edits. The dialog works on
// the window's settings in memory; everything it wants to happen beyond
// them goes through here, one call per effect.
class SettingsHost {
  public:
    virtual ~SettingsHost() = default;

    virtual Settings& settings() = 0;

    // The clock face and the time shown.
    virtual void SetWrapLimit(int hourDigits) = 0;
    virtual void ZeroTime() = 0;  // the running time becomes 0, running or not
    virtual void RenderTime() = 0;
    virtual void FitClockFont() = 0;
    virtual void SetFaceColours(int32_t digits, int32_t background) = 0;
    virtual void ApplySkin(int skin) = 0;
    virtual int CurrentSkin() const = 0;
    // The desktop cover on or off (its mode and colour or picture are in the settings).
    virtual void PostDesktopCover(int on) = 0;

    // The command path.
    virtual void UpdateReleaseButton() = 0;
    // "Reset" with the preset dialog, the no-dialog setting off during the call.
    virtual void ResetClockWithDialog() = 0;
    virtual bool MainWindowVisible() const = 0;

    virtual void SetEventLogging(bool on) = 0;
    virtual QString LogFilePath() const = 0;
    virtual QString ProgramPath() const = 0;
    virtual void ShowMessage(const QString& text) = 0;

    // Profiles: the current one's number as text (empty for 0).
    virtual const std::string& profileSuffix() const = 0;
    // Saves the settings with the window's geometry under the current profile.
    virtual bool SaveProfile() = 0;
    virtual void SetProfileSuffix(const std::string& suffix) = 0;
    // Loads the current profile and takes its geometry, colours, direction
    // and log switch at once.
    virtual void LoadProfile() = 0;
    virtual void UpdateCaption() = 0;

    // The noise control's buttons and counters on the main window.
    virtual void NoiseSwitched() = 0;
    virtual QStringList RecordingInputs() = 0;
    virtual int DefaultRecordingInput() = 0;
    // The page's box: recording from the input at `index` of the list, or not.
    virtual void StartRecording(int index) = 0;
    virtual void StopRecording() = 0;
    virtual bool Recording() const = 0;
    // The volume slider moved (0..20) while the box is ticked.
    virtual void SetRecordingInput(int index, int volume) = 0;

    // Inputs and outputs the dialog drives; each takes effect with its feature.
    // The noise page's threshold slider moved: it counts until the dialog closes.
    virtual void TryNoiseThreshold(int threshold) = 0;
    virtual void SetHotkey(HotkeyFunction function, int32_t key, int32_t modifiers) = 0;
    // System-wide hotkeys as they stand, for the hotkey page: its note (""
    // when there is nothing to say), what the desktop gave a function ("" where
    // the combination itself is the hotkey), and why the key code at
    // Start/Stop cannot be sent ("" when it can).
    virtual QString HotkeysNote() const = 0;
    virtual QString HotkeyAssigned(HotkeyFunction function) const = 0;
    virtual QString KeyCodeUnavailable() const = 0;
    // Why "always on top" has no effect here ("" where it has).
    virtual QString StayOnTopUnavailable() const = 0;
    // `chosen`: the user chose the adapter again (one that crashed is tried).
    virtual void ReloadAdapter(bool chosen) = 0;
    virtual void PlaySound(const QString& file) = 0;
    virtual void StopSound() = 0;
    virtual void StopMediaPlayer() = 0;
    // The live view: its settings changed (it starts, stops or moves), and
    // how it stands ("" while off; where it serves, or why it cannot).
    virtual void LiveViewChanged() = 0;
    virtual QString LiveViewStatus() const = 0;
    // The stations following this clock, a line each (name, address, bound,
    // last command); none while the live view is off.
    virtual QStringList LiveStations() const = 0;
    // The link to the clock this program follows changed (it becomes a
    // station, follows another clock, or counts on its own again), and how
    // that link stands ("" while not a station).
    virtual void StationChanged() = 0;
    virtual QString StationStatus() const = 0;
};

}  // namespace temparix
