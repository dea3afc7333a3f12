#pragma once

#include <functional>
#include <memory>
#include <string>

#include "outputs/mediaplayer.h"
#include "outputs/speech.h"

namespace temparix {

class EventLog;

// The action sound and the spoken time, each on its own player, so both
// play at once. Requests travel as posted messages (5 sound, 16 speech), so
// the tick never waits for the media layer.
class Sound {
  public:
    struct Hooks {
        // Work for the event loop, run in the order it is posted.
        std::function<void(std::function<void()>)> post;
        std::function<void(const std::string&)> showInfo;
        std::function<void(bool visible)> showStopButton;
    };

    Sound(EventLog& log, std::unique_ptr<MediaPlayer> soundPlayer,
          std::unique_ptr<MediaPlayer> speechPlayer, Hooks hooks);

    void PlaySound(const std::string& path);
    void StopSound();
    // At the end and when the settings dialog closes: a preview ends.
    void StopMediaPlayer();
    // Both players let go of their outputs: at the end of the event loop,
    // which then deletes them while the sound server's connection is there.
    void StopAll();
    void LoadSpeechTable(const std::string& folder) { speech_.LoadSpeechTable(folder); }
    void SpeakDue(double seconds) { speech_.SpeakDue(seconds); }

    // The posted requests' handlers.
    void OnSound();
    void OnSpeech();

    const Speech& speech() const { return speech_; }

  private:
    EventLog& log_;
    std::unique_ptr<MediaPlayer> soundPlayer_, speechPlayer_;
    Hooks hooks_;
    Speech speech_;
    std::string soundRequest_, speechRequest_;
    bool speechBoxOpen_ = false;
};

}  // namespace temparix
