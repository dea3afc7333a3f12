#pragma once

#include <functional>
#include <memory>
#include <string>

namespace temparix {

// One hidden player for sound files (WAV, MP3). Play replaces what plays.
// Errors and the end of playback come later, on the thread that plays.
class MediaPlayer {
  public:
    virtual ~MediaPlayer() = default;
    virtual void Play(const std::string& path) = 0;
    virtual void Stop() = 0;

    std::function<void()> onFinished;
    std::function<void(const std::string& error)> onError;

    static std::unique_ptr<MediaPlayer> Create();
    // Tests put players of their own in place (an empty function: the real one).
    static void SetFactory(std::function<std::unique_ptr<MediaPlayer>()> factory);
};

}  // namespace temparix
