/*
 * Builds the information dialog and keeps its texts current. The constructor creates the widgets
 * and lays them out, Retranslate fills the texts that depend on the language, and ShowAbout
 * refreshes the lines before it runs the dialog. The frequency is fixed at construction, while the
 * display line comes from the platformLine callback whenever the texts are set.
 */
#include "ui/aboutbox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/appicon.h"
#include "ui/dialogs.h"

namespace temparix {

AboutBox::AboutBox(long long counterFrequency, QWidget* owner)
    : QDialog(owner), frequency_(counterFrequency) {
    setObjectName(QStringLiteral("InfoForm"));
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("Image1"));
    icon_->setPixmap(AppIcon().pixmap(64, 64));
    icon_->setAlignment(Qt::AlignCenter);
    program_ = new QLabel(QStringLiteral("Temparix"), this);
    program_->setObjectName(QStringLiteral("Programm"));
    QFont f = program_->font();
    f.setBold(true);
    // A size in pixels keeps the name at the same height whatever the screen's font resolution.
    f.setPixelSize(13);
    program_->setFont(f);
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("Version"));
    frequencyLabel_ = new QLabel(this);
    frequencyLabel_->setObjectName(QStringLiteral("Label6"));
    platformLabel_ = new QLabel(this);
    platformLabel_->setObjectName(QStringLiteral("platformLine"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("Button1"));
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // The three lines stand together in the middle of the box, the button
    // below them at a size a finger or a mouse finds at once.
    version_->setContentsMargins(0, 2, 0, 0);
    frequencyLabel_->setContentsMargins(0, 14, 0, 0);
    close_->setMinimumSize(110, 30);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(4);
    layout->addStretch(1);
    layout->addWidget(icon_);
    layout->addStretch(1);
    for (QLabel* l : {program_, version_, frequencyLabel_, platformLabel_}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    // Spare height is shared 1:1:4 among the stretches: of 60 spare pixels, 10 go above the icon,
    // 10 below it and 40 between the lines and the button.
    layout->addStretch(4);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close_);
    bottom->addStretch();
    layout->addLayout(bottom);
    resize(411, 274);
    // Needs the labels and the button to exist. platformLine cannot be set yet, so the display
    // line starts empty, and the version stays blank until ShowAbout.
    Retranslate();
}

QString AboutBox::frequencyLine() const {
    // The translation carries the number's place as "%lld"; it is filled as
    // plain text, never used as a format.
    QString line = tr("Frequenz: %lld Ticks/Sekunde");
    // With a frequency of 10000000 the German line reads "Frequenz: 10000000 Ticks/Sekunde". A
    // translation without "%lld" is shown unchanged.
    return line.replace(QStringLiteral("%lld"), QString::number(frequency_));
}

void AboutBox::Retranslate() {
    setWindowTitle(QStringLiteral("Info"));
    frequencyLabel_->setText(frequencyLine());
    // Calling an empty std::function throws, so a box without the callback gets an empty line
    // instead.
    platformLabel_->setText(platformLine ? platformLine() : QString());
    close_->setText(tr("Schließen"));
}

void AboutBox::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Qt sends this event when a translator is installed or removed, so an open box changes
    // language at once.
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

bool AboutBox::OpenWebAddress(QWidget* parent, const QString& address) {
    if (Dialogs::OpenUrl(QUrl(address))) return true;
    Dialogs::ShowError(parent, QStringLiteral("Error"), QStringLiteral("Error ShellExecuteEx"));
    // The user has already seen the message by now; the result merely tells the caller.
    return false;
}

void AboutBox::ShowAbout() {
    program_->setText(QStringLiteral("Temparix"));
    version_->setText(QStringLiteral("V 8.15.4"));
    frequencyLabel_->setText(frequencyLine());
    platformLabel_->setText(platformLine ? platformLine() : QString());
    Dialogs::CentreOnOwner(*this);
    Dialogs::Exec(*this);
}

}  // namespace temparix
