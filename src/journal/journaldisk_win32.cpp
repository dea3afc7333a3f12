// The journal's file on Windows: a file mapping (CreateFileMapping /
// MapViewOfFile) made durable with FlushViewOfFile and FlushFileBuffers on
// the writer thread, the instance's lock with LockFileEx, the new file put in
// place with MoveFileEx.

#include <windows.h>

#include <cwchar>

#include "journal/journaldisk.h"

namespace temparix::journaldisk {
namespace {

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8(const wchar_t* wide, size_t size) {
    if (size == 0) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(size), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::string Said(const std::string& path, DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string said = n ? Utf8(text, n) : "Error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' '))
        said.pop_back();
    return path + ": " + said;
}

HANDLE H(Handle h) {
    return reinterpret_cast<HANDLE>(h);
}
Handle Of(HANDLE h) {
    return h == INVALID_HANDLE_VALUE || h == nullptr ? kNone : reinterpret_cast<Handle>(h);
}

bool SetLength(HANDLE file, size_t size) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// A view of `size` bytes of `file`, writable; the section with it.
bool MapView(HANDLE file, size_t size, Mapping& m) {
    const auto wide = static_cast<unsigned long long>(size);
    HANDLE section =
        CreateFileMappingW(file, nullptr, PAGE_READWRITE, static_cast<DWORD>(wide >> 32),
                           static_cast<DWORD>(wide & 0xFFFFFFFFu), nullptr);
    if (!section) return false;
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, size);
    if (!view) {
        const DWORD error = GetLastError();
        CloseHandle(section);
        SetLastError(error);
        return false;
    }
    m.section = Of(section);
    m.data = static_cast<char*>(view);
    m.size = size;
    return true;
}

void Unmap(Mapping& m) {
    if (m.data) UnmapViewOfFile(m.data);
    if (m.section != kNone) CloseHandle(H(m.section));
    m.data = nullptr;
    m.section = kNone;
}

// The journal's files let others read, and a rename or removal happen while
// they are open; none is opened through a link.
HANDLE OpenFile(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileW(Wide(path).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

bool MakePrivateFolders(const std::string& folder, std::string& why) {
    // The user's own folder (%LOCALAPPDATA%) keeps others out by its rights.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/' && folder[at] != '\\') continue;
        const std::string part = folder.substr(0, at);
        if (part.size() == 2 && part[1] == ':') continue;  // a drive
        if (!CreateDirectoryW(Wide(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            why = Said(part, GetLastError());
            return false;
        }
    }
    const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = Said(folder, ERROR_DIRECTORY);
        return false;
    }
    return true;
}

void SyncFolder(const std::string&) {
    // The file system keeps a journal of its own names: a rename made with
    // MOVEFILE_WRITE_THROUGH is on the disk when it returns.
}

Handle TakeLock(const std::string& path, bool& busy, std::string& why) {
    busy = false;
    HANDLE file = OpenFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
        why = Said(path, GetLastError());
        return kNone;
    }
    OVERLAPPED at{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            busy = true;
        } else {
            why = Said(path, error);
        }
        return kNone;
    }
    return Of(file);
}

void Let(Handle lock) {
    CloseHandle(H(lock));  // its lock goes with it
}

std::optional<std::string> ReadWhole(const std::string& path, bool& missing, std::string& why) {
    missing = false;
    HANDLE file = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        why = Said(path, error);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            why = Said(path, GetLastError());
            CloseHandle(file);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    CloseHandle(file);
    return bytes;
}

bool CreateMapped(const std::string& path, const std::string& bytes, size_t size, Mapping& out,
                  std::string& why) {
    // A file of its own: whatever the name holds goes first, and the new
    // file is made or nothing is.
    if (!DeleteFileW(Wide(path).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        why = Said(path, GetLastError());
        return false;
    }
    HANDLE file = OpenFile(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE) {
        why = Said(path, GetLastError());
        return false;
    }
    Mapping m;
    m.file = Of(file);
    DWORD written = 0;
    const bool ok =
        (bytes.empty() ||
         (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
          written == bytes.size())) &&
        SetLength(file, size) && FlushFileBuffers(file) && MapView(file, size, m);
    if (!ok) {
        why = Said(path, GetLastError());
        CloseHandle(file);
        DeleteFileW(Wide(path).c_str());
        return false;
    }
    out = m;
    return true;
}

bool Grow(const std::string& path, Mapping& m, size_t size, std::string& why) {
    // The file grows under the old view; the new view comes before the old
    // one goes, so a failure leaves the journal as it was.
    Mapping grown = m;
    if (!SetLength(H(m.file), size) || !MapView(H(m.file), size, grown)) {
        why = Said(path, GetLastError());
        return false;
    }
    Mapping old = m;
    Unmap(old);
    m = grown;
    return true;
}

bool Sync(const std::string& path, const Mapping& m, std::string& why) {
    if (m.file == kNone) return true;
    if ((m.data && !FlushViewOfFile(m.data, m.size)) || !FlushFileBuffers(H(m.file))) {
        why = Said(path, GetLastError());
        return false;
    }
    return true;
}

void Close(Mapping& m, std::optional<size_t> keep) {
    Unmap(m);
    if (m.file != kNone) {
        if (keep && SetLength(H(m.file), *keep)) FlushFileBuffers(H(m.file));
        CloseHandle(H(m.file));
    }
    m = {};
}

bool Replace(const std::string& fresh, const std::string& path, Mapping& current,
             std::string& why) {
    // A file mapped here cannot be replaced: the current one ends first, and
    // is mapped again at its size when the new one cannot take its place.
    const size_t size = current.size;
    const bool had = current.file != kNone;
    Close(current);
    if (MoveFileExW(Wide(fresh).c_str(), Wide(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    why = Said(path, GetLastError());
    if (had) {
        HANDLE file = OpenFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
        Mapping again;
        again.file = Of(file);
        if (file != INVALID_HANDLE_VALUE && MapView(file, size, again))
            current = again;
        else if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    return false;
}

void Remove(const std::string& path) {
    DeleteFileW(Wide(path).c_str());
}

std::string BootId() {
    // The moment the machine started, to ten seconds: the wall clock less
    // the time since the start.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const unsigned long long wall =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const unsigned long long booted = wall / 10000000ull - GetTickCount64() / 1000ull;
    return "boot-" + std::to_string((booted + 5) / 10 * 10);
}

int64_t WallNanoseconds() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<int64_t>(ticks - 116444736000000000ull) * 100;
}

std::string DefaultFolder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    const std::string base = local ? Utf8(local, std::wcslen(local)) : std::string(".");
    return base + "\\Temparix";
}

}  // namespace temparix::journaldisk
