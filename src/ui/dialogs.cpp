/*
 * Opens the program's message boxes and choosers, or hands the request to a replacement when one
 * is set. The replacements are process-wide and are looked up at each call. Information and error
 * boxes go through ShowOnce, which drops a repeat of a box that is open or waiting and can put the
 * box off to the event loop. Questions and choosers skip that path and run at once, because the
 * caller waits for their answer.
 */
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <algorithm>

#include "session/language.h"

namespace temparix {

// The static is created on first use, and the reference lets the setter and the readers share it.
// An empty function means that real windows open; the runner and the picker follow the same
// pattern.
Dialogs::Responder& Dialogs::CurrentResponder() {
    static Responder responder;
    return responder;
}

void Dialogs::SetResponder(Responder responder) {
    CurrentResponder() = std::move(responder);
}

Dialogs::Runner& Dialogs::CurrentRunner() {
    static Runner runner;
    return runner;
}

void Dialogs::SetRunner(Runner runner) {
    CurrentRunner() = std::move(runner);
}

// Needs the dialog's final size, so it belongs after the layout. With the owner's centre at (400,
// 300), a dialog of 200x100 goes to (300, 250). Without a parent the position is left alone.
void Dialogs::CentreOnOwner(QDialog& dialog) {
    if (QWidget* owner = dialog.parentWidget())
        dialog.move(owner->frameGeometry().center() -
                    QPoint(dialog.width() / 2, dialog.height() / 2));
}

Dialogs::UrlOpener& Dialogs::CurrentOpener() {
    static UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// An empty opener brings the desktop's back instead of being stored, which is why OpenUrl can call
// the current one without testing it.
void Dialogs::SetUrlOpener(UrlOpener opener) {
    CurrentOpener() =
        opener ? std::move(opener)
               : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

bool Dialogs::OpenUrl(const QUrl& url) {
    return CurrentOpener()(url);
}

// The runner's number stands in for the dialog's result code, so it must be QDialog::Accepted for
// the choosers below to take over a value.
int Dialogs::Exec(QDialog& dialog) {
    if (CurrentRunner()) return CurrentRunner()(dialog);
    return dialog.exec();
}

// Up to 1023 bytes of UTF-8 pass unchanged. Longer text is cut at byte 1023, moved back while that
// byte continues a character: if a two-byte letter fills bytes 1022 and 1023, the cut falls at
// 1022 and the letter is dropped whole.
QString Dialogs::Cut(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() < kTextSize) return text;
    int end = kTextSize - 1;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    return QString::fromUtf8(bytes.left(end));
}

namespace {
QSet<QString>& BoxesShown() {
    static QSet<QString> shown;
    return shown;
}
// The kind is part of the key, so an error and an information with the same words do not block
// each other. The buttons are not part of it.
QString CauseOf(const BoxRequest& request) {
    return QString::number(request.kind) + QLatin1Char('\n') + request.caption + QLatin1Char('\n') +
           request.text;
}
}  // namespace

// A true result obliges the caller to call Release with an equal request, or this box stays
// blocked for the rest of the run.
bool Dialogs::Claim(const BoxRequest& request) {
    const QString cause = CauseOf(request);
    if (BoxesShown().contains(cause)) return false;
    BoxesShown().insert(cause);
    return true;
}

void Dialogs::Release(const BoxRequest& request) {
    BoxesShown().remove(CauseOf(request));
}

void Dialogs::ShowOnce(QWidget* parent, const BoxRequest& request,
                       const std::function<void(QWidget*)>& show) {
    // Claimed before the choice between now and later, so repeats are dropped while the first box
    // is still waiting. An open box runs its own event loop, from which the same message can be
    // raised again.
    if (!Claim(request)) return;
    if (!Deferral::active()) {
        show(parent);
        Release(request);
        return;
    }
    // The pointer turns null when the owner is destroyed. hadOwner tells that case from a call
    // that had no parent to begin with, where the box is still shown. Request and show are copied
    // into the lambda because the caller's references may be gone when it runs, and Release
    // follows even when the box is skipped.
    QPointer<QWidget> owner(parent);
    QMetaObject::invokeMethod(
        qApp,
        [owner, hadOwner = parent != nullptr, request, show] {
            if (!hadOwner || owner) show(owner);
            Release(request);
        },
        Qt::QueuedConnection);
}

void Dialogs::ShowMessageText(QWidget* parent, const QString& text, ModalHold modal) {
    BoxRequest request{
        BoxRequest::Information, QStringLiteral("Information"), Cut(text), {QStringLiteral("Ok")}};
    // The flag is the owner's: a box whose owner has gone is not shown at all.
    ShowOnce(parent, request,
             [request, modal](QWidget* owner) { ShowInformation(owner, request, modal); });
}

void Dialogs::ShowInformation(QWidget* parent, const BoxRequest& request, const ModalHold& modal) {
    QApplication::beep();
    // Taken when the box is about to open, not while it waits in the queue, and held until this
    // function returns, after the box has closed or the responder has answered.
    const std::shared_ptr<void> held = modal ? modal() : nullptr;
    if (CurrentResponder()) {
        CurrentResponder()(request);
    } else {
        QMessageBox box(QMessageBox::Information, request.caption, request.text,
                        QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("suiMessageDialog1"));
        box.addButton(request.buttons[0], QMessageBox::AcceptRole);
        box.exec();
    }
}

void Dialogs::ShowError(QWidget* parent, const QString& caption, const QString& text) {
    const BoxRequest request{BoxRequest::Error, caption, Cut(text), {QStringLiteral("OK")}};
    ShowOnce(parent, request, [request](QWidget* owner) { ShowErrorBox(owner, request); });
}

void Dialogs::ShowErrorBox(QWidget* parent, const BoxRequest& request) {
    if (CurrentResponder()) {
        CurrentResponder()(request);
        return;
    }
    QMessageBox::critical(parent, request.caption, request.text, QMessageBox::Ok);
}

int Dialogs::AskCloseWhileClientsHold(QWidget* parent) {
    return AskWarning(
        parent, QStringLiteral("Warnung des COM-Servers"),
        QStringLiteral("Diese Anwendung enthält noch aktive COM-Objekte.Mindestens ein Client "
                       "verweist noch auf diese Objekte,so dass manuelles Schließen dieser "
                       "Anwendung dazu führen könnte, dass die Client-Anwendungen nicht "
                       "korrekt funktionieren.\r\n\r\nSind Sie sicher, dass Sie diese "
                       "Anwendung schließen möchten?"));
}

int Dialogs::AskWarning(QWidget* parent, const QString& caption, const QString& text) {
    BoxRequest request{
        BoxRequest::Warning, caption, text, {QStringLiteral("Yes"), QStringLiteral("No")}};
    if (CurrentResponder()) return CurrentResponder()(request);
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    // Translates Qt's button value into the Answer of this class; whatever is not Yes counts as
    // No.
    return box.exec() == QMessageBox::Yes ? Yes : No;
}

int Dialogs::AskRestore(QWidget* parent, const QString& text) {
    BoxRequest request{BoxRequest::Question,
                       Keys::tr("Sitzung wiederherstellen"),
                       Cut(text),
                       {Keys::tr("Wiederherstellen"), Keys::tr("Nicht wiederherstellen")}};
    if (CurrentResponder()) return CurrentResponder()(request);
    QMessageBox box(QMessageBox::Question, request.caption, request.text, QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("restoreSessionDialog"));
    QPushButton* yes = box.addButton(request.buttons[0], QMessageBox::YesRole);
    QPushButton* no = box.addButton(request.buttons[1], QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and closing the window decline, while Enter accepts through the default button.
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // These buttons are made from texts, so exec returns no standard button value to compare; the
    // clicked button itself is compared instead.
    return box.clickedButton() == yes ? Yes : No;
}

int Dialogs::AskQuestion(QWidget* parent, const QString& text) {
    BoxRequest request{BoxRequest::Question,
                       Keys::tr("Frage"),
                       Cut(text),
                       {Keys::tr("Ja"), Keys::tr("Nein"), Keys::tr("Abbrechen")}};
    if (CurrentResponder()) return CurrentResponder()(request);
    QMessageBox box(QMessageBox::Information, request.caption, request.text, QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("suiMessageDialog1"));
    QPushButton* yes = box.addButton(request.buttons[0], QMessageBox::YesRole);
    QPushButton* no = box.addButton(request.buttons[1], QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(request.buttons[2], QMessageBox::RejectRole);
    // Escape and closing the window count as Cancel, so dismissing the question is not mistaken
    // for No.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return Yes;
    if (box.clickedButton() == no) return No;
    return Cancel;
}

Dialogs::Picker& Dialogs::CurrentPicker() {
    static Picker picker;
    return picker;
}

void Dialogs::SetPicker(Picker picker) {
    CurrentPicker() = std::move(picker);
}

namespace {

// Gives the access key in lower case, or a null character if there is none. In "A && &B" the
// doubled ampersand is skipped as a pair and the result is b; an ampersand at the very end has no
// letter after it and is not read.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toLower();
        ++i;  // "&&" is a plain ampersand
    }
    return {};
}

QString TextOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

void SetTextOf(QWidget* w, const QString& text) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
}

// Some translations of the colour chooser give two fields one access key
// (German: "&Helligkeit" and "&HTML"): the HTML field keeps it, the other
// moves to a letter of its own.
void MakeMnemonicsUnique(QWidget* dialog) {
    QList<QWidget*> owners;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (!MnemonicOf(TextOf(w)).isNull()) owners << w;
    // Letters go to whoever comes first in the list, so moving the HTML field to the front lets it
    // keep its own. The stable form leaves the others in their order.
    std::stable_partition(owners.begin(), owners.end(), [](QWidget* w) {
        return QString(TextOf(w)).remove(QLatin1Char('&')).startsWith(QLatin1String("HTML"));
    });
    QSet<QChar> used;
    for (QWidget* w : owners) {
        const QString text = TextOf(w);
        const QChar letter = MnemonicOf(text);
        if (!used.contains(letter)) {
            used.insert(letter);
            continue;
        }
        // Takes the first letter not yet used: with h gone, "&Helligkeit" becomes "H&elligkeit" if
        // e is free. A later field that wanted e then moves in turn. If no letter is free, the
        // text stays as it is.
        QString plain = text;
        plain.remove(QLatin1Char('&'));
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const QChar c = plain[i].toLower();
            if (!c.isLetter() || used.contains(c)) continue;
            used.insert(c);
            SetTextOf(w, plain.left(i) + QLatin1Char('&') + plain.mid(i));
            break;
        }
    }
}

}  // namespace

// Qt's own choosers, not the desktop's: they wear the program's skin and language.
bool Dialogs::PickColour(QWidget* parent, QColor& colour) {
    // The picker writes straight into the caller's colour; the file argument is there just to fit
    // the shared signature.
    if (CurrentPicker()) {
        QString unused;
        return CurrentPicker()(PickRequest{PickRequest::Colour, {}, {}, 0, {}}, colour, unused);
    }
    // Opens on the caller's colour, which stays untouched if the dialog is cancelled.
    QColorDialog dialog(colour, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    MakeMnemonicsUnique(&dialog);
    if (Exec(dialog) != QDialog::Accepted) return false;
    colour = dialog.currentColor();
    return true;
}

bool Dialogs::PickFile(QWidget* parent, const PickRequest& request, QString& file) {
    if (CurrentPicker()) {
        QColor unused;
        return CurrentPicker()(request, unused, file);
    }
    QFileDialog dialog(parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    // An index outside the list is ignored, and the dialog keeps its own initial filter.
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog.selectNameFilter(request.filters[request.selectedFilter]);
    // The path is split so that the chooser opens in its folder with the name already filled in.
    if (!request.start.isEmpty()) {
        const QFileInfo start(request.start);
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    file = dialog.selectedFiles().constFirst();
    return true;
}

}  // namespace temparix
