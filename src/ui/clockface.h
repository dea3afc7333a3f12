#pragma once

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace temparix {

class ScreenGlyphs;

// A clock font as the fitting makes it: a face at a cell height, drawn
// horizontally scaled so that its average character is `averageWidth` wide.
struct ClockFont {
    QFont font;
    double xScale = 1.0;
    int cellHeight = 0;
    int averageWidth = 0;
    bool valid() const { return cellHeight > 0; }
    bool operator==(const ClockFont& o) const {
        return font == o.font && xScale == o.xScale && cellHeight == o.cellHeight &&
               averageWidth == o.averageWidth;
    }
};

// The width `text` takes in a clock font, in whole pixels.
int MeasureClockText(const ClockFont& font, const QString& text);
ClockFont MakeClockFont(const QString& face, bool bold, int cellHeight, int averageWidth);

struct FitOutcome {
    bool changed = false;  // false: the box is too small and the font stays
    ClockFont font;
    int band = 0;  // the top band the "Digital dream" face leaves free
    int fontsMade = 0;
};

// The font search for a clock box of W x H: starts from an average width of
// (W - 90) / characters and moves one pixel at a time towards a margin of 13
// pixels on either side, ending on the first font that crosses it.
FitOutcome FitClockFont(int boxWidth, int boxHeight, const QString& text, const QString& face,
                        bool bold);

// The digits: a label that sizes itself to its text and repaints only when
// the text, font or colour changes.
class ClockLabel final : public QWidget {
    Q_OBJECT
  public:
    explicit ClockLabel(QWidget* parent = nullptr);
    ~ClockLabel() override;
    void setText(const QString& text);
    const QString& text() const { return text_; }
    void setClockFont(const ClockFont& font);
    const ClockFont& clockFont() const { return font_; }
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }
    // Digits on a solid background are drawn as opaque pictures, the cheapest
    // blit there is; without one (the overlay) they keep their see-through edges.
    void setBackground(const QColor& colour);
    int repaints() const { return repaints_; }
    // The pixels the digits cover, in the label's coordinates; none for black
    // digits, black being the see-through colour of the overlay.
    QRegion Shape();

    // True while the digits go straight to the screen (see ScreenGlyphs).
    bool drawsOnScreen() const { return onScreen_; }

  signals:
    void shapeChanged();

  protected:
    void paintEvent(QPaintEvent*) override;
    QPaintEngine* paintEngine() const override;

  private:
    void AdjustSize();
    void DropGlyphs();
    bool PaintOnScreen(const QRegion& area);
    void PaintThroughQt(const QRegion& area);
    const QPixmap& Glyph(QChar c);
    double Advance(const QString& prefix);
    double CharAdvance(QChar c);

    // Each character drawn once per font and colour: a tick then only copies
    // a few small pictures instead of filling large glyph outlines.
    QHash<QChar, QPixmap> glyphs_;
    QHash<QChar, QRegion> shapes_;
    QHash<QChar, double> advances_;
    QString text_;
    ClockFont font_;
    QColor colour_{0, 255, 0};
    QColor background_;  // invalid: see-through
    int repaints_ = 0;
    std::unique_ptr<ScreenGlyphs> screen_;
    bool onScreen_ = false;
};

// The clock box: the background colour with the digits in it.
class ClockBox final : public QWidget {
    Q_OBJECT
  public:
    explicit ClockBox(QWidget* parent = nullptr);
    ClockLabel* label() const { return label_; }
    void setBackground(const QColor& colour);
    QColor background() const { return background_; }
    // Fits the digits' font to the box and places them; false when the box is too small.
    bool Fit(const QString& face, bool bold);

  signals:
    void resized();

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    ClockLabel* label_;
    QColor background_{0, 0, 0};
};

// The two font files of the program directory, registered for this process.
// `report` gets the failure texts.
class ClockFonts {
  public:
    static constexpr const char* kFiles[2] = {"DIGITALDREAM.TTF", "DIGIRU__.TTF"};
    void Register(const QString& programDir, const std::function<void(const QString&)>& report);
    void Unregister(const std::function<void(const QString&)>& report);

  private:
    std::vector<int> ids_;
};

// 0x00BBGGRR as a colour.
QColor FromColorRef(int32_t bgr);

}  // namespace temparix
