/*
 * Lets the user enter the link of another clock and judges it while it is typed. Editing the field
 * only parses the text again for the verdict line; the setting changes in Apply, which tells the
 * host when the stored text differs from loaded_. The status line comes from the host and not from
 * the field, so typing does not alter it.
 */
#include "ui/settings/stationpage.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "session/settingshost.h"
#include "settings/stationlink.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

StationPage::StationPage(SettingsDialog& d) : SettingsPage("TabSheet12", d) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    Text(page, col,
         QT_TRANSLATE_NOOP("Settings",
                           "Als Station einer anderen Uhr: ihr Link zum Bedienen "
                           "(wie ihre Seite \"Live-Ansicht\" ihn zeigt):"));
    link_ = new QLineEdit(page);
    link_->setObjectName(QStringLiteral("StationOf"));
    link_->setPlaceholderText(QStringLiteral("http://HOST:PORT/?token=…"));
    col->addWidget(link_);
    Watch(link_);
    QObject::connect(link_, &QLineEdit::textChanged, this, [this] { ShowVerdict(); });
    verdict_ = new QLabel(page);
    verdict_->setObjectName(QStringLiteral("StationVerdict"));
    verdict_->setWordWrap(true);
    col->addWidget(verdict_);
    col->addSpacing(8);
    status_ = new QLabel(page);
    status_->setObjectName(QStringLiteral("StationStatus"));
    status_->setWordWrap(true);
    col->addWidget(status_);
    col->addStretch();
    // The status can change with no input on this page, so it is asked for again on a timer; the
    // verdict depends on the field's text and follows textChanged.
    RefreshWhileShown([this] { ShowStatus(); });
}

void StationPage::Load(const Settings& s) {
    loaded_ = s.stationOf;
    // setText emits textChanged only when the text differs, so loading an empty link into the new,
    // empty field would leave the verdict blank without the explicit call below.
    link_->setText(QString::fromStdString(s.stationOf));
    ShowVerdict();
    ShowStatus();
}

void StationPage::Apply(Settings& s) {
    // Kept as typed when it is no link (the verdict says why); a link in the
    // form the clock's page gives it.
    const std::string text = link_->text().trimmed().toStdString();
    const std::optional<StationLink> link = ParseStationLink(text);
    s.stationOf = link ? StationLinkText(*link) : text;
    // A second Apply with the same text ends here, because loaded_ then holds the stored form;
    // StationChanged is not called again.
    if (s.stationOf == loaded_) return;
    loaded_ = s.stationOf;
    host().StationChanged();
    ShowStatus();
}

void StationPage::Retranslate() {
    ShowVerdict();
    ShowStatus();
}

void StationPage::ShowVerdict() {
    const std::string text = link_->text().trimmed().toStdString();
    if (text.empty()) {
        verdict_->setText(
            Said(QT_TRANSLATE_NOOP("Settings", "Keine Station: diese Uhr zählt selbst.")));
        return;
    }
    std::string why;
    const std::optional<StationLink> link = ParseStationLink(text, &why);
    if (!link) {
        verdict_->setText(Said(QT_TRANSLATE_NOOP("Settings", "Kein Link einer Uhr: %1."))
                              .arg(QString::fromStdString(why)));
        return;
    }
    // A host with colons is an IPv6 address, held without brackets. They are added to keep its
    // colons apart from the port: ::1 with port 8080 shows as [::1]:8080.
    const bool v6 = link->host.find(':') != std::string::npos;
    const QString host = QString::fromStdString(v6 ? "[" + link->host + "]" : link->host);
    verdict_->setText(Said(QT_TRANSLATE_NOOP("Settings",
                                             "Station der Uhr %1:%2: sie zeigt deren Zeit und "
                                             "schickt jeden Befehl dorthin."))
                          .arg(host)
                          .arg(link->port));
}

void StationPage::ShowStatus() {
    const QString status = host().StationStatus();
    // An empty status clears the line, so the prefix does not stand there alone.
    status_->setText(status.isEmpty()
                         ? QString()
                         : Said(QT_TRANSLATE_NOOP("Settings", "Stand: %1")).arg(status));
}

}  // namespace temparix
