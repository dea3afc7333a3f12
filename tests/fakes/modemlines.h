#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

// The state a test shares with the modem-line library preloaded into the
// program (tests/fakes/modemlines.cpp): a file of this layout, mapped by both.
struct ModemLinesState {
    std::atomic<int> inputs;       // TIOCM_DSR | TIOCM_CTS as the test sets them
    std::atomic<int> outputs;      // TIOCM_DTR | TIOCM_RTS as the program sets them
    std::atomic<uint32_t> dsr;     // changes of DSR so far
    std::atomic<uint32_t> cts;     // changes of CTS so far
    std::atomic<int> unplugged;    // every modem-line call fails with EIO
    std::atomic<int> waiting;      // a TIOCMIWAIT is blocked right now
    std::atomic<int> denied;       // opening the terminal fails with EACCES
    std::atomic<int> statusError;  // reading the lines (TIOCMGET) alone fails with this error
    // CLOCK_MONOTONIC in ns when a wait (TIOCMIWAIT) last returned for a
    // change: the earliest the program can learn of an edge.
    std::atomic<int64_t> lastWake;

    // Each change of the outputs, in order: CLOCK_MONOTONIC time and the new
    // lines; entry i sits at change[i % kChanges].
    static constexpr uint32_t kChanges = 1024;
    struct OutputChange {
        int64_t ns;
        int outputs;
    };
    std::atomic<uint32_t> changes;
    OutputChange change[kChanges];
    // Counts every flip and unplugging, each followed by a wake of the
    // waits on it (a futex): a wait returns as soon as the kernel's would,
    // not at its next look. A test that sets the counts by hand is seen
    // within a look's step all the same.
    std::atomic<uint32_t> flips;
};

// After a change of the lines: every wait looks at once.
inline void WakeModemLineWaits(ModemLinesState* s) {
    s->flips++;
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&s->flips), FUTEX_WAKE, INT32_MAX, nullptr,
              nullptr, 0);
}

// Waits until `flips` is no longer `seen` or `step` passed; false on a signal.
inline bool WaitForModemLines(ModemLinesState* s, uint32_t seen, const timespec& step) {
    const long r = ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&s->flips), FUTEX_WAIT, seen,
                             &step, nullptr, 0);
    return r == 0 || errno != EINTR;
}
