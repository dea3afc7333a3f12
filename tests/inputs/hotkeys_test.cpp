// Hotkeys without a display: the key map, the order of the injected keys,
// what a press does, and what a refused hotkey says, on a fake backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "clock/commandfixture.h"
#include "fakes/language.h"
#include "inputs/displayplatform.h"
#include "inputs/hotkeybackends.h"
#include "inputs/hotkeys.h"
#include "inputs/hotkeytext.h"
#include "inputs/x11keysyms.h"

namespace temparix::test {
namespace {

TEST(KeysymMapTest, EveryNamedCodeIsDecided) {
    const std::map<int32_t, uint32_t> some = {
        {'A', 'a'},   {'Z', 'z'},   {'0', '0'},   {'9', '9'},    {16, 0xffe1},  {17, 0xffe3},
        {18, 0xffe9}, {91, 0xffeb}, {96, 0xffb0}, {105, 0xffb9}, {112, 0xffbe}, {135, 0xffd5},
        {13, 0xff0d}, {32, 0x20},   {44, 0xff61}, {27, 0xff1b},  {144, 0xff7f}, {165, 0xffea},
    };
    for (const auto& [code, keysym] : some) EXPECT_EQ(KeysymOfVirtualKey(code), keysym) << code;
    // No X key: mouse buttons, codes without a virtual key, and what lies outside 1..254.
    for (int32_t code : {0, 1, 2, 4, 30, 42, 58, 64, 229, 251, 252, 255, 300, -1, -120})
        EXPECT_EQ(KeysymOfVirtualKey(code), 0u) << code;
    // Every code the hotkey dialog offers has a decision: a keysym or a listed "none".
    const std::set<uint32_t> none = {1, 2, 4, 30, 42, 58, 59, 60, 61, 62, 63, 64, 229, 251, 252};
    for (const auto& [code, name] : KeyNameTable())
        EXPECT_EQ(KeysymOfVirtualKey(static_cast<int32_t>(code)) == 0, none.count(code) == 1)
            << name;
}

// Records what the platform is asked; a failing key can be named.
class FakeBackend final : public HotkeyBackend {
  public:
    HotkeyReason unavailable() const override { return why; }
    std::string cannotInject() const override { return why.Text(); }
    uint32_t Identifier(const char* name, int& error) override {
        if (std::string(name) == failName) {
            error = 8;
            return 0;
        }
        return 0xC000 + static_cast<uint32_t>(names.size()) + (names.push_back(name), 0);
    }
    int Register(uint32_t id, int32_t key, int32_t mods) override {
        calls.push_back("grab " + std::to_string(id) + " " + std::to_string(key) + "+" +
                        std::to_string(mods));
        return key == refuseKey ? 10 : 0;
    }
    void Unregister(uint32_t id) override { calls.push_back("ungrab " + std::to_string(id)); }
    std::vector<int> SendKeyEvents(const std::vector<KeyEvent>& events) override {
        std::vector<int> errors;
        for (const KeyEvent& e : events) {
            calls.push_back(std::string(e.up ? "up " : "down ") + std::to_string(e.key));
            errors.push_back(e.key == failKey ? 2 : 0);
        }
        calls.push_back("burst");
        return errors;
    }
    void ReleaseKeyboard() override { calls.push_back("release keyboard"); }
    // A desktop that answers later (the portal): what it said last.
    HotkeyStatus status() const override { return answer; }
    HotkeyReason refused() const override { return refusal; }
    std::string assigned(uint32_t) const override { return {}; }
    void Answer(HotkeyStatus status, HotkeyReason why_ = {}, HotkeyReason refusal_ = {}) {
        answer = status;
        why = std::move(why_);
        refusal = std::move(refusal_);
        if (onAnswer) onAnswer();
    }

    HotkeyStatus answer = HotkeyStatus::InForce;
    HotkeyReason refusal;
    HotkeyReason why;
    std::string failName;
    int32_t refuseKey = -1;
    int32_t failKey = -1;
    std::vector<std::string> names;
    std::vector<std::string> calls;
};

class HotkeysTest : public CommandTest {
  protected:
    void Make() {
        auto owned = std::make_unique<FakeBackend>();
        backend = owned.get();
        backend->why = why;
        backend->failName = failName;
        hotkeys = std::make_unique<Hotkeys>(
            std::move(owned), *commands, log,
            Hotkeys::Hooks{[this] { hooks.push_back("copy"); },
                           [this] { hooks.push_back("transparency"); },
                           [this](const std::string& t) { hooks.push_back("info " + t); }});
        hotkeys->CreateIdentifiers();
    }
    HotkeyReason why;
    std::string failName;
    FakeBackend* backend = nullptr;
    std::unique_ptr<Hotkeys> hotkeys;
    std::vector<std::string> hooks;
};

// The key code goes out as one burst, in order: no timer step leaves the
// program's own modifiers down while the user presses a hotkey.
TEST_F(HotkeysTest, KeyCodeGoesOutInOrderAsOneBurstAndModifiersAlwaysComeUp) {
    Make();
    hotkeys->SendKeyCode(118, 7 | 0x100);  // bits other than 1, 2, 4 do not count
    EXPECT_EQ(backend->calls,
              (std::vector<std::string>{"release keyboard", "down 17", "down 16", "down 18",
                                        "down 118", "up 118", "up 18", "up 16", "up 17", "burst"}));
    // A key no keyboard has fails; the modifiers still come up.
    backend->calls.clear();
    backend->failKey = 252;
    hotkeys->SendKeyCode(252, 4);
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"release keyboard", "down 16", "down 252",
                                                        "up 252", "up 16", "burst"}));
    EXPECT_EQ(hooks, (std::vector<std::string>{"info Sent 0 Events (Error=2)",
                                               "info Sent 0 Events (Error=2)"}));
}

TEST_F(HotkeysTest, OwnKeyCodeNeverFiresTheOwnHotkey) {
    Make();
    const uint32_t id = hotkeys->identifier(HotkeyFunction::StartStop);
    hotkeys->Set(HotkeyFunction::StartStop, 120, 2);
    backend->calls.clear();
    hotkeys->SendKeyCode(120, 2 | 8);
    const std::string ids = std::to_string(id);
    EXPECT_EQ(backend->calls,
              (std::vector<std::string>{"release keyboard", "ungrab " + ids, "down 17", "down 120",
                                        "up 120", "up 17", "burst", "grab " + ids + " 120+2"}));
}

TEST_F(HotkeysTest, PressesRunTheirFunctionWithLogLineAndTheCommandsRules) {
    settings.startStopLockout = 2;  // start/stop locked for two seconds after each
    Make();
    TakeLog();
    auto press = [&](HotkeyFunction f) { hotkeys->OnHotkey(hotkeys->identifier(f)); };
    press(HotkeyFunction::StartStop);
    EXPECT_TRUE(running());
    press(HotkeyFunction::StartStop);  // within the lock-out: logged, not run
    EXPECT_TRUE(running());
    press(HotkeyFunction::Lap);
    press(HotkeyFunction::CopyTime);
    press(HotkeyFunction::Transparent);
    press(HotkeyFunction::Transparent);
    Wait(2100);
    press(HotkeyFunction::StartStop);
    EXPECT_FALSE(running());
    press(HotkeyFunction::Reset);
    hotkeys->OnHotkey(0);
    hotkeys->OnHotkey(0xBEEF);  // no function's
    EXPECT_EQ(
        TakeLog(),
        (std::vector<std::string>{
            "HotKey Start/Stop.", "StartStop(Start)", "Start the watch.", "HotKey Start/Stop.",
            "HotKey Zwischenzeit.", "Zwischenzeit()", "HotKey Zeit in Zwischenablage.",
            "HotKey Transparency.", "HotKey Transparency.", "HotKey Start/Stop.", "StartStop(Stop)",
            "Stop the watch.", "Zwischenzeit()", "HotKey Reset.", "Reset-Button.", "Reset()"}));
    EXPECT_EQ(hooks, (std::vector<std::string>{"copy", "transparency", "transparency"}));
}

TEST_F(HotkeysTest, RefusedHotkeyIsLoggedAndShownAndKeyZeroClears) {
    Make();
    TakeLog();
    backend->refuseKey = 121;  // held by another program
    settings.transparencyHotkey = 121;
    settings.lapHotkey = 300;  // stored keys outside the codes
    settings.copyHotkey = -1;
    settings.startStopHotkey = 120;
    hotkeys->RegisterAll(settings);
    const std::vector<std::string> said{
        "Error 10 in RegisterHotKey(3)",
        "Error 2 in RegisterHotKey(4): der gespeicherte Tastencode 300 ist ungültig",
        "Error 2 in RegisterHotKey(5): der gespeicherte Tastencode -1 ist ungültig"};
    EXPECT_EQ(TakeLog(), said);
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"info " + said[0], "info " + said[1], "info " + said[2]}));
    // The English program says it in English; the log keeps its one language.
    UseLanguage("english");
    hooks.clear();
    hotkeys->Set(HotkeyFunction::Lap, 300, 0);
    UseLanguage("deutsch");
    EXPECT_EQ(TakeLog(), std::vector<std::string>{said[1]});
    EXPECT_EQ(hooks,
              std::vector<std::string>{
                  "info Error 2 in RegisterHotKey(4): the stored key code 300 is not valid"});
    backend->calls.clear();
    hotkeys->Set(HotkeyFunction::StartStop, 0, 5);
    EXPECT_EQ(backend->calls,
              std::vector<std::string>{
                  "ungrab " + std::to_string(hotkeys->identifier(HotkeyFunction::StartStop))});
}

TEST_F(HotkeysTest, IdentifierThatCannotBeMadeIsShownAndNeverMatches) {
    failName = "WatchZwischenzeit";
    Make();
    EXPECT_EQ(hooks, std::vector<std::string>{"info Error 8 in AddAtom(4)"});
    EXPECT_EQ(hotkeys->identifier(HotkeyFunction::Lap), 0u);
    hotkeys->Set(HotkeyFunction::Lap, 90, 0);
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(HotkeysTest, WithoutADisplayOneLineSaysWhyAndNothingIsAsked) {
    why = {HotkeyReason::Problem::NotX11, 0, "offscreen"};
    Make();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{
                             "Hotkeys not available: the display is not X11 (offscreen)."});
    settings.startStopHotkey = 120;
    hotkeys->RegisterAll(settings);
    hotkeys->SendKeyCode(118, 4);
    EXPECT_TRUE(backend->calls.empty());
    EXPECT_TRUE(TakeLog().empty()) << "nothing per key";
}

// The desktop answers after the start: a missing portal is the same one line
// as a display without hotkeys, a refusal is said once however often the
// desktop repeats it, and again only after the keys were in force between.
TEST_F(HotkeysTest, DesktopAnswersAreLoggedOnce) {
    Make();
    TakeLog();
    backend->Answer(HotkeyStatus::Asking);
    EXPECT_TRUE(TakeLog().empty());
    backend->Answer(HotkeyStatus::Refused, {}, {HotkeyReason::Problem::Answer, 1});
    backend->Answer(HotkeyStatus::Refused, {}, {HotkeyReason::Problem::Answer, 1});
    EXPECT_EQ(TakeLog(),
              std::vector<std::string>{"Hotkeys refused by the desktop: the user cancelled."});
    backend->Answer(HotkeyStatus::InForce);
    backend->Answer(HotkeyStatus::Refused, {}, {HotkeyReason::Problem::Answer, 1});
    EXPECT_EQ(TakeLog().size(), 1u);
    backend->Answer(HotkeyStatus::NoPortal, {HotkeyReason::Problem::NoPortal});
    backend->Answer(HotkeyStatus::NoPortal, {HotkeyReason::Problem::NoPortal});
    EXPECT_EQ(TakeLog(), std::vector<std::string>{
                             "Hotkeys not available: no desktop portal on the session bus."});
    EXPECT_TRUE(hooks.empty()) << "no box for what the desktop says";
}

// The portal's triggers in the shortcuts' own syntax; a code no key carries has none.
TEST(PortalTriggerTest, StoredCombinationsBecomeTriggers) {
    const struct {
        int32_t key, modifiers;
        const char* trigger;
    } rows[] = {
        {120, kModControl, "CTRL+F9"},
        {'Z', kModControl | kModShift, "CTRL+SHIFT+z"},
        {123, kModAlt, "ALT+F12"},
        {'5', kModControl | kModAlt | kModShift, "CTRL+ALT+SHIFT+5"},
        {32, 0, "space"},
        {96, 0, "KP_0"},
        {13, kModShift, "SHIFT+Return"},
        {1, kModControl, ""},    // a mouse button
        {300, kModControl, ""},  // no key code
        {0, 0, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(PortalTrigger(r.key, r.modifiers), r.trigger) << r.key;
}

// A Wayland session runs the program natively unless the user named a platform.
TEST(PlatformChoiceTest, WaylandFirstUnlessNamed) {
    EXPECT_EQ(PlatformToAskFor(nullptr, "wayland-0"), "wayland;xcb");
    EXPECT_EQ(PlatformToAskFor("", "wayland-0"), "wayland;xcb");
    EXPECT_EQ(PlatformToAskFor("xcb", "wayland-0"), "");
    EXPECT_EQ(PlatformToAskFor("offscreen", "wayland-0"), "");
    EXPECT_EQ(PlatformToAskFor(nullptr, nullptr), "");
    EXPECT_EQ(PlatformToAskFor(nullptr, ""), "");
}

}  // namespace
}  // namespace temparix::test
