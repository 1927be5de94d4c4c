/*
 * Runs coroutines on the engine and checks when they resume, how they end and who ends them. A
 * routine runs up to its first wait as soon as it is started, and the engine's steps then carry it
 * on. It may belong to a component, with which it ends, or to the engine itself. Small routines
 * write to the fixture's journal, which must outlive them because they hold it by reference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Delay.h"
#include "engine/core/LogCapture.h"
#include "engine/core/NextFrame.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/core/RecordingComponent.h"

using namespace std::chrono_literals;

namespace {

// Notes its own end, so a test sees when a coroutine's frame and its locals went.
struct EndMarker {
    std::vector<std::string>& journal;
    std::string tag;
    // Also runs when a suspended coroutine is destroyed, which is the only way the endless routine
    // below can end.
    ~EndMarker() { journal.push_back(tag + " ended"); }
};

// The count rises before each wait, so it is 1 right after the start and one more after each
// resumption.
Coroutine CountFrames(std::vector<std::string>& journal, int& resumes) {
    EndMarker marker{journal, "routine"};
    for (;;) {
        ++resumes;
        co_await NextFrame();
    }
}

// The tag is taken by value so that it lives in the coroutine's frame through the wait; a
// reference to a temporary would dangle by then.
Coroutine WaitThenNote(std::vector<std::string>& journal, std::string tag, std::chrono::milliseconds wait) {
    co_await Delay(wait);
    journal.push_back(tag);
}

Coroutine Throw() {
    // Puts the exception after a suspension, so it is thrown on resumption and not inside the call
    // that starts the routine.
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

Coroutine AwaitThrowing(std::vector<std::string>& journal) {
    try {
        // The awaited routine's exception comes out of this expression, so an ordinary catch
        // around it works.
        co_await Throw();
    } catch (const std::runtime_error& e) {
        journal.push_back(std::string("caught ") + e.what());
    }
}

class CoroutineTest : public EngineFixture {
protected:
    Component& Owner() {
        return SceneObject::Create("Owner").AddComponent<RecordingComponent>(journal, "owner");
    }
    std::chrono::microseconds Frame() const { return engine.FrameInterval(); }
};

TEST_F(CoroutineTest, RoutineRunsAtOnceThenOncePerFrameAndEndsWithItsComponent) {
    Component& owner = Owner();
    int resumes = 0;
    owner.StartCoroutine(CountFrames(journal, resumes));
    EXPECT_EQ(resumes, 1);
    for (int frame = 1; frame <= 5; ++frame) {
        engine.Step();
        EXPECT_EQ(resumes, 1 + frame);
    }
    TakeJournal();
    SceneObject::Destroy(owner.Object());
    // The routine's locals go after the component's own OnDestroy. The count then stays at 6: one
    // run at the start and five frames.
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"owner.OnDisable", "owner.OnDestroy", "routine ended"}));
    EXPECT_EQ(engine.RunningCoroutines(), 0u);
    engine.Step();
    EXPECT_EQ(resumes, 6);
}

TEST_F(CoroutineTest, DelaysRunOnTheEnginesClockAndEndInDeadlineOrder) {
    const std::chrono::microseconds start = clock.Now();
    std::chrono::microseconds ended{0};
    // Kept in a named variable because a coroutine lambda reaches its captures through the closure
    // object, which must outlive the routine.
    auto connect = [&]() -> Coroutine {
        co_await Delay(500ms);
        co_await Delay(1000ms);
        co_await Delay(500ms);
        co_await Delay(500ms);
        ended = clock.Now();
    };
    engine.StartCoroutine(connect());
    engine.StartCoroutine(WaitThenNote(journal, "late", 300ms));
    engine.StartCoroutine(WaitThenNote(journal, "early", 100ms));
    while (engine.RunningCoroutines() > 0) engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"early", "late"}));
    // 2500 ms of virtual time, each wait ending with the first frame after it.
    EXPECT_GE(ended - start, 2500ms);
    // Each of the four waits may overshoot by up to a frame, as it ends only when a frame comes.
    EXPECT_LT(ended - start, 2500ms + 4 * Frame());
}

TEST_F(CoroutineTest, AwaitedCoroutineRunsInSequenceAndPassesItsExceptionOn) {
    auto sequence = [&]() -> Coroutine {
        journal.push_back("first");
        co_await WaitThenNote(journal, "awaited", 50ms);
        journal.push_back("after");
        co_await AwaitThrowing(journal);
    };
    engine.StartCoroutine(sequence());
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"first"});
    // Leaves room for the 50 ms wait and for the extra frame the throwing routine needs.
    engine.RunFor(0.2f);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"awaited", "after", "caught routine failed"}));
    EXPECT_EQ(engine.RunningCoroutines(), 0u);
}

TEST_F(CoroutineTest, EscapingExceptionEndsOnlyThatCoroutineAndIsLogged) {
    LogCapture log;
    int resumes = 0;
    Owner().StartCoroutine(CountFrames(journal, resumes));
    engine.StartCoroutine(Throw());
    engine.Step();
    engine.Step();
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_EQ(engine.RunningCoroutines(), 1u);
    // One run at the start plus two frames: the other routine's failure in the first frame cost
    // this one nothing.
    EXPECT_EQ(resumes, 3);
}

TEST_F(CoroutineTest, CoroutineStartedDuringAFrameWaitsForTheNextOne) {
    Component& owner = Owner();
    int inner = 0;
    auto starter = [&]() -> Coroutine {
        co_await NextFrame();
        // Started in the middle of a frame, the routine runs to its first wait at once, giving 1,
        // and is not resumed again in that frame.
        owner.StartCoroutine(CountFrames(journal, inner));
    };
    engine.StartCoroutine(starter());
    engine.Step();
    EXPECT_EQ(inner, 1);
    engine.Step();
    EXPECT_EQ(inner, 2);
}

TEST_F(CoroutineTest, WaitingCoroutinesGoWithTheEngine) {
    auto engineOnHeap = std::make_unique<Engine>(clock);
    int resumes = 0;
    engineOnHeap->StartCoroutine(CountFrames(journal, resumes));
    engineOnHeap->StartCoroutine(WaitThenNote(journal, "never", 10s));
    // Destroys both suspended routines. The endless one notes its end through its marker; the
    // other is dropped in mid-wait and never reaches its note.
    engineOnHeap.reset();
    EXPECT_EQ(journal, std::vector<std::string>{"routine ended"});
}

}  // namespace
