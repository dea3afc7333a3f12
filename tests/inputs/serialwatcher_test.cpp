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

#include "fakes/modemlines.h"
#include "fakes/tempdir.h"
#include "inputs/serialport.h"
#include "inputs/serialwatcher.h"
#include "log/eventlog.h"

namespace temparix::test {
namespace {

class SerialWatcherTest : public ::testing::Test {
  protected:
    // The library maps its state file once per process: one file for all tests.
    static void SetUpTestSuite() {
        stateDir = new TempDir;
        WriteFile(*stateDir / "state", std::string(sizeof(ModemLinesState), '\0'));
        const int fd = ::open((*stateDir / "state").c_str(), O_RDWR);
        state = static_cast<ModemLinesState*>(
            mmap(nullptr, sizeof(ModemLinesState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        ::close(fd);
        setenv("MODEMLINES_STATE", (*stateDir / "state").c_str(), 1);
    }
    static void TearDownTestSuite() {
        munmap(state, sizeof(ModemLinesState));
        delete stateDir;
    }

    SerialWatcherTest() {
        state->inputs = 0;
        state->outputs = 0;
        state->dsr = 0;
        state->cts = 0;
        state->unplugged = 0;
        state->waiting = 0;
        char name[256];
        int slave = -1;
        openpty(&master, &slave, name, nullptr, nullptr);
        ::close(slave);
        tty = name;
        setenv("MODEMLINES_TTY", name, 1);
        log.setEnabled(true);
    }
    ~SerialWatcherTest() override {
        watcher.Stop();
        ::close(master);
    }

    // Waits (for a real thread) until `done` holds; false after two seconds.
    template <class F>
    static bool Eventually(F done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    int Open() {
        SerialPort port;
        std::string message;
        EXPECT_TRUE(port.Open(tty, message)) << message;
        return port.Release();
    }
    void Flip(int line) {
        state->inputs ^= line;
        (line == TIOCM_DSR ? state->dsr : state->cts)++;
    }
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

    static inline TempDir* stateDir = nullptr;
    static inline ModemLinesState* state = nullptr;
    TempDir dir;
    int master = -1;
    std::string tty;
    EventLog log{dir.path(), dir / "state-dir"};
    std::mutex mutex;
    std::vector<std::pair<ModemReading, double>> readings;
    std::vector<std::string> reports;
    double clock = 0;
    SerialWatcher watcher{log, [this] { return clock += 1; },
                          [this](ModemReading r, double moment) {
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
    const int fd = Open();
    watcher.Start(fd);
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    watcher.Stop();
    EXPECT_FALSE(watcher.running());
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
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

}  // namespace
}  // namespace temparix::test
