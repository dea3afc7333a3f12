#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "clock/engine.h"
#include "fakes/fakecounter.h"
#include "fakes/faketimers.h"
#include "fakes/recordinghost.h"

namespace temparix::test {

// An engine on a fake counter, fake timers and a recording host. The host's
// Start/Stop stops the clock the way the command path does, unless a test
// makes it refuse.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        host.onStartStop = [this] {
            if (refuseStartStop) return;
            engine->ReadCounter();
            engine->state().running = false;
        };
        Rebuild();
    }

    void Rebuild() {
        engine = std::make_unique<ClockEngine>(settings, counter, timers, log, host);
        engine->SetWrapLimit(settings.hourDigits);
        timers.setInterval(TimerId::Tick, 10);
        timers.setEnabled(TimerId::Tick, true);
    }

    // Starts the clock at `from` in the current direction, arming the targets
    // from the settings as Start does.
    void Start(double from) {
        ClockState& s = engine->state();
        engine->SetWrapLimit(settings.hourDigits);
        engine->SetSeconds(from);
        s.lapStart = from;
        s.actionInterval = s.actionTime =
            ClockEngine::SettingSeconds(settings.actionHours, settings.actionMinutes,
                                        settings.actionSeconds, settings.actionHundredths);
        s.stopTime = ClockEngine::SettingSeconds(settings.stopHours, settings.stopMinutes,
                                                 settings.stopSeconds, settings.stopHundredths);
        s.actionArmed = std::fabs(s.actionTime - from) >= 0.01;
        s.blinkTime = ClockEngine::SettingSeconds(settings.blinkHours, settings.blinkMinutes,
                                                  settings.blinkSeconds, settings.blinkHundredths);
        s.blinkArmed = std::fabs(s.blinkTime - from) >= 0.01;
        s.startValue = from;
        engine->ReadCounter();
        engine->OnTick(false);
        s.running = true;
    }

    // One periodic tick `seconds` after the previous reading.
    void Tick(double seconds = 0.01) {
        counter.advance(seconds);
        engine->OnTick(true);
    }

    // Regular 10 ms ticks while the time has not yet passed `until` in the
    // counting direction.
    void TickUntil(double until) {
        for (int guard = 0; guard < 1000000; ++guard) {
            double t = engine->state().currentSeconds;
            if (engine->countUp() ? t >= until : t <= until) return;
            Tick();
        }
        FAIL() << "the clock never reached " << until;
    }

    Settings settings;
    FakeCounter counter;
    RecordingHost host;
    EventLog log{"/nonexistent-dir", "/nonexistent-dir"};
    FakeTimers timers{counter, [this](TimerId id) { engine->OnTimer(id); }};
    std::unique_ptr<ClockEngine> engine;
    bool refuseStartStop = false;
};

}  // namespace temparix::test
