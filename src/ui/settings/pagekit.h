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

// The pages' texts stand in both languages beside the control they belong
// to; the dialog sets the active one at each showing and language change.
void Say(QObject* control, const char* german, const char* english);
void Hint(QWidget* control, const char* german, const char* english);
QString Said(const char* german, const char* english);
// A list's entries in both languages; the list keeps its selection when they change.
void SayEntries(QComboBox* list, const QStringList& german, const QStringList& english);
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
    static QLabel* Text(QWidget* page, QBoxLayout* into, const char* de, const char* en);
    static QCheckBox* Box(SettingsDialog& d, QWidget* page, QBoxLayout* into, const char* name,
                          const char* de, const char* en, bool Settings::*flag);
    static QComboBox* List(SettingsDialog& d, QWidget* page, QBoxLayout* into, const char* name,
                           const QStringList& entries, int32_t Settings::*value, int offset = 0);
    static QRadioButton* Radio(QWidget* page, QBoxLayout* into, const char* name, const char* de,
                               const char* en);
    static void Radios(SettingsDialog& d, QList<QAbstractButton*> buttons,
                       std::vector<int32_t> values, int32_t Settings::*value,
                       std::function<int(int32_t)> buttonFor = {});
    static ColourSwatch* Swatch(SettingsDialog& d, QWidget* page, QBoxLayout* into,
                                const char* name, const char* button, const char* de,
                                const char* en, const char* hintDe, const char* hintEn,
                                int32_t Settings::*value);
    static QLineEdit* FileField(SettingsDialog& d, QWidget* page, QBoxLayout* into,
                                const char* name, std::string Settings::*value);
    static QPushButton* Dots(QWidget* page, QBoxLayout* into, const char* name,
                             const char* hintDe = nullptr, const char* hintEn = nullptr);
    static void Time(SettingsDialog& d, QWidget* page, QBoxLayout* into, int which,
                     const char* label, const char* button, const char* hintDe, const char* hintEn);
    // Every change of the control while armed enables Apply.
    static void Watch(SettingsDialog& d, QWidget* control);
};

}  // namespace temparix
