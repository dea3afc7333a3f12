#pragma once

#include <QIcon>

namespace temparix {

// The program's own icon, a stopwatch in the digits' green, at every size
// the hicolor theme has; built into the program, so it shows wherever the
// program runs from.
QIcon AppIcon();

}  // namespace temparix
