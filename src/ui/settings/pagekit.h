#pragma once

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/settings/settingsdialog.h"

namespace temparix {

// The pages' texts are written in German beside the control they belong to,
// marked for the catalogue with QT_TRANSLATE_NOOP("Settings", ...); the dialog
// shows them in the active language at each showing and language change.
inline constexpr char kPageTexts[] = "Settings";
void Say(QObject* control, const char* text);
void Hint(QWidget* control, const char* text);
// A text of the pages in the active language.
QString Said(const char* text);
// A list's entries; the list keeps its selection when they change language.
void SayEntries(QComboBox* list, const std::vector<const char*>& texts);
// Sets every text and hint below `root` in the active language.
void SayAll(QWidget* root);

// Builds the pages: one function per page, each in a file of its own. The
// controls a table binding covers are registered here; the rest are kept in
// the dialog's controls for the rules of their own.
class SettingsPages {
  public:
    static QWidget* Surface(SettingsDialog& d);
    static QWidget* Precision(SettingsDialog& d);
    static QWidget* Actions(SettingsDialog& d);
    static QWidget* Hotkeys(SettingsDialog& d);
    static QWidget* Autostart(SettingsDialog& d);
    static QWidget* Serial(SettingsDialog& d);
    static QWidget* Adapter(SettingsDialog& d);
    static QWidget* Noise(SettingsDialog& d);
    static QWidget* Profiles(SettingsDialog& d);
    static QWidget* Others(SettingsDialog& d);

    // Helpers the page files share.
    static QWidget* NewPage(SettingsDialog& d, const char* name);
    static QVBoxLayout* Column(QWidget* page);
    static QHBoxLayout* Row(QBoxLayout* into);
    static QLabel* Text(QWidget* page, QBoxLayout* into, const char* text);
    static QCheckBox* Box(SettingsDialog& d, QWidget* page, QBoxLayout* into, const char* name,
                          const char* text, bool Settings::*flag);
    static QComboBox* List(SettingsDialog& d, QWidget* page, QBoxLayout* into, const char* name,
                           const QStringList& entries, int32_t Settings::*value, int offset = 0);
    static QRadioButton* Radio(QWidget* page, QBoxLayout* into, const char* name, const char* text);
    static void Radios(SettingsDialog& d, QList<QAbstractButton*> buttons,
                       std::vector<int32_t> values, int32_t Settings::*value,
                       std::function<int(int32_t)> buttonFor = {});
    static ColourSwatch* Swatch(SettingsDialog& d, QWidget* page, QBoxLayout* into,
                                const char* name, const char* button, const char* text,
                                const char* hint, int32_t Settings::*value);
    static QLineEdit* FileField(SettingsDialog& d, QWidget* page, QBoxLayout* into,
                                const char* name, std::string Settings::*value);
    static QPushButton* Dots(QWidget* page, QBoxLayout* into, const char* name,
                             const char* hint = nullptr);
    static void Time(SettingsDialog& d, QWidget* page, QBoxLayout* into, int which,
                     const char* label, const char* button, const char* hint);
    // Every change of the control while armed enables Apply.
    static void Watch(SettingsDialog& d, QWidget* control);
};

}  // namespace temparix
