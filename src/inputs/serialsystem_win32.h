#pragma once

// What the serial port's and its watcher's Windows sources share.

#include <string>

namespace temparix {

// The system's text for a Windows error code, without its line end.
std::string SerialSystemText(unsigned long error);

}  // namespace temparix
