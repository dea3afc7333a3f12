#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "inputs/adapter.h"
#include "inputs/adapterloader.h"
#include "platform/files.h"

namespace temparix {
namespace {

bool IsAbsolute(const std::string& name) {
    // "C:\...", "C:/...", "\\server\share\..." and "\..." from the drive's root.
    return (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) ||
           (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8 = n ? Utf8Of(std::filesystem::path(std::wstring(text, n))) : std::string();
    if (text) LocalFree(text);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' '))
        utf8.pop_back();
    char number[32];
    std::snprintf(number, sizeof number, "Error %lu", static_cast<unsigned long>(error));
    return utf8.empty() ? number : std::string(number) + ": " + utf8;
}

}  // namespace

std::string AdapterPath(const std::string& name, const std::string& programDir) {
    if (name.empty() || IsAbsolute(name)) return name;
    const std::string beside = programDir + "\\" + name;
    std::error_code error;
    if (name.find_first_of("\\/") != std::string::npos ||
        std::filesystem::exists(PathOf(beside), error))
        return beside;
    return name;
}

void* OwnSymbol(void* handle, const char* name) {
    // A module's exports are its own: GetProcAddress looks in no other.
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void* OpenAdapterLibrary(const std::string& path, std::string& error) {
    // A path loads with the libraries beside it; a bare name from the
    // program's folder and the system's, never from the working folder.
    const DWORD search = IsAbsolute(path)
                             ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
                             : LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
    // No box of the system's when a library or one it needs is missing.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExW(PathOf(path).c_str(), nullptr, search);
    const DWORD failure = module ? 0 : GetLastError();
    SetErrorMode(previous);
    if (!module) error = path + ": " + SystemText(failure);
    return module;
}

void CloseAdapterLibrary(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}

}  // namespace temparix
