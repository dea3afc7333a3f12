#include "session/stationclient.h"

#include <QJsonDocument>
#include <QUrl>

namespace temparix {

namespace {

const char* Word(Commands::Forwarded command) {
    switch (command) {
        case Commands::Forwarded::StartStop:
            return "startstop";
        case Commands::Forwarded::Lap:
            return "lap";
        case Commands::Forwarded::Reset:
            return "reset";
    }
    return "startstop";
}

}  // namespace

StationClient::StationClient(StationLink link, std::string station, Hooks hooks, QObject* parent)
    : QObject(parent),
      link_(std::move(link)),
      hooks_(std::move(hooks)),
      name_(station),
      outbox_(std::move(station)),
      socket_(StationSocket::Create()) {
    connect(socket_.get(), &StationSocket::Received, this, &StationClient::Received);
    connect(socket_.get(), &StationSocket::Connected, this, [this] {
        hooks_.log("Station: connected to " + link_.host + ":" + std::to_string(link_.port) + ".");
        pongs_ = 0;  // the clock hears who this is at the first round trip of each link
        Ping();
        emit linkChanged();
    });
    // A link that broke, or could not be had, is tried again; what the clock
    // has not confirmed goes again on the next link.
    connect(socket_.get(), &StationSocket::Disconnected, this, [this] {
        lastHeard_ = 0;
        outbox_.LinkLost();
        if (!closing_ && !reopen_.isActive()) reopen_.start();
        emit linkChanged();
    });
    pings_.setTimerType(Qt::PreciseTimer);
    connect(&pings_, &QTimer::timeout, this, &StationClient::Ping);
    reopen_.setSingleShot(true);
    reopen_.setInterval(1000);
    connect(&reopen_, &QTimer::timeout, this, [this] { Open(pingMs_); });
}

StationClient::~StationClient() {
    closing_ = true;
    socket_->disconnect(this);
    socket_->Abort();
}

void StationClient::Open(int pingMs) {
    const bool v6 = link_.host.find(':') != std::string::npos;
    const QString host = QString::fromStdString(v6 ? "[" + link_.host + "]" : link_.host);
    const QUrl url(QStringLiteral("ws://%1:%2/ws?token=%3")
                       .arg(host)
                       .arg(link_.port)
                       .arg(QString::fromStdString(link_.token)));
    pingMs_ = pingMs;
    // Many round trips at first, so the offset is good before commands go.
    pings_.start(offset_.trips() < kEarlyTrips ? std::min(pingMs, kEarlyPingMs) : pingMs);
    if (!socket_->idle()) return;
    ++attempts_;
    socket_->Open(url);
}

void StationClient::Take(Commands::Forwarded command, int64_t momentNs) {
    const std::string id = outbox_.Take(Word(command), momentNs);
    if (hooks_.taken) hooks_.taken(id, command, momentNs);
    SendDue();
}

void StationClient::Resume(const std::string& id, Commands::Forwarded command, int64_t momentNs) {
    outbox_.Resume(id, Word(command), momentNs);
}

int64_t StationClient::bound() const {
    return bySystemClock() ? system_->error : offset_.bestError();
}

bool StationClient::bySystemClock() const {
    return system_ && (offset_.trips() == 0 || system_->error < offset_.bestError());
}

void StationClient::Ping() {
    if (!connected()) return;
    // A link that answers nothing for a while is broken (a cable pulled, a
    // partition), though TCP would wait minutes to say so: it is opened
    // again, and what the clock has not confirmed goes again.
    const int64_t now = hooks_.nowNs();
    if (lastHeard_ != 0 && now - lastHeard_ > kSilentNs) {
        hooks_.log("Station: the clock has not answered for " +
                   std::to_string((now - lastHeard_) / 1'000'000'000) + " s.");
        lastHeard_ = 0;
        socket_->Abort();
        return;
    }
    if (lastHeard_ == 0) lastHeard_ = now;
    const QJsonObject ping{{QStringLiteral("type"), QStringLiteral("ping")},
                           {QStringLiteral("t"), static_cast<qint64>(hooks_.nowNs())}};
    socket_->Send(QString::fromUtf8(QJsonDocument(ping).toJson(QJsonDocument::Compact)));
}

void StationClient::SendDue() {
    if (!connected() || offset_.trips() < kTripsBeforeSending) return;
    for (const StationOutbox::Outgoing& o : outbox_.Due(offset_, system_)) {
        const QJsonObject command{{QStringLiteral("type"), QStringLiteral("command")},
                                  {QStringLiteral("command"), QString::fromStdString(o.command)},
                                  {QStringLiteral("at"), static_cast<qint64>(o.at)},
                                  {QStringLiteral("error"), static_cast<qint64>(o.error)},
                                  {QStringLiteral("id"), QString::fromStdString(o.id)}};
        socket_->Send(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
    }
}

void StationClient::Received(const QString& text) {
    // The moment of receipt first: a round trip's length is the link's, not the parsing's.
    const int64_t received = hooks_.nowNs();
    const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = m.value(QStringLiteral("type")).toString();
    lastHeard_ = received;
    if (type == QLatin1String("pong")) {
        const QJsonValue t = m.value(QStringLiteral("t")), now = m.value(QStringLiteral("now"));
        if (t.isDouble() && now.isDouble())
            offset_.Add({static_cast<int64_t>(t.toDouble()), static_cast<int64_t>(now.toDouble()),
                         received});
        if (offset_.trips() >= kEarlyTrips && pings_.interval() != pingMs_)
            pings_.setInterval(pingMs_);
        // Both machines' time services, where both keep their clocks.
        system_.reset();
        const QJsonValue sys = m.value(QStringLiteral("sys"));
        const QJsonValue sysError = m.value(QStringLiteral("sysError"));
        if (sys.isDouble() && sysError.isDouble() && hooks_.systemClock) {
            if (const std::optional<SystemClockReading> own = hooks_.systemClock())
                system_ =
                    ClockEstimate{own->wallMinusCounterNs - static_cast<int64_t>(sys.toDouble()),
                                  own->errorNs + static_cast<int64_t>(sysError.toDouble())};
        }
        // The clock lists its stations with how well each knows its counter:
        // said at a link's first round trip and then every tenth.
        if (offset_.trips() > 0 && pongs_++ % 10 == 0) {
            const QJsonObject station{
                {QStringLiteral("type"), QStringLiteral("station")},
                {QStringLiteral("name"), QString::fromStdString(name_)},
                {QStringLiteral("error"), static_cast<qint64>(bound())},
                {QStringLiteral("trips"), static_cast<qint64>(offset_.trips())}};
            socket_->Send(QString::fromUtf8(QJsonDocument(station).toJson(QJsonDocument::Compact)));
        }
        SendDue();
    } else if (type == QLatin1String("state")) {
        state_ = m;
    } else if (type == QLatin1String("result")) {
        const std::string id = m.value(QStringLiteral("id")).toString().toStdString();
        if (id.empty()) return;
        if (!m.value(QStringLiteral("ok")).toBool()) {
            // Refused for good (the token, a moment out of bounds): sending it
            // again would change nothing.
            ++refused_;
            hooks_.log("Station: the clock refused " + id + ": " +
                       m.value(QStringLiteral("error")).toString().toStdString() + ".");
        }
        const size_t before = outbox_.waiting();
        outbox_.Confirmed(id);
        if (outbox_.waiting() != before && hooks_.confirmed) hooks_.confirmed(id);
    }
}

}  // namespace temparix
