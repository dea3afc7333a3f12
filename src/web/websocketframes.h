#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace temparix {

// The WebSocket protocol's frames as a server reads and writes them, without
// a socket: a client's frames are masked, a server's are not; a message may
// come in fragments, with control frames between them.
namespace websocket {

enum class Opcode : uint8_t {
    Continuation = 0,
    Text = 1,
    Binary = 2,
    Close = 8,
    Ping = 9,
    Pong = 10
};

// Close codes the server sends.
enum CloseCode : uint16_t {
    kNormal = 1000,
    kGoingAway = 1001,
    kProtocolError = 1002,
    kUnsupportedData = 1003,
    kInvalidText = 1007,
    kPolicyViolated = 1008,
    kTooBig = 1009,
    kTryAgainLater = 1013,
};

// One whole message or control frame of a client.
struct Message {
    Opcode opcode = Opcode::Text;
    QByteArray payload;      // a close frame's: its code and reason as sent
    uint16_t closeCode = 0;  // a close frame's code; 1005 when it gave none
};

// Reads a client's byte stream into messages. Anything the protocol does not
// allow (an unmasked frame, reserved bits or opcodes, a control frame that is
// long or fragmented, a continuation out of place, text that is not UTF-8, a
// message over the size limit) ends the reading: failure() says the close
// code to answer with.
class Reader {
  public:
    explicit Reader(int64_t maxMessage) : maxMessage_(maxMessage) {}
    // Takes what came; appends the messages it completes to `out`. False once
    // the stream has broken the protocol.
    bool Feed(const QByteArray& bytes, std::vector<Message>& out);
    uint16_t failure() const { return failure_; }

  private:
    bool Fail(uint16_t code);
    const int64_t maxMessage_;
    QByteArray buffer_;                            // bytes of a frame not yet whole
    QByteArray message_;                           // fragments of a data message so far
    Opcode messageOpcode_ = Opcode::Continuation;  // Continuation: none begun
    uint16_t failure_ = 0;
};

// A server's frame: whole (FIN), unmasked.
QByteArray Frame(Opcode opcode, const QByteArray& payload);
QByteArray CloseFrame(uint16_t code);
bool IsUtf8(const char* data, qsizetype size);
// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
QByteArray AcceptKey(const QByteArray& clientKey);

}  // namespace websocket
}  // namespace temparix
