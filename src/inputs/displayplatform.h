#pragma once

#include <string>

namespace temparix {

// The kind of display the program runs on, from the platform Qt started.
enum class DisplayKind { X11, Wayland, Other };

DisplayKind CurrentDisplay();
// "X11", "Wayland", or the platform's own name (offscreen, ...).
std::string DisplayName();

// What the display lets the program do, said by the platform's side so that
// no layer above it tests the platform's name.
struct DisplayAbilities {
    bool placesWindows = true;        // it learns and sets where its windows are
    bool keepsOnTop = true;           // "always on top" is its own to ask
    bool sendsKeys = true;            // keys can be sent to other programs
    bool desktopAssignsKeys = false;  // the desktop gives the hotkeys, maybe other ones
};
DisplayAbilities CurrentAbilities();

// The platform list to ask Qt for, from QT_QPA_PLATFORM and WAYLAND_DISPLAY
// as they stand before the application starts: empty to leave Qt's choice.
// A Wayland session runs the program natively, on X11 (XWayland) only where
// Qt's Wayland platform is missing; a platform the user named stays.
std::string PlatformToAskFor(const char* qpaPlatform, const char* waylandDisplay);

}  // namespace temparix
