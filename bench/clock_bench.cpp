// What the 10 ms tick, the lap text and a station's round trip cost. Run: ./build/bench/clock_bench
// The "allocs" counter is heap allocations per iteration.

#include <benchmark/benchmark.h>

#include "clock/clockoffset.h"
#include "clock/engine.h"
#include "fakes/countingnew.h"
#include "fakes/fakecounter.h"
#include "fakes/faketimers.h"
#include "fakes/quiethosts.h"

namespace temparix {
namespace {

// A window that takes the text as a real label would: compares and copies it.
class LabelHost final : public test::QuietEngineHost {
  public:
    void SetClockText(const char* text) override {
        size_t i = 0;
        for (; text[i] && i + 1 < sizeof label_; ++i) label_[i] = text[i];
        label_[i] = '\0';
        benchmark::DoNotOptimize(label_);
    }

  private:
    char label_[kTimeTextSize] = "";
};

void BM_TickWithRendering(benchmark::State& state) {
    Settings settings;
    settings.showThousandths = true;  // thousandths: the label text changes on every tick
    settings.stopAtTime = true;
    settings.stopMinutes = 59;  // a stop, a blink and an action target to check
    settings.blinkAtTime = true;
    settings.blinkMinutes = 30;
    settings.actionSeconds = 10;
    test::FakeCounter counter;
    LabelHost host;
    EventLog log("/nonexistent", "/nonexistent");
    ClockEngine* enginePtr = nullptr;
    test::FakeTimers timers(counter, [&](TimerId id) { enginePtr->OnTimer(id); });
    ClockEngine engine(settings, counter, timers, log, host);
    enginePtr = &engine;
    engine.state().stopTime = 3540;
    engine.state().blinkTime = 1800;
    engine.state().actionTime = engine.state().actionInterval = 10;
    engine.ReadCounter();
    engine.state().running = true;

    const long before = test::AllocationCount();
    for (auto _ : state) {
        counter.now += 10000000;  // 10 ms
        engine.OnTick(true);
    }
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(test::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickWithRendering);

void BM_FormatLapTime(benchmark::State& state) {
    TimeFormat format;
    format.thousandths = state.range(0) != 0;
    double t = 3723.456;
    char text[kTimeTextSize];
    for (auto _ : state) {
        FormatLapTime(t, format, text, sizeof text);
        benchmark::DoNotOptimize(text);
        t += 0.001;
    }
}
BENCHMARK(BM_FormatLapTime)->Arg(0)->Arg(1);

void BM_FormatLapTimeString(benchmark::State& state) {
    TimeFormat format;
    double t = 3723.456;
    for (auto _ : state) {
        std::string s = FormatLapTime(t, format);
        benchmark::DoNotOptimize(s);
        t += 0.001;
    }
}
BENCHMARK(BM_FormatLapTimeString);

// A station's round trip taken with the window full (512 trips): what each
// answer of the clock costs the station's thread.
void BM_ClockOffsetAdd(benchmark::State& state) {
    ClockOffset offset;
    int64_t now = 1'000'000'000;
    uint64_t jitter = 1;
    auto trip = [&] {
        jitter = jitter * 6364136223846793005u + 1442695040888963407u;  // a fixed sequence
        const int64_t up = 3'000'000 + static_cast<int64_t>(jitter >> 42),
                      down = 3'000'000 + static_cast<int64_t>((jitter >> 20) & 0x3fffff);
        RoundTrip t{now, now + up + 10'000'000'000'000, now + up + down};
        now += 100'000'000;
        return t;
    };
    for (int i = 0; i < 600; ++i) offset.Add(trip());
    for (auto _ : state) benchmark::DoNotOptimize(offset.Add(trip()));
}
BENCHMARK(BM_ClockOffsetAdd);

}  // namespace
}  // namespace temparix

BENCHMARK_MAIN();
