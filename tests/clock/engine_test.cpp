/*
 * Drives a clock engine through simulated time and checks the seconds it holds, the text it shows
 * and what it asks of its host. A typical test fills in settings, sets the direction, starts the
 * clock at a value and then lets time pass. Tick delivers one step of a given length, 10 ms by
 * default, while timers.advance runs the timers over a stretch of milliseconds. Results are read
 * from engine->state() and from the label, messages and call counts gathered in host. Many cases
 * turn on a step that jumps over a limit or target instead of landing on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enginefixture.h"

namespace temparix::test {
namespace {

// --- wrapping -------------------------------------------------------------

struct WrapCase {
    const char* name;
    // The width of the hour field sets the wrap limit: 10^n hours less one hundredth of a second.
    // Two digits give 359999.99 s and one digit gives 35999.99 s; with 0 the hour field vanishes
    // from the display and the limit is 3599.99 s.
    int hourDigits;
    bool up;
    bool belowZero;  // i97
    double from;
    double step;
    const char* display;
    double expected;
};

class WrapTest : public EngineTest, public ::testing::WithParamInterface<WrapCase> {};

// A wrap lands on the limit value itself and drops the overshoot. Counting up, 359999.98 + 0.015 =
// 359999.995 becomes 0.0, not 0.005; counting down, 0.005 - 0.01 = -0.005 becomes 359999.99. With
// countPastZero the same crossing does not wrap, so 0 - 0.0105 stays -0.0105 and gains a minus
// sign.
TEST_P(WrapTest, WrapsToTheExactLimitValue) {
    const WrapCase& c = GetParam();
    settings.hourDigits = c.hourDigits;
    settings.countPastZero = c.belowZero;
    engine->SetCountUp(c.up);
    Start(c.from);
    Tick(c.step);
    EXPECT_EQ(host.label, c.display);
    EXPECT_DOUBLE_EQ(engine->state().currentSeconds, c.expected);
}

// GoogleTest appends the string from the lambda to the test name, so each name field must be
// unique within the list and hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Engine, WrapTest,
    ::testing::Values(
        WrapCase{"UpTwoDigits", 2, true, false, 359999.98, 0.015, "00:00:00,00", 0.0},
        WrapCase{"UpNoHours", 0, true, false, 3599.98, 0.03, "00:00,00", 0.0},
        WrapCase{"UpFiveDigits", 5, true, false, 359999999.98, 0.03, "00000:00:00,00", 0.0},
        WrapCase{"DownTwoDigits", 2, false, false, 0.005, 0.01, "99:59:59,99", 359999.99},
        WrapCase{"DownOneDigit", 1, false, false, 0.005, 0.01, "9:59:59,99", 35999.99},
        WrapCase{"DownBelowZero", 2, false, true, 0.0, 0.0105, "-00:00:00,01", -0.0105}),
    [](const auto& info) { return std::string(info.param.name); });

// The text grows by one character at the minus sign, so the font is fitted again on that change
// alone, not on each tick. Five ticks take 0.02 down to -0.03, and five more bring it back to
// 0.02, giving one fit per crossing.
TEST_F(EngineTest, MinusSignRefitsTheFontOnceWhenItComesAndOnceWhenItGoes) {
    settings.countPastZero = true;
    engine->SetCountUp(false);
    Start(0.02);
    for (int i = 0; i < 5; ++i) Tick();  // passes zero once
    EXPECT_EQ(host.fontFits, 1);
    engine->SetCountUp(true);
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(host.fontFits, 2);
    EXPECT_EQ(host.label.find('-'), std::string::npos);
}

// After a wrap the next action time is counted from the new end of the range. Upwards the clock
// restarts at 0, so the next action is at 30; downwards it restarts at 359999.99, so the next is
// at 359969.99. An action time left on the old side would lie almost a whole range away.
TEST_F(EngineTest, RepeatedActionTimeSurvivesAWrapInBothDirections) {
    settings.actionMode = 2;
    settings.actionSeconds = 30;  // every 30 s
    Start(359999.98);
    Tick(0.03);
    EXPECT_DOUBLE_EQ(engine->state().actionTime, 30.0);

    engine->SetCountUp(false);
    engine->SetSeconds(0.005);
    Tick(0.01);
    EXPECT_DOUBLE_EQ(engine->state().actionTime, 359999.99 - 30.0);
}

TEST_F(EngineTest, SetWrapLimitIgnoresDigitCountsOutsideTheTable) {
    engine->SetWrapLimit(4);
    EXPECT_DOUBLE_EQ(engine->wrapLimit(), 35999999.99);
    // Neither 9 nor -1 is a usable digit count, so both calls must leave the four-digit limit,
    // 10000 hours less 0.01 s, in force.
    engine->SetWrapLimit(9);
    engine->SetWrapLimit(-1);
    EXPECT_DOUBLE_EQ(engine->wrapLimit(), 35999999.99);
}

// --- targets, on time and late --------------------------------------------

enum class Target { Stop, Blink, Action };

struct TargetCase {
    const char* name;
    Target target;
    bool up;
    double late;  // length of the one late tick that carries the time past the target
};

class TargetTest : public EngineTest, public ::testing::WithParamInterface<TargetCase> {};

// The target sits at 2 s; the clock runs towards it in 10 ms ticks, then one
// late tick spans it (the target in its middle), then regular ticks follow.
TEST_P(TargetTest, FiresExactlyOnceEvenWhenATickComesLate) {
    const TargetCase& c = GetParam();
    switch (c.target) {
        case Target::Stop:
            settings.stopAtTime = true;
            settings.stopSeconds = 2;
            break;
        case Target::Blink:
            settings.blinkAtTime = true;
            settings.blinkSeconds = 2;
            break;
        case Target::Action:
            settings.actionSeconds = 2;
            break;
    }
    engine->SetCountUp(c.up);
    Start(c.up ? 0.0 : 4.0);
    // The approach ends half a late tick before the target. With late = 0.15 counting up, the
    // clock is brought to 1.865, then 1.925, and the late tick carries it to 2.075. For late = 5
    // these points lie behind the start value (-0.5 against 0, 4.5 against 4), so the tick is not
    // centred on the target there.
    TickUntil(c.up ? 2.0 - c.late / 2 - 0.06 : 2.0 + c.late / 2 + 0.06);
    TickUntil(c.up ? 2.0 - c.late / 2 : 2.0 + c.late / 2);
    Tick(c.late);
    // Another half second of ticks gives a target that is wrongly still armed the chance to fire
    // again, and a clock that did not really stop the chance to drift from 2.0.
    for (int i = 0; i < 50; ++i) Tick();

    switch (c.target) {
        case Target::Stop:
            EXPECT_EQ(host.startStops, 1);
            EXPECT_FALSE(engine->state().running);
            EXPECT_DOUBLE_EQ(engine->state().currentSeconds, 2.0);
            EXPECT_EQ(host.label, "00:00:02,00");
            break;
        case Target::Blink:
            EXPECT_TRUE(timers.isEnabled(TimerId::BlinkStep));
            break;
        case Target::Action:
            EXPECT_EQ(host.actions, 1);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, TargetTest,
                         ::testing::Values(TargetCase{"StopUpOnTime", Target::Stop, true, 0.01},
                                           TargetCase{"StopUp30ms", Target::Stop, true, 0.03},
                                           TargetCase{"StopUp150ms", Target::Stop, true, 0.15},
                                           TargetCase{"StopUp5s", Target::Stop, true, 5.0},
                                           TargetCase{"StopDown30ms", Target::Stop, false, 0.03},
                                           TargetCase{"StopDown150ms", Target::Stop, false, 0.15},
                                           TargetCase{"StopDown5s", Target::Stop, false, 5.0},
                                           TargetCase{"BlinkUpOnTime", Target::Blink, true, 0.01},
                                           TargetCase{"BlinkUp150ms", Target::Blink, true, 0.15},
                                           TargetCase{"BlinkUp5s", Target::Blink, true, 5.0},
                                           TargetCase{"BlinkDown30ms", Target::Blink, false, 0.03},
                                           TargetCase{"BlinkDown150ms", Target::Blink, false, 0.15},
                                           TargetCase{"BlinkDown5s", Target::Blink, false, 5.0},
                                           TargetCase{"ActionUpOnTime", Target::Action, true, 0.01},
                                           TargetCase{"ActionUp30ms", Target::Action, true, 0.03},
                                           TargetCase{"ActionUp5s", Target::Action, true, 5.0},
                                           TargetCase{"ActionDown150ms", Target::Action, false,
                                                      0.15},
                                           TargetCase{"ActionDown5s", Target::Action, false, 5.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// From about 0.12 a step of 0.15 s ends below zero, where a countdown would normally wrap to
// 359999.99. The stop at zero has to be found before the wrap is applied, and the action due at
// the same moment must still run.
TEST_F(EngineTest, LateTickAtTheEndOfACountdownStopsAtZeroInsteadOfWrapping) {
    settings.stopAtTime = true;     // stop at 00:00:00,00
    settings.actionHundredths = 0;  // and run the actions there
    engine->SetCountUp(false);
    Start(1.0);
    TickUntil(0.12);
    Tick(0.15);
    EXPECT_EQ(host.startStops, 1);
    EXPECT_EQ(host.label, "00:00:00,00");
    EXPECT_DOUBLE_EQ(engine->state().currentSeconds, 0.0);
    EXPECT_EQ(host.actions, 1) << "the action at zero was passed on the way to the stop";
}

// A refused stop leaves the clock running right beside its target, so without disarming it would
// ask again on the following ticks. The time is still set from 0.995 to exactly 1.0, which is why
// the later steps give 1.005, 1.01 and 1.03. Once armed again, the target also works from the
// other side, as the return to 1.01 shows.
TEST_F(EngineTest, RefusedAutomaticStopPinsTheTimeAndRearmsOnlyAfterMovingAway) {
    refuseStartStop = true;  // Start/Stop locked out or not released
    settings.stopAtTime = true;
    settings.stopSeconds = 1;
    Start(0.5);
    Tick(0.47);   // 0.97: arms
    Tick(0.025);  // 0.995: inside the window
    EXPECT_EQ(host.startStops, 1);
    EXPECT_DOUBLE_EQ(engine->state().currentSeconds, 1.0);
    EXPECT_TRUE(engine->state().running);
    Tick(0.005);  // 1.005
    Tick(0.005);  // 1.01: still too close to re-arm
    EXPECT_EQ(host.startStops, 1);
    EXPECT_FALSE(engine->state().stopArmed);
    Tick(0.02);  // 1.03: far enough
    EXPECT_TRUE(engine->state().stopArmed);
    engine->SetCountUp(false);
    Tick(0.02);  // back to 1.01
    EXPECT_EQ(host.startStops, 2);
}

TEST_F(EngineTest, OneTimeActionWithRestartJumpsBackToTheStartValueAndRepeats) {
    settings.actionMode = 1;
    settings.restartAtZero = true;  // the action time 0 s restarts a countdown from 10 s
    engine->SetCountUp(false);
    Start(10.0);
    // The countdown reaches zero after 10 s and again after 20 s, which makes two actions, and
    // stands near 5 s at the end of the 25 s.
    for (int i = 0; i < 2500; ++i) Tick();  // 25 s
    EXPECT_EQ(host.actions, 2);
    EXPECT_GT(engine->state().currentSeconds, 4.0);
}

TEST_F(EngineTest, RepeatedActionAfterALateTickRunsOnceThenKeepsItsRhythm) {
    settings.actionMode = 2;
    settings.actionSeconds = 1;  // every second
    Start(0.0);
    TickUntil(0.5);
    Tick(5.0);  // 5.5 s: the actions of 1..5 s were all missed
    // Missed repeats collapse into one run instead of five in a row, and the next time is the
    // first multiple of the interval still ahead, 6.0, not 5.5 + 1.
    EXPECT_EQ(host.actions, 1);
    EXPECT_DOUBLE_EQ(engine->state().actionTime, 6.0);
    TickUntil(8.5);
    EXPECT_EQ(host.actions, 4);  // at 6, 7 and 8 s
}

TEST_F(EngineTest, ActionTimeRunsTheTargetActionsAfterAnImmediateRepaint) {
    settings.actionSeconds = 1;
    Start(0.0);
    // Running on to 1.2 s leaves twenty or so ticks in which a second action or repaint would show
    // up in the counts.
    TickUntil(1.2);
    EXPECT_EQ(host.actions, 1);
    EXPECT_EQ(host.repaints, 1);
}

// --- ticks, freeze and the counter ----------------------------------------

TEST_F(EngineTest, StoppedClockIgnoresPeriodicTicksButAForcedTickAddsTheTime) {
    Start(0.0);
    engine->state().running = false;
    Tick(1.0);
    EXPECT_DOUBLE_EQ(engine->state().currentSeconds, 0.0);
    // The periodic tick on the stopped clock did not use up its second, so it is still outstanding
    // when the forced tick, marked by false, takes it in.
    engine->OnTick(false);
    EXPECT_DOUBLE_EQ(engine->state().currentSeconds, 1.0);
}

TEST_F(EngineTest, CommandTakesInTheTimeSinceTheLastTick) {
    Start(0.0);
    Tick(0.01);
    // Moving the counter without a tick leaves 0.157 s that the engine has not yet seen;
    // TakeInElapsed must add it to the 0.01 already counted.
    counter.advance(0.157);  // the next tick is late; the command comes first
    engine->TakeInElapsed();
    EXPECT_NEAR(engine->state().currentSeconds, 0.167, 1e-9);
}

// A moment before the last tick takes back what the tick added after it, in
// either direction; the clock then counts on from the moment.
TEST_F(EngineTest, EarlierMomentTakesBackWhatTicksAddedAfterIt) {
    struct Case {
        bool up;
        double from, ticked, back, expected;
    };
    // Both directions run in one fixture, so the counter keeps rising between them and the start
    // moment has to be read again after each Start.
    for (const Case& c :
         {Case{true, 10.0, 0.05, 0.03, 10.02}, Case{false, 10.0, 0.05, 0.03, 9.98}}) {
        SCOPED_TRACE(c.up ? "up" : "down");
        engine->SetCountUp(c.up);
        Start(c.from);
        const int64_t start = counter.now;
        Tick(c.ticked);
        // The moment is an absolute counter value in nanoseconds, here 0.02 s after the start, so
        // 10.05 goes back to 10.02. Adding 0.5 rounds the product, since 0.05 - 0.03 may fall just
        // short of 0.02 and the cast would cut it down by one.
        engine->TakeInElapsed(start + static_cast<int64_t>((c.ticked - c.back) * 1e9 + 0.5));
        EXPECT_NEAR(engine->state().currentSeconds, c.expected, 1e-9);
        // This tick has to add 0.04 s: its own 0.01 and the 0.03 taken back before.
        Tick(0.01);  // nothing lost: the clock is where it would be without the command
        EXPECT_NEAR(engine->state().currentSeconds, c.from + (c.up ? 0.06 : -0.06), 1e-9);
    }
}

TEST_F(EngineTest, FreezeHoldsTheDisplayWhileTimeAndTargetsGoOn) {
    settings.actionSeconds = 1;
    Start(0.0);
    timers.advance(500);
    const std::string frozen = host.label;
    timers.setInterval(TimerId::LapFreeze, 2000);
    timers.setEnabled(TimerId::LapFreeze, true);
    timers.advance(1500);
    EXPECT_EQ(host.label, frozen);
    // The tolerance is a little over one 10 ms tick, because the time is only as recent as the
    // last tick delivered.
    EXPECT_NEAR(engine->state().currentSeconds, 2.0, 0.011);
    EXPECT_EQ(host.actions, 1) << "the action at 1 s fires during the freeze";
    timers.advance(600);  // the freeze ends at 2.5 s
    EXPECT_FALSE(timers.isEnabled(TimerId::LapFreeze));
    EXPECT_EQ(host.label, engine->displayText());
    EXPECT_NEAR(engine->state().currentSeconds, 2.6, 0.011);
}

TEST_F(EngineTest, FreezeEndingOnAStoppedClockShowsItsTimeWithoutAddingAny) {
    Start(0.0);
    timers.setInterval(TimerId::LapFreeze, 1000);
    timers.setEnabled(TimerId::LapFreeze, true);
    timers.advance(300);
    // Takes in the time up to this moment before the clock is stopped, so that the full 0.30 s is
    // in the state.
    engine->TakeInElapsed();
    engine->state().running = false;
    const double stopped = engine->state().currentSeconds;
    // The freeze ends 1000 ms after it began, inside this stretch. Its repaint must show 0.30
    // without adding the time that has passed since the stop.
    timers.advance(800);
    EXPECT_DOUBLE_EQ(engine->state().currentSeconds, stopped);
    EXPECT_EQ(host.label, "00:00:00,30");
}

// Ticks that run while the actions are still open already add the 2 s of the box. When the outer
// tick resumes, it must not add the same stretch again from a reading it took earlier, or the
// clock would run ahead of the counter.
TEST_F(EngineTest, ModalWindowInsideATickDoesNotCountItsTimeTwice) {
    settings.actionSeconds = 1;
    // The actions open a modal box for 2 s; the tick timer keeps running under it.
    host.onActions = [this] { timers.advance(2000); };
    Start(0.0);
    const int64_t started = counter.now;
    timers.advance(5000);
    const double elapsed = static_cast<double>(counter.now - started) / 1e9;
    EXPECT_DOUBLE_EQ(elapsed, 7.0);  // 5 s of ticks plus the 2 s the box was open
    EXPECT_NEAR(engine->state().currentSeconds, elapsed, 1e-9);
}

TEST_F(EngineTest, CounterFailureIsReportedOncePerFailingStretch) {
    Start(0.0);
    Tick();
    counter.failing = true;
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error 5 in QueryPerformanceCounter"});
    const double held = engine->state().currentSeconds;
    EXPECT_NEAR(held, 0.01, 1e-9);
    counter.failing = false;
    // One good reading ends the failing stretch, so the next failure is reported anew; the twenty
    // failures before it gave a single message and added no time.
    Tick();
    counter.failing = true;
    Tick();
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(EngineTest, CounterWithoutFrequencyIsReportedAndLeavesTheTimeStill) {
    counter.frequencyValue = 0;
    // The engine has to be built again for the zero frequency to be noticed, and the message is
    // there before the clock is started.
    Rebuild();
    // An assertion that ends the test on failure, because the next line would otherwise read the
    // first element of an empty list.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error 5 in QueryPerformanceFrequency()");
    Start(3.0);
    Tick(1.0);
    EXPECT_DOUBLE_EQ(engine->state().currentSeconds, 3.0);
}

TEST_F(EngineTest, LabelIsSetOnlyWhenItsTextChanges) {
    settings.showTenths = false;  // whole seconds
    Start(0.0);
    const int before = host.labelSets;
    for (int i = 0; i < 99; ++i) Tick();
    EXPECT_EQ(host.labelSets, before);
    // The 99 ticks reach 0.99 s, which still reads 00:00:00. A step of 0.015 goes clearly past 1
    // s, so rounding in the summed ticks cannot decide the result.
    Tick(0.015);
    EXPECT_EQ(host.labelSets, before + 1);
    EXPECT_EQ(host.label, "00:00:01");
}

// --- direction, blinking, the other timers --------------------------------

TEST_F(EngineTest, DirectionChangeMovesARepeatedActionTimeToTheRightSide) {
    ClockState& s = engine->state();
    s.currentSeconds = 25.0;
    s.actionInterval = 10.0;
    s.actionTime = 5.0;
    engine->SetCountUp(false);  // "-": time before the clock
    EXPECT_DOUBLE_EQ(s.actionTime, 5.0);
    s.actionTime = 45.0;
    engine->SetCountUp(false);  // no change, no handler
    EXPECT_DOUBLE_EQ(s.actionTime, 45.0);
    // Calling the handler directly moves the action time in whole intervals until it is no longer
    // ahead of the countdown: 45, 35, 25. Being equal to the clock's 25 is enough.
    engine->suiRadioButton2Click();
    EXPECT_DOUBLE_EQ(s.actionTime, 25.0);
    s.actionTime = 2.0;
    // Counting up, the time moves the other way past the clock: 2, 12, 22, 32.
    engine->SetCountUp(true);
    EXPECT_DOUBLE_EQ(s.actionTime, 32.0);
    // An interval of 0 offers nothing to step by, so the action time must stay where it is.
    s.actionInterval = 0;
    s.actionTime = 2.0;
    engine->suiRadioButton2Click();
    EXPECT_DOUBLE_EQ(s.actionTime, 2.0);
    EXPECT_DOUBLE_EQ(s.currentSeconds, 25.0);
}

TEST_F(EngineTest, BlinkingAlternatesColoursAndStopsWithTheDigitColour) {
    settings.digitColour = 0x00FF00;
    settings.blinkColour = 0x0000FF;
    engine->SetBlinking(true);
    timers.advance(1000);
    EXPECT_EQ(host.colours, (std::vector<int32_t>{0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00}));
    engine->SetCountUp(false);  // a direction change stops blinking
    EXPECT_FALSE(timers.isEnabled(TimerId::BlinkStep));
    EXPECT_EQ(host.colours.back(), 0x00FF00);

    // With no windows created, stopping the blinking must not set a colour; the list is cleared
    // first so that it would show such a call.
    host.windowsCreated = false;
    host.colours.clear();
    engine->SetBlinking(false);
    EXPECT_TRUE(host.colours.empty());
}

TEST_F(EngineTest, LockOutTimersFireOnceAndFreeTheirButtons) {
    for (TimerId id :
         {TimerId::StartStopLockout, TimerId::LapLockout, TimerId::LapLockoutAfterStartStop}) {
        timers.setInterval(id, 2000);
        timers.setEnabled(id, true);
    }
    timers.advance(1999);
    EXPECT_EQ(host.startStopEnabled + host.lapEnabled, 0);
    // Reaches 6999 ms in total, enough for three periods of 2000 ms, so a count of one per timer
    // shows that they switch themselves off. Two of the three timers free the lap button, hence
    // its count of 2.
    timers.advance(5000);
    EXPECT_EQ(host.startStopEnabled, 1);
    EXPECT_EQ(host.lapEnabled, 2);
    EXPECT_FALSE(timers.isEnabled(TimerId::StartStopLockout));
}

TEST_F(EngineTest, MinimisedTitleFollowsTheDisplay) {
    Start(61.5);
    engine->ShowTimeInMinimisedTitle();
    EXPECT_EQ(host.title, "");
    // The title is left alone until this flag is set; after that it takes the display text, 61.5 s
    // being one minute and 1.50 seconds.
    engine->state().taskbarShowsTime = true;
    engine->ShowTimeInMinimisedTitle();
    EXPECT_EQ(host.title, "00:01:01,50");
}

}  // namespace
}  // namespace temparix::test
