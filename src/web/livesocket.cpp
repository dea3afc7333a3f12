#include "web/livesocket.h"

#include <QTcpSocket>
#include <QTimer>
#include <vector>

namespace temparix {

LiveSocket::LiveSocket(QTcpSocket* socket, int64_t maxMessage, QObject* parent)
    : QObject(parent), socket_(socket), reader_(maxMessage) {
    connect(socket, &QTcpSocket::disconnected, this, &LiveSocket::Disconnected);
    // Gone however it ended; deleting it twice later is no harm.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LiveSocket::Begin(const QByteArray& early) {
    if (!socket_) return;
    connect(socket_, &QTcpSocket::readyRead, this, &LiveSocket::Read);
    Take(early + socket_->readAll());
}

LiveSocket::~LiveSocket() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
}

void LiveSocket::Read() {
    if (socket_) Take(socket_->readAll());
}

void LiveSocket::Take(const QByteArray& bytes) {
    if (!socket_ || closing_ || bytes.isEmpty()) return;
    std::vector<websocket::Message> messages;
    const bool whole = reader_.Feed(bytes, messages);
    for (const auto& m : messages) {
        if (closing_ || !socket_) return;
        switch (m.opcode) {
            case websocket::Opcode::Text:
                emit TextReceived(m.payload);
                break;
            case websocket::Opcode::Binary:
                Close(websocket::kUnsupportedData);
                break;
            case websocket::Opcode::Ping:
                // A client that pings and never reads the answers is let go,
                // not queued for.
                if (socket_ && socket_->bytesToWrite() > kMaxPongBacklog) {
                    socket_->abort();
                    return;
                }
                if (socket_) socket_->write(websocket::Frame(websocket::Opcode::Pong, m.payload));
                break;
            case websocket::Opcode::Pong:
                emit Ponged();
                break;
            case websocket::Opcode::Close:
                // Its code comes back, or a plain close when it gave none.
                Close(m.closeCode == 1005 ? uint16_t{websocket::kNormal} : m.closeCode);
                break;
            default:
                break;
        }
    }
    if (!whole) Close(reader_.failure());
}

void LiveSocket::SendText(const QByteArray& utf8) {
    if (socket_ && !closing_) socket_->write(websocket::Frame(websocket::Opcode::Text, utf8));
}

void LiveSocket::Ping() {
    if (socket_ && !closing_) socket_->write(websocket::Frame(websocket::Opcode::Ping, {}));
}

void LiveSocket::Close(uint16_t code) {
    if (!socket_ || closing_) return;
    closing_ = true;
    socket_->write(websocket::CloseFrame(code));
    // What was written goes out first; the server ends the TCP connection,
    // at once where the client takes nothing more.
    socket_->disconnectFromHost();
    if (QTcpSocket* s = socket_) {
        // The socket's own: it goes with the socket, not kept for the time.
        auto* deadline = new QTimer(s);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, s, &QTcpSocket::abort);
        deadline->start(kCloseMs);
    }
}

void LiveSocket::Abort() {
    if (socket_) socket_->abort();
}

qint64 LiveSocket::bytesToWrite() const {
    return socket_ ? socket_->bytesToWrite() : 0;
}

}  // namespace temparix
