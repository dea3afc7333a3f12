#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace temparix {

// A command a live view client sends: what, as of when, and an id that makes
// a repeat of the same request count once.
struct LiveCommandRequest {
    // "start", "stop", "startstop", "lap", "reset", "clearlaps", "direction", "preset".
    std::string command;
    // When it happened, on the server's counter in ns (the "now" of its
    // messages); none: as of its arrival.
    std::optional<int64_t> atNs;
    int64_t errorNs = 0;  // how far `atNs` may be off (a station's conversion), ns
    std::string id;       // empty: no id
    bool countUp = true;  // "direction"
    std::array<int32_t, 4> preset{0, 0, 0, 0};  // "preset": hours, minutes, seconds, hundredths
};

// What became of a command.
enum class LiveVerdict {
    Taken,     // in the journal (where it is one) and on its way to the clock
    Repeated,  // its id was taken before: nothing done again
    // Refused: its moment is before the clock's last reset, in a session
    // that is gone (a station's command held back too long).
    BeforeReset,
};

// Why a command was refused, for the answer; empty for the others.
inline const char* LiveRefusal(LiveVerdict verdict) {
    return verdict == LiveVerdict::BeforeReset ? "at: before the clock's last reset" : "";
}

}  // namespace temparix
