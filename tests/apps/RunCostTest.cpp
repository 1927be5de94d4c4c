#include "apps/demo/RunCost.h"

#include <gtest/gtest.h>

namespace {

// The CPU time of a picture is told apart, so that the figure per notification is the SDK's alone.
TEST(RunCostTest, LeavesTheDrawingOutOfTheTimePerNotification) {
    const struct {
        int notifications;
        double cpu;
        double drawing;
        const char* report;
    } cases[] = {
        {1000, 0.40, 0.0,
         "Ran 12.0 s of virtual time in 1.00 s of wall time and 0.40 s of CPU time: 400.0 us of CPU per "
         "notification.\n"},
        {1000, 0.40, 0.30,
         "Ran 12.0 s of virtual time in 1.00 s of wall time and 0.40 s of CPU time (0.30 s of it drawing the "
         "picture): 100.0 us of CPU per notification, the drawing aside.\n"},
        {0, 0.40, 0.30,
         "Ran 12.0 s of virtual time in 1.00 s of wall time and 0.40 s of CPU time (0.30 s of it drawing the "
         "picture).\n"},
        // The two clocks tick apart: never a negative figure.
        {10, 0.30, 0.31,
         "Ran 12.0 s of virtual time in 1.00 s of wall time and 0.30 s of CPU time (0.31 s of it drawing the "
         "picture): 0.0 us of CPU per notification, the drawing aside.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(RunCost::Report(12.0, c.notifications, 1.0, c.cpu, c.drawing), c.report);
    }
}

}  // namespace
