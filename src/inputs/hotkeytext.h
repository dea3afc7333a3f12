#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace temparix {

// Hotkeys are stored as a virtual-key code (1..254, 0 for none) and a set of
// modifier bits, the form the settings files carry on every platform.
inline constexpr int32_t kModAlt = 1;
inline constexpr int32_t kModControl = 2;
inline constexpr int32_t kModShift = 4;

// The key names the hotkey dialog offers, by code, ascending: "VK_0".."VK_Z"
// for 33..90, overwritten by the named keys where they share a code.
const std::map<uint32_t, std::string>& KeyNameTable();

// "VK_F5+STRG/CTRL+ALT": the key's name and its modifiers; empty for a key
// without a name (0 among them).
std::string HotkeyText(int32_t key, int32_t modifiers);

// The code whose name is `name`, 0 for none.
int32_t KeyCodeOfName(const std::string& name);

}  // namespace temparix
