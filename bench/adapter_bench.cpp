// Adapter callbacks to the main thread: the time from AdapterCallback on an
// adapter's thread to the wake-up's handler taking the command on the thread
// that runs the Qt event loop, idle and while eight more threads flood the
// queue; and how many commands per second the main thread takes.
//   build/bench/adapter_bench

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

#include "inputs/adapterqueue.h"

namespace {

int64_t Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The window's part: one wake-up, one command taken.
struct Window final : QObject {
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (auto c = temparix::AdapterQueue::Process().Take()) {
            ++taken;
            if (c->info != 0) {
                arrivedAt = Now();
                arrived.store(c->info);
            }
        }
        return true;
    }
    std::atomic<intptr_t> arrived{0};
    std::atomic<int64_t> arrivedAt{0};
    std::atomic<int64_t> taken{0};
};
Window* window = nullptr;

void Latency(benchmark::State& state, int flooders) {
    std::atomic<bool> flooding{true};
    std::vector<std::thread> flood;
    for (int i = 0; i < flooders; ++i)
        flood.emplace_back([&] {
            while (flooding) AdapterCallback(0, -4);
        });
    std::vector<double> micros;
    const int64_t takenBefore = window->taken, from = Now();
    for (auto _ : state) {
        int64_t sent = Now();
        while (!AdapterCallback(sent, -4)) sent = Now();  // a full queue refuses
        while (window->arrived.load() != sent) {
        }
        const int64_t ns = window->arrivedAt - sent;
        micros.push_back(ns / 1000.0);
        state.SetIterationTime(ns / 1e9);
    }
    const double seconds = (Now() - from) / 1e9;
    state.counters["commands_per_s"] = (window->taken - takenBefore) / seconds;
    flooding = false;
    for (auto& t : flood) t.join();
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}

void BM_CallbackToCommandIdle(benchmark::State& state) {
    Latency(state, 0);
}
void BM_CallbackToCommandUnderFlood(benchmark::State& state) {
    Latency(state, 8);
}
BENCHMARK(BM_CallbackToCommandIdle)
    ->UseManualTime()
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CallbackToCommandUnderFlood)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Window w;
    window = &w;
    temparix::AdapterQueue::Process().Open(
        [] { QCoreApplication::postEvent(window, new QEvent(QEvent::User)); });
    benchmark::Initialize(&argc, argv);
    // The benchmark is the adapter's thread; this one runs the event loop.
    std::thread adapter([] {
        benchmark::RunSpecifiedBenchmarks();
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    app.exec();
    adapter.join();
    temparix::AdapterQueue::Process().Close();
    benchmark::Shutdown();
    return 0;
}
