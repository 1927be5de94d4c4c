/*
 * Tests copying a scene object with its children and components. BubbleTemplate builds one
 * template under an inactive holder, so that its components stay asleep, and fills it with
 * references that point inside it, outside it and to components that cannot be copied. The tests
 * then instantiate it and check that values are carried over, that inner references lead into the
 * copy, and that Awake sees the finished result. The last one copies a copy and destroys the
 * template, to show that nothing still leans on it.
 */
#include "../math/MathAssertions.h"
#include "EngineFixture.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Event.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace {

class Widget : public Cloneable<Widget> {
public:
    float secondsBetweenClicks = 0.0f;  // editor-set
    Ref<Transform> highlight;           // editor-set, may be empty
    // Unlike the two fields above, its contents are not carried over: a copy starts without
    // handlers.
    Event<> OnClick;
};

// Not cloneable: a copy leaves it out.
class Recorder : public Component {};
// Below a cloneable base but not cloneable itself: copying it as a Widget would lose what it is. The
// base's Ref into the template is copied before the copy is found wanting, and must not be re-pointed
// in a copy that is gone.
class SpecialWidget : public Widget {};

class Bubble : public Cloneable<Bubble> {
public:
    Ref<Widget> clickable;             // into the template
    Ref<Transform> shine;              // into the template
    Ref<SceneObject> spawner;          // outside the template
    Ref<Recorder> recorder;            // into the template, not copied
    std::vector<Ref<Widget>> widgets;  // into the template
    // Recorded inside Awake, because a check made after Instantiate could not tell whether the
    // references were already re-pointed when Awake ran.
    bool awakeSawItsOwnWidget = false;
    int awakenings = 0;

protected:
    void Awake() override {
        ++awakenings;
        awakeSawItsOwnWidget = clickable.Get() == Object().GetComponent<Widget>();
    }
};

// Objects below an inactive parent are inactive in the hierarchy whatever their own flag says.
// That keeps Awake from running on the template while its root's flag stays true, so a copy placed
// elsewhere is active.
SceneObject& InactiveHolder() {
    SceneObject& holder = SceneObject::Create("templates");
    holder.SetActive(false);
    return holder;
}

SceneObject& Under(SceneObject& parent, const char* name) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetParent(&parent.GetTransform());
    return object;
}

// The members are initialised in the order they are declared, and that order matters: holder
// before root, root before the components added to it. "Shine" and "Spark" start as roots and
// become children only in the constructor body; the spawner stays a root. The references are to
// objects of the scene, not owned here.
struct BubbleTemplate {
    SceneObject& holder = InactiveHolder();
    SceneObject& root = Under(holder, "Bubble");
    SceneObject& shine = SceneObject::Create("Shine");
    SceneObject& spark = SceneObject::Create("Spark");
    SceneObject& spawner = SceneObject::Create("Spawner");
    Widget& widget = root.AddComponent<Widget>();
    Bubble& bubble = root.AddComponent<Bubble>();

    BubbleTemplate() {
        root.SetLayer(5);
        shine.GetTransform().SetParent(&root.GetTransform(), false);
        shine.GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
        shine.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        shine.AddComponent<MeshRenderer>().GetMaterial().SetColor(Color::grey());
        spark.GetTransform().SetParent(&root.GetTransform(), false);
        // The flag belongs to the child itself, so the copy's child must come out inactive under
        // an active parent.
        spark.SetActive(false);
        widget.secondsBetweenClicks = 0.25f;
        // One handler, to be counted later: it must stay with the template and not appear on the
        // copy.
        widget.OnClick.Add([] {});
        bubble.clickable = &widget;
        bubble.shine = &shine.GetTransform();
        bubble.spawner = &spawner;
        bubble.recorder = &root.AddComponent<Recorder>();
        root.AddComponent<SpecialWidget>().highlight = &shine.GetTransform();
        // The same widget twice, since each element of the list has to be re-pointed, duplicates
        // included.
        bubble.widgets = {&widget, &widget};
    }
};

TEST_F(EngineFixture, ACopyCarriesItsChildrenComponentsAndEditorValues) {
    BubbleTemplate t;
    SceneObject& copy = SceneObject::Instantiate(t.root, &t.spawner.GetTransform());

    EXPECT_EQ(copy.Name(), "Bubble(Clone)");
    EXPECT_TRUE(copy.ActiveInHierarchy()) << "the template's own flag is active, only its holder is not";
    EXPECT_EQ(copy.GetTransform().Parent(), &t.spawner.GetTransform());
    EXPECT_EQ(copy.Layer(), 5);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 2);
    // Children keep their order in the copy: "Shine" was attached first and "Spark" second.
    SceneObject& shine = copy.GetTransform().GetChild(0)->Object();
    SceneObject& spark = copy.GetTransform().GetChild(1)->Object();
    EXPECT_EQ(shine.Name(), "Shine");
    EXPECT_EQ(spark.Name(), "Spark");
    EXPECT_FALSE(spark.ActiveSelf());
    EXPECT_TRUE(Near(shine.GetTransform().LocalPosition(), {0.0f, 0.1f, 0.0f}));
    EXPECT_TRUE(Near(shine.GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f}));
    ASSERT_NE(shine.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(shine.GetComponent<MeshRenderer>()->GetMaterial().GetColor(), Color::grey());

    Widget* widget = copy.GetComponent<Widget>();
    ASSERT_NE(widget, nullptr);
    // Must be a new component, not the template's own one shared with the copy.
    EXPECT_NE(widget, &t.widget);
    EXPECT_FLOAT_EQ(widget->secondsBetweenClicks, 0.25f);
    EXPECT_TRUE(widget->OnClick.Empty()) << "handlers belong to the template's event";
    EXPECT_EQ(t.widget.OnClick.Count(), 1u);
}

TEST_F(EngineFixture, ACopysReferencesIntoTheTemplatePointIntoTheCopy) {
    LogCapture log;
    BubbleTemplate t;
    // Without a parent the copy does not land under the inactive holder, so it is active and its
    // Awake has run by the time the call returns; no Step is needed for the checks below.
    SceneObject& copy = SceneObject::Instantiate(t.root, {2.0f, 0.5f, 0.0f}, Quaternion::identity());
    const Bubble& bubble = *copy.GetComponent<Bubble>();
    const Widget* widget = copy.GetComponent<Widget>();

    EXPECT_EQ(bubble.clickable.Get(), widget);
    EXPECT_EQ(bubble.shine.Get(), copy.GetTransform().GetChild(0));
    EXPECT_EQ(bubble.widgets[0].Get(), widget);
    EXPECT_EQ(bubble.widgets[1].Get(), widget);
    EXPECT_EQ(bubble.spawner.Get(), &t.spawner) << "outside the template: unchanged";
    EXPECT_FALSE(bubble.recorder) << "a component left out is absent in the copy";
    EXPECT_EQ(copy.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(log.Contains("Bubble (Recorder) cannot be copied"));
    EXPECT_TRUE(log.Contains("Bubble (SpecialWidget) cannot be copied"));
    // The template's root holds two components that match Widget, the plain one and the
    // SpecialWidget; only the plain one is copied.
    EXPECT_EQ(copy.GetComponents<Widget>().size(), 1u) << "not sliced into a plain Widget";
    EXPECT_TRUE(bubble.awakeSawItsOwnWidget) << "Awake runs on the finished copy";
    EXPECT_EQ(bubble.awakenings, 1);
    EXPECT_EQ(t.bubble.awakenings, 0) << "the template under its inactive holder never runs";
    EXPECT_EQ(t.bubble.clickable.Get(), &t.widget) << "the template is left as it was";
    EXPECT_TRUE(Near(copy.GetTransform().Position(), {2.0f, 0.5f, 0.0f}));
}

TEST_F(EngineFixture, CopiesLiveOnWhenTheTemplateGoesAndRunFromTheNextFrame) {
    BubbleTemplate t;
    SceneObject& first = SceneObject::Instantiate(t.root);
    // Here the template is itself a copy. The references must lead into the second copy, not back
    // to the first, and the name gains one more suffix.
    SceneObject& second = SceneObject::Instantiate(first);
    EXPECT_EQ(second.Name(), "Bubble(Clone)(Clone)");
    EXPECT_EQ(second.GetComponent<Bubble>()->clickable.Get(), second.GetComponent<Widget>());
    // Takes the template along, since it hangs below the holder.
    SceneObject::Destroy(t.holder);
    engine.Step();
    EXPECT_EQ(first.GetComponent<Bubble>()->clickable.Get(), first.GetComponent<Widget>());
    // The roots were holder, spawner, first, second, as "Shine" and "Spark" had moved below the
    // template. With the holder gone the spawner is at 0 and the first copy at 1.
    EXPECT_EQ(first.GetTransform().GetSiblingIndex(), 1) << "a root after the spawner";
}

}  // namespace
