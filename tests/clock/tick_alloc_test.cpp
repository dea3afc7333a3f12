// The tick runs a hundred times a second for hours: it must not touch the heap.
// This executable counts every allocation made while ticks run.

#include <gtest/gtest.h>

#include "enginefixture.h"
#include "fakes/countingnew.h"

namespace temparix::test {
namespace {

TEST_F(EngineTest, RunningTicksWithTargetsAndRenderingDoNotAllocate) {
    settings.showThousandths = true;  // thousandths: the label changes on every tick
    settings.blinkAtTime = true;      // blink, stop and repeated action all armed
    settings.blinkSeconds = 30;
    settings.stopAtTime = true;
    settings.stopMinutes = 1;
    settings.actionMode = 2;
    settings.actionSeconds = 1;
    Start(0.0);
    const long before = test::AllocationCount();
    for (int i = 0; i < 3000; ++i) Tick();  // 30 s: the actions fire, blinking starts
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_GE(host.actions, 29);
}

}  // namespace
}  // namespace temparix::test
