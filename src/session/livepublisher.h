#pragma once

#include <cstdint>
#include <string>

#include "clock/timeformat.h"
#include "session/livefeed.h"

namespace temparix {

class ClockEngine;
class Counter;
class LapList;
class TimerService;
struct Settings;

// Publishes the clock's state to the live feed when a view would show
// something new: a start or stop, a lap, a changed format, colour or
// profile, a jump of the value; the running time's own progress is no
// change (a view computes it). The laps go as an immutable list that shares
// all but its newest laps with the one published before.
class LivePublisher {
  public:
    LivePublisher(LiveFeed& feed, const ClockEngine& engine, const Settings& settings,
                  const TimerService& timers, const LapList& laps, const Counter& counter,
                  const std::string& profile);

    // Publishes when the state differs from what was published last; cheap
    // when it does not, so the tick calls it.
    void Note();
    // The lap list was replaced as a whole (a session brought back): the
    // next snapshot carries it anew.
    void LapsReplaced();

  private:
    bool Changed() const;
    void Publish();

    LiveFeed& feed_;
    const ClockEngine& engine_;
    const Settings& settings_;
    const TimerService& timers_;
    const LapList& laps_;
    const Counter& counter_;
    const std::string& profile_;
    // What was last published, to tell a change from the tick's progress.
    struct {
        bool running = false, countUp = true, frozen = false, countPastZero = false, bold = false;
        int lapCounter = 0;
        size_t lapLines = 0;
        TimeFormat format;
        double wrapLimit = 0, seconds = 0;
        int64_t counter = 0;
        int32_t digitColour = 0, background = 0;
        std::string font, profile, text;
        double preset = 0;
    } published_;
    bool any_ = false;        // something was published
    LiveLaps publishedLaps_;  // the laps of the last snapshot
    uint64_t lapsEpoch_ = 0;  // counts the times that list was begun again
};

}  // namespace temparix
