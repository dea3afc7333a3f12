#include "ui/settings/pagekit.h"

#include <QDateTimeEdit>
#include <QFontComboBox>
#include <QSlider>

#include <QCoreApplication>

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
    const QSignalBlocker quiet(list);
    const int selected = list->currentIndex();
    if (list->count() == 0)
        for (const char* t : texts) list->addItem(Said(t));
    list->setCurrentIndex(selected);
}

void SayAll(QWidget* root) {
    QList<QWidget*> all = root->findChildren<QWidget*>();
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
            for (int i = 0; i < texts.size() && i < list->count(); ++i)
                list->setItemText(i, Said(texts[i].constData()));
        }
        const QVariant hint = w->property("hintSource");
        if (hint.typeId() == QMetaType::QByteArray)
            w->setToolTip(Said(hint.toByteArray().constData()));
    }
}

QWidget* SettingsPages::NewPage(SettingsDialog&, const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    page->setFixedSize(456, 460);
    return page;
}

QVBoxLayout* SettingsPages::Column(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    return column;
}

QHBoxLayout* SettingsPages::Row(QBoxLayout* into) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    into->addLayout(row);
    return row;
}

QLabel* SettingsPages::Text(QWidget* page, QBoxLayout* into, const char* text) {
    auto* label = new QLabel(page);
    Say(label, text);
    into->addWidget(label);
    return label;
}

void SettingsPages::Watch(SettingsDialog& d, QWidget* control) {
    auto changed = [&d] { d.Changed(); };
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        QObject::connect(b, &QAbstractButton::toggled, &d, changed);
    else if (auto* f = qobject_cast<QFontComboBox*>(control))
        QObject::connect(f, &QComboBox::currentTextChanged, &d, changed);
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::currentIndexChanged, &d, changed);
        if (c->isEditable()) QObject::connect(c, &QComboBox::editTextChanged, &d, changed);
    } else if (auto* e = qobject_cast<QLineEdit*>(control))
        QObject::connect(e, &QLineEdit::textChanged, &d, changed);
    else if (auto* s = qobject_cast<QSlider*>(control))
        QObject::connect(s, &QSlider::valueChanged, &d, changed);
    else if (auto* t = qobject_cast<QDateTimeEdit*>(control))
        QObject::connect(t, &QDateTimeEdit::dateTimeChanged, &d, changed);
}

QCheckBox* SettingsPages::Box(SettingsDialog& d, QWidget* page, QBoxLayout* into, const char* name,
                              const char* text, bool Settings::*flag) {
    auto* box = new QCheckBox(page);
    box->setObjectName(QLatin1String(name));
    Say(box, text);
    into->addWidget(box);
    Watch(d, box);
    if (flag) {
        Binding b{Binding::Box};
        b.control = box;
        b.flag = flag;
        d.bindings_.push_back(b);
    }
    return box;
}

QComboBox* SettingsPages::List(SettingsDialog& d, QWidget* page, QBoxLayout* into, const char* name,
                               const QStringList& entries, int32_t Settings::*value, int offset) {
    auto* list = new QComboBox(page);
    list->setObjectName(QLatin1String(name));
    list->addItems(entries);
    list->setCurrentIndex(-1);
    into->addWidget(list);
    Watch(d, list);
    if (value) {
        Binding b{Binding::Index};
        b.control = list;
        b.dword = value;
        b.offset = offset;
        d.bindings_.push_back(b);
    }
    return list;
}

QRadioButton* SettingsPages::Radio(QWidget* page, QBoxLayout* into, const char* name,
                                   const char* text) {
    auto* radio = new QRadioButton(page);
    radio->setObjectName(QLatin1String(name));
    Say(radio, text);
    into->addWidget(radio);
    return radio;
}

void SettingsPages::Radios(SettingsDialog& d, QList<QAbstractButton*> buttons,
                           std::vector<int32_t> values, int32_t Settings::*value,
                           std::function<int(int32_t)> buttonFor) {
    for (QAbstractButton* b : buttons) Watch(d, b);
    Binding b{Binding::Radio};
    b.radios = std::move(buttons);
    b.values = std::move(values);
    b.dword = value;
    b.buttonFor = std::move(buttonFor);
    d.bindings_.push_back(b);
}

QPushButton* SettingsPages::Dots(QWidget* page, QBoxLayout* into, const char* name,
                                 const char* hint) {
    auto* button = new QPushButton(QStringLiteral("..."), page);
    button->setObjectName(QLatin1String(name));
    button->setFixedWidth(32);
    if (hint) Hint(button, hint);
    into->addWidget(button);
    return button;
}

ColourSwatch* SettingsPages::Swatch(SettingsDialog& d, QWidget* page, QBoxLayout* into,
                                    const char* name, const char* button, const char* text,
                                    const char* hint, int32_t Settings::*value) {
    QHBoxLayout* row = Row(into);
    if (text) {
        QLabel* label = Text(page, row, text);
        label->setFixedWidth(140);
    }
    auto* swatch = new ColourSwatch(page);
    swatch->setObjectName(QLatin1String(name));
    row->addWidget(swatch);
    QPushButton* dots = Dots(page, row, button, hint);
    row->addStretch();
    Binding b{Binding::Colour};
    b.control = swatch;
    b.dword = value;
    d.bindings_.push_back(b);
    QObject::connect(dots, &QPushButton::clicked, &d,
                     [&d, swatch] { d.PickColour(swatch, swatch->colour()); });
    return swatch;
}

QLineEdit* SettingsPages::FileField(SettingsDialog& d, QWidget* page, QBoxLayout* into,
                                    const char* name, std::string Settings::*value) {
    auto* field = new QLineEdit(page);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(32767);
    into->addWidget(field);
    Watch(d, field);
    Binding b{Binding::File};
    b.control = field;
    b.text = value;
    d.bindings_.push_back(b);
    return field;
}

void SettingsPages::Time(SettingsDialog& d, QWidget* page, QBoxLayout* into, int which,
                         const char* label, const char* button, const char* hint) {
    TimeCopy& copy = d.times_[which];
    copy.label = new QLabel(QStringLiteral("000:00:00,00"), page);
    copy.label->setObjectName(QLatin1String(label));
    into->addWidget(copy.label);
    copy.button = Dots(page, into, button, hint);
    QObject::connect(copy.button, &QPushButton::clicked, &d, [&d, &copy] { d.PickTime(copy); });
}

}  // namespace temparix
