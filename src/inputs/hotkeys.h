#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace temparix {

class Commands;
class EventLog;
struct Settings;

// How the hotkeys stand, for the settings page and the about box.
enum class HotkeyStatus {
    InForce,       // the keys asked for work (or none is set)
    NotAvailable,  // this display has no hotkeys (unavailable() says why)
    NoPortal,      // the desktop offers no global shortcuts (unavailable() says why)
    Asking,        // the desktop has not answered yet
    Refused,       // the desktop refused them (refused() says why)
};

// Why hotkeys are not in force, as a value: the log says it in English
// (Text), the settings page in the program's language.
struct HotkeyReason {
    enum class Problem {
        None,
        NotX11,  // detail: the display's platform
        NoXConnection,
        NoX11Backend,  // a build without X11
        NoSessionBus,
        NoPortal,           // no desktop portal on the session bus
        PortalSilent,       // the portal does not answer
        PortalNotStarted,   // the bus could not start it
        NoGlobalShortcuts,  // a portal without the interface
        NoSession,          // the desktop answered the session's request with `answer`
        NoSessionHandle,    // its answer named no session
        Answer,             // the desktop answered a bind with `answer`
        BoundNone,          // detail: the functions the desktop did not bind
        CallFailed,         // detail: the portal's method; message: what the portal said
    };
    HotkeyReason() = default;
    HotkeyReason(Problem p, uint32_t a = 0, std::string d = {}, std::string m = {})
        : problem(p), answer(a), detail(std::move(d)), message(std::move(m)) {}

    Problem problem = Problem::None;
    uint32_t answer =
        0;  // the portal's response code: 1 the user cancelled, 2 the desktop ended it
    std::string detail;
    std::string message;

    bool empty() const { return problem == Problem::None; }
    std::string Text() const;
    bool operator==(const HotkeyReason&) const = default;
};

// The platform's part of system-wide hotkeys: identifiers, key grabs, and
// injected key events. One backend file per platform; a display without them
// gives a backend that says why.
class HotkeyBackend {
  public:
    virtual ~HotkeyBackend() = default;

    // Why hotkeys cannot work here; empty when they can.
    virtual HotkeyReason unavailable() const = 0;
    // Why keys cannot be injected here; empty when they can.
    virtual std::string cannotInject() const = 0;

    // The identifier of a name, 0 with `error` set when there is none.
    virtual uint32_t Identifier(const char* name, int& error) = 0;
    // Makes key and modifiers (the stored codes) a hotkey with this id,
    // replacing what the id held: 0 when it is in force, else the error
    // (10 when another holds the combination, 2 for a key no keyboard has).
    virtual int Register(uint32_t id, int32_t key, int32_t modifiers) = 0;
    virtual void Unregister(uint32_t id) = 0;

    // Key events of stored codes sent as one burst, in order, with no press
    // of the user's between them changed or lost: the user's held modifiers
    // do not reach the keys sent, and a hotkey pressed meanwhile still fires.
    // Each event's result: 0, or the error when it was not sent (2 for a key
    // no keyboard has).
    struct KeyEvent {
        int32_t key;
        bool up;
    };
    virtual std::vector<int> SendKeyEvents(const std::vector<KeyEvent>& events) = 0;
    // A fired hotkey holds the keyboard until its key is released: let it go,
    // so that injected keys reach the window with the focus.
    virtual void ReleaseKeyboard() = 0;

    // Where the desktop binds the keys (the portal), the answer comes later
    // and may differ from what was asked: how they stand, and the key the
    // desktop gave the id ("" where the combination itself is the hotkey,
    // or nothing was given).
    virtual HotkeyStatus status() const = 0;
    virtual std::string assigned(uint32_t id) const = 0;
    virtual HotkeyReason refused() const = 0;

    // Called on the main thread with the id of a hotkey pressed (once per
    // press: a held key's repeats are not presses).
    std::function<void(uint32_t id)> onPressed;
    // Called on the main thread when the desktop answered (status() changed).
    std::function<void()> onAnswer;

    // The backend of the display the program runs on.
    static std::unique_ptr<HotkeyBackend> ForDisplay();
};

// The five hotkey functions, numbered in the order their identifiers are made.
enum class HotkeyFunction { StartStop = 1, Reset, Transparent, Lap, CopyTime };

// System-wide hotkeys and the key code sent at Start/Stop: which function an
// identifier stands for, what a press does, the order of the injected keys,
// and what a refused hotkey says. The platform work is the backend's.
class Hotkeys {
  public:
    struct Hooks {
        std::function<void()> copyTime;  // the "&Kopieren" command
        std::function<void()>
            flipTransparency;  // `transparent` flipped, window and overlay swapped
        std::function<void(const std::string&)> showInfo;  // the information box, posted
    };

    Hotkeys(std::unique_ptr<HotkeyBackend> backend, Commands& commands, EventLog& log, Hooks hooks);
    ~Hotkeys();

    // Makes the five identifiers; says once when hotkeys are not available.
    void CreateIdentifiers();
    // Registers every function whose key is set, in create order.
    void RegisterAll(const Settings& settings);
    // Releases every function whose key is set.
    void ReleaseAll(const Settings& settings);
    // The function's new key: in force at once; key 0 clears it.
    void Set(HotkeyFunction function, int32_t key, int32_t modifiers);

    void OnHotkey(uint32_t id);
    // The desktop answered: a refusal or a missing portal is logged once.
    void OnAnswer();
    HotkeyStatus status() const;
    // What the desktop gave a function, "" where it is not the desktop's to give.
    std::string assigned(HotkeyFunction f) const;
    // Ctrl, Shift, Alt down; the key down and up; Alt, Shift, Ctrl up; as
    // one burst, so the program's own modifiers are never down between two
    // of the user's presses.
    void SendKeyCode(int32_t key, int32_t modifiers);

    uint32_t identifier(HotkeyFunction f) const { return ids_[static_cast<int>(f) - 1]; }
    bool available() const { return backend_ && backend_->unavailable().empty(); }
    HotkeyBackend* backend() const { return backend_.get(); }

  private:
    std::unique_ptr<HotkeyBackend> backend_;
    Commands& commands_;
    EventLog& log_;
    Hooks hooks_;
    std::array<uint32_t, 5> ids_{};
    // What each function holds now, for the key code's check against them.
    std::array<std::pair<int32_t, int32_t>, 5> held_{};
    std::string saidRefused_;  // the refusal last logged
    bool saidUnavailable_ = false;
};

}  // namespace temparix
