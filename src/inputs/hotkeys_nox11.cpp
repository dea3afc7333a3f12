/*
 * Meets a request for X11 hotkeys with the NoX11Backend reason.
 */
#include "inputs/hotkeybackends.h"

namespace temparix {

std::unique_ptr<HotkeyBackend> MakeX11Hotkeys() {
    return MakeNoHotkeys({HotkeyReason::Problem::NoX11Backend});
}

}  // namespace temparix
