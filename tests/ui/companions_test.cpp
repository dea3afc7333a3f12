// The main window's companions: lap window, preset dialog, notice, about box,
// overlay, desktop cover, the close question and the colour chooser.

#include <gtest/gtest.h>

#include <QTimer>

#include <QLineEdit>

#include <QFileDialog>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/commandline.h"
#include "clock/counter.h"
#include "fakes/tempdir.h"
#include "inputs/adapterqueue.h"
#ifndef _WIN32
#include "inputs/automation.h"
#endif
#include "inputs/recorder.h"
#include "outputs/mediaplayer.h"
#include "session/language.h"
#include "ui/aboutbox.h"
#include "ui/captionbutton.h"
#include "ui/desktopcover.h"
#include "ui/dialogs.h"
#include "ui/lapwindow.h"
#include "ui/mainwindow.h"
#include "ui/overlay.h"
#include "ui/skins.h"
#include "ui/windowfixture.h"

namespace temparix::test {
namespace {

// --- companion windows ----------------------------------------------------

TEST_F(WindowTest, LapWindowDocksBelowTheMainWindowAndFollowsIt) {
    MainWindow& w = Open();
    // Space starts the clock and Z takes a lap, which also opens the lap window.
    QTest::keyClick(&w, Qt::Key_Space);
    QTest::keyClick(&w, Qt::Key_Z);
    LapWindow* laps = w.lapWindow();
    ASSERT_TRUE(laps->isVisible());
    // The lap window's top row lies on the last row of the main frame: a frame with top 100 and
    // height 200 puts it at y 299. The lambda reads the frame anew at each call, as it moves and
    // grows below.
    auto docked = [&] {
        const QRect f = w.frameGeometry();
        return QPoint(f.left(), f.top() + f.height() - 1);
    };
    EXPECT_EQ(laps->pos(), docked());
    w.move(w.x() + 40, w.y() + 25);
    // The test processes no events in between, so the lap window has to follow within the move
    // itself.
    EXPECT_EQ(laps->pos(), docked());
    w.resize(w.width() + 100, w.height() + 60);
    EXPECT_EQ(laps->pos(), docked());
    EXPECT_EQ(laps->windowTitle(), QStringLiteral("Zwischenzeiten"));

    QTest::keyClick(&w, Qt::Key_Z);
    QTest::keyClick(&w, Qt::Key_Space);  // Stop adds the final line
    const QStringList lines = laps->text().split(QLatin1Char('\n'));
    // Two laps and the line of the stop make three; a line break after the last line would make
    // the split give a fourth.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("01:\t00:00:")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("03:\t")));
}

TEST_F(WindowTest, LapListIsSavedThroughTheSaveDialog) {
    MainWindow& w = Open();
    QTest::keyClick(&w, Qt::Key_Space);
    QTest::keyClick(&w, Qt::Key_Z);
    QTest::keyClick(&w, Qt::Key_Space);
    int offeredIndex = 0;
    QString offeredName;
    // The chooser stands in for the save dialog: it is handed the offered name and filter index
    // and answers with a file name and the filter chosen.
    LapWindow::SetChooser([&](QWidget*, const QString& name, int index) {
        offeredName = name;
        offeredIndex = index;
        return LapWindow::Choice{QString::fromStdString(dir / "laps"), 1};
    });
    w.lapWindow()->Save();
    // With no remembered file the window's title is offered as the name, together with filter 2.
    // The answer has no suffix and filter 1, so .csv is added and the full name remembered.
    EXPECT_EQ(offeredName, QStringLiteral("Zwischenzeiten"));
    EXPECT_EQ(offeredIndex, 2);
    const std::string csv = ReadFile(dir / "laps.csv");
    EXPECT_EQ(csv.substr(0, 3), "01;");
    EXPECT_NE(csv.find(";00:00:"), std::string::npos);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    EXPECT_EQ(w.settings().lapFileName, dir / "laps.csv");

    std::filesystem::create_directory(dir / "folder.csv");  // a name that is a folder
    LapWindow::SetChooser([&](QWidget*, const QString& name, int index) {
        offeredName = name;
        offeredIndex = index;
        return LapWindow::Choice{QString::fromStdString(dir / "folder.csv"), 2};
    });
    w.lapWindow()->Save();
    EXPECT_EQ(offeredIndex, 1) << "the last name was a CSV file";
    // The folder cannot be opened as a file, and that failure must reach the user as one box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Fehler: "))) << boxes[0].toStdString();
    // The chooser outlasts the lap window's Save and refers to locals of this test, so it must be
    // taken out before they are gone.
    LapWindow::SetChooser({});
}

// The save dialog offers the remembered file as it is, and Return writes that
// file: the filter it selects changes neither the name's case nor its suffix.
TEST_F(WindowTest, SaveDialogOffersTheRememberedFileAsItIs) {
    MainWindow& w = Open();
    QTest::keyClick(&w, Qt::Key_Space);
    QTest::keyClick(&w, Qt::Key_Z);
    QTest::keyClick(&w, Qt::Key_Space);
    LapWindow::SetChooser({});  // the real dialog
    // The names cover an upper-case suffix of either kind and one with another suffix before the
    // last, where a dialog that swaps suffixes would make a.csv.csv.
    for (const char* name : {"Run.TXT", "a.csv.txt", "laps.CSV"}) {
        w.settings().lapFileName = dir / name;
        QString offered;
        // Answered once the dialog is up.
        QTimer answer;
        // Save does not return while the dialog is open, so a timer answers it from within the
        // dialog's own event loop, trying again until the dialog is visible. It stops itself
        // before accepting, or a second shot could answer again.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            answer.stop();
            // This is the object name of the input field in Qt's own file dialog. If it is not
            // found, offered stays empty and the comparison below fails.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                offered = edit->text();
            // QFileDialog declares accept as protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        answer.start(5);
        w.lapWindow()->Save();
        EXPECT_EQ(offered, QString::fromLatin1(name));
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_EQ(w.settings().lapFileName, dir / name);
    }
    // The names as written, case and all (a file system may not tell "Run.txt" from "Run.TXT").
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        written.insert(entry.path().filename().string());
    EXPECT_FALSE(written.count("Run.txt"));
    EXPECT_FALSE(written.count("a.csv.csv"));
}

TEST_F(WindowTest, PresetDialogSetsTheResetValueOrLeavesItOnCancel) {
    MainWindow& w = Open();
    play = [](QDialog& d) {
        if (d.objectName() != QStringLiteral("Form5")) return 0;
        auto lists = d.findChildren<QComboBox*>();
        EXPECT_EQ(lists[0]->count(), 1000);
        EXPECT_EQ(lists[0]->itemText(999), QStringLiteral("999"));
        EXPECT_EQ(lists[3]->itemText(7), QStringLiteral("07"));
        // In these lists the index is the value: 1 hour, 30 minutes and 50 hundredths, with the
        // seconds list left at 0, show as 01:30:00,50.
        lists[0]->setCurrentIndex(1);
        lists[1]->setCurrentIndex(30);
        lists[3]->setCurrentIndex(50);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("suiButton2")), Qt::LeftButton);
        return 1;
    };
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("suiButton3")), Qt::LeftButton);
    EXPECT_EQ(w.clockBox()->label()->text(), QStringLiteral("01:30:00,50"));
    EXPECT_EQ(w.settings().presetMinutes, 30);

    // Seven seconds differ from the preset, so a cancel that still reset the clock would show
    // 01:30:00,50.
    w.session().engine().SetSeconds(7);
    w.session().engine().RenderTime(7);
    play = [](QDialog& d) {
        if (d.objectName() == QStringLiteral("Form5"))
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("suiButton1")),
                              Qt::LeftButton);
        return 0;
    };
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("suiButton3")), Qt::LeftButton);
    EXPECT_EQ(w.clockBox()->label()->text(), QStringLiteral("00:00:07,00"));
}

TEST_F(WindowTest, NoticeCanBeSwitchedOffForGood) {
    // Set before Open, because the notice comes up while the window is being opened.
    play = [](QDialog& d) {
        if (d.objectName() == QStringLiteral("Form8")) {
            EXPECT_TRUE(
                d.findChild<QLabel*>(QStringLiteral("Label1"))->text().startsWith("Hinweis: "));
            d.findChild<QCheckBox*>()->setChecked(true);
        }
        return 0;
    };
    MainWindow& w = Open();
    EXPECT_EQ(dialogs, std::vector<QString>{QStringLiteral("Form8")});
    EXPECT_EQ(w.settings().noticesHidden, 1);
    // Closing and dropping the window and opening a new one plays a restart; the choice has to
    // come back from the stored settings.
    w.close();
    window.reset();
    dialogs.clear();
    Open();
    EXPECT_TRUE(dialogs.empty()) << "suppressed after the restart";
}

TEST_F(WindowTest, AboutBoxShowsTheCounterFrequency) {
    MainWindow& w = Open();
    QString line, platform;
    play = [&](QDialog& d) {
        line = d.findChild<QLabel*>(QStringLiteral("Label6"))->text();
        platform = d.findChild<QLabel*>(QStringLiteral("platformLine"))->text();
        // Looked at while the box is up; the same flag must be down again once the box is closed.
        EXPECT_TRUE(w.session().commands().modalOpen());
        return 0;
    };
    ASSERT_TRUE(Entry(QStringLiteral("&Info")));
    // The box has closed by the time trigger returns, so line and platform are filled when they
    // are compared.
    Entry(QStringLiteral("&Info"))->trigger();
    // The system's counter: nanoseconds on Linux, the performance counter's ticks on Windows.
    const QString frequency = QString::number(MonotonicCounter().frequency());
    EXPECT_EQ(line, QStringLiteral("Frequenz: %1 Ticks/Sekunde").arg(frequency));
#ifdef _WIN32
    // The display it runs on; Windows' hotkeys are the system's whatever Qt draws with.
    EXPECT_EQ(platform, QStringLiteral("Anzeige: offscreen, systemweite Tasten in Kraft"));
#else
    // The display it runs on, and that offscreen has no hotkeys.
    EXPECT_EQ(platform, QStringLiteral("Anzeige: offscreen, systemweite Tasten nicht in Kraft"));
#endif
    EXPECT_FALSE(w.session().commands().modalOpen());
    w.SetLanguage("english");
    // The box must give the line in the new language without being opened again.
    EXPECT_EQ(w.aboutBox()->frequencyLine(),
              QStringLiteral("Frequency: %1 ticks/second").arg(frequency));
}

TEST_F(WindowTest, TransparencySwapsTheMainWindowAndTheOverlay) {
    MainWindow& w = Open();
    QTest::keyClick(&w, Qt::Key_T);
    EXPECT_TRUE(w.settings().transparent);
    EXPECT_FALSE(w.isVisible());
    // The key moves the digits menu's check mark with the caption.
    ASSERT_TRUE(Entry(QStringLiteral("Transparenz Aus")));
    EXPECT_TRUE(Entry(QStringLiteral("Transparenz Aus"))->isChecked());
    ASSERT_TRUE(w.overlay()->isVisible());
    EXPECT_EQ(w.overlay()->pos(), w.frameGeometry().topLeft());
    EXPECT_EQ(w.overlay()->label()->text(), w.clockBox()->label()->text());
    // The mask cuts the window down to the digits; being narrower than the window shows that it is
    // not just the whole rectangle.
    EXPECT_FALSE(w.overlay()->mask().isEmpty());
    EXPECT_LT(w.overlay()->mask().boundingRect().width(), w.overlay()->width())
        << "only the digits are left of the window";
    // The overlay's digits follow the clock, its colour and its font.
    w.session().engine().RenderTime(65.25);
    EXPECT_EQ(w.overlay()->label()->text(), QStringLiteral("00:01:05,25"));
    w.session().engine().SetBlinking(true);
    // One blink step puts both labels in the blink colour, and switching off has to bring the
    // digit colour back at once, without another step.
    w.session().engine().OnBlinkStep();
    EXPECT_EQ(w.overlay()->label()->colour(), w.clockBox()->label()->colour());
    EXPECT_EQ(w.overlay()->label()->colour(), FromColorRef(w.settings().blinkColour));
    w.session().engine().SetBlinking(false);
    EXPECT_EQ(w.overlay()->label()->colour(), FromColorRef(w.settings().digitColour));
    w.settings().hourDigits = 5;  // more hour digits: the overlay shows the longer text too
    w.session().engine().RenderTime(1.0);
    EXPECT_EQ(w.overlay()->label()->text(), QStringLiteral("00000:00:01,00"));
    // The main window is hidden now, so the key goes to the overlay, which has to pass it on.
    QTest::keyClick(w.overlay(), Qt::Key_T);  // keys reach the key router
    EXPECT_FALSE(w.settings().transparent);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.overlay()->isVisible());
    // The entry is looked up by its caption, so after switching off it is found under the other
    // text. The same action then changes its caption when triggered.
    QAction* entry = Entry(QStringLiteral("Transparenz Ein"));
    ASSERT_TRUE(entry) << "the digits menu's entry, captioned for the mode";
    EXPECT_FALSE(entry->isChecked());
    // Reads the log anew at each call, so the counts before and after the menu entry can be
    // compared.
    auto toggles = [this] {
        const auto log = LogLines();
        return std::count(log.begin(), log.end(), std::string("Toggle Transparency"));
    };
    EXPECT_EQ(toggles(), 0) << "the key T toggles without that line";
    entry->trigger();
    EXPECT_EQ(entry->text(), QStringLiteral("Transparenz Aus"));
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(toggles(), 1) << "the menu entries log it";
}

TEST_F(WindowTest, DesktopCoverShowsItsColourOrReportsABadPicture) {
    MainWindow& w = Open();
    w.settings().desktopCover = 1;
    // Red sits in the low byte, the order of a Windows COLORREF.
    w.settings().coverColour = 0x0000FF;  // red
    w.PostAppMessage(kDesktopCover, 1);
    // The message is posted, not handled on the spot, so it takes effect when the events are
    // processed.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.cover()->isVisible());
    EXPECT_EQ(w.cover()->colour(), QColor(255, 0, 0));
    w.PostAppMessage(kDesktopCover, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.cover()->isVisible());

    WriteFile(dir / "not-a-picture.png", "plain text");
    // A PNG that claims 20000 x 20000 pixels.
    const unsigned char huge[] = {0x89, 'P',  'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0,    0,
                                  13,   'I',  'H', 'D', 'R',  0,    0,    0x4E, 0x20, 0,    0,
                                  0x4E, 0x20, 8,   6,   0,    0,    0,    0xE3, 0x70, 0x46, 0x39};
    // The length is given because the bytes contain zeros, at which a string made from the pointer
    // alone would end.
    WriteFile(dir / "huge.png", std::string(reinterpret_cast<const char*>(huge), sizeof huge));
    w.settings().desktopCover = 2;
    // A text, an oversized picture and a missing file must end alike: no cover and one box that
    // names the file. The boxes are cleared first so that the count is that of one round.
    for (const char* name : {"not-a-picture.png", "huge.png", "missing.png"}) {
        boxes.clear();
        w.settings().coverPicture = dir / name;
        w.PostAppMessage(kDesktopCover, 1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.cover()->isVisible()) << name;
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_TRUE(boxes[0].contains(QString::fromLatin1(name))) << boxes[0].toStdString();
    }
}

// The automation server over D-Bus; Windows' server over COM is not in the build yet.
#ifndef _WIN32
TEST_F(WindowTest, ClosingWhileAutomationClientsHoldTheObjectAsksFirst) {
    MainWindow& w = Open();
    AutomationServer server(w.settings(), w.session().engine(), w.session().commands(),
                            w.session().timers(), w.session().log(), w.session());
    w.session().SetAutomation(&server);
    int lastGone = 0;
    server.onLastClientGone = [&] { ++lastGone; };
    server.NoteClient(QStringLiteral(":1.7"));
    server.NoteClient(QStringLiteral(":1.8"));
    EXPECT_EQ(server.clientCount(), 2);

    std::vector<BoxRequest> asked;
    Dialogs::SetResponder([&](const BoxRequest& box) {
        asked.push_back(box);
        return static_cast<int>(Dialogs::No);
    });
    EXPECT_FALSE(w.close()) << "No keeps the program running";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, BoxRequest::Warning);
    EXPECT_EQ(asked[0].caption, QStringLiteral("Warnung des COM-Servers"));
    EXPECT_TRUE(asked[0].text.endsWith(
        QStringLiteral("\r\n\r\nSind Sie sicher, dass Sie diese Anwendung schließen möchten?")));

    // The callback is for the last client: with two noted, the first departure must leave the
    // count at 0.
    server.ClientGone(QStringLiteral(":1.7"));
    EXPECT_EQ(lastGone, 0);
    server.ClientGone(QStringLiteral(":1.8"));
    EXPECT_EQ(lastGone, 1);
    // The responder would still answer No, so the window closing shows that nothing was asked.
    EXPECT_TRUE(w.close()) << "no client: no question";
    EXPECT_EQ(asked.size(), 1u);
    // The server is a local and goes at the end of the test while the window belongs to the
    // fixture, so the session must let go of the pointer first.
    w.session().SetAutomation(nullptr);
}
#endif

// In German two fields of Qt's colour chooser answer Alt+H; the HTML field keeps it.
TEST_F(WindowTest, ColourChooserGivesEveryFieldItsOwnAccessKey) {
    Language::Set("deutsch");
    std::map<QChar, QStringList> keys;
    play = [&](QDialog& d) {
        for (QLabel* l : d.findChildren<QLabel*>()) {
            const QString t = l->text();
            // A letter after an ampersand is the access key, while a doubled ampersand is a plain
            // sign and is passed over. Letters are lowered, since Alt+H does not tell cases apart.
            const qsizetype at = t.indexOf(QLatin1Char('&'));
            if (at >= 0 && at + 1 < t.size() && t[at + 1] != QLatin1Char('&'))
                keys[t[at + 1].toLower()] << t;
        }
        return 0;
    };
    QColor colour(Qt::green);
    EXPECT_FALSE(Dialogs::PickColour(nullptr, colour));
    // Without a key the loop below would check nothing and still pass.
    ASSERT_FALSE(keys.empty());
    for (const auto& [key, owners] : keys)
        EXPECT_EQ(owners.size(), 1) << owners.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(keys.count(QLatin1Char('h')));
    EXPECT_TRUE(keys[QLatin1Char('h')].front().startsWith(QLatin1String("&HTML")));
}

}  // namespace
}  // namespace temparix::test
