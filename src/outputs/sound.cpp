#include "outputs/sound.h"

#include "log/eventlog.h"

namespace temparix {

Sound::Sound(EventLog& log, std::unique_ptr<MediaPlayer> soundPlayer,
             std::unique_ptr<MediaPlayer> speechPlayer, Hooks hooks)
    : log_(log),
      soundPlayer_(std::move(soundPlayer)),
      speechPlayer_(std::move(speechPlayer)),
      hooks_(std::move(hooks)),
      speech_([this](const std::string& path) {
          speechRequest_ = path;
          hooks_.post([this] { OnSpeech(); });
      }) {
    soundPlayer_->onFinished = [this] { hooks_.showStopButton(false); };
    soundPlayer_->onError = [this](const std::string& error) {
        hooks_.showInfo("Error Mediaplayer1: " + error);
    };
    speechPlayer_->onFinished = [this] { speech_.Done(); };
    speechPlayer_->onError = [this](const std::string& error) {
        // Comes before the box so that speech_ can request further clips while showInfo runs; left
        // busy, it would request none.
        speech_.Done();
        // Without a working output every clip fails: one box at a time, the rest logged.
        if (speechBoxOpen_) {
            log_.LogEvent("Error Mediaplayer2: %s", error.c_str());
            return;
        }
        // Set for as long as showInfo runs, so an error arriving during that call takes the
        // logging branch above.
        speechBoxOpen_ = true;
        hooks_.showInfo("Error Mediaplayer2: " + error);
        speechBoxOpen_ = false;
    };
}

void Sound::PlaySound(const std::string& path) {
    if (path.empty()) return;
    soundRequest_ = path;
    hooks_.post([this] { OnSound(); });
}

void Sound::StopSound() {
    hooks_.showStopButton(false);
    soundPlayer_->Stop();
}

void Sound::StopMediaPlayer() {
    hooks_.showStopButton(false);
    soundPlayer_->Stop();
}

void Sound::StopAll() {
    soundPlayer_->Stop();
    speechPlayer_->Stop();
}

void Sound::OnSound() {
    log_.LogEvent("Play 1: %s.", soundRequest_.c_str());
    hooks_.showStopButton(true);
    soundPlayer_->Play(soundRequest_);
}

void Sound::OnSpeech() {
    log_.LogEvent("Play 2: %s.", speechRequest_.c_str());
    speechPlayer_->Play(speechRequest_);
}

}  // namespace temparix
