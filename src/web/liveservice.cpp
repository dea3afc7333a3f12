/*
 * Runs the live view's server on a thread of its own and ties it to the clock session. Configure
 * turns the settings into a config and replaces the server when that differs; Stop deletes the
 * server, the anchor and the thread, in that order. Calls on server_ are posted to anchor_, so
 * they run in the server's thread, and the blocking ones make the caller wait for the result.
 * Snapshots go in that way as broadcasts, and once a second the list of stations comes back out to
 * the session.
 */
#include "web/liveservice.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include "clock/counter.h"
#include "log/eventlog.h"
#include "session/clocksession.h"
#include "session/language.h"
#include "session/livetokens.h"

namespace temparix {

LiveService::LiveService(ClockSession& session) : session_(session) {
    session_.live().SetListener([this] {
        // Many snapshots in a row make one broadcast; the clock's thread only posts.
        if (!server_ || publishPending_.exchange(true)) return;
        QMetaObject::invokeMethod(anchor_, [this] {
            // Cleared before Publish, so a snapshot that comes while it runs posts another round
            // instead of being missed.
            publishPending_ = false;
            if (server_) server_->Publish();
        });
    });
    connect(&session_, &ClockSession::LiveSettingsChanged, this, &LiveService::Configure);
    stations_ = new QTimer(this);
    stations_->setInterval(1000);
    connect(stations_, &QTimer::timeout, this, [this] {
        // Two hops: the stations are read in the server's thread, then the list is posted back to
        // this object's thread for the session.
        QMetaObject::invokeMethod(anchor_, [this] {
            if (!server_) return;
            const QJsonArray stations = server_->Stations();
            QMetaObject::invokeMethod(this, [this, stations] {
                QStringList lines;
                for (const QJsonValue& v : stations) {
                    const QJsonObject s = v.toObject();
                    // Nanoseconds to milliseconds: 1500000 is shown as 1.5, with the locale's
                    // decimal sign.
                    const double ms = s.value(QStringLiteral("error")).toDouble() / 1e6;
                    QString line = QStringLiteral("%1 (%2), ± %3 ms")
                                       .arg(s.value(QStringLiteral("name")).toString(),
                                            s.value(QStringLiteral("address")).toString(),
                                            Language::Locale().toString(ms, 'f', 1));
                    const QString last = s.value(QStringLiteral("lastCommand")).toString();
                    if (!last.isEmpty()) line += QStringLiteral(", ") + last;
                    lines << line;
                }
                session_.SetLiveStations(lines);
            });
        });
    });
}

LiveService::~LiveService() {
    // The listener captures this and posts to anchor_, so it goes before Stop deletes the anchor.
    session_.live().SetListener({});
    Stop();
}

void LiveService::Configure() {
    Settings& s = session_.settings();
    LiveConfig config;
    config.on = s.liveView == 1;
    if (config.on) {
        // Switched on without tokens: new ones, kept with the profile.
        bool made = false;
        for (std::string* token : {&s.liveViewToken, &s.liveControlToken}) {
            if (!token->empty()) continue;
            *token = NewLiveToken().toStdString();
            made = true;
        }
        if (made) session_.SaveLiveTokens();
        // The cast wraps: 70000 becomes 4464 here. That is why the range check further down looks
        // at the setting, not at config.port.
        config.port = static_cast<quint16>(s.livePort);
        config.address = QString::fromStdString(s.liveAddress);
        // LiveHosts: more names the machine is reached by, separated by commas or blanks.
        for (const QString& name :
             QString::fromStdString(s.liveHosts)
                 .split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
            config.hosts << name;
        config.viewToken = QByteArray::fromStdString(s.liveViewToken);
        config.controlToken = QByteArray::fromStdString(s.liveControlToken);
    }
    // A running server keeps its viewers when nothing in its config has changed, and off stays off
    // without any work.
    if (config == config_ && (server_ || !config.on)) return;
    Stop();
    config_ = config;
    status_.clear();
    if (!config.on) {
        session_.SetLiveStatus(status_);
        return;
    }
    // 0: a free port the system picks, said in the status and the log.
    if (s.livePort < 0 || s.livePort > 65535) {
        status_ = QStringLiteral("port %1 is not a port").arg(s.livePort);
        session_.log().LogEvent("Live view: %s", status_.toUtf8().constData());
        session_.SetLiveStatus(status_);
        return;
    }
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("live view"));
    thread_->start();
    // No parent, since Qt refuses to move an object that has one to another thread.
    anchor_ = new QObject;
    anchor_->moveToThread(thread_);
    // Filled in by the other thread through a reference, which holds because the call below blocks
    // until the lambda has ended.
    QString failure;
    ClockSession* session = &session_;
    // Made, and started, in its own thread, where its sockets live.
    QMetaObject::invokeMethod(
        anchor_,
        [this, session, config, &failure] {
            // The messages' counter is in nanoseconds, whatever the system's
            // counter ticks at (100 ns on Windows).
            auto now = [] {
                static MonotonicCounter counter;
                const int64_t reading = counter.read().value_or(0);
                const int64_t frequency = counter.frequency();
                if (frequency == 1000000000) return reading;
                // At 10 MHz a reading of 25 gives 2500 ns. In 64-bit integers the product would
                // overflow after about 15 minutes at that rate, hence the long double.
                return static_cast<int64_t>(static_cast<long double>(reading) * 1e9L /
                                            static_cast<long double>(frequency));
            };
            // In the journal before the client hears that it was taken.
            auto command = [session](const LiveCommandRequest& request) {
                ClockSession::LiveOffer offer;
                const LiveVerdict verdict = session->OfferLiveCommand(request, offer);
                if (verdict != LiveVerdict::Taken) return verdict;
                // The offer is copied into the posted call, which may run after this lambda has
                // returned its verdict.
                QMetaObject::invokeMethod(session,
                                          [session, o = offer] { session->LiveCommand(o); });
                return LiveVerdict::Taken;
            };
            server_ = new LiveServer(session->live(), now, command);
            server_->SetSystemClock(&ReadSystemClock);
            failure = server_->Start(config);
            port_ = server_->port();
        },
        Qt::BlockingQueuedConnection);
    if (!failure.isEmpty()) {
        status_ = failure;
        session_.log().LogEvent("Live view: %s", failure.toUtf8().constData());
        Stop();
        config_ = config;  // the same settings try again only when they change
    } else {
        status_ = QStringLiteral("%1:%2")
                      .arg(config.address.isEmpty() ? QStringLiteral("*") : config.address)
                      .arg(port_);
        session_.log().LogEvent("Live view on %s", status_.toUtf8().constData());
        stations_->start();
    }
    session_.SetLiveStatus(status_);
}

// Does no harm when nothing runs. It must not be called from the server's thread: the blocking
// call would wait for itself.
void LiveService::Stop() {
    if (stations_) stations_->stop();
    session_.SetLiveStations({});
    if (!thread_) return;
    QMetaObject::invokeMethod(
        anchor_,
        [this] {
            delete server_;
            server_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    // Calls still queued for the anchor are dropped with it.
    delete anchor_;  // its thread has ended
    anchor_ = nullptr;
    delete thread_;
    thread_ = nullptr;
    port_ = 0;
}

}  // namespace temparix
