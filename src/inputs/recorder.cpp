#include <QCoreApplication>
#include <QLibrary>

#include "inputs/recorder.h"

namespace temparix {

#ifdef TEMPARIX_AUDIO_LINKED
extern "C" Recorder* temparix_audio_recorder(const RecorderModuleArguments* arguments);
#endif

namespace {
Recorder::Factory& TheFactory() {
    static Recorder::Factory factory;
    return factory;
}
}  // namespace

void Recorder::SetFactory(Factory factory) {
    TheFactory() = std::move(factory);
}

namespace {

// Where the sound module is missing: no inputs, and no recording.
class NoRecorder final : public Recorder {
  public:
    std::vector<std::string> Inputs() override { return {}; }
    int DefaultInput() override { return -1; }
    bool Start(const std::string&) override { return false; }
    void Stop() override {}
    bool recording() const override { return false; }
    void SetVolume(double) override {}
    void SetThreshold(unsigned) override {}
};

// The recorder made when it is first asked anything: until then the program
// has not started the sound system, which costs memory and time at start.
class LazyRecorder final : public Recorder {
  public:
    explicit LazyRecorder(std::function<std::unique_ptr<Recorder>()> make)
        : make_(std::move(make)) {}
    std::vector<std::string> Inputs() override { return Real().Inputs(); }
    int DefaultInput() override { return Real().DefaultInput(); }
    bool Start(const std::string& input) override { return Real().Start(input); }
    void Stop() override {
        if (real_) real_->Stop();
    }
    bool recording() const override { return real_ && real_->recording(); }
    void SetVolume(double volume) override { Real().SetVolume(volume); }
    void SetThreshold(unsigned level) override {
        threshold_ = level;
        if (real_) real_->SetThreshold(level);
    }

  private:
    Recorder& Real() {
        if (!real_) {
            real_ = make_();
            if (threshold_) real_->SetThreshold(*threshold_);
        }
        return *real_;
    }
    std::function<std::unique_ptr<Recorder>()> make_;
    std::unique_ptr<Recorder> real_;
    std::optional<unsigned> threshold_;
};

}  // namespace

std::unique_ptr<Recorder> Recorder::Create(QObject* context,
                                           std::function<std::optional<int64_t>()> now,
                                           int64_t countsPerSecond, Hooks hooks) {
    if (TheFactory()) return TheFactory()(std::move(hooks));
    return std::make_unique<LazyRecorder>(
        [context, now = std::move(now), countsPerSecond, hooks = std::move(hooks)] {
    // The sound system's recorder, from a module of its own beside the
    // program: the program does not load the media libraries before it is needed.
    // Where the toolkit is linked into the program, so is its media system.
#ifdef TEMPARIX_AUDIO_LINKED
            auto make = &temparix_audio_recorder;
#else
            QLibrary module(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/temparix-audio"));
            using Make = Recorder* (*)(const RecorderModuleArguments*);
            auto make = reinterpret_cast<Make>(module.resolve("temparix_audio_recorder"));
#endif
            const RecorderModuleArguments arguments{context, now, countsPerSecond, hooks};
            std::unique_ptr<Recorder> real(make ? make(&arguments) : nullptr);
            if (!real) {
                if (hooks.log)
                    hooks.log("Recording: the sound module (temparix-audio) is missing.");
                real = std::make_unique<NoRecorder>();
            }
            return real;
        });
}

}  // namespace temparix
