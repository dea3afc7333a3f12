// The watcher on Windows: an overlapped wait for a change of DSR or CTS
// (WaitCommEvent), the modem status read after each, every reading handed to
// the clock's thread with the moment the wait returned. Stop empties the
// port's event mask, which ends a pending wait; the watcher closes the port.

#include <windows.h>

#include <chrono>

#include "inputs/serialsystem_win32.h"
#include "inputs/serialwatcher.h"
#include "log/eventlog.h"

namespace temparix {
namespace {

constexpr DWORD kEvents = EV_CTS | EV_DSR | EV_RING | EV_RLSD;  // 0xD8

HANDLE Native(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

SerialWatcher::SerialWatcher(EventLog& log, std::function<Moment()> now, Deliver deliver,
                             std::function<void(const std::string&)> report)
    : log_(log), now_(std::move(now)), deliver_(std::move(deliver)), report_(std::move(report)) {}

SerialWatcher::~SerialWatcher() {
    Stop();
}

void SerialWatcher::Start(SerialPort& port) {
    Stop();
    cancel_ = false;
    ended_ = false;
    {
        std::lock_guard<std::mutex> lock(portLock_);
        port_ = port.handle();
    }
    thread_ = std::thread([this, &port] { Run(port); });
}

void SerialWatcher::Stop() {
    if (!thread_.joinable()) return;
    cancel_ = true;
    // An empty mask ends a pending wait; one set just before the thread's
    // next wait began would be lost, so it is repeated until the thread has
    // ended, and a wait the mask does not end is cancelled.
    for (int tries = 0; !ended_; ++tries) {
        {
            std::lock_guard<std::mutex> lock(portLock_);
            if (port_ != -1) {
                SetCommMask(Native(port_), 0);
                if (tries >= 50) CancelIoEx(Native(port_), nullptr);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
}

void SerialWatcher::Run(SerialPort& port) {
    const HANDLE handle = Native(port.handle());
    // An edge's moment is read as this thread wakes for it: it runs ahead
    // of the program's other threads and of ordinary ones elsewhere. It only
    // ever waits or reads.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    log_.LogEvent("COM-Thread-Start.");
    OVERLAPPED wait{};
    wait.hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    auto closePort = [&] {
        {
            std::lock_guard<std::mutex> lock(portLock_);
            port_ = -1;
        }
        port.Close();
    };
    if (!wait.hEvent) {
        report_("CreateEvent failed: " + SerialSystemText(GetLastError()));
        closePort();
        log_.LogEvent("COM-Thread-Exit.");
        ended_ = true;
        return;
    }
    Moment moment = now_();
    bool havePrevious = false;
    ModemReading previous;
    DWORD events = 0;  // what the last wait reported
    for (;;) {
        if (!cancel_ && !SetCommMask(handle, kEvents))
            log_.LogEvent("SetCommMask failed: %s", SerialSystemText(GetLastError()).c_str());
        DWORD status = 0;
        if (!GetCommModemStatus(handle, &status)) {
            // No reading is no reading of 0: nothing acts on it.
            log_.LogEvent("GetCommModemStatus 2 failed: %s",
                          SerialSystemText(GetLastError()).c_str());
        } else if (!cancel_) {
            const ModemReading now{(status & MS_CTS_ON) != 0, (status & MS_DSR_ON) != 0};
            // A line that changed and changed back before the status was read
            // shows only in the events: hand over the reading between.
            if (havePrevious) {
                ModemReading between = previous;
                if ((events & EV_DSR) && now.dsr == previous.dsr) between.dsr = !between.dsr;
                if ((events & EV_CTS) && now.cts == previous.cts) between.cts = !between.cts;
                if (between.dsr != previous.dsr || between.cts != previous.cts)
                    deliver_(between, moment);
            }
            deliver_(now, moment);
            previous = now;
            havePrevious = true;
        }
        if (cancel_) {
            log_.LogEvent("COM-Event!, mask=%08X, cancel=%d", 0, 1);
            break;
        }
        log_.LogEvent("Waiting for COM-Event...");
        events = 0;
        bool done = WaitCommEvent(handle, &events, &wait);
        if (!done && GetLastError() == ERROR_IO_PENDING) {
            log_.LogEvent("IO pending...");
            DWORD bytes = 0;
            done = GetOverlappedResult(handle, &wait, &bytes, TRUE);
            moment = now_();  // the edge's moment, first thing
            if (!done && !cancel_) {
                report_("GetOverlappedResult failed: " + SerialSystemText(GetLastError()));
                break;
            }
        } else {
            moment = now_();
            if (!done && !cancel_) {
                report_("WaitCommEvent failed: " + SerialSystemText(GetLastError()));
                break;
            }
        }
        log_.LogEvent("COM-Event!, mask=%08X, cancel=%d", static_cast<unsigned>(events),
                      cancel_ ? 1 : 0);
        if (cancel_ || (done && events == 0)) break;
    }
    CloseHandle(wait.hEvent);
    closePort();
    log_.LogEvent("COM-Thread-Exit.");
    ended_ = true;
}

}  // namespace temparix
