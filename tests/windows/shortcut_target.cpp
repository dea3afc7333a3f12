// Reads a shortcut back through the shell's own link object:
//   shortcut_target FILE.lnk   prints its target and its working folder, one per line
//   shortcut_target folders    prints the desktop and the start menu's programs folder
// The exit code is 1 when the file is not a shortcut the shell can load.

#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    if (std::wstring(argv[1]) == L"folders") {
        for (REFKNOWNFOLDERID id : {FOLDERID_Desktop, FOLDERID_Programs}) {
            PWSTR path = nullptr;
            if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, &path))) return 1;
            std::printf("%s\n", Utf8(path).c_str());
            CoTaskMemFree(path);
        }
        return 0;
    }
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
        FAILED(file->Load(argv[1], STGM_READ)))
        return 1;
    wchar_t target[MAX_PATH] = L"", folder[MAX_PATH] = L"";
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetWorkingDirectory(folder, MAX_PATH);
    std::printf("%s\n%s\n", Utf8(target).c_str(), Utf8(folder).c_str());
    file->Release();
    link->Release();
    CoUninitialize();
    return 0;
}
