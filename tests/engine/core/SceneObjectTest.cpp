/*
 * Checks how scene objects and their components find each other: by name, by type, through
 * children and through Ref. Objects are created through static calls against the engine that the
 * fixture provides, and the fixture's journal serves the recording component. Lookups are compared
 * by address, so an equal-looking but different object would fail.
 */
#include "EngineFixture.h"
#include "RecordingComponent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

class Marker : public Component {
public:
    // Initialised during construction, so the owner must already be known then and not only once
    // AddComponent returns.
    SceneObject* ownerSeenInConstructor = &Object();
};

}  // namespace

// Outside the anonymous namespace, so its name prints as a scene's component class does.
class DisplayTextProbe : public Component {};

TEST_F(EngineFixture, DisplayTextNamesTheObjectAndTheClass) {
    SceneObject& object = SceneObject::Create("Play Button");
    EXPECT_EQ(object.AddComponent<DisplayTextProbe>().DisplayText(), "Play Button (DisplayTextProbe)");
}

TEST_F(EngineFixture, FindReturnsFirstActiveObjectByName) {
    SceneObject& hidden = SceneObject::Create("x");
    // The hidden object was created first, so it is its inactive state and not the order that
    // makes Find pass over it.
    hidden.SetActive(false);
    SceneObject& shown = SceneObject::Create("x");
    EXPECT_EQ(SceneObject::Find("x"), &shown);
    EXPECT_EQ(SceneObject::Find("y"), nullptr);
}

TEST_F(EngineFixture, ComponentsByTypeAndOwnerInConstructor) {
    SceneObject& object = SceneObject::Create("a");
    auto& marker = object.AddComponent<Marker>();
    object.AddComponent<RecordingComponent>(journal, "r");
    EXPECT_EQ(marker.ownerSeenInConstructor, &object);
    EXPECT_EQ(object.GetComponent<Marker>(), &marker);
    // Asking for the base class yields both added components, the Marker and the
    // RecordingComponent.
    EXPECT_EQ(object.GetComponents<Component>().size(), 2u);
    EXPECT_EQ(marker.GetComponent<RecordingComponent>(), object.GetComponent<RecordingComponent>());
}

TEST_F(EngineFixture, ComponentInChildrenSearchesActiveDescendants) {
    SceneObject& root = SceneObject::Create("root");
    SceneObject& inactive = SceneObject::Create("inactive");
    SceneObject& active = SceneObject::Create("active");
    inactive.GetTransform().SetParent(&root.GetTransform());
    active.GetTransform().SetParent(&root.GetTransform());
    inactive.AddComponent<Marker>();
    // This child comes first and also has a Marker, so a search that ignored the active state
    // would return the wrong one.
    inactive.SetActive(false);
    auto& wanted = active.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &wanted);
}

TEST_F(EngineFixture, RefReadsEmptyAfterDestruction) {
    SceneObject& object = SceneObject::Create("a");
    Ref<SceneObject> objectRef(object);
    Ref<Marker> componentRef(object.AddComponent<Marker>());
    EXPECT_TRUE(objectRef && componentRef);
    SceneObject::Destroy(object);
    // No frame runs between Destroy and these checks: the references empty at once, the
    // component's along with its owner's.
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(Ref<Marker>().Get(), nullptr);
}
