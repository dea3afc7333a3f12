// Mutated installer files: the configuration scan and the archive walk must
// stand every one of them and never write outside the folder; the sanitizer
// build turns any memory fault into a failure.

#include <gtest/gtest.h>

#include <filesystem>

#include "fakes/mutate.h"
#include "fakes/quietui.h"
#include "fakes/tempdir.h"
#include "setup/archive.h"
#include "setup/installerbuilder.h"
#include "setup/installerconfig.h"

namespace temparix::setup {
namespace {

using test::Mutate;
using test::QuietUi;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// An entry that climbs out of the unpacking folder must leave nothing behind, whatever the
// mutation did to the bytes around it.
TEST(Mutations, ArchivesNeverWriteOutsideTheFolder) {
    TempDir dir;
    WriteFile(dir / "program", "stand-in");
    ASSERT_EQ(BuildInstaller(dir / "program", "Temparix temparix|n|w|1|0|1",
                             {{"a.txt", "", std::string(5000, 'a'), 0644},
                              {"sub/", "", "", 0755},
                              {"sub/b.txt", "", "bbbb", 0644},
                              {"c.bin", "", std::string(70000, 'c'), 0755}},
                             dir / "installer"),
              "");
    const std::string installer = ReadFile(dir / "installer");
    // A fixed seed gives the same random sequence in every run, so a failing round can be
    // repeated.
    std::mt19937 random(7);
    QuietUi ui;
    for (int i = 0; i < 400; ++i) {
        const std::string mutated = Mutate(installer, random);
        WriteFile(dir / "mutated", mutated);
        std::string error;
        InstallerConfig config = ReadInstallerConfig(dir / "mutated", &error);
        // A file in which no configuration is found gives -1, and substr below would throw for an
        // offset past the end. An offset equal to the size passes and gives an empty archive file.
        if (config.archiveOffset < 0 || config.archiveOffset > static_cast<int64_t>(mutated.size()))
            continue;
        WriteFile(dir / "box/setup.zip", mutated.substr(config.archiveOffset));
        std::filesystem::create_directories(dir / "box/D");
        // The result is left alone: a refused archive is as good here as an unpacked one, and what
        // counts is where files land.
        ExtractArchive(dir / "box/setup.zip", dir / "box/D", "temparix", ui);
        // An entry named ../x would land in box beside D, so D and setup.zip are the two names
        // allowed there.
        for (const auto& entry : std::filesystem::directory_iterator(dir / "box"))
            EXPECT_TRUE(entry.path().filename() == "D" || entry.path().filename() == "setup.zip")
                << entry.path();
        // Files of one round must not count against the next.
        std::filesystem::remove_all(dir / "box");
    }
}

}  // namespace
}  // namespace temparix::setup
