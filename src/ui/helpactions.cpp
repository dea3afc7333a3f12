#include "ui/helpactions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "log/eventlog.h"
#include "session/clocksession.h"
#include "session/language.h"
#include "ui/dialogs.h"

namespace temparix {

HelpActions::HelpActions(QWidget& owner, ClockSession& session, QString programDir, ShowInfo info)
    : owner_(owner),
      session_(session),
      programDir_(std::move(programDir)),
      info_(std::move(info)) {}

void HelpActions::ShowHelp() {
    // The section's anchor in the active language's manual.
    ShowHelpAt(Keys::tr("bedienung"));
}

void HelpActions::ShowHelpAt(const QString& section) {
    // The manual of the active language beside the program; a missing page
    // or browser is no error worth a box, but the log says what was asked for.
    const QString page = programDir_ + QLatin1Char('/') + Keys::tr("Temparix.chm");
    QUrl url = QUrl::fromLocalFile(page);
    if (!section.isEmpty()) url.setFragment(section);
    if (!QFileInfo::exists(page)) {
        session_.Log("Help: no file " + page.toStdString());
    } else if (!Dialogs::OpenUrl(url)) {
        session_.Log("Help: nothing opens " + url.toString().toStdString());
    }
}

void HelpActions::OpenForum() {
    if (!Dialogs::OpenUrl(QUrl(QString::fromLatin1(kForumAddress))))
        Dialogs::ShowError(&owner_, QStringLiteral("Fehler"),
                           QStringLiteral("Error ShellExecuteEx"));
}

void HelpActions::UpToDate() {
    info_(Keys::tr("Es gibt zur Zeit keine aktuellere Version."));
}

void HelpActions::UpdateFailed(const std::string& reason) {
    info_(QCoreApplication::translate("temparix::MainWindow", "Fehler: %1")
              .arg(QString::fromStdString(reason)));
}

void HelpActions::OfferNewerVersion(const std::string& version) {
    // The version goes in as text: nothing in it is read as a format.
    QString text = Keys::tr("T5");
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0) text.replace(at, 2, QString::fromStdString(version));
    if (Dialogs::AskQuestion(&owner_, text) != Dialogs::Yes) return;
    const std::string page = session_.UpdateServer() + "/download/";
    if (!Dialogs::OpenUrl(QUrl(QString::fromStdString(page))))
        Dialogs::ShowError(&owner_, QStringLiteral("Error"),
                           QStringLiteral("Error ShellExecuteEx"));
}

}  // namespace temparix
