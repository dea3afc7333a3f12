// A station's WebSocket where the toolkit has no client of its own (the
// Windows build): the protocol's client side (RFC 6455: the handshake, text
// frames masked as a client must, the server's pings answered, a close) on
// the toolkit's TCP socket, in the thread's event loop.

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTcpSocket>

#include "session/stationsocket.h"

namespace temparix {
namespace {

// Read checks it twice: against one frame's stated length before its bytes are waited for, and
// against the sum of a message's fragments.
constexpr qint64 kLongestMessage = 16 * 1024 * 1024;  // no message of the clock is this long

// Open starts the TCP link, its connected signal sends the handshake, and Read checks the reply,
// sets open_ and from then on takes the input as frames. A broken link and a failed attempt both
// come back through the one stateChanged handler.
class TcpStationSocket final : public StationSocket {
  public:
    TcpStationSocket() {
        connect(&socket_, &QTcpSocket::connected, this, [this] {
            // Each ping at once, not held for the last message's acknowledgement.
            socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            Handshake();
        });
        connect(&socket_, &QTcpSocket::readyRead, this, [this] { Read(); });
        connect(&socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
            if (s != QAbstractSocket::UnconnectedState) return;
            // Cleared before the signal, so a slot that asks connected() already gets false.
            open_ = false;
            emit Disconnected();
        });
    }
    ~TcpStationSocket() override {
        // The abort changes the socket's state; with the handlers still attached it would emit
        // Disconnected from an object being destroyed.
        socket_.disconnect(this);
        socket_.abort();
    }

    void Open(const QUrl& url) override {
        url_ = url;
        open_ = false;
        // Bytes left from an earlier link would otherwise be read as the start of the new reply.
        in_.clear();
        message_.clear();
        socket_.connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    }
    void Send(const QString& text) override {
        // Text sent before the handshake is accepted is dropped, not queued.
        if (open_) Frame(0x1, text.toUtf8());
    }
    void Abort() override { socket_.abort(); }
    // Between the TCP connection and the accepted reply both this and idle() are false.
    bool connected() const override { return open_; }
    bool idle() const override { return socket_.state() == QAbstractSocket::UnconnectedState; }

  private:
    void Handshake() {
        QByteArray nonce(16, '\0');
        // 16 random bytes give a key of 24 Base64 characters, kept in key_ because Read needs it
        // to check the reply.
        for (char& c : nonce) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        key_ = nonce.toBase64();
        const QByteArray path =
            url_.path(QUrl::FullyEncoded).toUtf8() +
            (url_.hasQuery() ? "?" + url_.query(QUrl::FullyEncoded).toUtf8() : QByteArray());
        socket_.write(
            "GET " + (path.isEmpty() ? QByteArray("/") : path) +
            " HTTP/1.1\r\nHost: " + url_.host().toUtf8() + ":" + QByteArray::number(url_.port(80)) +
            "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key_ +
            "\r\nSec-WebSocket-Version: 13\r\n\r\n");
    }

    void Read() {
        // A read may bring part of a frame or several, so the bytes gather in in_ until a whole
        // one is there.
        in_ += socket_.readAll();
        if (!open_) {
            const qsizetype end = in_.indexOf("\r\n\r\n");
            if (end < 0) {
                if (in_.size() > 16384) socket_.abort();
                return;
            }
            const QByteArray head = in_.left(end).toLower();
            const QByteArray accept =
                QCryptographicHash::hash(key_ + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                         QCryptographicHash::Sha1)
                    .toBase64()
                    .toLower();
            if (!head.startsWith("http/1.1 101") ||
                !head.contains("sec-websocket-accept: " + accept)) {
                socket_.abort();
                return;
            }
            // Frames may follow the head in the same read, so only the head and its blank line go.
            in_.remove(0, end + 4);
            // Set before the signal, so a slot of Connected can already Send.
            open_ = true;
            emit Connected();
        }
        // Whole frames: FIN and opcode, the length (7, 16 or 64 bits), no
        // mask from a server.
        while (open_) {
            if (in_.size() < 2) return;
            const auto byte = [this](qsizetype i) { return static_cast<quint8>(in_[i]); };
            const bool fin = byte(0) & 0x80;
            const int opcode = byte(0) & 0x0f;
            if (byte(1) & 0x80) return socket_.abort();  // a server never masks
            qint64 length = byte(1) & 0x7f;
            qsizetype at = 2;
            // 126 says that the next two bytes hold the length, high byte first: 0x01 0x2c is 300.
            if (length == 126) {
                if (in_.size() < 4) return;
                length = (byte(2) << 8) | byte(3);
                at = 4;
            } else if (length == 127) {
                if (in_.size() < 10) return;
                length = 0;
                for (int i = 2; i < 10; ++i) length = (length << 8) | byte(i);
                at = 10;
            }
            if (length > kLongestMessage) return socket_.abort();
            // Nothing was removed yet, so the next read parses this frame again from its first
            // byte.
            if (in_.size() < at + length) return;
            const QByteArray payload = in_.mid(at, length);
            in_.remove(0, at + length);
            if (opcode == 0x8) {  // close: answered, then the link ends
                Frame(0x8, payload.left(2));
                socket_.disconnectFromHost();
                return;
            }
            if (opcode == 0x9) {
                Frame(0xA, payload);
                continue;
            }
            if (opcode == 0xA) continue;
            if (opcode == 0x1 || opcode == 0x0) {
                // Fragments gather here until FIN: "He" without it and "llo" with it arrive as one
                // "Hello". Pings between them leave message_ alone.
                message_ += payload;
                if (message_.size() > kLongestMessage) return socket_.abort();
                if (fin) {
                    // Decoded only when whole, since a fragment may end inside a UTF-8 character.
                    emit Received(QString::fromUtf8(message_));
                    message_.clear();
                }
            }
        }
    }

    // A frame of the client: masked, as the protocol asks of it.
    void Frame(int opcode, const QByteArray& payload) {
        QByteArray frame;
        frame.append(static_cast<char>(0x80 | opcode));
        const qsizetype n = payload.size();
        // The top bit of the length byte marks the frame as masked: 5 bytes give 0x85, 300 give
        // 0xfe 0x01 0x2c.
        if (n < 126) {
            frame.append(static_cast<char>(0x80 | n));
        } else if (n < 65536) {
            frame.append(static_cast<char>(0x80 | 126));
            frame.append(static_cast<char>(n >> 8));
            frame.append(static_cast<char>(n & 0xff));
        } else {
            frame.append(static_cast<char>(0x80 | 127));
            for (int i = 7; i >= 0; --i)
                frame.append(static_cast<char>((quint64(n) >> (8 * i)) & 0xff));
        }
        const quint32 mask = QRandomGenerator::global()->generate();
        char key[4];
        for (int i = 0; i < 4; ++i) key[i] = static_cast<char>((mask >> (8 * i)) & 0xff);
        frame.append(key, 4);
        for (qsizetype i = 0; i < n; ++i) frame.append(static_cast<char>(payload[i] ^ key[i % 4]));
        socket_.write(frame);
    }

    QTcpSocket socket_;
    QUrl url_;
    QByteArray key_, in_, message_;
    bool open_ = false;
};

}  // namespace

// The toolkit's version defines the same function, so a build links only one of the two.
std::unique_ptr<StationSocket> StationSocket::Create() {
    return std::make_unique<TcpStationSocket>();
}

}  // namespace temparix
