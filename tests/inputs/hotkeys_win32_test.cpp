// Hotkeys on Windows under wine on an X server of the test's own: the
// functions' atoms, a hotkey registered and pressed (by the backend's own
// SendInput, which wine's X driver delivers as the keyboard's), a second
// registration of the same keys refused as "held by another" until the first
// lets go, and the message loop of the thread carrying WM_HOTKEY to the backend.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "inputs/hotkeybackends.h"

namespace temparix::test {
namespace {

// Runs the thread's messages until `done` or a limit (a safety net).
template <typename F>
bool PumpUntil(F done) {
    const ULONGLONG until = GetTickCount64() + 10000;
    while (!done() && GetTickCount64() < until) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return done();
}

TEST(Win32Hotkeys, AtomsRegistrationAndAPress) {
    auto hotkeys = MakeWin32Hotkeys();
    EXPECT_TRUE(hotkeys->unavailable().empty());
    int error = 0;
    const uint32_t startStop = hotkeys->Identifier("WatchStartStop", error);
    EXPECT_EQ(error, 0);
    EXPECT_GE(startStop, 0xC000u) << "a global atom";
    EXPECT_EQ(hotkeys->Identifier("WatchStartStop", error), startStop)
        << "the same name, the same atom";

    std::vector<uint32_t> pressed;
    hotkeys->onPressed = [&](uint32_t id) { pressed.push_back(id); };
    ASSERT_EQ(hotkeys->Register(startStop, VK_F9, MOD_CONTROL), 0);

    // Another holder of Ctrl+F9 is refused with the code for "held by another".
    auto other = MakeWin32Hotkeys();
    EXPECT_EQ(other->Register(hotkeys->Identifier("WatchReset", error), VK_F9, MOD_CONTROL), 10);

    const std::vector<int> sent = hotkeys->SendKeyEvents(
        {{VK_CONTROL, false}, {VK_F9, false}, {VK_F9, true}, {VK_CONTROL, true}});
    EXPECT_EQ(sent, (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(PumpUntil([&] { return !pressed.empty(); })) << "no WM_HOTKEY";
    EXPECT_EQ(pressed, std::vector<uint32_t>{startStop});

    // Unregistered, the keys are free for another.
    hotkeys->Unregister(startStop);
    EXPECT_EQ(other->Register(hotkeys->Identifier("WatchReset", error), VK_F9, MOD_CONTROL), 0);
}

}  // namespace
}  // namespace temparix::test
