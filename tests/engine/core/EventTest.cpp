/*
 * Covers adding, removing and raising handlers, above all when a handler changes the very event
 * that is being raised. Every raise works on the list as it stood at its start, so changes count
 * from the next raise on, including one nested inside the current handler. Handlers are removed by
 * target and method, or by the token that adding returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EditorEvent.h"
#include "engine/core/Event.h"

namespace {

struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnValue(int value) { journal->push_back(name + ":" + std::to_string(value)); }
    // Differs from the other method only in its mark, so the journal shows which of the two
    // handlers on one target was left.
    void OnOther(int value) { journal->push_back(name + "-other:" + std::to_string(value)); }
};

}  // namespace

TEST(EventTest, HandlersRunInOrderAddedAndRemoveByTargetAndMethod) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    event.Remove(&a, &Listener::OnValue);  // leaves a's other handler and b alone
    event.Remove(&b, &Listener::OnOther);  // never added: nothing happens
    event.Raise(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "a-other:1"}));
}

TEST(EventTest, RemoveTakesOneOfTwoIdenticalHandlers) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    // Takes away one registration, not all that match, so adds and removes have to be paired.
    event.Remove(&a, &Listener::OnValue);
    event.Raise(2);
    EXPECT_EQ(journal.size(), 1u);
}

TEST(EventTest, RaiseUsesSnapshotTakenAtStart) {
    Event<> event;
    int calls = 0;
    // Declared ahead of the first handler, which captures it by reference; it receives its real
    // token before the first raise.
    Event<>::Token second = 0;
    event.Add([&] {
        ++calls;
        event.Remove(second);
        event.Add([&] { calls += 100; });
    });
    second = event.Add([&] { ++calls; });
    event.Raise();
    EXPECT_EQ(calls, 2);  // the removed handler still ran, the added one did not
    calls = 0;
    event.Raise();
    // The first handler adds 1, and the one added during the previous raise adds 100. The second
    // is gone, so removing it again does nothing, and the handler added just now waits for a later
    // raise.
    EXPECT_EQ(calls, 101);
}

TEST(EventTest, NestedRaisesEachKeepTheirSnapshotThroughChanges) {
    Event<int> event;
    std::vector<std::string> journal;
    // Clears the event while it is itself running and goes on using its captures afterwards, so
    // the raise must keep its handlers alive, not just their order. The nested raise runs both
    // handlers at depth 1 before the outer one gets to "second 0".
    event.Add([&](int depth) {
        journal.push_back("first " + std::to_string(depth));
        if (depth == 0) {
            event.Raise(1);  // sees the list as it is now
            event.Clear();   // the outer raise still has its second handler to run
            event.Add([&](int) { journal.push_back("added"); });
        }
    });
    event.Add([&](int depth) { journal.push_back("second " + std::to_string(depth)); });
    event.Raise(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"first 0", "first 1", "second 1", "second 0"}));
    journal.clear();
    event.Raise(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"added"}));
}

TEST(EventTest, EditorEventInvokesListeners) {
    EditorEvent<float> event;
    float seen = 0;
    event.Add([&](float v) { seen = v; });
    event.Invoke(0.5f);
    EXPECT_EQ(seen, 0.5f);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, ACopyStartsWithoutHandlersAMoveTakesThem) {
    int calls = 0;
    Event<> original;
    original.Add([&] { ++calls; });
    const Event<> copy(original);
    EXPECT_TRUE(copy.Empty()) << "handlers belong to the event they were added to";
    // The move takes the handler along, so raising the new event calls it once.
    Event<> moved(std::move(original));
    moved.Raise();
    EXPECT_EQ(calls, 1);
}
