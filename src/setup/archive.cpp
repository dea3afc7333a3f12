/*
 * Unpacks a zip archive into an installation folder and records each written file in files.lst
 * there. ExtractArchive opens the archive and steps through its entries in order; ExtractEntry
 * checks one entry's name, creates folders as needed, asks the user when a file cannot be opened,
 * and copies the data. Entries with refused names are skipped while the rest is still unpacked,
 * but the final result is then an error. Any other error code ends the run at once. Progress,
 * notes and questions go through SetupUi.
 */
#include "setup/archive.h"

#include <minizip/unzip.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "setup/setupfiles.h"

namespace temparix::setup {

namespace {

// Also the result here when the user cancels, when an entry holds more than it claims, and when a
// name was refused, so the code alone does not tell these apart; the notes do.
constexpr int kInternalError = -104;  // the zip library's own "internal error"
constexpr size_t kBufferSize = 8192;

// The attribute lets the compiler check the arguments against the format string. Results longer
// than 2047 characters are cut.
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Splits at both kinds of separator and drops empty parts: "a//b\c/" gives a, b, c, and "/" gives
// nothing.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Goes down one level at a time, since each folder needs its parent first, and stops at the first
// one that fails. The root itself is not created.
bool MakeDirectories(const std::string& root, const std::string& relativeDir, SetupUi& ui) {
    std::string path = root;
    for (const std::string& part : Components(relativeDir)) {
        path += "/" + part;
        if (!MakeFolder(path)) {
            ui.Note(Format("Couldn't create directory %s\n", path.c_str()));
            return false;
        }
    }
    return true;
}

void SetEntryTime(const std::string& path, const unz_file_info64& info) {
    std::tm local{};
    // The zip library gives the full year, while std::tm counts from 1900: 2024 becomes 124.
    // Months start at 0 in both, so they pass unchanged.
    local.tm_year = static_cast<int>(info.tmu_date.tm_year) - 1900;
    local.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
    local.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
    local.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
    local.tm_min = static_cast<int>(info.tmu_date.tm_min);
    local.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
    SetModified(path, local);
}

// Handles the archive's current entry. UNZ_OK also covers entries skipped on purpose; any other
// result makes ExtractArchive stop. unsafe is only ever set, never cleared, so it carries over
// from one entry to the next.
int ExtractEntry(unzFile zip, const std::string& folder, const std::string& programFile,
                 SetupUi& ui, bool& unsafe) {
    char name[257];
    unz_file_info64 info{};
    int err = unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    if (err != UNZ_OK) {
        ui.Note(Format("Error %d with zipfile in unzGetCurrentFileInfo\n", err));
        return err;
    }
    // A name of 256 characters still fits with its NUL; from 257 on the buffer holds a cut name,
    // possibly unterminated, which is why the note limits what it prints. This must come before
    // any other use of name.
    if (info.size_filename >= sizeof name) {
        ui.Note(Format("Entry name longer than 256 bytes, not written: %.256s...", name));
        unsafe = true;
        return UNZ_OK;
    }
    std::vector<char> buffer(kBufferSize);
    ui.Status(Format("Extracting %s  ", name));
    const std::string entry = name;
    const bool directory = !entry.empty() && (entry.back() == '/' || entry.back() == '\\');
    if (Components(entry).empty()) return UNZ_OK;  // the archive's root: the folder itself
    // Must stay ahead of every step that creates a folder or opens a file, because the name comes
    // from the archive.
    if (!IsSafeRelativePath(folder, entry)) {
        ui.Note(Format("Unsafe path in the archive, not written: %s", name));
        unsafe = true;
        return UNZ_OK;
    }
    if (directory) {
        MakeDirectories(folder, entry, ui);
        return UNZ_OK;
    }
    const std::string target = folder + "/" + entry;
    std::string lower = entry;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The ending is compared in lower case, so "DATA.MDB" is kept as well. A kept database is not
    // added to files.lst, since the function returns before that.
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".mdb") == 0 &&
        Examine(target, nullptr))
        return UNZ_OK;  // an existing database stays as it is

    err = unzOpenCurrentFilePassword(zip, nullptr);
    if (err != UNZ_OK) {
        ui.Note(Format("Error %d with zipfile in unzOpenCurrentFilePassword\n", err));
        return err;
    }
    // Programs keep their permission bits when the archive was made on a Unix system.
    unsigned mode = 0644;
    // The high byte of the version names the system that made the entry, and the upper 16 bits of
    // external_fa then hold the Unix mode. For 0x81ED0000 the shift gives octal 100755 and the
    // mask leaves 0755, without file type or set-user-ID bits.
    if ((info.version >> 8) == 3 && (info.external_fa >> 16) != 0)
        mode = static_cast<unsigned>((info.external_fa >> 16) & 0777);
    TargetFile file;
    int opened = file.Open(target, mode);
    // An archive need not list its folders: for "a/b/c.txt" the folder "a/b" is made on demand and
    // the opening tried once more. Whatever still fails goes to the question below.
    if (opened != 0 && IsMissingFolder(opened) && entry.find_last_of("/\\") != std::string::npos) {
        MakeDirectories(folder, entry.substr(0, entry.find_last_of("/\\")), ui);
        opened = file.Open(target, mode);
    }
    // Repeats until the file opens or the user gives up: Yes tries again, No skips this entry, and
    // any other answer ends the installation.
    while (opened != 0) {
        const std::string question = FillText(
            ui.Text(QT_TRANSLATE_NOOP(
                "Setup",
                "Fehler beim Schreiben von %s: %s\nVermutlich ist die Komponente gerade aktiv "
                "oder die Festplatte ist voll.\n\nBeenden Sie %s und klicken Sie auf 'Ja', um "
                "den Vorgang zu wiederholen;\n\nKlicken Sie auf 'Nein', um die Installation "
                "trotz des Fehlers fortzusetzen;\n\nKlicken Sie auf Abbrechen, um die "
                "Installation abzubrechen.")),
            {entry, ErrorText(opened), programFile});
        const int answer = ui.Question(question);
        if (answer == SetupUi::Yes) {
            opened = file.Open(target, mode);
            continue;
        }
        // The entry was opened before the target, so both ways out have to close it.
        unzCloseCurrentFile(zip);
        if (answer == SetupUi::No) return UNZ_OK;  // skipped, not listed
        ui.Note(ui.Text(
            QT_TRANSLATE_NOOP("Setup", "Die Installation wurde unvollständig abgebrochen.")));
        return kInternalError;
    }

    // Listed once the target is open and before its data is copied. The returned position is kept
    // so that the line can be cut off again if copying fails; a negative one means there is
    // nothing to cut.
    const int64_t listedAt = AppendLine(folder + "/files.lst", entry + "\r\n");
    uint64_t written = 0;
    bool failed = false;
    while (true) {
        const int got =
            unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (got < 0) {
            ui.Note(Format("Error %d with zipfile in unzReadCurrentFile\n", got));
            err = got;
            failed = true;
            break;
        }
        if (got == 0) break;
        written += static_cast<uint64_t>(got);
        // Checked before writing, so the excess block never reaches the disk. With a claimed size
        // of 10000, a second block of 8192 brings the sum to 16384 and stops the copy.
        if (written > info.uncompressed_size) {  // more than the entry claims
            ui.Note(Format("Entry %s holds more than it claims\n", name));
            err = kInternalError;
            failed = true;
            break;
        }
        if (!file.Write(buffer.data(), static_cast<size_t>(got))) {
            ui.Note("Error in writing extracted file\n");
            err = UNZ_ERRNO;
            failed = true;
            break;
        }
    }
    file.Close();
    // The library compares the checksum on closing, once all data has been read, so damaged
    // content may show up only here. An earlier error keeps its own code.
    const int closed = unzCloseCurrentFile(zip);
    if (!failed && closed != UNZ_OK) {
        ui.Note(Format("Error %d with zipfile in unzCloseCurrentFile\n", closed));
        err = closed;
        failed = true;
    }
    if (failed) {
        // Neither a broken file nor a line for it is left behind.
        RemoveFile(target);
        if (listedAt >= 0) TruncateTo(folder + "/files.lst", listedAt);
        return err;
    }
    SetEntryTime(target, info);
    return UNZ_OK;
}

}  // namespace

// Judges the text of the name first, then what is on disk. "..", "." and drive letters are refused
// as they could lead out of root, but only as whole parts: "a..b" passes.
bool IsSafeRelativePath(const std::string& root, const std::string& relative) {
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\') return false;
    // A line break would split the name's line in files.lst.
    if (relative.find_first_of("\r\n") != std::string::npos) return false;
    if (relative.size() > 1 && relative[1] == ':') return false;  // a drive letter
    const std::vector<std::string> parts = Components(relative);
    for (const std::string& part : parts)
        if (part == ".." || part == ".") return false;
    std::string path = root;
    for (const std::string& part : parts) {
        path += "/" + part;
        bool link = false;
        if (!Examine(path, &link)) break;  // nothing further exists yet
        // Writing through an existing link could land outside root, so a link at any level refuses
        // the name, the last part included.
        if (link) return false;
    }
    return true;
}

int ExtractArchive(const std::string& zipPath, const std::string& folder,
                   const std::string& programFile, SetupUi& ui) {
    // Removes the list of an earlier run, because entries are appended to it.
    RemoveFile(folder + "/files.lst");
    unzFile zip = OpenZip(zipPath);
    if (!zip) {
        const std::string second = zipPath + ".zip";
        zip = OpenZip(second);
        if (!zip) {
            // Saved first, since the calls that build the message could change the error number.
            const int saved = LastError();
            ui.Note(Format("Cannot open %s or %s, ziperr=%d, errno=%d/%s", zipPath.c_str(),
                           second.c_str(), UNZ_BADZIPFILE, saved, ErrorText(saved).c_str()));
            return UNZ_BADZIPFILE;
        }
    }
    unz_global_info64 global{};
    int err = unzGetGlobalInfo64(zip, &global);
    if (err != UNZ_OK) {
        ui.Note(Format("Error %d with zipfile in unzGetGlobalInfo \n", err));
        unzClose(zip);
        return err;
    }
    bool unsafe = false;
    const uint64_t count = global.number_entry;
    for (uint64_t i = 0; i < count; ++i) {
        // Runs from 10 to below 90: four entries show 10, 30, 50 and 70. An empty archive never
        // enters the loop, so there is no division by zero.
        ui.Progress(static_cast<int>(i * 80 / count + 10));
        err = ExtractEntry(zip, folder, programFile, ui, unsafe);
        if (err != UNZ_OK) break;
        // Moving on from the last entry would report the end of the list as an error.
        if (i + 1 < count) {
            err = unzGoToNextFile(zip);
            if (err != UNZ_OK) {
                ui.Note(Format("Error %d with zipfile in unzGoToNextFile\n", err));
                break;
            }
        }
    }
    unzClose(zip);
    // A refused name turns an otherwise complete run into a failure, but does not hide an error
    // that ended it early.
    if (err == UNZ_OK && unsafe) err = kInternalError;
    return err;
}

}  // namespace temparix::setup
