#pragma once

#include <QCoreApplication>
#include <QString>

#include "inputs/hotkeys.h"

namespace temparix {

// What the Hotkeys page and the about box say of the system-wide hotkeys, in
// the program's language: how they stand, why not in force, what the
// desktop gave a function, and what this display does not allow.
class HotkeyNotes {
    Q_DECLARE_TR_FUNCTIONS(temparix::ClockSession)

  public:
    explicit HotkeyNotes(const Hotkeys& hotkeys) : hotkeys_(hotkeys) {}

    // The page's note; "" when there is nothing to say.
    QString PageNote() const;
    // What the desktop gave the function; "" where the combination itself is the hotkey.
    QString Assigned(HotkeyFunction function) const;
    // Why the key code at Start/Stop cannot be sent; "" when it can.
    static QString KeyCodeUnavailable();
    // Why "always on top" has no effect; "" where it has.
    static QString StayOnTopUnavailable();
    // The about box's line: the display, and whether the hotkeys are in force.
    QString PlatformLine() const;

  private:
    const Hotkeys& hotkeys_;
};

}  // namespace temparix
