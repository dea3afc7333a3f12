#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clock/systemclock.h"
#include "session/livefeed.h"
#include "web/liveapi.h"

class QTimer;
class QTcpSocket;

namespace temparix {

class GuardedTcpServer;
class LiveSocket;

// How the live view is served: off or on, where, and its two tokens.
struct LiveConfig {
    bool on = false;
    quint16 port = 4010;
    QString address;  // empty: every interface
    QByteArray viewToken;
    QByteArray controlToken;
    // Names besides this machine's own the clients may reach it by (a DNS
    // name of the machine, a proxy's), in the Host header.
    QStringList hosts;
    bool operator==(const LiveConfig&) const = default;
};

// What one client may take of the live view's server.
struct LiveLimits {
    int maxConnections = LiveApi::kMaxViewers + 56;
    int perAddress = 16;            // connections of one address that are not viewers
    int idleMs = 20000;             // an HTTP connection without a request
    int requestMs = 10000;          // from a request's first byte to its last
    qint64 maxRequest = 32 * 1024;  // headers and body of one request
};

// The live view's HTTP and WebSocket server. It lives on a thread of its
// own and reads the clock only through the session's published snapshots,
// so no client, however slow or hostile, can hold the clock's tick; commands
// go to the clock's thread as posted work. Every limit of the live view is
// kept here: the viewers' number, request and frame sizes, idle and slow
// clients, the WebSocket's origin.
class LiveServer final : public QAbstractHttpServer {
    Q_OBJECT
  public:
    static constexpr int kPingMs = 10000;              // a viewer is asked this often
    static constexpr int kPongTimeoutMs = 30000;       // and dropped without an answer
    static constexpr qint64 kMaxBacklog = 256 * 1024;  // unsent bytes of a slow reader

    // `now`: the counter the snapshots' readings come from, in ns.
    LiveServer(const LiveFeed& feed, std::function<int64_t()> now, LiveCommandSink command,
               LiveLimits limits = {});
    ~LiveServer() override;

    // Listens as `config` says; the reason when it cannot, empty when it listens.
    QString Start(const LiveConfig& config);
    quint16 port() const { return port_; }
    // The feed has a new snapshot: every viewer gets it.
    void Publish();
    int viewers() const { return static_cast<int>(viewers_.size()); }
    bool viewersFull() const { return viewers() >= LiveApi::kMaxViewers; }
    // Connections held now, viewers among them.
    int connections() const;
    // The stations connected: name, address, bound, round trips, last command.
    QJsonArray Stations() const;
    // How the system's wall clock stands against `now`, where a time
    // service keeps it: said in every pong, for stations kept the same way.
    void SetSystemClock(std::function<std::optional<SystemClockReading>()> read) {
        systemClock_ = std::move(read);
    }

    // What a WebSocket handshake's request says.
    struct UpgradeHead {
        QByteArray method;  // empty: not a request line
        QString path;
        QByteArray queryToken, host, authorization, origin, key, version;
        bool connectionUpgrade = false;
    };

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    std::function<std::optional<SystemClockReading>()> systemClock_;
    struct Viewer;
    // 0 when a WebSocket handshake may go on; else its HTTP status.
    int UpgradeRefusal(const UpgradeHead& head) const;
    // Whether a Host header names this machine.
    bool KnownHost(const QByteArray& host) const;
    // A WebSocket handshake: answered, and a viewer when it passes.
    void Handshake(QTcpSocket* socket, const QByteArray& request);
    // `early`: frames that came with the handshake.
    void Accept(std::unique_ptr<LiveSocket> socket, LiveAccess access, const QByteArray& early,
                const QString& address);
    void Received(Viewer& viewer, const QByteArray& message);
    void Drop(LiveSocket* socket);
    void KeepAlive();
    // `whole`: a whole lap list, let through beyond the backlog's limit once.
    void Send(Viewer& viewer, const QByteArray& message, bool whole = false);
    // The state with the laps this viewer lacks; `made` keeps the messages
    // made so far in this round, by their first lap.
    void SendState(Viewer& viewer, const LiveSnapshot& state, int64_t now,
                   std::map<size_t, QByteArray>& made);

    const LiveFeed& feed_;
    std::function<int64_t()> now_;
    LiveCommandSink command_;
    const LiveLimits limits_;
    LiveApi::Tokens tokens_;
    GuardedTcpServer* tcp_ = nullptr;
    quint16 port_ = 0;
    QStringList hostNames_;
    std::vector<std::unique_ptr<Viewer>> viewers_;
    QTimer* keepAlive_ = nullptr;
};

}  // namespace temparix
