/*
 * Shows each hotkey in a read-only field and changes it through the dialog's key picker. One table
 * ties a field to its two Settings members and its function, and the same index reaches the field,
 * its label and its table row. Edit() writes straight into the host's settings and tells the host
 * at once, so the page has no Apply() of its own. While the page is visible a timer keeps asking
 * the host what the desktop answered.
 */
#include "ui/settings/hotkeyspage.h"

#include <optional>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "inputs/hotkeytext.h"
#include "session/settingshost.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {
namespace {

// The page's fields in their order: the key and modifiers each sets, and
// the hotkey function it is (none for the key code sent at Start/Stop).
struct HotkeyPair {
    int32_t Settings::*key;
    int32_t Settings::*modifiers;
    std::optional<HotkeyFunction> function;
};
// Indexed by HotkeysPage::Hotkey, so the rows must stay in the enum's order: kReset is 2 and row 2
// holds the reset key. A new enum value needs a row here and an entry in the constructor's field
// list, or its field pointer stays null and Opening() dereferences it.
const HotkeyPair kPairs[HotkeysPage::kHotkeyCount] = {
    {&Settings::startStopHotkey, &Settings::startStopHotkeyModifiers, HotkeyFunction::StartStop},
    {&Settings::sendKey, &Settings::sendKeyModifiers, std::nullopt},
    {&Settings::resetHotkey, &Settings::resetHotkeyModifiers, HotkeyFunction::Reset},
    {&Settings::lapHotkey, &Settings::lapHotkeyModifiers, HotkeyFunction::Lap},
    {&Settings::transparencyHotkey, &Settings::transparencyHotkeyModifiers,
     HotkeyFunction::Transparent},
    {&Settings::copyHotkey, &Settings::copyHotkeyModifiers, HotkeyFunction::CopyTime},
};

}  // namespace

HotkeysPage::HotkeysPage(SettingsDialog& d) : SettingsPage("TabSheet4", d) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    Text(page, col,
         QT_TRANSLATE_NOOP("Settings", "Stellen Sie hier systemweite Tastenkombinationen"));
    Text(page, col, QT_TRANSLATE_NOOP("Settings", "zum Bedienen der Uhr ein:"));
    // How the keys stand where that is worth a word (the desktop binds them,
    // refused them, or has none).
    note_ = new QLabel(page);
    note_->setObjectName(QStringLiteral("hotkeyNote"));
    note_->setWordWrap(true);
    note_->hide();
    col->addWidget(note_);
    col->addSpacing(8);
    struct Field {
        Hotkey which;
        const char* field;
        const char* button;
        const char* text;
    };
    // Page order; the numbers are the functions'.
    const Field fields[] = {
        {kStartStop, "suiEdit3", "suiButton6",
         QT_TRANSLATE_NOOP("Settings", "Starten und Stoppen:")},
        {kSendKey, "suiEdit8", "suiButton16",
         QT_TRANSLATE_NOOP("Settings", "Tastencode senden bei Start/Stop:")},
        {kReset, "suiEdit4", "suiButton7", QT_TRANSLATE_NOOP("Settings", "Zurücksetzen:")},
        {kLap, "suiEdit7", "suiButton15", QT_TRANSLATE_NOOP("Settings", "Zwischenzeit nehmen:")},
        {kTransparent, "suiEdit5", "suiButton11",
         QT_TRANSLATE_NOOP("Settings", "Umschalten Transparent ja/nein:")},
        {kCopyTime, "suiEdit9", "suiButton18",
         QT_TRANSLATE_NOOP("Settings", "Zeit in die Zwischenablage übernehmen:")},
    };
    for (const Field& f : fields) {
        Text(page, col, f.text);
        QHBoxLayout* row = Row(col);
        auto* field = new QLineEdit(page);
        field->setObjectName(QLatin1String(f.field));
        field->setReadOnly(true);
        // Keeps the field out of the tab order; the button beside it is the way to change the key.
        field->setFocusPolicy(Qt::NoFocus);
        row->addWidget(field);
        QPushButton* button =
            Dots(page, row, f.button, QT_TRANSLATE_NOOP("Settings", "Hotkey wählen"));
        fields_[f.which] = field;
        // What the desktop gave the function, or why the key code cannot go out.
        auto* assigned = new QLabel(page);
        assigned->setObjectName(QStringLiteral("hotkeyAssigned%1").arg(int(f.which)));
        assigned->setWordWrap(true);
        assigned->hide();
        col->addWidget(assigned);
        assigned_[f.which] = assigned;
        if (f.which == kSendKey) sendKeyButton_ = button;
        // A copy for the click handler, which runs long after the loop variable and the local
        // array are gone.
        const Hotkey which = f.which;
        QObject::connect(button, &QPushButton::clicked, this, [this, which] { Edit(which); });
    }
    col->addStretch();
    // Created stopped; showEvent() starts it and hideEvent() stops it, so a hidden page asks
    // nothing.
    answerPoll_ = new QTimer(this);
    answerPoll_->setInterval(250);
    connect(answerPoll_, &QTimer::timeout, this, [this] { ShowDesktopAnswer(); });
}

void HotkeysPage::Opening(const Settings& s) {
    for (int i = 0; i < kHotkeyCount; ++i)
        fields_[i]->setText(
            QString::fromStdString(HotkeyText(s.*kPairs[i].key, s.*kPairs[i].modifiers)));
    ShowDesktopAnswer();
}

void HotkeysPage::showEvent(QShowEvent* event) {
    SettingsPage::showEvent(event);
    ShowDesktopAnswer();
    answerPoll_->start();
}

void HotkeysPage::hideEvent(QHideEvent* event) {
    answerPoll_->stop();
    SettingsPage::hideEvent(event);
}

// Fills the note above the fields and the label under each one. A row without a function is the
// sent key code, whose label gives the reason it is unavailable instead of an assignment. An empty
// text hides its label.
void HotkeysPage::ShowDesktopAnswer() {
    const auto show = [](QLabel* label, const QString& text) {
        // This runs four times a second while the page is shown, so a label is touched only when
        // its text differs.
        if (label->text() != text) label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    show(note_, host().HotkeysNote());
    for (int i = 0; i < kHotkeyCount; ++i)
        show(assigned_[i], kPairs[i].function ? host().HotkeyAssigned(*kPairs[i].function)
                                              : host().KeyCodeUnavailable());
    // An empty reason means the key code can be sent; with a reason given, the button that picks
    // it is disabled.
    sendKeyButton_->setEnabled(host().KeyCodeUnavailable().isEmpty());
}

void HotkeysPage::Edit(Hotkey which) {
    Settings& s = host().settings();
    const HotkeyPair pair = kPairs[which];
    const std::optional<KeyCombination> picked =
        dialog_.PickHotkey({s.*pair.key, s.*pair.modifiers});
    // Without a picked combination nothing has been touched yet: settings, field and host stay as
    // they were.
    if (!picked) return;
    dialog_.Changed();
    s.*pair.key = picked->key;
    // A sent key code of 0 drops its modifiers too, while the hotkeys keep theirs: key 0 with
    // modifiers 2 is stored as 0 and 0 for kSendKey, but as 0 and 2 for kReset.
    s.*pair.modifiers = which == kSendKey && picked->key == 0 ? 0 : picked->modifiers;
    fields_[which]->setText(QString::fromStdString(HotkeyText(s.*pair.key, s.*pair.modifiers)));
    // The sent key code has no function to register, so for it the stored values are all that
    // changes.
    if (pair.function) host().SetHotkey(*pair.function, s.*pair.key, s.*pair.modifiers);
}

}  // namespace temparix
