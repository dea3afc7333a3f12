#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "session/boxdeferral.h"

class QDialog;
class QWidget;

namespace temparix {

// The information box and the question box every part of the program uses.
//
// Tests answer boxes through the seam instead of a person: while a responder
// is set, no window opens and the responder's answer is taken.
struct BoxRequest {
    enum Kind { Information, Question, Warning, Error };
    Kind kind;
    QString caption;
    QString text;
    QStringList buttons;
};

class Dialogs {
  public:
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
    using Responder = std::function<int(const BoxRequest&)>;

    // The longest text a box holds, in bytes of its 8-bit form.
    static constexpr int kTextSize = 1024;

    // Beeps and shows the text with "Information" and "Ok". `modal`, when
    // given, makes what the box holds while it is open (a modal window's scope).
    using ModalHold = std::function<std::shared_ptr<void>()>;
    static void ShowMessageText(QWidget* parent, const QString& text, ModalHold modal = {});
    // Yes, No or Cancel, with the translated "Ja", "Nein", "Abbrechen" and "Frage".
    static int AskQuestion(QWidget* parent, const QString& text);
    // Whether the session an unclean end left comes back: Yes or No.
    static int AskRestore(QWidget* parent, const QString& text);
    // The plain error box of the system with its caption and one "OK"; not
    // the skinned information box and no beep of the program's own.
    static void ShowError(QWidget* parent, const QString& caption, const QString& text);
    // A warning with Yes and No, No being the default; Yes or No.
    static int AskWarning(QWidget* parent, const QString& caption, const QString& text);
    // Closing while automation clients still hold the program's object.
    static int AskCloseWhileClientsHold(QWidget* parent);

    static void SetResponder(Responder responder);

    // While one lives, information and error boxes wait for the event loop.
    using Deferral = BoxDeferral;

    // Every modal window of the program opens through here, so tests can
    // play the user's part: while a runner is set it gets the dialog instead.
    using Runner = std::function<int(QDialog&)>;
    static int Exec(QDialog& dialog);
    static void SetRunner(Runner runner);
    static void CentreOnOwner(QDialog& dialog);

    // The colour and file choosers. Tests answer them through the picker:
    // false for a cancelled choice, else the picked value put in place.
    struct PickRequest {
        enum Kind { Colour, File } kind;
        QString title;
        QStringList filters;  // Qt's form: "Waveform-Files (*.wav)"
        int selectedFilter = 0;
        QString start;  // the file a chooser starts from
    };
    using Picker = std::function<bool(const PickRequest&, QColor& colour, QString& file)>;
    static bool PickColour(QWidget* parent, QColor& colour);
    static bool PickFile(QWidget* parent, const PickRequest& request, QString& file);
    static void SetPicker(Picker picker);

    // Opens a web address or a file in the desktop's default program;
    // tests replace the opener.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static bool OpenUrl(const QUrl& url);
    static void SetUrlOpener(UrlOpener opener);

    // The text as a fixed 1024-byte buffer would keep it: never split inside a character.
    static QString Cut(const QString& text);

  private:
    static Responder& CurrentResponder();
    static Runner& CurrentRunner();
    static UrlOpener& CurrentOpener();
    static Picker& CurrentPicker();
    // One box per cause: a box whose caption and text are already open or
    // waiting is not shown again until that one is closed.
    static bool Claim(const BoxRequest& request);
    static void Release(const BoxRequest& request);
    static void ShowInformation(QWidget* parent, const BoxRequest& request, const ModalHold& modal);
    static void ShowErrorBox(QWidget* parent, const BoxRequest& request);
    // Runs `show` now, or from the event loop while a Deferral lives; not at
    // all when `parent` is gone by then.
    static void ShowOnce(QWidget* parent, const BoxRequest& request,
                         const std::function<void(QWidget*)>& show);
};

}  // namespace temparix
