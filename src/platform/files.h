#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace temparix {

// Files and folders by UTF-8 path, the same on every system: paths are UTF-8
// strings throughout the program and become the system's own (wide on
// Windows) only here. Failures are the C library's error numbers.

std::filesystem::path PathOf(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path& path);

// The folder a path lies in ("." for a bare name); either separator counts
// where the system has two.
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string NameOf(const std::string& path);

// fopen by UTF-8 path; `mode` as fopen's, always binary on systems that tell.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Makes a folder and those above it that are missing (for the user alone
// where the system has permissions): true when it is a folder now.
bool MakeFolders(const std::string& folder);

// The whole file, byte for byte; nothing, with `error` set, when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr);

// Replaces the file with `contents` atomically: a temporary file beside it,
// flushed to the disk, put in its place in one step, so a crash or a full
// disk leaves either the old file or the new one. 0 or the error number.
int ReplaceFileContents(const std::string& path, const std::string& contents);

// Removes the temporary files that replacements cut short left beside `path`
// (a kill during a save); one still being written is left alone. The number removed.
int RemoveStaleTemporaries(const std::string& path);

// Moves a file to another name, replacing what is there; true when it moved.
bool MoveReplacing(const std::string& from, const std::string& to);

// Makes a new file holding `contents`, readable by the user alone; never
// through a link, never over a file already there (EEXIST). 0 or the error.
int WriteNewPrivateFile(const std::string& path, const std::string& contents);

// Appends to the file (made when missing), in binary: what is written is what lands.
bool AppendToFile(const std::string& path, const char* data, size_t length);

// Whether the file could be written: an existing file by its own rights, a
// new one by its folder's.
bool CanWrite(const std::string& path);

// The user's folders for settings and for state: $XDG_CONFIG_HOME (else
// ~/.config) and $XDG_STATE_HOME (else ~/.local/state); on Windows
// %APPDATA% and %LOCALAPPDATA%.
std::string UserConfigFolder();
std::string UserStateFolder();

}  // namespace temparix
