// What fitting the clock font costs for a few box sizes, up to a 4K screen,
// and what one more lap costs the shown lap window at 10 and 100 000 laps
// (the window's own work and its next paint).
// Run: QT_QPA_PLATFORM=offscreen ./build/bench/ui_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <string>

#include "clock/laplist.h"
#include "ui/clockface.h"
#include "ui/lapwindow.h"

namespace {

void BM_FitClockFont(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    // Carries the count out of the loop; the counter shows the last fit's number of fonts, not a
    // sum over the iterations.
    int fonts = 0;
    for (auto _ : state) {
        auto fit = temparix::FitClockFont(w, h, QStringLiteral("00:00:00,00"),
                                          QStringLiteral("Digital Readout Upright"), false);
        fonts = fit.fontsMade;
        // Keeps the compiler from dropping a result that is otherwise barely used.
        benchmark::DoNotOptimize(fit);
    }
    state.counters["fonts"] = fonts;
}
BENCHMARK(BM_FitClockFont)
    ->Args({515, 206})
    ->Args({1905, 950})
    ->Args({3825, 2100})
    ->Unit(benchmark::kMicrosecond);

void BM_LapIntoShownWindow(benchmark::State& state) {
    temparix::LapList laps;
    std::string lastFile;
    temparix::LapWindow window(laps, lastFile, nullptr);
    for (int64_t i = 0; i < state.range(0); ++i) laps.AddLapLine("00:01:02,03", "00:00:01,02");
    window.show();
    window.Refresh();
    QApplication::processEvents();
    for (auto _ : state) {
        laps.AddLapLine("00:01:02,03", "00:00:01,02");
        window.Refresh();
        QApplication::processEvents();  // the delayed layout and the paint
    }
    state.counters["laps"] = static_cast<double>(laps.lines().size());
}
BENCHMARK(BM_LapIntoShownWindow)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Replaces any platform set outside, and must precede the application object, which loads the
    // platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The font is registered before the runs because the fit asks for its family by name, and Qt
    // quietly substitutes another font for a family it does not know.
    QFontDatabase::addApplicationFont(
        QStringLiteral(TEMPARIX_SOURCE_DIR "/data/fonts/DIGIRU__.TTF"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
