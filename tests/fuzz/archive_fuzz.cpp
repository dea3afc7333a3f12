// The installer's archive walk and the uninstaller's walk of files.lst. The
// first byte chooses: even, the rest is a zip archive extracted into a folder;
// odd, the rest is a files.lst the uninstaller works through. The folder holds
// a link to a folder outside it. Properties: nothing is created, changed or
// deleted outside the folder, and every file extracted is listed in files.lst
// (so the uninstaller can remove it) and nothing unlisted or missing is listed.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "fakes/quietui.h"
#include "fuzzcheck.h"
#include "setup/archive.h"
#include "setup/uninstaller.h"

namespace fs = std::filesystem;
using namespace temparix::setup;
using temparix::test::QuietUi;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Everything below `root` (links not followed) with a fingerprint of each entry.
std::set<std::string> Snapshot(const fs::path& root, const fs::path& skip) {
    std::set<std::string> seen;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::end(it);
         it.increment(ec)) {
        if (ec) break;
        if (it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        const auto status = it->symlink_status();
        std::string print = it->path().string() + "|" + std::to_string(int(status.type()));
        if (status.type() == fs::file_type::regular) print += "|" + Read(it->path());
        seen.insert(print);
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fs::path root = temparix::fuzz::FreshScratch();
    const fs::path folder = root / "box/Temparix";
    fs::create_directories(folder / "sub");
    fs::create_directories(root / "outside");
    Write(root / "outside/victim", "keep me");
    Write(root / "box/neighbour", "keep me too");
    fs::create_directory_symlink("../../outside", folder / "link");
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    QuietUi ui;

    if ((data[0] & 1) == 0) {
        Write(root / "setup.zip", rest);
        const auto before = Snapshot(root, folder);
        ExtractArchive(root / "setup.zip", folder, "temparix", ui);
        FUZZ_CHECK(Snapshot(root, folder) == before, "the archive wrote outside the folder");

        std::set<std::string> listed;
        std::ifstream list(folder / "files.lst", std::ios::binary);
        for (std::string line; std::getline(list, line);) {
            FUZZ_CHECK(!line.empty() && line.back() == '\r', "files.lst line without CR LF");
            line.pop_back();
            FUZZ_CHECK(IsSafeRelativePath(folder, line), "listed outside the folder: " + line);
            FUZZ_CHECK(fs::is_regular_file(fs::symlink_status(folder / line)),
                       "listed but not there: " + line);
            listed.insert((folder / line).lexically_normal().string());
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto type = entry.symlink_status().type();
            FUZZ_CHECK(type != fs::file_type::symlink || entry.path() == folder / "link",
                       "a link was made: " + entry.path().string());
            if (type == fs::file_type::regular && entry.path().filename() != "files.lst")
                FUZZ_CHECK(listed.count(entry.path().lexically_normal().string()),
                           "written but not listed: " + entry.path().string());
        }
    } else {
        Write(folder / "files.lst", rest);
        Write(folder / "a.txt", "a");
        Write(folder / "sub/b.txt", "b");
        const auto before = Snapshot(root, folder);
        SetupPlaces places;
        places.desktopFolder = root / "desktop";
        places.applicationsFolder = root / "applications";
        places.userStore = root / "user.reg";
        places.uninstallStore = root / "machine.reg";
        const fs::path cwd = fs::current_path();
        Uninstall("Temparix", folder, places, ui);
        fs::current_path(cwd);
        FUZZ_CHECK(Snapshot(root, folder) == before, "the uninstaller deleted outside the folder");
    }
    return 0;
}
