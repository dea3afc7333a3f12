// The watcher on a pseudo-terminal whose modem lines the preloaded test
// library serves: flips become readings in order, closing interrupts the
// wait, a pulled device ends the watcher. No Qt: this runs under
// ThreadSanitizer too.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "inputs/serialport.h"
#include "inputs/serialwatcher.h"
#include "inputs/servedtty.h"
#include "log/eventlog.h"

namespace temparix::test {
namespace {

// Waits (for a real thread) until `done` holds; false after two seconds.
template <class F>
bool Eventually(F done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, for a condition that came true during the final sleep.
    return done();
}

class SerialWatcherTest : public ::testing::Test {
  protected:
    SerialWatcherTest() : state(SharedLines()), tty(NewServedTty(master)) { log.setEnabled(true); }
    ~SerialWatcherTest() override {
        // The watcher ends before its terminal's master is closed, so it does not see a hang-up.
        // Clearing the status error keeps one test's failure from outlasting it.
        watcher.Stop();
        state->statusError = 0;
        ::close(master);
    }

    SerialPort& Open() {
        std::string message;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
        // reference.
        EXPECT_TRUE(port.Open(tty, message)) << message;
        return port;
    }
    // The qualification is needed: this member hides the free function of the same name.
    void Flip(int line) { test::Flip(state, line); }
    size_t Readings() {
        // The watcher's callback appends from its own thread, so the size is read under the same
        // lock.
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
    // Must stand before tty: members are initialised in declaration order, and a later -1 would
    // overwrite the descriptor that NewServedTty stores here.
    int master = -1;
    std::string tty;
    SerialPort port;
    EventLog log{dir.path(), dir / "state-dir"};
    std::mutex mutex;
    std::vector<std::pair<ModemReading, SerialWatcher::Moment>> readings;
    std::vector<std::string> reports;
    int64_t clock = 0;
    // Declared last and so destroyed first, while the port, log, mutex and vectors it uses still
    // exist. The fake clock goes up by one at each call, so a later moment is strictly greater.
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
    // The first reading comes without a flip, as the starting state. Waiting for the next wait as
    // well gives each flip a pass of its own, which the log indexes below rely on.
    ASSERT_TRUE(Eventually([&] { return Readings() == 1 && state->waiting; }));
    Flip(TIOCM_DSR);
    ASSERT_TRUE(Eventually([&] { return Readings() == 2 && state->waiting; }));
    Flip(TIOCM_CTS);
    ASSERT_TRUE(Eventually([&] { return Readings() == 3 && state->waiting; }));
    watcher.Stop();
    // Nothing is appended after Stop(), so the vector is read without the lock from here on.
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
    // A pass logs three lines, waiting, pending and event, so the events stand at 3 and 6. The
    // mask tells what ended the wait: 10 for DSR, 8 for CTS, and 0 with cancel=1 for Stop().
    EXPECT_EQ(lines[3], "COM-Event!, mask=00000010, cancel=0");
    EXPECT_EQ(lines[6], "COM-Event!, mask=00000008, cancel=0");
    EXPECT_EQ(lines[lines.size() - 2], "COM-Event!, mask=00000000, cancel=1");
    EXPECT_EQ(lines.back(), "COM-Thread-Exit.");
}

TEST_F(SerialWatcherTest, StopInterruptsTheWaitAndClosesThePort) {
    // Taken before the start, as Stop() closes the port and the number is needed afterwards to ask
    // the system about it.
    const int fd = static_cast<int>(Open().handle());
    watcher.Start(port);
    ASSERT_TRUE(Eventually([&] { return state->waiting.load() == 1; }));
    watcher.Stop();
    EXPECT_FALSE(watcher.running());
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
    EXPECT_FALSE(port.isOpen());
    Flip(TIOCM_DSR);
    // The one reading is the starting state; the flip after Stop() adds none.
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
    // The watcher ends by itself here, without Stop(). The destructor still calls Stop() later, so
    // that call must also work on a watcher that has ended.
    ASSERT_TRUE(Eventually([&] { return !watcher.running(); }));
    EXPECT_EQ(reports,
              std::vector<std::string>{std::string("WaitCommEvent failed: ") + std::strerror(EIO)});
    EXPECT_EQ(Log().back(), "COM-Thread-Exit.");
    EXPECT_EQ(Readings(), 1u);
}

TEST_F(SerialWatcherTest, FailedReadingsAreNoReadingsAndLoggedOncePerRun) {
    watcher.Start(Open());
    ASSERT_TRUE(Eventually([&] { return Readings() == 1 && state->waiting; }));
    auto failures = [&] {
        const auto lines = Log();
        return std::count(lines.begin(), lines.end(),
                          std::string("GetCommModemStatus 2 failed: ") + std::strerror(EINVAL));
    };
    state->statusError = EINVAL;
    for (int i = 0; i < 3; ++i) {
        Flip(TIOCM_DSR);
        // The count stays at 1 through all three flips: only the first failure of a run is logged.
        ASSERT_TRUE(Eventually([&] { return failures() == 1 && state->waiting; }));
    }
    state->statusError = 0;
    Flip(TIOCM_CTS);
    // A good reading ends the run of failures, so the next failure is logged anew and the count
    // goes from 1 to 2.
    ASSERT_TRUE(Eventually([&] { return Readings() >= 2 && state->waiting; }));
    state->statusError = EINVAL;
    Flip(TIOCM_CTS);
    ASSERT_TRUE(Eventually([&] { return failures() == 2; })) << "a new run is logged again";
    watcher.Stop();
    EXPECT_TRUE(reports.empty()) << "a failed reading is no report and no end";
}

// The whole input on the window's side: the port the settings name, the
// watcher, and each reading's commands run from the event loop.
}  // namespace
}  // namespace temparix::test
