#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "inputs/adapter.h"
#include "inputs/adapterloader.h"
#include "platform/files.h"
#include "platform/systemtext.h"

namespace temparix {
namespace {

bool IsAbsolute(const std::string& name) {
    // "C:\...", "C:/...", "\\server\share\..." and "\..." from the drive's root.
    return (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) ||
           (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

std::string ErrorText(DWORD error) {
    char number[32];
    std::snprintf(number, sizeof number, "Error %lu", static_cast<unsigned long>(error));
    const std::string text = SystemText(error);
    return text.empty() ? number : std::string(number) + ": " + text;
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
    if (!module) error = path + ": " + ErrorText(failure);
    return module;
}

void CloseAdapterLibrary(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}

}  // namespace temparix
