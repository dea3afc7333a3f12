// The X11 hotkey backend on a real X server: a second client plays the
// keyboard (XTest) and the other program (its own window and grabs).

#include <gtest/gtest.h>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <vector>

#include "inputs/hotkeys.h"

namespace temparix {
namespace {

// Another X client: presses keys through XTest, holds grabs, owns a window.
class OtherClient {
  public:
    OtherClient() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const xcb_setup_t* setup = xcb_get_setup(c_);
        min_ = setup->min_keycode;
        auto* map = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, min_, setup->max_keycode - min_ + 1), nullptr);
        per_ = map->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        syms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
        std::free(map);
    }
    ~OtherClient() { xcb_disconnect(c_); }

    xcb_keycode_t Code(uint32_t keysym) const {
        for (size_t i = 0; i < syms_.size(); ++i)
            if (syms_[i] == keysym) return static_cast<xcb_keycode_t>(min_ + i / per_);
        return 0;
    }
    void Key(uint32_t keysym, bool down) {
        xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, Code(keysym),
                            XCB_CURRENT_TIME, root_, 0, 0, 0);
        Sync();
    }
    // The server holds the event back for `delayMs` before it happens.
    void KeyAfter(uint32_t keysym, bool down, uint32_t delayMs) {
        xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, Code(keysym), delayMs,
                            root_, 0, 0, 0);
        Sync();
    }
    void Tap(uint32_t keysym) {
        Key(keysym, true);
        Key(keysym, false);
    }
    // Everything sent has been done by the server.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    bool Grab(uint32_t keysym, uint16_t mask) {
        xcb_generic_error_t* e =
            xcb_request_check(c_, xcb_grab_key_checked(c_, 1, root_, mask, Code(keysym),
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(e);
        return e == nullptr;
    }
    void Ungrab(uint32_t keysym, uint16_t mask) {
        xcb_ungrab_key(c_, Code(keysym), root_, mask);
        Sync();
    }
    // A window of its own with the focus, and the keys it got, in order.
    void TakeFocus() {
        window_ = xcb_generate_id(c_);
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        xcb_map_window(c_, window_);
        Sync();
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        Sync();
    }
    // Puts the keysym on a key that had none and takes it off its own key;
    // gives the old key back for Restore.
    xcb_keycode_t MoveKeysym(uint32_t keysym) {
        const xcb_keycode_t from = Code(keysym);
        size_t spare = 0;
        while (spare * per_ < syms_.size()) {
            bool empty = true;
            for (size_t j = 0; j < per_; ++j) empty &= syms_[spare * per_ + j] == 0;
            if (empty) break;
            ++spare;
        }
        std::vector<xcb_keysym_t> moved(per_, keysym), none(per_, 0);
        const auto to = static_cast<xcb_keycode_t>(min_ + spare);
        saved_.assign(syms_.begin() + (from - min_) * per_,
                      syms_.begin() + (from - min_ + 1) * per_);
        xcb_change_keyboard_mapping(c_, 1, to, static_cast<uint8_t>(per_), moved.data());
        xcb_change_keyboard_mapping(c_, 1, from, static_cast<uint8_t>(per_), none.data());
        for (size_t j = 0; j < per_; ++j) {
            syms_[spare * per_ + j] = keysym;
            syms_[(from - min_) * per_ + j] = 0;
        }
        Sync();
        movedFrom_ = from;
        movedTo_ = to;
        return to;
    }
    void Restore() {
        std::vector<xcb_keysym_t> none(per_, 0);
        xcb_change_keyboard_mapping(c_, 1, movedFrom_, static_cast<uint8_t>(per_), saved_.data());
        xcb_change_keyboard_mapping(c_, 1, movedTo_, static_cast<uint8_t>(per_), none.data());
        for (size_t j = 0; j < per_; ++j) {
            syms_[(movedFrom_ - min_) * per_ + j] = saved_[j];
            syms_[(movedTo_ - min_) * per_ + j] = 0;
        }
        Sync();
    }
    // Each key event this client got; with `state`, the modifiers it came with.
    std::vector<std::string> KeysSeen(bool state = false) {
        Sync();
        std::vector<std::string> seen;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            const int type = e->response_type & ~0x80;
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
                for (size_t i = 0; i < syms_.size(); i += per_)
                    if (static_cast<xcb_keycode_t>(min_ + i / per_) == k->detail)
                        seen.push_back(std::string(type == XCB_KEY_PRESS ? "down " : "up ") +
                                       std::to_string(syms_[i]) +
                                       (state ? " @" + std::to_string(k->state) : ""));
            }
            std::free(e);
        }
        return seen;
    }

  private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_keycode_t min_ = 8;
    size_t per_ = 1;
    std::vector<xcb_keysym_t> syms_;
    std::vector<xcb_keysym_t> saved_;
    xcb_keycode_t movedFrom_ = 0, movedTo_ = 0;
};

constexpr uint32_t kF7 = 0xffc4, kF9 = 0xffc6, kF10 = 0xffc7, kF11 = 0xffc8;
constexpr uint32_t kControl = 0xffe3, kShift = 0xffe1, kNumLock = 0xff7f, kCapsLock = 0xffe5;

class X11HotkeysTest : public ::testing::Test {
  protected:
    X11HotkeysTest() : backend(HotkeyBackend::ForDisplay()) {
        backend->onPressed = [this](uint32_t pressedId) {
            if (pressedId == marker)
                ++markers;
            else
                pressed.push_back(pressedId);
        };
        int error = 0;
        id = backend->Identifier("WatchStartStop", error);
        marker = backend->Identifier("TestMarker", error);
        EXPECT_EQ(backend->Register(marker, 123, 7), 0);  // Ctrl+Alt+Shift+F12
    }
    // Every key event sent before has been handled once a marker press,
    // sent after them, has come through.
    void Settle() {
        const int before = markers;
        other.Key(0xffe9, true);  // Alt_L
        other.Key(kShift, true);
        other.Key(kControl, true);
        other.Tap(0xffc9);  // F12
        other.Key(kControl, false);
        other.Key(kShift, false);
        other.Key(0xffe9, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return markers > before; }, 5000));
    }
    void Press(uint32_t modifier, uint32_t key) {
        other.Key(modifier, true);
        other.Tap(key);
        other.Key(modifier, false);
        Settle();
    }

    OtherClient other;
    std::unique_ptr<HotkeyBackend> backend;
    uint32_t id = 0;
    std::vector<uint32_t> pressed;
    uint32_t marker = 0;
    int markers = 0;
};

TEST_F(X11HotkeysTest, PressReachesItsIdWhateverTheLockKeys) {
    ASSERT_TRUE(backend->unavailable().empty()) << backend->unavailable().Text();
    ASSERT_NE(id, 0u);
    ASSERT_EQ(backend->Register(id, 120, 2), 0);  // Ctrl+F9
    Press(kControl, kF9);
    EXPECT_EQ(pressed, std::vector<uint32_t>{id});
    other.Tap(kNumLock);
    Press(kControl, kF9);
    other.Tap(kCapsLock);
    Press(kControl, kF9);
    other.Tap(kNumLock);
    other.Tap(kCapsLock);
    EXPECT_EQ(pressed.size(), 3u);
    Press(kShift, kF9);  // another combination
    EXPECT_EQ(pressed.size(), 3u);
}

TEST_F(X11HotkeysTest, HeldHotkeyIsOnePress) {
    ASSERT_EQ(backend->Register(id, 120, 2), 0);
    other.Key(kControl, true);
    other.Key(kF9, true);
    QTest::qWait(900);  // held past the server's repeat delay
    other.Key(kF9, false);
    other.Key(kControl, false);
    Settle();
    EXPECT_EQ(pressed.size(), 1u);
    Press(kControl, kF9);
    EXPECT_EQ(pressed.size(), 2u) << "a new press after the release counts";
}

TEST_F(X11HotkeysTest, PressAfterAReleaseToAnotherWindowIsANewPress) {
    // The keyboard is let go while the hotkey is held (as for the key code at
    // Start/Stop): its release goes to the focused window. The next press
    // comes later than any repeat could, while the program has not looked at
    // the keyboard since, and is held: the key is down whenever it looks now.
    other.TakeFocus();
    ASSERT_EQ(backend->Register(id, 120, 2), 0);
    other.Key(kControl, true);
    other.Key(kF9, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 1; }, 5000));
    backend->ReleaseKeyboard();
    other.Key(kF9, false);
    other.KeyAfter(kF9, true, 300);
    Settle();
    EXPECT_EQ(pressed.size(), 2u) << "the second press was taken for a held key's repeat";
    // Quick taps, each release and the next press in one go: each a press.
    other.Key(kControl, true);  // the marker let it go
    for (int i = 0; i < 3; ++i) {
        other.Key(kF9, false);
        other.Key(kF9, true);
    }
    other.Key(kF9, false);
    other.Key(kControl, false);
    Settle();
    EXPECT_EQ(pressed.size(), 5u) << "a press was taken for a held key's repeat";
}

TEST_F(X11HotkeysTest, NewRegistrationMovesTheGrabAndUnregisterEndsIt) {
    ASSERT_EQ(backend->Register(id, 120, 2), 0);
    ASSERT_EQ(backend->Register(id, 121, 2), 0);  // Ctrl+F10 now
    Press(kControl, kF9);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(other.Grab(kF9, XCB_MOD_MASK_CONTROL)) << "the old combination is free";
    other.Ungrab(kF9, XCB_MOD_MASK_CONTROL);
    Press(kControl, kF10);
    EXPECT_EQ(pressed.size(), 1u);
    backend->Unregister(id);
    Press(kControl, kF10);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(X11HotkeysTest, NewKeyboardMapIsFollowed) {
    ASSERT_EQ(backend->Register(id, 120, 2), 0);  // Ctrl+F9
    other.MoveKeysym(kF9);
    Settle();              // the map change reaches the backend before the marker
    Press(kControl, kF9);  // F9 on its new key
    other.Restore();
    Settle();
    EXPECT_EQ(pressed, std::vector<uint32_t>{id});
    Press(kControl, kF9);  // and back on its old one
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(X11HotkeysTest, CombinationAnotherClientHoldsIsRefusedWithNoVariantLeft) {
    // The other client holds only the NumLock variant: ours takes some
    // variants before it meets the clash, and must give them back.
    ASSERT_TRUE(other.Grab(kF11, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2));
    EXPECT_EQ(backend->Register(id, 122, 2), 10);
    EXPECT_TRUE(other.Grab(kF11, XCB_MOD_MASK_CONTROL)) << "a variant of ours was left grabbed";
    EXPECT_TRUE(other.Grab(kF11, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK));
    Press(kControl, kF11);
    EXPECT_TRUE(pressed.empty()) << "the press stays the other client's";
    // A second function with the same combination is refused like a clash.
    int error = 0;
    const uint32_t lap = backend->Identifier("WatchZwischenzeit", error);
    ASSERT_EQ(backend->Register(id, 120, 2), 0);
    EXPECT_EQ(backend->Register(lap, 120, 2), 10);
    EXPECT_EQ(backend->Register(lap, 252, 0), 2) << "a key no keyboard carries";
}

TEST_F(X11HotkeysTest, InjectedKeysReachTheFocusedClientInOrderWhileTheHotkeyIsHeld) {
    other.TakeFocus();
    ASSERT_EQ(backend->Register(id, 120, 2), 0);
    other.KeysSeen();
    other.Key(kControl, true);
    other.Key(kF9, true);
    Settle();
    ASSERT_EQ(pressed.size(), 1u);
    other.KeysSeen();  // the Ctrl press went there before the grab took the keyboard
    backend->ReleaseKeyboard();
    EXPECT_EQ(backend->SendKeyEvents({{16, false}, {118, false}, {118, true}, {16, true}}),
              (std::vector<int>{0, 0, 0, 0}));
    const auto seen = other.KeysSeen();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "down " + std::to_string(kShift), "down " + std::to_string(kF7),
                        "up " + std::to_string(kF7), "up " + std::to_string(kShift)}));
    other.Key(kF9, false);
    other.Key(kControl, false);
    EXPECT_EQ(backend->SendKeyEvents({{252, false}}), std::vector<int>{2})
        << "VK_NONAME has no key";
}

// The key code as one burst while the user still holds the hotkey's Ctrl:
// the Ctrl goes up around it and down again, so the keys sent arrive with
// the burst's own Shift alone, and the hotkey stays the user's.
TEST_F(X11HotkeysTest, BurstGoesOutWithoutTheUsersModifiers) {
    other.TakeFocus();
    ASSERT_EQ(backend->Register(id, 120, 2), 0);
    other.Key(kControl, true);
    other.Key(kF9, true);
    // Waited for without the marker, which would let the Ctrl go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 1; }, 5000));
    other.KeysSeen();
    backend->ReleaseKeyboard();
    const auto errors =
        backend->SendKeyEvents({{16, false}, {118, false}, {118, true}, {16, true}});
    EXPECT_EQ(errors, (std::vector<int>{0, 0, 0, 0}));
    const std::string shift = std::to_string(kShift), f7 = std::to_string(kF7),
                      ctrl = std::to_string(kControl);
    const std::string withShift = " @" + std::to_string(XCB_MOD_MASK_SHIFT);
    EXPECT_EQ(other.KeysSeen(true),
              (std::vector<std::string>{"up " + ctrl + " @" + std::to_string(XCB_MOD_MASK_CONTROL),
                                        "down " + shift + " @0", "down " + f7 + withShift,
                                        "up " + f7 + withShift, "up " + shift + withShift,
                                        "down " + ctrl + " @0"}));
    other.Key(kF9, false);
    other.Key(kControl, false);
    // The Ctrl is the user's again: the next press is the hotkey's.
    Press(kControl, kF9);
    EXPECT_EQ(pressed.size(), 2u);
    EXPECT_EQ(backend->SendKeyEvents({{252, false}}), std::vector<int>{2});
}

}  // namespace
}  // namespace temparix
