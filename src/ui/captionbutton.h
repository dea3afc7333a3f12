#pragma once

#include <QPushButton>
#include <functional>
#include <vector>

namespace temparix {

// A push button of fixed size whose caption always fits inside its border:
// a caption too wide for the skin's border and padding is drawn in a smaller
// font, and a shorter caption gets the normal font back. It can also act at
// the press of the mouse instead of its release (onPress), as the clock's
// Start/Stop and lap buttons do, since a stopwatch takes its time when the
// button goes down. It is not a layout helper: its size stays the caller's.
class CaptionButton final : public QPushButton {
  public:
    using QPushButton::QPushButton;
    std::function<void()> onPress;
    // Buttons drawn side by side share one size of font: the largest at
    // which every shown caption of them fits (a long German caption made its
    // own button's font smaller than its neighbours').
    void SetPeers(std::vector<CaptionButton*> peers) { peers_ = std::move(peers); }

    // The room the caption gets: the width less borders, padding and air.
    static constexpr int kSideRoom = 12;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void FitCaption();
    // The point size at which this caption fits its button.
    qreal FittingSize() const;
    std::vector<CaptionButton*> peers_;
};

}  // namespace temparix
