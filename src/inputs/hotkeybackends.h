#pragma once

#include <memory>
#include <string>

#include "inputs/hotkeys.h"

namespace temparix {

// The hotkey backends a Linux build has; HotkeyBackend::ForDisplay picks one
// by the platform Qt runs on.

// Key grabs on the X display (hotkeys_x11.cpp; without X libraries at build
// time, a backend that says so).
std::unique_ptr<HotkeyBackend> MakeX11Hotkeys();
// Global shortcuts through the desktop portal, for Wayland (hotkeys_portal.cpp).
std::unique_ptr<HotkeyBackend> MakePortalHotkeys();
// RegisterHotKey and SendInput, on Windows (hotkeys_win32.cpp).
std::unique_ptr<HotkeyBackend> MakeWin32Hotkeys();
// A backend that refuses everything and says `why`.
std::unique_ptr<HotkeyBackend> MakeNoHotkeys(HotkeyReason why);

// The portal's trigger for a stored combination ("CTRL+ALT+F9"), empty for a
// code no key carries.
std::string PortalTrigger(int32_t key, int32_t modifiers);

}  // namespace temparix
