// Loading and saving the settings from a store that holds many other keys
// (other programs' settings in the same file): build/bench/settings_bench

#include <benchmark/benchmark.h>

#include <string>

#include "settings/regdocument.h"
#include "settings/settings.h"

namespace {

std::string StoreWithKeys(int keys) {
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    for (int i = 0; i < keys; ++i)
        text += "[HKEY_CURRENT_USER\\SOFTWARE\\Other\\Key" + std::to_string(i) +
                "]\n\"v\"=dword:00000001\n\n";
    // The program's own key goes last, so a store for 1000 holds 1001 keys with the wanted one at
    // the end.
    text += "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix]\n\"i1\"=dword:000000fa\n";
    return text;
}

void LoadAndSave(benchmark::State& state) {
    const std::string text = StoreWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Parsed anew in each pass, so a save never works on a document an earlier pass has
        // written to; parsing is therefore part of the measured time, building the text is not.
        auto hive = temparix::RegDocument::Parse(text);
        temparix::Settings s;
        temparix::LoadSettings(*hive, temparix::kBaseKey, s, {1920, 1080});
        temparix::SaveSettings(*hive, temparix::kBaseKey, s);
        benchmark::DoNotOptimize(hive->Serialize());
    }
    // Complexity() fits its curve over this N, the count of other keys: 1000, 10000 and 100000.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LoadAndSave)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
