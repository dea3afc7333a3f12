#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace temparix::journaldisk {

// What the journal's file asks of the system, one source per system: files
// by UTF-8 path, made without following links, mapped for writing, made
// durable. A failure is said as "<path>: <the system's text>".

// A file or a lock: a descriptor, or a handle on Windows.
using Handle = intptr_t;
constexpr Handle kNone = -1;

// The folder and those above it; the folder must be the user's own and
// writable by no one else where the system has owners and rights.
bool MakePrivateFolders(const std::string& folder, std::string& why);
// Makes a rename in the folder durable, where the system needs that said.
void SyncFolder(const std::string& folder);

// The lock of one instance at `path`: kNone when it cannot be had, with
// `busy` when another instance holds it.
Handle TakeLock(const std::string& path, bool& busy, std::string& why);
void Let(Handle lock);

// The whole file; "" with `missing` when there is none.
std::optional<std::string> ReadWhole(const std::string& path, bool& missing, std::string& why);

// A file mapped for writing.
struct Mapping {
    Handle file = kNone;
    Handle section = kNone;  // the mapping object, where the system has one
    char* data = nullptr;
    size_t size = 0;
};
// A new file at `path` (what the name held goes first, a link too), holding
// `bytes`, reserved to `size`, durable, and mapped.
bool CreateMapped(const std::string& path, const std::string& bytes, size_t size, Mapping& out,
                  std::string& why);
// The file reserved to `size` and mapped anew; the data may move.
bool Grow(const std::string& path, Mapping& m, size_t size, std::string& why);
// What was written into the mapping, durable; an error text when it is not.
bool Sync(const std::string& path, const Mapping& m, std::string& why);
// The mapping ends; with `keep`, the file is cut to that many bytes first
// (the room reserved goes back) and made durable.
void Close(Mapping& m, std::optional<size_t> keep = std::nullopt);
// `fresh` takes the place of `path`, and `current` (mapped at `path`) ends.
// On failure `current` still maps the file at `path`.
bool Replace(const std::string& fresh, const std::string& path, Mapping& current, std::string& why);
void Remove(const std::string& path);

std::string BootId();
int64_t WallNanoseconds();
std::string DefaultFolder();

}  // namespace temparix::journaldisk
