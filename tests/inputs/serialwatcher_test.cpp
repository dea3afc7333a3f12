// The watcher on a pseudo-terminal whose modem lines the preloaded test
// library serves: flips become readings in order, closing interrupts the
// wait, a pulled device ends the watcher.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include <QCoreApplication>

#include "clock/commandfixture.h"
#include "fakes/modemlines.h"
#include "fakes/tempdir.h"
#include "inputs/serialinput.h"
#include "inputs/serialport.h"
#include "inputs/serialwatcher.h"
#include "log/eventlog.h"

namespace temparix::test {
namespace {

// The library maps its state file once per process: one file for all tests,
// made before the first of them and cleared for each.
ModemLinesState* SharedLines() {
    static ModemLinesState* state = [] {
        static TempDir dir;
        WriteFile(dir / "state", std::string(sizeof(ModemLinesState), '\0'));
        const int fd = ::open((dir / "state").c_str(), O_RDWR);
        auto* s = static_cast<ModemLinesState*>(
            mmap(nullptr, sizeof(ModemLinesState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        ::close(fd);
        setenv("MODEMLINES_STATE", (dir / "state").c_str(), 1);
        return s;
    }();
    state->inputs = 0;
    state->outputs = 0;
    state->dsr = 0;
    state->cts = 0;
    state->unplugged = 0;
    state->waiting = 0;
    return state;
}

// A fresh pseudo-terminal whose lines the library serves; its master end.
std::string NewServedTty(int& master) {
    char name[256];
    int slave = -1;
    openpty(&master, &slave, name, nullptr, nullptr);
    ::close(slave);
    setenv("MODEMLINES_TTY", name, 1);
    return name;
}

void Flip(ModemLinesState* state, int line) {
    state->inputs ^= line;
    (line == TIOCM_DSR ? state->dsr : state->cts)++;
}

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

class SerialWatcherTest : public ::testing::Test {
  protected:
    SerialWatcherTest() : state(SharedLines()), tty(NewServedTty(master)) { log.setEnabled(true); }
    ~SerialWatcherTest() override {
        watcher.Stop();
        ::close(master);
    }

    SerialPort& Open() {
        std::string message;
        EXPECT_TRUE(port.Open(tty, message)) << message;
        return port;
    }
    void Flip(int line) { test::Flip(state, line); }
    size_t Readings() {
        std::lock_guard<std::mutex> lock(mutex);
        return readings.size();
    }
    std::vector<std::string> Log() {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(dir / "Temparix.log"));
        std::string line;
        while (std::getline(in, line)) lines.push_back(line.substr(25, line.size() - 26));
        return lines;
    }

    TempDir dir;
    ModemLinesState* state;
    int master = -1;
    std::string tty;
    SerialPort port;
    EventLog log{dir.path(), dir / "state-dir"};
    std::mutex mutex;
    std::vector<std::pair<ModemReading, SerialWatcher::Moment>> readings;
    std::vector<std::string> reports;
    int64_t clock = 0;
    SerialWatcher watcher{log, [this] { return SerialWatcher::Moment(clock += 1); },
                          [this](ModemReading r, SerialWatcher::Moment moment) {
                              std::lock_guard<std::mutex> lock(mutex);
                              readings.emplace_back(r, moment);
                          },
                          [this](const std::string& text) {
                              std::lock_guard<std::mutex> lock(mutex);
                              reports.push_back(text);
                          }};
};

TEST_F(SerialWatcherTest, FlipsBecomeReadingsInOrderWithTheirEdgesMoment) {
    watcher.Start(Open());
    ASSERT_TRUE(Eventually([&] { return Readings() == 1 && state->waiting; }));
    Flip(TIOCM_DSR);
    ASSERT_TRUE(Eventually([&] { return Readings() == 2 && state->waiting; }));
    Flip(TIOCM_CTS);
    ASSERT_TRUE(Eventually([&] { return Readings() == 3 && state->waiting; }));
    watcher.Stop();
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_FALSE(readings[0].first.dsr);
    EXPECT_TRUE(readings[1].first.dsr);
    EXPECT_FALSE(readings[1].first.cts);
    EXPECT_TRUE(readings[2].first.dsr && readings[2].first.cts);
    EXPECT_LT(readings[0].second, readings[1].second);
    EXPECT_LT(readings[1].second, readings[2].second);
    const auto lines = Log();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "COM-Thread-Start.");
    EXPECT_EQ(lines[1], "Waiting for COM-Event...");
    EXPECT_EQ(lines[2], "IO pending...");
    EXPECT_EQ(lines[3], "COM-Event!, mask=00000010, cancel=0");
    EXPECT_EQ(lines[6], "COM-Event!, mask=00000008, cancel=0");
    EXPECT_EQ(lines[lines.size() - 2], "COM-Event!, mask=00000000, cancel=1");
    EXPECT_EQ(lines.back(), "COM-Thread-Exit.");
}

TEST_F(SerialWatcherTest, StopInterruptsTheWaitAndClosesThePort) {
    const int fd = Open().fd();
    watcher.Start(port);
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    watcher.Stop();
    EXPECT_FALSE(watcher.running());
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
    EXPECT_FALSE(port.isOpen());
    Flip(TIOCM_DSR);
    EXPECT_EQ(Readings(), 1u) << "nothing after the end";
    EXPECT_EQ(Log().back(), "COM-Thread-Exit.");
    // The same device opens again at once.
    SerialPort again;
    std::string message;
    EXPECT_TRUE(again.Open(tty, message)) << message;
}

TEST_F(SerialWatcherTest, PulledDeviceEndsTheWatcherWithOneReport) {
    watcher.Start(Open());
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    state->unplugged = 1;
    ASSERT_TRUE(Eventually([&] { return !watcher.running(); }));
    EXPECT_EQ(reports,
              std::vector<std::string>{std::string("WaitCommEvent failed: ") + std::strerror(EIO)});
    EXPECT_EQ(Log().back(), "COM-Thread-Exit.");
    EXPECT_EQ(Readings(), 1u);
}

// The whole input on the window's side: the port the settings name, the
// watcher, and each reading's commands run from the event loop.
class SerialInputTest : public CommandTest {
  protected:
    SerialInputTest() : state(SharedLines()), tty(NewServedTty(master)) {
        settings.i40 = tty;
        settings.i42 = 3;  // Start/Stop on each rising DSR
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
    SerialInput input{*commands, log, settings,
                      SerialInput::Hooks{[this] { return std::optional<int64_t>(counter.now); },
                                         [this](const std::string& t) { boxes.push_back(t); },
                                         [](int, std::function<void()> step) { step(); }}};
};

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
    settings.i40 = "/dev/null";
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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
