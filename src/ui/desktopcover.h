#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace temparix {

// A borderless window over every screen, in one colour or with a picture
// stretched over it, behind the stopwatch. It is not kept on top: the
// program raises its own windows above it whenever it shows or is clicked.
class DesktopCover final : public QWidget {
    Q_OBJECT
  public:
    DesktopCover();
    void SetColour(const QColor& colour);
    // Loads the picture; false with the reader's explanation when it cannot.
    bool SetPicture(const QString& path, QString* error);
    void ShowColour() {
        showPicture_ = false;
        update();
    }
    bool showsPicture() const { return showPicture_; }
    QColor colour() const { return colour_; }

    std::function<void()> onClicked;
    // The cover has been painted for the first time since it was shown (on
    // Wayland it is mapped then, above what was mapped before it).
    std::function<void()> onFirstPainted;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool unpainted_ = false;

  private:
    QColor colour_{Qt::black};
    QImage picture_;
    bool showPicture_ = false;
};

}  // namespace temparix
