// The settings dialog's pages on the real main window: profiles, hotkeys,
// autostart and ports, and one row per binding from the stored value through
// the user's change to the applied value.

#include "ui/settingsfixture.h"

namespace temparix::test {
namespace {

// --- profiles ------------------------------------------------------------------

TEST_F(SettingsDialogTest, SwitchingSavesTheAppliedProfileAndTakesTheOtherAtOnce) {
    // Both profiles must be written before Open, since the window takes its settings from the
    // store as it starts. Each Store call saves a whole Settings, so whatever isn't named here
    // holds its default.
    Store({{"i5", "255"}, {"i2", "700"}, {"i1", "240"}});
    Store({{"i5", "16711680"}, {"i2", "620"}, {"i1", "300"}, {"i18", "1"}}, "1");
    MainWindow& w = Open();
    RunDialog([&](SettingsDialog& d) {
        Click(d, "suiCheckBox19");  // a change not applied: dropped by the switch
        auto* list = In<QComboBox>(d, "suiComboBox6");
        ShowPageOf(d, list);
        // The list needs the focus for the key to act on it. Down moves the closed list from entry
        // 0 to entry 1, and the switch has run by the time keyClick returns.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen - Profil <1>"));
        EXPECT_TRUE(In<QCheckBox>(d, "suiCheckBox3")->isChecked()) << "profile 1's values shown";
        // Unticked again because the boxes were refilled from profile 1, where i65 was never
        // stored and so has its default.
        EXPECT_FALSE(In<QCheckBox>(d, "suiCheckBox19")->isChecked());
        // Apply was enabled by the dropped tick on suiCheckBox19. The switch refills the controls
        // but doesn't reset the button.
        EXPECT_TRUE(d.applyButton()->isEnabled()) << "a switch leaves Apply as it was";
        // Cancel doesn't take the switch back: the checks after the dialog still find profile 1 in
        // the session, the title and the window.
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.session().profileSuffix(), "1");
    EXPECT_TRUE(w.windowTitle().contains(QLatin1String("Profil <1>")));
    EXPECT_EQ(w.settings().digitColour, 16711680);
    // Colours are stored with red in the lowest byte and blue in the third: 16711680 is 0xFF0000,
    // so blue is 255 and red and green are 0. Profile 0's 255 would be pure red.
    EXPECT_EQ(w.clockBox()->label()->colour(), QColor(0, 0, 255));
    EXPECT_EQ(w.width(), 620);
    EXPECT_EQ(w.height(), 300);
    // Stored reads the file through a store of its own, so this sees what the switch wrote. The
    // tick on suiCheckBox19 was never applied and must not have reached the file.
    EXPECT_FALSE(Stored().actionRts) << "profile 0 saved as applied";
    EXPECT_EQ(Stored().digitColour, 255);

    // "Profil speichern" writes the shown profile at once.
    RunDialog([&](SettingsDialog& d) {
        // The steps depend on each other: the tick reaches the run's settings only through Apply,
        // and suiButton17 then writes those to the profile. Cancel at the end undoes neither.
        Click(d, "suiCheckBox6");
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        Click(d, "suiButton17");
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    // The save must go to the profile switched to in the first dialog, not to profile 0 with which
    // the window started.
    EXPECT_TRUE(Stored("1").actionShutdown);
}

// A profile given on the command line may have no entry in the dialog's list. The dialog must
// still name it in its title and save under its suffix, not under that of some listed entry.
TEST_F(SettingsDialogTest, ProfileAboveNineShowsNoEntryAndSavesItself) {
    MainWindow& w = Open({"-12"});
    RunDialog([&](SettingsDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen - Profil <12>"));
        // -1 is how QComboBox says that nothing is selected. The profile for saving can therefore
        // not be worked out from the list's index here.
        EXPECT_EQ(In<QComboBox>(d, "suiComboBox6")->currentIndex(), -1);
        Click(d, "suiCheckBox6");
        QTest::mouseClick(d.applyButton(), Qt::LeftButton);
        Click(d, "suiButton17");
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.session().profileSuffix(), "12");
    EXPECT_TRUE(Stored("12").actionShutdown);
}

// A switch first saves the current profile and only then loads the other. When the save fails the
// load must not happen, or the run's settings would be replaced without having been stored.
TEST_F(SettingsDialogTest, SwitchWhoseSaveFailedLoadsNothing) {
    Store({{"i5", "255"}});
    Store({{"i5", "16711680"}}, "1");
    MainWindow& w = Open();
    // The settings folder becomes a file: nothing can be written any more.
    std::filesystem::remove_all(dir / "config");
    // A plain file under the folder's name stops the store from making the folder again. This
    // comes after Open, so the window has already loaded profile 0 with its colour 255.
    WriteFile(dir / "config", "not a folder");
    RunDialog([&](SettingsDialog& d) {
        auto* list = In<QComboBox>(d, "suiComboBox6");
        // Setting the index runs the whole attempt before it returns: the save fails, the message
        // is shown and the list is put back, so the next line can check it at once.
        list->setCurrentIndex(1);
        EXPECT_EQ(list->currentIndex(), 0) << "the list goes back";
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen - Profil <>"));
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.session().profileSuffix(), "");
    EXPECT_EQ(w.settings().digitColour, 255) << "the run's settings stay";
    // Exactly one message: putting the list back to entry 0 is an index change too, and it must
    // not start a second switch with a second failure. ASSERT also guards the access to boxes[0]
    // below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith(QLatin1String("Error in writing the Registry")));
}

// --- hotkeys ----------------------------------------------------------------------

TEST(HotkeyTextTest, NamesKeysAndModifiers) {
    // Pins the size of the table, so that an entry lost or added by accident shows up even if none
    // of the cases below uses it.
    EXPECT_EQ(KeyNameTable().size(), 142u);
    // Modifiers are bits: 4 adds UMSCH/SHIFT, 3 adds STRG/CTRL and ALT together, 7 all three, in
    // that fixed order of text. Key 0 gives an empty text even with modifiers 7, and so do codes
    // without a name, such as 255 and -1.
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
    // The fixture hands every dialog but the settings dialog to this function, which plays the
    // user's part. It must be set before RunDialog, since an empty one lets nested dialogs return
    // 0 untouched.
    nested = [](QDialog& d) {
        auto* hk = qobject_cast<HotkeyDialog*>(&d);
        if (!hk) return 0;
        // Nothing has been chosen yet, so there is nothing to accept. Choosing a key below has to
        // enable the button, because click() does nothing on a disabled one.
        EXPECT_FALSE(hk->acceptButton()->isEnabled());
        hk->keyList()->setCurrentIndex(hk->keyList()->findText(QStringLiteral("VK_F5")));
        hk->box(kModControl)->setChecked(true);
        hk->acceptButton()->click();
        return 0;
    };
    RunDialog([&](SettingsDialog& d) {
        Click(d, "suiButton6");
        // Checked while the settings dialog is still open and before any Apply: the hotkey dialog
        // writes straight into the run's settings. Click returns only after the nested dialog has
        // been played.
        EXPECT_EQ(w.settings().startStopHotkey, 116);
        EXPECT_EQ(w.settings().startStopHotkeyModifiers, kModControl);
        EXPECT_EQ(In<QLineEdit>(d, "suiEdit3")->text(), QStringLiteral("VK_F5+STRG/CTRL"));
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(w.settings().startStopHotkey, 116);

    // "Kein Hotkey" for the key to send stores no modifiers either.
    w.settings().sendKey = 65;
    // Set in the run's settings directly, as the window is already open. Modifiers 6 are shift's 4
    // and one further bit, so a leftover would be noticed below.
    w.settings().sendKeyModifiers = 6;
    nested = [](QDialog& d) {
        auto* hk = qobject_cast<HotkeyDialog*>(&d);
        if (!hk) return 0;
        // The dialog opens on the key in force: code 65 is the letter A, shown as VK_A.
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
    // Clearing the key alone would leave the 6 behind, and the next key chosen could inherit
    // modifiers nobody picked.
    EXPECT_EQ(w.settings().sendKeyModifiers, 0);
}

// Where the display has no hotkeys, the page says why beside them; the key
// code stays to be chosen, and no function shows a key given by a desktop.
TEST_F(SettingsDialogTest, HotkeyPageSaysHowTheKeysStand) {
    Open();
    RunDialog([&](SettingsDialog& d) {
        d.ShowPage(SettingsDialog::kHotkeys);
        auto* note = d.findChild<QLabel*>(QStringLiteral("hotkeyNote"));
        // An ASSERT inside the lambda leaves only the lambda. The fixture then hides the dialog
        // and the test goes on after RunDialog.
        ASSERT_NE(note, nullptr);
#ifdef _WIN32
        // The system's own hotkeys are there: nothing to say.
        EXPECT_TRUE(note->isHidden()) << note->text().toStdString();
        return;
#endif
        // isHidden tells whether the label itself was hidden, not whether its page is in front, so
        // the answer doesn't hang on what is shown at the moment.
        EXPECT_FALSE(note->isHidden());
        // "offscreen" is the name of the Qt platform the tests run on here; the note names the
        // platform that offers no hotkeys.
        EXPECT_TRUE(note->text().contains(QStringLiteral("offscreen")))
            << note->text().toStdString();
        // The key to send needs no hotkey from the display, so its button stays usable where the
        // functions' hotkeys don't work.
        EXPECT_TRUE(In<QPushButton>(d, "suiButton16")->isEnabled());
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("hotkeyAssigned%1").arg(i))->isHidden())
                << i;
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
}

// --- autostart and ports ------------------------------------------------------------

// The desktop's autostart file and the kernel's tty class are Linux's; the
// Run value and the system's port list are Windows' (tested with the core).
#ifndef _WIN32
TEST_F(SettingsDialogTest, AutostartEntryIsWrittenThenHiddenNeverDeleted) {
    MainWindow& w = Open();
    const std::string entry = dir / "xdg/autostart/Temparix.desktop";
    // Each call opens a fresh dialog and flips the box from the state it finds. The second call
    // turns autostart off only if the dialog read the entry written by the first. The close button
    // applies before it closes.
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
    // ReadFile must still find the entry: turning autostart off rewrites Hidden and leaves the
    // file and its Exec line in place.
    const std::string off = ReadFile(entry);
    EXPECT_NE(off.find("Hidden=true"), std::string::npos) << off;
    EXPECT_NE(off.find("Exec="), std::string::npos) << "kept as it was";
    EXPECT_FALSE(Autostart::ForSession()->IsOn());
    EXPECT_TRUE(boxes.empty());

    // A place that cannot be written: the message, and the rest of Apply.
    std::filesystem::remove_all(dir / "xdg/autostart");
    // With a file where the folder should be, the entry can't be created. Removing the folder also
    // took the old entry away, so the box starts unticked and the click asks for a write.
    WriteFile(dir / "xdg/autostart", "a file");
    RunDialog([](SettingsDialog& d) {
        Click(d, "suiCheckBox8");
        Click(d, "suiCheckBox33");
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("Form3: Failed to write Registry")});
    // suiCheckBox33 belongs to i100 and has nothing to do with autostart. Its value must arrive
    // although the autostart write in the same Apply failed.
    EXPECT_TRUE(w.settings().clearLapsAtStart);
}

TEST(AutostartTest, ProgramPathIsQuotedForTheExecLine) {
    TempDir dir;
    // Must precede ForSession and Set, so that the entry lands in the temporary folder and not in
    // the autostart folder of whoever runs the tests.
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    auto autostart = Autostart::ForSession();
    ASSERT_TRUE(autostart->Set(true, "/opt/my \"odd\" $dir/temparix"));
    // Quotes and dollar signs get two backslashes in the file: one level is undone when the value
    // is read as a string, the other when the Exec line is split into arguments. So "odd" is
    // written as \\"odd\\" between the outer quotes.
    EXPECT_NE(ReadFile(dir / "autostart/Temparix.desktop")
                  .find(R"(Exec="/opt/my \\"odd\\" \\$dir/temparix" -hide)"),
              std::string::npos)
        << ReadFile(dir / "autostart/Temparix.desktop");
    EXPECT_FALSE(autostart->Set(true, "/opt/two\nlines")) << "a line break cannot be carried";
    // The environment belongs to the whole process, so the variable would otherwise point later
    // tests at a folder that is gone.
    unsetenv("XDG_CONFIG_HOME");
}

TEST(PortListTest, PortsFromTheKernelsTtyClassWithoutOpeningAny) {
    TempDir root;
    namespace fs = std::filesystem;
    // Builds one entry of a made-up sysfs tree. A null type leaves the type file out, as for the
    // USB ports below, which differs from a type file that says 0.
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
    // A port needs a device, and a type file, if there is one, must not say 0: that drops tty1 and
    // ttyS0. The names come sorted, the by-id paths after them, and all without the test's root in
    // front.
    EXPECT_EQ(ListComPorts(root.path()),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB0",
                                        "/dev/serial/by-id/usb-Gate_123-if00"}));
    // A missing tree gives an empty list, not an exception.
    EXPECT_TRUE(ListComPorts(root / "nowhere").empty());
}
#endif

// --- one row per binding: stored value, the user's change, the applied value ----

struct RoundTrip {
    const char* setting;
    // Written just as Get gives it back, since the test compares the two as text before it touches
    // the control.
    const char* stored;
    const char* control;
    // Click and Pick both press the button. Pick marks the rows where a picker or nested dialog
    // then supplies the value.
    enum Act { Click, Select, Type, Slide, Pick } act;
    // For Pick it is the path the file picker answers with; colour and preset rows leave it empty.
    const char* input;  // Select: index; Type: text; Slide: position
    const char* applied;
    // Used where the control depends on another setting: suiComboBox10 for i102, for example, is
    // tried with i101 at 1.
    std::vector<std::pair<std::string, std::string>> also = {};  // stored beside it
};

// The fixture already derives from gtest's Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class RoundTripTest : public SettingsDialogTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, TheUsersChangeReachesTheSettingAtApply) {
    const RoundTrip& t = GetParam();
    auto values = t.also;
    // The tested setting goes last, so it would win over the same name in also.
    values.emplace_back(t.setting, t.stored);
    Store(values);
    MainWindow& w = Open();
    // If loading changed the stored value, the row would start from something else and its result
    // would prove nothing, so the test stops here.
    ASSERT_EQ(Get(w.settings(), t.setting), t.stored);
    pickedFile = QString::fromUtf8(t.input);
    nested = [](QDialog& d) {
        // The preset dialog: 1:02:03,04 taken.
        if (auto* preset = qobject_cast<PresetDialog*>(&d)) {
            // Entries 1, 2, 3 and 4 go into the four lists. All differ, so a row that expects 4
            // (i30), 3 (i45), 2 (i48b) or 1 (i36) would notice two mixed-up lists.
            for (int i = 0; i < 4; ++i) preset->list(i)->setCurrentIndex(i + 1);
            preset->acceptButton()->click();
        }
        return 0;
    };
    RunDialog([&t](SettingsDialog& d) {
        QWidget* control = In<QWidget>(d, t.control);
        ASSERT_TRUE(control);
        ShowPageOf(d, control);
        // Input by code, such as setCurrentIndex, works on a disabled control too. Without this
        // check a row could pass with a change no user can make.
        ASSERT_TRUE(control->isEnabled()) << t.control;
        switch (t.act) {
            case RoundTrip::Click:
            case RoundTrip::Pick:
                Click(d, t.control);
                break;
            case RoundTrip::Select:
                // The index must differ from the one shown: choosing the current entry again
                // signals no change, and Apply would stay disabled.
                static_cast<QComboBox*>(control)->setCurrentIndex(std::atoi(t.input));
                break;
            case RoundTrip::Type: {
                auto* field = static_cast<QLineEdit*>(control);
                field->setFocus();
                // The typed keys replace the selection; without it they would be added to the
                // stored text, such as old.wav.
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
    // Reads the run's settings, not the file. The close button applies once more after Apply, and
    // that must leave the value as it is.
    EXPECT_EQ(Get(w.settings(), t.setting), t.applied);
}

// The row for i17 keeps only pointers into this string, so it must outlive the tests. All 300
// characters have to arrive uncut.
const std::string kLong(300, 'x');

// Expected colours are the fixture's pick 1, 2, 3 packed as 1 + 2*256 + 3*65536 = 197121. A list's
// index is often not its value: entry 11 of suiComboBox5 applies 15. One control may set several
// settings, each with its own row: suiRadioButton20 puts i76 to 0 and i77 to 2. A picked picture
// changes i56 from 1 to 2 but leaves 0 alone.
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

namespace temparix::test {
namespace {

// A lock-out list without an entry (a stored value none stands for) keeps
// that value and the ones after it in the order i84, i89, i98, i91.
TEST_F(SettingsDialogTest, LockOutListWithoutAnEntryKeepsItsValueAndTheLaterOnes) {
    // 12 is the value without an entry in its list; the other three have theirs, so only their
    // place in the order can hold them back.
    Store({{"i84", "12"}, {"i89", "3"}, {"i98", "5"}, {"i91", "2"}});
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        auto* lap = In<QComboBox>(d, "suiComboBox7");
        lap->setCurrentIndex(lap->findText(QStringLiteral("10")));
        auto* freeze = In<QComboBox>(d, "suiComboBox8");
        freeze->setCurrentIndex(freeze->findText(QStringLiteral("9")));
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    const Settings& s = w.settings();
    EXPECT_EQ(s.startStopLockout, 12);
    // 10 was chosen, yet 3 stays: applying the four lists ends at the first one without a
    // selection, here i84, which comes before i89.
    EXPECT_EQ(s.lapLockout, 3) << "after the list without an entry";
    EXPECT_EQ(s.lapLockoutAfterStartStop, 5);
    // The 9 chosen for i91 is dropped in the same way, as i91 is last in the order.
    EXPECT_EQ(s.lapFreeze, 2);
}

// The live view's page: what the store says, the links with their tokens and
// the QR code, a token made anew, and the settings it applies.
TEST_F(SettingsDialogTest, LivePageShowsTheLinksAndAppliesItsValues) {
    // The two tokens differ, so a link built with the wrong one would show.
    Store({{"LiveView", "1"},
           {"LivePort", "8080"},
           {"LiveAddress", "127.0.0.1"},
           {"LiveViewToken", "view-abc"},
           {"LiveControlToken", "control-def"}});
    MainWindow& w = Open();
    RunDialog([](SettingsDialog& d) {
        EXPECT_TRUE(In<QCheckBox>(d, "LiveViewBox")->isChecked());
        EXPECT_TRUE(In<QRadioButton>(d, "LiveThisMachine")->isChecked());
        EXPECT_EQ(In<QLineEdit>(d, "LiveViewLink")->text(),
                  QStringLiteral("http://127.0.0.1:8080/?token=view-abc"));
        EXPECT_EQ(In<QLineEdit>(d, "LiveControlLink")->text(),
                  QStringLiteral("http://127.0.0.1:8080/?token=control-def"));
#ifdef _WIN32
        // No QR encoder in the Windows build yet: the links stand alone.
        EXPECT_TRUE(In<QLabel>(d, "LiveQrCode")->pixmap().isNull());
#else
        EXPECT_FALSE(In<QLabel>(d, "LiveQrCode")->pixmap().isNull());
#endif
        // The new token shows in the link at once, but counts as a change still to be applied,
        // hence the check on Apply.
        Click(d, "LiveControlRenew");
        EXPECT_FALSE(In<QLineEdit>(d, "LiveControlLink")->text().contains("control-def"));
        EXPECT_TRUE(d.applyButton()->isEnabled());
        Click(d, "LiveEverywhere");
        QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    });
    const Settings& s = w.settings();
    EXPECT_EQ(s.liveView, 1);
    EXPECT_EQ(s.livePort, 8080);
    EXPECT_EQ(s.liveAddress, "");
    // Renewing the control token must leave the view token alone, so view links already handed out
    // keep their token.
    EXPECT_EQ(s.liveViewToken, "view-abc");
    // 32 characters of 6 bits each make the 192 bits.
    EXPECT_EQ(s.liveControlToken.size(), 32u) << "a new token of 192 bits";
}

}  // namespace
}  // namespace temparix::test
