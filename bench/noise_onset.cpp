// Stamps each rise of the level at a recording input with the program's own
// recorder, for bench/noise_onset.sh: one line per rise, "RISE <stamp ns>
// <report ns>", both CLOCK_MONOTONIC: when the sound began by the recorder's
// reckoning, and when the report reached the main thread.
//   noise_onset INPUT SECONDS

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "inputs/recorder.h"

namespace {
int64_t Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    bool loud = false;
    QObject context;
    auto recorder = temparix::Recorder::Create(
        &context, [] { return std::optional<int64_t>(Now()); }, 1000000000,
        {[&](const temparix::Recorder::Block& b) {
             const bool now = b.level.level >= 100;
             if (now && !loud && b.riseMoment)
                 std::printf("RISE %lld %lld\n", static_cast<long long>(*b.riseMoment),
                             static_cast<long long>(Now()));
             loud = now;
             std::fflush(stdout);
         },
         [] { std::fprintf(stderr, "input lost\n"); },
         [](const std::string& text) {
             std::fprintf(stderr, "%s\n", text.c_str());
             std::printf("LOG %s\n", text.c_str());
             std::fflush(stdout);
         }});
    recorder->SetThreshold(100);
    if (!recorder->Start(argv[1])) return 1;
    QTimer::singleShot(static_cast<int>(std::atof(argv[2]) * 1000), &app, &QCoreApplication::quit);
    return app.exec();
}
