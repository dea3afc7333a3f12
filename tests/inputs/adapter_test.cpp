// Adapter plug-ins: the loader on good and broken libraries the tests build,
// the callback's queue under many threads, the crash marker, adapter-check
// and the FIFO sample adapter.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "fakes/tempdir.h"
#include "inputs/adapter.h"
#include "inputs/adapterqueue.h"

namespace temparix::test {
namespace {

#ifdef _WIN32
const std::string kSuffix = ".dll";
#else
const std::string kSuffix = ".so";
#endif

std::string Adapter(const std::string& name) {
    return std::string(TEST_ADAPTER_DIR) + "/" + name + kSuffix;
}

// Sets an environment variable for one test.
class Env {
  public:
    void Set(const char* name, const std::string& value) {
        names_.push_back(name);
#ifdef _WIN32
        _putenv_s(name, value.c_str());
#else
        setenv(name, value.c_str(), 1);
#endif
    }
    ~Env() {
#ifdef _WIN32
        for (const char* n : names_) _putenv_s(n, "");
#else
        for (const char* n : names_) unsetenv(n);
#endif
    }

  private:
    std::vector<const char*> names_;
};

class AdapterLibraryTest : public ::testing::Test {
  protected:
    AdapterLibraryTest() { env.Set("TEST_ADAPTER_LOG", dir / "calls"); }
    std::string Calls() {
        std::string text = ReadFile(dir / "calls");
        WriteFile(dir / "calls", "");
        return text;
    }
    static int32_t Refuse(intptr_t, int32_t) { return 0; }

    TempDir dir;
    Env env;
    AdapterLibrary library{dir.path(), ""};
};

// Each file that is no adapter says why, and leaves no adapter behind.
TEST_F(AdapterLibraryTest, BrokenFilesSayWhy) {
    WriteFile(dir / "text.so", "just some text\n");
    WriteFile(dir / "windows.dll", std::string("MZ\x90\0\3\0\0\0", 8) + std::string(200, '\0'));
    WriteFile(dir / "empty.so", "");
    std::filesystem::create_directory(dir / "folder.so");
#ifdef _WIN32
    // The system's text does not name the library a missing one was needed by.
    const char* missing = "Error 126";
    const std::string dependency = "missingdep_adapter.dll";
#else
    const char* missing = "No such file";
    const std::string dependency = "libgone_dependency.so";
#endif
    struct Case {
        std::string name;
        AdapterLoad::Kind kind;
        const char* detail;  // a part of the loader's text
    };
    const Case cases[] = {
        {dir / "text.so", AdapterLoad::LoadFailed, "text.so"},
        {dir / "windows.dll", AdapterLoad::LoadFailed, "windows.dll"},
        {dir / "empty.so", AdapterLoad::LoadFailed, "empty.so"},
        {dir / "folder.so", AdapterLoad::LoadFailed, "folder.so"},
        {dir / "missing.so", AdapterLoad::LoadFailed, missing},
        {Adapter("missingdep_adapter"), AdapterLoad::LoadFailed, dependency.c_str()},
        {Adapter("nostart_adapter"), AdapterLoad::NoStart, ""},
        {Adapter("mangled_adapter"), AdapterLoad::NoStart, ""},
        {Adapter("borrowed_adapter"), AdapterLoad::NoStart, ""},
    };
    for (const Case& c : cases) {
        const AdapterLoad load = library.Load(c.name, "", Refuse);
        EXPECT_EQ(load.kind, c.kind) << c.name << ": " << load.detail;
        EXPECT_NE(load.detail.find(c.detail), std::string::npos) << load.detail;
        EXPECT_FALSE(library.started()) << c.name;
    }
    EXPECT_EQ(Calls(), "") << "no Start was called, not even a dependency's";
}

// Load, reload under the same name, a failing start, then an empty name:
// every start gets its stop request before the next load, with the profile
// text it was started with.
TEST_F(AdapterLibraryTest, StartsAndStopsWithTheProfileText) {
    {
        std::string profile = "3";
        EXPECT_EQ(library.Load(Adapter("good_adapter"), profile, Refuse).kind,
                  AdapterLoad::Started);
        profile = "overwritten";  // the adapter keeps its own copy
    }
    EXPECT_EQ(Calls(), "start '3' 0\n");
    EXPECT_EQ(library.Load(Adapter("good_adapter"), "", Refuse).kind, AdapterLoad::Started);
    EXPECT_EQ(Calls(), "stop '3'\nstart '' 0\n");

    env.Set("TEST_ADAPTER_RESULT", "-1");
    const AdapterLoad failed = library.Load(Adapter("good_adapter"), "", Refuse);
    EXPECT_EQ(failed.kind, AdapterLoad::StartFailed);
    EXPECT_EQ(failed.result, -1);
    EXPECT_TRUE(library.started()) << "a failed start still gets its stop request";
    EXPECT_EQ(library.Load("", "", Refuse).kind, AdapterLoad::None);
    EXPECT_EQ(Calls(), "stop ''\nstart '' 0\nstop ''\n");
    EXPECT_FALSE(library.loaded());
}

// A bare name comes from the program's folder or the system's search, never
// from the working folder.
TEST_F(AdapterLibraryTest, BareNameIsNeverTakenFromTheWorkingFolder) {
    TempDir work;
    const std::string plugin = "plugin" + kSuffix;
    std::filesystem::copy_file(Adapter("good_adapter"), work / plugin);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    EXPECT_EQ(library.Load(plugin, "", Refuse).kind, AdapterLoad::LoadFailed);
    std::filesystem::copy_file(Adapter("good_adapter"), dir / plugin);
    EXPECT_EQ(library.Load(plugin, "", Refuse).kind, AdapterLoad::Started);
    std::filesystem::current_path(previous);
#ifdef _WIN32
    EXPECT_EQ(AdapterPath("plugin.dll", "C:\\Temparix"), "plugin.dll");
    EXPECT_EQ(AdapterPath("sub\\plugin.dll", "C:\\Temparix"), "C:\\Temparix\\sub\\plugin.dll");
    EXPECT_EQ(AdapterPath("D:\\Timing\\plugin.dll", "C:\\Temparix"), "D:\\Timing\\plugin.dll");
    EXPECT_EQ(AdapterPath("\\\\gate\\share\\plugin.dll", "C:\\Temparix"),
              "\\\\gate\\share\\plugin.dll");
#else
    EXPECT_EQ(AdapterPath("plugin.so", "/opt/temparix"), "plugin.so");
    EXPECT_EQ(AdapterPath("sub/plugin.so", "/opt/temparix"), "/opt/temparix/sub/plugin.so");
    EXPECT_EQ(AdapterPath("/usr/lib/plugin.so", "/opt/temparix"), "/usr/lib/plugin.so");
#endif
}

// A start that crashed the program is skipped at every load until the user
// chooses the adapter again; the marker of another library does not stop this one.
// (The crash is made in a forked child: POSIX only.)
#ifndef _WIN32
TEST_F(AdapterLibraryTest, AdapterThatCrashedWhileStartingIsSkippedUntilChosenAgain) {
    const std::string marker = dir / "state/adapter-starting";
    const std::string crashing = Adapter("good_adapter");
    const pid_t child = fork();
    if (child == 0) {
        setenv("TEST_ADAPTER_CRASH", "1", 1);
        AdapterLibrary lib(dir.path(), marker);
        lib.Load(crashing, "", Refuse);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(marker), crashing);

    for (int start = 0; start < 3; ++start) {
        AdapterLibrary next(dir.path(), marker);
        EXPECT_EQ(next.Load(crashing, "", Refuse).kind, AdapterLoad::CrashedBefore) << start;
        EXPECT_EQ(ReadFile(marker), crashing) << "kept for the next start";
    }
    AdapterLibrary next(dir.path(), marker);
    EXPECT_EQ(next.Load(crashing, "", Refuse, true).kind, AdapterLoad::Started)
        << "chosen again by the user";
    EXPECT_FALSE(std::filesystem::exists(marker)) << "gone once Start returned";

    WriteFile(marker, Adapter("nostart_adapter"));
    EXPECT_EQ(next.Load(crashing, "", Refuse).kind, AdapterLoad::Started);
    EXPECT_FALSE(std::filesystem::exists(marker));
    next.Unload();
}

#endif

// A stop request that does not return keeps nothing waiting past its limit;
// the adapter runs on, its library stays loaded.
TEST_F(AdapterLibraryTest, StopRequestThatNeverReturnsIsLeftBehind) {
    env.Set("TEST_ADAPTER_HOLD_STOP", dir / "let-go");
    AdapterLibrary lib(dir.path(), "", 100);
    ASSERT_EQ(lib.Load(Adapter("good_adapter"), "", Refuse).kind, AdapterLoad::Started);
    EXPECT_FALSE(lib.StopRequest());
    EXPECT_FALSE(lib.started());
    lib.Unload();  // the library stays: its stop request still runs in it
    WriteFile(dir / "let-go", "");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadFile(dir / "calls").find("stop returned") == std::string::npos &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    EXPECT_NE(ReadFile(dir / "calls").find("stop returned"), std::string::npos);
}

// --- the queue -------------------------------------------------------------

// Eight threads at once, unknown codes among theirs, a thread taking the
// commands as they come: each accepted one arrives once, in each thread's
// order, and no refused one arrives.
TEST(AdapterQueueTest, CommandsOfManyThreadsArriveOnceInEachThreadsOrder) {
    AdapterQueue& queue = AdapterQueue::Process();
    std::mutex mutex;
    std::condition_variable woken;
    size_t wakes = 0;
    queue.Open([&] {
        ++wakes;  // under the queue's lock
        woken.notify_one();
    });
    constexpr int kThreads = 8, kCalls = 5000;
    std::vector<AdapterCommand> drained;
    std::atomic<bool> done{false};
    std::thread drain([&] {
        while (!done || queue.pending() > 0) {
            if (auto c = queue.Take())
                drained.push_back(*c);
            else
                std::this_thread::yield();
        }
    });
    const int32_t codes[] = {-1, 0, -4, 1, -2, -5, -3, INT32_MIN, INT32_MAX};
    // What each thread had accepted, in its order.
    std::vector<std::vector<intptr_t>> accepted(kThreads);
    std::vector<std::thread> threads;
    for (intptr_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (intptr_t i = 0; i < kCalls; ++i) {
                const int32_t code = codes[i % 9];
                int32_t taken = AdapterCallback(t << 24 | i, code);
                if (code < -4 || code > -1) {
                    EXPECT_EQ(taken, 0) << code;
                    continue;
                }
                // A full queue refuses; the command is offered again once the
                // drain has made room, so more than the queue holds goes
                // through however the threads are scheduled.
                while (!taken) {
                    std::this_thread::yield();
                    taken = AdapterCallback(t << 24 | i, code);
                }
                accepted[t].push_back(i);
            }
        });
    for (auto& t : threads) t.join();
    done = true;
    drain.join();
    queue.Close();
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(wakes, drained.size()) << "one wake-up per command";
    }
    std::vector<std::vector<intptr_t>> arrived(kThreads);
    size_t total = 0;
    for (const AdapterCommand& c : drained) {
        const intptr_t thread = c.info >> 24, call = c.info & 0xffffff;
        ASSERT_LT(thread, kThreads);
        EXPECT_EQ(c.command, -codes[call % 9]);
        arrived[thread].push_back(call);
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(arrived[t], accepted[t]) << "thread " << t;
        total += accepted[t].size();
    }
    EXPECT_GT(total, AdapterQueue::kCapacity) << "the queue was drained while filled";
}

// Threads taking turns: the commands come out in exactly the turns' order.
TEST(AdapterQueueTest, TurnTakingThreadsComeOutInTurnOrder) {
    AdapterQueue& queue = AdapterQueue::Process();
    queue.Open(nullptr);
    constexpr int kThreads = 4, kTurns = 400;
    std::mutex turnLock;
    std::condition_variable moved;
    int turn = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (;;) {
                std::unique_lock<std::mutex> lock(turnLock);
                moved.wait(lock, [&] { return turn >= kTurns || turn % kThreads == t; });
                if (turn >= kTurns) return;
                AdapterCallback(turn, -1 - turn % 4);
                ++turn;
                moved.notify_all();
            }
        });
    for (auto& t : threads) t.join();
    for (intptr_t i = 0; i < kTurns; ++i) {
        auto c = queue.Take();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->info, i);
        EXPECT_EQ(c->command, 1 + i % 4);
    }
    queue.Close();
}

// Nobody taking: the ten thousandth command is the last one queued. Closed:
// nothing is queued, and what was pending is gone.
TEST(AdapterQueueTest, HoldsTenThousandAndNothingWhenClosed) {
    AdapterQueue& queue = AdapterQueue::Process();
    queue.Open(nullptr);
    for (size_t i = 0; i < AdapterQueue::kCapacity; ++i) ASSERT_EQ(AdapterCallback(0, -4), 1) << i;
    EXPECT_EQ(AdapterCallback(0, -4), 0);
    EXPECT_EQ(queue.pending(), AdapterQueue::kCapacity);
    ASSERT_TRUE(queue.Take());
    EXPECT_EQ(AdapterCallback(0, -4), 1) << "room again";
    queue.Close();
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_EQ(AdapterCallback(0, -1), 0);
    EXPECT_FALSE(queue.Take());
}

// --- adapter-check and the sample adapter ------------------------------------

struct Checked {
    int status;
    std::string out;
};

// adapter-check run from `folder` by the system's shell, its output and status.
Checked Check(const std::string& arguments, const std::string& folder = ".") {
    std::string out;
#ifdef _WIN32
    auto native = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    FILE* p = _popen(("cd /d \"" + native(folder) + "\" && \"" + native(ADAPTER_CHECK) + "\" " +
                      arguments + " 2>&1")
                         .c_str(),
                     "rb");
#else
    FILE* p =
        popen(("cd '" + folder + "' && " + std::string(ADAPTER_CHECK) + " " + arguments + " 2>&1")
                  .c_str(),
              "r");
#endif
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
#ifdef _WIN32
    return {_pclose(p), out};
#else
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
#endif
}

TEST(AdapterCheckTest, PassesAGoodAdapterAndNamesWhatABrokenOneBreaks) {
    Env env;
    env.Set("TEST_ADAPTER_THREADS", "8");
    env.Set("TEST_ADAPTER_CALLS", "500");
    env.Set("TEST_ADAPTER_INSIDE", "-4");
    env.Set("TEST_ADAPTER_CODES", "-1,7,-4,-2,-3");
    const Checked good = Check(Adapter("good_adapter") + " --profile 3");
    EXPECT_EQ(good.status, 0) << good.out;
    // A path as a user types it, from the folder the adapter is in.
    const Checked here = Check("./good_adapter" + kSuffix, TEST_ADAPTER_DIR);
    EXPECT_EQ(here.status, 0) << here.out;
    EXPECT_NE(good.out.find("callbacks: 3201 accepted (start 800, stop 800, reset 800, lap 801), "
                            "800 refused; each arrived once, in order"),
              std::string::npos)
        << good.out;
    env.Set("TEST_ADAPTER_THREADS", "0");

    struct Case {
        std::string library;
        const char* variable;
        const char* value;
        const char* line;
    };
    const Case cases[] = {
        {Adapter("nostart_adapter"), nullptr, nullptr,
         "FAIL \"Start\" has C linkage: the library has no \"Start\""},
        {Adapter("mangled_adapter"), nullptr, nullptr, "declare it extern \"C\""},
        {Adapter("good_adapter"), "TEST_ADAPTER_RESULT", "-1", "FAIL Start returns -1"},
        {Adapter("good_adapter"), "TEST_ADAPTER_CRASH", "1", "FAIL crashed (Aborted) during Start"},
        {Adapter("good_adapter"), "TEST_ADAPTER_LEAVE", "1",
         "FAIL callbacks after the stop request: "},
        {"/nonexistent/adapter.so", nullptr, nullptr, "FAIL loads: "},
    };
    for (const Case& c : cases) {
        Env local;
        if (c.variable) local.Set(c.variable, c.value);
        if (c.variable && std::strcmp(c.variable, "TEST_ADAPTER_LEAVE") == 0)
            local.Set("TEST_ADAPTER_THREADS", "1");
        const Checked checked = Check(c.library);
        EXPECT_EQ(checked.status, 1) << checked.out;
        EXPECT_NE(checked.out.find(c.line), std::string::npos) << c.line << "\n" << checked.out;
    }
}

// The FIFO sample adapter is a POSIX library (FIFOs, the runtime folder).
#ifndef _WIN32
class FifoAdapterTest : public ::testing::Test {
  protected:
    FifoAdapterTest() {
        ::chmod(runtime.path().c_str(), 0700);
        env.Set("XDG_RUNTIME_DIR", runtime.path());
    }
    TempDir runtime;
    Env env;
};

// What a feeding script writes: known words in any case with blanks and a
// CR, and lines that are dropped.
TEST_F(FifoAdapterTest, LinesBecomeCommandsThroughAdapterCheck) {
    const std::string script = runtime / "feed.sh";
    WriteFile(script,
              "#!/bin/sh\nprintf 'start\\n LAP\\r\\nbogus\\n%0100d\\nreset\\nstop\\n' 0 > " +
                  runtime / "temparix/fifo-adapter3\n");
    ::chmod(script.c_str(), 0755);
    const Checked checked = Check(std::string(FIFO_ADAPTER) + " --profile 3 -- " + script);
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(
        checked.out.find("callbacks: 4 accepted (start 1, stop 1, reset 1, lap 1), 0 refused"),
        std::string::npos)
        << checked.out;
    EXPECT_FALSE(std::filesystem::exists(runtime / "temparix/fifo-adapter3"))
        << "the FIFO is removed at the stop request";
}

// A program whose queue is full refuses a command for a while: the sample
// adapter offers it again, and no lap of a burst is lost.
std::atomic<int> fifoRefusals{0};
std::atomic<int> fifoTaken{0};
int32_t BusyThenTaking(intptr_t, int32_t) {
    if (fifoRefusals.fetch_sub(1) > 0) return 0;
    ++fifoTaken;
    return 1;
}

TEST_F(FifoAdapterTest, ACommandRefusedWhileTheQueueIsFullIsOfferedAgain) {
    fifoRefusals = 200;
    fifoTaken = 0;
    AdapterLibrary lib(runtime.path(), "");
    ASSERT_EQ(lib.Load(FIFO_ADAPTER, "", BusyThenTaking).kind, AdapterLoad::Started);
    {
        std::ofstream fifo(runtime / "temparix/fifo-adapter");
        for (int i = 0; i < 100; ++i) fifo << "lap\n";
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fifoTaken < 100 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    EXPECT_EQ(fifoTaken.load(), 100) << "every lap of the burst";
    lib.Unload();
}

// Something else at the FIFO's place, or a folder others may use: refused,
// and left as it was.
TEST_F(FifoAdapterTest, RefusesWhatIsNotTheUsersFifo) {
    std::filesystem::create_directory(runtime / "temparix");
    ::chmod((runtime / "temparix").c_str(), 0700);
    WriteFile(runtime / "temparix/fifo-adapter", "keep me");
    Checked checked = Check(FIFO_ADAPTER);
    EXPECT_NE(checked.out.find("FAIL Start returns -1"), std::string::npos) << checked.out;
    EXPECT_EQ(ReadFile(runtime / "temparix/fifo-adapter"), "keep me");

    std::filesystem::remove(runtime / "temparix/fifo-adapter");
    ::chmod((runtime / "temparix").c_str(), 0777);
    checked = Check(FIFO_ADAPTER);
    EXPECT_NE(checked.out.find("FAIL Start returns -1"), std::string::npos) << checked.out;
    EXPECT_FALSE(std::filesystem::exists(runtime / "temparix/fifo-adapter"));
}

#endif  // _WIN32

}  // namespace
}  // namespace temparix::test
