// Serial input latency through the preloaded modem-line library: from a DSR
// edge to the moment the watcher takes (its return from TIOCMIWAIT) and to
// StartStop running on the main thread, with the main thread idle and with it
// busy (a 0 ms timer that works 2 ms at a time, as a heavy repaint would).
//   build/bench/serial_bench   (it loads the library itself)

#include <benchmark/benchmark.h>

#include "fakes/quiethosts.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "clock/commands.h"
#include "clock/counter.h"
#include "fakes/modemlines.h"
#include "fakes/tempdir.h"
#include "inputs/serialinput.h"

namespace {

int64_t Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Host final : temparix::test::QuietEngineHost, temparix::test::QuietCommandHost {
    void SetClockText(const char*) override {}
    // The engine's call to its host serves as the sign that StartStop has run. A commanded of 0
    // means not yet.
    void ButtonsChanged() override { commanded = Now(); }
    int64_t commanded = 0;
};

// Qt timers are not needed: the engine's tick is not what is measured.
struct NoTimers final : temparix::TimerService {
    void setInterval(temparix::TimerId, int) override {}
    void setEnabled(temparix::TimerId, bool) override {}
    bool isEnabled(temparix::TimerId) const override { return false; }
};

struct Figures {
    std::vector<double> stamp, command;
    // Sorts the caller's vector in place. With 1000 samples, q = 0.99 gives index 990.
    static double At(std::vector<double>& v, double q) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(v.size() * q))];
    }
    void Report(benchmark::State& state) {
        for (auto [name, v] : {std::pair{"stamp", &stamp}, std::pair{"command", &command}}) {
            state.counters[std::string(name) + "_median_us"] = At(*v, 0.5);
            state.counters[std::string(name) + "_p99_us"] = At(*v, 0.99);
            // back() is the largest value only because At has sorted the vector just before.
            state.counters[std::string(name) + "_max_us"] = v->back();
        }
    }
};

void EdgeToCommand(benchmark::State& state, bool busy) {
    temparix::test::TempDir dir;
    // The file gets its full size first, since touching a mapping beyond the end of its file
    // raises SIGBUS.
    temparix::test::WriteFile(dir / "lines", std::string(sizeof(ModemLinesState), '\0'));
    const int sfd = ::open((dir / "lines").c_str(), O_RDWR);
    // Shared, so that what flip writes is seen through other mappings of the same file. The
    // mapping outlives the descriptor closed below.
    auto* lines = static_cast<ModemLinesState*>(
        mmap(nullptr, sizeof(ModemLinesState), PROT_READ | PROT_WRITE, MAP_SHARED, sfd, 0));
    ::close(sfd);
    int master = -1, slave = -1;
    char tty[256];
    // Only the slave's name is needed here, for the port setting. The master stays open until the
    // port is closed, since closing it hangs up the terminal.
    openpty(&master, &slave, tty, nullptr, nullptr);
    ::close(slave);
    setenv("MODEMLINES_STATE", (dir / "lines").c_str(), 1);
    setenv("MODEMLINES_TTY", tty, 1);

    temparix::Settings settings;
    settings.serialPort = tty;
    settings.dsrRule = 3;  // Start/Stop on each rising DSR
    temparix::MonotonicCounter counter;
    NoTimers timers;
    Host host;
    temparix::EventLog log(dir.path(), dir / "state");
    temparix::LapList laps;
    temparix::ClockEngine engine(settings, counter, timers, log, host);
    temparix::Commands commands(settings, engine, timers, log, laps, host);
    std::atomic<int64_t> stamp{0};
    std::atomic<int> wakes{0};
    temparix::SerialInput input(
        commands, log, settings,
        {[&]() -> std::optional<int64_t> {
             // Takes the time first, before any other work. The stamp is stored before wakes is
             // raised, so whoever sees the new count also finds the new stamp.
             const int64_t t = Now();
             stamp = t;
             ++wakes;
             return t;
         },
         [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); },
         [](int, std::function<void()> step) { step(); }});
    QTimer work;
    QObject::connect(&work, &QTimer::timeout, [] {
        const int64_t until = Now() + 2000000;
        while (Now() < until) {
        }
    });
    // A 0 ms timer fires again on each pass of the event loop, so an edge that comes just after a
    // round has begun can wait nearly 2 ms for its command.
    if (busy) work.start(0);

    // Comes after the environment and the settings are in place, since both describe the port to
    // be opened.
    input.PortRequest(1);
    auto waitFor = [](auto done) {
        while (!done()) QCoreApplication::processEvents();
    };
    auto flip = [&] {
        // The level changes before the count, so a reader woken by the count finds the new level.
        // Two flips bring the line back to where it was.
        lines->inputs ^= TIOCM_DSR;
        ++lines->dsr;
    };
    Figures figures;
    // The first edge must not come before the watcher is waiting for one, or the time to open the
    // port would be measured too.
    waitFor([&] { return lines->waiting.load() == 1; });
    for (auto _ : state) {
        // The rise, measured.
        int before = wakes;
        // Cleared before the edge, so that a value left from an earlier command can't end the
        // wait.
        host.commanded = 0;
        const int64_t edge = Now();
        flip();
        // The wait runs the event loop itself, so the command can be carried out on this thread
        // meanwhile.
        waitFor([&] { return host.commanded != 0; });
        figures.stamp.push_back((stamp - edge) / 1000.0);
        figures.command.push_back((host.commanded - edge) / 1000.0);
        state.SetIterationTime((host.commanded - edge) / 1e9);
        // waiting alone is not enough: it may still be 1 from before the edge. Only a higher wakes
        // together with waiting at 1 shows that the watcher has come round again.
        waitFor([&] { return wakes > before && lines->waiting.load() == 1; });
        // The fall, which commands nothing.
        before = wakes;
        // Puts DSR low again, so that the first flip of each iteration is a rise. No command
        // follows, so only the watcher is waited for.
        flip();
        waitFor([&] { return wakes > before && lines->waiting.load() == 1; });
    }
    work.stop();
    // The port is closed while the objects its callbacks refer to still exist, and before the
    // master goes.
    input.ClosePort();
    ::close(master);
    figures.Report(state);
}

void BM_EdgeIdle(benchmark::State& state) {
    EdgeToCommand(state, false);
}
void BM_EdgeBusyWindow(benchmark::State& state) {
    EdgeToCommand(state, true);
}
// Manual time counts only the way from the rise to the command, leaving out the fall and the waits
// for the watcher.
BENCHMARK(BM_EdgeIdle)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EdgeBusyWindow)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The modem lines come from the test library, loaded before anything else.
    const char* preload = std::getenv("LD_PRELOAD");
    // The dynamic linker reads LD_PRELOAD only when a program starts, so the process sets it and
    // runs itself again with the same arguments. The second run finds the name and goes on; execv
    // returns only on failure.
    if (!preload || !std::strstr(preload, "modemlines")) {
        setenv("LD_PRELOAD", MODEMLINES_LIBRARY, 1);
        execv("/proc/self/exe", argv);
        return 1;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
