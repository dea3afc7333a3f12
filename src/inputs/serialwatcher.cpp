#include "inputs/serialwatcher.h"

#include <linux/serial.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "log/eventlog.h"

namespace temparix {
namespace {

// The signal that interrupts the watcher's wait; its handler does nothing,
// and without SA_RESTART the wait returns EINTR.
constexpr int kWakeSignal = SIGUSR2;

void InstallWakeHandler() {
    static const bool installed = [] {
        struct sigaction sa {};
        sa.sa_handler = [](int) {};
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        return sigaction(kWakeSignal, &sa, nullptr) == 0;
    }();
    (void)installed;
}

bool PortGone(int error) {
    return error == EIO || error == ENODEV || error == ENXIO;
}

}  // namespace

SerialWatcher::SerialWatcher(EventLog& log, std::function<Moment()> now, Deliver deliver,
                             std::function<void(const std::string&)> report)
    : log_(log), now_(std::move(now)), deliver_(std::move(deliver)), report_(std::move(report)) {
    InstallWakeHandler();
}

SerialWatcher::~SerialWatcher() {
    Stop();
}

void SerialWatcher::Start(SerialPort& port) {
    Stop();
    cancel_ = false;
    ended_ = false;
    thread_ = std::thread([this, &port] { Run(port); });
}

void SerialWatcher::Stop() {
    if (!thread_.joinable()) return;
    cancel_ = true;
    // A signal landing just before the wait starts would be lost: repeat it
    // until the thread has ended.
    while (!ended_) {
        pthread_kill(thread_.native_handle(), kWakeSignal);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
}

void SerialWatcher::Run(SerialPort& port) {
    const int fd = static_cast<int>(port.handle());
    // Only the wake signal reaches this thread.
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, kWakeSignal);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    // An edge's moment is read as this thread wakes for it: where the
    // system allows it (a limit for real-time priority, as many give their
    // audio users), the thread runs ahead of ordinary ones, so a busy
    // machine wakes it late less often. It only ever waits or reads.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);

    log_.LogEvent("COM-Thread-Start.");
    Moment moment = now_();
    bool havePrevious = false;
    ModemReading previous;
    serial_icounter_struct seen{};  // the line counters as of the last reading handed over
    bool statusFailing = false;     // one log line per run of failed readings
    for (;;) {
        serial_icounter_struct counts{};
        const bool counted = ioctl(fd, TIOCGICOUNT, &counts) == 0;
        int lines = 0;
        if (ioctl(fd, TIOCMGET, &lines) != 0) {
            // No reading is no reading of 0: nothing acts on it.
            const int error = errno;
            if (PortGone(error)) {
                report_(std::string("WaitCommEvent failed: ") + std::strerror(error));
                break;
            }
            if (!statusFailing)
                log_.LogEvent("GetCommModemStatus 2 failed: %s", std::strerror(error));
            statusFailing = true;
        } else if (!cancel_) {
            statusFailing = false;
            const ModemReading now{(lines & TIOCM_CTS) != 0, (lines & TIOCM_DSR) != 0};
            // A pulse shorter than a pass shows only in the counters: hand
            // over the readings it implies, one change at a time.
            if (havePrevious && counted) {
                int dsr = counts.dsr - seen.dsr, cts = counts.cts - seen.cts;
                if ((dsr % 2 == 1) != (now.dsr != previous.dsr)) ++dsr;
                if ((cts % 2 == 1) != (now.cts != previous.cts)) ++cts;
                ModemReading step = previous;
                while (dsr > 1 || cts > 1) {
                    if (dsr > 1) step.dsr = !step.dsr, --dsr;
                    if (cts > 1) step.cts = !step.cts, --cts;
                    deliver_(step, moment);
                }
            }
            deliver_(now, moment);
            previous = now;
            havePrevious = true;
            if (counted) seen = counts;
        }
        if (cancel_) {
            log_.LogEvent("COM-Event!, mask=%08X, cancel=%d", 0, 1);
            break;
        }
        // Counters that moved since the reading: the wait would miss that change.
        serial_icounter_struct before{};
        const bool recounted = ioctl(fd, TIOCGICOUNT, &before) == 0;
        unsigned mask = 0;
        if (recounted && counted && (before.dsr != counts.dsr || before.cts != counts.cts)) {
            moment = now_();
            if (before.dsr != counts.dsr) mask |= 0x10;
            if (before.cts != counts.cts) mask |= 0x08;
            log_.LogEvent("COM-Event!, mask=%08X, cancel=%d", mask, 0);
            continue;
        }
        log_.LogEvent("Waiting for COM-Event...");
        log_.LogEvent("IO pending...");
        const int result = ioctl(fd, TIOCMIWAIT, TIOCM_DSR | TIOCM_CTS);
        const int error = errno;
        moment = now_();  // the edge's moment, first thing
        if (result != 0) {
            if (error == EINTR) {
                if (cancel_) {
                    log_.LogEvent("COM-Event!, mask=%08X, cancel=%d", 0, 1);
                    break;
                }
                continue;
            }
            report_(std::string("WaitCommEvent failed: ") + std::strerror(error));
            break;
        }
        serial_icounter_struct after{};
        if (recounted && ioctl(fd, TIOCGICOUNT, &after) == 0) {
            if (after.dsr != before.dsr) mask |= 0x10;
            if (after.cts != before.cts) mask |= 0x08;
        }
        log_.LogEvent("COM-Event!, mask=%08X, cancel=%d", mask, cancel_ ? 1 : 0);
    }
    port.Close();
    log_.LogEvent("COM-Thread-Exit.");
    ended_ = true;
}

}  // namespace temparix
