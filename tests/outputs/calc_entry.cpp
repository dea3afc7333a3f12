// Entries into a running spreadsheet through the real backend module, as the
// window makes them: one per argument ("lap", "final" for the Stop's final
// lap, "stop"), each with its time; prints the log lines and boxes.
// "start" forgets the first lap; "-" reads further entries from the standard
// input, one per line, answering each with "done".
//   calc_entry <program dir> <stop move> <lap move> <new line 0|1> <entry:seconds>...
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "outputs/spreadsheet.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) return 2;
    const std::string dir = argv[1];
    temparix::CursorRule rule{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]) != 0};
    temparix::Spreadsheet sheet({[](const std::string& t) { std::printf("log %s\n", t.c_str()); },
                                 [](const std::string& t) { std::printf("box %s\n", t.c_str()); },
                                 [](std::function<void()> work) {
                                     QMetaObject::invokeMethod(qApp, std::move(work),
                                                               Qt::QueuedConnection);
                                 },
                                 [](std::chrono::milliseconds wait, std::function<void()> work) {
                                     QTimer::singleShot(wait, qApp, std::move(work));
                                 }},
                                [dir] { return temparix::Spreadsheet::LoadBackend(dir); });
    auto entry = [&](const std::string& arg) {
        const size_t colon = arg.find(':');
        const std::string kind = arg.substr(0, colon);
        const double seconds = colon == std::string::npos ? 0 : std::atof(arg.c_str() + colon + 1);
        if (kind == "start")
            sheet.NewRun();
        else
            sheet.EnterTime(seconds, kind != "stop", kind == "lap", rule);
        // Each entry's report before the next is read.
        while (!sheet.settled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    for (int i = 5; i < argc; ++i) {
        if (std::string(argv[i]) != "-") {
            entry(argv[i]);
            continue;
        }
        for (std::string line; std::getline(std::cin, line);) {
            entry(line);
            std::printf("done\n");
            std::fflush(stdout);
        }
    }
    std::fflush(stdout);
    return 0;
}
