/*
 * Gives the settings pages their common tools: helpers that create a control, report its changes
 * to the dialog and bind it to a member of Settings. Each binding is a row; LoadRows copies the
 * settings into the controls, and ApplyRows copies them back, leaving a setting alone when its
 * list or radio group has nothing selected. Times are kept in a TimeCopy instead, outside the
 * rows. A page can also register a refresh that runs each second while it is visible.
 */
#include "ui/settings/settingspage.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "ui/clockface.h"
#include "ui/settings/colourswatch.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {
namespace {

// Packs red into the lowest byte, then green, then blue, the reverse of the usual RRGGBB order:
// red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha is dropped.
int32_t ColorRefOf(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

}  // namespace

// parts names four settings in the order hours, minutes, seconds, hundredths. The label must
// exist, so SettingsPage::Time has to run before this.
void TimeCopy::Load(const Settings& s) {
    time = {s.*parts[0], s.*parts[1], s.*parts[2], s.*parts[3]};
    Show();
}

void TimeCopy::Apply(Settings& s) const {
    s.*parts[0] = time.hours;
    s.*parts[1] = time.minutes;
    s.*parts[2] = time.seconds;
    s.*parts[3] = time.hundredths;
}

void TimeCopy::Show() {
    // Pads with zeros to a steady width: 5 hours, 3 minutes, 7 seconds and 9 hundredths read
    // "005:03:07,09".
    label->setText(QString::asprintf("%03d:%02d:%02d,%02d", time.hours, time.minutes, time.seconds,
                                     time.hundredths));
}

SettingsPage::SettingsPage(const char* name, SettingsDialog& dialog) : dialog_(dialog) {
    setObjectName(QLatin1String(name));
    // The same size as the page area the dialog gives its stack.
    setFixedSize(456, 460);
}

SettingsHost& SettingsPage::host() const {
    return dialog_.host();
}

// Sets controls through their normal setters, so their change signals fire; the dialog has to be
// disarmed meanwhile, as it is in FillControls.
void SettingsPage::LoadRows(const Settings& s) {
    for (Binding& b : rows_) {
        switch (b.kind) {
            case Binding::Box:
                // A box is bound either to a bool or to a number. For a number, any value but 0
                // ticks it.
                static_cast<QAbstractButton*>(b.control)->setChecked(b.flag ? s.*b.flag
                                                                            : s.*b.dword != 0);
                break;
            case Binding::Index: {
                // The offset is the value of the first entry: with offset 1, a stored 3 selects
                // index 2.
                const int index = s.*b.dword - b.offset;
                if (auto* slider = qobject_cast<QSlider*>(b.control)) {
                    slider->setValue(index);
                } else {
                    auto* list = static_cast<QComboBox*>(b.control);
                    // A value without an entry selects nothing; Apply then keeps it.
                    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
                }
                break;
            }
            case Binding::Radio: {
                const int32_t v = b.flag ? (s.*b.flag ? 1 : 0) : s.*b.dword;
                int button = -1;
                if (b.buttonFor) {
                    // A page can supply its own mapping from value to button; -1 selects none.
                    button = b.buttonFor(v);
                } else {
                    // Without a mapping the button whose value equals the stored one is taken. If
                    // none does, button stays -1 and all of them end up clear.
                    for (size_t i = 0; i < b.values.size(); ++i)
                        if (b.values[i] == v) button = static_cast<int>(i);
                }
                // Nothing selected means nothing: an exclusive group cannot be cleared directly.
                for (QAbstractButton* r : b.radios) r->setAutoExclusive(false);
                // Exclusivity is off for this loop, because an exclusive group refuses to clear
                // its checked button. It returns only after every button has its state.
                for (int i = 0; i < b.radios.size(); ++i) b.radios[i]->setChecked(i == button);
                for (QAbstractButton* r : b.radios) r->setAutoExclusive(true);
                break;
            }
            case Binding::Colour:
                static_cast<ColourSwatch*>(b.control)->setColour(FromColorRef(s.*b.dword));
                break;
            case Binding::File:
                static_cast<QLineEdit*>(b.control)->setText(QString::fromStdString(s.*b.text));
                break;
        }
    }
}

void SettingsPage::ApplyRows(Settings& s) {
    for (const Binding& b : rows_) {
        switch (b.kind) {
            case Binding::Box: {
                // A box bound to a number stores 1 or 0, so a stored 7 comes back as 1.
                const bool on = static_cast<QAbstractButton*>(b.control)->isChecked();
                if (b.flag)
                    s.*b.flag = on;
                else
                    s.*b.dword = on;
                break;
            }
            case Binding::Index: {
                if (auto* slider = qobject_cast<QSlider*>(b.control)) {
                    // A stored value out of the slider's reach stays unless the slider moved.
                    const int32_t stored = s.*b.dword;
                    const bool reachable =
                        stored >= slider->minimum() && stored <= slider->maximum();
                    // Take a slider from 0 to 50 and a stored 70. It shows 50, which equals the
                    // clamped 70, so 70 is kept; moved to 40, it stores 40. A stored value within
                    // the range is simply replaced.
                    if (reachable ||
                        slider->value() != std::clamp(stored, slider->minimum(), slider->maximum()))
                        s.*b.dword = slider->value();
                } else {
                    const int index = static_cast<QComboBox*>(b.control)->currentIndex();
                    // The reverse of loading: index 2 with offset 1 stores 3. Without a selection
                    // the setting keeps its value.
                    if (index >= 0) s.*b.dword = index + b.offset;
                }
                break;
            }
            case Binding::Radio: {
                for (int i = 0; i < b.radios.size(); ++i) {
                    // If no button is checked, nothing is written and a value the group could not
                    // show survives. values needs an entry for every button, even where buttonFor
                    // does the loading.
                    if (!b.radios[i]->isChecked()) continue;
                    if (b.flag)
                        s.*b.flag = b.values[i] != 0;
                    else
                        s.*b.dword = b.values[i];
                }
                break;
            }
            case Binding::Colour:
                s.*b.dword = ColorRefOf(static_cast<ColourSwatch*>(b.control)->colour());
                break;
            case Binding::File:
                s.*b.text = static_cast<QLineEdit*>(b.control)->text().toStdString();
                break;
        }
    }
}

void SettingsPage::AddRow(Binding row) {
    rows_.push_back(std::move(row));
}

QVBoxLayout* SettingsPage::Column() {
    // Becomes the page's own layout. A widget holds only one, so a page calls this once and nests
    // everything else in it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    return column;
}

QHBoxLayout* SettingsPage::Row(QBoxLayout* into) {
    // Made without a parent; addLayout hands it to the surrounding layout.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    into->addLayout(row);
    return row;
}

QLabel* SettingsPage::Text(QWidget* parent, QBoxLayout* into, const char* text) {
    auto* label = new QLabel(parent);
    Say(label, text);
    into->addWidget(label);
    return label;
}

void SettingsPage::Watch(QWidget* control) {
    SettingsDialog& d = dialog_;
    // d is a reference, so the capture refers to the dialog itself and outlives this call. The
    // dialog decides by armed_ whether a change counts.
    auto changed = [&d] { d.Changed(); };
    // The order of the casts matters: a QFontComboBox is also a QComboBox and has to be tried
    // first. A control of none of these types is left unconnected.
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        QObject::connect(b, &QAbstractButton::toggled, &d, changed);
    else if (auto* f = qobject_cast<QFontComboBox*>(control))
        QObject::connect(f, &QComboBox::currentTextChanged, &d, changed);
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::currentIndexChanged, &d, changed);
        // Typing need not change the index, so it has a signal of its own. Editability is read
        // now, so it must be set before Watch is called.
        if (c->isEditable()) QObject::connect(c, &QComboBox::editTextChanged, &d, changed);
    } else if (auto* e = qobject_cast<QLineEdit*>(control))
        QObject::connect(e, &QLineEdit::textChanged, &d, changed);
    else if (auto* s = qobject_cast<QSlider*>(control))
        QObject::connect(s, &QSlider::valueChanged, &d, changed);
    else if (auto* t = qobject_cast<QDateTimeEdit*>(control))
        QObject::connect(t, &QDateTimeEdit::dateTimeChanged, &d, changed);
}

QCheckBox* SettingsPage::Box(QWidget* parent, QBoxLayout* into, const char* name, const char* text,
                             bool Settings::*flag) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    Say(box, text);
    into->addWidget(box);
    Watch(box);
    // Without a flag the box is still watched, but the page has to load and store it itself.
    if (flag) {
        Binding b{Binding::Box};
        b.control = box;
        b.flag = flag;
        AddRow(b);
    }
    return box;
}

QComboBox* SettingsPage::List(QWidget* parent, QBoxLayout* into, const char* name,
                              const QStringList& entries, int32_t Settings::*value, int offset) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(entries);
    // Undoes the selection addItems makes in an empty list. Watch comes later, so filling is not
    // reported as a change.
    list->setCurrentIndex(-1);
    into->addWidget(list);
    Watch(list);
    // As with Box, no row is made without a setting, and the page handles the value itself.
    if (value) {
        Binding b{Binding::Index};
        b.control = list;
        b.dword = value;
        b.offset = offset;
        AddRow(b);
    }
    return list;
}

// Only creates the button. Watching and binding follow when the whole group is passed to Radios.
QRadioButton* SettingsPage::Radio(QWidget* parent, QBoxLayout* into, const char* name,
                                  const char* text) {
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(QLatin1String(name));
    Say(radio, text);
    into->addWidget(radio);
    return radio;
}

void SettingsPage::Radios(QList<QAbstractButton*> buttons, std::vector<int32_t> values,
                          int32_t Settings::*value, std::function<int(int32_t)> buttonFor) {
    // Done first, because the list is moved into the row below. values runs parallel to buttons:
    // the button at position i stands for values[i].
    for (QAbstractButton* b : buttons) Watch(b);
    Binding b{Binding::Radio};
    b.radios = std::move(buttons);
    b.values = std::move(values);
    b.dword = value;
    b.buttonFor = std::move(buttonFor);
    AddRow(b);
}

QPushButton* SettingsPage::Dots(QWidget* parent, QBoxLayout* into, const char* name,
                                const char* hint) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedWidth(32);
    if (hint) Hint(button, hint);
    into->addWidget(button);
    return button;
}

ColourSwatch* SettingsPage::Swatch(QWidget* parent, QBoxLayout* into, const char* name,
                                   const char* button, const char* text, const char* hint,
                                   int32_t Settings::*value) {
    QHBoxLayout* row = Row(into);
    // The fixed label width lines up the swatches of successive rows.
    if (text) {
        QLabel* label = Text(parent, row, text);
        label->setFixedWidth(140);
    }
    auto* swatch = new ColourSwatch(parent);
    swatch->setObjectName(QLatin1String(name));
    row->addWidget(swatch);
    QPushButton* dots = Dots(parent, row, button, hint);
    row->addStretch();
    Binding b{Binding::Colour};
    b.control = swatch;
    b.dword = value;
    AddRow(b);
    // The colour is read at the click, so the picker starts from what the swatch shows then.
    // PickColour reports the change, hence no Watch here.
    SettingsDialog& d = dialog_;
    QObject::connect(dots, &QPushButton::clicked, &d,
                     [&d, swatch] { d.PickColour(swatch, swatch->colour()); });
    return swatch;
}

QLineEdit* SettingsPage::FileField(QWidget* parent, QBoxLayout* into, const char* name,
                                   std::string Settings::*value) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(32767);
    into->addWidget(field);
    Watch(field);
    // The row is always made, so unlike Box and List this needs a setting.
    Binding b{Binding::File};
    b.control = field;
    b.text = value;
    AddRow(b);
    return field;
}

void SettingsPage::Time(QWidget* parent, QBoxLayout* into, TimeCopy& copy, const char* label,
                        const char* button, const char* hint) {
    copy.label = new QLabel(QStringLiteral("000:00:00,00"), parent);
    copy.label->setObjectName(QLatin1String(label));
    into->addWidget(copy.label);
    copy.button = Dots(parent, into, button, hint);
    SettingsDialog& d = dialog_;
    // The handler keeps a reference to copy, which must live as long as the button: a member of
    // the page, not a local. No row is added either, so the page calls copy.Load and copy.Apply
    // itself.
    QObject::connect(copy.button, &QPushButton::clicked, &d, [&d, &copy] { d.PickTime(copy); });
}

// Only prepares the timer; the first refresh comes with the next show event. refresh must be
// callable, since calling an empty std::function throws.
void SettingsPage::RefreshWhileShown(std::function<void()> refresh) {
    refresh_ = std::move(refresh);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(1000);
    QObject::connect(refreshTimer_, &QTimer::timeout, this, [this] { refresh_(); });
}

void SettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!refreshTimer_) return;
    // Refreshed at once, so the page does not show old values for the timer's first second.
    refresh_();
    refreshTimer_->start();
}

void SettingsPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The stack hides a page when another is chosen, so an unseen page does no work.
    if (refreshTimer_) refreshTimer_->stop();
}

}  // namespace temparix
