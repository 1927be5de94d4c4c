/*
 * Covers the questions that code asks of a scene: display names, sibling positions, lookup by
 * type, references to transforms, captured log lines and when edited fields are validated. The
 * scenes are built so that creation order alone would give a wrong answer where activity or
 * destruction should decide. Validation depends on two states, whether the application counts as
 * an editor and whether a frame is running, and its test walks through them in turn.
 */
#include "EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Editor.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

class MiniApp : public Component {};

namespace Kavu::Examples {
class Gauge : public Component {};
}  // namespace Kavu::Examples

namespace {

class Marker : public Component {};
class SpecialMarker : public Marker {};

TEST_F(EngineFixture, DisplayTextNamesTheObjectAndTheClass) {
    SceneObject& dialer = SceneObject::Create("Dialer");
    EXPECT_EQ(dialer.AddComponent<MiniApp>().DisplayText(), "Dialer (MiniApp)");
    // The namespace is dropped from the printed name.
    EXPECT_EQ(dialer.AddComponent<Kavu::Examples::Gauge>().DisplayText(), "Dialer (Gauge)");
    // The name is that of the object's actual class, not of its base Marker.
    EXPECT_EQ(dialer.AddComponent<SpecialMarker>().DisplayText(), "Dialer (SpecialMarker)");
}

TEST_F(EngineFixture, SiblingIndexCountsAmongTheParentsChildrenOrTheRoots) {
    SceneObject& menu = SceneObject::Create("menu");
    SceneObject& other = SceneObject::Create("other");
    std::vector<Transform*> icons;
    for (const char* name : {"dialer", "bubbles", "settings"}) {
        icons.push_back(&SceneObject::Create(name).GetTransform());
        icons.back()->SetParent(&menu.GetTransform());
    }
    // Indices follow the order in which the children were attached: 0, 1, 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icons[static_cast<std::size_t>(i)]->GetSiblingIndex(), i);
    EXPECT_EQ(menu.GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(other.GetTransform().GetSiblingIndex(), 1) << "children are not counted among the roots";

    // Moving the first icon away closes the gap: "bubbles" goes from 1 to 0 and "settings" from 2
    // to 1, while the moved icon is the first child of its new parent.
    icons[0]->SetParent(&other.GetTransform());
    EXPECT_EQ(icons[1]->GetSiblingIndex(), 0);
    EXPECT_EQ(icons[2]->GetSiblingIndex(), 1);
    EXPECT_EQ(icons[0]->GetSiblingIndex(), 0);
}

TEST_F(EngineFixture, FindFirstObjectByTypeSkipsInactiveAndDestroyedObjects) {
    EXPECT_EQ(engine.FindFirstObjectByType<Marker>(), nullptr);
    SceneObject& hidden = SceneObject::Create("hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    SceneObject& doomed = SceneObject::Create("doomed");
    doomed.AddComponent<Marker>();
    // Held as a Marker although it is a SpecialMarker, so a query for either class can be compared
    // with the same object.
    Marker& first = SceneObject::Create("first").AddComponent<SpecialMarker>();
    SceneObject::Create("second").AddComponent<Marker>();

    // A delayed destruction has no effect until time passes, and no frame runs here, so this
    // object still counts as the first active one.
    SceneObject::Destroy(doomed, 1.0f);
    EXPECT_EQ(engine.FindFirstObjectByType<Marker>(), doomed.GetComponent<Marker>());
    // The call without a delay takes effect at once, even though a delayed one is pending for the
    // same object.
    SceneObject::Destroy(doomed);
    EXPECT_EQ(engine.FindFirstObjectByType<Marker>(), &first) << "derived classes count";
    EXPECT_EQ(engine.FindFirstObjectByType<SpecialMarker>(), &first);
}

TEST_F(EngineFixture, ARefToATransformEmptiesWithItsObject) {
    SceneObject& object = SceneObject::Create("target");
    const Ref<Transform> transform(object.GetTransform());
    EXPECT_EQ(transform.Get(), &object.GetTransform());
    SceneObject::Destroy(object);
    EXPECT_FALSE(transform);
}

TEST_F(EngineFixture, LogCaptureKeepsTheInformationLinesApart) {
    LogCapture log;
    EngineLog::Info("Hover");
    // Placed between the two information lines, so the expected list shows both that it is left
    // out and that their order is kept.
    EngineLog::Warning("careful");
    EngineLog::Info("Click");
    EXPECT_EQ(log.InfoLines(), (std::vector<std::string>{"Hover", "Click"}));
}

// Counts its validations and tries one from inside a frame.
class Validated : public Component {
public:
    int validations = 0;
    bool editInUpdate = false;

protected:
    void OnValidate() override { ++validations; }
    void Update() override {
        // Runs while a frame is in progress, where the report of an edit must not lead to
        // OnValidate.
        if (editInUpdate) Editor::FieldsEdited(*this);
    }
};

TEST_F(EngineFixture, FieldEditsValidateOnlyInTheEditorAndNeverInAFrame) {
    Validated& grid = SceneObject::Create("grid").AddComponent<Validated>();
    Editor::FieldsEdited(grid);
    EXPECT_EQ(grid.validations, 0) << "the player has no editor";

    Application::SetIsEditor(true);
    Editor::FieldsEdited(grid);
    EXPECT_EQ(grid.validations, 1);
    // From here on Update reports an edit too, so the two steps would push the count past 1 if
    // frames allowed validation.
    grid.editInUpdate = true;
    engine.Step();
    engine.Step();
    EXPECT_EQ(grid.validations, 1) << "play frames never validate";
    grid.SetEnabled(false);
    Editor::FieldsEdited(grid);
    EXPECT_EQ(grid.validations, 2) << "a disabled component is still edited";
}

}  // namespace
