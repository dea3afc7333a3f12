// Hotkeys on X11: passive key grabs on the root window over Qt's own X
// connection (its native event filter sees the presses), XTest for injected
// keys. Every grab is made once per combination of the lock modifiers
// (NumLock, CapsLock, ScrollLock), so a lit lock key changes nothing.
// Whether a press is new or a held key's repeat is told by the server's raw
// key events where the display has them (RawKeyPresses), so no press is lost
// however its release went elsewhere or however late it is read; without
// them, by release events and time stamps.

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>
// The XKB header names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "inputs/hotkeybackends.h"
#include "inputs/hotkeys.h"
#include "inputs/rawkeys_x11.h"
#include "inputs/x11keysyms.h"

namespace temparix {
namespace {

constexpr int kBadValue = 2;
constexpr int kBadAccess = 10;
// No keyboard repeats a held key sooner than this after its press.
constexpr xcb_timestamp_t kRepeatDelayFloorMs = 200;

class X11Hotkeys final : public HotkeyBackend, public QAbstractNativeEventFilter {
  public:
    X11Hotkeys() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            why_ = {HotkeyReason::Problem::NotX11, 0,
                    QGuiApplication::platformName().toStdString()};
            return;
        }
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        c_ = x11 ? x11->connection() : nullptr;
        if (!c_) {
            why_ = {HotkeyReason::Problem::NoXConnection};
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c_, &xcb_test_id);
        if (!xtest || !xtest->present) noInject_ = "the X server has no XTEST extension";
        ReadKeyboard();
        // A held key then repeats its press alone, without a release between.
        if (auto* use = xcb_xkb_use_extension_reply(c_, xcb_xkb_use_extension(c_, 1, 0), nullptr)) {
            if (use->supported) {
                const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
                if (auto* flags = xcb_xkb_per_client_flags_reply(
                        c_,
                        xcb_xkb_per_client_flags(c_, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
                        nullptr)) {
                    detectableRepeat_ = flags->value & flag;
                    std::free(flags);
                }
            }
            std::free(use);
        }
        qApp->installNativeEventFilter(this);
        poll_.setInterval(30);
        QObject::connect(&poll_, &QTimer::timeout, [this] { PollHeldKeys(); });
    }

    ~X11Hotkeys() override {
        if (!c_) return;
        qApp->removeNativeEventFilter(this);
        for (auto& [id, grab] : grabs_) Ungrab(grab);
        RestoreSpareKeys();
        xcb_flush(c_);
    }

    HotkeyReason unavailable() const override { return why_; }
    std::string cannotInject() const override { return why_.empty() ? noInject_ : why_.Text(); }
    // The grabs are the hotkeys: in force as asked, nothing the desktop gives or refuses.
    HotkeyStatus status() const override {
        return why_.empty() ? HotkeyStatus::InForce : HotkeyStatus::NotAvailable;
    }
    std::string assigned(uint32_t) const override { return {}; }
    HotkeyReason refused() const override { return {}; }

    uint32_t Identifier(const char* name, int& error) override {
        xcb_generic_error_t* e = nullptr;
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(strlen(name)), name), &e);
        const uint32_t atom = reply ? reply->atom : 0;
        error = e ? e->error_code : 0;
        std::free(reply);
        std::free(e);
        return atom;
    }

    int Register(uint32_t id, int32_t key, int32_t modifiers) override {
        Unregister(id);
        Grab grab{key, modifiers, 0, 0};
        grab.keycode = KeycodeOf(KeysymOfVirtualKey(key));
        if (grab.keycode == 0) return kBadValue;  // no key of this keyboard carries it
        grab.mask = MaskOf(modifiers);
        for (const auto& [other, held] : grabs_)
            if (held.keycode == grab.keycode && held.mask == grab.mask) return kBadAccess;
        std::vector<uint16_t> done;
        for (uint16_t locks : LockVariants()) {
            // Not owner events: the press is the root window's also when one of
            // the program's own windows has the focus.
            xcb_generic_error_t* e = xcb_request_check(
                c_, xcb_grab_key_checked(c_, 0, root_, grab.mask | locks, grab.keycode,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (e) {
                const int error = e->error_code;
                std::free(e);
                // All or nothing: no variant stays grabbed for a refused hotkey.
                for (uint16_t v : done) xcb_ungrab_key(c_, grab.keycode, root_, grab.mask | v);
                xcb_flush(c_);
                return error;
            }
            done.push_back(locks);
        }
        grabs_[id] = grab;
        return 0;
    }

    void Unregister(uint32_t id) override {
        auto it = grabs_.find(id);
        if (it == grabs_.end()) return;
        Ungrab(it->second);
        down_.erase(id);
        grabs_.erase(it);
        xcb_flush(c_);
    }

    std::vector<int> SendKeyEvents(const std::vector<KeyEvent>& events) override {
        std::vector<int> errors(events.size(), 0);
        if (!cannotInject().empty()) return std::vector<int>(events.size(), 1);
        std::vector<xcb_keycode_t> codes(events.size(), 0);
        uint16_t sentMask = 0;  // the modifiers the burst holds down
        for (size_t i = 0; i < events.size(); ++i) {
            const uint32_t keysym = KeysymOfVirtualKey(events[i].key);
            xcb_keycode_t code = KeycodeOf(keysym);
            if (keysym != 0 && code == 0) code = BindSpareKey(keysym);
            codes[i] = code;
            if (code == 0) errors[i] = kBadValue;
            if (events[i].key == 16) sentMask |= XCB_MOD_MASK_SHIFT;
            if (events[i].key == 17) sentMask |= XCB_MOD_MASK_CONTROL;
            if (events[i].key == 18) sentMask |= altMask_;
        }
        // The user's modifiers held now go up around the burst and down
        // again after it, so they do not reach the keys sent.
        const std::vector<std::pair<xcb_keycode_t, uint16_t>> held = HeldModifiers();
        uint16_t heldMask = 0;
        for (const auto& [code, mask] : held) heldMask |= mask;
        // While the burst's modifiers are down (and the user's up), a hotkey
        // pressed arrives with them: those variants are taken as well.
        std::vector<std::pair<xcb_keycode_t, uint16_t>> extra;
        alsoMatch_.clear();
        for (const auto& [id, grab] : grabs_) {
            const uint16_t without = grab.mask & ~heldMask;
            for (uint16_t mask :
                 {uint16_t(grab.mask | sentMask), uint16_t(without | sentMask), without}) {
                if (mask == grab.mask || IsGrabbed(grab.keycode, mask)) continue;
                alsoMatch_.push_back({grab.keycode, mask, id});
                for (uint16_t locks : LockVariants())
                    xcb_grab_key(c_, 0, root_, mask | locks, grab.keycode, XCB_GRAB_MODE_ASYNC,
                                 XCB_GRAB_MODE_ASYNC);
            }
        }
        auto fake = [this](bool up, xcb_keycode_t code) {
            return xcb_test_fake_input_checked(c_, up ? XCB_KEY_RELEASE : XCB_KEY_PRESS, code,
                                               XCB_CURRENT_TIME, root_, 0, 0, 0);
        };
        for (const auto& [code, mask] : held) fake(true, code);
        std::vector<xcb_void_cookie_t> cookies(events.size());
        for (size_t i = 0; i < events.size(); ++i)
            if (codes[i] != 0) cookies[i] = fake(events[i].up, codes[i]);
        for (const auto& [code, mask] : held) fake(false, code);
        for (const Also& a : alsoMatch_)
            for (uint16_t locks : LockVariants())
                xcb_ungrab_key(c_, a.keycode, root_, a.mask | locks);
        // All of it went out in one write; the answers come after.
        xcb_flush(c_);
        for (size_t i = 0; i < events.size(); ++i) {
            if (codes[i] == 0) continue;
            xcb_generic_error_t* e = xcb_request_check(c_, cookies[i]);
            errors[i] = e ? e->error_code : 0;
            std::free(e);
        }
        return errors;
    }

    void ReleaseKeyboard() override {
        xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        // The releases of keys held now go to another window: ask the server instead.
        if (!down_.empty() && !raw_.available()) poll_.start();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
            case XCB_KEY_PRESS: {
                auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                if (key->event != root_) return false;
                const uint32_t id = Match(key->detail, key->state);
                if (id == 0) return false;
                if (raw_.available()) {
                    if (raw_.IsNewPress(key->detail, key->time)) Deliver(id);
                    return true;
                }
                // A held key repeats its press, alone or after a release with
                // the same time stamp: one command per press.
                // A release that went to another window (the keyboard was let
                // go for the key code) is not seen: a press sooner than any
                // repeat can come is a new one all the same.
                if (auto it = down_.find(id); it != down_.end()) {
                    const Down& d = it->second;
                    const bool tooSoonForARepeat = key->time - d.pressTime < kRepeatDelayFloorMs;
                    if ((!d.released || d.releaseTime == key->time) && !tooSoonForARepeat) {
                        it->second.released = false;
                        return true;
                    }
                }
                down_[id] = Down{key->detail, false, 0, key->time};
                Deliver(id);
                return true;
            }
            case XCB_KEY_RELEASE: {
                auto* key = reinterpret_cast<xcb_key_release_event_t*>(event);
                if (key->event != root_) return false;
                for (auto it = down_.begin(); it != down_.end();) {
                    if (it->second.keycode == key->detail && detectableRepeat_) {
                        it = down_.erase(it);
                        continue;
                    }
                    if (it->second.keycode == key->detail)
                        it->second =
                            Down{it->second.keycode, true, key->time, it->second.pressTime};
                    ++it;
                }
                return false;
            }
            case XCB_MAPPING_NOTIFY: {
                // Another keyboard map: the same keys may sit on other codes now.
                ReadKeyboard();
                std::map<uint32_t, Grab> again = grabs_;
                for (auto& [id, grab] : again) Register(id, grab.key, grab.modifiers);
                return false;
            }
            default:
                return false;
        }
    }

  private:
    struct Down {
        xcb_keycode_t keycode;
        bool released;  // a release came, maybe one of a held key's repeats
        xcb_timestamp_t releaseTime;
        xcb_timestamp_t pressTime;
    };
    struct Grab {
        int32_t key;
        int32_t modifiers;
        xcb_keycode_t keycode;
        uint16_t mask;
    };
    // A combination taken for a hotkey while the program's keys were sent.
    struct Also {
        xcb_keycode_t keycode;
        uint16_t mask;
        uint32_t id;
    };

    // Queued: the command runs from the event loop, never inside another.
    void Deliver(uint32_t id) {
        QMetaObject::invokeMethod(
            &context_,
            [this, id] {
                if (onPressed) onPressed(id);
            },
            Qt::QueuedConnection);
    }

    void Ungrab(const Grab& grab) {
        for (uint16_t locks : LockVariants())
            xcb_ungrab_key(c_, grab.keycode, root_, grab.mask | locks);
    }

    uint32_t Match(xcb_keycode_t keycode, uint16_t state) const {
        const uint16_t relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | altMask_;
        for (const auto& [id, grab] : grabs_)
            if (grab.keycode == keycode && (state & relevant) == grab.mask) return id;
        // A press during the last burst of sent keys, with its modifiers.
        for (const Also& a : alsoMatch_)
            if (a.keycode == keycode && (state & relevant) == a.mask && grabs_.count(a.id))
                return a.id;
        return 0;
    }

    bool IsGrabbed(xcb_keycode_t keycode, uint16_t mask) const {
        for (const auto& [id, grab] : grabs_)
            if (grab.keycode == keycode && grab.mask == mask) return true;
        return false;
    }

    // The keys of Shift, Control and the modifiers other than the locks that
    // are down now, each with its mask.
    std::vector<std::pair<xcb_keycode_t, uint16_t>> HeldModifiers() const {
        std::vector<std::pair<xcb_keycode_t, uint16_t>> held;
        xcb_query_keymap_reply_t* keys = xcb_query_keymap_reply(c_, xcb_query_keymap(c_), nullptr);
        xcb_get_modifier_mapping_reply_t* map =
            xcb_get_modifier_mapping_reply(c_, xcb_get_modifier_mapping(c_), nullptr);
        if (keys && map) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
            for (int m = 0; m < 8; ++m) {
                const auto mask = static_cast<uint16_t>(1 << m);
                if (mask == XCB_MOD_MASK_LOCK || mask == numLockMask_ || mask == scrollLockMask_)
                    continue;
                for (int k = 0; k < map->keycodes_per_modifier; ++k) {
                    const xcb_keycode_t code = codes[m * map->keycodes_per_modifier + k];
                    if (code != 0 && (keys->keys[code / 8] & (1 << (code % 8))))
                        held.emplace_back(code, mask);
                }
            }
        }
        std::free(keys);
        std::free(map);
        return held;
    }

    // A press whose release went to another window (the keyboard was let go
    // for injected keys) ends when the server says the key is up.
    void PollHeldKeys() {
        xcb_query_keymap_reply_t* map = xcb_query_keymap_reply(c_, xcb_query_keymap(c_), nullptr);
        if (!map) return;
        for (auto it = down_.begin(); it != down_.end();) {
            const xcb_keycode_t k = it->second.keycode;
            const bool held = map->keys[k / 8] & (1 << (k % 8));
            it = held ? std::next(it) : down_.erase(it);
        }
        std::free(map);
        if (down_.empty()) poll_.stop();
    }

    uint16_t MaskOf(int32_t modifiers) const {
        return static_cast<uint16_t>(((modifiers & 1) ? altMask_ : 0) |
                                     ((modifiers & 2) ? XCB_MOD_MASK_CONTROL : 0) |
                                     ((modifiers & 4) ? XCB_MOD_MASK_SHIFT : 0));
    }

    std::vector<uint16_t> LockVariants() const {
        std::vector<uint16_t> variants{0};
        for (uint16_t lock :
             {static_cast<uint16_t>(XCB_MOD_MASK_LOCK), numLockMask_, scrollLockMask_}) {
            if (lock == 0) continue;
            const size_t n = variants.size();
            for (size_t i = 0; i < n; ++i) variants.push_back(variants[i] | lock);
        }
        return variants;
    }

    xcb_keycode_t KeycodeOf(uint32_t keysym) const {
        if (keysym == 0) return 0;
        for (size_t i = 0; i < keysyms_.size(); ++i)
            if (keysyms_[i] == keysym)
                return static_cast<xcb_keycode_t>(minKeycode_ + i / perKeycode_);
        return 0;
    }

    void ReadKeyboard() {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        minKeycode_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        keysyms_.clear();
        if (auto* map = xcb_get_keyboard_mapping_reply(
                c_, xcb_get_keyboard_mapping(c_, minKeycode_, static_cast<uint8_t>(count)),
                nullptr)) {
            perKeycode_ = map->keysyms_per_keycode ? map->keysyms_per_keycode : 1;
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
            std::free(map);
        }
        numLockMask_ = MaskOfKeysym(0xff7f);
        scrollLockMask_ = MaskOfKeysym(0xff14);
        altMask_ = MaskOfKeysym(0xffe9);
        if (altMask_ == 0) altMask_ = XCB_MOD_MASK_1;
    }

    uint16_t MaskOfKeysym(uint32_t keysym) const {
        const xcb_keycode_t code = KeycodeOf(keysym);
        if (code == 0) return 0;
        uint16_t mask = 0;
        if (auto* map = xcb_get_modifier_mapping_reply(c_, xcb_get_modifier_mapping(c_), nullptr)) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
            for (int m = 0; m < 8; ++m)
                for (int k = 0; k < map->keycodes_per_modifier; ++k)
                    if (codes[m * map->keycodes_per_modifier + k] == code) mask = 1 << m;
            std::free(map);
        }
        return mask;
    }

    // A keysym no key carries goes on a key without any, for as long as the
    // program runs; the keyboard map is put back at the end.
    xcb_keycode_t BindSpareKey(uint32_t keysym) {
        for (size_t code = 0; code * perKeycode_ < keysyms_.size(); ++code) {
            bool empty = true;
            for (size_t j = 0; j < perKeycode_; ++j) empty &= keysyms_[code * perKeycode_ + j] == 0;
            if (!empty) continue;
            const auto keycode = static_cast<xcb_keycode_t>(minKeycode_ + code);
            std::vector<xcb_keysym_t> syms(perKeycode_, keysym);
            xcb_change_keyboard_mapping(c_, 1, keycode, static_cast<uint8_t>(perKeycode_),
                                        syms.data());
            xcb_flush(c_);
            spare_.push_back(keycode);
            for (size_t j = 0; j < perKeycode_; ++j) keysyms_[code * perKeycode_ + j] = keysym;
            return keycode;
        }
        return 0;
    }

    void RestoreSpareKeys() {
        std::vector<xcb_keysym_t> none(perKeycode_, 0);
        for (xcb_keycode_t code : spare_)
            xcb_change_keyboard_mapping(c_, 1, code, static_cast<uint8_t>(perKeycode_),
                                        none.data());
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    HotkeyReason why_;
    std::string noInject_;
    std::map<uint32_t, Grab> grabs_;
    std::vector<Also> alsoMatch_;    // until the next burst
    std::map<uint32_t, Down> down_;  // ids pressed and not known to be released
    QTimer poll_;
    QObject context_;  // queued deliveries die with the backend
    std::vector<xcb_keysym_t> keysyms_;
    size_t perKeycode_ = 1;
    xcb_keycode_t minKeycode_ = 8;
    uint16_t numLockMask_ = 0;
    uint16_t scrollLockMask_ = 0;
    uint16_t altMask_ = XCB_MOD_MASK_1;
    std::vector<xcb_keycode_t> spare_;
    bool detectableRepeat_ = false;
    RawKeyPresses raw_;
};

}  // namespace

std::unique_ptr<HotkeyBackend> MakeX11Hotkeys() {
    return std::make_unique<X11Hotkeys>();
}

}  // namespace temparix
