#pragma once

#include <atomic>
#include <cstdint>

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
};
