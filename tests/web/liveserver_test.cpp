// The live view's server on a loopback port, met by raw sockets and
// WebSockets in the same event loop: what a client may take of it, and how
// its answers are framed. Every wait is for what the server does (an answer,
// a close); the limits are shortened where a deadline is the point.

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "fakes/until.h"
#include "web/liveserver.h"
#include "web/websocketframes.h"

namespace temparix::test {
namespace {

const QByteArray kView = "view-token-0123456789abcdef";
const QByteArray kControl = "control-token-0123456789abcd";

class LiveServerTest : public ::testing::Test {
  protected:
    void Serve(LiveLimits limits = {}) {
        LiveSnapshot s;
        s.text = "00:00:00,00";
        s.laps = LiveLaps{{1, "00:00:01,50", "00:00:01,50", 1.5, 1.5}};
        feed_.Publish(s);
        server_ = std::make_unique<LiveServer>(
            feed_, [] { return int64_t{0}; },
            [](const LiveCommandRequest&) { return LiveVerdict::Taken; }, limits);
        LiveConfig config;
        config.on = true;
        config.port = 0;
        config.address = QStringLiteral("127.0.0.1");
        config.viewToken = kView;
        config.controlToken = kControl;
        config.hosts = {QStringLiteral("clock.example.org")};
        ASSERT_EQ(server_->Start(config), QString());
    }

    std::unique_ptr<QTcpSocket> Connect() {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), server_->port());
        EXPECT_TRUE(Until([&] { return s->state() == QAbstractSocket::ConnectedState; }));
        return s;
    }

    // One whole answer (headers and Content-Length bytes) read off `s`.
    static QByteArray ReadAnswer(QTcpSocket& s, QByteArray& pending) {
        QByteArray answer;
        Until([&] {
            pending += s.readAll();
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0) return false;
            const QByteArray head = pending.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qsizetype length =
                at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toInt();
            if (pending.size() < end + 4 + length) return false;
            answer = pending.left(end + 4 + length);
            pending.remove(0, answer.size());
            return true;
        });
        return answer;
    }

    QByteArray Get(const QByteArray& path) {
        auto s = Connect();
        s->write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray pending;
        return ReadAnswer(*s, pending);
    }

    bool StateIsServed() { return Get("/api/state?token=" + kView).startsWith("HTTP/1.1 200"); }

    QUrl ViewUrl() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?token=%2")
                        .arg(server_->port())
                        .arg(QString::fromLatin1(kView)));
    }

    LiveFeed feed_;
    std::unique_ptr<LiveServer> server_;
};

// A viewer that closes gives its slot back, however many came before it.
TEST_F(LiveServerTest, ThousandViewersOneAfterAnother) {
    Serve();
    for (int i = 0; i < 1000; ++i) {
        QWebSocket viewer;
        bool hello = false;
        QObject::connect(&viewer, &QWebSocket::textMessageReceived,
                         [&](const QString& m) { hello |= m.contains(QLatin1String("hello")); });
        viewer.open(ViewUrl());
        ASSERT_TRUE(Until([&] { return hello; })) << "viewer " << i << " was not served";
        viewer.close();
        ASSERT_TRUE(Until([&] { return server_->viewers() == 0; }));
    }
    EXPECT_TRUE(StateIsServed());
    EXPECT_TRUE(Until([&] { return server_->connections() <= 1; }))
        << server_->connections() << " connections still counted";
}

// Bytes that trickle in do not move a request's deadline.
TEST_F(LiveServerTest, ARequestMustBeWholeInTime) {
    LiveLimits limits;
    limits.requestMs = 400;
    Serve(limits);
    auto slow = Connect();
    const QByteArray request = "GET /api/state?token=" + kView + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    int sent = 0;
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (slow->state() == QAbstractSocket::ConnectedState)
            slow->write(request.mid(sent++ % request.size(), 1));
    });
    trickle.start(20);
    EXPECT_TRUE(Until([&] { return slow->state() == QAbstractSocket::UnconnectedState; }, 8000))
        << "a trickling request was kept open";
    EXPECT_GT(sent, 5);
}

// One address that fills connections with unfinished requests loses its
// oldest, not the new one: a real request is still served.
TEST_F(LiveServerTest, SlowClientsCannotKeepOthersOut) {
    Serve();
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 300; ++i) {
        slow.push_back(Connect());
        slow.back()->write("GET /api/state HTTP/1.1\r\nX-Slow: ");
    }
    Until([&] { return server_->connections() <= LiveLimits{}.perAddress; }, 2000);
    EXPECT_LE(server_->connections(), LiveLimits{}.perAddress);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(StateIsServed());
    RecordProperty("served_ms", static_cast<int>(t.elapsed()));
}

// The size cap holds for a WebSocket's handshake as for any request.
TEST_F(LiveServerTest, UpgradeHeadersAreCapped) {
    Serve();
    auto flood = Connect();
    flood->write("GET /ws?token=" + kView +
                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n");
    const QByteArray line = "X-Pad: " + QByteArray(1000, 'a') + "\r\n";
    qint64 written = 0;
    while (written < 4 * 1024 * 1024 && flood->state() == QAbstractSocket::ConnectedState) {
        written += flood->write(line);
        flood->waitForBytesWritten(50);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(Until([&] { return flood->state() == QAbstractSocket::UnconnectedState; }))
        << "the server took " << written << " bytes of headers";
    EXPECT_LT(written, 1024 * 1024);
    EXPECT_TRUE(StateIsServed());
}

// HEAD answers as GET would, without the body: the next answer on the same
// connection starts where the client looks for it.
TEST_F(LiveServerTest, HeadSendsNoBody) {
    Serve();
    for (const QByteArray& path :
         {QByteArray("/live.css"), "/api/state?token=" + kView, QByteArray("/nothing")}) {
        auto s = Connect();
        s->write("HEAD " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nGET /api/laps?token=" +
                 kView + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray pending;
        Until([&] {
            pending += s->readAll();
            return pending.count("HTTP/1.1 ") >= 2 && pending.endsWith("]");
        });
        const qsizetype end = pending.indexOf("\r\n\r\n");
        ASSERT_GE(end, 0) << path.constData();
        EXPECT_TRUE(pending.mid(end + 4).startsWith("HTTP/1.1 200")) << pending.constData();
    }
}

// A viewer gets the whole lap list once and then only the laps it lacks, so
// a message does not grow with the race; a list begun again comes whole.
TEST_F(LiveServerTest, ViewersGetTheLapsTheyLack) {
    Serve();
    LiveSnapshot s;
    for (int i = 1; i <= 20000; ++i)
        s.laps = s.laps.With({i, "00:00:01,00", "00:00:01,00", i * 1.0, 1.0});
    feed_.Publish(s);
    QWebSocket viewer;
    std::vector<QJsonObject> states;
    QObject::connect(&viewer, &QWebSocket::textMessageReceived, [&](const QString& m) {
        const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
        if (o.value("type") == QLatin1String("state")) states.push_back(o);
    });
    viewer.open(ViewUrl());
    ASSERT_TRUE(Until([&] { return states.size() == 1; }));
    EXPECT_EQ(states[0].value("laps").toArray().size(), 20000);
    struct Step {
        int lapsAdded;
        bool begunAgain;
        int lapsFrom;
        int lapsSent;
    };
    const Step steps[] = {{1, false, 20000, 1},
                          {3, false, 20001, 3},
                          {0, false, 20004, 0},
                          {2, true, 0, 2},
                          {1, false, 2, 1}};
    for (const Step& step : steps) {
        if (step.begunAgain) {
            s.laps = LiveLaps();
            ++s.lapsEpoch;
        }
        for (int i = 0; i < step.lapsAdded; ++i)
            s.laps = s.laps.With({int(s.laps.size()) + 1, "x", "y", 0, 0});
        feed_.Publish(s);
        const size_t had = states.size();
        server_->Publish();
        ASSERT_TRUE(Until([&] { return states.size() == had + 1; }));
        EXPECT_EQ(states.back().value("lapsFrom").toInt(), step.lapsFrom);
        EXPECT_EQ(states.back().value("laps").toArray().size(), step.lapsSent);
        EXPECT_EQ(states.back().value("lapCount").toInt(), int(s.laps.size()));
    }
    // A page that lost its place asks, and gets the whole list.
    viewer.sendTextMessage(QStringLiteral(R"({"type":"laps"})"));
    const size_t had = states.size();
    ASSERT_TRUE(Until([&] { return states.size() == had + 1; }));
    EXPECT_EQ(states.back().value("lapsFrom").toInt(), 0);
    EXPECT_EQ(states.back().value("laps").toArray().size(), int(s.laps.size()));
}

// A client that sends its request and closes its side at once still gets the answer.
TEST_F(LiveServerTest, RequestFollowedByAHalfCloseIsAnswered) {
    Serve();
    auto s = Connect();
    s->write("GET /api/state?token=" + kView + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(Until([&] { return s->bytesToWrite() == 0; }));
    ::shutdown(static_cast<int>(s->socketDescriptor()), SHUT_WR);
    QByteArray got;
    Until([&] {
        got += s->readAll();
        return got.contains("\"running\"") || s->state() == QAbstractSocket::UnconnectedState;
    });
    got += s->readAll();
    EXPECT_TRUE(got.startsWith("HTTP/1.1 200")) << got.constData();
}

// A page on a name that merely resolves here is not this machine's page.
TEST_F(LiveServerTest, OnlyThisMachinesNamesAreAnswered) {
    Serve();
    const std::pair<QByteArray, bool> hosts[] = {
        {"127.0.0.1", true},
        {"127.0.0.1:4010", true},
        {"localhost", true},
        {"LOCALHOST.", true},
        {"[::1]:4010", true},
        {"rebind.example.com", false},
        {"Clock.Example.org:4010", true},  // a name the user added (LiveHosts)
        {"evil.127.0.0.1.nip.io", false},
        {"", false},
    };
    for (const auto& [host, known] : hosts) {
        auto s = Connect();
        s->write("GET /api/state?token=" + kView + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
        QByteArray pending;
        const QByteArray answer = ReadAnswer(*s, pending);
        EXPECT_EQ(answer.startsWith("HTTP/1.1 200"), known)
            << host.constData() << answer.constData();
    }
}

// A client's frame: masked, as a client must send it, or not.
QByteArray ClientFrame(uint8_t first, const QByteArray& payload, bool masked = true) {
    QByteArray f;
    f.append(static_cast<char>(first));
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    f.append(static_cast<char>((masked ? 0x80 : 0) | payload.size()));
    if (!masked) return f + payload;
    f.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i) f.append(payload[i] ^ mask[i % 4]);
    return f;
}

// The server's frames after the handshake's answer: (opcode, payload).
std::vector<std::pair<int, QByteArray>> ServerFrames(QByteArray bytes) {
    std::vector<std::pair<int, QByteArray>> frames;
    while (bytes.size() >= 2) {
        const int opcode = bytes[0] & 0x0F;
        qsizetype length = bytes[1] & 0x7F, at = 2;
        if (length == 126) {
            length = (uint8_t(bytes[2]) << 8) | uint8_t(bytes[3]);
            at = 4;
        }
        if (bytes.size() < at + length) break;
        frames.emplace_back(opcode, bytes.mid(at, length));
        bytes.remove(0, at + length);
    }
    return frames;
}

QByteArray Handshake(const QByteArray& target, const QByteArray& extra,
                     const QByteArray& key = "dGhlIHNhbXBsZSBub25jZQ==") {
    return "GET " + target +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade"
           "\r\nSec-WebSocket-Key: " +
           key + "\r\n" + extra + "\r\n";
}

// The handshake's answer is the protocol's own: the accept key, and nothing
// that lets another site's page in; a Bearer token in any case opens it, as
// on every GET; frames the protocol forbids close the connection with the
// protocol's code.
TEST_F(LiveServerTest, WebSocketHandshakeAndFramesFollowTheProtocol) {
    Serve();
    struct Case {
        const char* name;
        QByteArray frame;  // sent after the handshake
        int closeCode;     // 0: answered, and open
    };
    const Case cases[] = {
        {"masked ping message", ClientFrame(0x81, R"({"type":"ping","t":7})"), 0},
        {"unmasked frame", ClientFrame(0x81, R"({"type":"ping"})", false), 1002},
        {"reserved bit", ClientFrame(0xC1, "{}"), 1002},
        {"binary message", ClientFrame(0x82, "\x01\x02"), 1003},
        {"text that is not UTF-8", ClientFrame(0x81, "\xC0\x80"), 1007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Connect();
        // The frame rides in the same write as the handshake.
        s->write(Handshake("/ws",
                           "Authorization: bEaReR " + kView + "\r\nSec-WebSocket-Version: 13\r\n") +
                 c.frame);
        QByteArray got;
        Until([&] {
            got += s->readAll();
            const qsizetype end = got.indexOf("\r\n\r\n");
            if (end < 0) return false;
            const auto frames = ServerFrames(got.mid(end + 4));
            if (c.closeCode) return !frames.empty() && frames.back().first == 8;
            return frames.size() >= 3;  // hello, state, pong
        });
        const qsizetype end = got.indexOf("\r\n\r\n");
        ASSERT_GE(end, 0);
        const QByteArray head = got.left(end).toLower();
        EXPECT_TRUE(head.startsWith("http/1.1 101")) << head.constData();
        EXPECT_TRUE(head.contains("sec-websocket-accept: s3pplmbitxaq9kygzzhzrbk+xoo="));
        EXPECT_FALSE(head.contains("access-control-allow-origin")) << head.constData();
        EXPECT_FALSE(head.contains("server:")) << head.constData();
        const auto frames = ServerFrames(got.mid(end + 4));
        ASSERT_FALSE(frames.empty());
        if (c.closeCode) {
            const QByteArray payload = frames.back().second;
            ASSERT_GE(payload.size(), 2);
            EXPECT_EQ((uint8_t(payload[0]) << 8) | uint8_t(payload[1]), c.closeCode);
            EXPECT_TRUE(Until([&] { return s->state() == QAbstractSocket::UnconnectedState; }))
                << "the connection stays open";
        } else {
            EXPECT_TRUE(frames.back().second.contains(R"("type":"pong")"))
                << frames.back().second.constData();
            EXPECT_EQ(server_->viewers(), 1);
        }
    }
}

// A handshake the server will not take gets a status that says why, and
// what the client should send instead.
TEST_F(LiveServerTest, HandshakesRefusedSayWhy) {
    Serve();
    const QByteArray v13 = "Sec-WebSocket-Version: 13\r\n";
    const QByteArray token = "/ws?token=" + kView;
    struct Case {
        QByteArray request;
        QByteArray status;
        QByteArray header;  // that the answer must carry
    };
    const Case cases[] = {
        {Handshake("/ws", v13), "401", "www-authenticate: bearer"},
        {Handshake(token, "Sec-WebSocket-Version: 8\r\n"), "426", "sec-websocket-version: 13"},
        {Handshake(token, v13 + "Origin: http://rebind.example.com\r\n"), "403", ""},
        {Handshake(token, v13, "c2hvcnQ="), "400", ""},
        {Handshake("/elsewhere?token=" + kView, v13), "404", ""},
        {"POST " + Handshake(token, v13).mid(4), "405", "allow: get"},
    };
    for (const Case& c : cases) {
        auto s = Connect();
        s->write(c.request);
        QByteArray got;
        Until([&] {
            got += s->readAll();
            return got.contains("\r\n\r\n");
        });
        const QByteArray head = got.toLower();
        EXPECT_TRUE(head.startsWith("http/1.1 " + c.status))
            << c.request.constData() << head.constData();
        if (!c.header.isEmpty()) {
            EXPECT_TRUE(head.contains(c.header)) << head.constData();
        }
        EXPECT_TRUE(Until([&] { return s->state() == QAbstractSocket::UnconnectedState; }));
    }
    EXPECT_EQ(server_->viewers(), 0);
}

// A handshake that comes a byte at a time is read whole all the same.
TEST_F(LiveServerTest, TrickledHandshakeIsServed) {
    Serve();
    auto s = Connect();
    const QByteArray request = Handshake("/ws?token=" + kView, "Sec-WebSocket-Version: 13\r\n");
    for (char byte : request) {
        s->write(&byte, 1);
        s->flush();
        Until([&] { return s->bytesToWrite() == 0; });
        QCoreApplication::processEvents();
    }
    QByteArray got;
    EXPECT_TRUE(Until([&] {
        got += s->readAll();
        return got.contains(R"("type":"hello")");
    })) << got.constData();
    EXPECT_TRUE(got.startsWith("HTTP/1.1 101"));
}

// A client that sends pings and never reads the pongs is let go before its
// answers pile up in the server.
TEST_F(LiveServerTest, PingsNeverReadGetTheClientDropped) {
    Serve();
    auto s = Connect();
    // It reads nothing: its buffers hold a few KiB and stay full.
    s->setReadBufferSize(4096);
    ::setsockopt(static_cast<int>(s->socketDescriptor()), SOL_SOCKET, SO_RCVBUF,
                 std::array<int, 1>{4096}.data(), sizeof(int));
    s->write(Handshake("/ws?token=" + kView, "Sec-WebSocket-Version: 13\r\n"));
    const QByteArray ping = ClientFrame(0x89, QByteArray(125, 'p'));
    qint64 sent = 0;
    // Bounded: 64 MiB of pings would be 64 MiB of pongs queued without the limit.
    EXPECT_TRUE(Until(
        [&] {
            if (s->state() != QAbstractSocket::ConnectedState) return true;
            if (sent < 64 * 1024 * 1024 && s->bytesToWrite() < 1024 * 1024) {
                QByteArray burst;
                for (int i = 0; i < 256; ++i) burst += ping;
                sent += s->write(burst);
            }
            return false;
        },
        60000))
        << "still open after " << sent << " bytes of pings";
    EXPECT_LT(sent, 64 * 1024 * 1024);
}

}  // namespace
}  // namespace temparix::test
