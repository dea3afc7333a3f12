#include "ui/clockface.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "ui/screenglyphs.h"

namespace temparix {

QColor FromColorRef(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

ClockFont MakeClockFont(const QString& face, bool bold, int cellHeight, int averageWidth) {
    ClockFont f;
    f.font = QFont(face);
    f.font.setPixelSize(cellHeight);
    f.font.setWeight(bold ? QFont::Bold : QFont::Medium);
    f.font.setItalic(false);
    f.font.setUnderline(false);
    f.font.setStrikeOut(false);
    f.font.setKerning(false);
    f.font.setHintingPreference(QFont::PreferNoHinting);  // widths scale smoothly with the size
    f.cellHeight = cellHeight;
    f.averageWidth = averageWidth;
    const double natural = QFontMetricsF(f.font).averageCharWidth();
    f.xScale = natural > 0 ? averageWidth / natural : 1.0;
    return f;
}

int MeasureClockText(const ClockFont& font, const QString& text) {
    return static_cast<int>(QFontMetricsF(font.font).horizontalAdvance(text) * font.xScale);
}

FitOutcome FitClockFont(int W, int H, const QString& text, const QString& face, bool bold) {
    FitOutcome out;
    const int a = face.toLower().contains(QLatin1String("digital dream")) ? H / 15 : 0;
    out.band = a;
    const int n = static_cast<int>(text.size());
    if (W <= 100 || H - a <= 10 || n == 0) return out;

    const int h = H - a;
    int c = (W - 90) / n;
    constexpr int M = 13;
    int s = 0;
    ClockFont font;
    // Each width is tried at most once per direction, so the search always ends.
    for (int guard = 0; guard <= W + 2; ++guard) {
        font = MakeClockFont(face, bold, h, c);
        ++out.fontsMade;
        const int t = MeasureClockText(font, text);
        const int m = (W - t) / 2;
        if (m > M) {
            if (s == 2) break;
            s = 1;
            ++c;
        } else if (m < M) {
            if (s == 1) break;
            s = 2;
            if (c <= 1) break;  // no narrower font to try
            --c;
        } else {
            break;
        }
    }
    out.changed = true;
    out.font = font;
    return out;
}

ClockLabel::ClockLabel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Label1"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

ClockLabel::~ClockLabel() = default;

void ClockLabel::DropGlyphs() {
    glyphs_.clear();
    if (screen_) screen_->Clear();
}

void ClockLabel::setText(const QString& text) {
    if (text == text_) return;
    if (text.size() != text_.size() || !font_.valid()) {
        text_ = text;
        AdjustSize();
        update();
        emit shapeChanged();
        return;
    }
    // Most ticks change only the last digits: repaint from the first changed
    // character on, not the whole clock.
    qsizetype first = 0;
    while (text[first] == text_[first]) ++first;
    text_ = text;
    const int x = static_cast<int>(Advance(text_.left(first)));
    const QRect changed(x - 1, 0, width() - x + 1, height());
    // Straight to the screen the digits are drawn at once: a later paint
    // would only cost a wake-up of the event loop.
    if (onScreen_)
        repaint(changed);
    else
        update(changed);
    emit shapeChanged();
}

void ClockLabel::setClockFont(const ClockFont& font) {
    font_ = font;
    DropGlyphs();
    shapes_.clear();
    advances_.clear();
    AdjustSize();
    update();
    emit shapeChanged();
}

void ClockLabel::setColour(const QColor& colour) {
    if (colour == colour_) return;
    const bool wasBlack = colour_ == Qt::black;
    colour_ = colour;
    DropGlyphs();
    update();
    if (wasBlack != (colour_ == Qt::black)) emit shapeChanged();
}

void ClockLabel::setBackground(const QColor& colour) {
    if (colour == background_) return;
    background_ = colour;
    setAttribute(Qt::WA_TranslucentBackground, !colour.isValid());
    setAttribute(Qt::WA_OpaquePaintEvent, colour.isValid());
    // Opaque digits in a window of their own go straight to the screen where
    // the display allows it; the window's ancestors and siblings stay as they are.
    if (colour.isValid() && !screen_) screen_ = ScreenGlyphs::Create();
    onScreen_ = colour.isValid() && screen_;
    if (onScreen_) {
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setAttribute(Qt::WA_PaintOnScreen, onScreen_);
    DropGlyphs();
    shapes_.clear();
    update();
}

QRegion ClockLabel::Shape() {
    QRegion shape;
    if (!font_.valid() || colour_ == Qt::black) return shape;
    double x = 0;
    for (QChar c : text_) {
        auto it = shapes_.find(c);
        if (it == shapes_.end()) it = shapes_.insert(c, QRegion(Glyph(c).mask()));
        shape += it->translated(static_cast<int>(std::floor(x)), 0);
        x += CharAdvance(c);
    }
    return shape;
}

void ClockLabel::AdjustSize() {
    if (!font_.valid()) return;
    resize(MeasureClockText(font_, text_) + 2, font_.cellHeight);
}

double ClockLabel::CharAdvance(QChar c) {
    auto it = advances_.find(c);
    if (it == advances_.end())
        it = advances_.insert(c, QFontMetricsF(font_.font).horizontalAdvance(c) * font_.xScale);
    return *it;
}

double ClockLabel::Advance(const QString& prefix) {
    double x = 0;
    for (QChar c : prefix) x += CharAdvance(c);
    return x;
}

const QPixmap& ClockLabel::Glyph(QChar c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return *it;
    const QFontMetricsF metrics(font_.font);
    const double advance = metrics.horizontalAdvance(c) * font_.xScale;
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(advance)) + 2, font_.cellHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(background_.isValid() ? background_ : QColor(Qt::transparent));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(colour_);
    p.setFont(font_.font);
    p.scale(font_.xScale, 1.0);
    p.drawText(QPointF(0, metrics.ascent()), QString(c));
    p.end();
    return *glyphs_.insert(c, pixmap);
}

QPaintEngine* ClockLabel::paintEngine() const {
    return onScreen_ ? nullptr : QWidget::paintEngine();
}

void ClockLabel::paintEvent(QPaintEvent* event) {
    ++repaints_;
    if (!font_.valid()) return;
    // A grab of the widget paints into a picture: that goes through Qt.
    if (onScreen_ && !redirected(nullptr)) {
        if (devicePixelRatioF() == 1.0 && PaintOnScreen(event->region())) return;
        // The display cannot take it this way after all: paint as any widget from now on.
        onScreen_ = false;
        setAttribute(Qt::WA_PaintOnScreen, false);
        update();
        return;
    }
    PaintThroughQt(event->region());
}

void ClockLabel::PaintThroughQt(const QRegion& region) {
    QPainter p(this);
    const QRect area = region.boundingRect();
    if (background_.isValid()) p.fillRect(area, background_);
    double x = 0;
    for (QChar c : text_) {
        const double advance = CharAdvance(c);
        if (x + advance + 2 >= area.left() && x <= area.right())
            p.drawPixmap(QPointF(std::floor(x), 0), Glyph(c));
        x += advance;
    }
}

bool ClockLabel::PaintOnScreen(const QRegion& area) {
    if (!screen_->Begin(internalWinId(), area)) return false;
    // The pictures are opaque: only what they leave free is filled, so the
    // digits never flash through the background.
    QRegion free = area;
    double x = 0;
    for (QChar c : text_) {
        const double advance = CharAdvance(c);
        const QRect cell(static_cast<int>(std::floor(x)), 0,
                         static_cast<int>(std::ceil(advance)) + 2, font_.cellHeight);
        if (area.intersects(cell)) {
            if (!screen_->Has(c) && !screen_->Put(c, Glyph(c).toImage())) {
                screen_->End();
                return false;
            }
            free -= cell;
        }
        x += advance;
    }
    screen_->Fill(free, background_);
    x = 0;
    for (QChar c : text_) {
        const double advance = CharAdvance(c);
        const QPoint at(static_cast<int>(std::floor(x)), 0);
        if (area.intersects(
                QRect(at, QSize(static_cast<int>(std::ceil(advance)) + 2, font_.cellHeight))))
            screen_->Draw(c, at);
        x += advance;
    }
    screen_->End();
    return true;
}

ClockBox::ClockBox(QWidget* parent) : QWidget(parent), label_(new ClockLabel(this)) {
    setObjectName(QStringLiteral("suiGroupBox1"));
    label_->setText(QStringLiteral("00:00:00,00"));  // the designed caption
    label_->setBackground(background_);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Digits in a window of their own are cut to the box only when the box
    // has a window too.
    if (label_->drawsOnScreen()) {
        // Only these two get windows: the rest of the program's widgets stay
        // drawn by Qt, as many windows cost time at start and at every flush.
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
    }
}

void ClockBox::setBackground(const QColor& colour) {
    label_->setBackground(colour);
    if (colour == background_) return;
    background_ = colour;
    update();
}

bool ClockBox::Fit(const QString& face, bool bold) {
    FitOutcome fit = FitClockFont(width(), height(), label_->text(), face, bold);
    if (!fit.changed) return false;
    label_->setClockFont(fit.font);
    label_->move(10, fit.band + 3);
    return true;
}

void ClockBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), background_);
}

void ClockBox::resizeEvent(QResizeEvent*) {
    emit resized();
}

void ClockFonts::Register(const QString& programDir,
                          const std::function<void(const QString&)>& report) {
    ids_.clear();
    for (const char* file : kFiles) {
        const QString path = programDir + QLatin1Char('/') + QLatin1String(file);
        int id = -1;
        int error = 0;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            error = f.exists() ? EACCES : ENOENT;
        } else {
            id = QFontDatabase::addApplicationFontFromData(f.readAll());
            if (id < 0) error = EINVAL;  // not a font the system can use
        }
        if (id < 0) {
            char text[1024];
            std::snprintf(text, sizeof text, "Error %d in AddFontResource (%s) 1", error,
                          path.toLocal8Bit().constData());
            report(QString::fromLocal8Bit(text));
        }
        ids_.push_back(id);
    }
}

void ClockFonts::Unregister(const std::function<void(const QString&)>& report) {
    for (int id : ids_) {
        if (id < 0) continue;  // never added: nothing to remove
        if (!QFontDatabase::removeApplicationFont(id))
            report(QStringLiteral("Error %1 in RemoveFontResource 1").arg(EINVAL));
    }
    ids_.clear();
}

}  // namespace temparix
