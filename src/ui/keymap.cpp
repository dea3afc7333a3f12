/*
 * Translates Qt key events into the key codes and modifier bits used by the program's commands.
 * Letters, digits and function keys are computed by offset, the remaining keys are looked up one
 * by one. Neither function keeps state; both read only the event.
 */
#include "ui/keymap.h"

#include <QKeyEvent>

#include "clock/commands.h"

namespace temparix {

int VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Qt's letter codes run without gaps, so the distance from Key_A carries over: Key_C lies 2
    // further on and gives 0x43.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
    // The keypad's digits have codes of their own: a 5 gives 0x35 from the main row and 0x65 from
    // the keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? 0x60 : 0x30) + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Space:
            return vk::Space;
        case Qt::Key_Escape:
            return vk::Escape;
        case Qt::Key_Insert:
            return vk::Insert;
        case Qt::Key_Plus:
            return keypad ? vk::Add : vk::Plus;
        case Qt::Key_Minus:
            return keypad ? vk::Subtract : vk::Minus;
        case Qt::Key_Asterisk:
            return keypad ? 0x6A : 0xBB;
        case Qt::Key_Slash:
            return keypad ? 0x6F : 0xBF;
        case Qt::Key_Comma:
            return 0xBC;
        case Qt::Key_Period:
            return keypad ? 0x6E : 0xBE;
        // Qt tells the main Return from the keypad's Enter; here both give one code.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        // Qt reports Shift+Tab as Key_Backtab. It is the same key, and the Shift still shows in
        // KeyModifiersOf.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0x09;
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Delete:
            return 0x2E;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Pause:
            return 0x13;
        case Qt::Key_CapsLock:
            return 0x14;
        case Qt::Key_Print:
            return 0x2C;
        default:
            return 0;
    }
}

// Each modifier sets its own bit, so Ctrl+Shift gives ShiftKey | CtrlKey. Others, such as Meta or
// the keypad flag, are dropped.
unsigned KeyModifiersOf(const QKeyEvent& event) {
    unsigned bits = 0;
    if (event.modifiers() & Qt::ShiftModifier) bits |= ShiftKey;
    if (event.modifiers() & Qt::AltModifier) bits |= AltKey;
    if (event.modifiers() & Qt::ControlModifier) bits |= CtrlKey;
    return bits;
}

}  // namespace temparix
