// The user's Run key (HKEY_CURRENT_USER, SOFTWARE\Microsoft\Windows\CurrentVersion\Run),
// value "Temparix", the quoted program path and "-hide"
// when on, the empty string when off. The value is never deleted; any text
// in it counts as on, whoever wrote it.

#include <windows.h>

#include <filesystem>
#include <vector>

#include "outputs/autostart.h"
#include "platform/files.h"

namespace temparix {
namespace {

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kValue[] = L"Temparix";

class RunKeyAutostart final : public Autostart {
  public:
    bool IsOn() const override {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return false;
        DWORD type = 0, size = 0;
        const LSTATUS status = RegQueryValueExW(key, kValue, nullptr, &type, nullptr, &size);
        RegCloseKey(key);
        // A value of another kind is no command the session could start.
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
        return size > sizeof(wchar_t);  // more than the terminating NUL
    }

    bool Set(bool on, const std::string& programPath) override {
        std::wstring command;
        if (on) {
            if (programPath.find_first_of("\"\r\n") != std::string::npos) return false;
            command = L"\"" + PathOf(programPath).wstring() + L"\" -hide";
        }
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        const LSTATUS status =
            RegSetValueExW(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }
};

}  // namespace

std::unique_ptr<Autostart> Autostart::ForSession() {
    return std::make_unique<RunKeyAutostart>();
}

}  // namespace temparix
