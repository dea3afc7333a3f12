#include "outputs/poweroff_win32.h"

#include <windows.h>

#include <cstdio>
#include <memory>

namespace temparix {

namespace {

std::string ErrorIn(unsigned long error, const char* where) {
    char text[96];
    std::snprintf(text, sizeof text, "Error %lu in %s", error, where);
    return text;
}

}  // namespace

std::vector<std::string> PowerOffWindows(const PowerOffSteps& steps) {
    std::vector<std::string> said;
    const unsigned long opened = steps.openToken();
    // A system without access tokens (ERROR_CALL_NOT_IMPLEMENTED) goes on silently.
    if (opened != 0 && opened != ERROR_CALL_NOT_IMPLEMENTED)
        said.push_back(ErrorIn(opened, "OpenProcessToken()"));
    if (opened == 0) {
        if (const unsigned long e = steps.lookupPrivilege(); e != 0)
            said.push_back(ErrorIn(e, "LookupPrivilege()"));
        else if (const unsigned long e2 = steps.enablePrivilege(); e2 != 0)
            said.push_back(ErrorIn(e2, "AdjustTokenPrivilege()"));
        steps.closeToken();
    }
    if (const unsigned long e = steps.exitWindows(); e != 0)
        said.push_back(ErrorIn(e, "ExitWindowsEx"));
    return said;
}

PowerOffSteps PowerOffSteps::System() {
    struct State {
        HANDLE token = nullptr;
        LUID privilege{};
    };
    auto state = std::make_shared<State>();
    PowerOffSteps steps;
    steps.openToken = [state]() -> unsigned long {
        return OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                                &state->token)
                   ? 0
                   : GetLastError();
    };
    steps.lookupPrivilege = [state]() -> unsigned long {
        return LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &state->privilege)
                   ? 0
                   : GetLastError();
    };
    steps.enablePrivilege = [state]() -> unsigned long {
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Luid = state->privilege;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (!AdjustTokenPrivileges(state->token, FALSE, &privileges, 0, nullptr, nullptr))
            return GetLastError();
        // It says yes also when the token does not hold the privilege.
        const DWORD error = GetLastError();
        return error == ERROR_NOT_ALL_ASSIGNED ? error : 0;
    };
    steps.closeToken = [state] {
        if (state->token) CloseHandle(state->token);
        state->token = nullptr;
    };
    steps.exitWindows = []() -> unsigned long {
        return ExitWindowsEx(EWX_SHUTDOWN, 0) ? 0 : GetLastError();
    };
    return steps;
}

}  // namespace temparix
