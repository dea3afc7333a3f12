#include "ui/appstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace temparix {

namespace {

// A standard icon of the base style, made at its first use.
class DeferredIcon : public QIconEngine {
  public:
    DeferredIcon(QPointer<QStyle> base, QStyle::StandardPixmap which)
        : base_(std::move(base)), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    bool isNull() override { return Real().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

  private:
    const QIcon& Real() {
        if (!made_) {
            made_ = true;
            if (base_) real_ = base_->standardIcon(which_);
        }
        return real_;
    }

    QPointer<QStyle> base_;
    QStyle::StandardPixmap which_;
    bool made_ = false;
    QIcon real_;
};

}  // namespace

AppStyle::AppStyle() = default;

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                             const QWidget* widget) const {
    // Only the overflow buttons' icons wait: asked for with an option or a
    // widget, an icon may depend on them.
    if (!option &&
        (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton))
        return QIcon(new DeferredIcon(QPointer<QStyle>(baseStyle()), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace temparix
