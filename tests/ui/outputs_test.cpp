// The window's outputs: copying the time, the message window, opening the
// program of the target actions, and the update check against a server of
// the test's own.

#include <sys/stat.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "outputs/updatecheck.h"
#include "settings/regdocument.h"
#include "settings/settingsstore.h"
#include "ui/windowfixture.h"

namespace temparix::test {
namespace {

// The clipboard belongs to the whole application and keeps its text between steps. The tests clear
// it before most copies, so that a key or command that copies nothing shows up as an empty text
// and not as the result of the step before.
QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

TEST_F(WindowTest, CopyPutsTheShownDigitsOrTheDayFraction) {
    MainWindow& w = Open();
    struct Case {
        int hourDigits, subdivision;
        bool tenths, hundredths, thousandths;
        double seconds;
        const char* text;
    };
    // Digits are cut, never rounded: 83.456 s gives ",4" with tenths and ",45" with hundredths.
    // With subdivision 2 the last field counts steps, so 0.456 s / 0.04 s = 11.4 gives ",11".
    // Without hour digits the hour field and its colon go away, and a negative time puts its sign
    // before the hours.
    const Case cases[] = {
        {2, 1, false, false, false, 83.456, "00:01:23\r\n"},
        {2, 1, true, false, false, 83.456, "00:01:23,4\r\n"},
        {2, 1, true, true, false, 83.456, "00:01:23,45\r\n"},
        {2, 1, true, true, true, 83.4567, "00:01:23,456\r\n"},
        {2, 2, true, true, false, 83.456, "00:01:23,11\r\n"},  // 40 ms steps
        {0, 1, true, true, false, 83.456, "01:23,45\r\n"},
        {2, 1, true, true, false, -5, "-00:00:05,00\r\n"},
    };
    // This is a reference to the window's own settings, so each assignment below takes effect
    // without the settings dialog and stays in force after the loop.
    Settings& s = w.settings();
    for (const Case& c : cases) {
        s.hourDigits = c.hourDigits;
        s.secondSubdivision = c.subdivision;
        s.showTenths = c.tenths;
        s.showHundredths = c.hundredths;
        s.showThousandths = c.thousandths;
        w.session().engine().SetSeconds(c.seconds);
        // Setting the engine's seconds does not by itself promise new digits on the clock, so the
        // display is brought up to date before the key is pressed.
        w.session().RenderTime();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(ClipboardText().toStdString(), c.text) << c.seconds;
    }
    // The other ways in put the same text.
    w.session().engine().SetSeconds(90);
    // The digit settings are still those of the last case, two hour digits with tenths and
    // hundredths, which is why 90 s must read 00:01:30,00 below.
    w.session().RenderTime();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&w, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), QStringLiteral("00:01:30,00\r\n"));
    QGuiApplication::clipboard()->clear();
    Entry(QStringLiteral("&Kopieren"))->trigger();
    EXPECT_EQ(ClipboardText(), QStringLiteral("00:01:30,00\r\n"));

    // As a value: the locale's separator and no line end.
    s.clipboardSheetForm = true;
    // The sheet form is the time as a fraction of a day: 90 / 86400 = 0.00104166666666667, to 15
    // significant digits. The default locale supplies the decimal separator, a comma for German
    // here and a point for English below, where 3600 / 86400 gives 0.0416666666666667.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), QStringLiteral("0,00104166666666667"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // No RenderTime follows, unlike in the cases above: the day fraction has to match the engine's
    // time without the test refreshing the digits.
    w.session().engine().SetSeconds(3600);
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), QStringLiteral("0.0416666666666667"));
    // The default locale holds for the whole process, so it is put back for the tests that run
    // after this one.
    QLocale::setDefault(QLocale::system());
    const std::vector<std::string> log = LogLines();
    // The log carries the copied text without its line end, in the digit form as well as in the
    // sheet form.
    EXPECT_NE(std::find(log.begin(), log.end(), "CopyTime(00:01:23,45)"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "CopyTime(0,00104166666666667)"), log.end());
}

TEST_F(WindowTest, StopAndLapCopyWhenAsked) {
    MainWindow& w = Open();
    w.settings().copyAtStop = true;
    // The first StartStop sets the clock running and the second stops it. The clipboard is cleared
    // between the two, so the text found at the end can only come from the stop.
    w.session().commands().StartStop();
    w.session().engine().SetSeconds(12.5);
    w.session().RenderTime();
    QGuiApplication::clipboard()->clear();
    w.session().commands().StartStop();
    EXPECT_EQ(ClipboardText(), QStringLiteral("00:00:12,50\r\n"));
}

TEST_F(WindowTest, ActionMessageIsWrittenInTheLanguageOfTheMomentItShows) {
    MainWindow& w = Open();
    Settings& s = w.settings();
    s.actionMessage = true;
    s.actionHours = 0, s.actionMinutes = 1, s.actionSeconds = 30, s.actionHundredths = 0;
    bool modalWhileShown = false;
    // This responder takes over the recording of box texts and also notes modalOpen() while the
    // box is up. The flag has to be read inside the call, because it is expected to be false again
    // once the box has closed.
    Dialogs::SetResponder([&](const BoxRequest& box) {
        boxes.push_back(box.text);
        modalWhileShown = w.session().commands().modalOpen();
        return Dialogs::Ok;
    });
    struct Case {
        int mode;
        const char* language;
        const char* text;
    };
    // Only mode 1 speaks of a time that is reached; modes 2 and 0 both give the text for elapsed
    // time. The time in each text is the action time set above, 1 min 30 s.
    const Case cases[] = {
        {1, "english", "Stopwatch: reached 00:01:30,00"},
        {1, "deutsch", "Temparix: 00:01:30,00 ist erreicht!"},
        {2, "deutsch", "Temparix: 00:01:30,00 sind verstrichen!"},
        {2, "english", "StopWatch: 00:01:30,00 are elapsed!"},
        {0, "deutsch", "Temparix: 00:01:30,00 sind verstrichen!"},  // any mode but 1
    };
    for (const Case& c : cases) {
        boxes.clear();
        s.actionMode = c.mode;
        // Each round starts in German, so the English rows pass only if the text is looked up when
        // the box shows and not when the actions run.
        Language::Set("deutsch");
        w.session().commands().RunTargetActions();
        EXPECT_TRUE(boxes.empty()) << "the box waits for the event loop";
        Language::Set(c.language);  // switched after the actions, before the box
        // The box was only queued by RunTargetActions. This call delivers it, and the responder
        // answers at once, so nothing is left open afterwards.
        QCoreApplication::processEvents();
        // A fatal check, because the next line reads boxes[0].
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].toStdString(), c.text);
        EXPECT_TRUE(modalWhileShown);
        EXPECT_FALSE(w.session().commands().modalOpen());
    }
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ShowActionMessage()"), 5);
}

// Linux's way to a program or document: run when executable, else opened by
// the desktop. Windows hands both to the shell (its own tests).
#ifndef _WIN32
// A script that notes how it was started, under a name a shell would take apart.
std::string WriteProbe(const std::string& path, const std::string& note, bool executable) {
    // The script appends the number of its arguments and then each argument on a line of its own.
    // A start without arguments therefore leaves exactly "0\n", and a second start would add
    // another line. The note's path stands in single quotes within the script, so it must not
    // contain one itself.
    WriteFile(path, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >>'" + note + "'\n");
    chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
}

TEST_F(WindowTest, ProgramPathIsOnePathNeverACommandLine) {
    MainWindow& w = Open();
    const std::filesystem::path note = dir / "started";
    std::filesystem::create_directories(dir / "bin dir");
    // Spaces, both kinds of quotes, a variable and a semicolon are all part of this one file name.
    // Splitting or expanding it anywhere on the way would look for a different file and the probe
    // would not run.
    const std::string probe = WriteProbe(dir / "bin dir/my \"prog\" 'x' $HOME;.sh", note, true);
    const std::string dash = WriteProbe(dir / "-rf", note, true);
    const std::string document = WriteProbe(dir / "notes.txt", note, false);
    // The file is marked executable but is no valid program, so starting it fails. The literal is
    // split after \x7f because a hex escape takes in every hex digit that follows, and the E of
    // ELF is one.
    WriteFile(dir / "garbage",
              "\x7f"
              "ELF not really");
    chmod((dir / "garbage").c_str(), 0755);
    const std::string onPath = WriteProbe(dir / "bin dir/temparix-probe", note, true);
    // The value is copied into a string before setenv runs, since changing the environment may
    // invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", ((dir / "bin dir") + ":" + oldPath).c_str(), 1);

    enum Outcome { Runs, Opens, Error };
    struct Case {
        std::string path;
        Outcome outcome;
    };
    // The outcome follows from what the path names: an executable file runs, a folder or a file
    // without execute permission is opened, the rest gives an error box. The echo case is an error
    // because the whole text, quotes included, is taken as the name of a file, and there is none.
    const Case cases[] = {
        {probe, Runs},
        {dash, Runs},
        {"temparix-probe", Runs},  // a bare name is looked up on the PATH
        {document, Opens},         // no execute permission: never run
        {(dir / "bin dir"), Opens},
        {(dir / "missing"), Error},
        {"/bin/echo \"a b\"", Error},
        {"-rf", Error},  // not on the PATH
        {(dir / "garbage"), Error},
    };
    for (const Case& c : cases) {
        boxes.clear();
        urls.clear();
        // The probes append to one shared note, so a leftover from the round before would spoil
        // the exact comparison below.
        std::filesystem::remove(note);
        w.session().RunProgram(c.path);
        if (c.outcome == Runs) {
            // The whole line: the file comes to be before the probe has written it.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const std::string text = ReadFile(note);
                    // The emptiness test has to come first, since back() on an empty string is
                    // undefined.
                    return !text.empty() && text.back() == '\n';
                },
                10000))
                << c.path;
            EXPECT_EQ(ReadFile(note), "0\n") << c.path << ": started without arguments";
        }
        if (c.outcome == Opens) {
            ASSERT_EQ(urls.size(), 1u) << c.path;
            EXPECT_EQ(urls[0], QUrl::fromLocalFile(QString::fromStdString(c.path)));
        } else {
            // A program that runs and a path that is refused must both leave the desktop alone;
            // only the Opens cases hand over a URL.
            EXPECT_TRUE(urls.empty()) << c.path;
        }
        if (c.outcome == Error) {
            ASSERT_EQ(boxes.size(), 1u) << c.path;
            EXPECT_EQ(boxes[0], QStringLiteral("Fehler beim Öffnen des Programms/der Anwendung\""));
        } else {
            EXPECT_TRUE(boxes.empty()) << c.path;
        }
    }
    setenv("PATH", oldPath.c_str(), 1);
    // Nothing that was only opened or refused ever ran.
    QTest::qWait(0);
    EXPECT_FALSE(std::filesystem::exists(note));
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "RunProgram(/bin/echo \"a b\")"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "RunProgram: no such file or folder"), log.end());
}
#endif

// The version server of tests/outputs/update_server.py, for one test. It is
// a Python program of the host, which a test under wine cannot start: the
// tests of the update check are Linux's.
#ifndef _WIN32
class VersionServer {
  public:
    VersionServer() {
        // The script's first line of output is the port it listens on, and the lines after it
        // report requests. The constructor takes that first line here, so Requests() later sees
        // only requests. Text that is no number leaves the port at 0.
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(TEMPARIX_SOURCE_DIR "/tests/outputs/update_server.py")});
        process.waitForReadyRead(10000);
        port = process.readLine().trimmed().toInt();
    }
    ~VersionServer() {
        // Closing its input tells the server to end. It is killed if it has not done so within 3
        // s, and the last wait makes sure the process is gone before QProcess is destroyed.
        process.closeWriteChannel();
        if (!process.waitForFinished(3000)) process.kill();
        process.waitForFinished();
    }
    std::string Address(const std::string& mode) const {
        // The mode becomes the path of the server address, and the update check appends its own
        // path to it. The mode thus comes back in each request and picks the answer.
        return "http://127.0.0.1:" + std::to_string(port) + "/" + mode;
    }
    QStringList Requests() {
        // Reading takes the output away from the process, so the lines are gathered in a member
        // and each call returns all requests seen so far.
        requests +=
            QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return requests;
    }
    QProcess process;
    int port = 0;
    QStringList requests;
};

class UpdateWindowTest : public WindowTest {
  protected:
    // Runs one whole check from the menu: stores the server address, triggers the entry and waits
    // until it is enabled again, which marks the end of the check. An ASSERT in here leaves only
    // this helper; the calling test goes on.
    void Check(const std::string& server, bool exchanges = true,
               const QString& caption = QStringLiteral("Neue Version suchen")) {
        SettingsStore store(settingsPath(), [](const std::string&) {});
        // The settings are read, changed and written back as a whole, so the other stored values
        // stay. The tests open the window first, so the address must be picked up after that.
        RegDocument hive = store.Read();
        hive.WriteString(kBaseKey, "UpdateServer", server);
        ASSERT_FALSE(store.Write(hive));
        QAction* entry = Entry(caption);
        ASSERT_NE(entry, nullptr) << caption.toStdString();
        entry->trigger();
        // An address that is refused before anything is sent can end the check within trigger(),
        // and then the entry is already enabled again.
        if (exchanges) {
            EXPECT_FALSE(entry->isEnabled()) << "one check at a time";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return entry->isEnabled(); }, 15000)) << server;
    }
};

TEST_F(UpdateWindowTest, AnswersOfferTheDownloadOrSayThereIsNone) {
    VersionServer server;
    Open();
    answer = Dialogs::Yes;
    Check(server.Address("v/Temparix-8_15_5.zip"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              QStringLiteral("Auf dem Server steht eine neue Version 8.15.5 zur Verfügung. "
                             "Möchten Sie jetzt zur Downloadseite weitergeleitet werden?"));
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].toString().toStdString(), server.Address("v/Temparix-8_15_5.zip/download/"))
        << "the download page of the server asked, never an address from the answer";
    // A request line holds path, Accept header and user agent, separated by tabs. value() gives an
    // empty string where a line or field is absent, so a missing request fails the comparisons and
    // does not crash.
    const QStringList request = server.Requests().value(0).split('\t');
    EXPECT_EQ(
        request.value(0),
        QStringLiteral(
            "/v/Temparix-8_15_5.zip/cgi-bin/download/download.cgi?product=temparix&getversion=1"));
    EXPECT_EQ(request.value(1), QStringLiteral("text/html, */*"));
    EXPECT_EQ(request.value(2), QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));

    // No and Cancel are treated alike. Version 7.0.1 is offered as well, so what counts is that
    // the server's version differs, not that it is higher.
    for (int no : {Dialogs::No, Dialogs::Cancel}) {
        boxes.clear();
        urls.clear();
        answer = no;
        Check(server.Address("v/Temparix-7_0_1.zip"));  // older counts too
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(urls.empty());
    }
    boxes.clear();
    // This changes the language of texts made from now on but not the caption of the menu entry,
    // so Check still finds it under its German name.
    Language::Set("english");
    Check(server.Address("v/Temparix-8_15_4.zip"));
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral(
                         "There is no newer version of the program in the Internet.")});
    EXPECT_TRUE(urls.empty());
}

// A real box runs an event loop of its own while it is open; the exchange
// that brought the answer must be done with by then.
TEST_F(UpdateWindowTest, BoxesRunTheirOwnLoopOverTheResult) {
    VersionServer server;
    Open();
    Dialogs::SetResponder([this](const BoxRequest& box) {
        boxes.push_back(box.text);
        // Spinning the loop inside the responder imitates an open box. Anything the finished
        // exchange still had queued would arrive now and could bring a second box.
        QTest::qWait(50);
        return int(Dialogs::Cancel);
    });
    for (const char* mode : {"v/Temparix-8_15_5.zip", "v/Temparix-8_15_4.zip", "error"}) {
        boxes.clear();
        Check(server.Address(mode));
        EXPECT_EQ(boxes.size(), 1u) << mode;
    }
}

TEST_F(UpdateWindowTest, FailuresSayWhyAndOfferNothing) {
    VersionServer server;
    Open();
    // With Yes as the answer any offer would open a URL, which gives the checks for empty urls
    // below their meaning.
    answer = Dialogs::Yes;
    struct Case {
        std::string mode;
        std::string box;  // a prefix
    };
    const Case cases[] = {
        {"v/", "Fehler: keine Versionsnummer in der Antwort"},  // just a line end
        {"raw/", "Fehler: "},                                   // nothing at all
        {"v/%3C!DOCTYPE%20html%3E", "Fehler: keine Versionsnummer in der Antwort"},
        {"raw/00ff2d38fe2e017a6970", "Fehler: keine Versionsnummer in der Antwort"},
        {"big", "Fehler: die erste Zeile der Antwort ist länger als 64 KiB"},
        {"error", "Fehler: der Server antwortet mit Status 500"},
        {"same", ""},  // followed: the offer of 8.15.5
        {"loop/0", "Fehler: zu viele Umleitungen"},
        {"other", "Fehler: umgeleitet auf einen anderen Server: x.example"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        urls.clear();
        Check(server.Address(c.mode));
        ASSERT_EQ(boxes.size(), 1u) << c.mode;
        // The redirect within the same server succeeds, so it is checked apart: its empty prefix
        // would match any text.
        if (c.mode == "same") {
            EXPECT_TRUE(boxes[0].contains(QStringLiteral("Version 8.15.5 ")))
                << boxes[0].toStdString();
            EXPECT_EQ(urls.size(), 1u);
            continue;
        }
        EXPECT_TRUE(boxes[0].startsWith(QString::fromStdString(c.box)))
            << c.mode << ": " << boxes[0].toStdString();
        EXPECT_TRUE(urls.empty()) << c.mode;
    }
    boxes.clear();
    Check("http://127.0.0.1:1");  // refused
    EXPECT_EQ(boxes,
              std::vector<QString>{QStringLiteral("Fehler: 127.0.0.1 nimmt keine Verbindung an")});
    boxes.clear();
    // The server on this port speaks plain HTTP, so the TLS handshake fails before a request is
    // made.
    Check("https://127.0.0.1:" + std::to_string(server.port));  // no TLS there
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral(
                         "Fehler: keine sichere Verbindung zu 127.0.0.1 (das Zertifikat "
                         "wurde nicht angenommen)")});
    boxes.clear();
    Check("file:///etc", false);
    EXPECT_EQ(boxes,
              std::vector<QString>{QStringLiteral("Fehler: keine Web-Adresse: file:///etc")});
    // The English program says all of it in English.
    window->SetLanguage(QStringLiteral("english"));
    boxes.clear();
    // The window's own SetLanguage renames the menu entries too, so from here on the entry has to
    // be looked up by its English caption.
    Check(server.Address("v/"), true, QStringLiteral("Look for a newer version"));
    EXPECT_EQ(boxes,
              std::vector<QString>{QStringLiteral("Error: no version number in the answer")});
    boxes.clear();
    Check(server.Address("error"), true, QStringLiteral("Look for a newer version"));
    EXPECT_EQ(boxes,
              std::vector<QString>{QStringLiteral("Error: the server answers with status 500")});
}

// A silent or trickling server ends in the time limit, and the event loop
// keeps turning meanwhile.
TEST(UpdateCheckTest, SilenceAndTrickleEndInTheTimeLimit) {
    VersionServer server;
    for (const char* mode : {"silent", "trickle"}) {
        std::vector<std::string> failures;
        bool busy = false;
        // The callbacks are, in order, for log lines, the busy state, a version on offer, no newer
        // version, and a failure. The last argument is the time limit in milliseconds: 500 becomes
        // the "0.5 s" of the message.
        UpdateCheck check({[](const std::string&) {}, [&](bool b) { busy = b; },
                           [](const std::string&) { ADD_FAILURE() << "no version offered"; },
                           [] { ADD_FAILURE() << "no version reported"; },
                           [&](const std::string& why) { failures.push_back(why); }},
                          500);
        check.CheckForUpdate("temparix", server.Address(mode));
        // The busy state is reported before CheckForUpdate returns. The wait below relies on this,
        // as it would otherwise end at once.
        EXPECT_TRUE(busy);
        int turns = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
        ticker.start(10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !busy; }, 5000)) << mode;
        // Exactly one failure, and the same for both modes: bytes that keep trickling in do not
        // extend the limit.
        EXPECT_EQ(failures,
                  std::vector<std::string>{"keine Antwort von 127.0.0.1 innerhalb von 0.5 s"});
        // At 10 ms a tick the 500 ms leave room for about 50 turns, so more than 10 allows for a
        // slow machine and still shows a loop that was not blocked.
        EXPECT_GT(turns, 10) << "the loop turned while the server held back";
    }
}

TEST(UpdateCheckTest, DestroyingACheckEndsItQuietly) {
    VersionServer server;
    // The counter lives outside the block, so a callback that came after the check's end would
    // still find it and be counted.
    int results = 0;
    {
        UpdateCheck check({[](const std::string&) {}, [](bool) {},
                           [&](const std::string&) { ++results; }, [&] { ++results; },
                           [&](const std::string&) { ++results; }});
        check.CheckForUpdate("temparix", server.Address("silent"));
        // Gives the request time to get under way, so that the check is destroyed in the middle of
        // an exchange.
        QTest::qWait(50);
    }
    // A result still queued at the destruction would be delivered during this wait.
    QTest::qWait(50);
    EXPECT_EQ(results, 0);
}
#endif

}  // namespace
}  // namespace temparix::test
