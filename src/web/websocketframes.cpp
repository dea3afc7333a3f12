/*
 * Turns a client's raw WebSocket bytes into whole messages and builds the frames a server sends
 * back. Reader::Feed collects bytes until a frame is complete, checks and unmasks it, and joins
 * the fragments of a data message across calls. The first breach of the protocol is kept as a
 * close code and ends the reading for good. Frame and CloseFrame write the other direction, and
 * AcceptKey answers the handshake that comes before any frame.
 */
#include "web/websocketframes.h"

#include <QCryptographicHash>

namespace temparix::websocket {

namespace {
constexpr int kMaxControlPayload = 125;

bool IsControl(Opcode opcode) {
    return static_cast<uint8_t>(opcode) >= 8;
}
// 3 to 7 and 11 to 15 are reserved by the protocol.
bool IsKnown(uint8_t opcode) {
    return opcode <= 2 || (opcode >= 8 && opcode <= 10);
}
}  // namespace

// Returns false so that Feed can pass it straight on. It empties the buffer Feed's pointers look
// into, so the caller must return at once. Messages already appended to `out` stay there.
bool Reader::Fail(uint16_t code) {
    failure_ = code;
    buffer_.clear();
    message_.clear();
    return false;
}

bool Reader::Feed(const QByteArray& bytes, std::vector<Message>& out) {
    if (failure_) return false;
    buffer_ += bytes;
    qsizetype at = 0;
    // Two bytes are the shortest header. A break below leaves an incomplete frame in the buffer,
    // and its header is parsed afresh on the next call.
    while (buffer_.size() - at >= 2) {
        const auto* p = reinterpret_cast<const uint8_t*>(buffer_.constData()) + at;
        const qsizetype available = buffer_.size() - at;
        const bool fin = p[0] & 0x80;
        const uint8_t code = p[0] & 0x0F;
        if (p[0] & 0x70) return Fail(kProtocolError);  // no extension was agreed
        if (!IsKnown(code)) return Fail(kProtocolError);
        const auto opcode = static_cast<Opcode>(code);
        // A client masks every frame; a server closes on one that is not.
        if (!(p[1] & 0x80)) return Fail(kProtocolError);
        // Up to 125 this is the length itself; 126 and 127 say that 2 or 8 bytes follow with it,
        // high byte first. The bytes 01 00 after a 126 mean 256.
        uint64_t length = p[1] & 0x7F;
        qsizetype header = 2;
        if (length == 126) {
            if (available < 4) break;
            length = (uint64_t{p[2]} << 8) | p[3];
            header = 4;
        } else if (length == 127) {
            if (available < 10) break;
            length = 0;
            for (int i = 2; i < 10; ++i) length = (length << 8) | p[i];
            if (length >> 63) return Fail(kProtocolError);
            header = 10;
        }
        if (IsControl(opcode) && (!fin || length > kMaxControlPayload)) return Fail(kProtocolError);
        if (!IsControl(opcode)) {
            const bool continuation = opcode == Opcode::Continuation;
            const bool begun = messageOpcode_ != Opcode::Continuation;
            // A continuation needs a message already begun, and a new text or binary frame needs
            // none begun.
            if (continuation != begun) return Fail(kProtocolError);
            // Checked from the header alone, so an oversized payload is refused before it is
            // buffered. With a limit of 4096 and 3000 bytes held, a fragment of 1097 fails. The
            // first comparison keeps the cast and the sum in range.
            if (length > static_cast<uint64_t>(maxMessage_) ||
                message_.size() + static_cast<int64_t>(length) > maxMessage_)
                return Fail(kTooBig);
        }
        header += 4;  // the mask
        if (available < header + static_cast<qsizetype>(length)) break;
        const uint8_t* mask = p + header - 4;
        QByteArray payload(reinterpret_cast<const char*>(p + header),
                           static_cast<qsizetype>(length));
        for (qsizetype i = 0; i < payload.size(); ++i) payload[i] = payload[i] ^ mask[i % 4];
        at += header + static_cast<qsizetype>(length);

        // Control frames leave message_ and messageOpcode_ alone, so they may come between
        // fragments.
        if (IsControl(opcode)) {
            Message m{opcode, payload, 0};
            if (opcode == Opcode::Close) {
                // A close code takes two bytes, so a single one cannot be valid.
                if (payload.size() == 1) return Fail(kProtocolError);
                m.closeCode = 1005;
                if (payload.size() >= 2) {
                    m.closeCode = static_cast<uint16_t>((static_cast<uint8_t>(payload[0]) << 8) |
                                                        static_cast<uint8_t>(payload[1]));
                    if (!IsUtf8(payload.constData() + 2, payload.size() - 2))
                        return Fail(kInvalidText);
                }
            }
            out.push_back(std::move(m));
            continue;
        }
        if (opcode != Opcode::Continuation) messageOpcode_ = opcode;
        message_ += payload;
        if (!fin) continue;
        // Checked on the joined message, since a character may be split between two fragments.
        if (messageOpcode_ == Opcode::Text && !IsUtf8(message_.constData(), message_.size()))
            return Fail(kInvalidText);
        out.push_back(Message{messageOpcode_, message_, 0});
        message_.clear();
        messageOpcode_ = Opcode::Continuation;
    }
    buffer_.remove(0, at);
    return true;
}

QByteArray Frame(Opcode opcode, const QByteArray& payload) {
    QByteArray frame;
    const qsizetype n = payload.size();
    // 10 is the longest header: two bytes and an 8-byte length.
    frame.reserve(n + 10);
    frame.append(static_cast<char>(0x80 | static_cast<uint8_t>(opcode)));
    if (n < 126) {
        frame.append(static_cast<char>(n));
    } else if (n <= 0xFFFF) {
        // A payload of 300 bytes gets the length bytes 126, 1, 44.
        frame.append(static_cast<char>(126));
        frame.append(static_cast<char>(n >> 8));
        frame.append(static_cast<char>(n & 0xFF));
    } else {
        frame.append(static_cast<char>(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(static_cast<char>((static_cast<uint64_t>(n) >> shift) & 0xFF));
    }
    frame += payload;
    return frame;
}

QByteArray CloseFrame(uint16_t code) {
    QByteArray payload;
    payload.append(static_cast<char>(code >> 8));
    payload.append(static_cast<char>(code & 0xFF));
    return Frame(Opcode::Close, payload);
}

bool IsUtf8(const char* data, qsizetype size) {
    const auto* s = reinterpret_cast<const uint8_t*>(data);
    qsizetype i = 0;
    while (i < size) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t point = 0;
        // The smallest code point that needs this many bytes; C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        uint32_t least = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, point = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, point = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, point = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= size) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            // Each further byte adds six bits: C3 A9 gives 3, then 0xE9.
            point = (point << 6) | (s[i + k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past the last code point.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The key is hashed as the text the client sent, not decoded first; the 20-byte digest becomes 28
// characters.
QByteArray AcceptKey(const QByteArray& clientKey) {
    return QCryptographicHash::hash(clientKey + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                    QCryptographicHash::Sha1)
        .toBase64();
}

}  // namespace temparix::websocket
