#include "inputs/x11keysyms.h"

namespace temparix {

uint32_t KeysymOfVirtualKey(int32_t code) {
    // Letters are the lower-case keysyms (the keysym a plain press gives);
    // digits are themselves.
    if (code >= 'A' && code <= 'Z') return static_cast<uint32_t>(code - 'A' + 'a');
    if (code >= '0' && code <= '9') return static_cast<uint32_t>(code);
    if (code >= 96 && code <= 105) return 0xffb0 + static_cast<uint32_t>(code - 96);  // KP_0..KP_9
    if (code >= 112 && code <= 135) return 0xffbe + static_cast<uint32_t>(code - 112);  // F1..F24
    switch (code) {
        case 3:
            return 0xff69;  // Cancel
        case 8:
            return 0xff08;  // BackSpace
        case 9:
            return 0xff09;  // Tab
        case 12:
            return 0xff0b;  // Clear
        case 13:
            return 0xff0d;  // Return
        case 16:
            return 0xffe1;  // Shift_L
        case 17:
            return 0xffe3;  // Control_L
        case 18:
            return 0xffe9;  // Alt_L
        case 19:
            return 0xff13;  // Pause
        case 20:
            return 0xffe5;  // Caps_Lock
        case 21:
            return 0xff31;  // Hangul (VK_KANA shares the code)
        case 23:
            return 0xff38;  // Hangul_Jeonja
        case 24:
            return 0xff3a;  // Hangul_Special (VK_FINAL)
        case 25:
            return 0xff21;  // Kanji (VK_HANJA shares the code)
        case 27:
            return 0xff1b;  // Escape
        case 28:
            return 0xff23;  // Henkan (convert)
        case 29:
            return 0xff22;  // Muhenkan (no convert)
        case 31:
            return 0xff7e;  // Mode_switch
        case 32:
            return 0x0020;  // space
        case 33:
            return 0xff55;  // Prior
        case 34:
            return 0xff56;  // Next
        case 35:
            return 0xff57;  // End
        case 36:
            return 0xff50;  // Home
        case 37:
            return 0xff51;  // Left
        case 38:
            return 0xff52;  // Up
        case 39:
            return 0xff53;  // Right
        case 40:
            return 0xff54;  // Down
        case 41:
            return 0xff60;  // Select
        case 43:
            return 0xff62;  // Execute
        case 44:
            return 0xff61;  // Print (the print-screen key)
        case 45:
            return 0xff63;  // Insert
        case 46:
            return 0xffff;  // Delete
        case 47:
            return 0xff6a;  // Help
        case 91:
            return 0xffeb;  // Super_L
        case 92:
            return 0xffec;  // Super_R
        case 93:
            return 0xff67;  // Menu
        case 106:
            return 0xffaa;  // KP_Multiply
        case 107:
            return 0xffab;  // KP_Add
        case 108:
            return 0xffac;  // KP_Separator
        case 109:
            return 0xffad;  // KP_Subtract
        case 110:
            return 0xffae;  // KP_Decimal
        case 111:
            return 0xffaf;  // KP_Divide
        case 144:
            return 0xff7f;  // Num_Lock
        case 145:
            return 0xff14;  // Scroll_Lock
        case 160:
            return 0xffe1;  // Shift_L
        case 161:
            return 0xffe2;  // Shift_R
        case 162:
            return 0xffe3;  // Control_L
        case 163:
            return 0xffe4;  // Control_R
        case 164:
            return 0xffe9;  // Alt_L
        case 165:
            return 0xffea;  // Alt_R
        case 246:
            return 0xfd0e;  // 3270_Attn
        case 247:
            return 0xfd1c;  // 3270_CursorSelect
        case 248:
            return 0xfd1b;  // 3270_ExSelect
        case 249:
            return 0xfd06;  // 3270_EraseEOF
        case 250:
            return 0xfd16;  // 3270_Play
        case 253:
            return 0xfd0a;  // 3270_PA1
        case 254:
            return 0xff0b;  // Clear (VK_OEM_CLEAR)
        // No X key: the mouse buttons (1, 2, 4), VK_ACCEPT (30), the old
        // VK_PRINT (42, not on PC keyboards), the punctuation codes 58..64
        // (no virtual keys), VK_PROCESSKEY (229), VK_ZOOM (251), VK_NONAME (252).
        default:
            return 0;
    }
}

}  // namespace temparix
