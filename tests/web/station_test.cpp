// A station's link to a clock: the real live server on a loopback port and
// the station's client in one event loop, the two counters fakes 10 000 s
// apart and advanced by hand. Every wait is for what the server or the
// client reports.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clock/systemclock.h"
#include "fakes/until.h"
#include "session/stationclient.h"
#include "web/liveserver.h"

namespace temparix::test {
namespace {

const QByteArray kView = "view-token-0123456789abcdef";
const QByteArray kControl = "control-token-0123456789abcd";
constexpr int64_t kApart = 10'000'000'000'000;  // the clock's counter is 10 000 s ahead

class StationTest : public ::testing::Test {
  protected:
    // The clock: its live server, taking commands once per id.
    void Serve(quint16 port = 0) {
        server_ = std::make_unique<LiveServer>(
            feed_, [this] { return station_ + kApart; },
            [this](const LiveCommandRequest& r) {
                if (r.atNs && *r.atNs + r.errorNs < resetAt_) return LiveVerdict::BeforeReset;
                if (!r.id.empty() && !ids_.insert(r.id).second) return LiveVerdict::Repeated;
                taken_.push_back(r);
                return LiveVerdict::Taken;
            });
        server_->SetSystemClock([this] { return clockSystem_; });
        LiveConfig config;
        config.on = true;
        config.port = port;
        config.address = QStringLiteral("127.0.0.1");
        config.viewToken = kView;
        config.controlToken = kControl;
        ASSERT_EQ(server_->Start(config), QString());
    }
    std::unique_ptr<StationClient> Station(quint16 port, const QByteArray& token) {
        StationLink link{"127.0.0.1", port, token.toStdString()};
        auto client = std::make_unique<StationClient>(
            link, "finish",
            StationClient::Hooks{
                .nowNs = [this] { return station_ += step_; },
                .log = [this](const std::string& l) { log_.push_back(l); },
                .taken = [this](const std::string& id, Commands::Forwarded,
                                int64_t) { journaled_.push_back(id); },
                .confirmed = [this](const std::string& id) { std::erase(journaled_, id); },
                .systemClock = [this]() -> std::optional<SystemClockReading> {
                    return stationSystem_;
                }});
        client->Open(20);
        return client;
    }

    // The clock's /api/state as it answers it.
    QByteArray State() {
        QTcpSocket http;
        http.connectToHost(QStringLiteral("127.0.0.1"), server_->port());
        if (!Until([&] { return http.state() == QAbstractSocket::ConnectedState; })) return {};
        http.write("GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + kView +
                   "\r\n\r\n");
        QByteArray answer;
        Until([&] {
            answer += http.readAll();
            return answer.contains("\"stations\"") && answer.endsWith("}");
        });
        return answer;
    }

    LiveFeed feed_;
    std::unique_ptr<LiveServer> server_;
    int64_t station_ = 5'000'000'000;  // the station's counter, ns
    std::set<std::string> ids_;
    std::vector<LiveCommandRequest> taken_;
    std::vector<std::string> log_;
    std::vector<std::string> journaled_;  // what the station's journal would hold
    int64_t resetAt_ = INT64_MIN;         // the clock's last reset, on its counter
    // The two machines' time services, where they keep the clocks.
    std::optional<SystemClockReading> stationSystem_, clockSystem_;
    int64_t step_ = 0;  // how far the station's counter moves at each reading
};

TEST_F(StationTest, CommandsReachTheClockOnceAtTheirMomentsOnItsCounter) {
    Serve();
    auto station = Station(server_->port(), kControl);
    ASSERT_TRUE(Until([&] { return station->offset().trips() > 0; })) << "no round trip";
    const int64_t edge = station_ - 2'000'000;  // an edge the station saw 2 ms ago
    station->Take(Commands::Forwarded::StartStop, edge);
    station_ += 500'000'000;
    station->Take(Commands::Forwarded::Lap, station_);
    ASSERT_TRUE(Until([&] { return taken_.size() == 2 && station->outbox().waiting() == 0; }));
    EXPECT_EQ(taken_[0].command, "startstop");
    EXPECT_EQ(taken_[0].atNs, edge + kApart) << "the moment on the clock's counter";
    EXPECT_EQ(taken_[1].command, "lap");
    EXPECT_EQ(taken_[1].atNs, station_ + kApart);
    EXPECT_EQ(taken_[0].id, "finish:1");
    EXPECT_EQ(taken_[1].id, "finish:2");
    EXPECT_EQ(station->refused(), 0);
    // The clock lists it, with its name, address, bound and last command.
    const QByteArray answer = State();
    EXPECT_TRUE(answer.contains("\"name\":\"finish\"")) << answer.constData();
    EXPECT_TRUE(answer.contains("\"lastCommand\":\"lap\"")) << answer.constData();
}

TEST_F(StationTest, WhatItTookWhileTheClockWasGoneArrivesInOrderWhenItIsBack) {
    Serve();
    const quint16 port = server_->port();
    server_.reset();  // the clock is gone before the station comes
    auto station = Station(port, kControl);
    const int64_t taken = station_;
    station->Take(Commands::Forwarded::StartStop, taken);
    station->Take(Commands::Forwarded::Lap, taken + 1000);
    station->Take(Commands::Forwarded::Reset, taken + 2000);
    station_ += 1'000'000'000;
    EXPECT_EQ(station->outbox().waiting(), 3u);
    // The first try fails; the clock comes back before the next.
    ASSERT_TRUE(Until([&] { return station->reopening(); })) << "the failed try was not seen";
    EXPECT_EQ(station->attempts(), 1);
    EXPECT_EQ(station->outbox().waiting(), 3u);
    Serve(port);
    ASSERT_TRUE(Until([&] { return station->attempts() >= 2; })) << "not tried again";
    ASSERT_TRUE(Until([&] { return station->outbox().waiting() == 0; }, 15000)) << "never sent";
    ASSERT_EQ(taken_.size(), 3u);
    EXPECT_EQ(taken_[0].command, "startstop");
    EXPECT_EQ(taken_[1].command, "lap");
    EXPECT_EQ(taken_[2].command, "reset");
    EXPECT_EQ(taken_[2].atNs, taken + 2000 + kApart);
    EXPECT_TRUE(journaled_.empty()) << "each let go of in the journal once the clock had it";
    // The clock that came back lists it again.
    QByteArray answer;
    EXPECT_TRUE(Until([&] { return (answer = State()).contains("\"name\":\"finish\""); }))
        << answer.constData();
}

TEST_F(StationTest, AStationWithoutTheControlTokenIsRefusedAndSaysSo) {
    Serve();
    auto station = Station(server_->port(), kView);
    ASSERT_TRUE(Until([&] { return station->offset().trips() > 0; }));
    station->Take(Commands::Forwarded::Lap, station_);
    ASSERT_TRUE(Until([&] { return station->refused() == 1; }));
    EXPECT_TRUE(taken_.empty());
    EXPECT_EQ(station->outbox().waiting(), 0u) << "sending it again would change nothing";
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "Station: the clock refused finish:1: the control token is needed.");
}

// Where both machines' time services keep their clocks and say so, and
// their errors are smaller than the round trips', the moments go by the
// system clocks; when either stops saying so, by the round trips again.
TEST_F(StationTest, SystemClocksKeptByTimeServicesGiveTheMomentsWhenTheyAreBetter) {
    // Wall clocks: the station's counter + 1 000 s, the clock's counter +
    // 1 000 s - 10 000 s, each said within 40 µs.
    stationSystem_ = SystemClockReading{1'000'000'000'000, 40'000};
    clockSystem_ = SystemClockReading{1'000'000'000'000 - kApart, 40'000};
    step_ = 1'000'000;  // round trips of a millisecond or more
    Serve();
    auto station = Station(server_->port(), kControl);
    ASSERT_TRUE(Until([&] { return station->systemOffset().has_value(); }));
    EXPECT_EQ(station->systemOffset()->clock, kApart);
    EXPECT_EQ(station->systemOffset()->error, 80'000);
    EXPECT_TRUE(station->bySystemClock()) << "the trips' bound is larger than 80 µs";
    const int64_t edge = station_;
    station->Take(Commands::Forwarded::Lap, edge);
    ASSERT_TRUE(Until([&] { return taken_.size() == 1; }));
    EXPECT_EQ(taken_[0].atNs, edge + kApart);
    EXPECT_EQ(taken_[0].errorNs, 80'000) << "the system clocks' bound";

    clockSystem_.reset();  // the clock's service lost its sources
    ASSERT_TRUE(Until([&] { return !station->systemOffset(); }));
    EXPECT_FALSE(station->bySystemClock());
    const int64_t later = station_;
    station->Take(Commands::Forwarded::Lap, later);
    ASSERT_TRUE(Until([&] { return taken_.size() == 2; }));
    EXPECT_GT(taken_[1].errorNs, 80'000) << "the round trips' bound";
}

// A moment before the clock's last reset belongs to a session that is gone:
// refused with the reason, and one after it still taken.
TEST_F(StationTest, AMomentBeforeTheClocksLastResetIsRefused) {
    Serve();
    auto station = Station(server_->port(), kControl);
    ASSERT_TRUE(Until([&] { return station->offset().trips() > 0; }));
    resetAt_ = station_ + kApart - 1'000'000;  // the clock was reset 1 ms ago
    station->Take(Commands::Forwarded::Lap, station_ - 50'000'000);
    station->Take(Commands::Forwarded::Lap, station_);
    ASSERT_TRUE(Until([&] { return station->outbox().waiting() == 0; }));
    EXPECT_EQ(station->refused(), 1);
    ASSERT_EQ(taken_.size(), 1u);
    EXPECT_EQ(taken_[0].id, "finish:2");
    EXPECT_NE(std::find(log_.begin(), log_.end(),
                        "Station: the clock refused finish:1: at: before the clock's last reset."),
              log_.end());
    EXPECT_TRUE(journaled_.empty());
}

}  // namespace
}  // namespace temparix::test
