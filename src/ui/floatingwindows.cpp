#include "ui/floatingwindows.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include "settings/settings.h"
#include "ui/clockface.h"
#include "ui/desktopcover.h"
#include "ui/dialogs.h"
#include "ui/lapwindow.h"
#include "ui/overlay.h"

namespace temparix {

FloatingWindows::FloatingWindows(QMainWindow& window, ClockBox& clock, const Settings& settings,
                                 Hooks hooks)
    : window_(window), clock_(clock), settings_(settings), hooks_(std::move(hooks)) {
    overlay_ = std::make_unique<Overlay>();
    overlay_->onKey = [this](QKeyEvent* event) { hooks_.key(event); };
    overlay_->onMenu = [this](const QPoint& at) { hooks_.menu(at); };
    overlay_->onDropped = [this] {
        // The hidden main window goes where the digits were dropped, without
        // pulling the overlay back to its old place.
        overlayDetached_ = true;
        // Hidden, the window no longer knows its frame under a window manager
        // and a move would put its inside where the frame belongs (20 px
        // higher than the digits were dropped): its inside goes below the
        // frame's place by the frame it had.
        window_.setGeometry(QRect(overlay_->pos() + frameOffset_, window_.geometry().size()));
        overlayDetached_ = false;
    };
    cover_ = std::make_unique<DesktopCover>();
    cover_->onClicked = [this] { RaiseOwnWindows(); };
    // On Wayland the clock's windows go above the cover once it is mapped.
    cover_->onFirstPainted = [this] {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) RaiseOwnWindows();
    };
}

FloatingWindows::~FloatingWindows() = default;

void FloatingWindows::MirrorText(const QString& text) {
    clock_.label()->setText(text);
    if (overlay_->isVisible()) overlay_->label()->setText(text);
}

void FloatingWindows::MirrorFont() {
    if (overlay_->isVisible()) overlay_->label()->setClockFont(clock_.label()->clockFont());
}

void FloatingWindows::MirrorColour(const QColor& colour) {
    clock_.label()->setColour(colour);
    if (overlay_->isVisible()) overlay_->label()->setColour(colour);
}

void FloatingWindows::SetDigitColour(const QColor& colour) {
    clock_.label()->setColour(colour);
    overlay_->label()->setColour(colour);
}

void FloatingWindows::RepaintNow() {
    clock_.label()->repaint();
    if (overlay_->isVisible()) overlay_->label()->repaint();
}

void FloatingWindows::ApplyTransparentMode() {
    if (settings_.transparent) {
        window_.hide();
        ShowOverlay();
    } else {
        window_.show();
        overlay_->hide();
    }
}

void FloatingWindows::ShowOverlay() {
    frameOffset_ = window_.geometry().topLeft() - window_.frameGeometry().topLeft();
    Dock();
    overlay_->SetStayOnTop(settings_.stayOnTop);
    overlay_->label()->setColour(clock_.label()->colour());
    overlay_->label()->setClockFont(clock_.label()->clockFont());
    overlay_->label()->setText(clock_.label()->text());
    overlay_->show();
    overlay_->resize(window_.frameGeometry().size());
    overlay_->activateWindow();
}

// Goes by its argument and not by settings_.transparent, unlike ApplyTransparentMode.
void FloatingWindows::BringClockIntoView(bool transparent) {
    if (transparent) {
        ShowOverlay();
        window_.hide();
    } else {
        overlay_->hide();
        window_.show();
    }
}

void FloatingWindows::BringToForeground() {
    QWidget* front = settings_.transparent ? static_cast<QWidget*>(overlay_.get()) : &window_;
    // Clears only the minimised bit, so a maximised window comes back maximised.
    if (front->isMinimized()) front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    front->raise();
    front->activateWindow();
}

void FloatingWindows::ShowDesktopCover(int on) {
    hooks_.coverChoiceChanged();
    if (!on) {
        cover_->hide();
        return;
    }
    // `on` only decides about showing; the setting picks the content, 1 for the colour and 2 for
    // the picture. With another value the cover keeps what it last held.
    if (settings_.desktopCover == 1) {
        cover_->SetColour(FromColorRef(settings_.coverColour));
        cover_->ShowColour();
    } else if (settings_.desktopCover == 2) {
        QString error;
        if (!cover_->SetPicture(QString::fromStdString(settings_.coverPicture), &error)) {
            hooks_.info(error);
            return;
        }
    }
    cover_->show();
    RaiseOwnWindows();
}

void FloatingWindows::RaiseOwnWindows() {
    // A Wayland client cannot raise its windows: the compositor keeps the one
    // mapped last on top, so the clock's windows are mapped again after the
    // cover, and they stay transient for it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        cover_->isVisible()) {
        for (QWidget* w : {static_cast<QWidget*>(&window_), static_cast<QWidget*>(overlay_.get()),
                           static_cast<QWidget*>(hooks_.lapWindow())}) {
            if (!w || !w->isVisible()) continue;
            w->hide();
            w->winId();
            if (w->windowHandle()) w->windowHandle()->setTransientParent(cover_->windowHandle());
            w->show();
        }
        return;
    }
    if (window_.isVisible()) window_.raise();
    if (overlay_->isVisible()) overlay_->raise();
    LapWindow* laps = hooks_.lapWindow();
    if (laps && laps->isVisible()) laps->raise();
}

void FloatingWindows::Dock() {
    const QRect frame = window_.frameGeometry();
    if (LapWindow* laps = hooks_.lapWindow())
        laps->move(frame.left(), frame.top() + frame.height() - 1);
    if (!overlayDetached_) overlay_->move(frame.topLeft());
}

void FloatingWindows::HideAll() {
    overlay_->hide();
    cover_->hide();
}

void FloatingWindows::UpdateOverlay() {
    overlay_->update();
}

}  // namespace temparix
