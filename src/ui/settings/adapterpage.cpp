/*
 * Edits Settings::adapterPath in a text field that a file dialog can also fill. The field's own
 * modified flag is the only record of a user's choice: chosen() reads it and ChoiceTaken() clears
 * it.
 */
#include "ui/settings/adapterpage.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

AdapterPage::AdapterPage(SettingsDialog& d) : SettingsPage("TabSheet7", d) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    QLabel* label =
        Text(page, col,
             QT_TRANSLATE_NOOP("Settings",
                               "Name eines Plugins (DLL, zum Einbinden spezieller Hardware in die "
                               "Temparix):"));
    label->setWordWrap(true);
    QHBoxLayout* row = Row(col);
    adapter_ = FileField(page, row, "suiEdit6", &Settings::adapterPath);
    QPushButton* pick = Dots(page, row, "suiButton13");
    QObject::connect(pick, &QPushButton::clicked, this, [this] {
        dialog_.PickFile(adapter_, nullptr,
                         {Said(QT_TRANSLATE_NOOP("Settings", "Programmbibliotheken (*.so)"))}, 0);
        // QLineEdit::setText() clears the modified flag, so a name put in by code would not count
        // as a choice without this.
        adapter_->setModified(true);
    });
    col->addStretch();
}

bool AdapterPage::chosen() const {
    return adapter_->isModified();
}

void AdapterPage::ChoiceTaken() {
    adapter_->setModified(false);
}

}  // namespace temparix
