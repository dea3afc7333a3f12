// The installation's Windows steps: the program files, desktop and start
// menu folders, shortcuts as shell links, the program opened through the
// shell, the uninstall entry in the registry.

#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

#include "platform/comheld_win32.h"
#include "platform/files.h"
#include "platform/systemtext.h"
#include "setup/installer.h"
#include "setup/installsteps.h"
#include "setup/setupfiles.h"

namespace temparix::setup {

namespace {

std::wstring Wide(const std::string& utf8) {
    return PathOf(utf8).wstring();
}
std::string Utf8(const std::wstring& wide) {
    return Utf8Of(std::filesystem::path(wide));
}

// A path with the system's separators, as shortcuts and the registry keep it.
std::string Native(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) folder = Utf8(path);
    CoTaskMemFree(path);
    return folder;
}

// Whether this process runs with an administrator's rights.
bool Elevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
        elevation.TokenIsElevated;
    CloseHandle(token);
    return elevated;
}

// A shell link at `path` to `target`, started in `folder`; each failing step says so.
void MakeShortcut(const std::string& path, const std::string& target, const std::string& folder,
                  SetupUi& ui) {
    const ComForThisThread com;
    Held<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.out())))) {
        ui.Note("Error CoCreateInstance()");
        return;
    }
    if (FAILED(link->SetPath(Wide(target).c_str()))) ui.Note("Error SetPath()");
    if (FAILED(link->SetDescription(L""))) ui.Note("Error SetDescription()");
    if (FAILED(link->SetWorkingDirectory(Wide(folder).c_str())))
        ui.Note("Error SetWorkingDirectory()");
    Held<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.out())))) {
        ui.Note("Error QueryInterface()");
        return;
    }
    if (FAILED(file->Save(Wide(path).c_str(), TRUE))) ui.Note("Error writing " + path);
}

bool SetText(HKEY root, const std::string& key, const char* name, const std::string& value,
             std::string& error) {
    HKEY opened = nullptr;
    LSTATUS status = RegCreateKeyExW(root, Wide(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                     &opened, nullptr);
    if (status == ERROR_SUCCESS) {
        const std::wstring text = Wide(value);
        status = RegSetValueExW(opened, Wide(name).c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(opened);
    }
    if (status != ERROR_SUCCESS) error = SystemText(static_cast<unsigned long>(status));
    return status == ERROR_SUCCESS;
}

}  // namespace

SetupPlaces SetupPlaces::ForThisUser() {
    SetupPlaces places;
    places.desktopFolder = KnownFolder(FOLDERID_Desktop);
    places.applicationsFolder = KnownFolder(FOLDERID_Programs);
    places.startProgram = [](const std::string& program, const std::string& folder) {
        const std::wstring file = Wide(program), directory = Wide(folder);
        SHELLEXECUTEINFOW run{};
        run.cbSize = sizeof run;
        run.fMask = SEE_MASK_NOASYNC;
        run.lpFile = file.c_str();
        run.lpDirectory = directory.c_str();
        run.nShow = SW_SHOWNORMAL;
        return ShellExecuteExW(&run) != FALSE;
    };
    return places;
}

std::string SetupPlaces::DefaultBaseDirectory() {
    // Program Files for an administrator; otherwise the user's own programs
    // folder, where no administrator is needed.
    std::string folder =
        KnownFolder(Elevated() ? FOLDERID_ProgramFiles : FOLDERID_UserProgramFiles);
    if (folder.empty()) folder = KnownFolder(FOLDERID_ProgramFiles);
    return folder.empty() ? std::string("C:\\Programme") : folder;
}

bool Install(const InstallerConfig& config, const InstallChoices& choices,
             const SetupPlaces& places, SetupUi& ui) {
    auto step = [&](int progress) {
        ui.Progress(progress);
        ui.Pause(50);
    };
    if (!CopyAndExtract(config, choices, ui)) return false;
    const std::string D = Native(choices.folder);
    step(90);
    // Files the product puts into the system folder when it has none yet.
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    for (const char* name : {"midas.dll"}) {
        const std::string ours = D + "\\" + name;
        const std::string theirs = Utf8(std::wstring(system, length)) + "\\" + name;
        bool link = false;
        if (length > 0 && length < MAX_PATH && Examine(ours, &link) && !Examine(theirs, &link))
            CopyFileW(Wide(ours).c_str(), Wide(theirs).c_str(), TRUE);
    }

    const std::string program = D + "\\" + config.programFile;
    const std::string shortcut = config.product + ".lnk";
    if (choices.desktopShortcut)
        MakeShortcut(places.desktopFolder + "\\" + shortcut, program, D, ui);
    step(94);
    if (choices.menuShortcut)
        MakeShortcut(places.applicationsFolder + "\\" + shortcut, program, D, ui);
    step(96);
    if (choices.startProgram && !places.startProgram(program, D))
        ui.Note("Error ShellExecuteEx: " + program);
    step(98);

    // The uninstall entry: the machine's for an administrator, the user's
    // otherwise. The uninstaller's path is quoted, so a folder with a blank
    // never starts another program.
    char key[512];
    std::snprintf(key, sizeof key, kUninstallKeyFormat, config.product.c_str());
    const bool machine = Elevated();
    const HKEY root = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const std::string uninstall = "\"" + D + "\\" + kUninstallerName + "\" /u" + config.product;
    std::string error;
    if (!SetText(root, key, "DisplayName", config.product, error) ||
        !SetText(root, key, "UninstallString", uninstall, error)) {
        ui.Note(std::string("Error writing ") +
                (machine ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\") + key + ": " + error);
        return false;
    }
    ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "Installation fertig.")));
    ui.Progress(100);
    return true;
}

}  // namespace temparix::setup
