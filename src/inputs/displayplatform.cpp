#include "inputs/displayplatform.h"

#include <QGuiApplication>

namespace temparix {

DisplayKind CurrentDisplay() {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb")) return DisplayKind::X11;
    // The prefix also covers variants such as wayland-egl.
    if (name.startsWith(QLatin1String("wayland"))) return DisplayKind::Wayland;
    return DisplayKind::Other;
}

std::string DisplayName() {
    switch (CurrentDisplay()) {
        case DisplayKind::X11:
            return "X11";
        case DisplayKind::Wayland:
            return "Wayland";
        case DisplayKind::Other:
            break;
    }
    return QGuiApplication::platformName().toStdString();
}

DisplayAbilities CurrentAbilities() {
    if (CurrentDisplay() != DisplayKind::Wayland) return {};
    // A Wayland client never learns where its windows are, cannot raise
    // itself or stay above others, and sends no keys.
    return {.placesWindows = false,
            .keepsOnTop = false,
            .sendsKeys = false,
            .desktopAssignsKeys = true};
}

std::string PlatformToAskFor(const char* qpaPlatform, const char* waylandDisplay) {
    // Null and empty count alike, for both arguments.
    if (qpaPlatform && *qpaPlatform) return {};
    if (!waylandDisplay || !*waylandDisplay) return {};
    // Qt tries the entries from left to right.
    return "wayland;xcb";
}

}  // namespace temparix
