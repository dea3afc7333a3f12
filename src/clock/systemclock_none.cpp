// Where the system does not say whether a time service keeps its clock
// (Windows here): the station learns the offset from round trips alone.

#include "clock/systemclock.h"

namespace temparix {

std::optional<SystemClockReading> ReadSystemClock() {
    return std::nullopt;
}

}  // namespace temparix
