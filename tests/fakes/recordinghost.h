/*
 * Turns the engine's requests into counters, lists and last values that a test reads directly from
 * public fields. Requests without an override here fall through to the silent base. Two optional
 * callbacks let a test act in the middle of a request, while the engine's call is still on the
 * stack.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>
#include "fakes/quiethosts.h"

#include "clock/engine.h"

namespace temparix::test {

// Records what the engine asks of its window, for the test to read back.
class RecordingHost : public QuietEngineHost {
  public:
    void SetClockText(const char* text) override {
        label = text;
        // Counts calls, not changes: the same text set twice gives 2.
        ++labelSets;
    }
    void FitClockFont() override { ++fontFits; }
    void SetDigitColour(int32_t colour) override { colours.push_back(colour); }
    void RepaintClockNow() override { ++repaints; }
    void SetApplicationTitle(const char* text) override { title = text; }
    void EnableStartStopButton() override { ++startStopEnabled; }
    void EnableLapButton() override { ++lapEnabled; }
    void StartStop() override {
        ++startStops;
        // The count is raised first, so the callback already sees this request included. The check
        // is needed because calling an empty std::function throws.
        if (onStartStop) onStartStop();
    }
    void RunTargetActions() override {
        ++actions;
        if (onActions) onActions();
    }
    // Keeps the number of requests and drops the seconds.
    void SpeakDue(double) override { ++speaks; }
    void ShowMessageText(const std::string& text) override { messages.push_back(text); }
    bool WindowsCreated() const override { return windowsCreated; }

    std::string label;
    int labelSets = 0;
    int fontFits = 0;
    std::vector<int32_t> colours;
    int repaints = 0;
    std::string title;
    int startStopEnabled = 0;
    int lapEnabled = 0;
    int startStops = 0;
    int actions = 0;
    int speaks = 0;
    std::vector<std::string> messages;
    // A test sets this to false to play the time before the windows exist.
    bool windowsCreated = true;
    std::function<void()> onStartStop;
    std::function<void()> onActions;
};

}  // namespace temparix::test
