#pragma once

#include <string>
#include <vector>

namespace temparix::setup {

// One file for an installer's archive.
struct ArchiveEntry {
    std::string name;    // as stored, "/" separators; a trailing "/" makes a folder
    std::string source;  // the file to take the bytes from, or empty to take `data`
    std::string data;
    unsigned mode = 0644;  // kept as Unix permission bits
};

// Writes an installer file: the setup program, the marker, the configuration
// text, "$", CR LF and a zip archive of the entries. "" on success, else why not.
std::string BuildInstaller(const std::string& setupProgram, const std::string& configuration,
                           const std::vector<ArchiveEntry>& entries, const std::string& output);

}  // namespace temparix::setup
