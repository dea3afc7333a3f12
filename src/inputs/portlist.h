#pragma once

#include <string>
#include <vector>

namespace temparix {

// The serial ports present, by the paths a user picks from; found without
// opening any (opening raises DTR, which resets boards wired to it).
std::vector<std::string> ListComPorts(const std::string& root = "/");

}  // namespace temparix
