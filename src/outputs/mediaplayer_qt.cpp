#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "outputs/mediaplayer.h"

namespace temparix {
namespace {

// The reasons a box gives, in the program's language.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(temparix::MediaPlayer)
};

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
        QObject::connect(&decoder_, &QAudioDecoder::bufferReady, [this] {
            const QAudioBuffer buffer = decoder_.read();
            if (!buffer.isValid()) return;
            decodedFormat_ = buffer.format();
            decoded_.append(buffer.constData<char>(), buffer.byteCount());
        });
        QObject::connect(&decoder_, &QAudioDecoder::finished, [this] {
            if (decoded_.isEmpty()) return Fail(Texts::tr("die Datei enthält keinen Ton"));
            samples_ = decoded_;
            decoded_.clear();
            StartSink(decodedFormat_);
        });
        QObject::connect(&decoder_, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error),
                         [this](QAudioDecoder::Error) { Fail(decoder_.errorString()); });
        QObject::connect(&feed_, &QTimer::timeout, [this] { Feed(); });
        end_.setSingleShot(true);
        end_.setTimerType(Qt::PreciseTimer);
        // The clip has been heard: the sink drains what it still holds and
        // goes with the next request.
        QObject::connect(&end_, &QTimer::timeout, [this] {
            if (onFinished) onFinished();
        });
    }
    ~QtMediaPlayer() override { StopSink(); }

    void Play(const std::string& path) override {
        StopSink();
        decoder_.stop();
        failed_ = false;
        const QString file = QString::fromStdString(path);
        if (!QFileInfo(file).isFile()) {
            // The media layer would say nothing useful about a missing file.
            Fail(Texts::tr("Die Datei \"%1\" gibt es nicht.").arg(file));
            return;
        }
        // Plain WAV straight to the default output: a clip starts at once and
        // its end is known at once, where a media pipeline takes its time.
        QAudioFormat format;
        if (ReadPcmWav(file, format, samples_)) return StartSink(format);
        // Anything else is decoded first, then played the same way: a media
        // pipeline playing it would drop its first fifth of a second.
        decoded_.clear();
        decoder_.stop();
        decoder_.setSource(QUrl::fromLocalFile(file));
        decoder_.start();
    }

    void Stop() override {
        decoder_.stop();
        StopSink();
    }

  private:
    void StartSink(const QAudioFormat& format) {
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
        // Written as the output has room, a few milliseconds at a time.
        written_ = 0;
        io_ = sink_->start();
        // An output that does not start says so now, not by a state change
        // that never comes: the clip's timer would report it heard.
        if (!io_ || sink_->error() != QAudio::NoError) {
            StopSink();
            Fail(QStringLiteral("the sound output does not play"));
            return;
        }
        Feed();
        feed_.start(5);
    }

    void Feed() {
        if (!sink_ || !io_) return;
        while (written_ < samples_.size()) {
            const qsizetype room =
                std::min<qsizetype>(sink_->bytesFree(), samples_.size() - written_);
            if (room <= 0) break;
            const qint64 n = io_->write(samples_.constData() + written_, room);
            if (n <= 0) break;
            written_ += n;
        }
        if (written_ >= samples_.size()) feed_.stop();
    }

    void StopSink() {
        end_.stop();
        feed_.stop();
        io_ = nullptr;
        if (!sink_) return;
        QAudioSink* sink = sink_;
        sink_ = nullptr;
        sink->disconnect();
        sink->stop();
        sink->deleteLater();
    }
    void Fail(const QString& text) {
        if (failed_) return;  // one error per request
        failed_ = true;
        if (onError)
            onError((text.isEmpty() ? Texts::tr("die Datei lässt sich nicht abspielen") : text)
                        .toStdString());
    }

    QAudioSink* sink_ = nullptr;
    QTimer end_;
    QTimer feed_;
    QIODevice* io_ = nullptr;
    qsizetype written_ = 0;
    QByteArray samples_;
    QAudioDecoder decoder_;
    QByteArray decoded_;
    QAudioFormat decodedFormat_;
    bool failed_ = false;
};

}  // namespace

// The module's entry: the program loads this library at its first sound
// (or, where the media system is linked into the program, calls it then).
extern "C" TEMPARIX_AUDIO_ENTRY MediaPlayer* temparix_audio_player() {
    return new QtMediaPlayer();
}

}  // namespace temparix
