// adapter-check LIBRARY [--profile N] [-- PROGRAM ARGS...]
//
// Tries an adapter library as the program would use it, with the program's
// own loader and command queue, and says what holds, a line per check. The
// library loads; it has a "Start" of its own with C linkage; Start returns
// zero or more within a second; while PROGRAM runs (started without a shell,
// to feed the adapter) every command it accepts arrives once, in order; the
// stop request returns within two seconds and afterwards no callback comes
// and no thread of the adapter is left; loading, starting, stopping and
// unloading works a second time. Each round runs in a process of its own, so
// a crash is reported too. Exit status 0 only when everything holds.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/adaptercheckprocess.h"
#include "inputs/adapter.h"
#include "inputs/adapterloader.h"
#include "inputs/adapterqueue.h"
#include "platform/files.h"

namespace {

using namespace std::chrono_literals;
using temparix::AdapterCommand;
using temparix::AdapterQueue;

struct Options {
    std::string library;
    std::string profile;
    std::vector<std::string> program;
};

// What the rounds tell the parent: the step under way when a crash came.
struct Shared {
    char step[256];
};
Shared* shared = nullptr;

int failures = 0;

void Step(const char* text) {
    std::snprintf(shared->step, sizeof shared->step, "%s", text);
}
void Say(bool ok, const std::string& text) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", text.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

// The callbacks as the checker sees them, around the program's queue.
struct Record {
    std::mutex mutex;
    std::vector<AdapterCommand> accepted;
    std::vector<AdapterCommand> drained;
    int refused = 0;
    int afterStop = 0;
    bool stopped = false;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    std::condition_variable woken;
    size_t wakes = 0;
    bool ending = false;
};
Record* record = nullptr;

int32_t Callback(intptr_t info, int32_t code) {
    std::lock_guard<std::mutex> lock(record->mutex);  // keeps the accepted list in queue order
    record->last = std::chrono::steady_clock::now();
    if (record->stopped) ++record->afterStop;
    const int32_t taken = AdapterCallback(info, code);
    if (taken) {
        AdapterCommand& c = record->accepted.emplace_back();
        c.command = -code;
        c.info = info;
    } else {
        ++record->refused;
    }
    return taken;
}

// Runs `call` on a thread of its own; false when it has not returned in time
// (the thread is then left to the process's end).
template <class F>
bool Within(std::chrono::milliseconds limit, F call, std::chrono::milliseconds* took = nullptr) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(call));
    std::future<void> done = task->get_future();
    const auto from = std::chrono::steady_clock::now();
    std::thread([task] { (*task)(); }).detach();
    if (done.wait_for(limit) != std::future_status::ready) return false;
    if (took)
        *took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - from);
    return true;
}

bool MangledStart(const std::string& path) {
    std::ifstream in(temparix::PathOf(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str().find("_Z5StartPKc") != std::string::npos;
}

const char* CommandName(int command) {
    static const char* names[] = {"?", "start", "stop", "reset", "lap"};
    return names[command >= 1 && command <= 4 ? command : 0];
}

// What the rounds check: the options and the library's path.
Options options;
std::string libraryPath;

// The first round: every check in order. Its exit status is the failures.
int FirstRound() {
    const Options& o = options;
    const std::string& path = libraryPath;
    Step("loading");
    std::string error;
    void* handle = temparix::OpenAdapterLibrary(path, error);
    if (!handle) {
        Say(false, "loads: " + (error.empty() ? std::string("unknown error") : error));
        return failures;
    }
    Say(true, "loads");
    auto start = reinterpret_cast<TemparixAdapterStart>(temparix::OwnSymbol(handle, "Start"));
    if (!start) {
        Say(false, MangledStart(path) ? "\"Start\" has C linkage: only a C++ name was found; "
                                        "declare it extern \"C\" (include temparix_adapter.h)"
                                      : "\"Start\" has C linkage: the library has no \"Start\"");
        return failures;
    }
    Say(true, "\"Start\" has C linkage");

    Record rec;
    record = &rec;
    AdapterQueue::Process().Open([] {
        ++record->wakes;
        record->woken.notify_one();
    });
    std::thread drain([&rec] {
        std::unique_lock<std::mutex> lock(rec.mutex);
        for (;;) {
            rec.woken.wait(lock, [&] { return rec.wakes > 0 || rec.ending; });
            if (rec.wakes == 0 && rec.ending) return;
            --rec.wakes;
            lock.unlock();
            std::optional<AdapterCommand> c = AdapterQueue::Process().Take();
            lock.lock();
            if (c) rec.drained.push_back(*c);
        }
    });
    const int tasksBefore = temparix::check::ThreadCount();

    Step("Start");
    int32_t result = 0;
    std::chrono::milliseconds took{};
    if (!Within(
            1000ms, [&] { result = start(o.profile.c_str(), 0, Callback); }, &took)) {
        Say(false, "Start returns within 1 s: it did not return");
        std::_Exit(failures);
    }
    Say(result >= 0,
        "Start returns " + std::to_string(result) + " in " + std::to_string(took.count()) + " ms");

    Step("the program feeding the adapter");
    if (!o.program.empty()) {
        const int status = temparix::check::RunProgram(o.program);
        Say(status == 0, o.program[0] + " ends with " + std::to_string(status));
    }
    // Until the callbacks have settled: 300 ms without one, 10 s at most.
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::sleep_for(10ms);
        std::lock_guard<std::mutex> lock(rec.mutex);
        if (std::chrono::steady_clock::now() - rec.last > 300ms && rec.wakes == 0) break;
    }
    {
        std::lock_guard<std::mutex> lock(rec.mutex);
        int counts[5] = {};
        for (const AdapterCommand& c : rec.accepted) ++counts[c.command];
        bool same = rec.accepted.size() == rec.drained.size();
        for (size_t i = 0; same && i < rec.accepted.size(); ++i)
            same = rec.accepted[i].command == rec.drained[i].command &&
                   rec.accepted[i].info == rec.drained[i].info;
        std::string text = "callbacks: " + std::to_string(rec.accepted.size()) + " accepted";
        for (int c = 1; c <= 4; ++c)
            text += std::string(c == 1 ? " (" : ", ") + CommandName(c) + " " +
                    std::to_string(counts[c]);
        text += "), " + std::to_string(rec.refused) + " refused; ";
        text += same ? "each arrived once, in order"
                     : std::to_string(rec.drained.size()) + " arrived, not as sent";
        Say(same, text);
    }

    Step("the stop request");
    if (!Within(
            2000ms, [&] { start(nullptr, 0, nullptr); }, &took)) {
        Say(false, "the stop request returns within 2 s: it did not return");
        std::_Exit(failures);
    }
    Say(true, "the stop request returns in " + std::to_string(took.count()) + " ms");
    {
        std::lock_guard<std::mutex> lock(rec.mutex);
        rec.stopped = true;
    }
    std::this_thread::sleep_for(300ms);
    {
        std::lock_guard<std::mutex> lock(rec.mutex);
        Say(rec.afterStop == 0,
            "callbacks after the stop request: " + std::to_string(rec.afterStop));
    }
    // The helper threads of Within have ended by now; what is left is the adapter's.
    std::this_thread::sleep_for(50ms);
    const int left = temparix::check::ThreadCount() - tasksBefore;
    Say(left <= 0, "threads of the adapter left after the stop request: " +
                       std::to_string(left > 0 ? left : 0));
    if (left > 0) std::_Exit(failures);  // unloading under a running thread would crash

    Step("unloading");
    temparix::CloseAdapterLibrary(handle);
    {
        std::lock_guard<std::mutex> lock(rec.mutex);
        rec.ending = true;
    }
    rec.woken.notify_one();
    drain.join();
    AdapterQueue::Process().Close();
    return failures;
}

// The second round: load, start, stop, unload, twice, in a fresh process.
int SecondRound() {
    const Options& o = options;
    AdapterQueue::Process().Open(nullptr);
    for (int round = 1; round <= 2; ++round) {
        Step(round == 1 ? "loading again" : "loading a third time");
        std::string error;
        void* handle = temparix::OpenAdapterLibrary(libraryPath, error);
        auto start =
            handle ? reinterpret_cast<TemparixAdapterStart>(temparix::OwnSymbol(handle, "Start"))
                   : nullptr;
        if (!start) {
            Say(false, "a second load-start-stop-unload cycle: it does not load");
            return failures;
        }
        Step("starting again");
        if (!Within(1000ms, [&] { start(o.profile.c_str(), 0, AdapterCallback); }) ||
            !Within(2000ms, [&] { start(nullptr, 0, nullptr); })) {
            Say(false, "a second load-start-stop-unload cycle: a call did not return");
            std::_Exit(failures);
        }
        Step("unloading again");
        temparix::CloseAdapterLibrary(handle);
    }
    Say(true, "a second load-start-stop-unload cycle");
    return failures;
}

int Round(int number) {
    return number == 1 ? FirstRound() : SecondRound();
}

int InOwnProcess(int number) {
    std::string crash;
    const int status = temparix::check::RunRound(Round, number, crash);
    if (status < 0) {
        Say(false, "crashed (" + crash + ") during " + shared->step);
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options& o = options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            o.program.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--profile" && i + 1 < argc) {
            o.profile = argv[++i];
            if (o.profile == "0") o.profile.clear();
        } else if (o.library.empty() && !a.empty() && a[0] != '-') {
            o.library = a;
        } else {
            o.library.clear();
            break;
        }
    }
    if (o.library.empty()) {
        std::fprintf(stderr, "usage: adapter-check LIBRARY [--profile N] [-- PROGRAM ARGS...]\n");
        return 2;
    }
    // A name with a folder is a path as the user typed it, from the working
    // folder; a bare name is looked for beside this program, then by the loader.
    std::error_code error;
    libraryPath =
        temparix::check::HasFolder(o.library)
            ? temparix::Utf8Of(std::filesystem::absolute(temparix::PathOf(o.library), error))
            : temparix::AdapterPath(o.library, temparix::check::OwnFolder());

    shared = static_cast<Shared*>(temparix::check::SharedBlock(sizeof(Shared)));
    if (!shared) return 2;
    if (const int round = temparix::check::RoundOfThisProcess()) return Round(round);
    std::printf("checking %s\n", libraryPath.c_str());
    int failed = InOwnProcess(1);
    if (failed == 0) failed = InOwnProcess(2);
    std::printf("%s\n", failed == 0 ? "all checks hold" : "the adapter breaks the contract");
    return failed == 0 ? 0 : 1;
}
