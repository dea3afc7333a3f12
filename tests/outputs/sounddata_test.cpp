// The speech clips and sounds the program ships: their names, format and
// lengths, and where the build lays them out.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/tempdir.h"
#include "outputs/speech.h"

namespace temparix::test {
namespace {

// What ReadWav found out about a file. The zeros stand for whatever was not found, and ok stays
// false unless both a sample rate and a non-empty "data" chunk turned up.
struct Wav {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    double seconds = 0;
};

// The RIFF chunks of a WAV file: its "fmt " and the length of its "data".
Wav ReadWav(const std::string& path) {
    const std::string bytes = ReadFile(path);
    Wav w;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return w;
    // Reads n bytes as a little-endian number, highest byte first: 22 56 00 00 gives 0x5622, which
    // is 22050. Without the cast, a char of 0x80 or more could be sign-extended and spoil the
    // upper bits.
    auto u = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    uint32_t data = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = u(at + 4, 4);
        if (id == "fmt ") {
            w.format = static_cast<int>(u(at + 8, 2));
            w.channels = static_cast<int>(u(at + 10, 2));
            w.rate = static_cast<int>(u(at + 12, 4));
            w.bits = static_cast<int>(u(at + 22, 2));
        }
        if (id == "data") data = size;
        // A chunk of odd size is followed by a pad byte its size does not count: size 5 moves on
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    w.ok = w.rate > 0 && data > 0;
    // The divisor is the bytes per second: 22050 * 1 * 16 / 8 = 44100, so 44100 bytes of data last
    // one second.
    if (w.ok) w.seconds = data / double(w.rate * w.channels * w.bits / 8);
    return w;
}

// The 33 names are 11 for 0-0 to 0-10, 9 for 0-15 to 0-55, the one with a blank, and 12 for 1-0 to
// 1-55.
std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (int s = 0; s <= 10; ++s) names.push_back("0-" + std::to_string(s) + ".wav");
    for (int s = 15; s <= 55; s += 5) names.push_back("0-" + std::to_string(s) + ".wav");
    names.push_back("1- .wav");
    for (int s = 0; s <= 55; s += 5) names.push_back("1-" + std::to_string(s) + ".wav");
    return names;
}

TEST(SoundDataTest, ClipsInBothLanguagesHaveTheirNamesFormatAndLengths) {
    ASSERT_EQ(ClipNames().size(), 33u);
    for (const char* folder : {"/data/speaker/", "/data/speaker/en/"}) {
        const std::string dir = std::string(TEMPARIX_SOURCE_DIR) + folder;
        size_t count = 0;
        // The iterator does not descend, and "en" is itself no regular file, so the English clips
        // are not counted with the outer folder. The equal count, with every name opened below,
        // rules out stray files.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.is_regular_file()) ++count;
        EXPECT_EQ(count, 33u) << dir;
        for (const std::string& name : ClipNames()) {
            SCOPED_TRACE(dir + name);
            const Wav w = ReadWav(dir + name);
            ASSERT_TRUE(w.ok);
            EXPECT_EQ(w.format, 1);
            EXPECT_EQ(w.channels, 1);
            EXPECT_EQ(w.rate, 22050);
            EXPECT_EQ(w.bits, 16);
            EXPECT_GE(w.seconds, 0.3);
            EXPECT_LE(w.seconds, 1.7);
            const std::optional<int> key = ClipKey(name);
            ASSERT_TRUE(key);
            if (*key <= 9) {
                EXPECT_LE(w.seconds, 0.7) << "a second would be skipped";
            }
        }
        // Both were read as valid clips above, so this cannot pass on two empty results.
        EXPECT_EQ(ReadFile(dir + "1- .wav"), ReadFile(dir + "1-0.wav"));
    }
}

TEST(SoundDataTest, SoundsAndClipsLieBesideTheProgram) {
    for (const char* name : {"Bang.wav", "sparcle.wav", "apert.wav", "startup.wav"}) {
        const Wav w = ReadWav(std::string(TEMPARIX_BIN_DIR) + "/" + name);
        EXPECT_TRUE(w.ok) << name;
        EXPECT_GT(w.seconds, 0.1) << name;
        EXPECT_LT(w.seconds, 2.0) << name;
    }
    // One clip from each folder stands for the rest; it shows that "en" is nested inside "speaker"
    // here too.
    EXPECT_TRUE(ReadWav(std::string(TEMPARIX_BIN_DIR) + "/speaker/0-0.wav").ok);
    EXPECT_TRUE(ReadWav(std::string(TEMPARIX_BIN_DIR) + "/speaker/en/1-55.wav").ok);
}

}  // namespace
}  // namespace temparix::test
