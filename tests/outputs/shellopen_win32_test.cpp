// Opening a program through the shell under wine: a program is started
// (without arguments, however its path reads), a missing one says so.

#include "outputs/shellopen_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fakes/tempdir.h"

namespace temparix::test {
namespace {

TEST(OpenThroughShell, StartsAProgramAndSaysWhatIsMissing) {
    TempDir dir;
    // A folder with spaces and a name that reads like options: one path.
    const std::filesystem::path folder(dir / "Zeit messen -x");
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "marker program.exe";
    std::filesystem::copy_file(MARKER_PROGRAM, program);
    const std::string marker = dir / "started.txt";
    _putenv_s("TEST_MARKER", marker.c_str());

    ASSERT_EQ(OpenThroughShell(program.string()), 0);
    // It does not wait for the program: the marker comes when the program ran
    // (a safety net of 20 s).
    const ULONGLONG until = GetTickCount64() + 20000;
    while (!std::filesystem::exists(marker) && GetTickCount64() < until) Sleep(20);
    EXPECT_EQ(ReadFile(marker), "started with 0 arguments");

    EXPECT_EQ(OpenThroughShell(dir / "nowhere.exe"), 2) << "no such file";
    _putenv_s("TEST_MARKER", "");
}

}  // namespace
}  // namespace temparix::test
