// The serial input on a pseudo-terminal whose modem lines the preloaded test
// library serves: the rules turn edges into commands, the outputs follow the
// requests, and a denied, missing or pulled device is said.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include <QCoreApplication>
#include <QTimer>

#include "clock/commandfixture.h"
#include "fakes/language.h"
#include "fakes/modemlines.h"
#include "fakes/tempdir.h"
#include "inputs/serialinput.h"
#include "inputs/serialport.h"
#include "inputs/servedtty.h"
#include "log/eventlog.h"

namespace temparix::test {
namespace {

// Waits (for a real thread) until `done` holds, letting queued events run;
// false after two seconds.
template <class F>
bool Eventually(F done) {
    for (int i = 0; i < 2000; ++i) {
        QCoreApplication::processEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class SerialInputTest : public CommandTest {
  protected:
    SerialInputTest() : state(SharedLines()), tty(NewServedTty(master)) {
        settings.serialPort = tty;
        settings.dsrRule = 3;  // Start/Stop on each rising DSR
    }
    ~SerialInputTest() override {
        input.ClosePort();
        ::close(master);
    }
    bool Logged(const std::string& line) {
        const std::string text = ReadFile(dir / "Temparix.log");
        return text.find(line) != std::string::npos;
    }

    ModemLinesState* state;
    int master = -1;
    std::string tty;
    std::vector<std::string> boxes;
    bool timersAtOnce = true;  // the pauses pass at once, or on real timers
    SerialInput input{*commands, log, settings,
                      SerialInput::Hooks{[this] { return std::optional<int64_t>(counter.now); },
                                         [this](const std::string& t) { boxes.push_back(t); },
                                         [this](int ms, std::function<void()> step) {
                                             if (timersAtOnce)
                                                 step();
                                             else
                                                 QTimer::singleShot(ms, Qt::PreciseTimer,
                                                                    std::move(step));
                                         }}};
};

// The output lines the program set, change by change.
std::vector<int> OutputChanges(const ModemLinesState* state) {
    std::vector<int> out;
    for (uint32_t i = 0; i < state->changes; ++i) out.push_back(state->change[i].outputs);
    return out;
}

struct OutputCase {
    const char* name;
    bool driven;                             // i66: the line follows the clock; else i64/i65 pulse
    int polarity, line, pulseDtr, pulseRts;  // i67, i68, i64, i65
    bool runningAtOpen;
    std::vector<int> kinds;
    std::vector<int> changes;  // the outputs after each change, opening included
};

class SerialOutputTest : public SerialInputTest,
                         public ::testing::WithParamInterface<OutputCase> {};

constexpr int kDtr = TIOCM_DTR, kRts = TIOCM_RTS;

TEST_P(SerialOutputTest, LinesFollowTheRequests) {
    const OutputCase& c = GetParam();
    settings.serialOutput = c.driven;
    settings.serialOutputRising = c.polarity;
    settings.serialOutputLine = c.line;
    settings.actionDtr = c.pulseDtr;
    settings.actionRts = c.pulseRts;
    timersAtOnce = false;
    if (c.runningAtOpen) commands->StartStop();
    ASSERT_TRUE(input.OpenPort()) << (boxes.empty() ? "" : boxes.front());
    for (int kind : c.kinds) {
        input.PulseSerialLines(kind);
        // A pulse ends on its timer; let it before the next request.
        const int pulsed = c.driven ? 0 : (c.pulseDtr ? kDtr : 0) | (c.pulseRts ? kRts : 0);
        EXPECT_TRUE(Eventually([&] { return (state->outputs & pulsed) == 0; }));
    }
    EXPECT_EQ(OutputChanges(state), c.changes);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Each pulse held its lines for at least 10 ms.
    for (uint32_t i = 1; i < state->changes; ++i) {
        if (!c.driven && state->change[i].outputs < state->change[i - 1].outputs) {
            EXPECT_GE(state->change[i].ns - state->change[i - 1].ns, 10000000) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SerialOutputTest,
    ::testing::Values(
        // The chosen line follows the clock; it opens at the level of the
        // clock's state, so the first start is an edge either way round.
        OutputCase{"dtrHighWhileRunning", true, 1, 1, 0, 0, false, {1, 0, 2}, {kDtr, 0}},
        OutputCase{"rtsLowWhileRunning", true, 0, 2, 0, 0, false, {1, 2}, {kRts, 0, kRts}},
        OutputCase{"opensHighOnARunningClock", true, 1, 1, 0, 0, true, {2}, {kDtr, 0}},
        OutputCase{"lineOutOfRangeIsRts", true, 1, 7, 0, 0, false, {1}, {kRts}},
        // Pulses: both lines on from opening, the pulsed ones left off after.
        OutputCase{"pulseDtr", false, 0, 0, 1, 0, false, {0}, {kDtr | kRts, kRts}},
        OutputCase{
            "pulseBothTwice", false, 0, 0, 1, 1, false, {0, 1}, {kDtr | kRts, 0, kDtr | kRts, 0}},
        OutputCase{"nothingToPulse", false, 0, 0, 0, 0, false, {0}, {kDtr | kRts}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialInputTest, DeniedDeviceNamesItsGroupInTheProgramsLanguage) {
    state->denied = 1;
    struct stat st {};
    ASSERT_EQ(stat(tty.c_str(), &st), 0);
    const group* g = getgrgid(st.st_gid);
    ASSERT_NE(g, nullptr);
    const std::string head = "Error COM-Port " + tty + ": " + std::strerror(EACCES) + "\n";
    for (const bool inGerman : {true, false}) {
        UseLanguage(inGerman ? "deutsch" : "english");
        boxes.clear();
        input.PortRequest(1);
        EXPECT_FALSE(input.watching());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], head + (inGerman ? "Der Benutzer gehört nicht zur Gruppe \"" +
                                                   std::string(g->gr_name) + "\" des Geräts."
                                             : "The user is not in the device's group \"" +
                                                   std::string(g->gr_name) + "\"."));
        EXPECT_FALSE(input.portOpen());
    }
}

// A settings change to another device: the first is let go, the second watched.
TEST_F(SerialInputTest, AnotherDeviceAfterASettingsChange) {
    input.PortRequest(1);
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    int otherMaster = -1;
    const std::string first = tty;
    settings.serialPort = NewServedTty(otherMaster);
    state->waiting = 0;
    input.PortRequest(1);
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    Flip(state, TIOCM_DSR);
    ASSERT_TRUE(Eventually([&] { return running(); }));
    SerialPort again;
    std::string message;
    EXPECT_TRUE(again.Open(first, message)) << "the first device is free: " << message;
    input.ClosePort();
    ::close(otherMaster);
}

TEST_F(SerialInputTest, RisingDsrEdgesStartAndStopAndClosingEndsIt) {
    input.PortRequest(1);
    ASSERT_TRUE(input.watching()) << (boxes.empty() ? "" : boxes.front());
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    Flip(state, TIOCM_DSR);
    ASSERT_TRUE(Eventually([&] { return running(); }));
    Flip(state, TIOCM_DSR);  // the fall does nothing
    ASSERT_TRUE(
        Eventually([&] { return Logged("ModemStat: CTS=0, DSR=0\r\n") && state->waiting; }));
    EXPECT_TRUE(running());
    Flip(state, TIOCM_DSR);
    ASSERT_TRUE(Eventually([&] { return !running(); })) << ReadFile(dir / "Temparix.log");
    input.ClosePort();
    EXPECT_TRUE(Logged("COM-Thread-Exit."));
    Flip(state, TIOCM_DSR);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(running()) << "no serial command after closing";
    EXPECT_TRUE(boxes.empty());
}

// Pulses shorter than a pass show only in the line counters; every rising
// edge still acts, in order, however fast they come.
TEST_F(SerialInputTest, EveryRisingEdgeOfAStormActs) {
    input.PortRequest(1);
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    constexpr int kPulses = 300;
    for (int i = 0; i < kPulses; ++i) {
        Flip(state, TIOCM_DSR);
        Flip(state, TIOCM_DSR);
    }
    auto startStops = [&] {
        const std::string text = ReadFile(dir / "Temparix.log");
        int n = 0;
        for (size_t at = text.find("StartStop("); at != std::string::npos;
             at = text.find("StartStop(", at + 1))
            ++n;
        return n;
    };
    ASSERT_TRUE(Eventually([&] { return startStops() == kPulses; })) << startStops();
    EXPECT_FALSE(running()) << "an even number of Start/Stops";
    input.ClosePort();
    EXPECT_TRUE(Logged("COM-Thread-Exit."));
}

TEST_F(SerialInputTest, PortThatCannotBeOpenedSaysSoAndWatchesNothing) {
    settings.serialPort = "/dev/null";
    input.PortRequest(1);
    EXPECT_FALSE(input.watching());
    EXPECT_FALSE(input.portOpen());
    EXPECT_EQ(boxes, std::vector<std::string>{std::string("Error COM-Port /dev/null: ") +
                                              std::strerror(ENOTTY)});
}

TEST_F(SerialInputTest, PulledDeviceIsReportedOnceAndTheClockRunsOn) {
    input.PortRequest(1);
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    commands->StartStop();
    state->unplugged = 1;
    ASSERT_TRUE(Eventually([&] { return !input.watching() && !boxes.empty(); }));
    EXPECT_EQ(boxes,
              std::vector<std::string>{std::string("WaitCommEvent failed: ") + std::strerror(EIO)});
    EXPECT_TRUE(running());
}

}  // namespace
}  // namespace temparix::test
