/*
 * Stands in for the session behind the settings dialog: requests for an action append their
 * method's name to `calls`, in the order they arrive, while queries return fixed values or a
 * public field. Arguments are dropped, so the log shows that something was asked and when, not
 * with which values. No request alters a later answer, since the sole thing the requests write is
 * the log. Settings are the exception, because the caller edits them directly through a reference.
 */
#pragma once

// A settings host that only keeps the settings and says what it was asked:
// the settings dialog built and worked without a session or a window.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "session/settingshost.h"
#include "settings/settings.h"

namespace temparix::test {

class QuietSettingsHost final : public SettingsHost {
  public:
    // Hands out the member itself, so what the dialog writes stays in settings_ and the test can
    // read it there.
    Settings& settings() override { return settings_; }
    void SetWrapLimit(int) override { calls.push_back("SetWrapLimit"); }
    void ZeroTime() override { calls.push_back("ZeroTime"); }
    void RenderTime() override { calls.push_back("RenderTime"); }
    void FitClockFont() override { calls.push_back("FitClockFont"); }
    void SetFaceColours(int32_t, int32_t) override { calls.push_back("SetFaceColours"); }
    // Leaves CurrentSkin at 0 whichever skin was asked for.
    void ApplySkin(int) override { calls.push_back("ApplySkin"); }
    int CurrentSkin() const override { return 0; }
    void PostDesktopCover(int) override { calls.push_back("PostDesktopCover"); }
    void UpdateReleaseButton() override { calls.push_back("UpdateReleaseButton"); }
    void ResetClockWithDialog() override { calls.push_back("ResetClockWithDialog"); }
    bool MainWindowVisible() const override { return false; }
    void SetEventLogging(bool) override { calls.push_back("SetEventLogging"); }
    QString LogFilePath() const override { return {}; }
    QString ProgramPath() const override { return {}; }
    void ShowMessage(const QString&) override { calls.push_back("ShowMessage"); }
    const std::string& profileSuffix() const override { return profile_; }
    // Reports failure and, unlike LoadProfile, leaves no entry in `calls`; a test cannot count
    // saves from the log.
    bool SaveProfile() override { return false; }
    // Logs the request without storing the suffix: profileSuffix() goes on returning profile_,
    // which the test sets itself if it needs another value.
    void SetProfileSuffix(const std::string&) override { calls.push_back("SetProfileSuffix"); }
    void LoadProfile() override { calls.push_back("LoadProfile"); }
    void UpdateCaption() override { calls.push_back("UpdateCaption"); }
    void NoiseSwitched() override { calls.push_back("NoiseSwitched"); }
    QStringList RecordingInputs() override { return {}; }
    int DefaultRecordingInput() override { return 0; }
    // Recording() stays false after this, so code that asks again sees no recording under way.
    void StartRecording(int) override { calls.push_back("StartRecording"); }
    void StopRecording() override { calls.push_back("StopRecording"); }
    bool Recording() const override { return false; }
    void SetRecordingInput(int, int) override { calls.push_back("SetRecordingInput"); }
    void TryNoiseThreshold(int) override { calls.push_back("TryNoiseThreshold"); }
    void SetHotkey(HotkeyFunction, int32_t, int32_t) override { calls.push_back("SetHotkey"); }
    QString HotkeysNote() const override { return {}; }
    QString HotkeyAssigned(HotkeyFunction) const override { return {}; }
    QString KeyCodeUnavailable() const override { return {}; }
    QString StayOnTopUnavailable() const override { return {}; }
    void ReloadAdapter(bool) override { calls.push_back("ReloadAdapter"); }
    void PlaySound(const QString&) override { calls.push_back("PlaySound"); }
    void StopSound() override { calls.push_back("StopSound"); }
    void StopMediaPlayer() override { calls.push_back("StopMediaPlayer"); }
    void LiveViewChanged() override { calls.push_back("LiveViewChanged"); }
    QString LiveViewStatus() const override { return {}; }
    // Filled by the test beforehand; a query, so it is not logged.
    QStringList LiveStations() const override { return stations; }
    void StationChanged() override { calls.push_back("StationChanged"); }
    QString StationStatus() const override { return stationStatus; }

    QStringList stations;   // what the Live page lists
    QString stationStatus;  // what the Station page says

    // Grows until the test clears it. Two ZeroTime requests with a StopSound between them give
    // three entries, so both order and repeats can be checked.
    std::vector<std::string> calls;  // the actions asked for, by name
    Settings settings_;
    std::string profile_;
};

}  // namespace temparix::test
