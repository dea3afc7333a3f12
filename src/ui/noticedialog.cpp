/*
 * Shows a hint with a check box and a close button, in a dialog that is built once and can be
 * shown repeatedly. ShowNotice puts in the text, runs the dialog modally and returns the state of
 * the check box. The fixed captions are set by Retranslate, at construction and on each language
 * change, while the hint's own text stays as the caller gave it.
 */
#include "ui/noticedialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs.h"

namespace temparix {

NoticeDialog::NoticeDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form8"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("Label1"));
    text_->setWordWrap(true);
    QFont f = text_->font();
    // A size in pixels keeps the text in proportion to the fixed margins and the starting size
    // below, whatever the screen's resolution setting.
    f.setPixelSize(13);
    text_->setFont(f);
    neverAgain_ = new QCheckBox(this);
    neverAgain_->setObjectName(QStringLiteral("suiCheckBox1"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("suiButton1"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // The text fills the box beside its margins and stands in its middle; the
    // choice and the button share the bottom line.
    text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    close_->setMinimumSize(100, 30);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->addWidget(neverAgain_);
    bottom->addStretch();
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    // The stretch of 1 gives extra height to the text, so the bottom line keeps its own height
    // when the box grows.
    layout->addWidget(text_, 1);
    layout->addLayout(bottom);
    resize(383, 177);
    // Comes last because it writes to the check box and the button, which must exist by then.
    Retranslate();
}

void NoticeDialog::Retranslate() {
    setWindowTitle(tr("Hinweis"));
    neverAgain_->setText(tr("Diesen Hinweis nie wieder zeigen"));
    close_->setText(tr("Schließen"));
}

void NoticeDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

bool NoticeDialog::ShowNotice(const QString& text) {
    text_->setText(text);
    Dialogs::CentreOnOwner(*this);
    Dialogs::Exec(*this);
    // Read however the box was closed: Escape after ticking counts just like the button.
    return neverAgain_->isChecked();
}

void NoticeDialog::keyReleaseEvent(QKeyEvent* event) {
    // Without a handler F1 goes to the base class like other keys; calling an empty std::function
    // would throw.
    if (event->key() == Qt::Key_F1 && onHelp)
        onHelp();
    else
        QDialog::keyReleaseEvent(event);
}

}  // namespace temparix
