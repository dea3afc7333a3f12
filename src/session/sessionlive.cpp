#include <cmath>

#include "clock/timerservice.h"
#include "inputs/adapterinput.h"
#include "log/eventlog.h"
#include "session/clocksession.h"
#include "session/qttimerservice.h"
#include "settings/settingsstore.h"

namespace temparix {

bool ClockSession::LiveStateChanged() const {
    if (!livePublished_) return true;
    const ClockState& st = engine_->state();
    const auto& p = published_;
    const bool frozen = timers_->isEnabled(TimerId::LapFreeze);
    const TimeFormat f = TimeFormat::From(settings_);
    if (st.running != p.running || settings_.countUp != p.countUp || frozen != p.frozen ||
        settings_.countPastZero != p.countPastZero || settings_.digitFontBold != p.bold ||
        laps_.counter() != p.lapCounter || laps_.lines().size() != p.lapLines ||
        f.hourDigits != p.format.hourDigits || f.subdivision != p.format.subdivision ||
        f.tenths != p.format.tenths || f.hundredths != p.format.hundredths ||
        f.thousandths != p.format.thousandths || engine_->wrapLimit() != p.wrapLimit ||
        settings_.digitColour != p.digitColour || settings_.faceBackground != p.background ||
        settings_.digitFont != p.font || profileSuffix_ != p.profile ||
        Commands::PresetSeconds(settings_) != p.preset)
        return true;
    // The targets go with whatever is published next: their arming follows
    // the tick, which publishes nothing of its own.
    // Standing or frozen, a view shows the window's text as it stands.
    if (!st.running || frozen) return p.text != engine_->displayText();
    // Running, the value moves as the published one says unless it jumped
    // (a wrap, a stop time, a correction).
    const double elapsed =
        static_cast<double>(st.lastCounter - p.counter) / static_cast<double>(counter_.frequency());
    const double expected = p.seconds + (p.countUp ? elapsed : -elapsed);
    return std::fabs(expected - st.currentSeconds) > 0.002;
}

void ClockSession::NoteLiveChange() {
    // A session being brought back is published once it is complete.
    if (journalQuiet_) return;
    if (engine_ && LiveStateChanged()) PublishLive();
}

void ClockSession::PublishLive() {
    const ClockState& st = engine_->state();
    auto& p = published_;
    p.running = st.running;
    p.countUp = settings_.countUp;
    p.frozen = timers_->isEnabled(TimerId::LapFreeze);
    p.countPastZero = settings_.countPastZero;
    p.bold = settings_.digitFontBold;
    p.lapCounter = laps_.counter();
    p.lapLines = laps_.lines().size();
    p.format = TimeFormat::From(settings_);
    p.wrapLimit = engine_->wrapLimit();
    p.seconds = st.currentSeconds;
    p.counter = st.lastCounter;
    p.digitColour = settings_.digitColour;
    p.background = settings_.faceBackground;
    p.font = settings_.digitFont;
    p.profile = profileSuffix_;
    p.text = engine_->displayText();
    p.preset = Commands::PresetSeconds(settings_);
    livePublished_ = true;

    LiveSnapshot s;
    s.running = p.running;
    s.countUp = p.countUp;
    s.seconds = p.seconds;
    s.counter = static_cast<int64_t>(static_cast<double>(p.counter) * 1e9 /
                                     static_cast<double>(counter_.frequency()));
    s.frozen = p.frozen;
    s.text = p.text;
    s.format = p.format;
    s.wrapLimit = p.wrapLimit;
    s.countPastZero = p.countPastZero;
    s.digitColour = p.digitColour;
    s.background = p.background;
    s.font = p.font;
    s.bold = p.bold;
    s.profile = p.profile;
    s.preset = p.preset;
    s.actionArmed = st.actionArmed;
    s.stopArmed = st.stopArmed;
    s.actionTime = st.actionTime;
    s.stopTime = st.stopTime;
    // Laps added since the last snapshot are appended to its list; a list
    // cleared or replaced is built again.
    const auto& lines = laps_.lines();
    const size_t had = liveLaps_.size();
    if (lines.size() < had || (had > 0 && lines[had - 1].number != liveLaps_.back().number)) {
        liveLaps_ = LiveLaps();
        ++liveLapsEpoch_;
    }
    for (size_t i = liveLaps_.size(); i < lines.size(); ++i)
        liveLaps_ = liveLaps_.With(
            {lines[i].number, lines[i].seconds, lines[i].split, lines[i].display, lines[i].lap});
    s.laps = liveLaps_;
    s.lapsEpoch = liveLapsEpoch_;
    live_.Publish(std::move(s));
}

namespace {
// The live view's words as the journal's command codes; 0 for the others.
int LiveCommandCode(const std::string& word) {
    if (word == "start") return AdapterInput::kStart;
    if (word == "stop") return AdapterInput::kStop;
    if (word == "reset") return AdapterInput::kReset;
    if (word == "lap") return AdapterInput::kLap;
    if (word == "startstop") return AdapterInput::kStartStop;
    return 0;
}

const char* LiveLogLine(const std::string& word) {
    if (word == "start") return "Live Start";
    if (word == "stop") return "Live Stop";
    if (word == "startstop") return "Live Start/Stop";
    if (word == "lap") return "Live Interim";
    if (word == "reset") return "Live Reset";
    if (word == "clearlaps") return "Live Clear laps";
    if (word == "direction") return "Live Direction";
    return "Live Preset";
}

constexpr size_t kLiveIdsKept = 10000;
}  // namespace

std::optional<ClockSession::LiveOffer> ClockSession::OfferLiveCommand(
    const LiveCommandRequest& request) {
    LiveOffer offer;
    offer.request = request;
    offer.command.command = LiveCommandCode(request.command);
    offer.command.sequence = ++liveSequence_;
    if (request.atNs) {
        // From the messages' ns to the counter's own units.
        offer.command.moment = static_cast<int64_t>(static_cast<long double>(*request.atNs) *
                                                    counter_.frequency() / 1e9L);
    } else {
        offer.command.moment = counter_.read();
    }
    std::lock_guard<std::mutex> hold(liveOfferLock_);
    if (!request.id.empty()) {
        if (!liveIds_.insert(request.id).second) return std::nullopt;
        liveIdOrder_.push_back(request.id);
        if (liveIdOrder_.size() > kLiveIdsKept) {
            liveIds_.erase(liveIdOrder_.front());
            liveIdOrder_.pop_front();
        }
    }
    if (offer.command.command != 0) JournalOffered(offer.command);
    return offer;
}

void ClockSession::LiveCommand(const LiveOffer& offer) {
    const LiveCommandRequest& r = offer.request;
    log_->LogEvent("%s", LiveLogLine(r.command));
    if (offer.command.command != 0) {
        journalCommand_ = offer.command.sequence;
        AdapterInput::RunCommand(*commands_, offer.command.command, offer.command.moment);
        JournalTaken(offer.command);
    } else if (r.command == "clearlaps") {
        commands_->ClearLapList();
    } else if (r.command == "direction") {
        engine_->SetCountUp(r.countUp);
    } else if (r.command == "preset") {
        // The value the next reset sets; the clock itself is not touched.
        settings_.presetHours = r.preset[0];
        settings_.presetMinutes = r.preset[1];
        settings_.presetSeconds = r.preset[2];
        settings_.presetHundredths = r.preset[3];
        JournalSettingsIfChanged();
    }
    NoteLiveChange();
}

void ClockSession::SaveLiveTokens() {
    RegDocument hive = store_->Read();
    const std::string key = ProfileKeyPath(profileSuffix_);
    hive.CreateKey(key);
    hive.WriteString(key, "LiveViewToken", settings_.liveViewToken);
    hive.WriteString(key, "LiveControlToken", settings_.liveControlToken);
    if (const auto failure = store_->Write(hive))
        log_->LogEvent("Live view: the tokens were not stored: %s", failure->c_str());
}

}  // namespace temparix
