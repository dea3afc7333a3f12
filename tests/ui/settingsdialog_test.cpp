// The settings dialog on the real main window: stored values to controls,
// Cancel, the font preview, immediate effects, what the dialog refuses, and
// the keyboard.

#include "ui/settingsfixture.h"

namespace temparix::test {
namespace {

// --- opening and closing ------------------------------------------------------

struct StoredCase {
    // Also the suffix of the generated test's name, so it must be unique and made of letters,
    // digits and underscores only.
    const char* name;
    // Pairs of a setting's stored name and its value as text. Settings not listed here keep their
    // defaults.
    std::vector<std::pair<std::string, std::string>> values;
    // What Apply makes of a value by the page's own rule, not the user's change.
    std::vector<std::pair<std::string, std::string>> byRule = {};
    // A target day the pickers cannot show as stored (one in the past) becomes
    // today at its time of day; without it the target stays as stored.
    std::optional<double> targetTimeOfDay = std::nullopt;
};

// Field by field, by the stored text: a NaN equals a NaN here.
void ExpectSameSettings(const Settings& actual, const Settings& expected) {
    // The walk goes over the program's own table of fields, so a field added there is compared
    // without a change here. Each field is named in the failure text.
    size_t count = 0;
    const SettingField* fields = SettingFields(count);
    for (size_t n = 0; n < count; ++n)
        EXPECT_EQ(Get(actual, fields[n].name), Get(expected, fields[n].name)) << fields[n].name;
}

class UnchangedCloseTest : public SettingsDialogTest,
                           public ::testing::WithParamInterface<StoredCase> {};

// "Schließen" without a change applies nothing, whatever the store held, and
// the next Apply of another control keeps what no control could show.
TEST_P(UnchangedCloseTest, LeavesTheSettingsAsTheyWere) {
    // The values have to be in the file before Open, because the window loads its settings as it
    // starts.
    Store(GetParam().values);
    MainWindow& w = Open();
    // A copy, not a reference: the window's settings change below, and a reference would compare
    // them with themselves.
    const Settings before = w.settings();
    RunDialog([](SettingsDialog& d) {
        EXPECT_FALSE(d.applyButton()->isEnabled()) << "filling is no change";
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    ExpectSameSettings(w.settings(), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg/autostart/Temparix.desktop"));
    EXPECT_TRUE(boxes.empty());

    // One other change, applied: everything else stays as stored.
    QString firstPort;
    // Which serial ports exist depends on the machine, so the first entry is read from the open
    // dialog and used for the expectation below.
    RunDialog([&firstPort](SettingsDialog& d) {
        auto* ports = In<QComboBox>(d, "suiComboBox2");
        if (ports->count() > 0) firstPort = ports->itemText(0);
        Click(d, "suiCheckBox33");
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    // The expectation is built up from the stored state: the one box that was clicked, then the
    // changes that the page makes by rule, then the port and the target day. Whatever is not named
    // here must come through Apply untouched.
    Settings expected = before;
    expected.clearLapsAtStart = !before.clearLapsAtStart;
    for (const auto& [name, value] : GetParam().byRule) Set(expected, name, value);
    // With no port stored the list shows the first one present, and Apply takes it.
    if (before.serialPort.empty()) expected.serialPort = firstPort.toStdString();
    if (const auto timeOfDay = GetParam().targetTimeOfDay) {
        // A target is a day count from 30 December 1899 with the time of day as its fraction. The
        // 54321.5 of the second store is noon on 20 September 2048; that day lies ahead, so the
        // value stays as it is. The default target lies in the past at midnight, so today plus 0.0
        // is expected.
        const double today = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        expected.countdownTarget = today + *timeOfDay;
    }
    ExpectSameSettings(w.settings(), expected);
}

// The three stores are the defaults, valid values away from the defaults, and values outside what
// the controls offer. In the last one nearly everything must survive as stored, such as 61 for i98
// or the NaN for i59; only i51 goes from 0 to 1 and i83 from 3 to 25 when another control is
// applied.
INSTANTIATE_TEST_SUITE_P(
    Stores, UnchangedCloseTest,
    ::testing::Values(StoredCase{"defaults", {}, {}, 0.0},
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
        // The click has to count as a change first, otherwise Escape would have nothing to discard
        // and the test would prove little.
        EXPECT_TRUE(d.applyButton()->isEnabled());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ExpectSameSettings(w.settings(), before);
    RunDialog([](SettingsDialog& d) {
        // The dialog object is used again, so its controls must be filled afresh at each showing;
        // the tick from the cancelled opening would otherwise still be there.
        EXPECT_FALSE(In<QCheckBox>(d, "suiCheckBox4")->isChecked());
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
}

TEST_F(SettingsDialogTest, SpeaksTheActiveLanguageAtEachShowing) {
    MainWindow& w = Open();
    w.SetLanguage(QStringLiteral("english"));
    RunDialog([](SettingsDialog& d) {
        // The title is expected in German even with English active, whereas the tree, the buttons,
        // the boxes and the list entries below are translated.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen - Profil <>"));
        EXPECT_EQ(d.tree()->topLevelItem(0)->text(0), QStringLiteral("Settings"));
        EXPECT_EQ(d.tree()->topLevelItem(0)->child(7)->text(0), QStringLiteral("Noise-Control"));
        EXPECT_EQ(d.cancelButton()->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(In<QCheckBox>(d, "suiCheckBox14")->text(), QStringLiteral("Event-logging"));
        EXPECT_EQ(In<QComboBox>(d, "suiComboBox10")->itemText(3), QStringLiteral("Row  - 1"));
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    // The hotkey dialog was not opened in this test, yet it must carry the new language as well.
    EXPECT_EQ(w.hotkeyDialog()->windowTitle(), QStringLiteral("Adjust a hotkey"));
    EXPECT_EQ(w.hotkeyDialog()->keyList()->itemText(0), QStringLiteral("No Hotkey"));
}

TEST_F(SettingsDialogTest, CancelledPicturePickIsNeverAppliedLater) {
    Store({{"i61", "/old.png"}});
    MainWindow& w = Open();
    pickedFile = QStringLiteral("/new.png");
    RunDialog([](SettingsDialog& d) {
        Click(d, "suiButton14");
        // Picking a file switches the cover mode to 2 within the dialog at once, so Cancel has two
        // things to drop: the path and the mode.
        EXPECT_EQ(d.coverMode(), 2);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    RunDialog([](SettingsDialog& d) {
        // A change elsewhere makes Apply run in the second opening. A pick that was merely left
        // lying in the dialog would be written to the settings now.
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
    // The inner search finds the heading of profile 1, and the outer one starts from there, so it
    // hits that profile's i6 and not the one in the section before. If the heading is absent, the
    // outer search fails too and the check below stops the test.
    const size_t at = text.find("\"i6\"=dword:", text.find(key));
    ASSERT_NE(at, std::string::npos);
    // The replaced stretch reaches up to the line end but leaves it in place, so the following
    // entry keeps its own line.
    text.replace(at, text.find('\n', at) - at, "\"i6\"=\"black\"");
    WriteFile(settingsPath(), text);
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        // Choosing a profile loads it at once; the Cancel that follows does not take the switch
        // back.
        In<QComboBox>(d, "suiComboBox6")->setCurrentIndex(1);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().windowWidth, 620);
    EXPECT_EQ(w.settings().digitColour, 16711680) << "read before the mistyped value";
    // i18 is loaded after the mistyped i6, so the profile's own value is not reached and the 1
    // from the first profile stays in force.
    EXPECT_TRUE(w.settings().actionMessage) << "kept from the profile before";
    EXPECT_TRUE(boxes.empty());
}

// --- immediate effects ----------------------------------------------------------

TEST_F(SettingsDialogTest, FontPreviewShowsAtOnceAndCancelPutsTheOldFontBack) {
    MainWindow& w = Open();
    // A copy, because the preview writes the new face into the window's own settings while the
    // dialog is still open.
    const std::string old = w.settings().digitFont;
    const QString other = QStringLiteral("Digital dream");
    RunDialog([&](SettingsDialog& d) {
        auto* font = In<QFontComboBox>(d, "suiFontComboBox1");
        ASSERT_GE(font->findText(other), 0) << "the program's own faces are offered";
        // The preview runs from the moment the dialog shows, before any font is chosen.
        EXPECT_TRUE(d.previewRunning());
        font->setCurrentIndex(font->findText(other));
        // Firing the tick directly makes the result independent of the timer's interval; choosing
        // the font alone is not what changes the clock.
        d.FontPreviewTick();  // the preview timer, fired by hand
        EXPECT_EQ(w.settings().digitFont, other.toStdString());
        EXPECT_EQ(w.clockBox()->label()->clockFont().font.family(), other);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(w.settings().digitFont, old);
    EXPECT_EQ(w.clockBox()->label()->clockFont().font.family(), QString::fromStdString(old))
        << "the cancelled preview leaves the clock at once";
    // With the dialog closed the preview must stand still, or it could go on writing a font into
    // the settings.
    EXPECT_FALSE(w.settingsDialog()->previewRunning());

    // Applied, then cancelled: the new font stays.
    RunDialog([&](SettingsDialog& d) {
        auto* font = In<QFontComboBox>(d, "suiFontComboBox1");
        font->setCurrentIndex(font->findText(other));
        // Apply moves the point that Cancel returns to, so the font in force before the opening no
        // longer comes back.
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().digitFont, other.toStdString());
}

TEST_F(SettingsDialogTest, NewHourDigitsZeroTheRunningTime) {
    MainWindow& w = Open();
    // A time of 1:02:05.5 lies far above the limit of one second checked below, so only a real
    // return to zero can pass.
    w.session().engine().SetSeconds(3725.5);
    w.session().commands().StartStop();
    ASSERT_TRUE(w.session().engine().state().running);
    RunDialog([](SettingsDialog& d) {
        // The row number equals the number of hour digits here, so row 3 asks for three of them.
        In<QComboBox>(d, "suiComboBox4")->setCurrentIndex(3);
        EXPECT_TRUE(d.digitsChanged());
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);  // Apply, then close
    });
    EXPECT_EQ(w.settings().hourDigits, 3);
    EXPECT_TRUE(w.session().engine().state().running);
    // The clock keeps running through the change, so the time is a little above zero and not
    // exactly zero. For the same reason the text is compared only up to the tens of the seconds.
    EXPECT_LT(w.session().engine().state().currentSeconds, 1.0);
    EXPECT_TRUE(w.clockBox()->label()->text().startsWith(QLatin1String("000:00:0")))
        << w.clockBox()->label()->text().toStdString();
}

TEST_F(SettingsDialogTest, ResetBoxResetsAtOnceWithThePresetDialog) {
    MainWindow& w = Open();
    w.session().engine().SetSeconds(42);
    std::vector<QString> shown;
    // Answers the dialogs that open on top of the settings dialog. It notes each one's name and
    // works the preset dialog: row 30 of list 2 stands for 30 seconds, and the click on the accept
    // button is what takes the value over.
    nested = [&](QDialog& d) {
        shown.push_back(d.objectName());
        if (auto* preset = qobject_cast<PresetDialog*>(&d)) {
            preset->list(2)->setCurrentIndex(30);
            preset->acceptButton()->click();
        }
        return 0;
    };
    RunDialog([&](SettingsDialog& d) {
        // The click has two effects with different timing: the reset with its preset dialog
        // happens now, while the setting behind the box would change only on Apply.
        Click(d, "suiCheckBox15");
        EXPECT_FALSE(w.settings().resetWithoutPreset) << "the box itself waits for Apply";
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    // The list must match as a whole, so a second opening of the preset dialog would fail as well.
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("Form5")});
    EXPECT_EQ(w.settings().presetSeconds, 30);
    // The cancelled dialog does not undo the reset: the clock went from 42 to the chosen 30
    // seconds and stays there.
    EXPECT_NEAR(w.session().engine().state().currentSeconds, 30.0, 0.001);
    EXPECT_FALSE(w.settings().resetWithoutPreset);
}

TEST_F(SettingsDialogTest, TargetInThePastIsNotedOncePerTouch) {
    Store({{"i60", "1"}});
    MainWindow& w = Open();
    RunDialog([&](SettingsDialog& d) {
        auto* time = In<QTimeEdit>(d, "DateTimePicker1");
        // The date is set to today so that the time alone, one minute ago, decides that the target
        // is past.
        In<QDateEdit>(d, "DateTimePicker2")->setDate(QDate::currentDate());
        time->setTime(QTime::currentTime().addSecs(-60));
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Hinweis: Die Ziel-Zeit muss")));
        // The target is still in the past, but its pickers were not touched again. The click makes
        // Apply available, and the count must stay at one.
        Click(d, "suiCheckBox29");  // an unrelated change: no second note
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.size(), 1u);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    // This is the box clicked before the second Apply. The later Cancel drops only what was not
    // applied, so the value stays.
    EXPECT_TRUE(w.settings().startFromZero);
}

TEST_F(SettingsDialogTest, TargetsThePickersCannotHoldShowThePresentAndStay) {
    // Besides the values that are no finite number there are two that lie too far ahead: 3000000
    // days after 30 December 1899 falls beyond the year 9999, the last one a QDateEdit takes by
    // default.
    for (const char* stored : {"nan", "inf", "-inf", "1e300", "3000000"}) {
        Store({{"i59", stored}});
        MainWindow& w = Open();
        RunDialog([&](SettingsDialog& d) {
            EXPECT_EQ(In<QDateEdit>(d, "DateTimePicker2")->date(), QDate::currentDate()) << stored;
            // Changes another setting so that closing really applies. The present day shown in the
            // pickers must not be written over the stored target.
            Click(d, "suiCheckBox29");
            QTest::mouseClick(d.closeButton(), Qt::LeftButton);
        });
        // The expected side takes the same way through Set and Get, so both texts are formed by
        // the same rules and a NaN can be compared.
        EXPECT_EQ(Get(w.settings(), "i59"), Get(
                                                [&] {
                                                    Settings s;
                                                    Set(s, "i59", stored);
                                                    return s;
                                                }(),
                                                "i59"))
            << stored;
        // The window is destroyed so that the next round opens a new one, which then loads the
        // newly stored value.
        window.reset();
    }
}

// --- lock-out lists and what they refuse -------------------------------------

class TypedLockOutTest : public SettingsDialogTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(TypedLockOutTest, TextThatIsNoEntryIsRefusedAndTheRestApplies) {
    // Both values differ from anything typed below, so a refused text that was applied after all
    // would show. They are the 5 and the 10 expected at the end.
    Store({{"i98", "5"}, {"i91", "10"}});
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        auto* list = In<QComboBox>(d, "suiComboBox9");
        ShowPageOf(d, list);
        list->setEditText(QString::fromLatin1(GetParam()));
        // A second, valid change in the same Apply, to see that refusing one entry does not stop
        // the others.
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

// The texts fail in different ways: 12 is a number but not in the list, -1 is negative, abc is no
// number, the long one exceeds any integer type, and " 7x" would pass as 7 if only its leading
// digits were read.
INSTANTIATE_TEST_SUITE_P(Typed, TypedLockOutTest,
                         ::testing::Values("12", "-1", "abc", "123456789012345678901234567890",
                                           " 7x"));

TEST_F(SettingsDialogTest, TypedEntryOfTheListApplies) {
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        // Setting the edit text does not select a row, so the value has to come from the text and
        // not from the list's current index.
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
        // Key focus goes only to an active window, and the checks on focusWidget() below depend on
        // it.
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
        // The first step goes from the root to its first child, which shows page 1 as the root
        // does; the second step reaches page 2.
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
        // A check box does nothing with Return, so the key goes on to the dialog's default button,
        // which applies the unticked box and closes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // "Schließen"
        // Checked while the callback still runs, so it is the key that closed the dialog and not
        // the end of RunDialog.
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(w.settings().showTenths);
}

}  // namespace
}  // namespace temparix::test
