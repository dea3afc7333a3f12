#pragma once

#include "settings/settings.h"

namespace temparix::test {

// Settings that differ from the defaults in every kind (a DWORD, a flag, a
// string with characters beyond ASCII, an 8-byte binary), carried between
// the file the Linux build keeps and the Windows registry:
// tests/settings/data/carried.reg is what the file backend writes for them.
inline Settings CarriedSettings() {
    Settings s;
    s.windowHeight = 321;
    s.windowWidth = 987;
    s.digitColour = 0x00123456;
    s.showThousandths = true;
    s.countUp = false;
    s.lapFileName = "C:\\Users\\J\xc3\xbcrgen\\Zeiten \xe2\x8f\xb1.csv";
    s.actionProgram = "\"quoted\" and \\back\\slashes";
    s.countdownTarget = 46000.75;
    s.skin = 2;
    return s;
}

inline constexpr const char* kCarriedLanguage = "english";

}  // namespace temparix::test
