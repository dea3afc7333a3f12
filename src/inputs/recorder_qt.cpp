#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "inputs/recorder.h"

namespace temparix {
namespace {

// Lives on the recording thread: the source, the meter and the arrival clock.
class Worker final : public QObject {
  public:
    Worker(QObject* context, std::function<std::optional<int64_t>()> now, int64_t perSecond,
           Recorder::Hooks hooks)
        : context_(context), now_(std::move(now)), clock_(perSecond), hooks_(std::move(hooks)) {}

    void Start(const QAudioDevice& device) {
        Stop();
        QAudioFormat format;
        format.setSampleRate(kRecordRate);
        format.setChannelCount(kRecordChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        source_ = new QAudioSource(device, format, this);
        source_->setVolume(volume_);
        // Small pieces (10 ms): by default the sound server hands over seconds at once.
        source_->setBufferSize(kRecordRate / 100 * kRecordChannels * 2);
        meter_.Restart();
        clock_.Restart();
        started_ = false;
        previous_.reset();
        name_ = device.description().toStdString();
        QObject::connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError) {
                inSignal_ = true;
                Lost();
                inSignal_ = false;
            }
        });
        io_ = source_->start();
        if (!io_) {
            Log("Recording from \"" + name_ + "\" could not start.");
            Stop();
            return;
        }
        QObject::connect(io_, &QIODevice::readyRead, this, [this] { Read(); });
    }

    void Stop() {
        if (!source_) return;
        source_->disconnect(this);
        source_->stop();
        // Inside the source's own signal (a lost input) it goes later; else
        // now, while the thread that made it still runs.
        if (inSignal_)
            source_->deleteLater();
        else
            delete source_;
        source_ = nullptr;
        io_ = nullptr;
    }

    void SetVolume(double volume) {
        volume_ = volume;
        if (source_) source_->setVolume(volume);
    }

    // The input left the system's list while recording.
    void Gone() {
        if (source_) Lost();
    }

    std::atomic<unsigned> threshold{0};
    bool inSignal_ = false;

  private:
    void Read() {
        const QByteArray bytes = io_->readAll();
        // After the read: every frame it gave had come by this reading, so
        // the reading is never earlier than the truth.
        const std::optional<int64_t> arrived = now_();
        const size_t frames = static_cast<size_t>(bytes.size()) / (2 * sizeof(int16_t));
        if (frames == 0) return;
        if (arrived) clock_.Arrived(*arrived, meter_.frames() + static_cast<int64_t>(frames));
        meter_.Feed(reinterpret_cast<const int16_t*>(bytes.constData()), frames, threshold,
                    [this](const LevelBlock& b) { Report(b); });
    }

    void Report(const LevelBlock& b) {
        if (!started_) Log("Recording from \"" + name_ + "\" delivers.");
        started_ = true;
        Recorder::Block block{b, std::nullopt, std::nullopt};
        if (b.riseFrame) block.riseMoment = clock_.MomentOf(b.firstFrame + *b.riseFrame);
        // A fall is after the last loud frame, which may have been in the block before.
        const LevelBlock& last = b.fallFrame > 0 || !previous_ ? b : *previous_;
        block.fallMoment = clock_.MomentOf(last.firstFrame + last.fallFrame);
        previous_ = b;
        QMetaObject::invokeMethod(
            context_, [hook = hooks_.block, block] { hook(block); }, Qt::QueuedConnection);
    }

    void Lost() {
        Log("Recording from \"" + name_ + "\" ended: the input is gone.");
        QMetaObject::invokeMethod(
            context_, [hook = hooks_.lost] { hook(); }, Qt::QueuedConnection);
        Stop();
    }

    void Log(const std::string& text) {
        QMetaObject::invokeMethod(
            context_, [hook = hooks_.log, text] { hook(text); }, Qt::QueuedConnection);
    }

    QObject* context_;
    std::function<std::optional<int64_t>()> now_;
    ArrivalClock clock_;
    Recorder::Hooks hooks_;
    LevelMeter meter_;
    std::optional<LevelBlock> previous_;
    QAudioSource* source_ = nullptr;
    QIODevice* io_ = nullptr;
    double volume_ = 1.0;  // the system's level until the volume slider moves
    std::string name_;
    bool started_ = false;
};

class QtRecorder final : public Recorder {
  public:
    QtRecorder(QObject* context, std::function<std::optional<int64_t>()> now, int64_t perSecond,
               Hooks hooks)
        : hooks_(hooks) {
        // A lost input is marked first, so its return takes the recording up.
        hooks.lost = [this, user = hooks.lost] {
            lost_ = true;
            if (user) user();
        };
        // When an input goes, the sound server moves its recordings to
        // another source: a block is only taken while the input is listed.
        hooks.block = [this, user = hooks.block](const Block& b) {
            if (wanted_.empty() || lost_) return;
            if (!Find(wanted_)) return CheckInput();
            user(b);
        };
        worker_ = new Worker(context, std::move(now), perSecond, std::move(hooks));
        worker_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_.start();
        // An input of the recording's name that comes back takes the recording up again.
        devices_ = new QMediaDevices(context);
        auto check = [this] { CheckInput(); };
        QObject::connect(devices_, &QMediaDevices::audioInputsChanged, context, check);
        // Not every sound system reports changes of its list: look once a second too.
        poll_ = new QTimer(context);
        QObject::connect(poll_, &QTimer::timeout, context, check);
        poll_->start(1000);
    }
    ~QtRecorder() override {
        Stop();
        thread_.quit();
        thread_.wait();
        delete poll_;
        delete devices_;
    }

    std::vector<std::string> Inputs() override {
        std::vector<std::string> names;
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            names.push_back(d.description().toStdString());
        return names;
    }
    int DefaultInput() override {
        const QAudioDevice def = QMediaDevices::defaultAudioInput();
        const auto inputs = QMediaDevices::audioInputs();
        for (int i = 0; i < inputs.size(); ++i)
            if (inputs[i].id() == def.id()) return i;
        return -1;
    }
    bool Start(const std::string& input) override {
        const std::optional<QAudioDevice> device = Find(input);
        wanted_ = input;
        if (!device) {
            hooks_.log("Recording input \"" + input + "\" not found.");
            return false;
        }
        lost_ = false;
        QMetaObject::invokeMethod(
            worker_, [w = worker_, d = *device] { w->Start(d); }, Qt::BlockingQueuedConnection);
        recording_ = true;
        return true;
    }
    void Stop() override {
        wanted_.clear();
        recording_ = false;
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->Stop(); }, Qt::BlockingQueuedConnection);
    }
    bool recording() const override { return recording_; }
    void SetVolume(double volume) override {
        QMetaObject::invokeMethod(
            worker_, [w = worker_, volume] { w->SetVolume(volume); }, Qt::QueuedConnection);
    }
    void SetThreshold(unsigned level) override { worker_->threshold = level; }

  private:
    void CheckInput() {
        if (wanted_.empty()) return;
        const bool there = Find(wanted_).has_value();
        if (lost_ && there) {
            Start(wanted_);
        } else if (!lost_ && !there) {
            // The stream may go on without an error: the list says it.
            QMetaObject::invokeMethod(
                worker_, [w = worker_] { w->Gone(); }, Qt::BlockingQueuedConnection);
        }
    }

    std::optional<QAudioDevice> Find(const std::string& name) {
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            if (d.description().toStdString() == name) return d;
        return std::nullopt;
    }

    Hooks hooks_;
    QThread thread_;
    Worker* worker_ = nullptr;
    QMediaDevices* devices_ = nullptr;
    QTimer* poll_ = nullptr;
    std::string wanted_;
    bool lost_ = false;
    bool recording_ = false;
};

}  // namespace

// The module's entry: the program loads this library when it first records
// (or, where the media system is linked into the program, calls it then).
extern "C" TEMPARIX_AUDIO_ENTRY Recorder* temparix_audio_recorder(
    const RecorderModuleArguments* a) {
    return new QtRecorder(a->context, a->now, a->countsPerSecond, a->hooks);
}

}  // namespace temparix
