// What the journal costs the clock, and what its writer sustains.
// Run: ./build/bench/journal_bench (the journal goes to a folder under /tmp,
// or under $JOURNAL_BENCH_DIR to measure another disk).
//   BM_SessionLap/journal:N   a lap on the command path of a running session,
//                             with p50/p99 of single laps in ns
//   BM_SessionTick/journal:N  the 10 ms tick of a running session, likewise
//   BM_Append                 one record appended (copied into the mapping)
//   BM_WriterGroups           records made durable in groups: records/s,
//                             and records per fdatasync
//   BM_WriterSyncEach         one fdatasync per record: records/s

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/fakecounter.h"
#include "fakes/recordingview.h"
#include "journal/journalfile.h"
#include "session/clocksession.h"

namespace temparix {
namespace {

std::string BenchFolder() {
    const char* base = std::getenv("JOURNAL_BENCH_DIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/journal-bench-XXXXXX";
    if (!mkdtemp(templ.data())) std::abort();
    return templ;
}

class Percentiles {
  public:
    void Add(std::chrono::nanoseconds d) { samples_.push_back(static_cast<double>(d.count())); }
    void Report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        state.counters["p50_ns"] = samples_[samples_.size() / 2];
        state.counters["p99_ns"] = samples_[samples_.size() * 99 / 100];
    }

  private:
    std::vector<double> samples_;
};

struct RunningSession {
    explicit RunningSession(bool journal) : folder(BenchFolder()) {
        session = std::make_unique<ClockSession>(
            ClockSession::StartOptions{.logging = false,
                                       .profileSuffix = {},
                                       .counter = &counter,
                                       .journal = journal,
                                       .restore = false,
                                       .journalFolder = folder + "/state"},
            QString::fromStdString(folder), QString::fromStdString(folder + "/user.reg"), view);
        session->LoadSettings();
        session->Start();
        QCoreApplication::processEvents();  // the posted steps: the journal opens
        session->commands().StartStop();
    }
    ~RunningSession() {
        session->Finish("deutsch");
        session.reset();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    test::FakeCounter counter;
    test::RecordingView view;
    std::unique_ptr<ClockSession> session;
};

void BM_SessionLap(benchmark::State& state) {
    RunningSession run(state.range(0) != 0);
    Percentiles p;
    for (auto _ : state) {
        run.counter.advance(0.001);
        const auto t0 = std::chrono::steady_clock::now();
        run.session->commands().TakeLap(false);
        p.Add(std::chrono::steady_clock::now() - t0);
    }
    p.Report(state);
}
BENCHMARK(BM_SessionLap)->ArgName("journal")->Arg(0)->Arg(1)->Iterations(50000);

void BM_SessionTick(benchmark::State& state) {
    RunningSession run(state.range(0) != 0);
    Percentiles p;
    for (auto _ : state) {
        run.counter.advance(0.01);
        const auto t0 = std::chrono::steady_clock::now();
        run.session->OnTimer(TimerId::Tick);
        p.Add(std::chrono::steady_clock::now() - t0);
    }
    p.Report(state);
}
BENCHMARK(BM_SessionTick)->ArgName("journal")->Arg(0)->Arg(1)->Iterations(50000);

// The heap a lap costs the session (the list, the live snapshot's laps, the
// journal's queue), and what clearing the list gives back; read from the
// allocator, after the journal's writer has caught up.
size_t HeapInUse() {
    QCoreApplication::processEvents();
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void BM_LapMemory(benchmark::State& state) {
    for (auto _ : state) {
        RunningSession run(true);
        const size_t laps = static_cast<size_t>(state.range(0));
        run.session->journal()->Flush();
        const size_t before = HeapInUse();
        for (size_t i = 0; i < laps; ++i) {
            run.counter.advance(0.001);
            run.session->commands().TakeLap(false);
            if (i % 64 == 0) run.session->OnTimer(TimerId::Tick);
        }
        run.session->OnTimer(TimerId::Tick);
        run.session->journal()->Flush();
        const size_t after = HeapInUse();
        run.session->commands().ClearLapList();
        run.session->OnTimer(TimerId::Tick);
        run.session->journal()->Flush();
        const size_t cleared = HeapInUse();
        state.counters["bytes_per_lap"] =
            static_cast<double>(after - before) / static_cast<double>(laps);
        state.counters["kb_after_clear"] =
            (static_cast<double>(cleared) - static_cast<double>(before)) / 1024.0;
    }
}
BENCHMARK(BM_LapMemory)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

JournalRecord ALap(int number) {
    JournalRecord r;
    r.kind = JournalKind::Lap;
    r.clock = {true, true, 123456789, 1700000000000000000, number * 1.0, number - 1.0};
    r.lap = {number, number * 1.0, 1.0, "00:01:23,45", "00:01,00"};
    return r;
}

void BM_Append(benchmark::State& state) {
    const std::string folder = BenchFolder();
    {
        JournalFile file;
        std::string why;
        if (!file.Open(folder + "/j.journal", why) || !file.Begin({}, why)) std::abort();
        const std::string bytes = EncodeJournalRecord(ALap(1));
        for (auto _ : state) file.AppendBytes(bytes);
        file.Flush();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Append);

void BM_WriterGroups(benchmark::State& state) {
    const std::string folder = BenchFolder();
    std::atomic<size_t> syncs{0};
    {
        JournalFile file({.failed = nullptr, .synced = [&](size_t) { ++syncs; }});
        std::string why;
        if (!file.Open(folder + "/j.journal", why) || !file.Begin({}, why)) std::abort();
        const std::string bytes = EncodeJournalRecord(ALap(1));
        // Laps as a flood brings them: 1000 a second would be a fast one;
        // here as fast as they come, so every group is as full as it gets.
        for (auto _ : state) {
            for (int i = 0; i < 1000; ++i) file.AppendBytes(bytes);
            file.Flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["records_per_sync"] =
        static_cast<double>(state.iterations() * 1000) / static_cast<double>(syncs.load());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriterGroups)->UseRealTime();

void BM_WriterSyncEach(benchmark::State& state) {
    const std::string folder = BenchFolder();
    {
        JournalFile file;
        std::string why;
        if (!file.Open(folder + "/j.journal", why) || !file.Begin({}, why)) std::abort();
        const std::string bytes = EncodeJournalRecord(ALap(1));
        for (auto _ : state) {
            file.AppendBytes(bytes, true);
            file.Flush();
        }
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriterSyncEach)->UseRealTime();

}  // namespace
}  // namespace temparix

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
