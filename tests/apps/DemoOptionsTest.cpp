#include "apps/demo/DemoOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

DemoOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "kavu_demo");
    return DemoOptions::Parse(static_cast<int>(args.size()), args.data());
}

TEST(DemoOptionsTest, ReadsEveryOptionInBothForms) {
    const DemoOptions options = Parse({"--virtual=600", "--watch-name", "Wrist", "--scene=sensors",
                                       "--scenario=s.txt", "--record", "r.txt", "--link-loss-every=30"});
    EXPECT_EQ(options.virtualSeconds, 600.0);
    EXPECT_EQ(options.watchName, "Wrist");
    EXPECT_EQ(options.scenarioFile, "s.txt");
    EXPECT_EQ(options.recordFile, "r.txt");
    EXPECT_EQ(options.linkLossEverySeconds, 30.0);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_EQ(options.scene, DemoOptions::Scene::Sensors);
    EXPECT_EQ(Parse({"--script", "tour.txt"}).scriptFile, "tour.txt");
    EXPECT_EQ(Parse({}).scene, DemoOptions::Scene::Launcher);
}

// Each scene takes its own script; the other's would be ignored silently.
TEST(DemoOptionsTest, RefusesAnotherScenesScriptAndUnknownScenes) {
    EXPECT_THROW(Parse({"--scenario", "s.txt"}), std::invalid_argument);
    EXPECT_THROW(Parse({"--scene", "sensors", "--script", "t.txt"}), std::invalid_argument);
    EXPECT_THROW(Parse({"--scene", "menu"}), std::invalid_argument);
}

// A run that could never end, or never start, is refused before it begins.
TEST(DemoOptionsTest, RefusesDurationsThatCannotBeRun) {
    for (const char* seconds : {"inf", "-inf", "nan", "0", "-5", "1e300", "ten", "5s", ""}) {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(Parse({"--virtual", seconds}), std::invalid_argument);
        EXPECT_THROW(Parse({"--link-loss-every", seconds}), std::invalid_argument);
    }
}

TEST(DemoOptionsTest, ReadsASnapshotAndRefusesOneThatCannotBeTaken) {
    const DemoOptions options = Parse({"--virtual=20", "--snapshot", "v.png", "--at=0", "--size=640x360"});
    EXPECT_EQ(options.snapshotFile, "v.png");
    EXPECT_EQ(options.snapshotAt, 0.0);
    EXPECT_EQ(options.snapshotWidth, 640);
    EXPECT_EQ(options.snapshotHeight, 360);
    EXPECT_FALSE(Parse({"--virtual=20", "--snapshot", "v.png"}).snapshotAt);
    // The start of the run, however it is written.
    for (const char* start : {"0", "0.0", "0e0", "-0"}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(Parse({"--virtual=20", "--snapshot", "v.png", "--at", start}).snapshotAt, 0.0);
    }
    const std::vector<std::vector<const char*>> refused = {
        {"--snapshot", "v.png"},                             // in real time
        {"--virtual=20", "--at=5"},                          // no picture to take
        {"--virtual=20", "--snapshot", "v.png", "--at=21"},  // after the end
        {"--virtual=20", "--snapshot", "v.png", "--at=-1"},
        {"--virtual=20", "--snapshot", "v.png", "--at=nan"},
        {"--virtual=20", "--snapshot", "v.png", "--at="},
    };
    for (const auto& args : refused) EXPECT_THROW(Parse(args), std::invalid_argument) << args.back();
    for (const char* size : {"0x10", "10x0", "10", "10x", "x10", "10x10x", "-5x10", "9000x10", "10 x 10"})
        EXPECT_THROW(Parse({"--virtual=20", "--snapshot", "v.png", "--size", size}), std::invalid_argument)
            << size;
}

// The window is live; a virtual run has no person in front of it.
TEST(DemoOptionsTest, ReadsTheWindowOnlyInRealTime) {
    EXPECT_TRUE(Parse({"--window", "--scene", "sensors"}).window);
    EXPECT_FALSE(Parse({}).window);
    EXPECT_THROW(Parse({"--window", "--virtual=5"}), std::invalid_argument);
}

// A virtual run repeats its random numbers unless told otherwise; a live one differs each time.
TEST(DemoOptionsTest, ReadsASeedAndDefaultsToAFixedOneInVirtualRuns) {
    EXPECT_EQ(Parse({"--seed", "7"}).RandomSeed(), 7);
    EXPECT_EQ(Parse({"--virtual=5", "--seed=0"}).RandomSeed(), 0);
    EXPECT_EQ(Parse({"--virtual=5"}).RandomSeed(), DemoOptions::kVirtualSeed);
    EXPECT_FALSE(Parse({}).RandomSeed());
    for (const char* seed : {"-1", "1.5", "seven", "", "2147483648", "7 "})
        EXPECT_THROW(Parse({"--seed", seed}), std::invalid_argument) << seed;
}

}  // namespace
