#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inputs/noiserules.h"
#include "inputs/recorder.h"

namespace temparix {

class Commands;
class EventLog;
struct Settings;

// The noise control as the window sees it: the recording started and
// stopped, each level report shown on the settings page and judged by the
// rules at the threshold of the settings, or at the one the page tries.
class NoiseInput {
  public:
    struct Hooks {
        // The page's level bar (0..1000) and lamps: loud lights the green one,
        // quiet the red one; `stopped` shows both and the bar at 0.
        std::function<void(unsigned level, bool loud, bool stopped)> show;
        std::function<void(const std::string&)> showInfo;
    };

    // `recorder` may be null: no recording device at all.
    NoiseInput(Commands& commands, EventLog& log, const Settings& settings,
               std::unique_ptr<Recorder> recorder, Hooks hooks);

    // The inputs for the page's list; the one to select (the default, or `noiseInput`).
    const std::vector<std::string>& Inputs();
    int SelectedInput() const;
    // Recording from the input at `index` of the list (the default when out of range).
    void StartRecording(int index);
    void StopRecording();
    // The page's volume slider moved (0..20) while the box is ticked: the
    // input at `index` is switched to, at that gain.
    void SetInput(int index, int position);
    NoiseRules& rules() { return rules_; }
    // The threshold (0..50) the page's slider shows while the dialog is open:
    // it counts before the dialog is applied; none, the settings' counts again.
    void TryThreshold(std::optional<int> threshold) { tried_ = threshold; }

    // The recorder's reports, on the clock's thread.
    void OnBlock(const Recorder::Block& block);
    void OnLost();

  private:
    int Resolve(int index);

    EventLog& log_;
    const Settings& settings_;
    std::optional<int> tried_;
    NoiseRules rules_;
    std::unique_ptr<Recorder> recorder_;
    Hooks hooks_;
    std::vector<std::string> inputs_;
    bool listed_ = false;
    int stopRequest_ = 0;  // 0 may run, 1 stop requested, 2 stopped
};

// The box text for an audio error, as "prefix: NAME".
std::string AudioErrorText(int code, const std::string& prefix);

}  // namespace temparix
