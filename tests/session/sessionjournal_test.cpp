// The session's journal on its own: an engine and commands on fake time, a
// journal folder of the test's own, and the question answered by the test.

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clock/commandfixture.h"
#include "inputs/adapterinput.h"
#include "journal/journalfile.h"
#include "session/sessionjournal.h"

namespace temparix::test {
namespace {

class SessionJournalTest : public CommandTest {
  protected:
    SessionJournalTest() { settings.countUp = true; }
    // A journal as a new start of the program makes it (`before`: what
    // comes before it begins).
    void Make(const std::function<void()>& before = {}) {
        journal = std::make_unique<SessionJournal>(
            SessionJournal::Parts{*engine, settings, laps, counter, profile, *commands, log},
            SessionJournal::Hooks{
                .showInfo = [this](const std::string& t) { boxes.push_back(t); },
                .post = [](std::function<void()> work) { work(); },
                .askToRestore =
                    [this](const QString& text) {
                        questions.push_back(text);
                        if (duringQuestion) duringQuestion();
                        return answer;
                    },
                .restore = [this](const JournalState& state) { restored.push_back(state); }},
            dir / "state");
        if (before) before();
        journal->Begin(false);
    }
    // A run with two laps, each recorded as the command path reports it.
    void RunWithTwoLaps() {
        commands->StartStop();
        journal->ClockChanged(CommandHost::Change::Started);
        for (int i = 0; i < 2; ++i) {
            Wait(1000);
            commands->TakeLap(false);
            journal->ClockChanged(CommandHost::Change::Lap);
        }
        journal->file()->Flush();
    }
    JournalState OnDisk() {
        std::ifstream in(dir / "state/session.journal", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return FoldJournal(ReadJournal(bytes.str()).records);
    }
    std::vector<std::string> Aside() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "state"))
            if (e.path().filename() != "session.journal" &&
                (e.path().extension() == ".journal" || e.path().extension() == ".csv"))
                names.push_back(e.path().extension().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string profile;
    std::unique_ptr<SessionJournal> journal;
    std::vector<std::string> boxes;
    std::vector<QString> questions;
    std::vector<JournalState> restored;
    std::function<void()> duringQuestion;
    bool answer = false;
};

// What the clock did is on disk as it happens, and a clean end says so: the
// next start asks nothing.
TEST_F(SessionJournalTest, RecordsTheRunAndACleanEndAsksNothing) {
    Make();
    ASSERT_NE(journal->file(), nullptr) << (boxes.empty() ? "" : boxes[0]);
    RunWithTwoLaps();
    const JournalState running = OnDisk();
    EXPECT_TRUE(running.clock.running);
    EXPECT_EQ(running.laps.size(), 2u);
    EXPECT_FALSE(running.closed);
    journal->Close();
    EXPECT_TRUE(OnDisk().closed);
    Make();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(Aside().empty());
}

// After an unclean end the session is set aside and offered; "no" keeps the
// copies, "yes" hands the state to the session; what comes during the
// question runs after the answer.
TEST_F(SessionJournalTest, AnUncleanEndIsSetAsideOfferedAndHeldCommandsRunAfter) {
    Make();
    RunWithTwoLaps();
    journal.reset();  // killed: no closing record

    answer = false;
    Make();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Gesicherte Zwischenzeiten: 2.")))
        << questions[0].toStdString();
    EXPECT_TRUE(restored.empty());
    EXPECT_EQ(Aside(), (std::vector<std::string>{".csv", ".journal"}));
    journal.reset();  // killed again, at once

    answer = true;
    const bool wasRunning = running();
    bool runningDuring = wasRunning;
    duringQuestion = [&] {
        commands->StartStop();  // held until the answer
        runningDuring = running();
    };
    Make();
    EXPECT_EQ(runningDuring, wasRunning) << "a command ran while the question was open";
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].laps.size(), 2u);
    EXPECT_NE(running(), wasRunning) << "the Start/Stop of the question ran after it";
    EXPECT_EQ(Aside().size(), 2u) << "the copy of the first unclean end stays; the second goes";
}

// The ids of commands taken and a station's unconfirmed commands survive a
// kill, and are kept with those that came before the journal began.
TEST_F(SessionJournalTest, CommandIdsAndAStationsCommandsSurviveAKill) {
    AdapterCommand lap;
    lap.sequence = 1;
    lap.command = 4;
    lap.moment = counter.now;
    AdapterCommand none;  // no command for the journal: only its id is kept
    Make([&] { EXPECT_TRUE(journal->Offered(lap, "early:1")); });
    EXPECT_TRUE(journal->Offered(lap, "gate:1"));
    EXPECT_FALSE(journal->Offered(lap, "gate:1")) << "a repeat";
    EXPECT_TRUE(journal->Offered(none, "browser-7"));
    journal->Forward("station-a:1", 1, 5000);
    journal->Forward("station-a:2", 2, 6000);
    journal->Forwarded("station-a:1");
    journal->file()->Flush();
    journal.reset();  // killed

    Make([&] { EXPECT_TRUE(journal->Offered(lap, "early:2")); });
    for (const char* id : {"early:1", "gate:1", "browser-7", "early:2"})
        EXPECT_FALSE(journal->Offered(lap, id)) << id << " was taken before";
    EXPECT_TRUE(journal->Offered(lap, "gate:2"));
    ASSERT_EQ(journal->forwarded().size(), 1u);
    EXPECT_EQ(journal->forwarded()[0].id, "station-a:2");
    EXPECT_EQ(journal->forwarded()[0].moment.counter, 6000);
    EXPECT_EQ(journal->forwarded()[0].command, 2);
}

}  // namespace
}  // namespace temparix::test
