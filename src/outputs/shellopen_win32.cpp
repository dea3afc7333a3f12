#include "outputs/shellopen_win32.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/files.h"

namespace temparix {

int OpenThroughShell(const std::string& path, void* ownerWindow) {
    const std::wstring wide = PathOf(path).native();
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        static_cast<HWND>(ownerWindow), nullptr, wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Above 32 is success; below, the shell's own error codes.
    return result > 32 ? 0 : static_cast<int>(result == 0 ? ERROR_OUTOFMEMORY : result);
}

}  // namespace temparix
