/*
 * Keeps the German source text of each control as a property on the control itself, and turns it
 * into the active language on demand. Say, Hint and SayEntries store the sources; SayAll later
 * walks a widget tree and translates whatever it finds there. A text given with Say or Hint
 * therefore shows only after the next SayAll.
 */
#include "ui/settings/pagekit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

namespace temparix {

void Say(QObject* control, const char* text) {
    control->setProperty("textSource", QByteArray(text));
}

void Hint(QWidget* control, const char* text) {
    control->setProperty("hintSource", QByteArray(text));
}

QString Said(const char* text) {
    return QCoreApplication::translate(kPageTexts, text);
}

void SayEntries(QComboBox* list, const std::vector<const char*>& texts) {
    QList<QByteArray> sources;
    for (const char* t : texts) sources << QByteArray(t);
    list->setProperty("entrySources", QVariant::fromValue(sources));
    // Adding the first entry to an empty list makes it current. The blocker hides that from
    // listeners, and the saved index, -1 for an empty list, is put back afterwards.
    const QSignalBlocker quiet(list);
    const int selected = list->currentIndex();
    if (list->count() == 0)
        for (const char* t : texts) list->addItem(Said(t));
    list->setCurrentIndex(selected);
}

void SayAll(QWidget* root) {
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren returns only descendants, so the root is added to have its own text and hint
    // translated too.
    all.prepend(root);
    for (QWidget* w : all) {
        const QVariant text = w->property("textSource");
        if (text.typeId() == QMetaType::QByteArray) {
            const QString said = Said(text.toByteArray().constData());
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(said);
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(said);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                g->setTitle(said);
        }
        const QVariant entries = w->property("entrySources");
        if (auto* list = qobject_cast<QComboBox*>(w); list && entries.isValid()) {
            const auto texts = entries.value<QList<QByteArray>>();
            // Entries are renamed in place rather than cleared and refilled, so the selected index
            // does not move. The second bound covers a list with fewer entries than sources.
            for (int i = 0; i < texts.size() && i < list->count(); ++i)
                list->setItemText(i, Said(texts[i].constData()));
        }
        const QVariant hint = w->property("hintSource");
        if (hint.typeId() == QMetaType::QByteArray)
            w->setToolTip(Said(hint.toByteArray().constData()));
    }
}

}  // namespace temparix
