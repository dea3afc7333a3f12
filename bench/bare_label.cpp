// The yardstick for the running clock's cost: a plain label that shows the
// time with hundredths in the toolkit's own font, set 100 times a second, in a
// window of the clock's size.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("Bare label"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(780, 250);
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 cs = clock.elapsed() / 10;
        label.setText(QString::asprintf("%02lld:%02lld:%02lld,%02lld", cs / 360000, cs / 6000 % 60,
                                        cs / 100 % 60, cs % 100));
    });
    tick.start(10);
    label.show();
    return app.exec();
}
