#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fakes/tempdir.h"
#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/mainwindow.h"
#include "ui/skins.h"

namespace temparix::test {
namespace {

// A program folder with the fonts, a settings file and a window over them.
// Boxes are answered by the test; URLs are collected, not opened.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest() {
        for (const char* font : {"DIGIRU__.TTF", "DIGITALDREAM.TTF"})
            std::filesystem::copy_file(std::string(TEMPARIX_SOURCE_DIR "/data/fonts/") + font,
                                       dir / font);
        WriteFile(dir / "Temparix-de.html", "<p>Hilfe</p>");
        Dialogs::SetResponder([this](const BoxRequest& box) {
            boxes.push_back(box.text);
            return answer;
        });
        MainWindow::SetUrlOpener([this](const QUrl& url) {
            urls.push_back(url);
            return true;
        });
    }
    ~WindowTest() override {
        window.reset();
        Dialogs::SetResponder({});
        Language::Set("deutsch");
    }

    MainWindow& Open(std::vector<std::string> arguments = {"-log"}) {
        window = std::make_unique<MainWindow>(ParseCommandLine(arguments),
                                              QString::fromStdString(dir.path()),
                                              QString::fromStdString(settingsPath()));
        window->show();
        QCoreApplication::processEvents();  // the deferred start-up steps
        return *window;
    }
    std::string settingsPath() const { return dir / "config/user.reg"; }

    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(dir / "Temparix.log"));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line.size() > 25 ? line.substr(25) : line);
        }
        return lines;
    }
    template <class T>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    TempDir dir;
    std::unique_ptr<MainWindow> window;
    std::vector<QString> boxes;
    std::vector<QUrl> urls;
    int answer = Dialogs::Ok;
};

TEST_F(WindowTest, StartsInItsOrderWithTheProfileInTheCaption) {
    MainWindow& w = Open({"-log", "-3"});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Temparix V 8.15.4 - Profil <3> "));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Form1 created.", "StopWatch started."}));
    EXPECT_EQ(w.clockBox()->label()->text(), QStringLiteral("00:00:00,00"));
    EXPECT_TRUE(w.clockBox()->label()->clockFont().valid()) << "fitted when shown";
    EXPECT_TRUE(boxes.empty());
    // The log line format, with the date and time of the event.
    std::string first = ReadFile(dir / "Temparix.log").substr(0, 27);
    EXPECT_EQ(first.substr(2, 1) + first.substr(5, 1) + first.substr(10, 1) + first.substr(19, 1) +
                  first.substr(23, 2),
              ".. ,: ");
}

TEST_F(WindowTest, CaptionWithoutAProfileEndsWithTheVersion) {
    EXPECT_EQ(Open({}).windowTitle(), QStringLiteral("Temparix V 8.15.4"));
}

TEST_F(WindowTest, KeysAndButtonsWorkTheClock) {
    MainWindow& w = Open();
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_TRUE(w.engine().state().running);
    EXPECT_EQ(Find<QPushButton>("suiButton1")->text(), QStringLiteral("Stop"));
    QTest::keyClick(Find<QPushButton>("suiButton1"), Qt::Key_Space);  // the focused button
    EXPECT_FALSE(w.engine().state().running) << "one key press, one command";
    QTest::mousePress(Find<QPushButton>("suiButton1"), Qt::RightButton);
    EXPECT_TRUE(w.engine().state().running) << "mouse-down, any button";
    QTest::mousePress(Find<QPushButton>("suiButton2"), Qt::LeftButton);
    EXPECT_EQ(w.engine().state().running, true);
    QTest::keyClick(&w, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_TRUE(Find<QRadioButton>("suiRadioButton2")->isChecked());
    QTest::mouseClick(Find<QRadioButton>("suiRadioButton1"), Qt::LeftButton);
    EXPECT_TRUE(w.engine().countUp());
    QTest::keyClick(&w, Qt::Key_Escape);
    const auto log = LogLines();
    for (const char* expected :
         {"Key 0x20 pressed.", "StartStop(Start)", "Start-/Stop-Button.", "Zwischenzeit-Button.",
          "Zwischenzeit()", "Key 0x6D pressed.", "Minus", "Plus", "Key 0x1B pressed.", "Reset()"})
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;
}

TEST_F(WindowTest, ReleaseButtonFollowsTheWidthRule) {
    MainWindow& w = Open();
    w.settings().i81 = true;
    auto* release = Find<QPushButton>("suiButton4");
    const int frame = w.frameGeometry().width() - w.width();
    w.resize(700 - frame, w.height());
    EXPECT_TRUE(release->isVisibleTo(&w));
    EXPECT_FALSE(Find<QPushButton>("suiButton1")->isEnabled());
    EXPECT_EQ(release->text(), QStringLiteral("Freigeben"));
    QTest::mouseClick(release, Qt::LeftButton);
    EXPECT_EQ(release->text(), QStringLiteral("Sperren"));
    EXPECT_TRUE(Find<QPushButton>("suiButton1")->isEnabled());
    w.resize(600 - frame, w.height());
    EXPECT_FALSE(release->isVisibleTo(&w));
}

TEST_F(WindowTest, LanguageAndSkinSwitchFromTheMenu) {
    MainWindow& w = Open();
    QMenuBar* bar = w.menuBar();
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&Datei"));
    QAction* english = nullptr;
    QAction* deepBlue = nullptr;
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->text() == QStringLiteral("English")) english = a;
        if (a->text() == QStringLiteral("DeepBlue")) deepBlue = a;
    }
    ASSERT_TRUE(english && deepBlue);
    english->trigger();
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(Find<QPushButton>("suiButton2")->text(), QStringLiteral("Interim"));
    EXPECT_EQ(Find<QRadioButton>("suiRadioButton1")->toolTip(), QStringLiteral("Count forwards"));
    EXPECT_EQ(Tr("Ja"), QStringLiteral("Yes"));
    deepBlue->trigger();
    EXPECT_EQ(w.settings().i26, 3);
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(3));
    EXPECT_NE(SkinStyleSheet(3), SkinStyleSheet(4));

    w.close();
    window.reset();
    EXPECT_NE(ReadFile(settingsPath()).find("\"Language\"=\"english\""), std::string::npos);
    Open();
    EXPECT_EQ(window->menuBar()->actions()[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(3));
}

TEST_F(WindowTest, CloseSavesEverySettingAndIsRefusedWhileNoiseControlIsOn) {
    MainWindow& w = Open();
    w.settings().i71 = true;
    EXPECT_FALSE(w.close());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("Bitte zuerst die Geräusch-Steuerung deaktivieren!"));
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
    w.SaveForSessionEnd();  // the session ends anyway
    EXPECT_TRUE(std::filesystem::exists(settingsPath()));

    w.settings().i71 = false;
    w.settings().i70 = 4;
    EXPECT_TRUE(w.close());
    window.reset();
    auto hive = RegDocument::Parse(ReadFile(settingsPath()));
    ASSERT_TRUE(hive);
    Settings loaded;
    EXPECT_EQ(LoadSettings(*hive, kBaseKey, loaded, {4000, 4000}).valuesRead, 109);
    EXPECT_EQ(loaded.i70, 4);
    auto log = LogLines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"Form1 closed.", "Form1 destroyed.", "StopWatch Exit."}));
}

TEST_F(WindowTest, AutostartCountsDownFromTheStartTime) {
    RegDocument hive;
    Settings s;
    s.i34 = true;
    s.i35 = 2;
    s.i37 = 5;
    s.i53 = true;  // the stored logging switch replaces "-log"
    SaveSettings(hive, kBaseKey, s);
    WriteFile(settingsPath(), hive.Serialize());
    MainWindow& w = Open();
    EXPECT_TRUE(w.engine().state().running);
    EXPECT_FALSE(w.engine().countUp());
    auto log = LogLines();
    log.resize(5);
    EXPECT_EQ(log, (std::vector<std::string>{"Form1 created.", "StopWatch started.", "AutoStart.",
                                             "Minus", "StartStop(Start)"}));
}

TEST_F(WindowTest, HelpOpensThePageOfTheLanguageWhenItExists) {
    MainWindow& w = Open();
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].toLocalFile(), QString::fromStdString(dir / "Temparix-de.html"));
    w.SetLanguage("english");  // no English page here: nothing happens
    w.ShowHelp();
    EXPECT_EQ(urls.size(), 1u);
}

TEST_F(WindowTest, MissingFontsAreReportedAndTheClockStillRuns) {
    std::filesystem::remove(dir / "DIGIRU__.TTF");
    WriteFile(dir / "DIGITALDREAM.TTF", "not a font");
    MainWindow& w = Open();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], QString::fromStdString("Error 22 in AddFontResource (" +
                                               (dir / "DIGITALDREAM.TTF") + ") 1"));
    EXPECT_EQ(boxes[1], QString::fromStdString("Error 2 in AddFontResource (" +
                                               (dir / "DIGIRU__.TTF") + ") 1"));
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_TRUE(w.engine().state().running);
}

TEST_F(WindowTest, MinimisedWindowShowsTheTimeAsItsTitle) {
    MainWindow& w = Open();
    w.engine().SetSeconds(61.5);
    w.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("00:01:01,50"));
    w.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), w.caption());
}

TEST_F(WindowTest, PositionQueryAnswersTopLeftOrMinusOne) {
    MainWindow& w = Open();
    w.move(120, 80);
    EXPECT_EQ(w.PositionQuery(1), w.y());
    EXPECT_EQ(w.PositionQuery(2), w.x());
    EXPECT_EQ(w.PositionQuery(5), -1);
}

TEST_F(WindowTest, AskQuestionUsesTheTranslatedAnswers) {
    Open();
    std::vector<QStringList> seen;
    Dialogs::SetResponder([&](const BoxRequest& box) {
        seen.push_back(box.buttons);
        EXPECT_EQ(box.caption, Tr("Frage"));
        return static_cast<int>(Dialogs::No);
    });
    EXPECT_EQ(Dialogs::AskQuestion(window.get(), QStringLiteral("?")), Dialogs::No);
    window->SetLanguage("english");
    Dialogs::AskQuestion(window.get(), QStringLiteral("?"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (QStringList{"ja", "Nein", "Abbrechen"}));
    EXPECT_EQ(seen[1], (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(Dialogs::Cut(QString(3000, QChar(0xE4))).toUtf8().size(), 1022);
}

}  // namespace
}  // namespace temparix::test
