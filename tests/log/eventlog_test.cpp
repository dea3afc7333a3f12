/*
 * Runs the event log against real files in a temporary folder, with a fixed clock so that whole
 * lines can be compared byte for byte. A log is built from the program folder, a fallback folder
 * and the clock. It starts switched off, so a test that wants lines calls setEnabled(true) first,
 * logs, then reads Temparix.log back from whichever of the two folders was chosen. The last two
 * tests cover the parts the fixed setup bypasses: the default fallback folder, taken from the
 * environment, and the real clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "fakes/portable.h"
#include "fakes/tempdir.h"
#include "log/eventlog.h"

namespace temparix::test {
namespace {

// Day comes before month: this is 5 March 2011, written as 05.03.2011 14:07:09,123. The one-digit
// fields make missing zero padding show up.
LogStamp Fixed() {
    return LogStamp{5, 3, 2011, 14, 7, 9, 123};
}

TEST(EventLog, WritesNothingAndCreatesNoFileWhileOff) {
    TempDir dir;
    EventLog log(dir.path(), dir / "state", Fixed);
    log.LogEvent("Start the watch.");
    EXPECT_FALSE(std::filesystem::exists(dir / "Temparix.log"));
    EXPECT_FALSE(std::filesystem::exists(dir / "state"));
}

// An input's thread logs while the settings switch the log (run under
// ThreadSanitizer too): every line written is whole.
TEST(EventLog, SwitchedWhileAnotherThreadLogs) {
    TempDir dir;
    EventLog log(dir.path(), dir / "state", Fixed);
    std::thread watcher([&] {
        for (int i = 0; i < 2000; ++i) log.LogEvent("COM-Event!, mask=%08X, cancel=%d", 16, 0);
    });
    // The last round has i = 1999, which is odd, so the log ends switched off. How many lines got
    // through depends on timing, so only their form is checked.
    for (int i = 0; i < 2000; ++i) log.setEnabled(i % 2 == 0);
    watcher.join();
    std::istringstream lines(ReadFile(dir / "Temparix.log"));
    // getline takes the \n away and leaves the \r, which is why the expected line ends in one.
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line, "05.03.2011 14:07:09,123: COM-Event!, mask=00000010, cancel=0\r");
}

TEST(EventLog, AppendsStampedLinesInCallOrder) {
    TempDir dir;
    // A line already in the file shows that the log appends and does not truncate.
    WriteFile(dir / "Temparix.log", "earlier line\r\n");
    EventLog log(dir.path(), dir / "state", Fixed);
    log.setEnabled(true);
    log.LogEvent("Start the watch.");
    log.LogEvent("StartStop(%s)", "Stop");
    log.LogEvent("Key 0x%X pressed.", 0x5A);
    EXPECT_EQ(ReadFile(dir / "Temparix.log"),
              "earlier line\r\n"
              "05.03.2011 14:07:09,123: Start the watch.\r\n"
              "05.03.2011 14:07:09,123: StartStop(Stop)\r\n"
              "05.03.2011 14:07:09,123: Key 0x5A pressed.\r\n");
}

// The limit counts a terminating zero, so 4999 characters of the message remain. The stamp and the
// line end come on top of that.
TEST(EventLog, CutsTheMessageAt5000Bytes) {
    TempDir dir;
    EventLog log(dir.path(), dir / "state", Fixed);
    log.setEnabled(true);
    const std::string huge(20000, 'x');
    log.LogEvent("%s", huge.c_str());
    const std::string text = ReadFile(dir / "Temparix.log");
    const std::string prefix = "05.03.2011 14:07:09,123: ";
    EXPECT_EQ(text, prefix + std::string(4999, 'x') + "\r\n");
}

TEST(EventLog, FallsBackToTheStateFolderWhenTheProgramFolderIsNotWritable) {
    TempDir dir;
    // A plain file in the folder's place makes creating the log fail even for root, whom
    // permission bits would not stop.
    WriteFile(dir / "program", "a file, so no log can be created inside it");
    EventLog log(dir / "program", dir / "state/Temparix", Fixed);
    log.setEnabled(true);
    log.LogEvent("Form1 created.");
    EXPECT_EQ(ReadFile(dir / "state/Temparix/Temparix.log"),
              "05.03.2011 14:07:09,123: Form1 created.\r\n");
}

TEST(EventLog, ACopyInstalledUnderUsrLogsToTheStateFolder) {
    TempDir dir;
    EventLog log("/usr/lib/temparix", dir / "state", Fixed);
    EXPECT_EQ(log.WrittenPath(), dir / "state/Temparix.log");
    log.setEnabled(true);
    log.LogEvent("Start the watch.");
    EXPECT_EQ(ReadFile(dir / "state/Temparix.log"),
              "05.03.2011 14:07:09,123: Start the watch.\r\n");
    EXPECT_FALSE(std::filesystem::exists("/usr/lib/temparix/Temparix.log"));
}

TEST(EventLog, FallbackFolderFollowsTheUsersStateFolder) {
#ifdef _WIN32
    SetEnv("LOCALAPPDATA", "C:\\Users\\someone\\AppData\\Local");
    EXPECT_EQ(EventLog::DefaultFallbackDir(), "C:\\Users\\someone\\AppData\\Local/Temparix");
#else
    SetEnv("XDG_STATE_HOME", "/var/tmp/state");
    EXPECT_EQ(EventLog::DefaultFallbackDir(), "/var/tmp/state/Temparix");
    // XDG_STATE_HOME takes precedence over HOME, so it has to go before the default under HOME can
    // show.
    UnsetEnv("XDG_STATE_HOME");
    SetEnv("HOME", "/home/someone");
    EXPECT_EQ(EventLog::DefaultFallbackDir(), "/home/someone/.local/state/Temparix");
#endif
}

TEST(EventLog, LocalClockGivesAPlausibleStamp) {
    LogStamp t = EventLog::LocalClock();
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
    EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999);
}

}  // namespace
}  // namespace temparix::test
