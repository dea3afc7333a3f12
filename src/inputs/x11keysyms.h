#pragma once

#include <cstdint>

namespace temparix {

// The X keysym a stored virtual-key code stands for, 0 for a code no key of
// an X keyboard carries (mouse buttons, VK_PROCESSKEY, VK_NONAME, codes
// outside 1..254).
uint32_t KeysymOfVirtualKey(int32_t code);

}  // namespace temparix
