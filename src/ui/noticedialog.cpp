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
    f.setPixelSize(13);
    text_->setFont(f);
    neverAgain_ = new QCheckBox(this);
    neverAgain_->setObjectName(QStringLiteral("suiCheckBox1"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("suiButton1"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(neverAgain_);
    bottom->addStretch();
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(bottom);
    resize(383, 177);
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
    return neverAgain_->isChecked();
}

void NoticeDialog::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && onHelp)
        onHelp();
    else
        QDialog::keyReleaseEvent(event);
}

}  // namespace temparix
