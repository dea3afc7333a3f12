#pragma once

class QKeyEvent;

namespace temparix {

// A toolkit key as the program's own key code (the Windows virtual-key code
// the key router knows); 0 for a key without one.
int VirtualKeyOf(const QKeyEvent& event);
// The event's Shift, Alt and Ctrl as KeyModifier bits.
unsigned KeyModifiersOf(const QKeyEvent& event);

}  // namespace temparix
