#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "outputs/mediaplayer.h"

namespace temparix {
namespace {

// The samples and format of a plain PCM WAV file (8 or 16 bit); false for
// anything else, which the media pipeline then plays.
bool ReadPcmWav(const QString& path, QAudioFormat& format, QByteArray& samples) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return false;
    auto u = [&](qsizetype at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<quint8>(bytes[at + i]);
        return v;
    };
    bool haveFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u(at + 4, 4);
        if (id == "fmt " && size >= 16 && at + 24 <= bytes.size()) {
            const int bits = static_cast<int>(u(at + 22, 2));
            if (u(at + 8, 2) != 1 || (bits != 8 && bits != 16)) return false;
            format.setChannelCount(static_cast<int>(u(at + 10, 2)));
            format.setSampleRate(static_cast<int>(u(at + 12, 4)));
            format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            samples = bytes.mid(at + 8, size);
            return !samples.isEmpty() && format.isValid();
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

class QtMediaPlayer final : public MediaPlayer {
  public:
    QtMediaPlayer() {
        end_.setSingleShot(true);
        end_.setTimerType(Qt::PreciseTimer);
        // The clip has been heard: the sink drains what it still holds and
        // goes with the next request.
        QObject::connect(&end_, &QTimer::timeout, [this] {
            if (onFinished) onFinished();
        });
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](auto status) {
            if (status == QMediaPlayer::EndOfMedia && onFinished) onFinished();
            if (status == QMediaPlayer::InvalidMedia) Fail(player_.errorString());
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred,
                         [this](QMediaPlayer::Error, const QString& text) { Fail(text); });
    }
    ~QtMediaPlayer() override { StopSink(); }

    void Play(const std::string& path) override {
        StopSink();
        player_.stop();
        failed_ = false;
        const QString file = QString::fromStdString(path);
        if (!QFileInfo(file).isFile()) {
            // The media layer would say nothing useful about a missing file.
            Fail(QStringLiteral("The file \"%1\" does not exist.").arg(file));
            return;
        }
        // Plain WAV straight to the default output: a clip starts at once and
        // its end is known at once, where a media pipeline takes its time.
        QAudioFormat format;
        if (ReadPcmWav(file, format, samples_)) {
            buffer_.setData(samples_);
            buffer_.open(QIODevice::ReadOnly);
            sink_ = new QAudioSink(QMediaDevices::defaultAudioOutput(), format);
            // A short buffer (50 ms), and the end when the samples have been
            // heard: the output does not always say when it ran dry.
            sink_->setBufferSize(format.bytesForDuration(50000));
            end_.start(static_cast<int>(format.durationForBytes(samples_.size()) / 1000) + 60);
            QObject::connect(sink_, &QAudioSink::stateChanged, [this](QAudio::State state) {
                if (!sink_) return;
                if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
                    StopSink();
                    Fail(QStringLiteral("the sound output does not play"));
                }
            });
            sink_->start(&buffer_);
            return;
        }
        player_.setSource(QUrl::fromLocalFile(file));
        player_.play();
    }
    void Stop() override {
        StopSink();
        player_.stop();
        player_.setSource(QUrl());
    }

  private:
    void StopSink() {
        end_.stop();
        if (!sink_) return;
        QAudioSink* sink = sink_;
        sink_ = nullptr;
        sink->disconnect();
        sink->stop();
        sink->deleteLater();
        buffer_.close();
    }
    void Fail(const QString& text) {
        if (failed_) return;  // one error per request
        failed_ = true;
        if (onError)
            onError(text.isEmpty() ? std::string("the file cannot be played") : text.toStdString());
    }

    QAudioSink* sink_ = nullptr;
    QTimer end_;
    QBuffer buffer_;
    QByteArray samples_;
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
