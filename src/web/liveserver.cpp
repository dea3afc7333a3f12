#include "web/liveserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <map>

#include "web/livesocket.h"

namespace temparix {

namespace {
// The value of header `name` (lower case) in `headers` (one line each),
// trimmed; several lines of one name joined by commas.
QByteArray HeaderValue(const QByteArray& headers, const QByteArray& name) {
    QByteArray value;
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != name) continue;
        if (!value.isEmpty()) value += ", ";
        value += line.mid(colon + 1).trimmed();
    }
    return value;
}
}  // namespace

// Accepts connections up to a number, and watches each one until it becomes
// a viewer: a request must be whole within a fixed time of its first byte
// and no larger than the limit, WebSocket handshakes too, and a connection
// without a request is let go after a while. One address holds only a few
// connections that are not viewers: when it opens one more, its oldest goes,
// so a client that trickles bytes into many connections cannot keep anyone
// else out.
class GuardedTcpServer final : public QTcpServer {
  public:
    // Gets a WebSocket handshake once its headers are whole and within the
    // limits: the request from its first byte, and what came after it.
    using Upgrade = std::function<void(QTcpSocket*, const QByteArray&)>;

    GuardedTcpServer(const LiveLimits& limits, Upgrade upgrade, QObject* owner)
        : QTcpServer(owner), limits_(limits), upgrade_(std::move(upgrade)) {
        clock_.start();
    }

    // The connection is a viewer now: the viewers' own limits apply.
    void TakenAsViewer(QTcpSocket* socket) {
        for (const auto& c : connections_) {
            if (c->socket != socket) continue;
            c->viewer = true;
            c->timer->stop();
            return;
        }
    }
    int open() const {
        return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                              [](const auto& c) { return !c->socket.isNull(); }));
    }

  protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        Prune();
        const QString peer = PeerKey(*socket);
        int fromPeer = 0;
        for (const auto& c : connections_) fromPeer += !c->viewer && c->peer == peer;
        if (fromPeer >= limits_.perAddress) LetOldestGo(&peer);
        if (static_cast<int>(connections_.size()) >= limits_.maxConnections) LetOldestGo(nullptr);
        if (static_cast<int>(connections_.size()) >= limits_.maxConnections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        Watch(socket, peer);
        addPendingConnection(socket);
    }

  private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QString peer;
        qint64 since = 0;         // ms: accepted, or the last answer written
        QTimer* timer = nullptr;  // idle, or the request's deadline
        qint64 received = 0;      // bytes of the request being read
        QByteArray head;          // its request line and headers as far as they came
        bool inRequest = false;
        bool headersDone = false;
        bool upgrade = false;  // the request asks for another protocol
        bool taken = false;    // a WebSocket handshake, handed on
        bool viewer = false;   // a WebSocket now
    };

    static QString PeerKey(const QTcpSocket& socket) {
        bool v4 = false;
        const quint32 ip4 = socket.peerAddress().toIPv4Address(&v4);
        return v4 ? QHostAddress(ip4).toString() : socket.peerAddress().toString();
    }

    // Sockets end in the HTTP server or the WebSocket they were handed to;
    // what is gone is counted no more, however it went.
    void Prune() {
        connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                          [](const auto& c) { return c->socket.isNull(); }),
                           connections_.end());
    }

    // The oldest connection that is no viewer, of one peer or of all.
    void LetOldestGo(const QString* peer) {
        Connection* oldest = nullptr;
        for (const auto& c : connections_) {
            if (c->viewer || (peer && c->peer != *peer)) continue;
            if (!oldest || c->since < oldest->since) oldest = c.get();
        }
        if (!oldest) return;
        QTcpSocket* s = oldest->socket;
        s->abort();
        s->deleteLater();
        // Aborted now, deleted later: it holds no slot from here on.
        connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                          [s](const auto& c) { return c->socket == s; }),
                           connections_.end());
    }

    void Watch(QTcpSocket* socket, const QString& peer) {
        auto c = std::make_shared<Connection>();
        c->socket = socket;
        c->peer = peer;
        c->since = clock_.elapsed();
        c->timer = new QTimer(socket);
        c->timer->setSingleShot(true);
        c->timer->setInterval(limits_.idleMs);
        connect(c->timer, &QTimer::timeout, socket, [socket, c] {
            if (!c->viewer) socket->abort();
        });
        c->timer->start();
        // Connected before the HTTP server's own reader, so it sees each chunk first.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, c] {
            if (c->viewer || c->taken) return;
            const QByteArray chunk = socket->peek(socket->bytesAvailable());
            if (!c->inRequest) {
                // The deadline counts from the request's first byte, whatever trickles in after.
                c->inRequest = true;
                c->headersDone = false;
                c->upgrade = false;
                c->head.clear();
                c->timer->start(limits_.requestMs);
            }
            c->received += chunk.size();
            if (!c->headersDone && c->received <= limits_.maxRequest) {
                const qsizetype from = std::max<qsizetype>(0, c->head.size() - 3);
                c->head += chunk;
                const qsizetype end = c->head.indexOf("\r\n\r\n", from);
                if (end >= 0) {
                    c->headersDone = true;
                    const QByteArray headers = c->head.left(end);
                    c->upgrade = headers.toLower().contains("\nupgrade:");
                    if (c->upgrade && HeaderValue(headers, "upgrade").toLower() == "websocket") {
                        // The HTTP server reads no more of it: the handshake
                        // and the frames are the live view's own.
                        const QByteArray whole = c->head;
                        c->head.clear();
                        c->taken = true;
                        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                        socket->readAll();
                        if (socket->isTransactionStarted()) socket->commitTransaction();
                        upgrade_(socket, whole);
                        return;
                    }
                    c->head.clear();
                }
            }
            if (c->received > limits_.maxRequest) {
                socket->readAll();
                socket->abort();
            }
        });
        // An answer ends a request: the next one counts from nothing.
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, c] {
            if (c->viewer || c->upgrade || !c->inRequest) return;
            c->inRequest = false;
            c->received = 0;
            c->since = clock_.elapsed();
            c->timer->start(limits_.idleMs);
        });
        connections_.push_back(std::move(c));
    }

    const LiveLimits& limits_;
    const Upgrade upgrade_;
    QElapsedTimer clock_;
    std::vector<std::shared_ptr<Connection>> connections_;
};

struct LiveServer::Viewer {
    std::unique_ptr<LiveSocket> socket;
    LiveAccess access = LiveAccess::None;
    qint64 lastPong = 0;  // ms of the server's counter
    // The laps it has: it is sent only those after them, and the whole list
    // when it has none yet, asks for it, or the list was begun again.
    size_t lapsSent = 0;
    uint64_t lapsEpoch = 0;
    qint64 bulk = 0;  // bytes of a whole list still in its backlog
    QString address;  // the peer's
    // A station of this clock says its name and its moments' bound.
    QString station;
    qint64 stationError = 0;  // ns
    qint64 stationTrips = 0;  // the round trips its offset is learnt from
    QString lastCommand;
    qint64 lastCommandAt = 0;  // the server's counter, ns
};

namespace {

// Reads a file on first use and keeps it for the life of the process. One that cannot be opened is
// kept as empty data and not tried again.
QByteArray Resource(const QString& name) {
    static QHash<QString, QByteArray> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return *it;
    QFile file(name);
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    cache.insert(name, data);
    return data;
}

// LiveApi compares these exact words. Methods without a case become "OTHER", which it refuses with
// 405 on a path it knows.
QByteArray MethodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        default:
            return "OTHER";
    }
}

}  // namespace

LiveServer::LiveServer(const LiveFeed& feed, std::function<int64_t()> now, LiveCommandSink command,
                       LiveLimits limits)
    : feed_(feed), now_(std::move(now)), command_(std::move(command)), limits_(limits) {
    keepAlive_ = new QTimer(this);
    keepAlive_->setInterval(kPingMs);
    connect(keepAlive_, &QTimer::timeout, this, &LiveServer::KeepAlive);
}

LiveServer::~LiveServer() = default;

QString LiveServer::Start(const LiveConfig& config) {
    tokens_ = {config.viewToken, config.controlToken};
    QHostAddress address(QHostAddress::Any);
    if (!config.address.isEmpty() && !address.setAddress(config.address))
        return QStringLiteral("not an address: %1").arg(config.address);
    tcp_ = new GuardedTcpServer(
        limits_,
        [this](QTcpSocket* socket, const QByteArray& request) { Handshake(socket, request); },
        this);
    tcp_->setMaxPendingConnections(64);
    if (!tcp_->listen(address, config.port)) {
        const QString reason = tcp_->errorString();
        delete tcp_;
        tcp_ = nullptr;
        return reason;
    }
    port_ = tcp_->serverPort();
    // A page on a name that only points here (DNS rebinding) names that in
    // Host: only this machine's own names and addresses are answered.
    hostNames_ = {QStringLiteral("localhost"), QHostInfo::localHostName().toLower(),
                  QHostInfo::localHostName().toLower() + QStringLiteral(".local")};
    if (!QHostInfo::localDomainName().isEmpty())
        hostNames_.append(QHostInfo::localHostName().toLower() + QLatin1Char('.') +
                          QHostInfo::localDomainName().toLower());
    for (const QString& name : config.hosts) hostNames_.append(name.trimmed().toLower());
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        QHostAddress plain = a;
        plain.setScopeId({});
        hostNames_.append(plain.toString().toLower());
    }
    bind(tcp_);
    keepAlive_->start();
    return {};
}

int LiveServer::connections() const {
    return tcp_ ? tcp_->open() : 0;
}

void LiveServer::SendState(Viewer& viewer, const LiveSnapshot& state, int64_t now,
                           std::map<size_t, QByteArray>& made) {
    const bool knowsList = viewer.lapsSent > 0 && viewer.lapsEpoch == state.lapsEpoch &&
                           viewer.lapsSent <= state.laps.size();
    const size_t from = knowsList ? viewer.lapsSent : 0;
    auto it = made.find(from);
    if (it == made.end())
        it = made.emplace(from, QJsonDocument(LiveApi::StateMessage(state, now, from))
                                    .toJson(QJsonDocument::Compact))
                 .first;
    viewer.lapsSent = state.laps.size();
    viewer.lapsEpoch = state.lapsEpoch;
    // A whole long list is let through once; what follows it must be read.
    const bool whole = from == 0 && !state.laps.empty();
    Send(viewer, it->second, whole);
}

void LiveServer::Publish() {
    if (viewers_.empty()) return;
    const auto state = feed_.Current();
    const int64_t now = now_();
    std::map<size_t, QByteArray> made;  // one message per starting lap
    for (auto& viewer : viewers_) SendState(*viewer, *state, now, made);
}

void LiveServer::Send(Viewer& viewer, const QByteArray& message, bool whole) {
    // A reader that does not take what it gets is let go, not queued for.
    const qint64 backlog = viewer.socket->bytesToWrite();
    if (backlog <= kMaxBacklog) viewer.bulk = 0;
    // A whole list goes only to a reader that has taken what it was sent.
    if (backlog > kMaxBacklog + viewer.bulk || (whole && backlog > kMaxBacklog)) {
        viewer.socket->Abort();
        return;
    }
    if (whole) viewer.bulk = message.size();
    viewer.socket->SendText(message);
}

namespace {
bool IsUpgrade(const QHttpServerRequest& request) {
    return request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}
}  // namespace

bool LiveServer::KnownHost(const QByteArray& host) const {
    QString name = QString::fromLatin1(host).trimmed().toLower();
    if (name.startsWith(QLatin1Char('['))) {
        name = name.mid(1, name.indexOf(QLatin1Char(']')) - 1);  // [::1]:4010
    } else if (name.count(QLatin1Char(':')) == 1) {
        name = name.left(name.indexOf(QLatin1Char(':')));
    }
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    return !name.isEmpty() && hostNames_.contains(name);
}

int LiveServer::UpgradeRefusal(const UpgradeHead& head) const {
    if (head.path != QLatin1String("/ws")) return 404;
    if (!KnownHost(head.host)) return 421;
    if (head.method != "GET") return 405;
    QByteArray token = LiveApi::BearerOf(head.authorization);
    if (token.isEmpty()) token = head.queryToken;
    if (LiveApi::AccessOfToken(token, tokens_) == LiveAccess::None) return 401;
    // A browser names the page's origin: it must be this server as the
    // client reached it. Other programs send none.
    if (!head.origin.isEmpty() && head.origin != "http://" + head.host) return 403;
    if (viewersFull()) return 503;
    if (head.version != "13") return 426;
    if (QByteArray::fromBase64(head.key).size() != 16 || !head.connectionUpgrade) return 400;
    return 0;
}

namespace {

QByteArray ReasonOf(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 421:
            return "Misdirected Request";
        case 426:
            return "Upgrade Required";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

// The handshake's request line and the headers the live view reads.
LiveServer::UpgradeHead ParseHead(const QByteArray& head) {
    LiveServer::UpgradeHead h;
    const qsizetype lineEnd = head.indexOf("\r\n");
    const QList<QByteArray> words = head.left(lineEnd < 0 ? head.size() : lineEnd).split(' ');
    if (words.size() != 3 || !words[2].startsWith("HTTP/1.")) return h;
    h.method = words[0];
    const QUrl url = QUrl::fromEncoded(words[1]);
    h.path = url.path();
    h.queryToken =
        QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    h.host = HeaderValue(head, "host");
    h.authorization = HeaderValue(head, "authorization");
    h.origin = HeaderValue(head, "origin");
    h.key = HeaderValue(head, "sec-websocket-key");
    h.version = HeaderValue(head, "sec-websocket-version");
    for (const QByteArray& word : HeaderValue(head, "connection").toLower().split(','))
        h.connectionUpgrade |= word.trimmed() == "upgrade";
    return h;
}

}  // namespace

void LiveServer::Handshake(QTcpSocket* socket, const QByteArray& request) {
    const qsizetype end = request.indexOf("\r\n\r\n");
    const UpgradeHead head = ParseHead(request.left(end));
    const int refusal = head.method.isEmpty() ? 400 : UpgradeRefusal(head);
    if (refusal) {
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(refusal) + ' ' + ReasonOf(refusal) +
                            "\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n"
                            "Connection: close\r\n";
        if (refusal == 401) answer += "WWW-Authenticate: Bearer realm=\"Temparix\"\r\n";
        if (refusal == 405) answer += "Allow: GET\r\n";
        if (refusal == 426) answer += "Sec-WebSocket-Version: 13\r\n";
        socket->write(answer + "\r\n");
        socket->disconnectFromHost();
        return;
    }
    socket->write(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
        "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
        websocket::AcceptKey(head.key) + "\r\n\r\n");
    tcp_->TakenAsViewer(socket);
    // Small messages at once, not held for the last one's acknowledgement:
    // a station's round trips measure the link, not the stack's batching.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray token = LiveApi::BearerOf(head.authorization);
    if (token.isEmpty()) token = head.queryToken;
    const QString address = socket->peerAddress().toString();
    Accept(std::make_unique<LiveSocket>(socket, LiveApi::kMaxBody),
           LiveApi::AccessOfToken(token, tokens_), request.mid(end + 4), address);
}

bool LiveServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // WebSocket handshakes are the live view's own (Handshake); another
    // upgrade is not served.
    if (IsUpgrade(request)) return false;
    if (!KnownHost(request.value("Host"))) {
        makeResponder(request, socket)
            .write(QByteArray("{\"error\":\"not this machine's name\"}"),
                   {{"Content-Type", "application/json"}},
                   static_cast<QHttpServerResponder::StatusCode>(421));
        return true;
    }
    LiveRequest r;
    r.method = MethodName(request.method());
    r.path = request.url().path();
    const QUrlQuery query = request.query();
    r.queryToken = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    r.format = query.queryItemValue(QStringLiteral("format"));
    r.bearer = LiveApi::BearerOf(request.value("Authorization"));
    r.body = request.body();
    const LiveAnswer answer =
        LiveApi::Answer(r, tokens_, *feed_.Current(), now_(), viewersFull(), command_, Stations());
    QHttpServerResponder responder = makeResponder(request, socket);
    const QByteArray body = answer.resource.isEmpty() ? answer.body : Resource(answer.resource);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
    responder.writeHeaders({{"Content-Type", answer.contentType},
                            {"Cache-Control", "no-store"},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"},
                            {"Content-Security-Policy",
                             "default-src 'self'; connect-src 'self'; img-src 'self' data:"}});
    for (const auto& [name, value] : answer.headers) responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // HEAD: the headers a GET would get, and no body, so the next answer on
    // the connection starts where the client expects it.
    responder.writeBody(r.method == "HEAD" ? QByteArray() : body);
    return true;
}

void LiveServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // An upgrade that came behind another request in one read.
    const int status = IsUpgrade(request) ? 400 : 404;
    makeResponder(request, socket)
        .write(QByteArray(), {{"Content-Type", "text/plain"}, {"Connection", "close"}},
               static_cast<QHttpServerResponder::StatusCode>(status));
}

void LiveServer::Accept(std::unique_ptr<LiveSocket> socket, LiveAccess access,
                        const QByteArray& early, const QString& address) {
    // Checked at the handshake already; a viewer over the limit since then waits.
    if (access == LiveAccess::None || viewersFull()) {
        LiveSocket* s = socket.release();
        connect(s, &LiveSocket::Disconnected, s, &QObject::deleteLater);
        s->Close(access == LiveAccess::None ? websocket::kPolicyViolated
                                            : websocket::kTryAgainLater);
        return;
    }
    auto viewer = std::make_unique<Viewer>();
    viewer->access = access;
    viewer->address = address;
    viewer->lastPong = now_() / 1000000;
    LiveSocket* s = socket.get();
    viewer->socket = std::move(socket);
    Viewer* v = viewer.get();
    viewers_.push_back(std::move(viewer));
    connect(s, &LiveSocket::TextReceived, this,
            [this, v](const QByteArray& message) { Received(*v, message); });
    connect(s, &LiveSocket::Ponged, this, [this, v] { v->lastPong = now_() / 1000000; });
    // Queued: a viewer dropped while the viewers are walked leaves the walk intact.
    connect(
        s, &LiveSocket::Disconnected, this, [this, s] { Drop(s); }, Qt::QueuedConnection);
    // Whether this client may command: a page opened with the control token
    // shows its buttons. The token itself is never sent.
    Send(*v, QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("hello")},
                                       {QStringLiteral("control"), access == LiveAccess::Control}})
                 .toJson(QJsonDocument::Compact));
    std::map<size_t, QByteArray> made;
    SendState(*v, *feed_.Current(), now_(), made);
    s->Begin(early);
}

void LiveServer::Drop(LiveSocket* socket) {
    for (auto it = viewers_.begin(); it != viewers_.end(); ++it) {
        if ((*it)->socket.get() != socket) continue;
        (*it)->socket.release()->deleteLater();
        viewers_.erase(it);
        return;
    }
}

void LiveServer::Received(Viewer& viewer, const QByteArray& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text);
    const QJsonObject message = document.object();
    const QString type = message.value(QStringLiteral("type")).toString();
    QJsonObject answer;
    if (type == QLatin1String("ping")) {
        // The client's moment comes back with the server's counter now, for
        // the client to learn the offset between the two clocks.
        answer = {{QStringLiteral("type"), QStringLiteral("pong")},
                  {QStringLiteral("t"), message.value(QStringLiteral("t"))},
                  {QStringLiteral("now"), static_cast<qint64>(now_())}};
        if (systemClock_) {
            if (const std::optional<SystemClockReading> sys = systemClock_()) {
                answer.insert(QStringLiteral("sys"), static_cast<qint64>(sys->wallMinusCounterNs));
                answer.insert(QStringLiteral("sysError"), static_cast<qint64>(sys->errorNs));
            }
        }
    } else if (type == QLatin1String("laps")) {
        // The whole list again, for a page that lost its place in it.
        viewer.lapsSent = 0;
        std::map<size_t, QByteArray> made;
        SendState(viewer, *feed_.Current(), now_(), made);
        return;
    } else if (type == QLatin1String("command")) {
        LiveCommandRequest request;
        QString error;
        LiveVerdict verdict = LiveVerdict::Taken;
        // Read in any case, so even a refusal names the command's id.
        error = LiveApi::ParseCommand(message, now_(), request);
        if (viewer.access != LiveAccess::Control)
            error = QStringLiteral("the control token is needed");
        if (error.isEmpty()) verdict = command_(request);
        if (error.isEmpty() && *LiveRefusal(verdict))
            error = QString::fromLatin1(LiveRefusal(verdict));
        if (error.isEmpty() && !viewer.station.isEmpty()) {
            viewer.lastCommand = QString::fromStdString(request.command);
            viewer.lastCommandAt = request.atNs ? *request.atNs : now_();
        }
        answer = {{QStringLiteral("type"), QStringLiteral("result")},
                  {QStringLiteral("ok"), error.isEmpty()}};
        if (!request.id.empty())
            answer.insert(QStringLiteral("id"), QString::fromStdString(request.id));
        if (verdict == LiveVerdict::Repeated) answer.insert(QStringLiteral("repeated"), true);
        if (!error.isEmpty()) answer.insert(QStringLiteral("error"), error);
    } else if (type == QLatin1String("station")) {
        // A station of this clock: its name and how well it knows this counter.
        const QString name = message.value(QStringLiteral("name")).toString();
        const double bound = message.value(QStringLiteral("error")).toDouble(-1);
        if (viewer.access != LiveAccess::Control) {
            answer = {{QStringLiteral("type"), QStringLiteral("error")},
                      {QStringLiteral("error"), QStringLiteral("the control token is needed")}};
        } else if (name.isEmpty() || name.size() > 64 || bound < 0 || bound > 1e10) {
            answer = {
                {QStringLiteral("type"), QStringLiteral("error")},
                {QStringLiteral("error"),
                 QStringLiteral("station: a name of 1 to 64 characters and its bound in ns")}};
        } else {
            viewer.station = name;
            viewer.stationError = static_cast<qint64>(bound);
            viewer.stationTrips = message.value(QStringLiteral("trips")).toInteger();
            return;  // nothing to answer
        }
    } else {
        answer = {{QStringLiteral("type"), QStringLiteral("error")},
                  {QStringLiteral("error"), QStringLiteral("unknown message")}};
    }
    Send(viewer, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

QJsonArray LiveServer::Stations() const {
    QJsonArray stations;
    for (const auto& v : viewers_) {
        if (v->station.isEmpty()) continue;
        QJsonObject station{{QStringLiteral("name"), v->station},
                            {QStringLiteral("address"), v->address},
                            {QStringLiteral("error"), v->stationError},
                            {QStringLiteral("trips"), v->stationTrips}};
        if (!v->lastCommand.isEmpty()) {
            station.insert(QStringLiteral("lastCommand"), v->lastCommand);
            station.insert(QStringLiteral("lastCommandAt"), v->lastCommandAt);
        }
        stations.append(station);
    }
    return stations;
}

void LiveServer::KeepAlive() {
    const qint64 nowMs = now_() / 1000000;
    for (auto& viewer : viewers_) {
        if (nowMs - viewer->lastPong > kPongTimeoutMs)
            viewer->socket->Abort();
        else
            viewer->socket->Ping();
    }
}

}  // namespace temparix
