#pragma once

#include <QPoint>
#include <optional>

#include <QString>
#include <functional>
#include <memory>

class QColor;
class QKeyEvent;
class QMainWindow;
class QPoint;

namespace temparix {

class ClockBox;
class DesktopCover;
class LapWindow;
class Overlay;
struct Settings;

// The windows without owner beside the main window: the see-through digits
// (the overlay) that stand in for the main window while `transparent` is on, and the
// desktop cover behind everything. The overlay's digits mirror the main
// digits while it shows; a hidden overlay takes them over when it shows, so
// the tick does no work for it then.
class FloatingWindows {
  public:
    struct Hooks {
        std::function<void(QKeyEvent*)> key;
        std::function<void(const QPoint& globalPos)> menu;
        std::function<void(const QString&)> info;
        std::function<void()> coverChoiceChanged;  // the settings page shows the cover's choice
        std::function<LapWindow*()> lapWindow;     // the lap window, once there is one
    };

    FloatingWindows(QMainWindow& window, ClockBox& clock, const Settings& settings, Hooks hooks);
    ~FloatingWindows();

    Overlay* overlay() const { return overlay_.get(); }
    DesktopCover* cover() const { return cover_.get(); }

    // The digits' text, font, colour and repaint, on the overlay too.
    void MirrorText(const QString& text);
    void MirrorFont();
    void MirrorColour(const QColor& colour);
    void RepaintNow();
    void SetDigitColour(const QColor& colour);  // also on a hidden overlay

    // `transparent` says which of the two shows.
    void ApplyTransparentMode();
    void BringClockIntoView(bool transparent);
    void BringToForeground();
    void ShowDesktopCover(int on);
    void RaiseOwnWindows();
    void Dock();
    void HideAll();
    void UpdateOverlay();

  private:
    QPoint frameOffset_;  // the main window's inside from its frame, as it was last shown
    void ShowOverlay();

    QMainWindow& window_;
    ClockBox& clock_;
    const Settings& settings_;
    Hooks hooks_;
    std::unique_ptr<Overlay> overlay_;
    std::unique_ptr<DesktopCover> cover_;
    bool overlayDetached_ = false;  // the main window follows a dropped overlay
};

}  // namespace temparix
