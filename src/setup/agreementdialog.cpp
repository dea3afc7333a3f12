/*
 * Shows a licence text in a read-only box and closes as accepted only when the check box is
 * ticked. The constructor builds the widgets and loads the text for the chosen agreement and
 * language; Ok then decides between accepting and showing a notice, while cancelling rejects
 * directly.
 */
#include "setup/agreementdialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup/setuplanguage.h"
#include "setup/setuptexts.h"

namespace temparix::setup {

AgreementDialog::AgreementDialog(int agreement, bool english, QWidget* owner)
    : QDialog(owner), english_(english) {
    setObjectName(QStringLiteral("Form5"));
    resize(524, 383);
    // QT_TRANSLATE_NOOP only marks the German literal for extraction; the text shown is what
    // SetupTr returns for it.
    setWindowTitle(SetupTr(QT_TRANSLATE_NOOP("Setup", "Lizenzvereinbarung"), english));
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    accept_ = new QCheckBox(
        SetupTr(QT_TRANSLATE_NOOP("Setup", "Ich akzeptiere die Lizenzvereinbarung"), english),
        this);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* cancel = new QPushButton(SetupTr(QT_TRANSLATE_NOOP("Setup", "Abbrechen"), english), this);
    // Goes to the dialog's own Ok rather than to accept, so that the check box is tested first.
    connect(ok, &QPushButton::clicked, this, &AgreementDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(accept_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);

    const std::string body = AgreementText(agreement, english);
    // The dialog is not on screen yet, so the message belongs to the owner. Construction then goes
    // on with an empty text box.
    if (body.empty())
        QMessageBox::information(owner, SetupTr(QT_TRANSLATE_NOOP("Setup", "Notiz"), english),
                                 QStringLiteral("Error: 0 Bytes in Stringtable"));
    // The limit of 20000 counts bytes of the std::string, not characters, and is applied before
    // AgreementLines processes the text.
    text_->setPlainText(QString::fromStdString(AgreementLines(body.substr(0, 20000))));
}

void AgreementDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on the owner's frame at each show; at 524 by 383 the top left corner lies 262 left
    // of and 191 above the centre. Without an owner the position is left alone.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

QString AgreementDialog::text() const {
    return text_->toPlainText();
}

void AgreementDialog::Ok() {
    if (accept_->isChecked()) {
        accept();
        return;
    }
    // Reached only with the box unticked; the dialog stays open afterwards, so the user can still
    // tick it or cancel.
    QMessageBox::information(
        this, SetupTr(QT_TRANSLATE_NOOP("Setup", "Notiz"), english_),
        SetupTr(QT_TRANSLATE_NOOP("Setup",
                                  "Die Software kann nicht installiert werden, weil Sie die "
                                  "Lizenzvereinbarung nicht akzeptiert haben."),
                english_));
}

}  // namespace temparix::setup
