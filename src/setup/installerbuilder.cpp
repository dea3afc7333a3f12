/*
 * Builds one installer file by joining the setup program, the marker, the configuration text and a
 * zip archive. BuildInstaller first writes the archive to a temporary file next to the output,
 * taking each entry from a file or from memory, then reads it back and appends it to the rest.
 * Errors come back as text, and an empty string means success.
 */
#include "setup/installerbuilder.h"

#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "setup/installerconfig.h"

namespace temparix::setup {

namespace {

// An empty file gives an empty string and true; when the file cannot be opened, `out` stays as it
// was.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace

std::string BuildInstaller(const std::string& setupProgram, const std::string& configuration,
                           const std::vector<ArchiveEntry>& entries, const std::string& output) {
    std::string program;
    // Read before the archive is created, so an unreadable setup program leaves no temporary file
    // behind.
    if (!ReadAll(setupProgram, program)) return "cannot read " + setupProgram;
    const std::string zipPath = output + ".zip.tmp";
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return "cannot create " + zipPath;
    const time_t now = time(nullptr);
    for (const ArchiveEntry& e : entries) {
        std::string data = e.data;
        // Entries held in memory get the build time, the same for all of them; those from a file
        // get its modification time if stat succeeds.
        time_t when = now;
        if (!e.source.empty()) {
            if (!ReadAll(e.source, data)) {
                zipClose(zip, nullptr);
                return "cannot read " + e.source;
            }
            struct stat st {};
            if (stat(e.source.c_str(), &st) == 0) when = st.st_mtime;
        }
        tm local{};
#ifdef _WIN32
        localtime_s(&local, &when);
#else
        localtime_r(&when, &local);
#endif
        zip_fileinfo info{};
        info.tmz_date.tm_sec = static_cast<unsigned>(local.tm_sec);
        info.tmz_date.tm_min = static_cast<unsigned>(local.tm_min);
        info.tmz_date.tm_hour = static_cast<unsigned>(local.tm_hour);
        info.tmz_date.tm_mday = static_cast<unsigned>(local.tm_mday);
        info.tmz_date.tm_mon = static_cast<unsigned>(local.tm_mon);
        // tm counts years from 1900, so 125 becomes 2025. The month is 0-based in both structures
        // and needs no change.
        info.tmz_date.tm_year = static_cast<unsigned>(local.tm_year + 1900);
        const bool folder = !e.name.empty() && e.name.back() == '/';
        // The upper 16 bits hold the Unix mode with its file type: a file with mode 0644 gives
        // 0100644, which is 0x81A4, and so 0x81A40000.
        info.external_fa = (static_cast<unsigned long>((folder ? 040000 : 0100000) | e.mode) << 16);
        // Negative window bits select raw deflate data without a zlib header, as zip entries need
        // it.
        const int opened = zipOpenNewFileInZip4_64(
            zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
            Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
            3 << 8 /* made on Unix: the permission bits count */, 0, data.size() >= 0xffffffffu);
        if (opened != ZIP_OK ||
            zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            return "cannot add " + e.name;
        }
    }
    // Closing writes the archive's central directory, so it has to happen before the file is read
    // back.
    if (zipClose(zip, nullptr) != ZIP_OK) return "cannot finish " + zipPath;
    std::string archive;
    ReadAll(zipPath, archive);
    unlink(zipPath.c_str());

    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << program << InstallerMarker() << configuration << "$\r\n" << archive;
    // Closing flushes the last buffered bytes, so the check comes after it to notice a write that
    // fails only then.
    out.close();
    if (!out) return "cannot write " + output;
    chmod(output.c_str(), 0755);
    return "";
}

}  // namespace temparix::setup
