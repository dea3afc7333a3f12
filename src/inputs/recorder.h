#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inputs/noiselevel.h"

class QObject;

namespace temparix {

// A recording input measured in 50 ms blocks (44100 Hz, 2 channels, 16 bit).
// It records on a thread of its own; blocks reach the thread of `context`,
// one by one, in order.
class Recorder {
  public:
    struct Block {
        LevelBlock level;
        // Counter readings of the block's crossings (see LevelBlock): when the
        // running peaks reached the threshold, and after the last loud frame.
        std::optional<int64_t> riseMoment;
        std::optional<int64_t> fallMoment;
    };
    struct Hooks {
        std::function<void(const Block&)> block;
        // The input went away while recording (the level is 0 until it returns).
        std::function<void()> lost;
        std::function<void(const std::string&)> log;
    };

    virtual ~Recorder() = default;
    // The inputs by their names, and the index of the system's default (-1: none).
    virtual std::vector<std::string> Inputs() = 0;
    virtual int DefaultInput() = 0;
    // Records from the input of that name (found anew at each start); false
    // when it cannot (said in the log). A running recording moves there.
    virtual bool Start(const std::string& input) = 0;
    virtual void Stop() = 0;
    virtual bool recording() const = 0;
    // The input gain, 0..1; it holds for later recordings.
    virtual void SetVolume(double volume) = 0;
    // The level (0..1000) from which a frame counts as loud, for the crossings' frames.
    virtual void SetThreshold(unsigned level) = 0;

    // `now` reads the program's counter from the recording thread;
    // `countsPerSecond` is its rate.
    static std::unique_ptr<Recorder> Create(QObject* context,
                                            std::function<std::optional<int64_t>()> now,
                                            int64_t countsPerSecond, Hooks hooks);
    // Tests put recorders of their own in place (an empty function: the real one).
    using Factory = std::function<std::unique_ptr<Recorder>(Hooks hooks)>;
    static void SetFactory(Factory factory);
};

// What the sound module's recorder is made with (its entry "temparix_audio_recorder").
struct RecorderModuleArguments {
    QObject* context;
    std::function<std::optional<int64_t>()> now;
    int64_t countsPerSecond;
    Recorder::Hooks hooks;
};

}  // namespace temparix
