/*
 * Neutral answers for the calls that the clock engine and the command path make on their
 * surroundings. Requests end in empty bodies, and queries return constants: the windows exist, the
 * lap window is hidden, the clock does not stay on top. Neither class has state, so a derived fake
 * changes an answer by overriding the method. SetClockText gets no body here, which leaves that
 * one to the derived class.
 */
#pragma once

// Hosts that do nothing where a test has nothing to see: a fake derives
// from one and overrides what it records.

#include <cstdint>
#include <string>

#include "clock/commands.h"
#include "clock/engine.h"

namespace temparix::test {

// The clock engine's host, silent but for the digits a fake must take.
class QuietEngineHost : public EngineHost {
  public:
    void FitClockFont() override {}
    void SetDigitColour(int32_t colour) override { (void)colour; }
    void RepaintClockNow() override {}
    void SetApplicationTitle(const char* text) override { (void)text; }
    void EnableStartStopButton() override {}
    void EnableLapButton() override {}
    void StartStop() override {}
    void RunTargetActions() override {}
    void SpeakDue(double seconds) override { (void)seconds; }
    void ShowMessageText(const std::string& text) override { (void)text; }
    void DirectionChanged(bool up) override { (void)up; }
    bool WindowsCreated() const override { return true; }
};

// The command path's host, silent; the wall clock is the system's.
class QuietCommandHost : public CommandHost {
  public:
    void ButtonsChanged() override {}
    void FocusStartStopButton() override {}
    void CloseMainWindow() override {}
    void ShowHelp() override {}
    void ToggleTransparency() override {}
    bool StaysOnTop() const override { return false; }
    void SetStayOnTop(bool on) override { (void)on; }
    void DockCompanions() override {}
    // Returns false and leaves `time` as the caller filled it.
    bool ShowPresetDialog(PresetTime& time) override {
        (void)time;
        return false;
    }
    bool LapWindowVisible() const override { return false; }
    void ShowLapWindow() override {}
    void LapListChanged() override {}
    void ResetInputLatches() override {}
    void ResetNoiseCounters() override {}
    // The comma joins two casts to void, so one statement marks both parameters as deliberately
    // unused.
    void SendKeyCode(int32_t key, int32_t modifiers) override { (void)key, (void)modifiers; }
    void CopyTimeToClipboard() override {}
    void EnterInSpreadsheet(double seconds, bool stopEntry) override {
        (void)seconds, (void)stopEntry;
    }
    void RunProgram(const std::string& target) override { (void)target; }
    void PowerOff() override {}
    void PlayActionSound(const std::string& file) override { (void)file; }
    void ShowActionMessage() override {}
    void ClockStarted() override {}
    void PulseSerialLines(int when) override { (void)when; }
    void BringClockIntoView(bool transparent) override { (void)transparent; }
    void BringToForeground() override {}
    void ClockChanged(Change change) override { (void)change; }
    // Returning the key itself makes texts predictable: a test compares with the key, whatever the
    // language.
    std::string Translate(const std::string& key) override { return key; }
    void ShowMessageText(const std::string& text) override { (void)text; }
    // Moves on between two calls, so a test that compares exact times has to override it.
    double NowEpoch() const override { return WallClockEpoch(); }
};

}  // namespace temparix::test
