#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <cstdint>

#include "web/websocketframes.h"

class QTcpSocket;

namespace temparix {

// One viewer's WebSocket, on the TCP connection its handshake came on: reads
// the client's frames as the protocol demands (and closes on any it does
// not allow), writes the server's. The TCP socket stays its HTTP server's.
class LiveSocket final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kCloseMs = 5000;  // a closing client's time to take the close
    // Unsent bytes beyond which a client's ping gets it let go instead of a pong.
    static constexpr qint64 kMaxPongBacklog = 256 * 1024;

    LiveSocket(QTcpSocket* socket, int64_t maxMessage, QObject* parent = nullptr);
    ~LiveSocket() override;

    // Reads from here on, beginning with `early`: frames that came with the handshake.
    void Begin(const QByteArray& early);

    void SendText(const QByteArray& utf8);
    void Ping();
    // A close frame with `code`, then the end of the connection.
    void Close(uint16_t code);
    void Abort();
    qint64 bytesToWrite() const;

  signals:
    void TextReceived(const QByteArray& utf8);
    void Ponged();
    void Disconnected();

  private:
    void Read();
    void Take(const QByteArray& bytes);

    QPointer<QTcpSocket> socket_;
    websocket::Reader reader_;
    bool closing_ = false;
};

}  // namespace temparix
