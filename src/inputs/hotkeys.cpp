#include "inputs/hotkeys.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

#include "clock/commands.h"
#include "log/eventlog.h"
#include "settings/settings.h"

namespace temparix {

std::string HotkeyReason::Text() const {
    const auto answered = [this] {
        switch (answer) {
            case 1:
                return std::string("the user cancelled");
            case 2:
                return std::string("the desktop ended the request");
            default:
                return "answer " + std::to_string(answer);
        }
    };
    switch (problem) {
        case Problem::None:
            return {};
        case Problem::NotX11:
            return "the display is not X11 (" + detail + ")";
        case Problem::NoXConnection:
            return "no X connection";
        case Problem::NoX11Backend:
            return "this build has no X11 backend";
        case Problem::NoSessionBus:
            return "no session bus";
        case Problem::NoPortal:
            return "no desktop portal on the session bus";
        case Problem::PortalSilent:
            return "the desktop portal does not answer";
        case Problem::PortalNotStarted:
            return "the desktop portal could not be started";
        case Problem::NoGlobalShortcuts:
            return "the desktop portal has no GlobalShortcuts interface";
        case Problem::NoSession:
            return "no session: " + answered();
        case Problem::NoSessionHandle:
            return "no session handle in the answer";
        case Problem::Answer:
            return answered();
        case Problem::BoundNone:
            return "the desktop bound none of: " + detail;
        case Problem::CallFailed:
            return detail + " failed: " + message;
    }
    return {};
}

namespace {

// The boxes' texts, in the program's language; the log keeps German.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(temparix::Hotkeys)
};

constexpr const char* kNames[5] = {"WatchStartStop", "WatchReset", "WatchTransparent",
                                   "WatchZwischenzeit", "WatchZeit"};

// Only the three modifier bits count, whatever else a stored value holds.
int32_t Modifiers(int32_t stored) {
    return stored & 7;
}

}  // namespace

Hotkeys::Hotkeys(std::unique_ptr<HotkeyBackend> backend, Commands& commands, EventLog& log,
                 Hooks hooks)
    : backend_(std::move(backend)), commands_(commands), log_(log), hooks_(std::move(hooks)) {
    if (backend_) {
        backend_->onPressed = [this](uint32_t id) { OnHotkey(id); };
        backend_->onAnswer = [this] { OnAnswer(); };
    }
}

Hotkeys::~Hotkeys() {
    if (backend_) {
        backend_->onPressed = nullptr;
        backend_->onAnswer = nullptr;
    }
}

void Hotkeys::CreateIdentifiers() {
    if (!available()) {
        const std::string why = backend_ ? backend_->unavailable().Text() : "no backend";
        log_.LogEvent("Hotkeys not available: %s.", why.c_str());
        std::fprintf(stderr, "Hotkeys not available: %s.\n", why.c_str());
        saidUnavailable_ = true;
        return;
    }
    for (int i = 0; i < 5; ++i) {
        int error = 0;
        ids_[i] = backend_->Identifier(kNames[i], error);
        if (ids_[i] == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "Error %d in AddAtom(%d)", error, i + 1);
            hooks_.showInfo(text);
        }
    }
}

void Hotkeys::RegisterAll(const Settings& s) {
    const std::pair<int32_t, int32_t> keys[5] = {
        {s.startStopHotkey, s.startStopHotkeyModifiers},
        {s.resetHotkey, s.resetHotkeyModifiers},
        {s.transparencyHotkey, s.transparencyHotkeyModifiers},
        {s.lapHotkey, s.lapHotkeyModifiers},
        {s.copyHotkey, s.copyHotkeyModifiers}};
    for (int i = 0; i < 5; ++i)
        if (keys[i].first != 0)
            Set(static_cast<HotkeyFunction>(i + 1), keys[i].first, keys[i].second);
}

void Hotkeys::ReleaseAll(const Settings& s) {
    const int32_t keys[5] = {s.startStopHotkey, s.resetHotkey, s.transparencyHotkey, s.lapHotkey,
                             s.copyHotkey};
    for (int i = 0; i < 5; ++i)
        if (keys[i] != 0 && available() && ids_[i] != 0) backend_->Unregister(ids_[i]);
    held_ = {};
}

void Hotkeys::Set(HotkeyFunction function, int32_t key, int32_t modifiers) {
    const int n = static_cast<int>(function);
    held_[n - 1] = {};
    if (!available() || ids_[n - 1] == 0) return;
    if (key == 0) {
        backend_->Unregister(ids_[n - 1]);
        return;
    }
    // Key codes run from 1 to 254: a stored value outside them (a store
    // edited by hand) is no key of any keyboard, and is said to be so.
    const bool noKeyCode = key < 1 || key > 254;
    const int error = noKeyCode ? 2 : backend_->Register(ids_[n - 1], key, Modifiers(modifiers));
    if (error != 0) {
        // A refused hotkey is said at once, so no dead key looks set.
        char text[128];
        int used = std::snprintf(text, sizeof text, "Error %d in RegisterHotKey(%d)", error, n);
        if (noKeyCode)
            std::snprintf(text + used, sizeof text - used,
                          ": der gespeicherte Tastencode %d ist ungültig", key);
        log_.LogEvent("%s", text);
        if (noKeyCode)
            hooks_.showInfo(
                std::string(text, used) + ": " +
                Texts::tr("der gespeicherte Tastencode %1 ist ungültig").arg(key).toStdString());
        else
            hooks_.showInfo(text);
        return;
    }
    held_[n - 1] = {key, Modifiers(modifiers)};
}

void Hotkeys::OnHotkey(uint32_t id) {
    if (id == 0) return;
    if (id == identifier(HotkeyFunction::StartStop)) {
        log_.LogEvent("HotKey Start/Stop.");
        commands_.StartStop();
    }
    if (id == identifier(HotkeyFunction::Reset)) {
        log_.LogEvent("HotKey Reset.");
        commands_.ResetClock(false);
    }
    if (id == identifier(HotkeyFunction::Lap)) {
        log_.LogEvent("HotKey Zwischenzeit.");
        commands_.TakeLap(false);
    }
    if (id == identifier(HotkeyFunction::CopyTime)) {
        log_.LogEvent("HotKey Zeit in Zwischenablage.");
        if (hooks_.copyTime) hooks_.copyTime();
    }
    if (id == identifier(HotkeyFunction::Transparent)) {
        log_.LogEvent("HotKey Transparency.");
        if (hooks_.flipTransparency) hooks_.flipTransparency();
    }
}

void Hotkeys::OnAnswer() {
    if (!backend_) return;
    const HotkeyStatus now = backend_->status();
    if (now == HotkeyStatus::NoPortal && !saidUnavailable_) {
        // Found out only once the portal was asked: the same line as a display without hotkeys.
        const std::string why = backend_->unavailable().Text();
        log_.LogEvent("Hotkeys not available: %s.", why.c_str());
        std::fprintf(stderr, "Hotkeys not available: %s.\n", why.c_str());
        saidUnavailable_ = true;
    }
    if (now == HotkeyStatus::Refused) {
        // Said once: a desktop that refuses at every bind is not news at every bind.
        const std::string why = backend_->refused().Text();
        if (why != saidRefused_) {
            log_.LogEvent("Hotkeys refused by the desktop: %s.", why.c_str());
            saidRefused_ = why;
        }
    } else if (now == HotkeyStatus::InForce) {
        saidRefused_.clear();
    }
}

HotkeyStatus Hotkeys::status() const {
    return backend_ ? backend_->status() : HotkeyStatus::NotAvailable;
}

std::string Hotkeys::assigned(HotkeyFunction f) const {
    const uint32_t id = identifier(f);
    return backend_ && id != 0 ? backend_->assigned(id) : std::string();
}

void Hotkeys::SendKeyCode(int32_t key, int32_t modifiers) {
    if (!backend_ || !backend_->cannotInject().empty()) return;
    const int32_t m = Modifiers(modifiers);
    std::vector<HotkeyBackend::KeyEvent> events;
    if (m & 2) events.push_back({17, false});
    if (m & 4) events.push_back({16, false});
    if (m & 1) events.push_back({18, false});
    events.push_back({key, false});
    events.push_back({key, true});
    if (m & 1) events.push_back({18, true});
    if (m & 4) events.push_back({16, true});
    if (m & 2) events.push_back({17, true});

    backend_->ReleaseKeyboard();
    // The program's own key code must not fire its own hotkey: a function
    // holding the same combination lets it go while the keys go out.
    int same = -1;
    for (int i = 0; i < 5; ++i)
        if (held_[i].first == key && held_[i].second == m && ids_[i] != 0) same = i;
    if (same >= 0) backend_->Unregister(ids_[same]);
    // One burst: timer steps between the events held the program's own
    // modifiers down for as long as the event loop took, and a hotkey the
    // user pressed meanwhile arrived with them added and was lost.
    const std::vector<int> errors = backend_->SendKeyEvents(events);
    for (int error : errors) {
        if (error == 0) continue;
        char text[64];
        std::snprintf(text, sizeof text, "Sent %d Events (Error=%d)", 0, error);
        hooks_.showInfo(text);
    }
    if (same >= 0) backend_->Register(ids_[same], held_[same].first, held_[same].second);
}

}  // namespace temparix
