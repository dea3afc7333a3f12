// Where the sound module is not beside the program (as here: the tests'
// folder has none), a sound says so and a recording is refused, once said in
// the log; nothing else fails. The module itself plays and records in the
// PulseAudio tests of the real program.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "inputs/recorder.h"
#include "outputs/mediaplayer.h"

namespace temparix::test {
namespace {

TEST(AudioModule, MissingModuleIsSaidAndNothingElseFails) {
    auto player = MediaPlayer::Create();
    std::string error;
    player->onError = [&](const std::string& e) { error = e; };
    player->Play("/nowhere/sound.wav");
    EXPECT_NE(error.find("temparix-audio"), std::string::npos) << error;
    player->Stop();

    std::vector<std::string> log;
    auto recorder = Recorder::Create(
        nullptr, [] { return std::optional<int64_t>(0); }, 1000000000,
        Recorder::Hooks{{}, {}, [&](const std::string& line) { log.push_back(line); }});
    EXPECT_TRUE(recorder->Inputs().empty());
    EXPECT_EQ(recorder->DefaultInput(), -1);
    EXPECT_FALSE(recorder->Start("default"));
    EXPECT_FALSE(recorder->recording());
    ASSERT_EQ(log.size(), 1u) << "said once";
    EXPECT_NE(log[0].find("temparix-audio"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace temparix::test
