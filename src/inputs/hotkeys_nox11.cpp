/*
 * Fills the X11 factory's place with a backend that refuses everything.
 */
#include "inputs/hotkeybackends.h"

namespace temparix {

std::unique_ptr<HotkeyBackend> MakeX11Hotkeys() {
    return MakeNoHotkeys("this build has no X11 backend");
}

}  // namespace temparix
