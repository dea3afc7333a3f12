#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include "outputs/mediaplayer.h"

namespace temparix {
namespace {

class QtMediaPlayer final : public MediaPlayer {
  public:
    QtMediaPlayer() {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](auto status) {
            if (status == QMediaPlayer::EndOfMedia && onFinished) onFinished();
            if (status == QMediaPlayer::InvalidMedia) Fail(player_.errorString());
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred,
                         [this](QMediaPlayer::Error, const QString& text) { Fail(text); });
    }

    void Play(const std::string& path) override {
        player_.stop();
        failed_ = false;
        const QString file = QString::fromStdString(path);
        if (!QFileInfo(file).isFile()) {
            // The media layer would say nothing useful about a missing file.
            Fail(QStringLiteral("The file \"%1\" does not exist.").arg(file));
            return;
        }
        player_.setSource(QUrl::fromLocalFile(file));
        player_.play();
    }
    void Stop() override {
        player_.stop();
        player_.setSource(QUrl());
    }

  private:
    void Fail(const QString& text) {
        if (failed_) return;  // one error per request
        failed_ = true;
        if (onError)
            onError(text.isEmpty() ? std::string("the file cannot be played") : text.toStdString());
    }

    QMediaPlayer player_;
    QAudioOutput output_;
    bool failed_ = false;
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

std::unique_ptr<MediaPlayer> MediaPlayer::Create() {
    if (TheFactory()) return TheFactory()();
    return std::make_unique<QtMediaPlayer>();
}

}  // namespace temparix
