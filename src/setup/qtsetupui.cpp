/*
 * Shows the progress and questions of the setup steps in Qt widgets and message boxes. The steps
 * run on the window's thread and return to no event loop between calls, so each change is painted
 * at once. Captions pass through Text, which follows the owner's language flag.
 */
#include "setup/qtsetupui.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>

#include "setup/setuplanguage.h"

namespace temparix::setup {

// Keeps a reference to the flag, not its value, so the flag must outlive this object.
QtSetupUi::QtSetupUi(QWidget* owner, QLabel* status, QProgressBar* progress, const bool& english)
    : owner_(owner), status_(status), progress_(progress), english_(english) {}

void QtSetupUi::Status(const std::string& text) {
    if (!status_) return;
    status_->setText(QString::fromStdString(text));
    // setText alone only schedules painting, which would wait until the whole run is over.
    status_->repaint();
}

void QtSetupUi::Progress(int value) {
    if (!progress_) return;
    progress_->setValue(value);
    progress_->repaint();
}

void QtSetupUi::Note(const std::string& text) {
    QMessageBox::information(owner_,
                             QString::fromStdString(Text(QT_TRANSLATE_NOOP("Setup", "Notiz"))),
                             QString::fromStdString(text), QMessageBox::Ok);
}

// Enter answers Yes, the default button; Escape or closing the box counts as Cancel.
int QtSetupUi::Question(const std::string& text) {
    const auto answer = QMessageBox::question(
        owner_, QString::fromStdString(Text(QT_TRANSLATE_NOOP("Setup", "Frage"))),
        QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    return answer == QMessageBox::Yes ? Yes : answer == QMessageBox::No ? No : Cancel;
}

void QtSetupUi::Pause(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

std::string QtSetupUi::Text(const std::string& german) {
    return SetupTr(german.c_str(), english_).toStdString();
}

}  // namespace temparix::setup
