// Makes the monotonic clocks of the process it is preloaded into run a
// little fast or slow, as two machines' crystals do: RATESCALE_PPM parts per
// million (negative: slow), about the first reading, so time never runs
// back. The tests' stand-in for a counter that drifts against another.

#include <dlfcn.h>
#include <time.h>

#include <atomic>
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

std::atomic<int64_t> origins[3];  // CLOCK_MONOTONIC, _RAW, BOOTTIME: the first readings

}  // namespace

extern "C" int clock_gettime(clockid_t id, struct timespec* ts) {
    const int result = Real()(id, ts);
    const int which = id == CLOCK_MONOTONIC       ? 0
                      : id == CLOCK_MONOTONIC_RAW ? 1
                      : id == CLOCK_BOOTTIME      ? 2
                                                  : -1;
    if (result != 0 || which < 0) return result;
    const int64_t ns = static_cast<int64_t>(ts->tv_sec) * 1'000'000'000 + ts->tv_nsec;
    int64_t origin = origins[which].load();
    if (origin == 0 && origins[which].compare_exchange_strong(origin, ns)) origin = ns;
    const int64_t scaled =
        origin + static_cast<int64_t>(static_cast<long double>(ns - origin) * Factor());
    ts->tv_sec = scaled / 1'000'000'000;
    ts->tv_nsec = scaled % 1'000'000'000;
    return 0;
}
