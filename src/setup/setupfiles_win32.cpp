#include <windows.h>
// After windows.h:
#include <minizip/unzip.h>
// After unzip.h, which brings what it needs:
#include <minizip/iowin32.h>

#include "platform/files.h"
#include "platform/systemtext.h"
#include "setup/setupfiles.h"

namespace temparix::setup {

namespace {

std::wstring Wide(const std::string& path) {
    return PathOf(path).wstring();
}

}  // namespace

bool MakeFolder(const std::string& path) {
    if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return true;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return GetLastError() == ERROR_ALREADY_EXISTS ||
           (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

bool Examine(const std::string& path, bool* link) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // Links and junctions are reparse points: never followed.
    if (link) *link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return true;
}

void RemoveFile(const std::string& path) {
    DeleteFileW(Wide(path).c_str());
}

std::string ErrorText(int error) {
    return SystemText(static_cast<unsigned long>(error));
}

bool IsMissingFolder(int error) {
    return error == ERROR_PATH_NOT_FOUND;
}

int LastError() {
    return static_cast<int>(GetLastError());
}

int TargetFile::Open(const std::string& path, unsigned) {
    Close();
    // A reparse point there is opened itself, not what it points to, and is
    // then refused: the data never goes through it.
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(file);
        return ERROR_CANT_ACCESS_FILE;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return 0;
}

bool TargetFile::Write(const void* data, size_t size) {
    if (handle_ == -1) return false;
    DWORD written = 0;
    return WriteFile(reinterpret_cast<HANDLE>(handle_), data, static_cast<DWORD>(size), &written,
                     nullptr) &&
           written == size;
}

void TargetFile::Close() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

int64_t AppendLine(const std::string& path, const std::string& line) {
    HANDLE file = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    DWORD written = 0;
    const bool ok =
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
        written == line.size();
    CloseHandle(file);
    return ok ? static_cast<int64_t>(size.QuadPart) : -1;
}

void TruncateTo(const std::string& path, int64_t size) {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER at{};
    at.QuadPart = size;
    if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) SetEndOfFile(file);
    CloseHandle(file);
}

void SetModified(const std::string& path, const std::tm& local) {
    SYSTEMTIME shown{};
    shown.wYear = static_cast<WORD>(local.tm_year + 1900);
    shown.wMonth = static_cast<WORD>(local.tm_mon + 1);
    shown.wDay = static_cast<WORD>(local.tm_mday);
    shown.wHour = static_cast<WORD>(local.tm_hour);
    shown.wMinute = static_cast<WORD>(local.tm_min);
    shown.wSecond = static_cast<WORD>(local.tm_sec);
    SYSTEMTIME universal{};
    FILETIME when{};
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &shown, &universal) ||
        !SystemTimeToFileTime(&universal, &when))
        return;
    HANDLE file = CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // Created and last written at the entry's time; the last access stays.
    SetFileTime(file, &when, nullptr, &when);
    CloseHandle(file);
}

int CopyTail(const std::string& from, int64_t offset, const std::string& to, unsigned mode) {
    HANDLE in = CreateFileW(Wide(from).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    if (!SetFilePointerEx(in, at, nullptr, FILE_BEGIN)) {
        const int error = static_cast<int>(GetLastError());
        CloseHandle(in);
        return error;
    }
    TargetFile out;
    int error = out.Open(to, mode);
    char block[1024];
    DWORD got = 0;
    while (error == 0) {
        if (!ReadFile(in, block, sizeof block, &got, nullptr)) {
            error = static_cast<int>(GetLastError());
            break;
        }
        if (got == 0) break;
        if (!out.Write(block, got)) error = static_cast<int>(GetLastError());
    }
    CloseHandle(in);
    return error;
}

std::vector<FolderEntry> ListFolder(const std::string& path) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(Wide(path + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const DWORD a = found.dwFileAttributes;
        const bool redirected = (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        const bool folder = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back(
            {Utf8Of(std::filesystem::path(name)), !folder && !redirected, folder && !redirected});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

void RemoveFolder(const std::string& path) {
    RemoveDirectoryW(Wide(path).c_str());
}

void* OpenZip(const std::string& path) {
    zlib_filefunc64_def functions;
    fill_win32_filefunc64W(&functions);
    const std::wstring wide = Wide(path);
    return unzOpen2_64(wide.c_str(), &functions);
}

}  // namespace temparix::setup
