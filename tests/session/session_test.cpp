// The clock session on its own: no widget exists in this program (it links
// no widget library), a recording view stands in for the window, and the
// clock's time comes from a fake counter advanced by hand.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fakes/fakecounter.h"
#include "fakes/recordingview.h"
#include "fakes/tempdir.h"
#include "journal/journalfile.h"
#include "session/boxdeferral.h"
#include "session/clocksession.h"
#include "session/clockview.h"
#include "settings/settingsstore.h"

namespace temparix::test {
namespace {

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }
    void Start(bool journal = false, bool restore = false) {
        session = std::make_unique<ClockSession>(
            ClockSession::StartOptions{.logging = false,
                                       .profileSuffix = {},
                                       .counter = &counter,
                                       .journal = journal,
                                       .restore = restore,
                                       .journalFolder = dir / "state"},
            QString::fromStdString(dir.path()), QString::fromStdString(dir / "user.reg"), view);
        session->LoadSettings();
        session->Start();
    }
    void TearDown() override {
        if (session) session->Finish("deutsch");
    }
    // The journal opens with the first posted steps (and a session comes back then).
    void WaitForJournal() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->journal() != nullptr; }, 5000));
    }
    // The program ends without a word: nothing of the journal is closed.
    void Kill() { session.reset(); }
    JournalState Journaled() {
        std::ifstream in(dir / "state/session.journal", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return FoldJournal(ReadJournal(bytes.str()).records);
    }
    // Time passes on the fake counter; the real tick timer then reads it.
    void Pass(double seconds, const std::string& shown) {
        counter.advance(seconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown == shown; }, 5000))
            << "shown: " << view.shown << ", wanted: " << shown;
    }

    TempDir dir;
    FakeCounter counter;
    RecordingView view;
    std::unique_ptr<ClockSession> session;
};

// At the session's end no box waits for a person: a save that fails then is
// said at the next start instead.
TEST_F(SessionTest, SaveFailingAtTheSessionEndIsSaidAtTheNextStart) {
    session->Finish("deutsch");
    session.reset();
    std::ofstream(dir / "store") << "a file where the store's folder would be";
    auto make = [&] {
        auto s = std::make_unique<ClockSession>(
            ClockSession::StartOptions{.logging = false,
                                       .profileSuffix = {},
                                       .counter = &counter,
                                       .journal = false,
                                       .restore = false,
                                       .journalFolder = dir / "state"},
            QString::fromStdString(dir.path()), QString::fromStdString(dir / "store/user.reg"),
            view);
        s->LoadSettings();
        s->Start();
        return s;
    };
    session = make();
    QCoreApplication::processEvents();
    view.boxes.clear();  // the load said the store cannot be read
    session->SaveForSessionEnd();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.boxes.empty()) << view.boxes[0];
    session->Finish("deutsch");
    session.reset();
    session = make();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(view.boxes.begin(), view.boxes.end(), [](const std::string& b) {
                return b.find("Error in writing the Registry (2)") != std::string::npos;
            });
        },
        5000));
    EXPECT_FALSE(std::filesystem::exists(dir / "state/unsaved-settings.txt")) << "said once";
}

// A second instance of the same profile keeps no journal, and says so.
TEST_F(SessionTest, SecondInstanceOfAProfileSaysItKeepsNoJournal) {
    session->Finish("deutsch");
    Start(/*journal=*/true);
    WaitForJournal();
    RecordingView second;
    ClockSession other(ClockSession::StartOptions{.logging = false,
                                                  .profileSuffix = {},
                                                  .counter = &counter,
                                                  .journal = true,
                                                  .restore = false,
                                                  .journalFolder = dir / "state"},
                       QString::fromStdString(dir.path()), QString::fromStdString(dir / "user.reg"),
                       second);
    other.LoadSettings();
    other.Start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(second.boxes.begin(), second.boxes.end(), [](const std::string& b) {
                return b.find("führt kein Journal") != std::string::npos;
            });
        },
        5000));
    EXPECT_EQ(other.journal(), nullptr);
    other.Finish("deutsch");
}

TEST_F(SessionTest, RunsTheClockAndTellsItsViewWithoutAnyWidget) {
    EXPECT_EQ(QCoreApplication::instance()->inherits("QApplication"), false);
    EXPECT_EQ(view.profilesTaken, 1);
    session->commands().StartStop();
    EXPECT_GT(view.buttonChanges, 0);
    Pass(1.5, "00:00:01,50");
    session->commands().TakeLap(false);
    ASSERT_EQ(session->laps().lines().size(), 1u);
    EXPECT_GT(view.lapChanges, 0);
    session->commands().StartStop();
    Pass(2.0, "00:00:01,50");  // stopped: the digits stand
}

// Where no hotkeys work, the Hotkeys page says why in the program's language,
// not in the log's English.
TEST_F(SessionTest, HotkeysNoteSaysWhyInTheProgramsLanguage) {
    const QString note = session->HotkeysNote();
#ifdef _WIN32
    // The system's own hotkeys are there: nothing to say.
    EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    return;
#endif
    EXPECT_TRUE(note.startsWith(QStringLiteral("Systemweite Tasten sind hier nicht verfügbar (")))
        << note.toStdString();
    for (const char* english : {"display", "the ", "no ", "build"})
        EXPECT_FALSE(note.contains(QLatin1String(english))) << note.toStdString();
}

// The live feed follows every change a view would show, also a stop whose
// digits stay as the last tick drew them (as from outside, between ticks).
TEST_F(SessionTest, LiveFeedFollowsEveryChangeAViewShows) {
    auto live = [&] { return session->live().Current(); };
    session->commands().StartStop();
    EXPECT_TRUE(live()->running);
    Pass(1.5, "00:00:01,50");
    const uint64_t revision = live()->revision;
    session->commands().StartStop();
    EXPECT_FALSE(live()->running);
    EXPECT_GT(live()->revision, revision);
    EXPECT_EQ(live()->text, "00:00:01,50");
    EXPECT_DOUBLE_EQ(live()->seconds, 1.5);
    session->commands().StartStop();
    counter.advance(0.25);
    session->commands().TakeLap(false);
    ASSERT_EQ(live()->laps.size(), 1u);
    EXPECT_DOUBLE_EQ(live()->laps[0].seconds, 1.75);
    session->commands().StartStop();
    session->commands().ResetClock(false);
    EXPECT_EQ(live()->text, "00:00:00,00");
    EXPECT_TRUE(live()->laps.empty() || !live()->running);
    // A tick that only moves the clock on publishes nothing.
    session->commands().StartStop();
    const uint64_t started = live()->revision;
    Pass(0.5, "00:00:00,50");
    EXPECT_EQ(live()->revision, started);
}

// Another profile's colours and font reach the live view with the switch.
TEST_F(SessionTest, ProfileSwitchGivesTheLiveViewItsColours) {
    Settings other = session->settings();
    other.digitColour = 0x0000ff;
    other.faceBackground = 0xffffff;
    other.digitFont = "Another Face";
    session->store().SaveSettings(ProfileKeyPath("3"), other);
    const uint64_t before = session->live().Current()->revision;
    session->SetProfileSuffix("3");
    session->LoadProfile();
    const auto live = session->live().Current();
    EXPECT_GT(live->revision, before);
    EXPECT_EQ(live->digitColour, 0x0000ff);
    EXPECT_EQ(live->background, 0xffffff);
    EXPECT_EQ(live->font, "Another Face");
    EXPECT_EQ(live->profile, "3");
}

TEST_F(SessionTest, BoxOfAFailedActionIsAskedFromTheTickAndTheClockRunsOn) {
    Settings& s = session->settings();
    s.actionProgram = "/nonexistent";  // a program action that cannot run
    s.actionSeconds = 1;
    s.actionMode = 1;
    session->commands().StartStop();
    Pass(1.2, "00:00:01,20");
    ASSERT_FALSE(view.boxes.empty());
    EXPECT_TRUE(view.boxAskedInsideTick.front())
        << "asked while the tick defers boxes, so a view shows it after the tick";
    Pass(2.0, "00:00:03,20");
}

TEST_F(SessionTest, SavesTheViewsGeometryWithTheSettingsAndLoadsThemAgain) {
    session->settings().digitColour = 0x0000FF;
    ASSERT_TRUE(session->SaveSettingsNow());
    session->Finish("english");
    session.reset();
    Start();
    const Settings& s = session->settings();
    EXPECT_EQ(s.windowHeight, 200);
    EXPECT_EQ(s.windowWidth, 600);
    EXPECT_EQ(s.windowTop, 40);
    EXPECT_EQ(s.windowLeft, 30);
    EXPECT_EQ(s.digitColour, 0x0000FF);
    EXPECT_TRUE(view.faceColoursTaken);
    EXPECT_EQ(session->store().LoadLanguage(), "english");
}

// --- the journal -------------------------------------------------------------

// Killed while running with laps: the next start brings every lap back and
// the clock running with the time it would have had; a clean end leaves
// nothing to bring back.
TEST_F(SessionTest, KilledSessionComesBackWithItsLapsAndRunningTime) {
    Kill();
    Start(/*journal=*/true);
    WaitForJournal();
    session->commands().StartStop();
    Pass(1.25, "00:00:01,25");
    session->commands().TakeLap(false);
    counter.advance(0.5);
    session->commands().TakeLap(false);
    session->journal()->Flush();
    Kill();

    counter.advance(10);  // the program was gone for ten seconds
    Start(/*journal=*/true, /*restore=*/true);
    WaitForJournal();
    EXPECT_TRUE(view.questions.empty()) << "-restore does not ask";
    ASSERT_EQ(session->laps().lines().size(), 2u);
    EXPECT_EQ(session->laps().lines()[0].display, "00:00:01,25");
    EXPECT_EQ(session->laps().lines()[1].display, "00:00:01,75");
    EXPECT_EQ(session->laps().counter(), 2);
    EXPECT_TRUE(session->engine().state().running);
    Pass(0.25, "00:00:12,00");
    session->commands().TakeLap(false);
    EXPECT_EQ(session->laps().lines().back().number, 3);

    session->Finish("deutsch");
    EXPECT_TRUE(Journaled().closed);
    Kill();
    Start(true);
    WaitForJournal();
    EXPECT_TRUE(view.questions.empty()) << "a clean end offers nothing";
    EXPECT_TRUE(session->laps().lines().empty());
}

// The recovery table: running or standing, the same boot or another, with
// and without laps, after a profile switch, with commands an adapter had
// been answered for and the clock had not run.
TEST_F(SessionTest, RecoveryFollowsTheJournal) {
    Kill();
    struct Case {
        const char* name;
        bool running;
        bool sameBoot;
        int laps;
        const char* profile;
        int pendingLaps;
        double value;   // what the clock holds after the restore
        double within;  // the wall clock's own uncertainty
    };
    const int64_t now = counter.now;
    const std::vector<Case> cases = {
        {"running, same boot, laps", true, true, 2, "", 0, 10 + 5, 0},
        {"running, another boot", true, false, 0, "", 0, 10 + 60, 2},
        {"standing, same boot, laps", false, true, 3, "", 0, 10, 0},
        {"standing, another boot", false, false, 1, "", 0, 10, 0},
        {"after a profile switch", false, true, 0, "4", 0, 10, 0},
        {"laps an adapter was answered for", true, true, 1, "", 2, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "state");
        std::filesystem::create_directories(dir / "state");
        std::vector<JournalRecord> records;
        JournalRecord begin;
        begin.kind = JournalKind::Begin;
        begin.bootId = c.sameBoot ? CurrentBootId() : "another-boot";
        begin.frequency = counter.frequency();
        begin.clock = {c.running, true, now - 5000000000, WallNanoseconds() - 60000000000, 10, 8};
        begin.settings.presetSeconds = 7;
        records.push_back(begin);
        for (int i = 1; i <= c.laps; ++i) {
            JournalRecord lap;
            lap.kind = JournalKind::Lap;
            lap.clock = begin.clock;
            lap.lap = {i, i * 1.0, 1.0, "display " + std::to_string(i), "lap"};
            records.push_back(lap);
        }
        if (*c.profile) {
            JournalRecord profile;
            profile.kind = JournalKind::Profile;
            profile.clock = begin.clock;
            profile.profile = c.profile;
            records.push_back(profile);
        }
        for (int i = 1; i <= c.pendingLaps; ++i) {
            JournalRecord offered;
            offered.kind = JournalKind::Offered;
            offered.command = {static_cast<uint64_t>(i), 4};
            offered.clock.counter = now - 5000000000 + i * 1000000000;  // 11 s, 12 s
            records.push_back(offered);
        }
        if (c.pendingLaps > 0) {
            // The clock's last record came from a tick after the commands were
            // accepted: they still act as of their own moments.
            JournalRecord taken;
            taken.kind = JournalKind::Taken;
            taken.command = {99, 4};
            taken.clock = {true, true, now - 1000000000, begin.clock.wall + 4000000000, 14, 8};
            records.push_back(taken);
        }
        std::ofstream out(dir / "state/session.journal", std::ios::binary);
        for (const JournalRecord& r : records) out << EncodeJournalRecord(r);
        out.close();

        Start(true, true);
        WaitForJournal();
        const ClockState& s = session->engine().state();
        EXPECT_EQ(s.running, c.running);
        if (c.within > 0)
            EXPECT_NEAR(s.currentSeconds, c.value, c.within);
        else
            EXPECT_NEAR(s.currentSeconds, c.value, 1e-6);
        EXPECT_EQ(session->laps().lines().size(), static_cast<size_t>(c.laps + c.pendingLaps));
        if (c.pendingLaps > 0) {
            EXPECT_NEAR(session->laps().lines()[1].seconds, 11, 1e-6);
            EXPECT_NEAR(session->laps().lines()[2].seconds, 12, 1e-6);
            EXPECT_NEAR(session->laps().lines()[2].split, 1, 1e-6);
        }
        EXPECT_EQ(session->profileSuffix(), c.profile);
        EXPECT_EQ(session->settings().presetSeconds, 7);
        // The journal now describes the session brought back, in a few records.
        session->journal()->Flush();
        const JournalState again = Journaled();
        EXPECT_EQ(again.laps.size(), session->laps().lines().size());
        EXPECT_TRUE(again.pending.empty());
        session->Finish("deutsch");
        Kill();
    }
}

// Asked and declined, the session is set aside with its laps as CSV and a
// fresh journal begins; asked and accepted, it comes back and nothing is
// left aside.
TEST_F(SessionTest, DeclinedSessionIsSetAsideAcceptedOneComesBack) {
    Kill();
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        std::filesystem::remove_all(dir / "state");
        Start(true);
        WaitForJournal();
        session->commands().StartStop();
        Pass(2.5, "00:00:02,50");
        session->commands().TakeLap(false);
        session->commands().StartStop();
        session->journal()->Flush();
        Kill();

        view.questions.clear();
        view.answer = accept;
        // Killed while the question is open, the session would be offered again.
        size_t lapsWhileAsking = 0;
        view.whileAsking = [&] { lapsWhileAsking = Journaled().laps.size(); };
        Start(true);
        WaitForJournal();
        ASSERT_EQ(view.questions.size(), 1u);
        EXPECT_EQ(lapsWhileAsking, 1u);
        EXPECT_NE(view.questions[0].find("Gesicherte Zwischenzeiten: 1."), std::string::npos)
            << view.questions[0];
        EXPECT_NE(view.questions[0].find("Die Uhr stand bei 00:00:02,50."), std::string::npos)
            << view.questions[0];
        // The copy's path, whose leading "/" no line break leaves alone
        // (a Windows path begins with its drive).
#ifdef _WIN32
        EXPECT_NE(view.questions[0].find(dir.path()), std::string::npos) << view.questions[0];
#else
        EXPECT_NE(view.questions[0].find("/\u2060" + dir.path().substr(1)), std::string::npos)
            << view.questions[0];
#endif
        std::vector<std::string> aside;
        for (const auto& e : std::filesystem::directory_iterator(dir / "state"))
            if (e.path().filename() != "session.journal" &&
                e.path().filename() != "session.journal.lock")
                aside.push_back(e.path().extension().string());
        std::sort(aside.begin(), aside.end());
        if (accept) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(session->laps().lines().size(), 1u);
            EXPECT_NEAR(session->engine().state().currentSeconds, 2.5, 1e-9);
        } else {
            EXPECT_EQ(aside, (std::vector<std::string>{".csv", ".journal"}));
            EXPECT_TRUE(session->laps().lines().empty());
            EXPECT_EQ(session->engine().state().currentSeconds, 0);
        }
        session->Finish("deutsch");
        Kill();
    }
}

// A journal that cannot be written: one box says why, and the clock runs on.
TEST_F(SessionTest, UnwritableJournalIsSaidOnceAndTheClockRunsOn) {
    Kill();
    std::filesystem::create_directories(dir / "state");
    std::filesystem::create_directory(dir / "state/session.journal");  // a folder in its place
    Start(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.boxes.empty(); }, 5000));
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_NE(view.boxes[0].find("Das Journal kann nicht geschrieben werden"), std::string::npos)
        << view.boxes[0];
    // The system's reason in the program's language, not in English (Windows
    // gives its reasons in the language of the system).
#ifndef _WIN32
    EXPECT_NE(view.boxes[0].find("Ist ein Ordner"), std::string::npos) << view.boxes[0];
    EXPECT_EQ(view.boxes[0].find("Is a directory"), std::string::npos) << view.boxes[0];
#endif
    session->commands().StartStop();
    Pass(1, "00:00:01,00");
}

}  // namespace
}  // namespace temparix::test
