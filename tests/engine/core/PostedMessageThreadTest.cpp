/*
 * Posts messages from other threads and from a clock timer, and checks that the engine delivers
 * them when it is stepped. Order is promised only within each thread, not between threads.
 */
#include <thread>

#include "EngineFixture.h"
#include "RecordingComponent.h"
#include "engine/core/SceneObject.h"

using namespace std::chrono_literals;

TEST_F(EngineFixture, MessagesPostedFromManyThreadsKeepEachThreadsOrder) {
    SceneObject::Create("r").AddComponent<RecordingComponent>(journal, "r");
    engine.Step();
    TakeJournal();
    constexpr int kThreads = 4, kPerThread = 200;
    std::vector<std::jthread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i)
                Engine::Post("r", "Record", std::to_string(t) + ":" + std::to_string(i));
        });
    // Destroying the threads joins them, so all 800 messages are queued before the single step
    // that must deliver them.
    posters.clear();
    engine.Step();
    std::vector<int> next(kThreads, 0);
    int delivered = 0;
    for (const std::string& line : TakeJournal()) {
        if (line.rfind("r.Record:", 0) != 0) continue;
        // In "r.Record:2:17" the prefix takes nine characters, so index 9 is the thread and the
        // number starts at 11. This holds for up to ten threads.
        const int thread = line[9] - '0';
        EXPECT_EQ(line.substr(11), std::to_string(next[thread]++));
        ++delivered;
    }
    EXPECT_EQ(delivered, kThreads * kPerThread);
}

TEST_F(EngineFixture, TimerHandlerCanPostToTheEngine) {
    SceneObject::Create("r").AddComponent<RecordingComponent>(journal, "r");
    clock.Schedule(1ms, [] { Engine::Post("r", "Record", "from timer"); });
    // The timer falls due as stepping moves the clock; the second step gives its message a frame
    // to arrive in.
    engine.Step();
    engine.Step();
    const auto lines = TakeJournal();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "r.Record:from timer"), lines.end());
}
