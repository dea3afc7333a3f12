/*
 * Lets the user switch between ten numbered profiles and save the settings under one of them. The
 * host holds the suffix of the profile in use, and the list position mirrors it: position 0 is the
 * empty suffix, positions 1 to 9 are the suffixes "1" to "9". Picking an entry runs Switch, which
 * saves, changes the suffix, loads, and has the dialog refill its pages; the button runs SaveAs.
 */
#include "ui/settings/profilespage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QLabel>

#include "session/settingshost.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

ProfilesPage::ProfilesPage(SettingsDialog& d, SettingsHost& host)
    : SettingsPage("TabSheet9", d), host_(host) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    auto* note = new QLabel(page);
    note->setObjectName(QStringLiteral("Memo2"));
    note->setWordWrap(true);
    Say(note,
        QT_TRANSLATE_NOOP(
            "Settings",
            "Ein Profil speichert alle Einstellungen der Uhr unter einem Namen. Sie können hier "
            "ein Profil wählen oder beim Aufruf der Uhr das Profil angeben, mit dem die Uhr "
            "starten soll. Sehen Sie dazu auch die Hilfeseiten (Taste F1)."));
    col->addWidget(note);
    col->addSpacing(12);
    QHBoxLayout* row = Row(col);
    Text(page, row, QT_TRANSLATE_NOOP("Settings", "Profil wählen:"));
    profile_ = new QComboBox(page);
    profile_->setObjectName(QStringLiteral("suiComboBox6"));
    profile_->addItem(QStringLiteral("Profil 0 (Standard)"));
    for (int i = 1; i <= 9; ++i) profile_->addItem(QStringLiteral("Profil %1").arg(i));
    profile_->setMaxVisibleItems(10);
    row->addWidget(profile_);
    row->addStretch();
    // Only the user's own pick switches: a selection set by the dialog does not.
    QObject::connect(profile_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (dialog_.armed() && !choosing_) Switch(index);
    });
    auto* saveProfile = new QPushButton(page);
    saveProfile->setObjectName(QStringLiteral("suiButton17"));
    Say(saveProfile, QT_TRANSLATE_NOOP("Settings", "Profil speichern"));
    QHBoxLayout* save = Row(col);
    save->addWidget(saveProfile);
    save->addStretch();
    QObject::connect(saveProfile, &QPushButton::clicked, this, [this] { SaveAs(); });
    col->addStretch();
}

void ProfilesPage::Choose(int index) {
    choosing_ = true;
    // A number outside the list, such as 12, selects nothing. The signal is emitted inside this
    // call, so choosing_ has to be set before it and cleared only after it.
    profile_->setCurrentIndex(index >= 0 && index <= 9 ? index : -1);
    choosing_ = false;
}

void ProfilesPage::Opening(const Settings&) {
    // toInt gives 0 for an empty suffix, which is just the position of the standard profile. Text
    // that is not a number also ends at 0.
    Choose(QString::fromStdString(host_.profileSuffix()).toInt());
}

void ProfilesPage::Switch(int index) {
    if (index < 0) return;
    // Saving must come before the suffix changes, since the suffix names the profile the host
    // works with; the other way round, the old settings would land in the new profile.
    if (!host_.SaveProfile()) {
        // The profile in use could not be saved: stay in it, list and all.
        Choose(QString::fromStdString(host_.profileSuffix()).toInt());
        return;
    }
    host_.SetProfileSuffix(index == 0 ? std::string() : std::to_string(index));
    host_.LoadProfile();
    // The controls still show the old profile at this point, and this call refills them from the
    // settings just loaded.
    dialog_.ProfileLoaded();
}

void ProfilesPage::SaveAs() {
    const int index = profile_->currentIndex();
    // With nothing selected the suffix stays, and the settings are saved to the profile in use.
    // Position 3 gives the suffix "3", position 0 the empty one.
    if (index >= 0) host_.SetProfileSuffix(index == 0 ? std::string() : std::to_string(index));
    host_.SaveProfile();
}

}  // namespace temparix
