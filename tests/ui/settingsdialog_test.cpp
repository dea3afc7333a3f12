// The settings dialog on the real main window: stored values to controls, a
// user's change to Apply and back to the settings, Cancel, the font preview,
// profiles, and what the dialog refuses.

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
#include "settings/settingsstore.h"
#include "ui/hotkeydialog.h"
#include "ui/presetdialog.h"
#include "ui/settings/autostart.h"
#include "ui/settings/portlist.h"
#include "ui/settings/settingsdialog.h"
#include "ui/windowfixture.h"

namespace temparix::test {
namespace {

// A setting by its stored name, as text, whatever its kind.
std::string Get(const Settings& s, const std::string& name) {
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

void Set(Settings& s, const std::string& name, const std::string& value) {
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
        for (int page = 1; page <= 10; ++page) {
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

// --- opening and closing ------------------------------------------------------

struct StoredCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> values;
    // What Apply makes of a value by the page's own rule, not the user's change.
    std::vector<std::pair<std::string, std::string>> byRule = {};
};

// Field by field, by the stored text: a NaN equals a NaN here.
void ExpectSameSettings(const Settings& actual, const Settings& expected) {
    size_t count = 0;
    const SettingField* fields = SettingFields(count);
    for (size_t n = 0; n < count; ++n)
        EXPECT_EQ(Get(actual, fields[n].name), Get(expected, fields[n].name)) << fields[n].name;
}

bool ShowableDay(double day) {
    return std::isfinite(day) && day >= -657434.0 && day < 2958466.0;
}

class UnchangedCloseTest : public SettingsDialogTest,
                           public ::testing::WithParamInterface<StoredCase> {};

// "Schließen" without a change applies nothing, whatever the store held, and
// the next Apply of another control keeps what no control could show.
TEST_P(UnchangedCloseTest, LeavesTheSettingsAsTheyWere) {
    Store(GetParam().values);
    MainWindow& w = Open();
    const Settings before = w.settings();
    RunDialog([](SettingsDialog& d) {
        EXPECT_FALSE(d.applyButton()->isEnabled()) << "filling is no change";
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    ExpectSameSettings(w.settings(), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg/autostart/Temparix.desktop"));
    EXPECT_TRUE(boxes.empty());

    // One other change, applied: everything else stays as stored.
    RunDialog([](SettingsDialog& d) {
        Click(d, "suiCheckBox33");
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    Settings expected = before;
    expected.clearLapsAtStart = !before.clearLapsAtStart;
    for (const auto& [name, value] : GetParam().byRule) Set(expected, name, value);
    // With no port stored the list shows the first one present, and Apply takes it.
    const auto ports = ListComPorts();
    if (before.serialPort.empty() && !ports.empty()) expected.serialPort = ports.front();
    Settings after = w.settings();
    // A target in the past becomes what the pickers show: the present day.
    if (ShowableDay(before.countdownTarget) &&
        before.countdownTarget < LocalDayNumber(QDateTime::currentMSecsSinceEpoch() / 1000.0))
        after.countdownTarget = expected.countdownTarget;
    ExpectSameSettings(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, UnchangedCloseTest,
    ::testing::Values(StoredCase{"defaults", {}},
                      StoredCase{"offDefault",
                                 {{"i5", "255"},     {"i6", "16777215"}, {"i7", "0"},
                                  {"i19", "1"},      {"i26", "2"},       {"i33", "1"},
                                  {"i35", "2"},      {"i42", "4"},       {"i51", "3"},
                                  {"i54", "2"},      {"i56", "1"},       {"i57", "65535"},
                                  {"i67", "0"},      {"i68", "2"},       {"i70", "5"},
                                  {"i73", "20"},     {"i74", "50"},      {"i75", "2"},
                                  {"i76", "2"},      {"i77", "1"},       {"i78", "1"},
                                  {"i79", "2"},      {"i83", "25"},      {"i84", "60"},
                                  {"i89", "15"},     {"i91", "9"},       {"i98", "40"},
                                  {"i101", "1"},     {"i102", "10"},     {"i16", "/tmp/ä b.wav"},
                                  {"i59", "54321.5"}},
                                 // The 40 ms subdivision shows tenths and hundredths ticked.
                                 {{"i7", "1"}}},
                      StoredCase{"outOfRange",
                                 {{"i26", "9"},
                                  {"i42", "7"},
                                  {"i51", "0"},
                                  {"i54", "0"},
                                  {"i70", "9"},
                                  {"i72", "4"},
                                  {"i73", "99"},
                                  {"i74", "-3"},
                                  {"i75", "5"},
                                  {"i76", "7"},
                                  {"i78", "9"},
                                  {"i84", "12"},
                                  {"i89", "-1"},
                                  {"i91", "11"},
                                  {"i98", "61"},
                                  {"i102", "30"},
                                  {"i83", "3"},
                                  {"i40", "/dev/ttyGone"},
                                  {"i32", "No Such Face"},
                                  {"i59", "nan"}},
                                 {{"i51", "1"}, {"i83", "25"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, CancelAppliesNothingAndTheNextOpeningShowsTheStoredState) {
    MainWindow& w = Open();
    const Settings before = w.settings();
    RunDialog([](SettingsDialog& d) {
        Click(d, "suiCheckBox4");
        EXPECT_TRUE(d.applyButton()->isEnabled());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ExpectSameSettings(w.settings(), before);
    RunDialog([](SettingsDialog& d) {
        EXPECT_FALSE(In<QCheckBox>(d, "suiCheckBox4")->isChecked());
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
}

TEST_F(SettingsDialogTest, SpeaksTheActiveLanguageAtEachShowing) {
    MainWindow& w = Open();
    w.SetLanguage(QStringLiteral("english"));
    RunDialog([](SettingsDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen - Profil <>"));
        EXPECT_EQ(d.tree()->topLevelItem(0)->text(0), QStringLiteral("Settings"));
        EXPECT_EQ(d.tree()->topLevelItem(0)->child(7)->text(0), QStringLiteral("Noise-Control"));
        EXPECT_EQ(d.cancelButton()->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(In<QCheckBox>(d, "suiCheckBox14")->text(), QStringLiteral("Event-logging"));
        EXPECT_EQ(In<QComboBox>(d, "suiComboBox10")->itemText(3), QStringLiteral("Row  - 1"));
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.hotkeyDialog()->windowTitle(), QStringLiteral("Adjust a hotkey"));
    EXPECT_EQ(w.hotkeyDialog()->keyList()->itemText(0), QStringLiteral("No Hotkey"));
}

TEST_F(SettingsDialogTest, CancelledPicturePickIsNeverAppliedLater) {
    Store({{"i61", "/old.png"}});
    MainWindow& w = Open();
    pickedFile = QStringLiteral("/new.png");
    RunDialog([](SettingsDialog& d) {
        Click(d, "suiButton14");
        EXPECT_EQ(d.coverMode(), 2);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    RunDialog([](SettingsDialog& d) {
        Click(d, "suiCheckBox33");
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().coverPicture, "/old.png");
    EXPECT_EQ(w.settings().desktopCover, 0);
}

TEST_F(SettingsDialogTest, SwitchToAMistypedProfileKeepsWhatCameBeforeSilently) {
    Store({{"i5", "255"}, {"i18", "1"}});
    Store({{"i5", "16711680"}, {"i2", "620"}}, "1");
    // A hand edit: i6 of profile 1 as text. Loading stops there; the rest stays.
    std::string text = ReadFile(settingsPath());
    const std::string key = "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix1]";
    const size_t at = text.find("\"i6\"=dword:", text.find(key));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\n', at) - at, "\"i6\"=\"black\"");
    WriteFile(settingsPath(), text);
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        In<QComboBox>(d, "suiComboBox6")->setCurrentIndex(1);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().windowWidth, 620);
    EXPECT_EQ(w.settings().digitColour, 16711680) << "read before the mistyped value";
    EXPECT_TRUE(w.settings().actionMessage) << "kept from the profile before";
    EXPECT_TRUE(boxes.empty());
}

// --- immediate effects ----------------------------------------------------------

TEST_F(SettingsDialogTest, FontPreviewShowsAtOnceAndCancelPutsTheOldFontBack) {
    MainWindow& w = Open();
    const std::string old = w.settings().digitFont;
    const QString other = QStringLiteral("Digital dream");
    RunDialog([&](SettingsDialog& d) {
        auto* font = In<QFontComboBox>(d, "suiFontComboBox1");
        ASSERT_GE(font->findText(other), 0) << "the program's own faces are offered";
        EXPECT_TRUE(d.previewRunning());
        font->setCurrentIndex(font->findText(other));
        d.FontPreviewTick();  // the preview timer, fired by hand
        EXPECT_EQ(w.settings().digitFont, other.toStdString());
        EXPECT_EQ(w.clockBox()->label()->clockFont().font.family(), other);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(w.settings().digitFont, old);
    EXPECT_EQ(w.clockBox()->label()->clockFont().font.family(), QString::fromStdString(old))
        << "the cancelled preview leaves the clock at once";
    EXPECT_FALSE(w.settingsDialog()->previewRunning());

    // Applied, then cancelled: the new font stays.
    RunDialog([&](SettingsDialog& d) {
        auto* font = In<QFontComboBox>(d, "suiFontComboBox1");
        font->setCurrentIndex(font->findText(other));
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().digitFont, other.toStdString());
}

TEST_F(SettingsDialogTest, NewHourDigitsZeroTheRunningTime) {
    MainWindow& w = Open();
    w.engine().SetSeconds(3725.5);
    w.commands().StartStop();
    ASSERT_TRUE(w.engine().state().running);
    RunDialog([](SettingsDialog& d) {
        In<QComboBox>(d, "suiComboBox4")->setCurrentIndex(3);
        EXPECT_TRUE(d.digitsChanged());
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);  // Apply, then close
    });
    EXPECT_EQ(w.settings().hourDigits, 3);
    EXPECT_TRUE(w.engine().state().running);
    EXPECT_LT(w.engine().state().currentSeconds, 1.0);
    EXPECT_TRUE(w.clockBox()->label()->text().startsWith(QLatin1String("000:00:0")))
        << w.clockBox()->label()->text().toStdString();
}

TEST_F(SettingsDialogTest, ResetBoxResetsAtOnceWithThePresetDialog) {
    MainWindow& w = Open();
    w.engine().SetSeconds(42);
    std::vector<QString> shown;
    nested = [&](QDialog& d) {
        shown.push_back(d.objectName());
        if (auto* preset = qobject_cast<PresetDialog*>(&d)) {
            preset->list(2)->setCurrentIndex(30);
            preset->acceptButton()->click();
        }
        return 0;
    };
    RunDialog([&](SettingsDialog& d) {
        Click(d, "suiCheckBox15");
        EXPECT_FALSE(w.settings().resetWithoutPreset) << "the box itself waits for Apply";
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("Form5")});
    EXPECT_EQ(w.settings().presetSeconds, 30);
    EXPECT_NEAR(w.engine().state().currentSeconds, 30.0, 0.001);
    EXPECT_FALSE(w.settings().resetWithoutPreset);
}

TEST_F(SettingsDialogTest, TargetInThePastIsNotedOncePerTouch) {
    Store({{"i60", "1"}});
    MainWindow& w = Open();
    RunDialog([&](SettingsDialog& d) {
        auto* time = In<QTimeEdit>(d, "DateTimePicker1");
        In<QDateEdit>(d, "DateTimePicker2")->setDate(QDate::currentDate());
        time->setTime(QTime::currentTime().addSecs(-60));
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Hinweis: Die Ziel-Zeit muss")));
        Click(d, "suiCheckBox29");  // an unrelated change: no second note
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.size(), 1u);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(w.settings().startFromZero);
}

TEST_F(SettingsDialogTest, TargetsThePickersCannotHoldShowThePresentAndStay) {
    for (const char* stored : {"nan", "inf", "-inf", "1e300", "3000000"}) {
        Store({{"i59", stored}});
        MainWindow& w = Open();
        RunDialog([&](SettingsDialog& d) {
            EXPECT_EQ(In<QDateEdit>(d, "DateTimePicker2")->date(), QDate::currentDate()) << stored;
            Click(d, "suiCheckBox29");
            QTest::mouseClick(d.closeButton(), Qt::LeftButton);
        });
        EXPECT_EQ(Get(w.settings(), "i59"), Get(
                                                [&] {
                                                    Settings s;
                                                    Set(s, "i59", stored);
                                                    return s;
                                                }(),
                                                "i59"))
            << stored;
        window.reset();
    }
}

// --- lock-out lists and what they refuse -------------------------------------

class TypedLockOutTest : public SettingsDialogTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(TypedLockOutTest, TextThatIsNoEntryIsRefusedAndTheRestApplies) {
    Store({{"i98", "5"}, {"i91", "10"}});
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        auto* list = In<QComboBox>(d, "suiComboBox9");
        ShowPageOf(d, list);
        list->setEditText(QString::fromLatin1(GetParam()));
        Click(d, "suiCheckBox26");
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().lapLockoutAfterStartStop, 5) << "the value in force stays";
    EXPECT_EQ(w.settings().lapFreeze, 10);
    EXPECT_TRUE(w.settings().clipboardSheetForm) << "the rest of Apply goes on";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(
        boxes[0].contains(QLatin1String("0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, "
                                        "30, 40, 50 oder 60")))
        << boxes[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Typed, TypedLockOutTest,
                         ::testing::Values("12", "-1", "abc", "123456789012345678901234567890",
                                           " 7x"));

TEST_F(SettingsDialogTest, TypedEntryOfTheListApplies) {
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        In<QComboBox>(d, "suiComboBox8")->setEditText(QStringLiteral("40"));
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().lapFreeze, 40);
    EXPECT_TRUE(boxes.empty());
}

// --- keyboard ---------------------------------------------------------------------

TEST_F(SettingsDialogTest, KeysMoveThroughTreeAndPageAndCloseTheDialog) {
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        d.activateWindow();
        QTreeWidget* tree = d.tree();
        EXPECT_TRUE(tree->hasFocus());
        QTest::keyClick(tree, Qt::Key_End);
        EXPECT_EQ(d.shownPage(), 10);
        QTest::keyClick(tree, Qt::Key_Up);
        EXPECT_EQ(d.shownPage(), 9);
        QTest::keyClick(tree, Qt::Key_Home);
        EXPECT_EQ(d.shownPage(), 1) << "the root shows the first page";
        EXPECT_TRUE(tree->currentItem()->font(0).bold());
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Down);
        EXPECT_EQ(d.shownPage(), 2);
        // Tab leaves the tree for the page's first control, in the page's order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("suiRadioButton27"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("suiCheckBox1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // untick tenths
        EXPECT_TRUE(d.applyButton()->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // "Schließen"
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(w.settings().showTenths);
}

// --- profiles ------------------------------------------------------------------

TEST_F(SettingsDialogTest, SwitchingSavesTheAppliedProfileAndTakesTheOtherAtOnce) {
    Store({{"i5", "255"}, {"i2", "700"}, {"i1", "240"}});
    Store({{"i5", "16711680"}, {"i2", "620"}, {"i1", "300"}, {"i18", "1"}}, "1");
    MainWindow& w = Open();
    RunDialog([&](SettingsDialog& d) {
        Click(d, "suiCheckBox19");  // a change not applied: dropped by the switch
        auto* list = In<QComboBox>(d, "suiComboBox6");
        ShowPageOf(d, list);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen - Profil <1>"));
        EXPECT_TRUE(In<QCheckBox>(d, "suiCheckBox3")->isChecked()) << "profile 1's values shown";
        EXPECT_FALSE(In<QCheckBox>(d, "suiCheckBox19")->isChecked());
        EXPECT_TRUE(d.applyButton()->isEnabled()) << "a switch leaves Apply as it was";
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.session().profileSuffix(), "1");
    EXPECT_TRUE(w.windowTitle().contains(QLatin1String("Profil <1>")));
    EXPECT_EQ(w.settings().digitColour, 16711680);
    EXPECT_EQ(w.clockBox()->label()->colour(), QColor(0, 0, 255));
    EXPECT_EQ(w.width(), 620);
    EXPECT_EQ(w.height(), 300);
    EXPECT_FALSE(Stored().actionRts) << "profile 0 saved as applied";
    EXPECT_EQ(Stored().digitColour, 255);

    // "Profil speichern" writes the shown profile at once.
    RunDialog([&](SettingsDialog& d) {
        Click(d, "suiCheckBox6");
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        Click(d, "suiButton17");
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Stored("1").actionShutdown);
}

TEST_F(SettingsDialogTest, ProfileAboveNineShowsNoEntryAndSavesItself) {
    MainWindow& w = Open({"-12"});
    RunDialog([&](SettingsDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen - Profil <12>"));
        EXPECT_EQ(In<QComboBox>(d, "suiComboBox6")->currentIndex(), -1);
        Click(d, "suiCheckBox6");
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        Click(d, "suiButton17");
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.session().profileSuffix(), "12");
    EXPECT_TRUE(Stored("12").actionShutdown);
}

TEST_F(SettingsDialogTest, SwitchWhoseSaveFailedLoadsNothing) {
    Store({{"i5", "255"}});
    Store({{"i5", "16711680"}}, "1");
    MainWindow& w = Open();
    // The settings folder becomes a file: nothing can be written any more.
    std::filesystem::remove_all(dir / "config");
    WriteFile(dir / "config", "not a folder");
    RunDialog([&](SettingsDialog& d) {
        auto* list = In<QComboBox>(d, "suiComboBox6");
        list->setCurrentIndex(1);
        EXPECT_EQ(list->currentIndex(), 0) << "the list goes back";
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen - Profil <>"));
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.session().profileSuffix(), "");
    EXPECT_EQ(w.settings().digitColour, 255) << "the run's settings stay";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith(QLatin1String("Error in writing the Registry")));
}

// --- hotkeys ----------------------------------------------------------------------

TEST(HotkeyTextTest, NamesKeysAndModifiers) {
    EXPECT_EQ(KeyNameTable().size(), 142u);
    const std::tuple<int32_t, int32_t, const char*> cases[] = {
        {90, 4, "VK_Z+UMSCH/SHIFT"},
        {90, 0, "VK_Z"},
        {0, 7, ""},
        {21, 0, "VK_HANGUL"},
        {25, 0, "VK_KANJI"},
        {58, 0, "VK_:"},
        {116, 3, "VK_F5+STRG/CTRL+ALT"},
        {105, 7, "VK_NUMPAD9+UMSCH/SHIFT+STRG/CTRL+ALT"},
        {255, 0, ""},
        {-1, 0, ""},
        {33, 0, "VK_PRIOR"},
    };
    for (const auto& [key, modifiers, text] : cases) EXPECT_EQ(HotkeyText(key, modifiers), text);
}

TEST_F(SettingsDialogTest, HotkeyIsStoredAtOnceAndCancelKeepsIt) {
    MainWindow& w = Open();
    nested = [](QDialog& d) {
        auto* hk = qobject_cast<HotkeyDialog*>(&d);
        if (!hk) return 0;
        EXPECT_FALSE(hk->acceptButton()->isEnabled());
        hk->keyList()->setCurrentIndex(hk->keyList()->findText(QStringLiteral("VK_F5")));
        hk->box(kModControl)->setChecked(true);
        hk->acceptButton()->click();
        return 0;
    };
    RunDialog([&](SettingsDialog& d) {
        Click(d, "suiButton6");
        EXPECT_EQ(w.settings().startStopHotkey, 116);
        EXPECT_EQ(w.settings().startStopHotkeyModifiers, kModControl);
        EXPECT_EQ(In<QLineEdit>(d, "suiEdit3")->text(), QStringLiteral("VK_F5+STRG/CTRL"));
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().startStopHotkey, 116);

    // "Kein Hotkey" for the key to send stores no modifiers either.
    w.settings().sendKey = 65;
    w.settings().sendKeyModifiers = 6;
    nested = [](QDialog& d) {
        auto* hk = qobject_cast<HotkeyDialog*>(&d);
        if (!hk) return 0;
        EXPECT_EQ(hk->keyList()->currentText(), QStringLiteral("VK_A"));
        hk->keyList()->setCurrentIndex(0);
        hk->acceptButton()->click();
        return 0;
    };
    RunDialog([&](SettingsDialog& d) {
        Click(d, "suiButton16");
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().sendKey, 0);
    EXPECT_EQ(w.settings().sendKeyModifiers, 0);
}

// --- autostart and ports ------------------------------------------------------------

TEST_F(SettingsDialogTest, AutostartEntryIsWrittenThenHiddenNeverDeleted) {
    MainWindow& w = Open();
    const std::string entry = dir / "xdg/autostart/Temparix.desktop";
    auto toggle = [&] {
        RunDialog([](SettingsDialog& d) {
            Click(d, "suiCheckBox8");
            QTest::mouseClick(d.closeButton(), Qt::LeftButton);
        });
    };
    toggle();
    const std::string on = ReadFile(entry);
    EXPECT_NE(
        on.find("Exec=\"" + QCoreApplication::applicationFilePath().toStdString() + "\" -hide"),
        std::string::npos)
        << on;
    EXPECT_NE(on.find("Hidden=false"), std::string::npos);
    EXPECT_TRUE(Autostart::ForSession()->IsOn());
    toggle();
    const std::string off = ReadFile(entry);
    EXPECT_NE(off.find("Hidden=true"), std::string::npos) << off;
    EXPECT_NE(off.find("Exec="), std::string::npos) << "kept as it was";
    EXPECT_FALSE(Autostart::ForSession()->IsOn());
    EXPECT_TRUE(boxes.empty());

    // A place that cannot be written: the message, and the rest of Apply.
    std::filesystem::remove_all(dir / "xdg/autostart");
    WriteFile(dir / "xdg/autostart", "a file");
    RunDialog([](SettingsDialog& d) {
        Click(d, "suiCheckBox8");
        Click(d, "suiCheckBox33");
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("Form3: Failed to write Registry")});
    EXPECT_TRUE(w.settings().clearLapsAtStart);
}

TEST(AutostartTest, ProgramPathIsQuotedForTheExecLine) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    auto autostart = Autostart::ForSession();
    ASSERT_TRUE(autostart->Set(true, "/opt/my \"odd\" $dir/temparix"));
    EXPECT_NE(ReadFile(dir / "autostart/Temparix.desktop")
                  .find(R"(Exec="/opt/my \\"odd\\" \\$dir/temparix" -hide)"),
              std::string::npos)
        << ReadFile(dir / "autostart/Temparix.desktop");
    EXPECT_FALSE(autostart->Set(true, "/opt/two\nlines")) << "a line break cannot be carried";
    unsetenv("XDG_CONFIG_HOME");
}

TEST(PortListTest, PortsFromTheKernelsTtyClassWithoutOpeningAny) {
    TempDir root;
    namespace fs = std::filesystem;
    auto tty = [&](const std::string& name, bool device, const char* type) {
        fs::create_directories(root / ("sys/class/tty/" + name));
        if (device) fs::create_directories(root / ("sys/class/tty/" + name + "/device"));
        if (type) WriteFile(root / ("sys/class/tty/" + name + "/type"), type);
    };
    tty("ttyS0", true, "0\n");  // a UART slot without a UART
    tty("ttyS1", true, "4\n");  // a real UART
    tty("ttyUSB0", true, nullptr);
    tty("ttyACM0", true, nullptr);
    tty("tty1", false, nullptr);  // a console, no device
    fs::create_directories(root / "dev/serial/by-id");
    WriteFile(root / "dev/serial/by-id/usb-Gate_123-if00", "");
    EXPECT_EQ(ListComPorts(root.path()),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB0",
                                        "/dev/serial/by-id/usb-Gate_123-if00"}));
    EXPECT_TRUE(ListComPorts(root / "nowhere").empty());
}

// --- one row per binding: stored value, the user's change, the applied value ----

struct RoundTrip {
    const char* setting;
    const char* stored;
    const char* control;
    enum Act { Click, Select, Type, Slide, Pick } act;
    const char* input;  // Select: index; Type: text; Slide: position
    const char* applied;
    std::vector<std::pair<std::string, std::string>> also = {};  // stored beside it
};

class RoundTripTest : public SettingsDialogTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, TheUsersChangeReachesTheSettingAtApply) {
    const RoundTrip& t = GetParam();
    auto values = t.also;
    values.emplace_back(t.setting, t.stored);
    Store(values);
    MainWindow& w = Open();
    ASSERT_EQ(Get(w.settings(), t.setting), t.stored);
    pickedFile = QString::fromUtf8(t.input);
    nested = [](QDialog& d) {
        // The preset dialog: 1:02:03,04 taken.
        if (auto* preset = qobject_cast<PresetDialog*>(&d)) {
            for (int i = 0; i < 4; ++i) preset->list(i)->setCurrentIndex(i + 1);
            preset->acceptButton()->click();
        }
        return 0;
    };
    RunDialog([&t](SettingsDialog& d) {
        QWidget* control = In<QWidget>(d, t.control);
        ASSERT_TRUE(control);
        ShowPageOf(d, control);
        ASSERT_TRUE(control->isEnabled()) << t.control;
        switch (t.act) {
            case RoundTrip::Click:
            case RoundTrip::Pick:
                Click(d, t.control);
                break;
            case RoundTrip::Select:
                static_cast<QComboBox*>(control)->setCurrentIndex(std::atoi(t.input));
                break;
            case RoundTrip::Type: {
                auto* field = static_cast<QLineEdit*>(control);
                field->setFocus();
                field->selectAll();
                // Key by key, with the text each key gives (non-ASCII too).
                for (QChar ch : QString::fromUtf8(t.input))
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch),
                                        Qt::NoModifier);
                break;
            }
            case RoundTrip::Slide:
                static_cast<QSlider*>(control)->setValue(std::atoi(t.input));
                break;
        }
        EXPECT_TRUE(d.applyButton()->isEnabled()) << "a change enables Apply";
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Get(w.settings(), t.setting), t.applied);
}

const std::string kLong(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Bindings, RoundTripTest,
    ::testing::Values(
        RoundTrip{"i5", "65280", "suiButton19", RoundTrip::Pick, "", "197121"},
        RoundTrip{"i6", "0", "suiButton20", RoundTrip::Pick, "", "197121"},
        RoundTrip{"i6a", "255", "suiButton21", RoundTrip::Pick, "", "197121"},
        RoundTrip{"i19", "0", "suiCheckBox4", RoundTrip::Click, "", "1"},
        RoundTrip{"i33", "1", "suiCheckBox7", RoundTrip::Click, "", "0"},
        RoundTrip{"i26", "4", "suiComboBox1", RoundTrip::Select, "0", "5"},
        RoundTrip{"i26", "4", "suiComboBox1", RoundTrip::Select, "2", "1"},
        RoundTrip{"i56", "0", "suiCheckBox16", RoundTrip::Click, "", "1"},
        RoundTrip{"i56", "0", "suiButton14", RoundTrip::Pick, "/tmp/pic.png", "0"},
        RoundTrip{"i61", "", "suiButton14", RoundTrip::Pick, "/tmp/pic.png", "/tmp/pic.png"},
        RoundTrip{"i56", "1", "suiButton14", RoundTrip::Pick, "/tmp/pic.png", "2"},
        RoundTrip{"i57", "0", "suiButton12", RoundTrip::Pick, "", "197121"},
        RoundTrip{"i83", "1", "suiRadioButton28", RoundTrip::Click, "", "25"},
        RoundTrip{"i83", "25", "suiRadioButton27", RoundTrip::Click, "", "1"},
        RoundTrip{"i7", "1", "suiCheckBox1", RoundTrip::Click, "", "0"},
        RoundTrip{"i9", "0", "suiCheckBox5", RoundTrip::Click, "", "1"},
        RoundTrip{"i70", "2", "suiComboBox4", RoundTrip::Select, "4", "4"},
        RoundTrip{"i54", "1", "suiComboBox3", RoundTrip::Select, "1", "2"},
        RoundTrip{"i30", "0", "suiButton8", RoundTrip::Pick, "", "4"},
        RoundTrip{"i18", "0", "suiCheckBox3", RoundTrip::Click, "", "1"},
        RoundTrip{"i31", "0", "suiCheckBox6", RoundTrip::Click, "", "1"},
        RoundTrip{"i64", "0", "suiCheckBox18", RoundTrip::Click, "", "1"},
        RoundTrip{"i65", "0", "suiCheckBox19", RoundTrip::Click, "", "1"},
        RoundTrip{"i16", "old.wav", "suiEdit1", RoundTrip::Type, " a \"ü\" b.mp3 ",
                  " a \"ü\" b.mp3 "},
        RoundTrip{"i16", "", "suiButton4", RoundTrip::Pick, "/tmp/x.WAV", "/tmp/x.WAV"},
        RoundTrip{"i17", "", "suiEdit2", RoundTrip::Type, kLong.c_str(), kLong.c_str()},
        RoundTrip{"i47", "0", "suiCheckBox11", RoundTrip::Click, "", "1"},
        RoundTrip{"i45", "0", "suiButton10", RoundTrip::Pick, "", "3"},
        RoundTrip{"i48", "0", "suiCheckBox12", RoundTrip::Click, "", "1"},
        RoundTrip{"i48b", "0", "suiButton22", RoundTrip::Pick, "", "2"},
        RoundTrip{"i52", "0", "suiCheckBox13", RoundTrip::Click, "", "1"},
        RoundTrip{"i87", "0", "suiCheckBox27", RoundTrip::Click, "", "1"},
        RoundTrip{"i101", "0", "suiCheckBox34", RoundTrip::Click, "", "1"},
        RoundTrip{"i102", "0", "suiComboBox10", RoundTrip::Select, "10", "10", {{"i101", "1"}}},
        RoundTrip{"i88", "0", "suiCheckBox28", RoundTrip::Click, "", "1"},
        RoundTrip{"i103", "0", "suiCheckBox35", RoundTrip::Click, "", "1"},
        RoundTrip{"i104", "0", "suiComboBox11", RoundTrip::Select, "3", "3", {{"i103", "1"}}},
        RoundTrip{"i105", "0", "suiCheckBox36", RoundTrip::Click, "", "1", {{"i103", "1"}}},
        RoundTrip{"i100", "0", "suiCheckBox33", RoundTrip::Click, "", "1"},
        RoundTrip{"i34", "0", "suiCheckBox9", RoundTrip::Click, "", "1"},
        RoundTrip{"i36", "0", "suiButton9", RoundTrip::Pick, "", "1"},
        RoundTrip{"i35", "1", "suiRadioButton2", RoundTrip::Click, "", "2", {{"i34", "1"}}},
        RoundTrip{"i35", "2", "suiRadioButton1", RoundTrip::Click, "", "1", {{"i34", "1"}}},
        RoundTrip{"i60", "0", "suiCheckBox17", RoundTrip::Click, "", "1"},
        RoundTrip{"i94", "0", "suiCheckBox30", RoundTrip::Click, "", "1"},
        RoundTrip{"i90", "0", "suiCheckBox29", RoundTrip::Click, "", "1"},
        RoundTrip{"i99", "0", "suiCheckBox32", RoundTrip::Click, "", "1"},
        RoundTrip{"i41", "0", "suiCheckBox10", RoundTrip::Click, "", "1"},
        RoundTrip{"i42", "1", "suiRadioButton5", RoundTrip::Click, "", "3"},
        RoundTrip{"i69", "0", "suiCheckBox21", RoundTrip::Click, "", "1"},
        RoundTrip{"i51", "1", "suiRadioButton8", RoundTrip::Click, "", "3"},
        RoundTrip{"i51", "3", "suiRadioButton9", RoundTrip::Click, "", "2"},
        RoundTrip{"i66", "0", "suiCheckBox20", RoundTrip::Click, "", "1"},
        RoundTrip{"i68", "1", "suiRadioButton12", RoundTrip::Click, "", "2"},
        RoundTrip{"i67", "1", "suiRadioButton14", RoundTrip::Click, "", "0"},
        RoundTrip{"i58", "", "suiEdit6", RoundTrip::Type, "/opt/adapter/libgate.so",
                  "/opt/adapter/libgate.so"},
        RoundTrip{"i71", "0", "suiCheckBox22", RoundTrip::Click, "", "1"},
        RoundTrip{"i73", "0", "noiseVolume", RoundTrip::Slide, "7", "7"},
        RoundTrip{"i74", "0", "noiseLevel", RoundTrip::Slide, "33", "33"},
        RoundTrip{"i75", "0", "suiRadioButton16", RoundTrip::Click, "", "2"},
        RoundTrip{"i76", "0", "suiRadioButton18", RoundTrip::Click, "", "2", {{"i75", "1"}}},
        RoundTrip{"i76", "1", "suiRadioButton21", RoundTrip::Click, "", "0", {{"i75", "1"}}},
        RoundTrip{"i77",
                  "2",
                  "suiRadioButton20",
                  RoundTrip::Click,
                  "",
                  "2",
                  {{"i75", "1"}, {"i76", "2"}}},
        RoundTrip{"i77",
                  "0",
                  "suiRadioButton20",
                  RoundTrip::Click,
                  "",
                  "2",
                  {{"i75", "1"}, {"i76", "2"}}},
        RoundTrip{"i76", "2", "suiRadioButton20", RoundTrip::Click, "", "0", {{"i75", "1"}}},
        RoundTrip{"i78", "0", "suiRadioButton23", RoundTrip::Click, "", "1"},
        RoundTrip{"i79", "0", "suiRadioButton26", RoundTrip::Click, "", "2", {{"i78", "1"}}},
        RoundTrip{"i80", "1", "suiRadioButton22", RoundTrip::Click, "", "0", {{"i78", "1"}}},
        RoundTrip{"i80", "0", "suiCheckBox23", RoundTrip::Click, "", "1", {{"i78", "2"}}},
        RoundTrip{"i53", "0", "suiCheckBox14", RoundTrip::Click, "", "1"},
        RoundTrip{"i81", "0", "suiCheckBox24", RoundTrip::Click, "", "1"},
        RoundTrip{"i82", "0", "suiCheckBox25", RoundTrip::Click, "", "1", {{"i81", "1"}}},
        RoundTrip{"i84", "0", "suiComboBox5", RoundTrip::Select, "11", "15"},
        RoundTrip{"i89", "3", "suiComboBox7", RoundTrip::Select, "17", "60"},
        RoundTrip{"i98", "0", "suiComboBox9", RoundTrip::Select, "13", "25"},
        RoundTrip{"i91", "0", "suiComboBox8", RoundTrip::Select, "5", "5"},
        RoundTrip{"i85", "0", "suiCheckBox26", RoundTrip::Click, "", "1"},
        RoundTrip{"i97", "0", "suiCheckBox31", RoundTrip::Click, "", "1"}));

}  // namespace
}  // namespace temparix::test
