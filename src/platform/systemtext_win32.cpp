/*
 * Turns Windows error codes and HRESULTs into UTF-8 text for messages, with ResultText putting the
 * number in front of what SystemText finds.
 */
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "platform/systemtext.h"

namespace temparix {

std::string SystemText(unsigned long code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and
    // LocalFree. Inserts are ignored because no arguments are passed for placeholders such as %1.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8 = n ? Utf8Of(std::filesystem::path(std::wstring(text, n))) : std::string();
    if (text) LocalFree(text);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' '))
        utf8.pop_back();
    return utf8;
}

std::string ResultText(long result) {
    char code[48];
    std::snprintf(code, sizeof code, "Error 0x%08lx", static_cast<unsigned long>(result));
    const std::string text = SystemText(static_cast<unsigned long>(result));
    // A code without a description gives the number alone, with no colon.
    return text.empty() ? code : std::string(code) + ": " + text;
}

}  // namespace temparix
