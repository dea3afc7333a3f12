// Asking Windows to power off: the steps of the request and what each
// failure reports, with the system's calls stood in for (wine would end its
// session); and the system's own privilege steps, which are safe to take.

#include "outputs/poweroff_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace temparix::test {
namespace {

struct Case {
    const char* name;
    unsigned long open, lookup, enable, exit;
    std::vector<std::string> said;
    bool closed;  // the token was closed
};

TEST(PowerOffWindows, ReportsEachFailureAndAlwaysAsks) {
    const Case cases[] = {
        {"all well", 0, 0, 0, 0, {}, true},
        {"no tokens on this system", ERROR_CALL_NOT_IMPLEMENTED, 0, 0, 0, {}, false},
        {"token refused", 5, 0, 0, 0, {"Error 5 in OpenProcessToken()"}, false},
        {"no such privilege", 0, 1313, 0, 0, {"Error 1313 in LookupPrivilege()"}, true},
        {"privilege not held", 0, 0, 1300, 0, {"Error 1300 in AdjustTokenPrivilege()"}, true},
        {"shutdown refused", 0, 0, 0, 1115, {"Error 1115 in ExitWindowsEx"}, true},
        {"both",
         5,
         0,
         0,
         1190,
         {"Error 5 in OpenProcessToken()", "Error 1190 in ExitWindowsEx"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false, closed = false;
        PowerOffSteps steps{
            .openToken = [&] { return c.open; },
            .lookupPrivilege = [&] { return c.lookup; },
            .enablePrivilege = [&] { return c.enable; },
            .closeToken = [&] { closed = true; },
            .exitWindows =
                [&] {
                    asked = true;
                    return c.exit;
                },
        };
        EXPECT_EQ(PowerOffWindows(steps), c.said);
        EXPECT_TRUE(asked) << "the request is made whatever the privilege steps gave";
        EXPECT_EQ(closed, c.closed);
    }
}

// The system's token and privilege steps run for real (only the request
// itself is left out).
TEST(PowerOffWindows, SystemPrivilegeStepsRun) {
    PowerOffSteps steps = PowerOffSteps::System();
    steps.exitWindows = [] { return 0ul; };
    EXPECT_EQ(steps.openToken(), 0ul);
    EXPECT_EQ(steps.lookupPrivilege(), 0ul);
    const unsigned long enabled = steps.enablePrivilege();
    EXPECT_TRUE(enabled == 0 || enabled == ERROR_NOT_ALL_ASSIGNED) << enabled;
    steps.closeToken();
}

}  // namespace
}  // namespace temparix::test
