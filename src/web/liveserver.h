#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/livefeed.h"
#include "web/liveapi.h"

class QTimer;
class QWebSocket;

namespace temparix {

class GuardedTcpServer;

// How the live view is served: off or on, where, and its two tokens.
struct LiveConfig {
    bool on = false;
    quint16 port = 4010;
    QString address;  // empty: every interface
    QByteArray viewToken;
    QByteArray controlToken;
    bool operator==(const LiveConfig&) const = default;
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
    static constexpr int kMaxConnections = LiveApi::kMaxViewers + 56;
    static constexpr int kIdleMs = 20000;              // an HTTP connection without a request
    static constexpr int kPingMs = 10000;              // a viewer is asked this often
    static constexpr int kPongTimeoutMs = 30000;       // and dropped without an answer
    static constexpr qint64 kMaxRequest = 32 * 1024;   // headers and body of one request
    static constexpr qint64 kMaxBacklog = 256 * 1024;  // unsent bytes of a slow reader

    // `now`: the counter the snapshots' readings come from, in ns.
    LiveServer(const LiveFeed& feed, std::function<int64_t()> now,
               std::function<void(const std::string&)> command);
    ~LiveServer() override;

    // Listens as `config` says; the reason when it cannot, empty when it listens.
    QString Start(const LiveConfig& config);
    quint16 port() const { return port_; }
    // The feed has a new snapshot: every viewer gets it.
    void Publish();
    int viewers() const { return static_cast<int>(viewers_.size()); }
    bool viewersFull() const { return viewers() >= LiveApi::kMaxViewers; }

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    struct Viewer;
    // 0 when a WebSocket handshake may go on; else its HTTP status.
    int UpgradeRefusal(const QHttpServerRequest& request) const;
    void TakeWebSockets();
    void Accept(std::unique_ptr<QWebSocket> socket);
    void Received(Viewer& viewer, const QString& message);
    void Drop(QWebSocket* socket);
    void KeepAlive();
    void Send(Viewer& viewer, const QByteArray& message);
    QByteArray StateMessage() const;

    const LiveFeed& feed_;
    std::function<int64_t()> now_;
    std::function<void(const std::string&)> command_;
    LiveApi::Tokens tokens_;
    GuardedTcpServer* tcp_ = nullptr;
    quint16 port_ = 0;
    std::vector<std::unique_ptr<Viewer>> viewers_;
    QTimer* keepAlive_ = nullptr;
};

}  // namespace temparix
