/*
 * Decides whether the clock's state is worth a new snapshot and builds it. Note compares the live
 * state with published_, the values last sent, and calls Publish only when they differ; Publish
 * refreshes those values first and fills the snapshot from them. The lap epoch is raised in
 * Publish when the list no longer continues the published one, or beforehand by LapsReplaced.
 */
#include "session/livepublisher.h"

#include <cmath>

#include "clock/commands.h"
#include "clock/counter.h"
#include "clock/engine.h"
#include "clock/laplist.h"
#include "clock/timerservice.h"
#include "settings/settings.h"

namespace temparix {

// Only references are kept, the profile name included: all of them must outlive this object, and
// later changes are seen at the next Note.
LivePublisher::LivePublisher(LiveFeed& feed, const ClockEngine& engine, const Settings& settings,
                             const TimerService& timers, const LapList& laps,
                             const Counter& counter, const std::string& profile)
    : feed_(feed),
      engine_(engine),
      settings_(settings),
      timers_(timers),
      laps_(laps),
      counter_(counter),
      profile_(profile) {}

void LivePublisher::Note() {
    if (Changed()) Publish();
}

void LivePublisher::LapsReplaced() {
    // With the remembered list empty, Publish finds nothing to compare and does not raise the
    // epoch a second time.
    publishedLaps_ = LiveLaps();
    ++lapsEpoch_;
}

bool LivePublisher::Changed() const {
    if (!any_) return true;
    const ClockState& st = engine_.state();
    const auto& p = published_;
    const bool frozen = timers_.isEnabled(TimerId::LapFreeze);
    const TimeFormat f = TimeFormat::From(settings_);
    // Exact comparison suits the doubles too, since published_ holds copies from the same sources.
    // Laps are judged by counter and line count, without walking the list.
    if (st.running != p.running || settings_.countUp != p.countUp || frozen != p.frozen ||
        settings_.countPastZero != p.countPastZero || settings_.digitFontBold != p.bold ||
        laps_.counter() != p.lapCounter || laps_.lines().size() != p.lapLines ||
        f.hourDigits != p.format.hourDigits || f.subdivision != p.format.subdivision ||
        f.tenths != p.format.tenths || f.hundredths != p.format.hundredths ||
        f.thousandths != p.format.thousandths || engine_.wrapLimit() != p.wrapLimit ||
        settings_.digitColour != p.digitColour || settings_.faceBackground != p.background ||
        settings_.digitFont != p.font || profile_ != p.profile ||
        Commands::PresetSeconds(settings_) != p.preset)
        return true;
    // The targets go with whatever is published next: their arming follows
    // the tick, which publishes nothing of its own.
    // Standing or frozen, a view shows the window's text as it stands.
    if (!st.running || frozen) return p.text != engine_.displayText();
    // Running, the value moves as the published one says unless it jumped
    // (a wrap, a stop time, a correction).
    const double elapsed =
        static_cast<double>(st.lastCounter - p.counter) / static_cast<double>(counter_.frequency());
    // With 10.0 s published and 2 s elapsed, 12.0 is expected counting up, 8.0 counting down. A
    // value of 12.001 is within the tolerance; 12.5 is a jump and gets published.
    const double expected = p.seconds + (p.countUp ? elapsed : -elapsed);
    return std::fabs(expected - st.currentSeconds) > 0.002;
}

void LivePublisher::Publish() {
    const ClockState& st = engine_.state();
    auto& p = published_;
    // Whatever Changed compares must be copied here, or Note would publish at every call.
    p.running = st.running;
    p.countUp = settings_.countUp;
    p.frozen = timers_.isEnabled(TimerId::LapFreeze);
    p.countPastZero = settings_.countPastZero;
    p.bold = settings_.digitFontBold;
    p.lapCounter = laps_.counter();
    p.lapLines = laps_.lines().size();
    p.format = TimeFormat::From(settings_);
    p.wrapLimit = engine_.wrapLimit();
    p.seconds = st.currentSeconds;
    p.counter = st.lastCounter;
    p.digitColour = settings_.digitColour;
    p.background = settings_.faceBackground;
    p.font = settings_.digitFont;
    p.profile = profile_;
    p.text = engine_.displayText();
    p.preset = Commands::PresetSeconds(settings_);
    any_ = true;

    LiveSnapshot s;
    s.running = p.running;
    s.countUp = p.countUp;
    s.seconds = p.seconds;
    // Ticks become nanoseconds: 30,000,000 at 10,000,000 per second gives 3,000,000,000.
    // published_ keeps raw ticks, which Changed subtracts from the engine's.
    s.counter = static_cast<int64_t>(static_cast<double>(p.counter) * 1e9 /
                                     static_cast<double>(counter_.frequency()));
    s.frozen = p.frozen;
    s.text = p.text;
    s.format = p.format;
    s.wrapLimit = p.wrapLimit;
    s.countPastZero = p.countPastZero;
    s.digitColour = p.digitColour;
    s.background = p.background;
    s.font = p.font;
    s.bold = p.bold;
    s.profile = p.profile;
    s.preset = p.preset;
    s.actionArmed = st.actionArmed;
    s.stopArmed = st.stopArmed;
    s.actionTime = st.actionTime;
    s.stopTime = st.stopTime;
    // The list itself, shared; one cleared or replaced is begun again.
    const LapLines& lines = laps_.lines();
    const size_t had = publishedLaps_.size();
    // After laps 1 to 3 were published, five lines whose third is still number 3 are a
    // continuation; two lines, or another number there, begin a new epoch. The size test comes
    // first and keeps the index in range.
    if (lines.size() < had || (had > 0 && lines[had - 1].number != publishedLaps_.back().number))
        ++lapsEpoch_;
    publishedLaps_ = lines;
    s.laps = publishedLaps_;
    s.lapsEpoch = lapsEpoch_;
    // The listener runs inside this call, when published_ and the laps are already up to date.
    feed_.Publish(std::move(s));
}

}  // namespace temparix
