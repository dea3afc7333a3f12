#include "clock/timerservice.h"
#include "inputs/adapterinput.h"
#include "log/eventlog.h"
#include "session/clocksession.h"
#include "session/livepublisher.h"
#include "session/qttimerservice.h"
#include "session/sessionjournal.h"
#include "settings/settingsstore.h"

namespace temparix {

void ClockSession::NoteLiveChange() {
    // A session being brought back is published once it is complete.
    if (journal_->quiet()) return;
    if (publisher_) publisher_->Note();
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

}  // namespace

LiveVerdict ClockSession::OfferLiveCommand(const LiveCommandRequest& request, LiveOffer& offer) {
    offer.request = request;
    offer.command.command = LiveCommandCode(request.command);
    offer.command.sequence = ++liveSequence_;
    if (request.atNs) {
        // From the messages' ns to the counter's own units.
        offer.command.moment = static_cast<int64_t>(static_cast<long double>(*request.atNs) *
                                                    counter_.frequency() / 1e9L);
        const int64_t latest =
            static_cast<int64_t>(static_cast<long double>(*request.atNs + request.errorNs) *
                                 counter_.frequency() / 1e9L);
        // One taken before is answered as such, whenever its moment.
        if (latest < resetMoment_.load())
            return journal_->Seen(request.id) ? LiveVerdict::Repeated : LiveVerdict::BeforeReset;
    } else {
        offer.command.moment = counter_.read();
    }
    if (!journal_->Offered(offer.command, request.id)) return LiveVerdict::Repeated;
    // A reset bounds the commands offered after it at once, before it runs
    // on the clock's thread.
    if (offer.command.command == AdapterInput::kReset && offer.command.moment)
        RaiseResetMoment(*offer.command.moment);
    return LiveVerdict::Taken;
}

void ClockSession::RaiseResetMoment(int64_t moment) {
    int64_t was = resetMoment_.load();
    while (moment > was && !resetMoment_.compare_exchange_weak(was, moment)) {
    }
}

void ClockSession::LiveCommand(const LiveOffer& offer) {
    const LiveCommandRequest& r = offer.request;
    log_->LogEvent("%s", LiveLogLine(r.command));
    // A station's moment comes with the bound of its conversion to this counter.
    if (r.errorNs > 0) log_->LogEvent("The station's moment within %.3f ms.", r.errorNs / 1e6);
    if (offer.command.command != 0) {
        journal_->Running(offer.command.sequence);
        // A station's laps keep their moments, whatever came between.
        commands_->TakeLapsAtTheirMoments(r.errorNs > 0);
        AdapterInput::RunCommand(*commands_, offer.command.command, offer.command.moment);
        commands_->TakeLapsAtTheirMoments(false);
        journal_->Taken(offer.command);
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
        journal_->SettingsIfChanged();
    }
    NoteLiveChange();
}

void ClockSession::SaveLiveTokens() {
    const auto failure = store_->WriteStrings(ProfileKeyPath(profileSuffix_),
                                              {{"LiveViewToken", settings_.liveViewToken},
                                               {"LiveControlToken", settings_.liveControlToken}});
    if (failure) log_->LogEvent("Live view: the tokens were not stored: %s", failure->c_str());
}

}  // namespace temparix
