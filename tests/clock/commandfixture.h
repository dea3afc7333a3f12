/*
 * Runs the real commands and clock engine on a fake counter, fake timers and a window that
 * records. A test calls a command or moves time on with Wait; the timers then call the engine,
 * which sends its start, stop and target requests through the window back into the commands. What
 * the commands ask of the window and its outputs is mostly written as text into one list, so a
 * test can compare content and order together. Engine and commands share the same settings, so a
 * value changed in a test reaches both.
 */
#pragma once

#include <gtest/gtest.h>
#include "fakes/quiethosts.h"

#include <memory>
#include <sstream>

#include "clock/commands.h"
#include "fakes/fakecounter.h"
#include "fakes/faketimers.h"
#include "fakes/recordinghost.h"
#include "fakes/tempdir.h"

namespace temparix::test {

// Records what the command path asks of the window and the outputs, as one
// list of calls in order, and wires the engine's requests to the commands.
class FakeWindow : public RecordingHost, public QuietCommandHost {
  public:
    // Set by the fixture once the commands exist, because they take the window in their own
    // constructor. The engine-side calls use it unchecked, so it must point to live commands
    // before time moves on.
    Commands* commands = nullptr;

    // Engine side.
    void StartStop() override {
        ++startStops;
        commands->StartStop();
    }
    void RunTargetActions() override {
        ++actions;
        commands->RunTargetActions();
    }
    // The lock-out timers free the buttons the commands keep.
    void EnableStartStopButton() override { commands->SetStartStopEnabled(true); }
    void EnableLapButton() override { commands->SetLapEnabled(true); }
    // The text goes to the base class and also into this list as "Message(text)".
    // ShowActionMessage adds a bare "Message", so the two can be told apart.
    void ShowMessageText(const std::string& text) override {
        RecordingHost::ShowMessageText(text);
        calls.push_back("Message(" + text + ")");
    }

    // Command side.
    void ButtonsChanged() override {}
    void FocusStartStopButton() override { calls.push_back("FocusStartStop"); }
    void CloseMainWindow() override { calls.push_back("Close"); }
    void ShowHelp() override { calls.push_back("Help"); }
    void ToggleTransparency() override { calls.push_back("ToggleTransparency"); }
    bool StaysOnTop() const override { return onTop; }
    void SetStayOnTop(bool on) override {
        onTop = on;
        calls.push_back(on ? "StayOnTop" : "NotOnTop");
    }
    void DockCompanions() override { calls.push_back("Dock"); }
    // Without a presetAnswer the dialog counts as cancelled and time stays as it came in. The
    // modal state is read while the dialog is open, since it is over by the time a test can look.
    bool ShowPresetDialog(PresetTime& time) override {
        calls.push_back("PresetDialog");
        dialogSawModal = commands->modalOpen();
        if (!presetAnswer) return false;
        time = *presetAnswer;
        return true;
    }
    bool LapWindowVisible() const override { return lapWindowVisible; }
    void ShowLapWindow() override {
        lapWindowVisible = true;
        calls.push_back("ShowLapWindow");
    }
    void ResetInputLatches() override { calls.push_back("ResetLatches"); }
    void ResetNoiseCounters() override { calls.push_back("ResetNoise"); }
    void SendKeyCode(int32_t key, int32_t modifiers) override {
        calls.push_back("SendKey(" + std::to_string(key) + "," + std::to_string(modifiers) + ")");
    }
    void CopyTimeToClipboard() override { calls.push_back("Clipboard"); }
    // The stream's default format drops trailing zeros: 2.0 at a stop gives "Excel(2,stop)", 1.5
    // at a lap "Excel(1.5,lap)".
    void EnterInSpreadsheet(double seconds, bool stop) override {
        std::ostringstream o;
        o << "Excel(" << seconds << (stop ? ",stop)" : ",lap)");
        calls.push_back(o.str());
    }
    void RunProgram(const std::string& target) override { calls.push_back("Run(" + target + ")"); }
    void PowerOff() override { calls.push_back("ShutDown"); }
    void PlayActionSound(const std::string& file) override {
        calls.push_back("Sound(" + file + ")");
    }
    void ShowActionMessage() override { calls.push_back("Message"); }
    // Counted apart from calls, so the expected lists need no entry for it.
    void ClockStarted() override { ++runsStarted; }
    void PulseSerialLines(int when) override {
        calls.push_back("Serial(" + std::to_string(when) + ")");
    }
    void BringClockIntoView(bool transparent) override {
        calls.push_back(transparent ? "ShowOverlay" : "ShowMain");
    }
    void BringToForeground() override { calls.push_back("Foreground"); }
    std::string Translate(const std::string& key) override {
        if (key == "T4") return "Temparix: %02d:%02d:%02d,%02d ist erreicht!";
        if (key == "T7") return "Temparix: %02d:%02d:%02d,%02d sind verstrichen!";
        return key;
    }
    double NowEpoch() const override { return nowEpoch; }

    std::vector<std::string> calls;

    int runsStarted = 0;
    bool onTop = false;
    bool lapWindowVisible = false;
    bool dialogSawModal = false;
    std::optional<PresetTime> presetAnswer;
    double nowEpoch = 1781258400.0;  // 2026-06-12 10:00:00 UTC
};

class CommandTest : public ::testing::Test {
  protected:
    CommandTest() {
        log.setEnabled(true);
        engine = std::make_unique<ClockEngine>(settings, counter, timers, log, window);
        commands = std::make_unique<Commands>(settings, *engine, timers, log, laps, window);
        window.commands = commands.get();
        engine->SetWrapLimit(settings.hourDigits);
        timers.setEnabled(TimerId::Tick, true);
    }

    ClockState& state() { return engine->state(); }
    bool running() { return engine->state().running; }
    // Moves time on with the timers running, as the event loop would.
    void Wait(int ms) { timers.advance(ms); }

    // The log's messages without their time stamps, and forgets them.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(dir / "Temparix.log"));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The time stamp takes the first 25 characters. A line shorter than that makes substr
            // throw, which fails the test.
            lines.push_back(line.substr(25));
        }
        // Emptied after reading, so the next TakeLog returns just what was logged since this one.
        WriteFile(dir / "Temparix.log", "");
        return lines;
    }

    // Order matters: members are destroyed from the last to the first, so the commands and the
    // engine go before the settings, counter, window, log and timers they were given.
    TempDir dir;
    Settings settings;
    FakeCounter counter;
    FakeWindow window;
    EventLog log{dir.path(), dir / "state"};
    LapList laps;
    // The callback goes through engine, which is null until the constructor's body makes it, so no
    // timer may fire before then.
    FakeTimers timers{counter, [this](TimerId id) { engine->OnTimer(id); }};
    std::unique_ptr<ClockEngine> engine;
    std::unique_ptr<Commands> commands;
};

}  // namespace temparix::test
