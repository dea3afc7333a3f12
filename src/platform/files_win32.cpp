// Replacing, appending and cleaning up on Windows, through the wide API so
// that every path keeps its characters whatever the code page.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/files.h"

namespace temparix {

namespace fs = std::filesystem;

namespace {

// Another process (a virus scanner, an indexer, a second instance reading the
// file) may hold the file for a moment; a replacement is tried again for a
// while before it counts as failed.
constexpr int kReplaceAttempts = 50;
constexpr DWORD kReplacePauseMs = 20;

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

bool Replace(const fs::path& from, const fs::path& to, DWORD* error) {
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            *error = 0;  // an attempt that failed before this one is no failure
            return true;
        }
        *error = GetLastError();
        if (*error != ERROR_SHARING_VIOLATION && *error != ERROR_ACCESS_DENIED &&
            *error != ERROR_LOCK_VIOLATION)
            return false;
        Sleep(kReplacePauseMs);
    }
    return false;
}

}  // namespace

int ReplaceFileContents(const std::string& path, const std::string& contents) {
    if (!MakeFolders(FolderOf(path))) return errno;
    const fs::path target = PathOf(path);
    // The same name pattern as elsewhere: the name, a dot, six letters or digits.
    fs::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[8];
        const unsigned value = (GetTickCount() ^ (GetCurrentProcessId() << 8)) + attempt * 7919u;
        swprintf(suffix, 8, L"%06X", value & 0xFFFFFFu);
        temporary = target;
        temporary += L".";
        temporary += suffix;
        // Not shared for deleting: RemoveStaleTemporaries leaves it alone while it is written.
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return ErrnoOf(GetLastError());
    DWORD error = 0;
    size_t done = 0;
    while (done < contents.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, contents.data() + done, chunk, &written, nullptr)) {
            error = GetLastError();
            break;
        }
        done += written;
    }
    if (!error && !FlushFileBuffers(file)) error = GetLastError();
    CloseHandle(file);
    if (!error && Replace(temporary, target, &error)) return 0;
    DeleteFileW(temporary.c_str());
    return ErrnoOf(error ? error : ERROR_GEN_FAILURE);
}

int RemoveStaleTemporaries(const std::string& path) {
    const fs::path target = PathOf(path);
    const std::wstring prefix = target.filename().wstring() + L".";
    std::error_code ec;
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : fs::directory_iterator(
             target.parent_path().empty() ? fs::path(L".") : target.parent_path(), ec)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool temporary = true;
        for (size_t i = prefix.size(); i < name.size(); ++i) temporary &= iswalnum(name[i]) != 0;
        if (!temporary || !entry.is_regular_file(ec)) continue;
        // A file being written cannot be deleted (its writer shares no delete),
        // and one just made may not be written yet.
        if (entry.last_write_time(ec) + std::chrono::seconds(5) < now &&
            DeleteFileW(entry.path().c_str()))
            ++removed;
    }
    return removed;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    DWORD error = 0;
    return Replace(PathOf(from), PathOf(to), &error);
}

int WriteNewPrivateFile(const std::string& path, const std::string& contents) {
    // The user's profile folders are the user's own: no rights of its own needed.
    HANDLE file = CreateFileW(PathOf(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    bool ok = true;
    size_t done = 0;
    while (ok && done < contents.size()) {
        DWORD written = 0;
        ok = WriteFile(file, contents.data() + done, static_cast<DWORD>(contents.size() - done),
                       &written, nullptr) != 0;
        done += written;
    }
    CloseHandle(file);
    if (!ok) DeleteFileW(PathOf(path).c_str());
    return ok ? 0 : EIO;
}

bool AppendToFile(const std::string& path, const char* data, size_t length) {
    HANDLE file =
        CreateFileW(PathOf(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < length) {
        DWORD written = 0;
        ok =
            WriteFile(file, data + done, static_cast<DWORD>(length - done), &written, nullptr) != 0;
        done += written;
    }
    CloseHandle(file);
    return ok;
}

bool CanWrite(const std::string& path) {
    const fs::path file = PathOf(path);
    std::error_code ec;
    if (fs::exists(file, ec)) return _waccess(file.c_str(), 2) == 0;
    const fs::path folder = PathOf(FolderOf(path));
    return fs::is_directory(folder, ec) && _waccess(folder.c_str(), 2) == 0;
}

}  // namespace temparix
