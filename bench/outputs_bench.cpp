// The outputs' costs: a Stop entry into a running spreadsheet (each entry is
// what a Stop waits for), and how long the event loop stalls while an update
// check talks to a silent or a trickling server.
//   bench/outputs_bench.sh starts the office and the server this needs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "outputs/spreadsheet.h"
#include "outputs/updatecheck.h"

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void SetPercentiles(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

// One Stop entry, the value written and the cursor moved a row down.
void BM_CalcStopEntry(benchmark::State& state) {
    const std::string dir = Env("TEMPARIX_PROGRAM_DIR");
    int boxes = 0;
    temparix::Spreadsheet sheet({[](const std::string&) {}, [&](const std::string&) { ++boxes; },
                                 [](std::function<void()> work) {
                                     QMetaObject::invokeMethod(qApp, std::move(work),
                                                               Qt::QueuedConnection);
                                 },
                                 [](std::chrono::milliseconds wait, std::function<void()> work) {
                                     QTimer::singleShot(wait, qApp, std::move(work));
                                 }},
                                [dir] { return temparix::Spreadsheet::LoadBackend(dir); });
    const temparix::CursorRule rule{1, 0, false};
    // An entry's whole way: to the office and its report back.
    const auto enter = [&](double seconds) {
        sheet.EnterTime(seconds, false, false, rule);
        while (!sheet.settled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    enter(1);  // the connection, made once
    if (boxes) return state.SkipWithError("no spreadsheet on the pipe");
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        enter(90);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    if (boxes) state.SkipWithError("an entry failed");
    SetPercentiles(state, ms);
}
BENCHMARK(BM_CalcStopEntry)->Iterations(50)->Unit(benchmark::kMillisecond);

// The largest gap between the ticks of a 1 ms timer while a check runs to
// its time limit against the server mode given.
void UpdateStall(benchmark::State& state, const char* mode) {
    const std::string server = Env("TEMPARIX_VERSION_SERVER");
    if (server.empty()) return state.SkipWithError("no version server");
    double worst = 0;
    for (auto _ : state) {
        bool busy = true;
        temparix::UpdateCheck check({[](const std::string&) {}, [&](bool b) { busy = b; },
                                     [](const std::string&) {}, [] {}, [](const std::string&) {}},
                                    2000);
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, (now - last) / 1e6);
            last = now;
        });
        clock.start();
        ticker.start(1);
        check.CheckForUpdate("temparix", server + "/" + mode);
        while (busy) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["largest_gap_ms"] = worst;
}
void BM_UpdateCheckSilent(benchmark::State& state) {
    UpdateStall(state, "silent");
}
void BM_UpdateCheckTrickle(benchmark::State& state) {
    UpdateStall(state, "trickle");
}
BENCHMARK(BM_UpdateCheckSilent)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateCheckTrickle)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
