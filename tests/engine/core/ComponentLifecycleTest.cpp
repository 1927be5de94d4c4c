/*
 * Pins down when component hooks run, by comparing a shared journal with the exact expected order.
 * Each test builds objects in the fixture's engine, changes them between steps or from inside a
 * hook, and takes the journal, which also empties it for the next check. Awake and OnEnable run
 * while the component is being attached to an active object, whereas Start and Update wait for a
 * step. Destruction asked for between frames is done before the call returns, but during a frame
 * it waits for the frame's end.
 */
#include "EngineFixture.h"
#include "RecordingComponent.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

using Journal = std::vector<std::string>;

// Start comes once, in the first step, just ahead of the first Update. The step taken while the
// object is inactive adds nothing, and reactivating it brings OnEnable but no second Awake.
TEST_F(EngineFixture, HooksRunInEngineOrder) {
    SceneObject& object = SceneObject::Create("a");
    object.AddComponent<RecordingComponent>(journal, "a");
    EXPECT_EQ(TakeJournal(), (Journal{"a.Awake", "a.OnEnable"}));

    engine.Step();
    engine.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a.Start", "a.Update", "a.Update"}));

    object.SetActive(false);
    engine.Step();
    object.SetActive(true);
    EXPECT_EQ(TakeJournal(), (Journal{"a.OnDisable", "a.OnEnable"}));

    SceneObject::Destroy(object);
    EXPECT_EQ(TakeJournal(), (Journal{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(SceneObject::Find("a"), nullptr);
}

TEST_F(EngineFixture, InactiveObjectDefersAwakeUntilActivated) {
    SceneObject& object = SceneObject::Create("a");
    // Must come before the component is attached: on an active object Awake and OnEnable would run
    // at once and there would be nothing left to defer.
    object.SetActive(false);
    object.AddComponent<RecordingComponent>(journal, "a");
    engine.Step();
    EXPECT_TRUE(TakeJournal().empty());
    object.SetActive(true);
    engine.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(EngineFixture, DeactivatingParentDisablesChildren) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    child.AddComponent<RecordingComponent>(journal, "child");
    // Drops the Awake and OnEnable entries from attaching, so that only the effect of the parent's
    // change is compared.
    TakeJournal();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(TakeJournal(), (Journal{"child.OnDisable"}));
    // Lookup by name passes over an object that is inactive only through its parent, though its
    // own flag was never cleared.
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
}

// The object asked is two levels below the ones switched off, and neither it nor its parent is
// ever deactivated itself. A change of parent or of an ancestor's state must therefore reach the
// whole subtree, not just the direct children.
TEST_F(EngineFixture, ActiveInHierarchyFollowsMoves) {
    SceneObject& hidden = SceneObject::Create("hidden");
    SceneObject& shown = SceneObject::Create("shown");
    SceneObject& child = SceneObject::Create("child");
    SceneObject& grandchild = SceneObject::Create("grandchild");
    grandchild.GetTransform().SetParent(&child.GetTransform());
    hidden.SetActive(false);
    ASSERT_TRUE(grandchild.ActiveInHierarchy());

    child.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(grandchild.ActiveInHierarchy()) << "moved under an inactive object";
    child.GetTransform().SetParent(&shown.GetTransform());
    EXPECT_TRUE(grandchild.ActiveInHierarchy()) << "moved back out";
    shown.SetActive(false);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    child.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(grandchild.ActiveInHierarchy()) << "a root again";
}

TEST_F(EngineFixture, DisabledComponentSkipsUpdateButIsAwake) {
    SceneObject& object = SceneObject::Create("a");
    auto& component = object.AddComponent<RecordingComponent>(journal, "a");
    // Attaching has already run Awake and OnEnable, so disabling adds OnDisable. The step that
    // follows brings neither Start nor Update.
    component.SetEnabled(false);
    engine.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}

TEST_F(EngineFixture, DestroyDuringFrameHappensAtItsEnd) {
    SceneObject& object = SceneObject::Create("a");
    auto& first = object.AddComponent<RecordingComponent>(journal, "first");
    object.AddComponent<RecordingComponent>(journal, "second");
    engine.Step();
    TakeJournal();
    // Runs inside the first component's Update. The second component still gets its Update in this
    // frame, and only then are both torn down, one component after the other in the order
    // attached.
    first.onUpdate = [&] { SceneObject::Destroy(object); };
    engine.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"first.Update", "second.Update", "first.OnDisable", "first.OnDestroy",
                                      "second.OnDisable", "second.OnDestroy"}));
}

// Update runs by the objects' creation, then by the components' attachment, whatever the order of
// attaching; a component made live during a frame updates in it when the frame has not passed its place.
TEST_F(EngineFixture, UpdatesRunByObjectThenComponentAsTheyGoLiveAndIdleDuringAFrame) {
    using Change = std::function<void(RecordingComponent&)>;
    const Change enable = [](RecordingComponent& c) { c.SetEnabled(true); };
    const Change disable = [](RecordingComponent& c) { c.SetEnabled(false); };
    // Disables and enables within one call, so the component leaves the update order and rejoins
    // it while the frame is still on its way to it.
    const Change toggle = [](RecordingComponent& c) {
        c.SetEnabled(false);
        c.SetEnabled(true);
    };
    const Change activate = [](RecordingComponent& c) { c.Object().SetActive(true); };
    // One scenario for three objects. The change in "before" is applied to the middle component
    // and followed by a step whose journal is thrown away. Then "frame" is the journal of the step
    // in which byFirst or byLast first acts, and "next" that of the step after. The callbacks stay
    // in place for both, so toggling shows up twice, while enabling what is already enabled leaves
    // no trace in "next".
    struct Case {
        const char* what;
        Change before;  // on the middle one, a frame ahead
        Change byFirst;
        Change byLast;
        Journal frame;
        Journal next;
    };
    const Journal all{"first.Update", "middle.Update", "last.Update"};
    const Journal outer{"first.Update", "last.Update"};
    const Case cases[] = {
        {"nothing changes", {}, {}, {}, all, all},
        {"enabled by an earlier one",
         disable,
         enable,
         {},
         {"first.Update", "middle.OnEnable", "middle.Update", "last.Update"},
         all},
        {"enabled by a later one",
         disable,
         {},
         enable,
         {"first.Update", "last.Update", "middle.OnEnable"},
         all},
        {"disabled by an earlier one",
         {},
         disable,
         {},
         {"first.Update", "middle.OnDisable", "last.Update"},
         outer},
        {"disabled by a later one",
         {},
         {},
         disable,
         {"first.Update", "middle.Update", "last.Update", "middle.OnDisable"},
         outer},
        {"disabled and enabled again by an earlier one",
         {},
         toggle,
         {},
         {"first.Update", "middle.OnDisable", "middle.OnEnable", "middle.Update", "last.Update"},
         {"first.Update", "middle.OnDisable", "middle.OnEnable", "middle.Update", "last.Update"}},
        {"its object activated by an earlier one",
         [](RecordingComponent& c) { c.Object().SetActive(false); },
         activate,
         {},
         {"first.Update", "middle.OnEnable", "middle.Update", "last.Update"},
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& first = SceneObject::Create("first");
        SceneObject& middle = SceneObject::Create("middle");
        SceneObject& last = SceneObject::Create("last");
        // Attached in the order last, first, middle on purpose: the expected order can then come
        // only from the creation of the objects.
        auto& l = last.AddComponent<RecordingComponent>(journal, "last");
        auto& f = first.AddComponent<RecordingComponent>(journal, "first");
        auto& m = middle.AddComponent<RecordingComponent>(journal, "middle");
        // Gets Start out of the way for all three, so that a later OnEnable is followed directly
        // by Update in the expected journals.
        engine.Step();
        if (c.before) c.before(m);
        engine.Step();
        TakeJournal();
        // The component writes its Update entry before it calls this, which is why "first.Update"
        // precedes whatever the change causes. The lambda refers to the case and the middle
        // component, and both last until the objects are destroyed at the end of the pass.
        if (c.byFirst) f.onUpdate = [&] { c.byFirst(m); };
        if (c.byLast) l.onUpdate = [&] { c.byLast(m); };
        engine.Step();
        EXPECT_EQ(TakeJournal(), c.frame);
        engine.Step();
        EXPECT_EQ(TakeJournal(), c.next);
        // Frees the three names and removes the callbacks before the next case creates its own
        // objects; the journal is then emptied of the teardown entries.
        for (SceneObject* object : {&first, &middle, &last}) SceneObject::Destroy(*object);
        TakeJournal();
    }
}

// One attached to an object made earlier updates before those of the objects made since.
TEST_F(EngineFixture, AComponentAttachedLaterUpdatesInItsObjectsPlace) {
    SceneObject& first = SceneObject::Create("first");
    // Gets its component before the first object has any, so updating in order of attachment would
    // put "second" ahead.
    SceneObject::Create("second").AddComponent<RecordingComponent>(journal, "second");
    first.AddComponent<RecordingComponent>(journal, "first");
    first.AddComponent<RecordingComponent>(journal, "first again");
    engine.Step();
    TakeJournal();
    engine.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"first.Update", "first again.Update", "second.Update"}));
}

TEST_F(EngineFixture, DelayedDestroyWaitsForItsTime) {
    SceneObject& object = SceneObject::Create("a");
    Ref<SceneObject> ref(object);
    // The delay runs on virtual time: after 0.4 s the object must still be there, and after 0.6 s
    // in all it must be gone. The reference turns false once its object is destroyed.
    SceneObject::Destroy(object, 0.5f);
    engine.RunFor(0.4f);
    EXPECT_TRUE(ref);
    engine.RunFor(0.2f);
    EXPECT_FALSE(ref);
}

// A delay beyond what the clock counts is "never", not a time that wrapped round into the past.
TEST_F(EngineFixture, ADelayBeyondTheClockNeverComes) {
    SceneObject& object = SceneObject::Create("a");
    Ref<SceneObject> ref(object);
    // In microseconds this is 1e36, while a signed 64-bit count ends near 9.2e18, so the deadline
    // cannot be computed by plain conversion and addition.
    SceneObject::Destroy(object, 1e30f);
    engine.RunFor(1.0f);
    EXPECT_TRUE(ref);
}

TEST_F(EngineFixture, DestroyingComponentKeepsObject) {
    SceneObject& object = SceneObject::Create("a");
    auto& component = object.AddComponent<RecordingComponent>(journal, "a");
    Ref<RecordingComponent> ref(component);
    // Given a component instead of an object, destruction takes only that component; its object
    // can still be found by name and no longer returns it.
    SceneObject::Destroy(component);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<RecordingComponent>(), nullptr);
    EXPECT_EQ(SceneObject::Find("a"), &object);
}

TEST_F(EngineFixture, ExceptionInHookIsLoggedAndLoopGoesOn) {
    LogCapture log;
    SceneObject& object = SceneObject::Create("a");
    // Attached ahead of the other one, so in both frames the exception comes before "next" has had
    // its turn.
    auto& failing = object.AddComponent<RecordingComponent>(journal, "failing");
    object.AddComponent<RecordingComponent>(journal, "next");
    failing.onUpdate = [] { throw std::runtime_error("boom"); };
    engine.Step();
    engine.Step();
    EXPECT_TRUE(log.Contains("boom"));
    const Journal all = TakeJournal();
    // Counting just these entries leaves the hooks from attaching and starting out of the
    // comparison.
    EXPECT_EQ(std::count(all.begin(), all.end(), "next.Update"), 2);
}

TEST_F(EngineFixture, LoadSceneKeepsPersistentObjects) {
    SceneObject& kept = SceneObject::Create("kept");
    SceneObject::DontDestroyOnLoad(kept);
    SceneObject& child = SceneObject::Create("child");
    // The child is never marked persistent itself; it survives the scene change because it hangs
    // below an object that is. The "dropped" object is a root without the mark and goes.
    child.GetTransform().SetParent(&kept.GetTransform());
    SceneObject::Create("dropped");
    engine.LoadScene();
    EXPECT_EQ(SceneObject::Find("kept"), &kept);
    EXPECT_EQ(SceneObject::Find("child"), &child);
    EXPECT_EQ(SceneObject::Find("dropped"), nullptr);
}

TEST_F(EngineFixture, QuitRaisesApplicationQuitThenDestroys) {
    SceneObject::Create("a").AddComponent<RecordingComponent>(journal, "a");
    TakeJournal();
    // The quit hook comes while the component is still enabled, ahead of the usual pair of
    // teardown hooks.
    engine.Quit();
    EXPECT_EQ(TakeJournal(), (Journal{"a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(EngineFixture, DestroyRequestedFromOnDestroyIsCarriedOutInSameFlush) {
    SceneObject& first = SceneObject::Create("first");
    SceneObject& second = SceneObject::Create("second");
    // Asks for another destruction while one is already being carried out. The request must be
    // picked up by the same pass, since no step follows that could finish it: both objects have to
    // be gone when the outer call returns.
    first.AddComponent<RecordingComponent>(journal, "first").onDestroy = [&] {
        SceneObject::Destroy(second);
    };
    second.AddComponent<RecordingComponent>(journal, "second");
    SceneObject::Destroy(first);
    EXPECT_EQ(SceneObject::Find("second"), nullptr);
    EXPECT_TRUE(engine.Objects().empty());
}

namespace {

// A component whose per-frame result others read.
class EarlyUpdater : public RecordingComponent {
public:
    EarlyUpdater(Journal& journal, std::string tag, int order)
        : RecordingComponent(journal, std::move(tag)), _order(order) {}

protected:
    // Lower values update sooner, so -5 runs ahead of -1, and both ahead of components that leave
    // the order alone.
    int UpdateOrder() const override { return _order; }

private:
    int _order;
};

}  // namespace

TEST_F(EngineFixture, EarlyUpdatersRunByOrderBeforeEveryOtherWhateverTheCreationOrder) {
    // Created first, so by creation order alone it would update first; it has to come last because
    // it reads what the others produce.
    SceneObject::Create("reader").AddComponent<RecordingComponent>(journal, "reader");
    SceneObject& inactive = SceneObject::Create("inactive source");
    inactive.SetActive(false);
    // Attached to an inactive object, so it gets no hooks and must be missing from the first
    // expected frame.
    inactive.AddComponent<EarlyUpdater>(journal, "inactive", -1);
    SceneObject& sources = SceneObject::Create("sources");
    auto& late = sources.AddComponent<EarlyUpdater>(journal, "late", -1);
    // Attached after "late" on the same object, yet updates before it: the update order outranks
    // the order of attachment.
    sources.AddComponent<EarlyUpdater>(journal, "earliest", -5);
    engine.Step();
    TakeJournal();
    engine.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"earliest.Update", "late.Update", "reader.Update"}));

    // Changes both ways between frames. Disabling and activating write their hooks at once; the
    // step then runs the pending Start before any Update, even that of "earliest", and the
    // newcomer takes its place behind -5.
    late.SetEnabled(false);
    inactive.SetActive(true);
    engine.Step();
    EXPECT_EQ(TakeJournal(),
              (Journal{"late.OnDisable", "inactive.Awake", "inactive.OnEnable", "inactive.Start",
                       "earliest.Update", "inactive.Update", "reader.Update"}));
    // Removes one disabled and one enabled early updater together; the frame after must run
    // neither and keep the order of the rest.
    SceneObject::Destroy(sources);
    TakeJournal();
    engine.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"inactive.Update", "reader.Update"}));
}
