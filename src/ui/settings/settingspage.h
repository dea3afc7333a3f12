#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "clock/preset.h"
#include "settings/settings.h"

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class QTimer;

namespace temparix {

class ColourSwatch;
class SettingsDialog;
class SettingsHost;

// How one control shows one setting: a page's Load and Apply walk its rows.
struct Binding {
    enum Kind { Box, Index, Radio, Colour, File } kind;
    explicit Binding(Kind k) : kind(k) {}
    QWidget* control = nullptr;
    int32_t Settings::*dword = nullptr;
    bool Settings::*flag = nullptr;
    std::string Settings::*text = nullptr;
    int offset = 0;  // Index: the list's index is the value minus this
    // Radio: the buttons and the value each stands for; the button a stored
    // value selects (-1 for none; by default the one standing for it).
    QList<QAbstractButton*> radios;
    std::vector<int32_t> values;
    std::function<int(int32_t)> buttonFor;
};

// A time edited through the preset dialog: a label and its "..." button.
struct TimeCopy {
    int32_t Settings::*parts[4];
    PresetTime time{};
    QLabel* label = nullptr;
    QPushButton* button = nullptr;
    void Load(const Settings& settings);
    void Apply(Settings& settings) const;
    void Show();
};

// A page of the settings dialog. It owns its controls, the rows that bind
// the plain ones to settings, and the rules of the rest: Load shows the
// settings, Apply puts the user's choices back, Retranslate says its texts
// in the active language. The dialog keeps only the tree, the page stack and
// Apply / Cancel / Close.
class SettingsPage : public QWidget {
  public:
    // `name`: the page's object name ("TabSheet8"); every page has the stack's size.
    SettingsPage(const char* name, SettingsDialog& dialog);

    // The settings into the controls, at the making, at each opening and
    // after a profile switch: the page's rows, then its own rules.
    virtual void Load(const Settings& settings) { LoadRows(settings); }
    // What only an opening of the dialog shows, after Load.
    virtual void Opening(const Settings&) {}
    // The controls into the settings: the rows, then the page's own values.
    virtual void Apply(Settings& settings) { ApplyRows(settings); }
    virtual void Retranslate() {}

  protected:
    void LoadRows(const Settings& settings);
    void ApplyRows(Settings& settings);
    SettingsHost& host() const;

    // Building the page; a control given a setting becomes one of its rows.
    QVBoxLayout* Column();
    static QHBoxLayout* Row(QBoxLayout* into);
    static QLabel* Text(QWidget* parent, QBoxLayout* into, const char* text);
    static QRadioButton* Radio(QWidget* parent, QBoxLayout* into, const char* name,
                               const char* text);
    static QPushButton* Dots(QWidget* parent, QBoxLayout* into, const char* name,
                             const char* hint = nullptr);
    QCheckBox* Box(QWidget* parent, QBoxLayout* into, const char* name, const char* text,
                   bool Settings::*flag);
    QComboBox* List(QWidget* parent, QBoxLayout* into, const char* name, const QStringList& entries,
                    int32_t Settings::*value, int offset = 0);
    void Radios(QList<QAbstractButton*> buttons, std::vector<int32_t> values,
                int32_t Settings::*value, std::function<int(int32_t)> buttonFor = {});
    ColourSwatch* Swatch(QWidget* parent, QBoxLayout* into, const char* name, const char* button,
                         const char* text, const char* hint, int32_t Settings::*value);
    QLineEdit* FileField(QWidget* parent, QBoxLayout* into, const char* name,
                         std::string Settings::*value);
    void Time(QWidget* parent, QBoxLayout* into, TimeCopy& copy, const char* label,
              const char* button, const char* hint);
    void AddRow(Binding row);
    // Every change of the control while the dialog is armed enables Apply.
    void Watch(QWidget* control);
    // `refresh` at each showing of the page and every second while it is shown.
    void RefreshWhileShown(std::function<void()> refresh);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    SettingsDialog& dialog_;

  private:
    std::vector<Binding> rows_;
    std::function<void()> refresh_;
    QTimer* refreshTimer_ = nullptr;
};

}  // namespace temparix
