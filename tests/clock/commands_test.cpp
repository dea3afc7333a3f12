/*
 * Checks the clock's commands from the outside: start, stop, lap, reset, release, keys and target
 * actions, each with its lock-outs and settings. A test sets the settings first, gives a command
 * directly, by key or by button, and moves the fake time on with Wait. It then compares the
 * engine's state, the lap lines, the window's list of calls and the log. Time moves just by Wait,
 * so commands given one after the other share the same moment. The countdown's calendar arithmetic
 * is also tested on its own, with fixed moments and time zones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "clock/countdown.h"
#include "commandfixture.h"
#include "fakes/portable.h"

namespace temparix::test {
namespace {

using Lines = std::vector<std::string>;

// --- Start and Stop -------------------------------------------------------

TEST_F(CommandTest, StartAndStopLogTheirStepsAndKeepCaptionAndStateTogether) {
    EXPECT_STREQ(commands->startStopCaption(), "Start");
    commands->StartStop();
    EXPECT_TRUE(running());
    EXPECT_STREQ(commands->startStopCaption(), "Stop");
    EXPECT_TRUE(timers.isEnabled(TimerId::MinimisedTitle));
    Wait(1000);
    commands->StartStop();
    EXPECT_FALSE(running());
    EXPECT_STREQ(commands->startStopCaption(), "Start");
    // This timer follows the run: on from Start, off again at Stop.
    EXPECT_FALSE(timers.isEnabled(TimerId::MinimisedTitle));
    EXPECT_EQ(TakeLog(), (Lines{"StartStop(Start)", "Start the watch.", "StartStop(Stop)",
                                "Stop the watch."}));
    EXPECT_EQ(window.label, "00:00:01,00");
}

// While a question decides which session the clock is, commands wait; then
// each acts in order as of its own moment.
TEST_F(CommandTest, HeldCommandsRunLaterEachAsOfItsMoment) {
    commands->Hold(true);
    commands->StartStop();  // at 1 s of the counter
    Wait(500);
    commands->TakeLap(false);                           // at 1.5 s
    // The moment given, 1.25 s, lies before the lap queued ahead of it at 1.5 s. It is moved up to
    // 1.5 s, so with the start at 1 s both laps read 0.5 s.
    commands->TakeLap(false, counter.now - 250000000);  // an edge seen at 1.25 s
    Wait(1000);
    EXPECT_FALSE(running()) << "nothing acted while held";
    EXPECT_TRUE(laps.lines().empty());
    commands->Hold(false);
    commands->RunHeld();
    EXPECT_TRUE(running());
    ASSERT_EQ(laps.lines().size(), 2u);
    EXPECT_NEAR(laps.lines()[0].seconds, 0.5, 1e-9);
    EXPECT_NEAR(laps.lines()[1].seconds, 0.5, 1e-9) << "never before the command ahead of it";
    // A second call finds nothing left to run; if the held commands stayed queued, the laps would
    // double and the start would turn into a stop.
    commands->RunHeld();
    EXPECT_EQ(laps.lines().size(), 2u) << "each runs once";
}

// A station's commands go to the clock it follows, each with its moment;
// nothing acts here, not even the release or a lock-out.
TEST_F(CommandTest, AStationForwardsItsCommandsWithTheirMomentsAndActsOnNone) {
    std::vector<std::pair<Commands::Forwarded, int64_t>> forwarded;
    commands->ForwardTo([&](Commands::Forwarded c, int64_t at) { forwarded.emplace_back(c, at); });
    settings.startStopLockout = 5;
    const int64_t start = counter.now;
    commands->StartStop();
    Wait(500);
    commands->TakeLap(false, counter.now - 250000000);  // an edge seen 250 ms ago
    commands->StartStop();                              // within the lock-out: the clock's to judge
    // True would ask for the preset dialog here; forwarded, the reset goes out as a plain Reset.
    commands->ResetClock(true);
    ASSERT_EQ(forwarded.size(), 4u);
    EXPECT_EQ(forwarded[0], std::make_pair(Commands::Forwarded::StartStop, start));
    // The lap carries the moment of its edge, not of the call: 500 ms after the start less 250 ms.
    EXPECT_EQ(forwarded[1],
              std::make_pair(Commands::Forwarded::Lap, start + 500000000 - 250000000));
    EXPECT_EQ(forwarded[2].first, Commands::Forwarded::StartStop);
    EXPECT_EQ(forwarded[3].first, Commands::Forwarded::Reset);
    EXPECT_FALSE(running());
    EXPECT_TRUE(laps.lines().empty());
    // An empty function ends the forwarding. The start after it comes with no time in between and
    // still acts, although a 5 s lock-out is set: the forwarded starts have armed none here.
    commands->ForwardTo({});
    commands->StartStop();
    EXPECT_TRUE(running()) << "acting here again";
}

// A station's lap held by its link comes after later laps: it is taken at
// its own moment with its own split, and the laps after it keep theirs; no
// further back than the last start; other inputs' laps never go back.
TEST_F(CommandTest, AStationsLateLapKeepsItsMomentBackToTheLastStart) {
    const int64_t second = 1'000'000'000;
    commands->StartStop();  // at 1 s of the counter
    const int64_t start = counter.now;
    Wait(3000);
    commands->TakeLapsAtTheirMoments(true);
    // The split of a late lap runs from the start, as no earlier lap precedes it: 1 s. It leaves
    // the origin for later laps at 2 s, so the last lap at 3 s gets a split of 1 s and not 2 s.
    commands->TakeLap(false, start + 2 * second);  // 2 s
    commands->TakeLap(false, start + 1 * second);  // 1 s, late
    commands->TakeLap(false, start - second / 2);  // before the start: kept at 2 s
    commands->TakeLapsAtTheirMoments(false);
    commands->TakeLap(false, start + second / 2);  // not a station's: kept at 2 s
    commands->TakeLap(false);                      // now, 3 s
    const LapLines& lines = laps.lines();
    ASSERT_EQ(lines.size(), 5u);
    const double seconds[] = {2.0, 1.0, 2.0, 2.0, 3.0};
    const double splits[] = {2.0, 1.0, 0.0, 0.0, 1.0};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(lines[i].seconds, seconds[i], 1e-9) << "lap " << i + 1;
        EXPECT_NEAR(lines[i].split, splits[i], 1e-9) << "lap " << i + 1;
    }
    EXPECT_TRUE(running());
    Wait(1000);
    // The tolerance leaves room for the time since the last tick, which the state takes in at the
    // next tick, a lap or a stop.
    EXPECT_NEAR(state().currentSeconds, 4.0, 0.011) << "the clock runs on from now";
}

// Without the rest since the last tick the stop would read 1.000 s. The second wait shows that
// nothing is added once the clock stands.
TEST_F(CommandTest, StopTakesInTheTimeSinceTheLastTick) {
    commands->StartStop();
    Wait(1005);  // the last tick was 5 ms ago
    commands->StartStop();
    EXPECT_NEAR(state().currentSeconds, 1.005, 1e-9);
    Wait(1000);
    EXPECT_NEAR(state().currentSeconds, 1.005, 1e-9);
}

// Start works out the target times from the settings and the value it starts at. From zero, the
// 150 s set before are dropped and the action falls at 60 s. From 150 s, a repeated action skips
// 60 and 120, which lie behind, and falls at 180 s.
TEST_F(CommandTest, StartArmsTargetsFromTheSettings) {
    settings.startFromZero = true;  // always from zero
    settings.actionMinutes = 1;     // action at 1 min, repeated
    settings.actionMode = 2;
    settings.stopHundredths = 50;  // stop at 0,50 s
    settings.blinkSeconds = 10;    // blink at 10 s
    settings.clearLapsAtStart = true;
    laps.AddLapLine("x", "y");
    engine->SetSeconds(150);
    commands->StartStop();
    EXPECT_DOUBLE_EQ(state().currentSeconds, 0.0);
    EXPECT_DOUBLE_EQ(state().actionTime, 60.0);
    EXPECT_DOUBLE_EQ(state().stopTime, 0.5);
    EXPECT_DOUBLE_EQ(state().blinkTime, 10.0);
    EXPECT_TRUE(state().actionArmed && state().blinkArmed);
    EXPECT_TRUE(laps.lines().empty());

    commands->StartStop();  // stop at 0
    settings.startFromZero = false;
    engine->SetSeconds(150);
    commands->StartStop();  // a repeated action lands on the next step ahead
    EXPECT_DOUBLE_EQ(state().actionTime, 180.0);
    EXPECT_DOUBLE_EQ(state().startValue, 150.0);
}

// The order of the list is part of what is checked: key, serial line, clipboard, spreadsheet.
// Serial(1) stands for a start and Serial(2) for a stop; key 0x20 shows as 32.
TEST_F(CommandTest, StartAndStopCallTheirOutputsInOrder) {
    settings.sendKey = 0x20;
    settings.sendKeyModifiers = 2;
    settings.serialOutput = true;
    settings.copyAtStop = true;
    settings.sheetAtStop = true;
    commands->StartStop();
    EXPECT_EQ(window.calls, (Lines{"SendKey(32,2)", "Serial(1)"}));
    EXPECT_EQ(window.runsStarted, 1) << "the outputs that follow a run begin again";
    window.calls.clear();
    // With the lap window already visible, the final lap adds no Dock, ShowLapWindow or
    // FocusStartStop to the expected calls.
    window.lapWindowVisible = true;
    Wait(2000);
    commands->StartStop();
    EXPECT_EQ(window.calls, (Lines{"SendKey(32,2)", "Serial(2)", "Clipboard", "Excel(2,stop)"}));
    EXPECT_EQ(window.runsStarted, 1);
    ASSERT_EQ(laps.lines().size(), 1u) << "the final lap of a stop";
    EXPECT_EQ(LapList::Text(laps.lines()[0]), "01:\t00:00:02,00\t00:00:02,00");
}

// The lock-out is armed and "StartStop(Start)" logged before the counter is read, so both remain
// when the read fails. "Start the watch." comes after it and is missing.
TEST_F(CommandTest, CounterFailureAbandonsTheCommandAfterItsChecks) {
    settings.startStopLockout = 2;
    counter.failing = true;
    commands->StartStop();
    EXPECT_FALSE(running());
    EXPECT_EQ(window.messages, Lines{"Error 5 in QueryPerformanceCounter()"});
    EXPECT_FALSE(commands->buttons().startStopEnabled) << "the lock-out was armed before";
    EXPECT_EQ(TakeLog(), Lines{"StartStop(Start)"});
}

// --- lock-outs ------------------------------------------------------------

struct Source {
    const char* name;
    std::function<void(Commands&)> startStop;
};

// Runs the same check for a key, a button and a direct call, since the lock-out has to hold in the
// command itself and not just in one way of reaching it.
class StartStopLockoutTest : public CommandTest, public ::testing::WithParamInterface<Source> {};

// With i84 = 3 a second Start/Stop within 3 s does nothing, whatever its source.
TEST_P(StartStopLockoutTest, SecondStartStopWithinTheLockoutIsIgnored) {
    settings.startStopLockout = 3;
    commands->StartStop();
    ASSERT_TRUE(running());
    TakeLog();
    Wait(1000);
    GetParam().startStop(*commands);
    EXPECT_TRUE(running());
    // A key or a button may log a line of its own even when the command is refused, so the log
    // need not be empty; it must hold no "StartStop(" line.
    for (const auto& line : TakeLog())
        EXPECT_EQ(line.find("StartStop("), std::string::npos) << line;
    // Now 3.1 s after the start. The refused attempt at 1 s must not have renewed the lock-out, or
    // it would last until 4 s and this stop would fail.
    Wait(2100);
    EXPECT_TRUE(commands->buttons().startStopEnabled);
    GetParam().startStop(*commands);
    EXPECT_FALSE(running());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StartStopLockoutTest,
    ::testing::Values(Source{"SpaceKey", [](Commands& c) { c.RouteKey(vk::Space, 0); }},
                      Source{"Button", [](Commands& c) { c.StartStopButtonDown(); }},
                      Source{"Direct", [](Commands& c) { c.StartStop(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine asks for the stop at 2 s, but the 3 s lock-out refuses it, so the clock is set to 2 s
// and runs on from there. That lifts the reading slightly above the 2.5 s that have passed. The
// single request shows that the target does not fire again at each later tick. The start in the
// test goes straight to the commands and is not counted.
TEST_F(CommandTest, AutomaticStopDuringTheLockoutPinsTheTimeAndCountsOn) {
    settings.startStopLockout = 3;
    settings.stopAtTime = true;
    settings.stopSeconds = 2;  // stop at 2 s
    commands->StartStop();
    Wait(2500);
    EXPECT_TRUE(running());
    EXPECT_GT(state().currentSeconds, 2.5);  // pinned to 2 s a tick or two early
    EXPECT_LT(state().currentSeconds, 2.53);
    EXPECT_EQ(window.startStops, 1);
}

// Measured from the start: the lap at 1 s is refused, the one at 2.1 s taken, the one at 3.1 s
// refused as just 1 s after it, and at 4.2 s the button is free again.
TEST_F(CommandTest, LapLockoutsAfterALapAndAfterStart) {
    settings.lapLockout = 2;                // after a lap
    settings.lapLockoutAfterStartStop = 2;  // after Start
    commands->StartStop();
    Wait(1000);
    commands->RouteKey(vk::Z, 0);
    EXPECT_TRUE(laps.lines().empty()) << "within 2 s of Start";
    Wait(1100);
    commands->RouteKey(vk::Z, 0);
    EXPECT_EQ(laps.lines().size(), 1u);
    Wait(1000);
    commands->LapButtonDown();
    EXPECT_EQ(laps.lines().size(), 1u) << "within 2 s of the last lap";
    EXPECT_FALSE(commands->buttons().lapEnabled);
    Wait(1100);
    EXPECT_TRUE(commands->buttons().lapEnabled);
    commands->StartStop();  // Stop arms no lap lock-out after Start...
    EXPECT_FALSE(timers.isEnabled(TimerId::LapLockoutAfterStartStop));
    EXPECT_TRUE(timers.isEnabled(TimerId::LapLockout)) << "...but the final lap arms its own";
}

// A negative number of seconds arms nothing. The largest int32 would overflow once turned into
// milliseconds, so it is cut to 2147483 s, the most whole seconds whose milliseconds still fit an
// int32.
TEST_F(CommandTest, LockoutsOutOfRangeNeverArmATimerWrongly) {
    settings.startStopLockout = -3;
    settings.lapLockout = -1;
    settings.lapFreeze = -1;
    settings.lapLockoutAfterStartStop = std::numeric_limits<int32_t>::max();
    commands->StartStop();
    EXPECT_FALSE(timers.isEnabled(TimerId::StartStopLockout));
    EXPECT_TRUE(timers.isEnabled(TimerId::LapLockoutAfterStartStop));
    EXPECT_EQ(timers.interval(TimerId::LapLockoutAfterStartStop), 2147483000);
}

// On a standing clock a lap adds no line and does not open the lap window either.
TEST_F(CommandTest, LapsWithoutAStopOrWhileStoppedAreIgnored) {
    commands->TakeLap(false);
    EXPECT_TRUE(laps.lines().empty());
    EXPECT_FALSE(window.lapWindowVisible);
}

// --- laps and the display freeze -----------------------------------------

TEST_F(CommandTest, LapsOpenTheWindowOnceAndMeasureFromTheLastLap) {
    settings.copyAtLap = true;
    settings.sheetAtLap = true;
    commands->StartStop();
    Wait(1500);
    commands->RouteKey(vk::Z, 0);
    EXPECT_EQ(window.calls,
              (Lines{"Clipboard", "Excel(1.5,lap)", "Dock", "ShowLapWindow", "FocusStartStop"}));
    Wait(2250);
    commands->LapButtonDown();
    ASSERT_EQ(laps.lines().size(), 2u);
    EXPECT_EQ(LapList::Text(laps.lines()[1]), "02:\t00:00:03,75\t00:00:02,25");
    // Key and button log their own line first, and both then reach the same lap command.
    EXPECT_EQ(TakeLog(), (Lines{"StartStop(Start)", "Start the watch.", "Key 0x5A pressed.",
                                "Zwischenzeit()", "Zwischenzeit-Button.", "Zwischenzeit()"}));
}

// Just the display stands; the count goes on underneath. The lap at 3 s restarts the 5 s, so the
// label holds 3 s until 8 s: it still stands at 7.9 s and shows the running time at 8.1 s.
TEST_F(CommandTest, LapDuringAFreezeRecordsItsTrueTime) {
    settings.lapFreeze = 5;  // the display stands 5 s after a lap
    commands->StartStop();
    Wait(1000);
    commands->TakeLap(false);
    Wait(2000);
    EXPECT_EQ(window.label, "00:00:01,00");
    commands->TakeLap(false);  // restarts the freeze
    ASSERT_EQ(laps.lines().size(), 2u);
    EXPECT_EQ(LapList::Text(laps.lines()[1]), "02:\t00:00:03,00\t00:00:02,00");
    Wait(4900);
    EXPECT_EQ(window.label, "00:00:03,00");
    Wait(200);
    EXPECT_EQ(window.label, "00:00:08,10");
}

// --- reset ----------------------------------------------------------------

TEST_F(CommandTest, ResetWhileRunningJumpsToThePresetAndKeepsRunning) {
    settings.resetWithoutPreset = true;  // no dialog
    settings.presetHours = 1;
    settings.presetMinutes = 30;
    settings.presetHundredths = 50;
    commands->StartStop();
    Wait(5000);
    commands->RouteKey(vk::Escape, 0);
    EXPECT_TRUE(running());
    EXPECT_EQ(window.label, "01:30:00,50");
    Wait(1000);
    commands->TakeLap(false);
    EXPECT_EQ(laps.lines()[0].lap, "00:00:01,00");
    EXPECT_EQ(TakeLog(), (Lines{"StartStop(Start)", "Start the watch.", "Key 0x1B pressed.",
                                "Reset-Button.", "Reset()", "Zwischenzeit()"}));
}

// A window that stays on top gives that up while the dialog is open and takes it back afterwards.
// The chosen time is written to the settings, and the action is set one interval beyond it: 1 h 30
// min and 0.5 s make 5400.5 s, plus 60 s.
TEST_F(CommandTest, ResetWithTheDialogTakesTheChosenPreset) {
    window.onTop = true;
    settings.stayOnTop = true;
    settings.actionMinutes = 1;  // action interval 1 min
    commands->StartStop();
    commands->StartStop();
    window.calls.clear();
    window.presetAnswer = PresetTime{1, 30, 0, 50};
    commands->ResetButtonClick();
    EXPECT_EQ(window.calls, (Lines{"ResetLatches", "NotOnTop", "PresetDialog", "StayOnTop"}));
    EXPECT_TRUE(window.dialogSawModal);
    EXPECT_FALSE(commands->modalOpen());
    EXPECT_EQ(window.label, "01:30:00,50");
    EXPECT_EQ(settings.presetHours, 1);
    EXPECT_EQ(settings.presetHundredths, 50);
    EXPECT_NEAR(state().actionTime, 5400.5 + 60, 1e-3);
}

TEST_F(CommandTest, CancelledPresetDialogKeepsTheTimeButDisarmsAndMovesTheLapOrigin) {
    settings.presetHours = 5;
    commands->StartStop();
    Wait(3000);
    // The flags must be set first, or the check after the reset would prove nothing.
    ASSERT_TRUE(state().actionArmed && state().stopArmed && state().blinkArmed);
    // No presetAnswer is set, so the fake dialog reports a cancel. The time and the stored preset
    // stay, but the targets are disarmed and the next split counts from this moment.
    commands->ResetClock(true);  // the dialog is cancelled
    EXPECT_NEAR(state().currentSeconds, 3.0, 1e-9);
    EXPECT_FALSE(state().actionArmed || state().stopArmed || state().blinkArmed);
    EXPECT_DOUBLE_EQ(state().lapStart, state().currentSeconds);
    EXPECT_EQ(settings.presetHours, 5);
}

struct PresetCase {
    int32_t hours, minutes, seconds, hundredths;
    int32_t hourDigits;
    const char* display;
};

class PresetResetTest : public CommandTest, public ::testing::WithParamInterface<PresetCase> {};

// Hours are cut to the digits shown: 123 h in two digits gives 23, and with no hour digits the
// hours and their colon are left out. Negative parts count as zero, and 70 s carry over into 1 min
// 10 s. The digits change after the fixture has given the engine its wrap limit, so the new
// setting has to count at the reset.
TEST_P(PresetResetTest, ResetShowsThePresetInTheHourDigits) {
    const PresetCase& c = GetParam();
    settings.presetHours = c.hours;
    settings.presetMinutes = c.minutes;
    settings.presetSeconds = c.seconds;
    settings.presetHundredths = c.hundredths;
    settings.hourDigits = c.hourDigits;
    commands->ResetClock(false);
    EXPECT_EQ(window.label, c.display);
}

INSTANTIATE_TEST_SUITE_P(Commands, PresetResetTest,
                         ::testing::Values(PresetCase{123, 4, 5, 67, 2, "23:04:05,67"},
                                           PresetCase{1, 30, 0, 50, 2, "01:30:00,50"},
                                           PresetCase{999, 59, 59, 99, 3, "999:59:59,99"},
                                           PresetCase{7, 1, 2, 3, 0, "01:02,03"},
                                           PresetCase{5000, 0, 0, 0, 9, "000005000:00:00,00"},
                                           PresetCase{-4, -1, 70, 10, 2, "00:01:10,10"}));

// --- release --------------------------------------------------------------

TEST_F(CommandTest, ReleaseButtonGatesStartStopAndFollowsTheWindowWidth) {
    settings.releaseRequired = true;
    settings.stopWithdrawsRelease = true;
    commands->UpdateReleaseButton(700);
    ASSERT_TRUE(commands->buttons().releaseVisible);
    EXPECT_STREQ(commands->releaseCaption(), "Freigeben");
    EXPECT_FALSE(commands->buttons().startStopEnabled);
    commands->RouteKey(vk::Space, 0);
    EXPECT_FALSE(running());

    commands->ReleaseButtonClick();
    EXPECT_STREQ(commands->releaseCaption(), "Sperren");
    commands->RouteKey(vk::Space, 0);
    EXPECT_TRUE(running());
    commands->RouteKey(vk::Space, 0);  // Stop withdraws the release (i82)
    EXPECT_FALSE(running());
    EXPECT_STREQ(commands->releaseCaption(), "Freigeben");
    commands->RouteKey(vk::Space, 0);
    EXPECT_FALSE(running());

    commands->UpdateReleaseButton(635);  // exactly 635 keeps the state
    EXPECT_TRUE(commands->buttons().releaseVisible);
    // A hidden button must not leave the clock locked: below 635 the gate falls away, and Space
    // starts the clock although the release was withdrawn.
    commands->UpdateReleaseButton(634);
    EXPECT_FALSE(commands->buttons().releaseVisible);
    EXPECT_TRUE(commands->buttons().startStopEnabled);
    commands->RouteKey(vk::Space, 0);
    EXPECT_TRUE(running());
}

// Without the setting no width shows the button, and the clock counts as released, so Start is not
// held up.
TEST_F(CommandTest, ReleaseButtonStaysHiddenWithoutTheSetting) {
    commands->UpdateReleaseButton(1200);
    EXPECT_FALSE(commands->buttons().releaseVisible);
    EXPECT_TRUE(commands->IsReleased());
}

// --- key router -----------------------------------------------------------

struct KeyCase {
    // One key with its modifiers, the calls it leads to, and whether the log opens with the
    // router's line for the key.
    const char* name;
    int key;
    unsigned modifiers;
    Lines calls;
    bool logged;
};

class KeyRouteTest : public CommandTest, public ::testing::WithParamInterface<KeyCase> {};

// The same key can go either way: Ctrl+Q closes without a log line, while a plain Q does nothing
// but is logged. Escape on a clock that has not run resets the latches and opens no preset dialog.
TEST_P(KeyRouteTest, RoutesTheKey) {
    const KeyCase& c = GetParam();
    commands->RouteKey(c.key, c.modifiers);
    EXPECT_EQ(window.calls, c.calls);
    Lines log = TakeLog();
    char expected[32];
    std::snprintf(expected, sizeof expected, "Key 0x%X pressed.", c.key);
    EXPECT_EQ(!log.empty() && log[0] == expected, c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, KeyRouteTest,
    ::testing::Values(KeyCase{"F1", vk::F1, ShiftKey, {"Help"}, false},
                      KeyCase{"CtrlQ", vk::Q, CtrlKey, {"Close"}, false},
                      KeyCase{"PlainQ", vk::Q, 0, {}, true},
                      KeyCase{"CtrlC", vk::C, CtrlKey, {"Clipboard"}, false},
                      KeyCase{"CtrlInsert", vk::Insert, CtrlKey, {"Clipboard"}, false},
                      KeyCase{"ShiftInsert", vk::Insert, ShiftKey, {}, false},
                      KeyCase{"T", vk::T, AltKey, {"ToggleTransparency"}, false},
                      KeyCase{"Escape", vk::Escape, 0, {"ResetLatches"}, true},
                      KeyCase{"UnknownKey", 0x99, 0, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Blinking is switched on again before B, since the direction keys have already ended it. The log
// also shows that Plus with Shift leaves its own line but no line for the key.
TEST_F(CommandTest, DirectionKeysAndBStopBlinking) {
    engine->SetBlinking(true);
    commands->RouteKey(vk::Subtract, 0);
    EXPECT_FALSE(engine->countUp());
    EXPECT_FALSE(timers.isEnabled(TimerId::BlinkStep));
    commands->RouteKey(vk::Plus, ShiftKey);
    EXPECT_TRUE(engine->countUp());
    engine->SetBlinking(true);
    commands->RouteKey(vk::B, 0);
    EXPECT_FALSE(timers.isEnabled(TimerId::BlinkStep));
    EXPECT_EQ(TakeLog(), (Lines{"Key 0x6D pressed.", "Minus", "Plus", "Key 0x42 pressed."}));
}

// The time since the last tick passed in the old direction; a stop or a lap
// right after a direction change takes it in that way, and the new direction
// counts from the change on.
struct TurnCase {
    const char* name;
    bool startUp;
    bool lap;  // a lap right after the change instead of a stop
};
class DirectionChangeTest : public CommandTest, public ::testing::WithParamInterface<TurnCase> {};

// Counting up, the change comes at 1.005 s. If the 5 ms since the last tick went the new way, the
// clock would read 0.995 s instead. Counting down from 10 s gives 8.995 s.
TEST_P(DirectionChangeTest, TimeBeforeTheChangeCountsInTheOldDirection) {
    const TurnCase& c = GetParam();
    settings.countUp = c.startUp;
    engine->SetSeconds(c.startUp ? 0 : 10);
    commands->StartStop();
    Wait(1005);  // the last tick was 5 ms ago
    commands->RouteKey(c.startUp ? vk::Minus : vk::Plus, 0);
    const double atChange = c.startUp ? 1.005 : 8.995;
    if (c.lap)
        commands->TakeLap(false);
    else
        commands->StartStop();
    EXPECT_NEAR(state().currentSeconds, atChange, 1e-9);
    if (!c.lap) return;
    Wait(500);
    commands->StartStop();
    // After a lap the clock is still running, so the new direction can be checked as well: 1.005 -
    // 0.5 = 0.505 s, or 8.995 + 0.5 = 9.495 s.
    EXPECT_NEAR(state().currentSeconds, atChange + (c.startUp ? -0.5 : 0.5), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Commands, DirectionChangeTest,
                         ::testing::Values(TurnCase{"UpThenStop", true, false},
                                           TurnCase{"UpThenLap", true, true},
                                           TurnCase{"DownThenStop", false, false},
                                           TurnCase{"DownThenLap", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock is running, so the refusal comes from the transparent mode and not from the rule for a
// standing clock.
TEST_F(CommandTest, LapKeyIsIgnoredInTransparentMode) {
    settings.transparent = true;
    commands->StartStop();
    commands->RouteKey(vk::Z, 0);
    EXPECT_TRUE(laps.lines().empty());
}

// --- countdown to a date and time ------------------------------------------

TEST_F(CommandTest, CountdownToATimeOfDayCountsDownOrLeavesAPastTargetAlone) {
    SetTimeZone("UTC0");
    settings.countdownToTarget = true;
    settings.countdownTarget = 0.5;  // 12:00 today; it is 10:00
    engine->SetBlinking(true);
    commands->StartStop();
    EXPECT_NEAR(state().currentSeconds, 7200.0, 1e-6);
    EXPECT_FALSE(engine->countUp());
    EXPECT_FALSE(timers.isEnabled(TimerId::BlinkStep));
    EXPECT_EQ(window.label, "02:00:00,00");
    commands->StartStop();

    settings.countdownTarget = 0.25;  // 06:00 has passed
    engine->SetCountUp(true);
    engine->SetSeconds(42);
    commands->StartStop();
    EXPECT_DOUBLE_EQ(state().currentSeconds, 42.0);
    EXPECT_TRUE(engine->countUp());
}

TEST(Countdown, EndsAtTheLocalMomentAcrossADaylightSavingChange) {
    if (!SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3"))
        GTEST_SKIP() << "this C library takes no rules of summer time from TZ";
    // Saturday 2026-03-28 12:00 local (UTC+1) to Sunday 12:00 local (UTC+2): 23 hours.
    const double now = 1774695600.0;
    // Rounding down gives Saturday's midnight, one more Sunday's, and a half its noon. The day
    // numbers lie exactly 1 apart, which would make 24 h; the expected 23 h come out only if the
    // target is turned into a real moment by the zone's rules.
    const double sunday = std::floor(LocalDayNumber(now)) + 1 + 0.5;
    EXPECT_NEAR(*CountdownSeconds(sunday, now, false), 23 * 3600.0, 1e-3);
    // The autumn change makes a day of 25 hours.
    const double octoberSat = 1792836000.0;  // 2026-10-24 12:00 local (UTC+2)
    const double octoberSun = std::floor(LocalDayNumber(octoberSat)) + 1 + 0.5;
    // The same step across the autumn change, where the clocks go back an hour.
    EXPECT_NEAR(*CountdownSeconds(octoberSun, octoberSat, false), 25 * 3600.0, 1e-3);
    // Daily: the date is ignored, the time of day counts today.
    EXPECT_NEAR(*CountdownSeconds(12345.75, now, true), 6 * 3600.0, 1e-3);
    // The zone holds for the whole process, so it is put back for the tests that run after this
    // one.
    SetTimeZone("UTC0");
}

// No value and a negative value mean different things. A target outside the calendar, or not a
// number, gives no countdown at all; a date in the past gives a count below zero.
TEST(Countdown, TargetsTheCalendarCannotHoldGiveNoCountdown) {
    const double now = 1774695600.0;
    EXPECT_FALSE(CountdownSeconds(std::nan(""), now, false));
    EXPECT_FALSE(CountdownSeconds(1e300, now, false));
    EXPECT_FALSE(CountdownSeconds(-1e9, now, false));
    EXPECT_LT(*CountdownSeconds(2.0, now, false), 0) << "1900 lies in the past";
    EXPECT_GT(*CountdownSeconds(2958465.5, now, false), 0) << "the year 9999";
}

// --- target actions -------------------------------------------------------

TEST_F(CommandTest, TargetActionsRunInTheirOrder) {
    settings.actionSeconds = 2;
    settings.actionProgram = "/usr/bin/true";
    settings.actionSound = "/tmp/gong.wav";
    settings.actionDtr = true;
    settings.actionMessage = true;
    settings.actionShutdown = true;
    commands->StartStop();
    window.calls.clear();
    Wait(2000);
    EXPECT_EQ(window.calls, (Lines{"ShowMain", "Foreground", "Run(/usr/bin/true)",
                                   "Sound(/tmp/gong.wav)", "Serial(0)", "Message", "ShutDown"}));
    // The message is written when the window shows it.
    EXPECT_EQ(commands->ActionMessageText(), "Temparix: 00:00:02,00 ist erreicht!");
}

// Bringing the clock into view depends on no action setting. In the transparent mode with a dialog
// open, the overlay is shown and the window is not brought to the foreground.
TEST_F(CommandTest, TargetActionsWithEverythingOffStillBringTheClockIntoView) {
    settings.actionSeconds = 1;
    commands->StartStop();
    Wait(1000);
    EXPECT_EQ(window.calls, (Lines{"ShowMain", "Foreground"}));
    window.calls.clear();
    settings.transparent = true;  // transparent mode, a modal window open
    // The scopes nest: the inner one ends before the actions run, and the outer one must still
    // count as open.
    const Commands::ModalScope modal(*commands);
    // A box over the dialog came and went: the dialog is still open.
    { const Commands::ModalScope box(*commands); }
    commands->RunTargetActions();
    EXPECT_EQ(window.calls, (Lines{"ShowOverlay"}));
}

// The action falls at 1, 2 and 3 min, and the extra 50 ms let the last one through. The message
// names the interval of one minute that has elapsed, not the 3 min on the clock.
TEST_F(CommandTest, RepeatedActionsRecurAndSayTheyElapsed) {
    settings.actionMode = 2;
    settings.actionMinutes = 1;
    settings.actionMessage = true;
    commands->StartStop();
    Wait(3 * 60 * 1000 + 50);
    EXPECT_EQ(window.actions, 3);
    EXPECT_EQ(window.calls.back(), "Message");
    EXPECT_EQ(commands->ActionMessageText(), "Temparix: 00:01:00,00 sind verstrichen!");
}

// At zero the action runs once and the clock goes back to the preset and counts down again, so
// shortly after 5 min it reads just under 300 s. The reset without a dialog puts the 5 min on the
// clock first.
TEST_F(CommandTest, OneTimeActionWithRestartRepeatsTheCountdown) {
    settings.restartAtZero = true;
    settings.presetMinutes = 5;  // countdown from 5 min to the action time 0
    commands->ResetClock(false);
    commands->RouteKey(vk::Minus, 0);
    commands->StartStop();
    Wait(5 * 60 * 1000 + 50);
    EXPECT_EQ(window.actions, 1);
    EXPECT_GT(state().currentSeconds, 299.0);
    EXPECT_TRUE(running());
}

TEST_F(CommandTest, NestedTargetActionsReturnAtOnce) {
    // The program runner's error box is modal; a second call comes in under it.
    class Reentering : public FakeWindow {
      public:
        // The name commands means the window's own pointer here, which is set to the object under
        // test below. If the nested call ran its actions, it would start the program again and
        // recurse without end.
        void RunProgram(const std::string& target) override {
            FakeWindow::RunProgram(target);
            commands->RunTargetActions();
        }
    } host;
    settings.actionProgram = "x";
    // A second set of commands on the fixture's engine, reporting to the reentering host. The
    // actions are called directly, as the engine's own requests still go to the fixture's window.
    Commands reentered(settings, *engine, timers, log, laps, host);
    host.commands = &reentered;
    reentered.RunTargetActions();
    EXPECT_EQ(host.calls, (Lines{"ShowMain", "Foreground", "Run(x)"}));
}

// A repeated action would have moved its target on to later steps within the 5 s; here it runs
// once and the target stays at 1 s.
TEST_F(CommandTest, ActionModeOutOfRangeCountsAsOneTime) {
    settings.actionMode = 7;
    settings.actionSeconds = 1;
    commands->StartStop();
    Wait(5000);
    EXPECT_EQ(window.actions, 1);
    EXPECT_DOUBLE_EQ(state().actionTime, 1.0);
}

}  // namespace
}  // namespace temparix::test
