// The adapter as the window drives it, on fake time: the boxes of a load,
// and what each queued command does to a standing or running clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "clock/commandfixture.h"
#include "fakes/language.h"
#include "inputs/adapterinput.h"
#include "inputs/adapterqueue.h"

namespace temparix::test {
namespace {

class AdapterInputTest : public CommandTest {
  protected:
    AdapterInputTest() { setenv("TEST_ADAPTER_LOG", (dir / "calls").c_str(), 1); }
    ~AdapterInputTest() override {
        unsetenv("TEST_ADAPTER_LOG");
        unsetenv("TEST_ADAPTER_RESULT");
        unsetenv("TEST_ADAPTER_INSIDE");
    }
    std::vector<std::string> boxes;
    int wakes = 0;
    std::vector<std::string> seen;  // "accepted 1", "taken 1", ...
    AdapterInput input{
        *commands, dir.path(), dir / "adapter-starting",
        AdapterInput::Hooks{.showInfo = [this](const std::string& t) { boxes.push_back(t); },
                            .wake = [this] { ++wakes; },
                            .now = [this] { return counter.read(); },
                            .accepted =
                                [this](const AdapterCommand& c) {
                                    seen.push_back("accepted " + std::to_string(c.sequence));
                                },
                            .taking =
                                [this](const AdapterCommand& c) {
                                    seen.push_back("taking " + std::to_string(c.sequence) + " at " +
                                                   std::to_string(laps.lines().size()));
                                },
                            .taken =
                                [this](const AdapterCommand& c) {
                                    seen.push_back("taken " + std::to_string(c.sequence) + " at " +
                                                   std::to_string(laps.lines().size()));
                                },
                            .log = nullptr}};
};

// A command acts as of the moment the adapter's callback was accepted, not
// as of the later moment the window gets round to it; the hooks see it
// accepted (before the callback returns), then before and after it ran.
TEST_F(AdapterInputTest, CommandsActAsOfTheirCallbackAndAreSeenAcceptedThenTaken) {
    commands->StartStop();
    Wait(1000);
    ASSERT_EQ(AdapterCallback(0, -4), 1);  // a lap at 1.00 s
    EXPECT_EQ(seen, (std::vector<std::string>{"accepted 1"}));
    Wait(500);  // the window is busy for half a second
    input.OnAdapterCommand();
    EXPECT_EQ(seen, (std::vector<std::string>{"accepted 1", "taking 1 at 0", "taken 1 at 1"}));
    ASSERT_EQ(laps.lines().size(), 1u);
    EXPECT_NEAR(laps.lines()[0].seconds, 1.0, 1e-9);
    Wait(10);
    EXPECT_NEAR(engine->state().currentSeconds, 1.51, 0.011);  // the clock itself ran on
}

TEST_F(AdapterInputTest, CommandsActOnTheClockAsTheirNumberSays) {
    struct Case {
        int command;
        bool running;
        bool runningAfter;
        const char* logged;  // the command path's line, or "" for none
    };
    settings.resetWithoutPreset = false;  // reset would ask for a preset from the button
    for (const Case& c : {Case{1, false, true, "StartStop(Start)"}, Case{1, true, true, ""},
                          Case{2, true, false, "StartStop(Stop)"}, Case{2, false, false, ""},
                          Case{3, true, true, "Reset()"}, Case{3, false, false, "Reset()"},
                          Case{4, true, true, "Zwischenzeit()"}, Case{0, true, true, ""},
                          Case{5, false, true, "StartStop(Start)"},
                          Case{5, true, false, "StartStop(Stop)"}, Case{6, false, false, ""}}) {
        SCOPED_TRACE(testing::Message() << c.command << (c.running ? " running" : " standing"));
        if (running() != c.running) commands->StartStop();
        Wait(20);
        TakeLog();
        window.calls.clear();
        AdapterInput::RunCommand(*commands, c.command);
        EXPECT_EQ(running(), c.runningAfter);
        const auto lines = TakeLog();
        if (*c.logged)
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end());
        else
            EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "PresetDialog"), 0);
    }
}

// A command sent from inside Start wakes the window once and runs when the
// wake-up is handled; the stop request at the end leaves nothing queued.
TEST_F(AdapterInputTest, CommandFromInsideStartRunsAtTheWakeUp) {
    setenv("TEST_ADAPTER_INSIDE", "-1", 1);
    input.LoadAdapter(std::string(TEST_ADAPTER_DIR) + "/good_adapter.so", "3");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(running());
    input.OnAdapterCommand();
    EXPECT_TRUE(running());
    input.OnAdapterCommand();  // a stray wake-up takes nothing
    EXPECT_TRUE(running());
    input.StopAdapter();
    EXPECT_EQ(ReadFile(dir / "calls"), "start '3' 0\nstop '3'\n");
    EXPECT_EQ(AdapterCallback(0, -2), 0) << "closed at the end";
}

TEST_F(AdapterInputTest, LoadsThatFailShowTheirBox) {
    const std::string adapters = TEST_ADAPTER_DIR;
    WriteFile(dir / "text.so", "text");
    input.LoadAdapter(dir / "text.so", "");
    input.LoadAdapter(adapters + "/nostart_adapter.so", "");
    setenv("TEST_ADAPTER_RESULT", "-1", 1);
    input.LoadAdapter(adapters + "/good_adapter.so", "");
    WriteFile(dir / "adapter-starting", adapters + "/good_adapter.so");
    input.LoadAdapter(adapters + "/good_adapter.so", "");
    UseLanguage("english");
    WriteFile(dir / "adapter-starting", adapters + "/good_adapter.so");
    input.LoadAdapter(adapters + "/good_adapter.so", "");
    UseLanguage("deutsch");
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].rfind("Fehler beim Laden der AdapterDll: " + dir / "text.so", 0), 0u)
        << boxes[0];
    EXPECT_EQ(boxes[1], "Fehler beim Laden der Adapter-Start-Funktion.");
    EXPECT_EQ(boxes[2], "DllStart-Funktion gibt -1 zurück.");
    EXPECT_EQ(boxes[3], "Der Adapter " + adapters +
                            "/good_adapter.so ist beim Starten abgestürzt und wird nicht mehr "
                            "geladen, bis Sie ihn in den Einstellungen erneut wählen.");
    EXPECT_EQ(boxes[4], "The adapter " + adapters +
                            "/good_adapter.so crashed while starting and is not loaded again until "
                            "you choose it again in the settings.");
    EXPECT_EQ(ReadFile(dir / "calls"), "start '' 0\nstop ''\n")
        << "the failed start got its stop request at the next load";
}

}  // namespace
}  // namespace temparix::test
