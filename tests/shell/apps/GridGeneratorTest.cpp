/*
 * Checks where GridGenerator puts its objects when Editor::FieldsEdited reports an edit, and when
 * it must leave them alone. MakeGrid parents new objects, gives them a marker position and hands
 * them to a grid; a test then triggers the edit and compares local positions. The layout tests
 * switch the editor flag on first, because without it the same call moves nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Editor.h"
#include "engine/core/Transform.h"
#include "shell/apps/GridGenerator.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class GridGeneratorTest : public ShellSceneFixture {
protected:
    SceneObject& parent = engine.CreateObject("Icons");
    std::vector<Ref<SceneObject>> objects;

    GridGenerator& MakeGrid(int count, int columns, Vector2 gap) {
        // No expected layout contains this position, so an object still at 9, 9, 9 was not placed.
        const Vector3 unplaced{9.0f, 9.0f, 9.0f};
        for (int i = 0; i < count; ++i) {
            SceneObject& object = engine.CreateObject("Icon");
            object.GetTransform().SetParent(&parent.GetTransform(), false);
            object.GetTransform().SetLocalPosition(unplaced);
            objects.emplace_back(object);
        }
        return Add<GridGenerator>("Grid", [&](GridGenerator& grid) {
            grid.gridObjects = objects;
            grid.columns = columns;
            grid.gap = gap;
        });
    }
    Vector3 PositionOf(std::size_t k) const { return objects[k]->GetTransform().LocalPosition(); }
};

TEST_F(GridGeneratorTest, FiveObjectsInTwoColumnsFillRowsFromTheBottom) {
    Application::SetIsEditor(true);
    GridGenerator& grid = MakeGrid(5, 2, {1.0f, 1.0f});
    Editor::FieldsEdited(grid);
    // The block is centred on the parent. Object 3 is in column 3 % 2 = 1 and row 3 / 2 = 1 of
    // three rows, giving x = 1 - 0.5 and y = 1 - 1. The lone last object keeps the left column.
    const std::vector<Vector3> expected{{-0.5f, -1.0f, 0.0f},
                                        {0.5f, -1.0f, 0.0f},
                                        {-0.5f, 0.0f, 0.0f},
                                        {0.5f, 0.0f, 0.0f},
                                        {-0.5f, 1.0f, 0.0f}};
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(PositionOf(k), expected[k]) << k;
}

TEST_F(GridGeneratorTest, TheGapSpacesColumnsAndRows) {
    Application::SetIsEditor(true);
    GridGenerator& grid = MakeGrid(3, 3, {0.5f, 2.0f});
    Editor::FieldsEdited(grid);
    // Three columns 0.5 apart span 1.0, hence -0.5 to 0.5; one centred row stays at y = 0.
    EXPECT_EQ(PositionOf(0), (Vector3{-0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(PositionOf(2), (Vector3{0.5f, 0.0f, 0.0f}));
}

TEST_F(GridGeneratorTest, NoColumnsOrNoObjectsLeaveEverythingInPlace) {
    Application::SetIsEditor(true);
    GridGenerator& grid = MakeGrid(2, 0, {1.0f, 1.0f});
    Editor::FieldsEdited(grid);
    EXPECT_EQ(PositionOf(0), (Vector3{9.0f, 9.0f, 9.0f}));
    // With a valid column count, the empty list is what stops the layout.
    grid.columns = 2;
    grid.gridObjects.clear();
    Editor::FieldsEdited(grid);
    EXPECT_EQ(PositionOf(1), (Vector3{9.0f, 9.0f, 9.0f}));
}

TEST_F(GridGeneratorTest, ItNeverRunsAtRunTime) {
    GridGenerator& grid = MakeGrid(4, 2, {1.0f, 1.0f});
    engine.RunFor(0.1f);
    Editor::FieldsEdited(grid);  // the headset build has no editor
    for (std::size_t k = 0; k < objects.size(); ++k) EXPECT_EQ(PositionOf(k), (Vector3{9.0f, 9.0f, 9.0f}));
}

}  // namespace
