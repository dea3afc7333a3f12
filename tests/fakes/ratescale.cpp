// Makes the monotonic clocks of the process it is preloaded into run a
// little fast or slow, as two machines' crystals do: RATESCALE_PPM parts per
// million (negative: slow), about the clocks' zero, so every process it is
// loaded into with the same rate reads the same counter (a station that
// restarts keeps its moments) and time never runs back. The tests' stand-in
// for a counter that drifts against another.

#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>

namespace {

using ClockGetTime = int (*)(clockid_t, struct timespec*);

ClockGetTime Real() {
    static const ClockGetTime real =
        reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    return real;
}

long double Factor() {
    static const long double factor = [] {
        const char* ppm = std::getenv("RATESCALE_PPM");
        return 1.0L + (ppm ? std::strtold(ppm, nullptr) : 0.0L) / 1e6L;
    }();
    return factor;
}

}  // namespace

extern "C" int clock_gettime(clockid_t id, struct timespec* ts) {
    const int result = Real()(id, ts);
    const bool monotonic =
        id == CLOCK_MONOTONIC || id == CLOCK_MONOTONIC_RAW || id == CLOCK_BOOTTIME;
    if (result != 0 || !monotonic) return result;
    const int64_t ns = static_cast<int64_t>(ts->tv_sec) * 1'000'000'000 + ts->tv_nsec;
    const int64_t scaled = static_cast<int64_t>(static_cast<long double>(ns) * Factor());
    ts->tv_sec = scaled / 1'000'000'000;
    ts->tv_nsec = scaled % 1'000'000'000;
    return 0;
}
