#include "setup/uninstallwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "setup/setupstore.h"
#include "setup/uninstaller.h"

namespace temparix::setup {

UninstallWindow::UninstallWindow(std::string product, std::string self, SetupPlaces places)
    : product_(std::move(product)), self_(std::move(self)), places_(std::move(places)) {
    setObjectName(QStringLiteral("Form4"));
    setFixedSize(354, 127);
    folder_ = self_.substr(0, self_.find_last_of('/'));
    {
        // German only when the stored language says so exactly; English otherwise.
        english_ = ReadLanguage(places_) != "deutsch";
    }
    status_ = new QLabel(this);
    ui_ = std::make_unique<QtSetupUi>(this, status_, nullptr, english_);
    auto t = [this](const char* german) { return QString::fromStdString(ui_->Text(german)); };
    setWindowTitle(QString::fromStdString(product_) + QStringLiteral(" - UnSetup [Setup V 2.1.0]"));
    auto* frame = new QGroupBox(QStringLiteral(" UnSetup "), this);
    begin_ = new QPushButton(t(QT_TRANSLATE_NOOP("Setup", "Deinstallation beginnen")), frame);
    cancel_ = new QPushButton(t(QT_TRANSLATE_NOOP("Setup", "Abbrechen")), frame);
    status_->setParent(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(begin_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(buttons);
    inner->addWidget(status_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    connect(begin_, &QPushButton::clicked, this, &UninstallWindow::RunUninstallation);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void UninstallWindow::RunUninstallation() {
    Uninstall(product_, folder_, places_, *ui_);
    // A second run cannot be started; the other button stays connected to close and only changes
    // its caption.
    begin_->setEnabled(false);
    cancel_->setText(QString::fromStdString(ui_->Text(QT_TRANSLATE_NOOP("Setup", "Schliessen"))));
    done_ = true;
}

void UninstallWindow::closeEvent(QCloseEvent* event) {
    if (done_) StartSelfDeletion(self_);
    event->accept();
    // The temporary copy waits for this process to end before it deletes anything, so the event
    // loop must stop here.
    QCoreApplication::exit(0);
}

}  // namespace temparix::setup
