#include "inputs/hotkeybackends.h"

namespace temparix {

// On Windows the system itself takes the hotkeys, whatever Qt draws with.
std::unique_ptr<HotkeyBackend> HotkeyBackend::ForDisplay() {
    return MakeWin32Hotkeys();
}

}  // namespace temparix
