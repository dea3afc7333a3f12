/*
 * Lets the user pick a time from four lists: hours, minutes, seconds and hundredths. Pick turns
 * the given time into one entry index per list, runs the dialog modally and, if the choice was
 * accepted, turns the indexes back into a time. The button's handler and Pick share accepted_,
 * which tells acceptance from every other way of closing.
 */
#include "ui/presetdialog.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs.h"

namespace temparix {

PresetDialog::PresetDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form5"));
    auto* row = new QHBoxLayout;
    // This order is relied on elsewhere: Retranslate and Pick address the lists by the same
    // positions, 0 for hours to 3 for hundredths.
    const PresetList kinds[4] = {PresetList::Hours, PresetList::Minutes, PresetList::Seconds,
                                 PresetList::Hundredths};
    const char* separators[3] = {":", ":", ","};
    for (int i = 0; i < 4; ++i) {
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("suiComboBox%1").arg(i + 1));
        list->setEditable(false);  // a choice from the entries only
        const int count = PresetListSize(kinds[i]);
        // Hours are padded to three digits, the others to two, so 7 reads "007" or "07". Entries
        // start at 0, which makes an entry's index equal to the number it shows.
        const int width = i == 0 ? 3 : 2;
        for (int n = 0; n < count; ++n)
            list->addItem(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
        list->setMaxVisibleItems(20);
        lists_[i] = list;
        row->addWidget(list);
        // There is one separator fewer than lists, so the last list gets none; the row then reads
        // like 000:00:00,00.
        if (i < 3) row->addWidget(new QLabel(QLatin1String(separators[i]), this));
    }
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("suiButton1"));
    accept_ = new QPushButton(this);
    accept_->setObjectName(QStringLiteral("suiButton2"));
    accept_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The flag is set before accept() ends the modal run, because Pick looks at it as soon as that
    // run returns.
    connect(accept_, &QPushButton::clicked, this, [this] {
        accepted_ = true;
        accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(accept_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    Retranslate();
}

void PresetDialog::Retranslate() {
    setWindowTitle(tr("Vorgabe"));
    lists_[0]->setToolTip(tr("Stunden"));
    lists_[1]->setToolTip(tr("Minuten"));
    lists_[2]->setToolTip(tr("Sekunden"));
    lists_[3]->setToolTip(tr("Hundertstel Sekunden"));
    cancel_->setText(tr("Abbrechen"));
    accept_->setText(tr("Übernehmen"));
}

void PresetDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

// On false the caller's time is left untouched; it is written only after acceptance.
bool PresetDialog::Pick(PresetTime& time) {
    const PresetSelection selection = PresetSelectionFor(time);
    for (int i = 0; i < 4; ++i) lists_[i]->setCurrentIndex(selection.entries[i]);
    // Cleared for every run because the dialog can be used again: a true left from an earlier run
    // would make a cancelled one count as accepted.
    accepted_ = false;
    // The size is settled before centring, since a later change of size would leave the dialog off
    // the middle.
    adjustSize();
    Dialogs::CentreOnOwner(*this);
    Dialogs::Exec(*this);
    if (!accepted_) return false;
    PresetSelection chosen;
    for (int i = 0; i < 4; ++i) chosen.entries[i] = lists_[i]->currentIndex();
    // The old time goes in beside the four indexes, so the result may depend on both.
    time = PresetAccepted(chosen, time);
    return true;
}

}  // namespace temparix
