#pragma once

// The settings dialog's tests share this: the real main window with its
// dialog, and settings read and written by their stored names.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <cmath>
#include <limits>

#include "clock/countdown.h"
#include "inputs/hotkeytext.h"
#include "inputs/portlist.h"
#include "outputs/autostart.h"
#include "settings/settingsstore.h"
#include "ui/hotkeydialog.h"
#include "ui/presetdialog.h"
#include "ui/settings/settingsdialog.h"
#include "ui/windowfixture.h"

namespace temparix::test {

// A setting by its stored name, as text, whatever its kind.
inline std::string Get(const Settings& s, const std::string& name) {
    const SettingField* f = FindSettingField(name);
    switch (f->kind) {
        case SettingKind::Dword:
            return std::to_string(s.*f->dword);
        case SettingKind::Flag:
            return s.*f->flag ? "1" : "0";
        case SettingKind::String:
            return s.*f->text;
        case SettingKind::Double:
            return std::to_string(s.*f->real);
    }
    return {};
}

inline void Set(Settings& s, const std::string& name, const std::string& value) {
    const SettingField* f = FindSettingField(name);
    switch (f->kind) {
        case SettingKind::Dword:
            s.*f->dword = std::stoi(value);
            break;
        case SettingKind::Flag:
            s.*f->flag = value != "0";
            break;
        case SettingKind::String:
            s.*f->text = value;
            break;
        case SettingKind::Double:
            s.*f->real = std::stod(value);
            break;
    }
}

class SettingsDialogTest : public WindowTest {
  protected:
    SettingsDialogTest() {
        // The dialog is shown for the test's hands; the nested pickers are played too.
        play = [this](QDialog& d) {
            if (d.objectName() == QLatin1String("Form3")) {
                d.show();
                QCoreApplication::processEvents();
                if (inDialog) inDialog(static_cast<SettingsDialog&>(d));
                d.hide();
                return d.result();
            }
            return nested ? nested(d) : 0;
        };
        Dialogs::SetPicker([this](const Dialogs::PickRequest& r, QColor& colour, QString& file) {
            picks.push_back(r);
            if (r.kind == Dialogs::PickRequest::Colour) colour = pickedColour;
            file = pickedFile;
            return pickAnswer;
        });
    }

    // The store as a user left it: profile 0 with these values over the defaults.
    void Store(const std::vector<std::pair<std::string, std::string>>& values,
               const std::string& suffix = "") {
        SettingsStore store(settingsPath(), [](const std::string&) {});
        Settings s;
        for (const auto& [name, value] : values) Set(s, name, value);
        store.SaveSettings(ProfileKeyPath(suffix), s);
    }
    Settings Stored(const std::string& suffix = "") {
        SettingsStore store(settingsPath(), [](const std::string&) {});
        Settings s;
        store.LoadSettings(ProfileKeyPath(suffix), s, {1920, 1080});
        return s;
    }

    void RunDialog(std::function<void(SettingsDialog&)> hands) {
        inDialog = std::move(hands);
        window->OpenSettingsDialog();
    }

    template <class T>
    static T* In(SettingsDialog& d, const char* name) {
        T* control = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Presses a button with the mouse on its page, as a user does.
    static void Click(SettingsDialog& d, const char* name) {
        auto* b = In<QAbstractButton>(d, name);
        ASSERT_TRUE(b);
        ShowPageOf(d, b);
        ASSERT_TRUE(b->isEnabled()) << name;
        // A box or radio button takes clicks on its mark and text only: aim at the mark.
        const bool marked = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {},
                          marked ? QPoint(6, b->height() / 2) : b->rect().center());
    }
    static void ShowPageOf(SettingsDialog& d, QWidget* control) {
        for (int page = 1; page <= SettingsDialog::kLive; ++page) {
            d.ShowPage(page);
            if (control->isVisibleTo(&d)) break;
        }
        QCoreApplication::processEvents();
    }

    std::function<void(SettingsDialog&)> inDialog;
    std::function<int(QDialog&)> nested;
    std::vector<Dialogs::PickRequest> picks;
    QColor pickedColour{1, 2, 3};
    QString pickedFile;
    bool pickAnswer = true;
};

}  // namespace temparix::test
