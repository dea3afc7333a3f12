// What a viewer is sent per state message as a race grows: the laps it lacks
// (one new lap) against the whole list: build/bench/liveapi_bench

#include <benchmark/benchmark.h>

#include <QJsonDocument>

#include "web/liveapi.h"

namespace {

temparix::LiveSnapshot Race(int laps) {
    temparix::LiveSnapshot s;
    s.running = true;
    // With gives back the longer list, so its result has to be assigned. Lap 4, for example, gets
    // the total 245.0 and the lap time 61.25.
    for (int i = 1; i <= laps; ++i)
        s.laps = s.laps.With({i, "00:01:01,25", "00:01:01,25", i * 61.25, 61.25});
    return s;
}

void MessageWithTheNewLap(benchmark::State& state) {
    const temparix::LiveSnapshot s = Race(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        // The last argument is the number of laps the viewer already has: with 100 laps it is 99,
        // and only lap 100 is sent.
        const QByteArray m = QJsonDocument(temparix::LiveApi::StateMessage(s, 0, s.laps.size() - 1))
                                 .toJson(QJsonDocument::Compact);
        bytes = m.size();
        benchmark::DoNotOptimize(m.data());
    }
    // The snapshot doesn't change during the loop, so the last message's size stands for them all.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(MessageWithTheNewLap)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void MessageWithTheWholeList(benchmark::State& state) {
    const temparix::LiveSnapshot s = Race(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        // A viewer that has 0 laps gets the whole list, so the cost grows with the race.
        const QByteArray m =
            QJsonDocument(temparix::LiveApi::StateMessage(s, 0, 0)).toJson(QJsonDocument::Compact);
        bytes = m.size();
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(MessageWithTheWholeList)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
