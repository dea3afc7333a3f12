/*
 * Lets the user choose a key and a mix of Shift, Ctrl and Alt, and hands the choice back as a
 * KeyCombination. The constructor fills the list from KeyNameTable and wires the controls; Pick
 * loads the current combination, runs the dialog and returns what the accept handler left in
 * picked_. Since one dialog serves repeated calls, Pick sets the controls and picked_ afresh each
 * time.
 */
#include "ui/hotkeydialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "inputs/hotkeytext.h"
#include "ui/dialogs.h"

namespace temparix {

HotkeyDialog::HotkeyDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form6"));
    keys_ = new QComboBox(this);
    keys_->setObjectName(QStringLiteral("ComboBox1"));
    keys_->setMaxVisibleItems(15);
    // A list, not the style's menu of every key around the current one, so
    // the 15 rows hold in every skin.
    keys_->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // Row 0 must stay the entry for no key: Retranslate renames it by position and Pick falls back
    // to it.
    keys_->addItem(QString(), 0);  // "Kein Hotkey", named in Retranslate
    for (const auto& [code, name] : KeyNameTable())
        keys_->addItem(QString::fromStdString(name), static_cast<int>(code));
    keys_->setCurrentIndex(-1);
    shift_ = new QCheckBox(this);
    control_ = new QCheckBox(this);
    alt_ = new QCheckBox(this);
    cancel_ = new QPushButton(this);
    accept_ = new QPushButton(this);
    accept_->setDefault(true);
    // A change to the key or a modifier makes the accept button usable; Pick disables it again
    // after loading its values.
    auto enable = [this] { accept_->setEnabled(true); };
    connect(keys_, &QComboBox::currentIndexChanged, this, enable);
    for (QCheckBox* b : {shift_, control_, alt_}) connect(b, &QCheckBox::toggled, this, enable);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(accept_, &QPushButton::clicked, this, [this] {
        // The key is looked up by the name on show, and the modifiers are joined as bits: Shift
        // and Alt ticked give kModShift | kModAlt.
        picked_ = KeyCombination{KeyCodeOfName(keys_->currentText().toStdString()),
                                 (shift_->isChecked() ? kModShift : 0) |
                                     (control_->isChecked() ? kModControl : 0) |
                                     (alt_->isChecked() ? kModAlt : 0)};
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keys_);
    for (QCheckBox* b : {shift_, control_, alt_}) layout->addWidget(b);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(accept_);
    layout->addLayout(buttons);
    Retranslate();
}

// A value other than kModShift or kModControl gives the Alt box.
QCheckBox* HotkeyDialog::box(int32_t modifier) const {
    return modifier == kModShift ? shift_ : modifier == kModControl ? control_ : alt_;
}

void HotkeyDialog::Retranslate() {
    setWindowTitle(tr("Hotkey einstellen"));
    keys_->setItemText(0, tr("Kein Hotkey"));
    shift_->setText(tr("Umschalt (Shift)"));
    control_->setText(tr("Steuerung (Ctrl)"));
    alt_->setText(tr("Alt"));
    cancel_->setText(tr("Abbrechen"));
    accept_->setText(tr("Übernehmen"));
}

void HotkeyDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

std::optional<KeyCombination> HotkeyDialog::Pick(KeyCombination current) {
    // Cleared first, so that a cancelled dialog returns nothing even after an earlier call was
    // accepted.
    picked_.reset();
    shift_->setChecked(current.modifiers & kModShift);
    control_->setChecked(current.modifiers & kModControl);
    alt_->setChecked(current.modifiers & kModAlt);
    // A key without a name shows "Kein Hotkey" rather than an earlier pick.
    const int entry =
        keys_->findText(QString::fromStdString(HotkeyText(current.key, 0)), Qt::MatchExactly);
    // findText gives -1 for no match and row 0 is no key, so only a row above 0 counts as found.
    keys_->setCurrentIndex(current.key != 0 && entry > 0 ? entry : 0);
    // Has to come after the loading above, whose change signals enable the button.
    accept_->setEnabled(false);
    adjustSize();
    Dialogs::CentreOnOwner(*this);
    Dialogs::Exec(*this);
    return picked_;
}

}  // namespace temparix
