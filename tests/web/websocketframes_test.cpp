// A client's byte stream read as the WebSocket protocol allows it, and the
// server's own frames.

#include "web/websocketframes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace temparix::websocket {
namespace {

// Builds one client frame: `first` goes in unchanged, so a case can set the final bit, reserved
// bits and opcode freely, and the payload is masked as the protocol asks of clients. The length
// field has at most 16 bits here, so a payload must stay under 65536 bytes.
QByteArray Masked(uint8_t first, const QByteArray& payload) {
    QByteArray f;
    f.append(static_cast<char>(first));
    const char mask[4] = {0x0A, 0x0B, 0x0C, 0x0D};
    // A seven-bit length of 126 announces a 16-bit one, so 125 is the largest that fits directly.
    // 200 bytes give 0xFE, 0x00, 0xC8.
    if (payload.size() < 126) {
        f.append(static_cast<char>(0x80 | payload.size()));
    } else {
        f.append(static_cast<char>(0x80 | 126));
        f.append(static_cast<char>(payload.size() >> 8));
        f.append(static_cast<char>(payload.size() & 0xFF));
    }
    f.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i) f.append(payload[i] ^ mask[i % 4]);
    return f;
}

struct Case {
    const char* name;
    QByteArray stream;
    std::vector<std::string> messages;  // opcode and payload, "1:Hello"
    int failure;                        // 0: none
};

class ReaderTest : public ::testing::TestWithParam<Case> {};

// Turns messages into strings that gtest can compare and print; the opcode is in decimal, so a
// ping carrying p reads "9:p".
std::vector<std::string> Described(const std::vector<Message>& messages) {
    std::vector<std::string> out;
    for (const Message& m : messages)
        out.push_back(std::to_string(static_cast<int>(m.opcode)) + ":" + m.payload.toStdString());
    return out;
}

// Whole at once and a byte at a time alike.
TEST_P(ReaderTest, ReadsAsTheProtocolAllows) {
    const Case& c = GetParam();
    for (bool bytewise : {false, true}) {
        SCOPED_TRACE(bytewise ? "a byte at a time" : "at once");
        // A new reader for each pass, since it carries state between feeds. Its limit of 300 lets
        // kLong through, but neither 301 bytes in one frame nor 200 + 200 in fragments.
        Reader reader(300);
        std::vector<Message> got;
        bool ok = true;
        if (bytewise) {
            // Once a feed fails, the short circuit stops further ones, so failure() is read as the
            // first bad byte left it.
            for (char b : c.stream) ok = ok && reader.Feed(QByteArray(1, b), got);
        } else {
            ok = reader.Feed(c.stream, got);
        }
        EXPECT_EQ(ok, c.failure == 0);
        EXPECT_EQ(reader.failure(), c.failure);
        if (!c.failure) {
            EXPECT_EQ(Described(got), c.messages);
        }
    }
}

const QByteArray kLong(200, 'x');

// In the first byte 0x80 marks the final fragment, 0x40 is a reserved bit and the low four bits
// are the opcode. So 0x01 opens a text, 0x80 ends it, and a ping between them is complete, and
// expected, first.
INSTANTIATE_TEST_SUITE_P(
    Streams, ReaderTest,
    ::testing::Values(
        Case{"text", Masked(0x81, "Hello"), {"1:Hello"}, 0},
        Case{"two in one read", Masked(0x81, "a") + Masked(0x81, "b"), {"1:a", "1:b"}, 0},
        Case{"sixteen-bit length", Masked(0x81, kLong), {"1:" + kLong.toStdString()}, 0},
        Case{"fragments with a ping between",
             Masked(0x01, "Hel") + Masked(0x89, "p") + Masked(0x80, "lo"),
             {"9:p", "1:Hello"},
             0},
        Case{"close with a code", Masked(0x88, QByteArray("\x03\xE8", 2)), {"8:\x03\xE8"}, 0},
        Case{"unmasked", QByteArray("\x81\x02hi", 4), {}, 1002},
        Case{"reserved bit", Masked(0xC1, "x"), {}, 1002},
        Case{"unknown opcode", Masked(0x83, "x"), {}, 1002},
        Case{"long ping", Masked(0x89, QByteArray(126, 'p')), {}, 1002},
        Case{"fragmented ping", Masked(0x09, "p"), {}, 1002},
        Case{"continuation alone", Masked(0x80, "x"), {}, 1002},
        Case{"text inside a fragmented one", Masked(0x01, "a") + Masked(0x81, "b"), {}, 1002},
        Case{"close of one byte", Masked(0x88, "x"), {}, 1002},
        Case{"overlong UTF-8", Masked(0x81, "\xC0\x80"), {}, 1007},
        Case{"a surrogate", Masked(0x81, "\xED\xA0\x80"), {}, 1007},
        Case{"cut short", Masked(0x81, "ab\xE2\x82"), {}, 1007},
        Case{"over the limit", Masked(0x81, QByteArray(301, 'x')), {}, 1009},
        Case{"over the limit in fragments",
             Masked(0x01, QByteArray(200, 'x')) + Masked(0x80, QByteArray(200, 'x')),
             {},
             1009}),
    [](const auto& info) {
        // gtest takes only letters, digits and underscores here, and names must stay unique: two
        // that differ only in punctuation would collide.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(WebSocketFrames, ServerFramesCarryTheirLength) {
    // Sizes on both sides of each change of length form: 125 has a 2-byte header, 126 and 65535
    // have 4, 65536 has 10.
    for (qsizetype n : {0, 125, 126, 65535, 65536}) {
        const QByteArray f = Frame(Opcode::Text, QByteArray(n, 'a'));
        const qsizetype header = n < 126 ? 2 : n <= 65535 ? 4 : 10;
        EXPECT_EQ(f.size(), header + n) << n;
        EXPECT_EQ(static_cast<uint8_t>(f[0]), 0x81);
        EXPECT_EQ(static_cast<uint8_t>(f[1]) & 0x80, 0) << "a server does not mask";
    }
    // The key and answer are the example pair of RFC 6455. The text below is 5 + 3 + 1 + 4 = 13
    // bytes, with a three-byte and a four-byte character.
    EXPECT_EQ(AcceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    EXPECT_TRUE(IsUtf8("Zeit \xE2\x80\x94 \xF0\x9F\x8F\x81", 13));
}

}  // namespace
}  // namespace temparix::websocket
