// Plays one file through the program's media player on the default output
// and says when it ended: "finished after N ms", or "error: TEXT".
//   play_once FILE

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "outputs/mediaplayer.h"
#include "platform/processend.h"

namespace {

int Run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    // Each line as it is written: a crash after it still leaves it to read.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto player = temparix::MediaPlayer::Create();
    QElapsedTimer clock;
    int status = 0;
    player->onFinished = [&] {
        std::printf("finished after %lld ms\n", static_cast<long long>(clock.elapsed()));
        QTimer::singleShot(600, &app, &QCoreApplication::quit);  // let the output drain
    };
    player->onError = [&](const std::string& text) {
        std::printf("error: %s\n", text.c_str());
        status = 1;
        // Said from inside Play too, before the loop runs.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    // The output goes with the loop's last deferred deletions, as the program's do.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { player->Stop(); });
    clock.start();
    player->Play(argv[1]);
    QTimer::singleShot(10000, &app, [&] {
        std::printf("no end within 10 s\n");
        status = 1;
        QCoreApplication::quit();
    });
    app.exec();
    return status;
}

}  // namespace

// As the program ends: its own objects gone, the libraries' teardown skipped.
int main(int argc, char** argv) {
    temparix::EndProcess(Run(argc, argv));
}
