/*
 * Drives the real main window through its widgets, keys and session, then checks what comes out:
 * button states, message boxes, help pages, saved settings and log lines. What the window reads
 * while it is being made (settings file, fonts, factories) has to be prepared before Open.
 * Commands from adapters and sound requests are queued, so processEvents must run before their
 * effects can be checked. The fixture owns the window: after window.reset() the reference that
 * Open gave is dangling, and only files, the log and the fixture's own members may still be used.
 * The audio tests replace recorder and players with fakes that report only when the test tells
 * them to.
 */
#include <gtest/gtest.h>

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
#include <sstream>

#include "app/commandline.h"
#include "fakes/tempdir.h"
#include "inputs/adapterqueue.h"
#include "inputs/recorder.h"
#include "outputs/mediaplayer.h"
#include "platform/files.h"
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

// The log's first lines: on Linux without an X display the hotkeys say once
// that they are not there (Windows takes them whatever Qt draws with).
std::vector<std::string> StartLines(std::vector<std::string> lines) {
#ifndef _WIN32
    // Goes in front of the expected lines, so a test lists just the lines common to both platforms
    // and compares the whole start of the log.
    lines.insert(lines.begin(), "Hotkeys not available: the display is not X11 (offscreen).");
#endif
    return lines;
}

TEST_F(WindowTest, StartsInItsOrderWithTheProfileInTheCaption) {
    MainWindow& w = Open({"-log", "-3"});
    // The caption with a profile ends in a space after the ">", and the comparison is exact, so
    // dropping that space fails here.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Temparix V 8.15.4 - Profil <3> "));
    EXPECT_EQ(LogLines(), StartLines({"Form1 created.", "StopWatch started."}));
    EXPECT_EQ(w.clockBox()->label()->text(), QStringLiteral("00:00:00,00"));
    EXPECT_TRUE(w.clockBox()->label()->clockFont().valid()) << "fitted when shown";
    EXPECT_TRUE(boxes.empty());
    // The log line format, with the date and time of the event.
    std::string first = ReadFile(dir / "Temparix.log").substr(0, 27);
    // Only the separators are compared, which keeps the check independent of the clock: dots at 2
    // and 5, a space at 10, a comma at 19, colon and space at 23 and 24. A prefix shaped like
    // "01.02.2030 04:05:06,789: " therefore gives ".. ,: ".
    EXPECT_EQ(first.substr(2, 1) + first.substr(5, 1) + first.substr(10, 1) + first.substr(19, 1) +
                  first.substr(23, 2),
              ".. ,: ");
}

// The adapter of the settings, started with the profile; its commands run
// on the window's thread; at the end it gets its stop request, and a late
// callback finds the queue closed.
TEST_F(WindowTest, AdapterDrivesTheClockUntilTheWindowGoes) {
    SetEnv("TEST_ADAPTER_LOG", Utf8Of(dir / "calls"));
    SetEnv("TEST_ADAPTER_INSIDE", "-1");
    MainWindow& w = Open({"-log", "-3"});
    // Changing the setting alone starts nothing here; ReloadAdapter on the next line takes up the
    // new path.
    w.settings().adapterPath = TestAdapter("good_adapter");
    w.session().ReloadAdapter(false);
    EXPECT_FALSE(w.session().engine().state().running) << "queued, not run inside Start";
    // The start command that the adapter gave from inside its Start is still in the queue; this
    // pass of the event loop carries it out.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.session().engine().state().running);
    // Destroying the window is what makes the adapter write its stop line, so the call file is
    // read only after this. From here on w must not be touched.
    window.reset();
    UnsetEnv("TEST_ADAPTER_INSIDE");
    UnsetEnv("TEST_ADAPTER_LOG");
    EXPECT_EQ(ReadFile(dir / "calls"), "start '3' 0\nstop '3'\n");
    EXPECT_EQ(AdapterCallback(0, -2), 0);
    EXPECT_TRUE(boxes.empty());
}

// Eight threads call back while the box of a failed start is open: every
// command runs once, under the box, in order after the start.
TEST_F(WindowTest, AdapterCommandsRunUnderTheBoxOfAFailedStart) {
    // The numbers set the expected total: 8 threads with 50 calls each give 400 times the code -4,
    // and each of these logs one "Zwischenzeit()". The -1 under INSIDE is the one start command
    // sent from within Start, the -1 under RESULT makes that Start fail.
    const std::pair<const char*, const char*> env[] = {{"TEST_ADAPTER_RESULT", "-1"},
                                                       {"TEST_ADAPTER_INSIDE", "-1"},
                                                       {"TEST_ADAPTER_THREADS", "8"},
                                                       {"TEST_ADAPTER_CALLS", "50"},
                                                       {"TEST_ADAPTER_CODES", "-4"}};
    for (const auto& [name, value] : env) SetEnv(name, value);
    MainWindow& w = Open();
    // Counts in the log, so a command is included once it has run, not when it is merely queued.
    auto laps = [this] {
        const auto lines = LogLines();
        return std::count(lines.begin(), lines.end(), "Zwischenzeit()");
    };
    // Stays at -1 if the responder is never called, which is then distinct from a box under which
    // no command ran.
    long underTheBox = -1;
    // Runs inside ReloadAdapter, in place of the user at the box. The loop before the count is
    // limited to 2000 rounds, so lost commands end in a wrong number and not in a test that hangs.
    Dialogs::SetResponder([&](const BoxRequest& box) {
        boxes.push_back(box.text);
        // The box's own event loop runs the commands as they come.
        for (int i = 0; i < 2000 && laps() < 400; ++i) QCoreApplication::processEvents();
        underTheBox = laps();
        return Dialogs::Ok;
    });
    w.settings().adapterPath = TestAdapter("good_adapter");
    w.session().ReloadAdapter(false);
    // Cleared before the first ASSERT: a failed ASSERT leaves the test at once and would hand
    // these variables on to the tests that follow in the same process.
    for (const auto& [name, value] : env) UnsetEnv(name);
    ASSERT_EQ(boxes, std::vector<QString>{QStringLiteral("DllStart-Funktion gibt -1 zurück.")});
    EXPECT_EQ(underTheBox, 400);
    // One more pass after the box has closed: a command left in the queue or run a second time
    // would push the count over 400.
    QCoreApplication::processEvents();
    EXPECT_EQ(laps(), 400);
    const auto lines = LogLines();
    const auto start = std::find(lines.begin(), lines.end(), "StartStop(Start)");
    const auto lap = std::find(lines.begin(), lines.end(), "Zwischenzeit()");
    // std::find gives end() for a line that is not there, so a log without the start fails this
    // comparison as well.
    EXPECT_LT(start, lap) << "the start from inside Start came first";
    EXPECT_TRUE(w.session().engine().state().running);
}

TEST_F(WindowTest, AdapterCommandsDuringTheStartWaitForTheCompleteWindow) {
    // A stored adapter that starts the clock and takes a lap from inside its
    // Start and then fails it: its box, held open by the user, runs the
    // commands; the lap window must be there by then.
    const std::pair<const char*, const char*> env[] = {{"TEST_ADAPTER_RESULT", "-1"},
                                                       {"TEST_ADAPTER_INSIDE", "-1"},
                                                       {"TEST_ADAPTER_THREADS", "1"},
                                                       {"TEST_ADAPTER_CALLS", "1"},
                                                       {"TEST_ADAPTER_CODES", "-4"}};
    for (const auto& [name, value] : env) SetEnv(name, value);
    RegDocument hive;
    Settings stored;
    stored.adapterPath = TestAdapter("good_adapter");
    stored.eventLogging = true;
    SaveSettings(hive, kBaseKey, stored);
    // The adapter has to be in the settings file before Open, because here its start must happen
    // as part of the window's own start and not through a later ReloadAdapter.
    WriteFile(settingsPath(), hive.Serialize());
    bool windowComplete = false;
    Dialogs::SetResponder([&](const BoxRequest& box) {
        boxes.push_back(box.text);
        // The fixture's pointer is still null if the box opens before the window has been handed
        // over; testing it first turns that case into a failed expectation instead of a null
        // access.
        windowComplete = window && window->lapWindow() != nullptr;
        for (int i = 0; i < 200; ++i) QCoreApplication::processEvents();
        return Dialogs::Ok;
    });
    MainWindow& w = Open();
    for (const auto& [name, value] : env) UnsetEnv(name);
    ASSERT_EQ(boxes, std::vector<QString>{QStringLiteral("DllStart-Funktion gibt -1 zurück.")});
    EXPECT_TRUE(windowComplete) << "the start's box opened inside the window's making";
    EXPECT_TRUE(w.session().engine().state().running);
    // Lines are counted as line breaks plus one, so the single lap, 1 thread with 1 call, has to
    // stand there without a break: 0 + 1 = 1.
    EXPECT_EQ(w.lapWindow()->text().count(QLatin1Char('\n')) + 1, 1)
        << w.lapWindow()->text().toStdString();
}

// Recorders and players of the test's own, put in place before the window.
struct FakeRecorder final : Recorder {
    explicit FakeRecorder(Hooks h) : hooks(std::move(h)) {}
    std::vector<std::string> Inputs() override {
        ++listings;
        return {"Mic A", "Mic B"};
    }
    int DefaultInput() override { return 1; }
    int listings = 0;  // each one asks the sound system
    bool Start(const std::string& input) override {
        // Keeps every requested input in order, so a test sees both which input was chosen and how
        // often a start was asked for. It always succeeds.
        started.push_back(input);
        on = true;
        return true;
    }
    void Stop() override { on = false; }
    bool recording() const override { return on; }
    void SetVolume(double v) override { volume = v; }
    void SetThreshold(unsigned) override {}
    // Hands a level to the window directly, on the caller's thread, and does not look at on. That
    // lets a test deliver a report after Stop, as a late block would arrive.
    void Report(unsigned level) { hooks.block(Block{LevelBlock{0, level, {}, 0}, {}, {}}); }
    Hooks hooks;
    std::vector<std::string> started;
    bool on = false;
    double volume = -1;
};
// Plays nothing and never finishes by itself: the end or failure of a sound happens when the test
// calls onFinished or onError on it.
struct FakePlayer final : MediaPlayer {
    void Play(const std::string& path) override { played.push_back(path); }
    void Stop() override { stops++; }
    std::vector<std::string> played;
    int stops = 0;
};

// Puts the fakes in place for the whole life of the window. The factories are set in the
// constructor, before a test body can call Open, and the window then gets a fake wherever it asks
// for a recorder or player.
class AudioWindowTest : public WindowTest {
  protected:
    AudioWindowTest() {
        Recorder::SetFactory([this](Recorder::Hooks h) {
            auto r = std::make_unique<FakeRecorder>(std::move(h));
            // The pointer is taken before the return hands ownership to the caller. It only
            // observes, and is valid no longer than the object the window side holds.
            recorder = r.get();
            return r;
        });
        MediaPlayer::SetFactory([this] {
            auto p = std::make_unique<FakePlayer>();
            players.push_back(p.get());
            return p;
        });
    }
    ~AudioWindowTest() override {
        // The window goes first, while the fakes' bookkeeping in this class still exists. Then the
        // factories are cleared, since they captured this and are static: a later test would
        // otherwise call into a destroyed fixture.
        window.reset();
        Recorder::SetFactory({});
        MediaPlayer::SetFactory({});
    }
    // Holds the recorder made last; null until the factory has been called.
    FakeRecorder* recorder = nullptr;
    std::vector<FakePlayer*> players;  // sound, speech
};

// The speed buttons switch the recording; each report moves the page's bar
// and lamps and, until the recording stops, the rules.
TEST_F(AudioWindowTest, NoiseControlFromTheButtonsToTheRules) {
    MainWindow& w = Open();
    EXPECT_EQ(recorder->listings, 0) << "a start without the noise control asks no sound system";
    w.settings().noiseStartStopMode = 2;
    w.settings().noiseAbove = 1;
    w.settings().noiseBelow = 2;
    w.settingsDialog();  // made when first needed: here its noise page's slider
    // The slider works in hundredths of the full scale while reports go up to about a thousand, so
    // a level is divided by ten before it is compared: 50 here corresponds to reports from 500 on.
    Find<QSlider>("noiseLevel")->setValue(50);
    auto* off = Find<QToolButton>("SpeedButton1");
    auto* on = Find<QToolButton>("SpeedButton2");
    ASSERT_TRUE(on->isVisible());
    on->click();
    EXPECT_TRUE(w.settings().noiseControl);
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
    ASSERT_EQ(recorder->started, std::vector<std::string>{"Mic A"}) << "the input of i72";
    auto* bar = Find<QProgressBar>("suiProgressBar1");
    auto* green = Find<QLabel>("Green");
    auto* red = Find<QLabel>("Red");
    recorder->Report(499);  // 49 < 50: quiet
    EXPECT_EQ(bar->value(), 499);
    // isVisibleTo asks whether the lamp would show if its parent did. Plain isVisible would be
    // false whenever the page itself is hidden, whatever state the lamp is in.
    EXPECT_TRUE(red->isVisibleTo(red->parentWidget()));
    EXPECT_FALSE(green->isVisibleTo(green->parentWidget()));
    EXPECT_FALSE(w.session().engine().state().running);
    // 999 counts as 99, above the 50 of the slider, so the rule starts the clock.
    recorder->Report(999);
    EXPECT_TRUE(w.session().engine().state().running);
    EXPECT_TRUE(green->isVisibleTo(green->parentWidget()));
    off->click();
    EXPECT_FALSE(recorder->on);
    // Switching off brings the page back to its idle look: bar at zero and both lamps shown, where
    // a running control shows one of the two.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(green->isVisibleTo(green->parentWidget()) && red->isVisibleTo(red->parentWidget()));
    recorder->Report(0);  // the report after the stop triggers nothing
    EXPECT_TRUE(w.session().engine().state().running);
    const auto lines = LogLines();
    // Only the 999 report may have logged this; a second line would mean the quiet report or the
    // one after the stop had triggered a rule too.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Noise Start/Stop."), 1);
}

// The action sound: logged, the stop button shown until it ends; a failure
// says so and leaves the button; speech failures stack no boxes.
TEST_F(AudioWindowTest, SoundAndSpeechPlayersAndTheirErrors) {
    MainWindow& w = Open();
    ASSERT_EQ(players.size(), 2u);
    auto* stop = Find<QToolButton>("SpeedButton3");
    w.session().PlaySound(QStringLiteral("/sounds/a.wav"));
    w.session().PlaySound(QStringLiteral("/sounds/b.wav"));  // the newer request wins both messages
    // Nothing is played until the event loop runs, and by then the path of the second request has
    // replaced the first. Two requests thus give two plays of b.wav and none of a.wav.
    QCoreApplication::processEvents();
    EXPECT_EQ(players[0]->played, (std::vector<std::string>{"/sounds/b.wav", "/sounds/b.wav"}));
    EXPECT_TRUE(stop->isVisible());
    players[0]->onFinished();
    EXPECT_FALSE(stop->isVisible());
    w.session().PlaySound(QStringLiteral("/sounds/c.wav"));
    QCoreApplication::processEvents();
    // This error's box is still answered by the fixture's responder and becomes boxes[0]; the
    // texts checked at the end rely on that.
    players[0]->onError("no such file");
    EXPECT_TRUE(stop->isVisible());
    stop->click();
    EXPECT_FALSE(stop->isVisible());
    // A second speech error while the first one's box is open is only logged.
    Dialogs::SetResponder([&](const BoxRequest& box) {
        boxes.push_back(box.text);
        // With the sound error already stored, a size of 2 means that the first speech box is open
        // right now. Tying the nested error to that size also prevents endless recursion should it
        // open a box of its own.
        if (boxes.size() == 2) players[1]->onError("still no output");
        return Dialogs::Ok;
    });
    players[1]->onError("no output");
    EXPECT_EQ(boxes, (std::vector<QString>{QStringLiteral("Error Mediaplayer1: no such file"),
                                           QStringLiteral("Error Mediaplayer2: no output")}));
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Play 1: /sounds/b.wav."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error Mediaplayer2: still no output"),
              lines.end());
}

TEST_F(WindowTest, CaptionWithoutAProfileEndsWithTheVersion) {
    // Without a profile there is no trailing space, unlike the caption that has one.
    EXPECT_EQ(Open({}).windowTitle(), QStringLiteral("Temparix V 8.15.4"));
}

TEST_F(WindowTest, KeysAndButtonsWorkTheClock) {
    MainWindow& w = Open();
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_TRUE(w.session().engine().state().running);
    EXPECT_EQ(Find<QPushButton>("suiButton1")->text(), QStringLiteral("Stop"));
    // The key could count twice, as a click on the focused button and as the window's own key.
    // Stop followed by start would leave the clock running, so the expectation below catches the
    // doubling.
    QTest::keyClick(Find<QPushButton>("suiButton1"), Qt::Key_Space);  // the focused button
    EXPECT_FALSE(w.session().engine().state().running) << "one key press, one command";
    // Only a press is sent, without a release: the command must come from the mouse going down,
    // since a normal click would need both.
    QTest::mousePress(Find<QPushButton>("suiButton1"), Qt::RightButton);
    EXPECT_TRUE(w.session().engine().state().running) << "mouse-down, any button";
    QTest::mousePress(Find<QPushButton>("suiButton2"), Qt::LeftButton);
    EXPECT_EQ(w.session().engine().state().running, true);
    // The keypad modifier matters: the log expects 0x6D, the Windows code of the keypad's minus,
    // which differs from the plain minus character 0x2D.
    QTest::keyClick(&w, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_TRUE(Find<QRadioButton>("suiRadioButton2")->isChecked());
    QTest::mouseClick(Find<QRadioButton>("suiRadioButton1"), Qt::LeftButton);
    EXPECT_TRUE(w.session().engine().countUp());
    QTest::keyClick(&w, Qt::Key_Escape);
    const auto log = LogLines();
    for (const char* expected :
         {"Key 0x20 pressed.", "StartStop(Start)", "Start-/Stop-Button.", "Zwischenzeit-Button.",
          "Zwischenzeit()", "Key 0x6D pressed.", "Minus", "Plus", "Key 0x1B pressed.", "Reset()"})
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;
}

TEST_F(WindowTest, ReleaseButtonFollowsTheWidthRule) {
    MainWindow& w = Open();
    w.settings().releaseRequired = true;
    auto* release = Find<QPushButton>("suiButton4");
    // resize sets the size without the frame, while the rule goes by the outer width, so the frame
    // is subtracted. With a frame of 16, resize(684) gives an outer width of 700.
    const int frame = w.frameGeometry().width() - w.width();
    w.resize(700 - frame, w.height());
    EXPECT_TRUE(release->isVisibleTo(&w));
    // While the release button is shown and not yet pressed, the start button is locked; pressing
    // it unlocks the clock and changes its own caption to the opposite action.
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
    // The same bar is read again after the language change, so the switch has to retitle the
    // existing menus and must not replace the bar.
    QMenuBar* bar = w.menuBar();
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&Datei"));
    // The toolkit's own buttons speak the program's language.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    QAction* english = Entry(QStringLiteral("English"));
    QAction* deepBlue = Entry(QStringLiteral("DeepBlue"));
    // Both entries are dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(english && deepBlue);
    english->trigger();
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(Find<QPushButton>("suiButton2")->text(), QStringLiteral("Interim"));
    EXPECT_EQ(Find<QRadioButton>("suiRadioButton1")->toolTip(), QStringLiteral("Count forwards"));
    EXPECT_EQ(Keys::tr("Ja"), QStringLiteral("Yes"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    deepBlue->trigger();
    EXPECT_EQ(w.settings().skin, 3);
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(3));
    // Makes the style sheet comparisons meaningful: if two skins shared one sheet, they would pass
    // with the wrong skin applied.
    EXPECT_NE(SkinStyleSheet(3), SkinStyleSheet(4));

    w.close();
    // w refers to the window destroyed here, which is why the checks after the second Open go
    // through window.
    window.reset();
    EXPECT_NE(ReadFile(settingsPath()).find("\"Language\"=\"english\""), std::string::npos);
    Open();
    EXPECT_EQ(window->menuBar()->actions()[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(3));
    EXPECT_TRUE(Entry(QStringLiteral("DeepBlue"))->isChecked()) << "the skin in use is ticked";
    EXPECT_FALSE(Entry(QStringLiteral("Protein"))->isChecked());

    // The widgets are made in the stored skin, not polished again into it at the show.
    Entry(QStringLiteral("Protein"))->trigger();
    window->close();
    window.reset();
    // Sets the application to a skin other than the stored one. Make alone must then bring back
    // sheet 4; without this line the sheet left over from the previous window would satisfy the
    // check.
    ApplySkin(1);
    Make();
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(4));
}

TEST_F(WindowTest, ButtonCaptionsFitInsideTheirBordersInEverySkinAndLanguage) {
#ifdef _WIN32
    GTEST_SKIP() << "Qt's offscreen platform under wine measures text without the system's "
                    "fonts: a caption does not narrow with its font";
#endif
    MainWindow& w = Open();
    for (const char* language : {"Deutsch", "English"}) {
        Entry(QString::fromLatin1(language))->trigger();
        for (int skin = 1; skin <= kSkinCount; ++skin) {
            Entry(SkinName(skin))->trigger();
            w.grab();  // the captions are fitted as they are drawn
            w.grab();  // and their neighbours follow at the next
            // One size for the row: "Zwischenzeit" is not smaller than "Start".
            EXPECT_EQ(Find<QPushButton>("suiButton2")->font().pointSizeF(),
                      Find<QPushButton>("suiButton1")->font().pointSizeF())
                << language << " " << SkinName(skin).toStdString();
            EXPECT_EQ(Find<QPushButton>("suiButton2")->font().pointSizeF(),
                      Find<QPushButton>("suiButton3")->font().pointSizeF())
                << language << " " << SkinName(skin).toStdString();
            for (const char* name : {"suiButton1", "suiButton2", "suiButton3", "suiButton4"}) {
                auto* b = Find<QPushButton>(name);
                // The caption, measured in the button's present font, must leave kSideRoom free
                // for the borders. The lower limit of 6 points stops a fit that is reached by
                // shrinking the text until nobody can read it.
                EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()),
                          b->width() - CaptionButton::kSideRoom)
                    << language << " " << SkinName(skin).toStdString() << " " << name;
                EXPECT_GE(b->font().pointSizeF(), 6.0);
            }
        }
    }
    // Checked once after the loops, so it holds for the English captions in the last skin.
    EXPECT_EQ(Find<QPushButton>("suiButton3")->font(), QApplication::font())
        << "a short caption keeps the normal font";
}

TEST_F(WindowTest, CloseSavesEverySettingAndIsRefusedWhileNoiseControlIsOn) {
    MainWindow& w = Open();
    w.settings().noiseControl = true;
    EXPECT_FALSE(w.close());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("Bitte zuerst die Geräusch-Steuerung deaktivieren!"));
    // The refused close must not have written anything. This also gives the next check its value:
    // the file found there can only come from SaveForSessionEnd.
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
    w.session().SaveForSessionEnd();  // the session ends anyway
    EXPECT_TRUE(std::filesystem::exists(settingsPath()));

    w.settings().noiseControl = false;
    // Set after the session-end save, so reading 4 back below proves that the regular close wrote
    // the file again.
    w.settings().hourDigits = 4;
    EXPECT_TRUE(w.close());
    window.reset();
    auto hive = RegDocument::Parse(ReadFile(settingsPath()));
    ASSERT_TRUE(hive);
    Settings loaded;
    // Comparing the number of values read with the number of settings catches a setting that is
    // loaded but was not saved.
    EXPECT_EQ(LoadSettings(*hive, kBaseKey, loaded, {4000, 4000}).valuesRead,
              static_cast<int>(ChainedSettingCount()));
    EXPECT_EQ(loaded.hourDigits, 4);
    auto log = LogLines();
    // Guards log.end() - 3 below, which would be undefined for a shorter log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"Form1 closed.", "Form1 destroyed.", "StopWatch Exit."}));
}

TEST_F(WindowTest, AutostartCountsDownFromTheStartTime) {
    RegDocument hive;
    Settings s;
    s.autostart = true;
    s.autostartDirection = 2;
    s.autostartMinutes = 5;
    s.eventLogging = true;  // the stored logging switch replaces "-log"
    SaveSettings(hive, kBaseKey, s);
    WriteFile(settingsPath(), hive.Serialize());
    MainWindow& w = Open();
    EXPECT_TRUE(w.session().engine().state().running);
    EXPECT_FALSE(w.session().engine().countUp());
    const std::vector<std::string> expected = StartLines(
        {"Form1 created.", "StopWatch started.", "AutoStart.", "Minus", "StartStop(Start)"});
    auto log = LogLines();
    // Cuts the log to the lines of interest. A log that is too short is filled up with empty
    // strings instead, and so fails the comparison.
    log.resize(expected.size());
    EXPECT_EQ(log, expected);
}

TEST_F(WindowTest, HelpOpensThePageOfTheLanguageWhenItExists) {
    MainWindow& w = Open();
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].toLocalFile(), QString::fromStdString(dir / "Temparix-de.html"));
    EXPECT_EQ(urls[0].fragment(), QStringLiteral("bedienung"));
    w.SetLanguage("english");  // no English page here: no box, the log names the file
    w.ShowHelp();
    EXPECT_EQ(urls.size(), 1u);
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(log.back(), "Help: no file " + (dir / "Temparix-en.html"));
    // From the notice: the section on handling, in the active language.
    w.SetLanguage("deutsch");
    w.ShowHelpAt("bedienung");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[1].fragment(), QStringLiteral("bedienung"));
    EXPECT_EQ(urls[1].toLocalFile(), QString::fromStdString(dir / "Temparix-de.html"));
}

TEST_F(WindowTest, MissingFontsAreReportedAndTheClockStillRuns) {
    // The two fonts fail in different ways: one file is missing and gives error 2, the other
    // exists with unusable content and gives error 22. The boxes come in the program's loading
    // order, not in the order of these lines.
    std::filesystem::remove(dir / "DIGIRU__.TTF");
    WriteFile(dir / "DIGITALDREAM.TTF", "not a font");
    MainWindow& w = Open();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], QString::fromStdString("Error 22 in AddFontResource (" +
                                               (dir / "DIGITALDREAM.TTF") + ") 1"));
    EXPECT_EQ(boxes[1], QString::fromStdString("Error 2 in AddFontResource (" +
                                               (dir / "DIGIRU__.TTF") + ") 1"));
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_TRUE(w.session().engine().state().running);
}

TEST_F(WindowTest, MinimisedWindowShowsTheTimeAsItsTitle) {
    MainWindow& w = Open();
    // 61.5 seconds are 1 minute, 1 second and 50 hundredths, hence the title "00:01:01,50".
    w.session().engine().SetSeconds(61.5);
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
    // Compared with the position the window reports, not with 80 and 120, because a window system
    // may place it differently. Query 1 is the top edge, 2 the left one, and the unknown 5 yields
    // -1.
    EXPECT_EQ(w.PositionQuery(1), w.y());
    EXPECT_EQ(w.PositionQuery(2), w.x());
    EXPECT_EQ(w.PositionQuery(5), -1);
}

TEST_F(WindowTest, AskQuestionUsesTheTranslatedAnswers) {
    Open();
    std::vector<QStringList> seen;
    Dialogs::SetResponder([&](const BoxRequest& box) {
        // The button texts are noted for each box, so the same question asked before and after the
        // language change can be compared.
        seen.push_back(box.buttons);
        EXPECT_EQ(box.caption, Keys::tr("Frage"));
        return static_cast<int>(Dialogs::No);
    });
    EXPECT_EQ(Dialogs::AskQuestion(window.get(), QStringLiteral("?")), Dialogs::No);
    window->SetLanguage("english");
    Dialogs::AskQuestion(window.get(), QStringLiteral("?"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (QStringList{"ja", "Nein", "Abbrechen"}));
    EXPECT_EQ(seen[1], (QStringList{"Yes", "No", "Cancel"}));
    // The character U+00E4 takes two bytes in UTF-8, so the input has 6000 bytes. The 1022 that
    // remain are 511 whole characters: the limit counts bytes, and no character is split.
    EXPECT_EQ(Dialogs::Cut(QString(3000, QChar(0xE4))).toUtf8().size(), 1022);
}

}  // namespace
}  // namespace temparix::test
