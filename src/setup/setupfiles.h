#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace temparix::setup {

// What the installer's archive steps ask of the system's files, by UTF-8
// path: one source per system. Errors are the system's numbers (errno, or
// Windows' own), their text from ErrorText.

// Makes one folder; true when it is a folder now.
bool MakeFolder(const std::string& path);
// Whether something is at `path`; `link` says whether it is a symbolic link
// (or another redirection the system has), which is never followed.
bool Examine(const std::string& path, bool* link);
void RemoveFile(const std::string& path);
// The system's text for an error number.
std::string ErrorText(int error);
// Whether the error says a folder on the way is missing.
bool IsMissingFolder(int error);
// The last error of the calling thread, in the numbers ErrorText takes.
int LastError();

// A file written from the start, never through a link that is already there.
class TargetFile {
  public:
    TargetFile() = default;
    ~TargetFile() { Close(); }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;
    // `mode`: the permission bits where the system has them. 0 or the error.
    int Open(const std::string& path, unsigned mode);
    bool Write(const void* data, size_t size);
    void Close();

  private:
    intptr_t handle_ = -1;
};

// Appends a line to a list file; its size before, or -1.
int64_t AppendLine(const std::string& path, const std::string& line);
// Cuts a file back to `size` bytes.
void TruncateTo(const std::string& path, int64_t size);
// The file's modification time from a local time (the last access stays).
void SetModified(const std::string& path, const std::tm& local);

// Copies `from`, from byte `offset` to its end, into a new file `to` in
// blocks of 1024 bytes; 0 or the error.
int CopyTail(const std::string& from, int64_t offset, const std::string& to, unsigned mode);

// What a folder holds, without "." and "..".
struct FolderEntry {
    std::string name;
    bool file = false;    // a regular file
    bool folder = false;  // a folder, not a link to one
};
std::vector<FolderEntry> ListFolder(const std::string& path);
// Removes an empty folder; nothing is said when it cannot.
void RemoveFolder(const std::string& path);

// The zip archive at `path` for minizip's reader, or nullptr.
void* OpenZip(const std::string& path);

}  // namespace temparix::setup
