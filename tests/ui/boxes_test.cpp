// Boxes that the clock's own work opens: while one is open the clock runs
// on, later targets still fire, and one cause gives one box until it is
// closed. Time comes from a fake counter; the tick is the window's own timer.

#include <QCoreApplication>
#include <QTest>

#include "fakes/fakecounter.h"
#include "ui/windowfixture.h"

namespace temparix::test {
namespace {

class BoxWhileRunningTest : public WindowTest {
  protected:
    BoxWhileRunningTest() { counter = &fake; }

    // Starts the clock with a stop time at 4 s and whatever the case set up
    // for 1 s, then lets 1 s pass; the first box then plays the user who
    // takes 2 s to close it.
    struct Seen {
        bool box = false;
        bool ranOn = false;    // the time moved on while the box was open
        bool stopped = false;  // the stop time fired while the box was open
    };
    Seen RunUntilTheFirstBoxCloses(MainWindow& w) {
        Seen seen;
        Settings& s = w.settings();
        s.stopAtTime = true;
        s.stopSeconds = 4;
        Dialogs::SetResponder([&](const BoxRequest& box) {
            boxes.push_back(box.text);
            if (seen.box) return Dialogs::Ok;
            seen.box = true;
            fake.advance(2.0);
            seen.ranOn = QTest::qWaitFor(
                [&] {
                    return w.session().engine().state().currentSeconds > 2.9 ||
                           !w.session().engine().state().running;
                },
                5000);
            fake.advance(2.0);
            seen.stopped =
                QTest::qWaitFor([&] { return !w.session().engine().state().running; }, 5000);
            return Dialogs::Ok;
        });
        w.session().commands().StartStop();
        fake.advance(1.0);
        (void)QTest::qWaitFor([&] { return seen.box; }, 5000);
        return seen;
    }

    void HalfSecond(MainWindow& w) {
        const double before = w.session().engine().state().currentSeconds;
        fake.advance(0.5);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w.session().engine().state().currentSeconds > before + 0.25; }, 5000));
    }

    FakeCounter fake;
};

TEST_F(BoxWhileRunningTest, ClockAndLaterTargetsRunOnWhileAFailureIsShown) {
    struct Case {
        const char* what;
        std::function<void(Settings&)> arrange;
    };
    const Case cases[] = {
        {"program", [](Settings& s) { s.actionProgram = "/nonexistent"; }},
#ifndef _WIN32  // Windows would really shut down; its steps are tested behind their seam
        {"shutdown", [](Settings& s) { s.actionShutdown = true; }},
#endif
        {"sound", [](Settings& s) { s.actionSound = "/nonexistent.wav"; }},
        {"message", [](Settings& s) { s.actionMessage = true; }},
        {"serial output",
         [](Settings& s) {
             s.serialPort = "/nonexistent-port";
             s.actionDtr = true;
         }},
    };
    // No system bus: the power-off is refused at once.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& w = Open();
        Settings& s = w.settings();
        s.actionSeconds = 1;  // the action time, once
        s.actionMode = 1;
        c.arrange(s);
        const Seen seen = RunUntilTheFirstBoxCloses(w);
        EXPECT_TRUE(seen.box);
        EXPECT_TRUE(seen.ranOn) << "the time stood while the box was open";
        EXPECT_TRUE(seen.stopped) << "the stop time waited for the box";
        EXPECT_DOUBLE_EQ(w.session().engine().state().currentSeconds, 4.0);
        window.reset();
        boxes.clear();
    }
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

TEST_F(BoxWhileRunningTest, SpreadsheetFailureAtTheStopKeepsTheStopTime) {
    MainWindow& w = Open();
    Settings& s = w.settings();
    s.sheetAtStop = true;  // an entry at Stop, with no office
    s.stopAtTime = true;
    s.stopSeconds = 1;
    bool shown = false;
    double atBox = -1;
    Dialogs::SetResponder([&](const BoxRequest& box) {
        boxes.push_back(box.text);
        shown = true;
        atBox = w.session().engine().state().currentSeconds;
        return Dialogs::Ok;
    });
    w.session().commands().StartStop();
    fake.advance(1.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 5000));
    EXPECT_EQ(boxes.front(), QStringLiteral("Excel ist nicht aktiv!"));
    EXPECT_DOUBLE_EQ(atBox, 1.0);
    EXPECT_FALSE(w.session().engine().state().running);
    // The English program says it in English.
    w.SetLanguage(QStringLiteral("english"));
    shown = false;
    w.session().commands().StartStop();
    fake.advance(1.0);
    w.session().commands().StartStop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 5000));
    EXPECT_EQ(boxes.back(), QStringLiteral("Excel is not active!"));
}

TEST_F(BoxWhileRunningTest, RepeatedActionGivesOneBoxUntilItIsClosed) {
    MainWindow& w = Open();
    Settings& s = w.settings();
    s.actionProgram = "/nonexistent";
    s.actionSeconds = 1;
    s.actionMode = 2;  // every second
    int opened = 0;
    Dialogs::SetResponder([&](const BoxRequest& box) {
        boxes.push_back(box.text);
        if (++opened > 1) return Dialogs::Ok;
        // Five more action times pass while the first box is open, in half
        // seconds, so ticks fall between them as well.
        for (int i = 0; i < 10; ++i) HalfSecond(w);
        QCoreApplication::processEvents();
        return Dialogs::Ok;
    });
    w.session().commands().StartStop();
    fake.advance(1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 1) << "one box for one cause while it is open";
    HalfSecond(w);
    HalfSecond(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 2; }, 5000))
        << "once closed, the next failure is shown again";
}

}  // namespace
}  // namespace temparix::test
