/*
 * Offers no server-side pictures, so the clock paints through Qt.
 */
#include "ui/screenglyphs.h"

namespace temparix {

std::unique_ptr<ScreenGlyphs> ScreenGlyphs::Create() {
    return nullptr;
}

void SendDisplayRequests() {}

}  // namespace temparix
