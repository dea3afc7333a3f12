#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clock/clockoffset.h"
#include "clock/commands.h"
#include "clock/stationoutbox.h"
#include "clock/systemclock.h"
#include "session/stationsocket.h"
#include "settings/stationlink.h"

namespace temparix {

// A station's side of the link to the clock it follows, over the clock's
// live WebSocket (StationSocket) with its control token: round trips learn the offset
// between the two counters (ClockOffset), the station's commands go out from
// its outbox with their moments converted to the clock's counter and their
// bound, each let go when the clock's answer says it has it; the clock's
// published state is kept for the station's window. A broken link is opened
// again after a second, and what the clock has not confirmed goes again.
class StationClient final : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<int64_t()> nowNs;               // the station's counter, ns
        std::function<void(const std::string&)> log;  // a line for the event log
        // A command taken (its id, what it asks, its moment in ns) and the
        // clock's answer that it has it, for the station's journal.
        std::function<void(const std::string&, Commands::Forwarded, int64_t)> taken;
        std::function<void(const std::string&)> confirmed;
        // The station's system clock against its counter, where a time
        // service keeps it (nothing: round trips alone).
        std::function<std::optional<SystemClockReading>()> systemClock;
    };
    // `station`: the name that starts the commands' ids, unique to this run.
    StationClient(StationLink link, std::string station, Hooks hooks, QObject* parent = nullptr);
    ~StationClient() override;

    // Connects, and keeps the link: round trips every `pingMs`.
    void Open(int pingMs = 100);
    // A command of the station's own inputs, at its moment on the station's counter (ns).
    void Take(Commands::Forwarded command, int64_t momentNs);
    // One that an earlier run took and the clock did not confirm.
    void Resume(const std::string& id, Commands::Forwarded command, int64_t momentNs);
    // One round trip now.
    void Ping();

    bool connected() const { return socket_->connected(); }
    const ClockOffset& offset() const { return offset_; }
    // The offset both machines' time services give (added to the station's
    // counter, with its error), where both say they are synchronized.
    const std::optional<ClockEstimate>& systemOffset() const { return system_; }
    // The bound the station's moments go out with now, and whether the
    // system clocks give it rather than the round trips.
    int64_t bound() const;
    bool bySystemClock() const;
    const StationOutbox& outbox() const { return outbox_; }
    // The clock's last published state (its "state" message), empty before one.
    const QJsonObject& clockState() const { return state_; }
    int refused() const { return refused_; }
    // How often the link was opened (tried): the first time and after every break.
    int attempts() const { return attempts_; }
    // The link is down and is opened again soon.
    bool reopening() const { return reopen_.isActive(); }

  signals:
    void linkChanged();

  private:
    void Received(const QString& text);
    void SendDue();

    StationLink link_;
    Hooks hooks_;
    std::string name_;
    ClockOffset offset_;
    StationOutbox outbox_;
    std::unique_ptr<StationSocket> socket_;
    QTimer pings_, reopen_;
    QJsonObject state_;
    int refused_ = 0;
    int attempts_ = 0;
    uint64_t pongs_ = 0;
    // When the clock was last heard on this link (station's counter, ns); 0: not yet.
    int64_t lastHeard_ = 0;
    std::optional<ClockEstimate> system_;
    static constexpr int64_t kSilentNs = 3'000'000'000;
    // The first round trips come every 10 ms; commands wait for the first 50.
    static constexpr int kEarlyPingMs = 10;
    static constexpr size_t kEarlyTrips = 300;
    static constexpr size_t kTripsBeforeSending = 50;
    int pingMs_ = 100;
    bool closing_ = false;
};

}  // namespace temparix
