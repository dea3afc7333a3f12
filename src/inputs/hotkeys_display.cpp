#include "inputs/displayplatform.h"
#include "inputs/hotkeybackends.h"

namespace temparix {

std::unique_ptr<HotkeyBackend> HotkeyBackend::ForDisplay() {
    // On Wayland no client sees another's keys: the desktop binds them for us.
    if (CurrentDisplay() == DisplayKind::Wayland) return MakePortalHotkeys();
    return MakeX11Hotkeys();
}

}  // namespace temparix
