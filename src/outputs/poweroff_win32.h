#pragma once

#include <functional>
#include <string>
#include <vector>

namespace temparix {

// What asking Windows to power off takes, one system call a step, each
// giving 0 or the system's error code. A test stands in for them (under wine
// the real request would end the session).
struct PowerOffSteps {
    std::function<unsigned long()> openToken;        // the process's token, to adjust
    std::function<unsigned long()> lookupPrivilege;  // "SeShutdownPrivilege"
    std::function<unsigned long()> enablePrivilege;  // that one privilege, in the token
    std::function<void()> closeToken;
    std::function<unsigned long()> exitWindows;  // shut down, not forced, no reason
    // The system's own calls.
    static PowerOffSteps System();
};

// The steps as the program takes them for a power-off; the texts to report,
// in order ("Error %d in ExitWindowsEx", ...). The request is made whatever
// the privilege steps gave.
std::vector<std::string> PowerOffWindows(const PowerOffSteps& steps);

}  // namespace temparix
