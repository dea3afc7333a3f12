// The sound level's rules, its measurement and the moments of its crossings,
// and the speech clips' marks, on fake time.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "clock/commandfixture.h"
#include "inputs/noiseinput.h"
#include "inputs/noiselevel.h"
#include "inputs/noiserules.h"
#include "outputs/speech.h"

namespace temparix::test {
namespace {

// --- the rules ---------------------------------------------------------------

struct RuleCase {
    const char* name;
    int noiseStartStopMode, noiseAbove, noiseBelow, noiseLapMode, noiseLapTrigger;
    bool noiseLapSkipFirst;
    const char* states;  // states given in turn, "1" quiet, "2" loud
    std::vector<std::string> commands;
};

class NoiseRulesTest : public CommandTest, public ::testing::WithParamInterface<RuleCase> {
  protected:
    std::vector<std::string> Commands() {
        std::vector<std::string> out;
        for (const std::string& line : TakeLog())
            if (line.rfind("StartStop(", 0) == 0 || line == "Zwischenzeit()" ||
                line.rfind("Noise ", 0) == 0)
                out.push_back(line);
        return out;
    }
    NoiseRules rules{*commands, log, settings};
};

TEST_P(NoiseRulesTest, CrossingsRunTheirCommands) {
    const RuleCase& c = GetParam();
    settings.noiseStartStopMode = c.noiseStartStopMode;
    settings.noiseAbove = c.noiseAbove;
    settings.noiseBelow = c.noiseBelow;
    settings.noiseLapMode = c.noiseLapMode;
    settings.noiseLapTrigger = c.noiseLapTrigger;
    settings.noiseLapSkipFirst = c.noiseLapSkipFirst;
    TakeLog();
    for (const char* s = c.states; *s; ++s) {
        rules.NoiseRule(*s - '0');
        Wait(20);
    }
    EXPECT_EQ(Commands(), c.commands);
}

const std::string S = "Noise Start/Stop.", I = "Noise Interim.", Start = "StartStop(Start)",
                  Stop = "StartStop(Stop)", Lap = "Zwischenzeit()";

INSTANTIATE_TEST_SUITE_P(
    Rules, NoiseRulesTest,
    ::testing::Values(
        // Loud starts and quiet stops, repeated: the clock runs while it is loud.
        RuleCase{"repeatedFollowsTheLevel",
                 2,
                 1,
                 2,
                 0,
                 0,
                 false,
                 "12121",
                 {S, Start, S, Stop, S, Start, S, Stop}},
        // The first report is a change: quiet starts a standing clock at once.
        RuleCase{"firstReportCounts", 2, 0, 1, 0, 0, false, "1", {S, Start}},
        // One-time: one Start and one Stop until the counters are reset.
        RuleCase{"oneTime", 1, 1, 2, 0, 0, false, "121212", {S, Start, S, Stop}},
        RuleCase{"noAction", 0, 1, 2, 0, 0, false, "1212", {}},
        RuleCase{"sameStateTwiceIsNoChange", 2, 1, 2, 0, 0, false, "22", {S, Start}},
        // Laps on loud crossings, with the clock started by the first.
        RuleCase{"lapsRepeated", 2, 1, 0, 2, 1, false, "21212", {S, Start, I, Lap, I, Lap, I, Lap}},
        RuleCase{"lapOnce", 2, 1, 0, 1, 1, false, "21212", {S, Start, I, Lap}},
        // "Not the first time": once gives the second crossing, repeated every later one.
        RuleCase{"lapOnceNotFirst", 2, 1, 0, 1, 1, true, "2121212", {S, Start, I, Lap}},
        RuleCase{"lapRepeatedNotFirst",
                 2,
                 1,
                 0,
                 2,
                 1,
                 true,
                 "2121212",
                 {S, Start, I, Lap, I, Lap, I, Lap}},
        RuleCase{"lapOnQuiet", 2, 1, 0, 2, 2, false, "2121", {S, Start, I, Lap, I, Lap}}),
    [](const auto& info) { return std::string(info.param.name); });

// With "Not the first time" the second lap crossing is the one-time lap; a
// lap on a standing clock is counted but takes nothing.
TEST_F(NoiseRulesTest, CountersAfterTheButtonAndAfterAReset) {
    settings.noiseStartStopMode = 1;
    settings.noiseAbove = 1;
    settings.noiseBelow = 2;
    rules.NoiseRule(2);
    rules.NoiseRule(1);
    EXPECT_FALSE(running());
    rules.NoiseRule(2);
    EXPECT_FALSE(running()) << "one-time start used up";
    EXPECT_EQ(rules.startCount(), 1);
    rules.ResetStartCount();  // a reset frees the start only
    rules.NoiseRule(1);
    rules.NoiseRule(2);
    EXPECT_TRUE(running());
    rules.NoiseRule(1);
    EXPECT_TRUE(running()) << "one-time stop used up";
    rules.ResetCounters();  // the button frees both
    rules.NoiseRule(2);
    rules.NoiseRule(1);
    EXPECT_FALSE(running());
    EXPECT_EQ(rules.previousState(), 1);
}

// A crossing stamped 40 ms before it is handled starts and laps at its moment.
TEST_F(NoiseRulesTest, CrossingsActAtTheirMoment) {
    settings.noiseStartStopMode = 2;
    settings.noiseAbove = 1;
    settings.noiseLapMode = 2;
    settings.noiseLapTrigger = 2;
    rules.NoiseRule(1);
    const int64_t rise = counter.now;
    Wait(40);
    rules.NoiseRule(2, rise);
    Wait(960);
    EXPECT_NEAR(state().currentSeconds, 1.0, 1e-9);
    const int64_t fall = counter.now;
    Wait(40);
    rules.NoiseRule(1, fall);
    EXPECT_NEAR(state().lapStart, 1.0, 1e-9);
}

// --- the window's side ----------------------------------------------------------

struct ListRecorder final : Recorder {
    std::vector<std::string> inputs{"Mic A", "Mic B"};
    std::vector<std::string> started;
    bool refuse = false;
    bool on = false;
    double volume = -1;
    std::vector<std::string> Inputs() override { return inputs; }
    int DefaultInput() override { return inputs.empty() ? -1 : 1; }
    bool Start(const std::string& input) override {
        if (refuse) return false;
        started.push_back(input);
        return on = true;
    }
    void Stop() override { on = false; }
    bool recording() const override { return on; }
    void SetVolume(double v) override { volume = v; }
    void SetThreshold(unsigned) override {}
};

class NoiseInputTest : public CommandTest {
  protected:
    std::unique_ptr<NoiseInput> Make(std::unique_ptr<ListRecorder> r) {
        recorder = r.get();
        settings.noiseThreshold = 10;
        return std::make_unique<NoiseInput>(
            *commands, log, settings, std::move(r),
            NoiseInput::Hooks{[this](unsigned, bool loud, bool) { shownLoud.push_back(loud); },
                              [this](const std::string& t) { boxes.push_back(t); }});
    }
    ListRecorder* recorder = nullptr;
    std::vector<std::string> boxes;
    std::vector<bool> shownLoud;
};

// A level is judged at the settings' threshold, or at the one the open
// dialog's slider tries; once the dialog closes, at the settings' again.
TEST_F(NoiseInputTest, ThresholdTriedOnThePageCountsUntilTheDialogCloses) {
    auto input = Make(std::make_unique<ListRecorder>());
    Recorder::Block block;
    block.level.level = 150;  // 15 on the page's scale
    input->OnBlock(block);
    input->TryThreshold(20);
    input->OnBlock(block);
    input->TryThreshold(std::nullopt);
    input->OnBlock(block);
    EXPECT_EQ(shownLoud, (std::vector<bool>{true, false, true}));
}

TEST_F(NoiseInputTest, InputsVolumeAndTheirFailures) {
    // No input at all with noise control on: said once, the rest works.
    settings.noiseControl = true;
    auto none = std::make_unique<ListRecorder>();
    none->inputs.clear();
    auto input = Make(std::move(none));
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Das Standard-Aufnahmegerät kann nicht gestartet werden!"});
    input->StartRecording(0);
    EXPECT_TRUE(recorder->started.empty());

    boxes.clear();
    input = Make(std::make_unique<ListRecorder>());
    EXPECT_TRUE(boxes.empty());
    input->StartRecording(7);  // beyond the list: the default input
    EXPECT_EQ(recorder->started, std::vector<std::string>{"Mic B"});
    input->SetInput(0, 10);  // the volume slider: gain and input switch
    EXPECT_DOUBLE_EQ(recorder->volume, 0.5);
    EXPECT_EQ(recorder->started.back(), "Mic A");
    recorder->refuse = true;
    input->SetInput(1, 20);
    EXPECT_EQ(boxes, std::vector<std::string>{"BASS_RecordSetInput(): : BASS_ERROR_DEVICE"});
    EXPECT_EQ(AudioErrorText(99, "x"), "x: ");
    EXPECT_EQ(AudioErrorText(-1, "x"), "x: BASS_ERROR_UNKNOWN");
}

// --- measuring ---------------------------------------------------------------

TEST(LevelTest, LevelScaleAndThreshold) {
    EXPECT_EQ(LevelOf(32768, 32768), 1000u);
    EXPECT_EQ(LevelOf(0, 0), 0u);
    EXPECT_EQ(LevelOf(32767, 0), 499u);
    // L 999 with T 50 is loud, 499 quiet (the rules compare L div 10 with T).
    EXPECT_GE(999u / 10, 50u);
    EXPECT_LT(499u / 10, 50u);
}

std::vector<int16_t> Quiet(size_t frames) {
    return std::vector<int16_t>(frames * 2, 0);
}

TEST(LevelTest, BlocksByPositionWithTheirCrossingFrames) {
    // Two blocks: quiet, then a click from frame 100 to 199 (left at full
    // scale negative, right half); then a block quiet again.
    std::vector<int16_t> samples = Quiet(3 * kBlockFrames);
    for (int f = kBlockFrames + 100; f < kBlockFrames + 200; ++f) {
        samples[2 * f] = -32768;
        samples[2 * f + 1] = 16384;
    }
    std::vector<LevelBlock> blocks;
    LevelMeter meter;
    // Delivered in pieces of odd sizes, as the audio layer may.
    size_t at = 0;
    for (size_t piece : {7u, 1000u, 3000u, 613u, 20000u}) {
        const size_t frames = std::min(piece, samples.size() / 2 - at);
        meter.Feed(samples.data() + 2 * at, frames, 500,
                   [&](const LevelBlock& b) { blocks.push_back(b); });
        at += frames;
    }
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].firstFrame, kBlockFrames);
    EXPECT_EQ(blocks[0].level, 0u);
    EXPECT_FALSE(blocks[0].riseFrame);
    EXPECT_EQ(blocks[1].level, LevelOf(32768, 16384));
    EXPECT_EQ(blocks[1].riseFrame, 100);
    EXPECT_EQ(blocks[1].fallFrame, 200) << "the frame after the last loud one";
    EXPECT_EQ(blocks[2].level, 0u);
    EXPECT_EQ(blocks[2].fallFrame, 0);
}

// Deliveries arrive late by a jitter of up to 8 ms; the earliest arrival
// over the last seconds puts each frame within a millisecond of its time.
TEST(ArrivalClockTest, EarliestArrivalKeepsJitterOut) {
    const int64_t perSecond = 1000000000;
    const int64_t start = 5 * perSecond;  // frame 0 was recorded here
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> jitter(0, 8000000);
    ArrivalClock clock(perSecond);
    int64_t frames = 0;
    for (int delivery = 0; delivery < 200; ++delivery) {
        frames += 441;  // 10 ms at a time
        const int64_t recorded = start + frames * perSecond / kRecordRate;
        clock.Arrived(recorded + 2000000 + jitter(random), frames);  // a 2 ms path, then jitter
    }
    const int64_t frame = 44100;  // one second in
    const int64_t truth = start + perSecond + 2000000;
    EXPECT_NEAR(static_cast<double>(*clock.MomentOf(frame)), static_cast<double>(truth), 1e6);
    EXPECT_FALSE(ArrivalClock(perSecond).MomentOf(0));
}

// The sound card's clock runs 0.1 % fast against the counter: the line
// through the earliest deliveries follows it; one point would be 3 ms off.
TEST(ArrivalClockTest, FollowsASoundClockThatDrifts) {
    const int64_t perSecond = 1000000000;
    const int64_t start = 7 * perSecond;
    const double fast = 1.001;  // frames come this much faster than the counter says
    std::mt19937 random(11);
    std::uniform_int_distribution<int64_t> jitter(0, 8000000);
    auto recordedAt = [&](int64_t frame) {
        return start + static_cast<int64_t>(frame * 1e9 / (kRecordRate * fast));
    };
    ArrivalClock clock(perSecond);
    int64_t frames = 0;
    for (int delivery = 0; delivery < 600; ++delivery) {  // 6 s in 10 ms pieces
        frames += 441;
        clock.Arrived(recordedAt(frames) + 2000000 + jitter(random), frames);
        if (delivery == 299 || delivery == 599) {
            const int64_t frame = frames - 4410;  // 100 ms back
            EXPECT_NEAR(static_cast<double>(*clock.MomentOf(frame)),
                        static_cast<double>(recordedAt(frame) + 2000000), 1e6)
                << delivery;
        }
    }
}

// --- speech ------------------------------------------------------------------

TEST(SpeechTest, ClipNamesToMarks) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0-0.wav", 0},         {"0-10.wav", 10},   {"1- .wav", 60}, {"1-0.wav", 60},
        {"1-55.wav", 115},      {"2-30.mp3", 150},  {"A.WAV", {}},   {"readme.txt", {}},
        {"7.wav", 427},         {" 3-4.wav", 184},  {"x-y.mp3", 0},  {"0-99999999999.wav", {}},
        {"40000000-0.wav", {}}, {"1-5.wav.bak", 65}};
    for (const auto& [name, key] : cases) EXPECT_EQ(ClipKey(name), key) << name;
}

TEST(SpeechTest, EachMarkSpokenOnceAsTheTimePassesIt) {
    TempDir dir;
    for (const char* name :
         {"0-0.wav", "0-1.wav", "1- .wav", "1-0.wav", "1-55.wav", "2-30.mp3", "A.WAV", "notes.txt"})
        WriteFile(dir / name, "x");
    std::vector<std::string> played;
    Speech speech(
        [&](const std::string& path) { played.push_back(path.substr(dir.path().size() + 1)); });
    speech.LoadSpeechTable(dir.path());
    EXPECT_EQ(speech.table().size(), 5u);
    EXPECT_EQ(speech.table().count(150), 1u);
    struct Step {
        double t;
        bool done;  // the previous clip ended before this tick
        const char* expected;
    };
    for (const Step& s :
         {Step{-0.05, false, "0-0.wav"}, Step{0.0, false, ""}, Step{0.95, true, "0-1.wav"},
          Step{1.02, true, ""} /* ended or failed inside its window: once is enough */,
          Step{1.1, true, ""}, Step{115.05, true, "1-55.wav"}, Step{120, false, ""},
          Step{150.0, false, ""}, Step{150.05, true, "2-30.mp3"}}) {
        if (s.done) speech.Done();
        played.clear();
        speech.SpeakDue(s.t);
        EXPECT_EQ(played.empty() ? "" : played.front(), std::string(s.expected)) << s.t;
    }
    played.clear();
    speech.Done();
    speech.SpeakDue(60.0);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] == "1- .wav" || played[0] == "1-0.wav") << played[0];
    speech.LoadSpeechTable(dir / "missing");
    EXPECT_TRUE(speech.table().empty());
}

}  // namespace
}  // namespace temparix::test
