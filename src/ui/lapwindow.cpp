#include "ui/lapwindow.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace temparix {

namespace {

// The filter as the dialog offers it: captions, patterns and order fixed.
const QStringList kFilters = {QStringLiteral("Exceldateien (*.csv)"),
                              QStringLiteral("Textdateien (*.txt)"),
                              QStringLiteral("Alle Dateien (*.*)")};

LapWindow::Choice AskForFile(QWidget* parent, const QString& initialName, int filterIndex) {
    QFileDialog dialog(parent, QString::fromLatin1(kLapFileTitle), initialName,
                       kFilters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectNameFilter(kFilters.value(filterIndex - 1));
    LapWindow::Choice choice;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return choice;
    choice.name = dialog.selectedFiles().first();
    choice.filterIndex = static_cast<int>(kFilters.indexOf(dialog.selectedNameFilter())) + 1;
    if (choice.filterIndex < 1) choice.filterIndex = 3;
    return choice;
}

LapWindow::Chooser& CurrentChooser() {
    static LapWindow::Chooser chooser = AskForFile;
    return chooser;
}

}  // namespace

void LapWindow::SetChooser(Chooser chooser) {
    CurrentChooser() = chooser ? std::move(chooser) : Chooser(AskForFile);
}

LapWindow::LapWindow(const LapList& laps, std::string& lastFileName, QWidget* owner)
    : QWidget(owner, Qt::Window), laps_(laps), lastFileName_(lastFileName) {
    setObjectName(QStringLiteral("Form4"));
    list_ = new QPlainTextEdit(this);
    list_->setObjectName(QStringLiteral("suiMemo1"));
    list_->setReadOnly(true);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    list_->setTabStopDistance(list_->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName(QStringLiteral("suiButton1"));
    saveButton_ = new QPushButton(this);
    saveButton_->setObjectName(QStringLiteral("suiButton2"));
    clearButton_ = new QPushButton(this);
    clearButton_->setObjectName(QStringLiteral("suiButton3"));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
    connect(saveButton_, &QPushButton::clicked, this, &LapWindow::Save);
    connect(clearButton_, &QPushButton::clicked, this, [this] {
        if (onClear) onClear();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closeButton_);
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(clearButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(380, 240);
    Retranslate();
}

void LapWindow::Retranslate() {
    setWindowTitle(tr("Zwischenzeiten"));
    closeButton_->setText(tr("Schließen"));
    saveButton_->setText(tr("Speichern"));
    clearButton_->setText(tr("Zeiten löschen"));
}

void LapWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void LapWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    closeButton_->setFocus();
}

void LapWindow::Refresh() {
    const auto& lines = laps_.lines();
    if (static_cast<int>(lines.size()) < shownLines_) {
        list_->clear();
        shownLines_ = 0;
    }
    // Only the new lines go in, so a long list does not grow slower per lap.
    for (size_t i = shownLines_; i < lines.size(); ++i)
        list_->appendPlainText(QString::fromStdString(LapList::Text(lines[i])));
    shownLines_ = static_cast<int>(lines.size());
    list_->verticalScrollBar()->setValue(list_->verticalScrollBar()->maximum());
}

QString LapWindow::text() const {
    return list_->toPlainText();
}

void LapWindow::Save() {
    const Choice choice =
        CurrentChooser()(this, QString::fromStdString(LapFileInitialName(lastFileName_)),
                         LapFileFilterIndex(lastFileName_));
    if (!choice.name.isEmpty()) {
        if (auto error =
                SaveLapList(laps_, choice.name.toStdString(), choice.filterIndex, lastFileName_);
            error && onError)
            onError(QString::fromStdString(*error));
    }
    if (onFocusClock) onFocusClock();
}

}  // namespace temparix
