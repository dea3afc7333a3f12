// The uninstallation's Windows steps: the shortcuts, the settings key and
// the uninstall entry, and the self-deletion through a temporary copy that
// the system deletes when its last handle goes.

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "settings/windowsregistry.h"
#include "setup/installsteps.h"
#include "setup/setupfiles.h"
#include "setup/uninstaller.h"

namespace temparix::setup {

namespace {

std::wstring Wide(const std::string& utf8) {
    return PathOf(utf8).wstring();
}

std::wstring ClassesText(const std::wstring& key) {
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return std::wstring();
    return value;
}

// A path in its long form with the system's separators, to compare two.
std::wstring LongPath(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    wchar_t full[MAX_PATH * 2];
    const DWORD n = GetLongPathNameW(path.c_str(), full, MAX_PATH * 2);
    return n > 0 && n < MAX_PATH * 2 ? std::wstring(full, n) : path;
}

// The automation class the installed program registers at every start
// ("<product>.Control"): when its server is a program in this folder, that
// program removes its own registration; another copy's stays.
void UnregisterAutomation(const std::string& product, const std::string& folder) {
    const std::wstring id = ClassesText(Wide(product + ".Control") + L"\\CLSID");
    if (id.empty()) return;
    const std::wstring command = ClassesText(L"CLSID\\" + id + L"\\LocalServer32");
    const std::wstring suffix = L" /Automation";
    if (command.size() <= suffix.size() ||
        command.compare(command.size() - suffix.size(), suffix.size(), suffix) != 0)
        return;
    std::wstring program = command.substr(0, command.size() - suffix.size());
    if (program.size() > 1 && program.front() == L'"' && program.back() == L'"')
        program = program.substr(1, program.size() - 2);
    program = LongPath(program);
    const size_t slash = program.find_last_of(L"\\/");
    if (slash == std::wstring::npos ||
        CompareStringOrdinal(program.substr(0, slash).c_str(), -1, LongPath(Wide(folder)).c_str(),
                             -1, TRUE) != CSTR_EQUAL ||
        GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    std::wstring line = L"\"" + program + L"\" /UnregServer";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return;
    WaitForSingleObject(started.hProcess, 30000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

}  // namespace

void Uninstall(const std::string& product, const std::string& folder, const SetupPlaces& places,
               SetupUi& ui) {
    ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "Deinstallation starten...")));
    SetCurrentDirectoryW(Wide(folder).c_str());
    if (!product.empty()) UnregisterAutomation(product, folder);
    RemoveInstalledFiles(folder, ui);

    RemoveFile(places.desktopFolder + "\\" + product + ".lnk");
    RemoveFile(places.applicationsFolder + "\\" + product + ".lnk");
    // The standard profile's settings; the other profiles and the language stay.
    if (!product.empty()) WindowsRegistry().DeleteKey("Software\\Brandolimex\\" + product);
    char key[512];
    std::snprintf(key, sizeof key, kUninstallKeyFormat, product.c_str());
    if (!product.empty())
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            RegDeleteTreeW(root, Wide(key).c_str());
    ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "Deinstallation abgeschlossen.")));
}

bool StartSelfDeletion(const std::string& self) {
    wchar_t temporary[MAX_PATH], copy[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, temporary) || !GetTempFileNameW(temporary, L"Del", 0, copy))
        return false;
    const std::wstring program = Wide(self);
    if (!CopyFileW(program.c_str(), copy, FALSE)) {
        DeleteFileW(copy);
        return false;
    }
    // The copy goes when its last handle does: the one handed to it below.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE file = CreateFileW(copy, 0, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                              OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    HANDLE me = OpenProcess(SYNCHRONIZE, TRUE, GetCurrentProcessId());
    wchar_t line[3 * MAX_PATH + 64];
    std::swprintf(line, sizeof line / sizeof line[0], L"\"%ls\" /d %lld \"%ls\"", copy,
                  static_cast<long long>(reinterpret_cast<intptr_t>(me)), program.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const bool ok = me && CreateProcessW(copy, line, nullptr, nullptr, TRUE, 0, nullptr, temporary,
                                         &startup, &started);
    if (ok) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
    if (me) CloseHandle(me);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!ok) DeleteFileW(copy);
    return ok;
}

void FinishSelfDeletion(long long uninstaller, const std::string& path) {
    HANDLE process = reinterpret_cast<HANDLE>(static_cast<intptr_t>(uninstaller));
    // Only an uninstaller is ever deleted this way, whatever the command line says.
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash == std::string::npos ||
        CompareStringOrdinal(Wide(name).c_str(), -1, Wide(kUninstallerName).c_str(), -1, TRUE) !=
            CSTR_EQUAL) {
        CloseHandle(process);
        return;
    }
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    DeleteFileW(Wide(path).c_str());
    // Out of the folder, so it is not in use, then the folder itself when empty.
    SetCurrentDirectoryW(L"\\");
    RemoveDirectoryW(Wide(path.substr(0, slash)).c_str());
}

}  // namespace temparix::setup
