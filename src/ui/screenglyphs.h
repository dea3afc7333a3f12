#pragma once

#include <QChar>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <memory>

namespace temparix {

// Pictures of the clock's characters kept by the display server and copied
// straight onto the clock's own window. A tick then sends a few copy
// requests and waits for nothing, where painting through a back buffer sends
// the changed pixels every time and waits for the server to take them.
class ScreenGlyphs {
  public:
    virtual ~ScreenGlyphs() = default;

    // Null where the display has no such way; the clock then paints as any widget.
    static std::unique_ptr<ScreenGlyphs> Create();

    // Drops every picture (a new font or colour).
    virtual void Clear() = 0;
    virtual bool Has(QChar c) const = 0;
    // False when the server cannot take the picture; the caller paints through Qt.
    virtual bool Put(QChar c, const QImage& picture) = 0;

    // One paint of `window`, clipped to `clip`: false when that window cannot
    // be drawn on this way (the caller then paints through Qt).
    virtual bool Begin(WId window, const QRegion& clip) = 0;
    virtual void Fill(const QRegion& area, const QColor& colour) = 0;
    virtual void Draw(QChar c, QPoint at) = 0;
    // Sends what was drawn.
    virtual void End() = 0;
};

// Sends what the program has asked of the display server so far (a window
// shown, say) at once, without running an event: the window is on the screen
// while the start's posted steps still run.
void SendDisplayRequests();

}  // namespace temparix
