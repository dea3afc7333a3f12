// What the DSR and CTS lines command, reading by reading, on fake time.

#include <gtest/gtest.h>

#include "clock/commandfixture.h"
#include "inputs/serialrules.h"

namespace temparix::test {
namespace {

struct RuleCase {
    const char* name;
    int dsrMode;        // i42
    int ctsAction;      // i51
    bool once;          // i69
    bool running;       // the clock before the first reading
    const char* lines;  // readings, each "dc": DSR and CTS as 0/1, blank between
    std::vector<std::string> commands;
};

class SerialRulesTest : public CommandTest, public ::testing::WithParamInterface<RuleCase> {
  protected:
    // The commands the readings ran, from the log.
    std::vector<std::string> Commands() {
        std::vector<std::string> out;
        for (const std::string& line : TakeLog())
            if (line.rfind("StartStop(", 0) == 0 || line == "Reset()" || line == "Zwischenzeit()")
                out.push_back(line);
        return out;
    }
};

TEST_P(SerialRulesTest, ReadingsRunTheirCommands) {
    const RuleCase& c = GetParam();
    settings.dsrRule = c.dsrMode;
    settings.ctsRule = c.ctsAction;
    settings.serialStartOnce = c.once;
    if (c.running) commands->StartStop();
    TakeLog();
    SerialRules rules(*commands, log, settings);
    for (const char* p = c.lines; *p; p += 3) {
        rules.OnReading({p[1] == '1', p[0] == '1'});
        Wait(10);
        if (!p[2]) break;
    }
    EXPECT_EQ(Commands(), c.commands);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SerialRulesTest,
    ::testing::Values(
        // DSR by level: at the first reading too, only when the button shows the wanted caption.
        RuleCase{"level1FirstOn", 1, 0, false, false, "10", {"StartStop(Start)"}},
        RuleCase{"level1FirstOff", 1, 0, false, false, "00", {}},
        RuleCase{"level1RunningOff", 1, 0, false, true, "00", {"StartStop(Stop)"}},
        RuleCase{"level1Follows",
                 1,
                 0,
                 false,
                 false,
                 "10 10 00 10",
                 {"StartStop(Start)", "StartStop(Stop)", "StartStop(Start)"}},
        RuleCase{"level2Reverse",
                 2,
                 0,
                 false,
                 false,
                 "00 10 00",
                 {"StartStop(Start)", "StartStop(Stop)", "StartStop(Start)"}},
        // DSR by edge: never at the first reading.
        RuleCase{"edge3Rising",
                 3,
                 0,
                 false,
                 false,
                 "10 00 10 10 00 10",
                 {"StartStop(Start)", "StartStop(Stop)"}},
        RuleCase{"edge3FirstOnIsNoEdge", 3, 0, false, false, "10", {}},
        RuleCase{"edge4Falling",
                 4,
                 0,
                 false,
                 false,
                 "00 10 00 10 00",
                 {"StartStop(Start)", "StartStop(Stop)"}},
        // CTS: edges only, and before the DSR Start/Stop of the same reading.
        RuleCase{
            "cts1ResetOnRise", 3, 1, false, false, "00 10 11", {"StartStop(Start)", "Reset()"}},
        RuleCase{"cts2ResetOnFall", 0, 2, false, false, "01 00 01 00", {"Reset()", "Reset()"}},
        RuleCase{"cts3LapOnRise",
                 0,
                 3,
                 false,
                 true,
                 "00 01 00 01",
                 {"Zwischenzeit()", "Zwischenzeit()"}},
        RuleCase{"cts4LapOnFall", 0, 4, false, true, "01 00", {"Zwischenzeit()"}},
        RuleCase{"ctsFirstReadingIsReference", 0, 1, false, false, "01", {}},
        RuleCase{"ctsBeforeDsr",
                 3,
                 3,
                 false,
                 true,
                 "00 11",
                 {"Zwischenzeit()", "StartStop(Stop)", "Zwischenzeit()"}},
        // With i69 only the first serial Start/Stop acts.
        RuleCase{"onceLatch", 3, 0, true, false, "00 10 00 10 00 10", {"StartStop(Start)"}},
        // Unchanged readings and values outside the modes do nothing.
        RuleCase{"nothingChanged", 3, 1, false, false, "00 00 00", {}},
        RuleCase{"modesOutOfRange", 7, 9, false, false, "00 11 00 11", {}},
        RuleCase{"modeZero", 0, 0, false, false, "10 00 10", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialRulesTest, LatchClearedLetsTheNextStartStopAct) {
    settings.dsrRule = 3;
    settings.serialStartOnce = true;
    SerialRules rules(*commands, log, settings);
    rules.OnReading({false, false});
    rules.OnReading({false, true});
    EXPECT_TRUE(running());
    rules.OnReading({false, false});
    rules.OnReading({false, true});
    EXPECT_TRUE(running()) << "latched";
    rules.ClearLatch();
    rules.OnReading({false, false});
    rules.OnReading({false, true});
    EXPECT_FALSE(running());
    EXPECT_TRUE(rules.latched());
}

// One pass, line by line in its order; a lap of a standing clock takes nothing.
TEST_F(SerialRulesTest, LogLinesOfOnePass) {
    settings.dsrRule = 1;
    settings.ctsRule = 3;
    TakeLog();
    SerialRules rules(*commands, log, settings);
    rules.OnReading({false, false});
    rules.OnReading({true, true});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "ModemStat: CTS=0, DSR=0", "ModemStat: CTS=1, DSR=1",
                             "Mode=1, DSR=1: Start.", "CTS Changed 0 -> 1. (CTSAction=3)",
                             "COMThread Interim.", "Ok=1: Calling Start/Stop",
                             "COMThread Start/Stop.", "StartStop(Start)", "Start the watch."}));
}

// Readings reach the window late (a busy event loop); the commands still act
// as of the edge: the clock starts, stops, takes a lap and resets at the
// edge's moment, taking back what ticks added after it.
TEST_F(SerialRulesTest, LateReadingsActAsOfTheirEdge) {
    struct EdgeCase {
        const char* name;
        bool running;
        ModemReading edge;  // the reading after an all-off one
        double atEdge;      // the time the clock must hold as of the edge
    };
    settings.dsrRule = 3;  // Start/Stop on rising DSR
    settings.ctsRule = 3;  // lap on rising CTS
    for (const EdgeCase& c :
         {EdgeCase{"start", false, {false, true}, 0.0}, EdgeCase{"stop", true, {false, true}, 1.0},
          EdgeCase{"lap", true, {true, false}, 1.0},
          EdgeCase{"reset", true, {true, false}, 0.0005}}) {
        SCOPED_TRACE(c.name);
        settings.ctsRule = std::string(c.name) == "reset" ? 1 : 3;
        if (running()) commands->StartStop();
        engine->SetSeconds(0);
        SerialRules rules(*commands, log, settings);
        rules.OnReading({false, false});
        if (c.running) commands->StartStop();
        Wait(1000);
        const int64_t edge = counter.now;
        Wait(50);  // ticks run before the reading is handled
        rules.OnReading(c.edge, edge);
        const bool runs = std::string(c.name) != "stop";
        EXPECT_EQ(running(), runs);
        if (std::string(c.name) == "lap") {
            EXPECT_NEAR(state().lapStart, c.atEdge, 1e-9);
        }
        if (!runs) {
            EXPECT_NEAR(state().currentSeconds, c.atEdge, 1e-9);
        }
        Wait(950);  // a second after the edge
        EXPECT_NEAR(state().currentSeconds, c.atEdge + (runs ? 1.0 : 0.0), 1e-9);
    }
}

// A moment is kept between the previous command's and now: a lap stamped
// before the start takes the start's moment, a stop stamped in the future stops now.
TEST_F(SerialRulesTest, MomentsStayBetweenThePreviousCommandAndNow) {
    const int64_t started = counter.now;
    commands->StartStop(started);
    Wait(100);
    commands->TakeLap(false, started - 50000000);
    EXPECT_NEAR(state().lapStart, 0.0, 1e-9);
    Wait(100);
    EXPECT_NEAR(state().currentSeconds, 0.2, 1e-9) << "nothing taken back beyond the start";
    commands->StartStop(counter.now + 1000000000);
    EXPECT_FALSE(running());
    EXPECT_NEAR(state().currentSeconds, 0.2, 1e-9);
}

}  // namespace
}  // namespace temparix::test
