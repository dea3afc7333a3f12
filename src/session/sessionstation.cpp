// A station of another clock: the link to it, the commands of this
// program's inputs forwarded to it, and the face showing its time.

#include <QDateTime>
#include <QSysInfo>
#include <QTimer>

#include "clock/counter.h"
#include "clock/systemclock.h"
#include "log/eventlog.h"
#include "session/clocksession.h"
#include "session/clockview.h"
#include "session/language.h"
#include "session/sessionjournal.h"
#include "session/stationclient.h"
#include "settings/stationlink.h"

namespace temparix {

namespace {

// A reading of the session's counter in nanoseconds, the unit the link speaks.
int64_t Nanoseconds(int64_t reading, int64_t frequency) {
    return static_cast<int64_t>(static_cast<__int128>(reading) * 1'000'000'000 / frequency);
}

}  // namespace

void StationEnd::operator()(StationClient* station) const {
    delete station;
}

void ClockSession::StartStation() {
    std::string why;
    const std::optional<StationLink> link = ParseStationLink(settings_.stationOf, &why);
    if (!link) {
        if (!why.empty()) log_->LogEvent("StationOf: %s.", why.c_str());
        return;
    }
    // A name of this run: ids given before a restart are never given again.
    const std::string host = QSysInfo::machineHostName().left(24).toStdString();
    const std::string name = (host.empty() ? std::string("station") : host) + "-" +
                             std::to_string(QDateTime::currentMSecsSinceEpoch());
    auto nowNs = [this] {
        const std::optional<int64_t> now = counter_.read();
        return now ? Nanoseconds(*now, counter_.frequency()) : int64_t{0};
    };
    // Each command is in the station's journal before it goes out, until
    // the clock has it: a crash of this program loses none.
    StationClient::Hooks hooks{
        .nowNs = nowNs,
        .log = [this](const std::string& line) { log_->LogEvent("%s", line.c_str()); },
        .taken =
            [this](const std::string& id, Commands::Forwarded command, int64_t momentNs) {
                journal_->Forward(id, static_cast<int32_t>(command),
                                  static_cast<int64_t>(static_cast<__int128>(momentNs) *
                                                       counter_.frequency() / 1'000'000'000));
            },
        .confirmed = [this](const std::string& id) { journal_->Forwarded(id); },
        .systemClock = &ReadSystemClock};
    station_.reset(new StationClient(*link, name, std::move(hooks)));
    stationName_ = name;
    commands_->ForwardTo([this](Commands::Forwarded command, int64_t moment) {
        station_->Take(command, Nanoseconds(moment, counter_.frequency()));
    });
    log_->LogEvent("Station of %s:%u.", link->host.c_str(), static_cast<unsigned>(link->port));
    stationDownSince_ = QDateTime::currentMSecsSinceEpoch();
    connect(station_.get(), &StationClient::linkChanged, this, [this] {
        stationDownSince_ = station_->connected() ? 0 : QDateTime::currentMSecsSinceEpoch();
        view_->UpdateCaption();
    });
    if (journalOpened_) ResumeForwarded();
    station_->Open();
    stationFace_ = new QTimer(this);
    stationFace_->setTimerType(Qt::PreciseTimer);
    connect(stationFace_, &QTimer::timeout, this, [this] { ShowStationTime(); });
    stationFace_->start(10);
}

void ClockSession::StopStation() {
    if (!station_) return;
    // What the clock has not confirmed stays in the journal, for the next
    // link to a clock.
    commands_->ForwardTo(nullptr);
    delete stationFace_;
    stationFace_ = nullptr;
    station_.reset();
    stationName_.clear();
    log_->LogEvent("Station: no longer following a clock.");
    engine_->RenderTime(engine_->state().currentSeconds);
}

void ClockSession::StationChanged() {
    // The link as the settings have it now, from a clean start of it.
    StopStation();
    StartStation();
    view_->UpdateCaption();
}

void ClockSession::ResumeForwarded() {
    // What an earlier run took and its clock did not confirm, from the
    // journal that has just begun, goes first (this run's ids are its own).
    if (!station_) return;
    size_t resumed = 0;
    for (const JournalState::Waiting& w : journal_->forwarded()) {
        if (w.id.rfind(stationName_ + ":", 0) == 0) continue;
        if (w.command < 0 || w.command > static_cast<int32_t>(Commands::Forwarded::Reset)) continue;
        station_->Resume(w.id, static_cast<Commands::Forwarded>(w.command),
                         Nanoseconds(w.moment.counter, counter_.frequency()));
        ++resumed;
    }
    if (resumed)
        log_->LogEvent("Station: %zu commands of the last run go to the clock again.", resumed);
}

QString ClockSession::stationStatus() const {
    if (!station_) return QString();
    if (!station_->connected()) {
        const QString since =
            QDateTime::fromMSecsSinceEpoch(stationDownSince_).toString(QStringLiteral("HH:mm:ss"));
        return tr("Station: nicht verbunden seit %1, wartende Befehle: %2")
            .arg(since)
            .arg(station_->outbox().waiting());
    }
    if (station_->offset().trips() == 0 && !station_->bySystemClock())
        return tr("Station: verbunden");
    const QString ms = Language::Locale().toString(station_->bound() / 1e6, 'f', 1);
    // Which of the two gives the moments: the system clocks' time services,
    // or the round trips.
    if (station_->bySystemClock()) return tr("Station: verbunden, ± %1 ms (Systemuhr)").arg(ms);
    return tr("Station: verbunden, ± %1 ms").arg(ms);
}

void ClockSession::ShowStationTime() {
    // The window says how the link stands, once a second.
    if (++stationTicks_ % 100 == 0) view_->UpdateCaption();
    const QJsonObject& state = station_->clockState();
    if (state.isEmpty()) return;
    double seconds = state.value(QStringLiteral("seconds")).toDouble();
    const bool running = state.value(QStringLiteral("running")).toBool();
    const bool frozen = state.value(QStringLiteral("frozen")).toBool();
    if (running && !frozen) {
        // The clock's time now: its value at its counter reading, carried to
        // the clock's counter as this station reckons it now.
        const std::optional<int64_t> now = counter_.read();
        const auto estimate =
            now ? station_->offset().ToClock(Nanoseconds(*now, counter_.frequency()))
                : std::nullopt;
        if (estimate) {
            const double since =
                (estimate->clock -
                 static_cast<int64_t>(state.value(QStringLiteral("counter")).toDouble())) /
                1e9;
            seconds += state.value(QStringLiteral("countUp")).toBool(true) ? since : -since;
        }
    }
    engine_->RenderTime(seconds);
}

}  // namespace temparix
