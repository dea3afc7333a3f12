#include <QCoreApplication>
#include <QLibrary>

#include "outputs/mediaplayer.h"

namespace temparix {

#ifdef TEMPARIX_AUDIO_LINKED
extern "C" MediaPlayer* temparix_audio_player();
#endif

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(temparix::MediaPlayer)
};
}  // namespace

namespace {
std::function<std::unique_ptr<MediaPlayer>()>& TheFactory() {
    static std::function<std::unique_ptr<MediaPlayer>()> factory;
    return factory;
}
}  // namespace

void MediaPlayer::SetFactory(std::function<std::unique_ptr<MediaPlayer>()> factory) {
    TheFactory() = std::move(factory);
}

namespace {

// The player made at its first sound: until then the program has not
// started the media system, which costs memory and time at start.
class LazyMediaPlayer final : public MediaPlayer {
  public:
    void Play(const std::string& path) override {
        if (!real_) {
            real_ = FromModule();
            if (!real_) {
                if (onError)
                    onError(Texts::tr("das Tonmodul (temparix-audio) fehlt").toStdString());
                return;
            }
            real_->onFinished = [this] {
                if (onFinished) onFinished();
            };
            real_->onError = [this](const std::string& error) {
                if (onError) onError(error);
            };
        }
        real_->Play(path);
    }
    void Stop() override {
        if (real_) real_->Stop();
    }

  private:
    // The media system's player, from a module of its own beside the
    // program: the program does not load the media libraries before it is
    // needed. Where the toolkit is linked into the program, so is its media system.
    static std::unique_ptr<MediaPlayer> FromModule() {
#ifdef TEMPARIX_AUDIO_LINKED
        return std::unique_ptr<MediaPlayer>(temparix_audio_player());
#else
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/temparix-audio"));
        using Make = MediaPlayer* (*)();
        auto make = reinterpret_cast<Make>(module.resolve("temparix_audio_player"));
        return std::unique_ptr<MediaPlayer>(make ? make() : nullptr);
#endif
    }
    std::unique_ptr<MediaPlayer> real_;
};

}  // namespace

std::unique_ptr<MediaPlayer> MediaPlayer::Create() {
    if (TheFactory()) return TheFactory()();
    return std::make_unique<LazyMediaPlayer>();
}

}  // namespace temparix
