#include "inputs/noiseinput.h"

#include "log/eventlog.h"
#include "settings/settings.h"

namespace temparix {

std::string AudioErrorText(int code, const std::string& prefix) {
    static const std::pair<int, const char*> names[] = {{0, "BASS_OK"},
                                                        {1, "BASS_ERROR_MEM"},
                                                        {2, "BASS_ERROR_FILEOPEN"},
                                                        {3, "BASS_ERROR_DRIVER"},
                                                        {4, "BASS_ERROR_BUFLOST"},
                                                        {5, "BASS_ERROR_HANDLE"},
                                                        {6, "BASS_ERROR_FORMAT"},
                                                        {7, "BASS_ERROR_POSITION"},
                                                        {8, "BASS_ERROR_INIT"},
                                                        {9, "BASS_ERROR_START"},
                                                        {14, "BASS_ERROR_ALREADY"},
                                                        {18, "BASS_ERROR_NOCHAN"},
                                                        {19, "BASS_ERROR_ILLTYPE"},
                                                        {20, "BASS_ERROR_ILLPARAM"},
                                                        {21, "BASS_ERROR_NO3D"},
                                                        {22, "BASS_ERROR_NOEAX"},
                                                        {23, "BASS_ERROR_DEVICE"},
                                                        {24, "BASS_ERROR_NOPLAY"},
                                                        {25, "BASS_ERROR_FREQ"},
                                                        {27, "BASS_ERROR_NOTFILE"},
                                                        {29, "BASS_ERROR_NOHW"},
                                                        {31, "BASS_ERROR_EMPTY"},
                                                        {32, "BASS_ERROR_NONET"},
                                                        {33, "BASS_ERROR_CREATE"},
                                                        {34, "BASS_ERROR_NOFX"},
                                                        {37, "BASS_ERROR_NOTAVAIL"},
                                                        {38, "BASS_ERROR_DECODE"},
                                                        {39, "BASS_ERROR_DX"},
                                                        {40, "BASS_ERROR_TIMEOUT"},
                                                        {41, "BASS_ERROR_FILEFORM"},
                                                        {42, "BASS_ERROR_SPEAKER"},
                                                        {43, "BASS_ERROR_VERSION"},
                                                        {44, "BASS_ERROR_CODEC"},
                                                        {45, "BASS_ERROR_ENDED"},
                                                        {-1, "BASS_ERROR_UNKNOWN"}};
    // A code missing from the table leaves the name empty, so the text ends after the prefix and
    // its colon.
    const char* name = "";
    for (const auto& [c, n] : names)
        if (c == code) name = n;
    return prefix + ": " + name;
}

NoiseInput::NoiseInput(Commands& commands, EventLog& log, const Settings& settings,
                       std::unique_ptr<Recorder> recorder, Hooks hooks)
    : log_(log),
      settings_(settings),
      rules_(commands, log, settings),
      recorder_(std::move(recorder)),
      hooks_(std::move(hooks)) {
    // The inputs are listed when first needed, so a start without the noise
    // control does not start the sound system.
    if (settings.noiseControl && Inputs().empty())
        hooks_.showInfo("Das Standard-Aufnahmegerät kann nicht gestartet werden!");
}

// The recorder is asked once and the answer is kept, even an empty one, so a device plugged in
// later does not appear in this object's list.
const std::vector<std::string>& NoiseInput::Inputs() {
    if (!listed_ && recorder_) inputs_ = recorder_->Inputs();
    listed_ = true;
    return inputs_;
}

// Returns an index into inputs_, or a negative value when nothing can be used, which callers must
// test before indexing. With three inputs, index 7 and default 1 give 1, while default 3 gives -1.
// Calling Inputs() here also guarantees that inputs_ is filled before the callers read it.
int NoiseInput::Resolve(int index) {
    const int count = static_cast<int>(Inputs().size());
    if (index >= 0 && index < count) return index;
    // The default input counts only when it is one of those listed.
    const int fallback = recorder_ ? recorder_->DefaultInput() : -1;
    return fallback < count ? fallback : -1;
}

// Unlike Resolve, this does not check the default against the list, so the result may lie outside
// it.
int NoiseInput::SelectedInput() const {
    return recorder_ ? recorder_->DefaultInput() : -1;
}

void NoiseInput::StartRecording(int index) {
    // Cleared before the recorder starts, because OnBlock drops every block while a stop request
    // stands.
    stopRequest_ = 0;
    const int input = Resolve(index);
    if (!recorder_ || input < 0) {
        log_.LogEvent("Noise control: no recording input.");
        return;
    }
    recorder_->Start(inputs_[static_cast<size_t>(input)]);
}

void NoiseInput::StopRecording() {
    // The request is set before the recorder is stopped, so a block reported during or after
    // Stop() shows the stopped state and triggers no rule.
    if (stopRequest_ == 0) stopRequest_ = 1;
    if (recorder_) recorder_->Stop();
    stopRequest_ = 2;
    hooks_.show(0, false, true);
}

void NoiseInput::SetInput(int index, int position) {
    const int input = Resolve(index);
    if (!recorder_ || input < 0) {
        hooks_.showInfo(AudioErrorText(23, "BASS_RecordSetInput(): "));
        return;
    }
    // Slider 0..20 becomes a gain of 0.0..1.0, so position 5 gives 0.25. It is set even when
    // nothing is recording.
    recorder_->SetVolume(position / 20.0);
    // The order of the tests matters: Start() is reached only while a recording runs and no stop
    // is pending, so moving the slider never begins a recording by itself.
    if (recorder_->recording() && stopRequest_ == 0 &&
        !recorder_->Start(inputs_[static_cast<size_t>(input)]))
        hooks_.showInfo(AudioErrorText(23, "BASS_RecordSetInput(): "));
}

void NoiseInput::OnBlock(const Recorder::Block& block) {
    const int t = tried_ ? *tried_ : settings_.noiseThreshold;
    if (recorder_) recorder_->SetThreshold(static_cast<unsigned>(t) * 10);
    const bool loud = block.level.level / 10 >= static_cast<unsigned>(t);
    if (stopRequest_ > 0) {
        hooks_.show(0, false, true);
        return;
    }
    hooks_.show(block.level.level, loud, false);
    rules_.NoiseRule(loud ? 2 : 1, loud ? block.riseMoment : block.fallMoment);
}

void NoiseInput::OnLost() {
    // The rules are not told, so the next block is compared with the state from before the loss.
    hooks_.show(0, false, false);
}

}  // namespace temparix
