/*
 * Serves the live view over HTTP and WebSocket on one port. Start listens through a TCP server
 * that limits and watches its connections. Plain requests become a LiveRequest that LiveApi
 * answers; upgrades are checked by UpgradeRefusal and end in Accept, which keeps a Viewer for each
 * client it takes on. Publish sends the present state to the viewers, Received answers their
 * messages, and a timer pings them and aborts the silent ones. A closed viewer leaves the list
 * through Drop, run later from the event loop.
 */
#include "web/liveserver.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

namespace temparix {

// Accepts connections up to a number, and watches each one until it becomes
// a WebSocket: a request larger than the limit and a connection silent for
// too long are ended before the HTTP server buffers more of them.
class GuardedTcpServer final : public QTcpServer {
  public:
    explicit GuardedTcpServer(QObject* owner) : QTcpServer(owner) {}

  protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The socket already owns the descriptor here, so abort closes the connection. A refused
        // socket is not counted: the increment and the matching decrement are both set up below.
        if (open_ >= LiveServer::kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++open_;
        // Tied to destroyed, not to disconnected, so a socket keeps its place in the count until
        // it is really gone, also after it has become a WebSocket.
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        // Must come before addPendingConnection, which offers the socket to the HTTP server: Qt
        // calls slots in the order they were connected.
        Watch(socket);
        addPendingConnection(socket);
    }

  private:
    void Watch(QTcpSocket* socket) {
        struct State {
            qint64 received = 0;
            bool upgrading = false;
        };
        // Shared by the lambdas below and freed with the last of them, when the socket and its
        // connections go.
        auto state = std::make_shared<State>();
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(LiveServer::kIdleMs);
        connect(idle, &QTimer::timeout, socket, [socket, state] {
            if (!state->upgrading) socket->abort();
        });
        idle->start();
        // Connected before the HTTP server's own reader, so it sees each chunk first.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, state, idle] {
            if (state->upgrading) return;
            // Starting a running timer begins its interval again, so kIdleMs measures silence and
            // not the connection's age. Only arriving data does this; sending an answer does not.
            idle->start();
            // A WebSocket's handshake: from here its own limits apply.
            if (socket->peek(8).startsWith("GET /ws")) {
                // The flag is never cleared, so neither the size nor the idle limit touches this
                // socket again; KeepAlive watches it once it is a viewer. peek has left the bytes
                // in place for the HTTP server to read.
                state->upgrading = true;
                idle->stop();
                return;
            }
            state->received += socket->bytesAvailable();
            if (state->received > LiveServer::kMaxRequest) {
                // Empties the buffer, so the HTTP server's reader, called next for the same
                // signal, finds nothing to take in.
                socket->readAll();
                socket->abort();
            }
        });
        // An answer ends a request: the next one counts from nothing.
        connect(socket, &QTcpSocket::bytesWritten, socket, [state] { state->received = 0; });
    }

    // Sockets let in and not yet destroyed, held against kMaxConnections.
    int open_ = 0;
};

// One WebSocket client. Each is allocated on its own, so the pointer that Accept's slots hold
// stays good when the list moves its elements; it ends when Drop erases the entry.
struct LiveServer::Viewer {
    std::unique_ptr<QWebSocket> socket;
    LiveAccess access = LiveAccess::None;
    qint64 lastPong = 0;  // ms of the server's counter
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

LiveServer::LiveServer(const LiveFeed& feed, std::function<int64_t()> now,
                       std::function<void(const std::string&)> command)
    : feed_(feed), now_(std::move(now)), command_(std::move(command)) {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &LiveServer::TakeWebSockets);
    // Made here but started only by Start, once the port is open.
    keepAlive_ = new QTimer(this);
    keepAlive_->setInterval(kPingMs);
    connect(keepAlive_, &QTimer::timeout, this, &LiveServer::KeepAlive);
}

LiveServer::~LiveServer() = default;

// Returns an empty string on success and otherwise the reason as text. An empty address in the
// configuration means listening on all interfaces.
QString LiveServer::Start(const LiveConfig& config) {
    tokens_ = {config.viewToken, config.controlToken};
    QHostAddress address(QHostAddress::Any);
    if (!config.address.isEmpty() && !address.setAddress(config.address))
        return QStringLiteral("not an address: %1").arg(config.address);
    tcp_ = new GuardedTcpServer(this);
    tcp_->setMaxPendingConnections(64);
    if (!tcp_->listen(address, config.port)) {
        const QString reason = tcp_->errorString();
        // Leaves no half-made server behind, so tcp_ is null after a failed listen.
        delete tcp_;
        tcp_ = nullptr;
        return reason;
    }
    // Read back from the server, because a configured port of 0 lets the system choose a free one.
    port_ = tcp_->serverPort();
    // Comes after listen, so a server that could not open its port is never handed to the HTTP
    // side.
    bind(tcp_);
    keepAlive_->start();
    return {};
}

// The snapshot is dereferenced at once, so the feed must have one before the first viewer or
// request arrives.
QByteArray LiveServer::StateMessage() const {
    return QJsonDocument(LiveApi::StateMessage(*feed_.Current(), now_()))
        .toJson(QJsonDocument::Compact);
}

// The message is built once and sent to each viewer, and not at all when nobody watches. All
// viewers therefore get the same counter reading.
void LiveServer::Publish() {
    if (viewers_.empty()) return;
    const QByteArray message = StateMessage();
    for (auto& viewer : viewers_) Send(*viewer, message);
}

void LiveServer::Send(Viewer& viewer, const QByteArray& message) {
    // A reader that does not take what it gets is let go, not queued for.
    if (viewer.socket->bytesToWrite() > kMaxBacklog) {
        // The viewer stays in the list for now; the disconnect that follows queues its Drop, so
        // the caller's reference remains good.
        viewer.socket->abort();
        return;
    }
    viewer.socket->sendTextMessage(QString::fromUtf8(message));
}

namespace {
bool IsUpgrade(const QHttpServerRequest& request) {
    return request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}
}  // namespace

// Gives 0 if the upgrade may go on, otherwise the HTTP status to refuse it with. A refused upgrade
// is asked about twice, by handleRequest and by missingHandler, so this must change nothing.
int LiveServer::UpgradeRefusal(const QHttpServerRequest& request) const {
    if (request.url().path() != QLatin1String("/ws")) return 404;
    const QByteArray token =
        request.query().queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    if (LiveApi::AccessOfToken(token, tokens_) == LiveAccess::None) return 401;
    // A browser names the page's origin: it must be this server as the
    // client reached it. Other programs send none.
    const QByteArray origin = request.value("Origin");
    const QByteArray own = "http://" + request.value("Host");
    if (!origin.isEmpty() && origin != own) return 403;
    if (viewersFull()) return 503;
    return 0;
}

// Returning true means the request is dealt with; false passes it on, either to the WebSocket
// handshake or to missingHandler.
bool LiveServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // An upgrade that passes is taken on by the WebSocket server, which hands
    // the socket to Accept; one that does not gets its status from missingHandler.
    if (IsUpgrade(request)) return UpgradeRefusal(request) == 0;
    LiveRequest r;
    r.method = MethodName(request.method());
    r.path = request.url().path();
    const QUrlQuery query = request.query();
    r.queryToken = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    r.format = query.queryItemValue(QStringLiteral("format"));
    const QByteArray authorization = request.value("Authorization");
    // Skips the seven characters of "Bearer " with its space. Any other scheme leaves the bearer
    // empty, and then the query token can still count.
    if (authorization.startsWith("Bearer ")) r.bearer = authorization.mid(7).trimmed();
    r.body = request.body();
    const LiveAnswer answer = LiveApi::Answer(r, tokens_, *feed_.Current(), now_(), viewersFull(),
                                              [this](const std::string& name) { command_(name); });
    QHttpServerResponder responder = makeResponder(request, socket);
    const QByteArray body = answer.resource.isEmpty() ? answer.body : Resource(answer.resource);
    // The page's address may hold the token, so no-referrer keeps it out of the Referer header,
    // and no-store keeps answers out of caches. The content policy lets pages load and connect
    // only to their own origin, with data: allowed for images.
    responder.write(body,
                    {{"Content-Type", answer.contentType},
                     {"Cache-Control", "no-store"},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Referrer-Policy", "no-referrer"},
                     {"Content-Security-Policy",
                      "default-src 'self'; connect-src 'self'; img-src 'self' data:"}},
                    static_cast<QHttpServerResponder::StatusCode>(answer.status));
    return true;
}

// Works out the refusal afresh. If a viewer has left since handleRequest asked, the upgrade may
// now pass and give 0, which is no HTTP status, so 404 stands in for it.
void LiveServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    const int status = IsUpgrade(request) ? UpgradeRefusal(request) : 404;
    makeResponder(request, socket)
        .write(QByteArray(), {{"Content-Type", "text/plain"}, {"Connection", "close"}},
               static_cast<QHttpServerResponder::StatusCode>(status ? status : 404));
}

// Several sockets may be waiting by the time the signal is handled, so the queue is emptied.
void LiveServer::TakeWebSockets() {
    while (hasPendingWebSocketConnections()) Accept(nextPendingWebSocketConnection());
}

void LiveServer::Accept(std::unique_ptr<QWebSocket> socket) {
    if (!socket) return;
    // The handshake check hands nothing on, so the token is read again from the request's address
    // to learn which access this client has.
    const QByteArray token = QUrlQuery(socket->requestUrl())
                                 .queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded)
                                 .toUtf8();
    const LiveAccess access = LiveApi::AccessOfToken(token, tokens_);
    // Checked at the handshake already; a viewer over the limit since then waits.
    if (access == LiveAccess::None || viewersFull()) {
        // close only begins the closing handshake, so the socket has to outlive this call. It is
        // released from its owner and deletes itself once disconnected. The two close codes let a
        // client tell a refused token from a full server.
        QWebSocket* s = socket.release();
        connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
        s->close(access == LiveAccess::None ? QWebSocketProtocol::CloseCodePolicyViolated
                                            : static_cast<QWebSocketProtocol::CloseCode>(1013));
        return;
    }
    // A command over the WebSocket gets the same size limit as the body of an HTTP one.
    socket->setMaxAllowedIncomingFrameSize(LiveApi::kMaxBody);
    socket->setMaxAllowedIncomingMessageSize(LiveApi::kMaxBody);
    auto viewer = std::make_unique<Viewer>();
    viewer->access = access;
    // A new viewer counts as having just answered; starting from 0 could make the first KeepAlive
    // abort it. The counter is in nanoseconds, hence the division.
    viewer->lastPong = now_() / 1000000;
    QWebSocket* s = socket.get();
    viewer->socket = std::move(socket);
    Viewer* v = viewer.get();
    viewers_.push_back(std::move(viewer));
    connect(s, &QWebSocket::textMessageReceived, this,
            [this, v](const QString& message) { Received(*v, message); });
    connect(s, &QWebSocket::binaryMessageReceived, s,
            [s] { s->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
    connect(s, &QWebSocket::pong, this, [this, v] { v->lastPong = now_() / 1000000; });
    // Queued: a viewer dropped while the viewers are walked leaves the walk intact.
    connect(
        s, &QWebSocket::disconnected, this, [this, s] { Drop(s); }, Qt::QueuedConnection);
    // Whether this client may command: a page opened with the control token
    // shows its buttons. The token itself is never sent.
    Send(*v, QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("hello")},
                                       {QStringLiteral("control"), access == LiveAccess::Control}})
                 .toJson(QJsonDocument::Compact));
    // Sent right after the hello, so a new page can draw the clock without waiting for the next
    // Publish.
    Send(*v, StateMessage());
}

// The socket is released before its entry is erased, so that it is deleted later from the event
// loop and not along with the Viewer. A socket that is not in the list is ignored.
void LiveServer::Drop(QWebSocket* socket) {
    for (auto it = viewers_.begin(); it != viewers_.end(); ++it) {
        if ((*it)->socket.get() != socket) continue;
        (*it)->socket.release()->deleteLater();
        viewers_.erase(it);
        return;
    }
}

// Text that is no JSON object gives an empty object and so an empty type, which ends in the
// "unknown message" answer. Whatever arrives, one answer is sent.
void LiveServer::Received(Viewer& viewer, const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject message = document.object();
    const QString type = message.value(QStringLiteral("type")).toString();
    QJsonObject answer;
    if (type == QLatin1String("ping")) {
        // The client's moment comes back with the server's counter now, for
        // the client to learn the offset between the two clocks.
        answer = {{QStringLiteral("type"), QStringLiteral("pong")},
                  {QStringLiteral("t"), message.value(QStringLiteral("t"))},
                  {QStringLiteral("now"), static_cast<qint64>(now_())}};
    } else if (type == QLatin1String("command")) {
        // A command that is missing or not a string becomes an empty name, which IsCommand
        // refuses.
        const std::string name = message.value(QStringLiteral("command")).toString().toStdString();
        QString error;
        if (viewer.access != LiveAccess::Control)
            error = QStringLiteral("the control token is needed");
        else if (!LiveApi::IsCommand(name))
            error = QStringLiteral("unknown command");
        else
            command_(name);
        answer = {{QStringLiteral("type"), QStringLiteral("result")},
                  {QStringLiteral("ok"), error.isEmpty()}};
        if (!error.isEmpty()) answer.insert(QStringLiteral("error"), error);
    } else {
        answer = {{QStringLiteral("type"), QStringLiteral("error")},
                  {QStringLiteral("error"), QStringLiteral("unknown message")}};
    }
    Send(viewer, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// A viewer is let go at the first tick more than kPongTimeoutMs after its last pong. That timeout
// must be longer than kPingMs, or viewers that answer each ping would be aborted too.
void LiveServer::KeepAlive() {
    const qint64 nowMs = now_() / 1000000;
    for (auto& viewer : viewers_) {
        if (nowMs - viewer->lastPong > kPongTimeoutMs)
            viewer->socket->abort();
        else
            viewer->socket->ping();
    }
}

}  // namespace temparix
