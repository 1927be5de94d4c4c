#pragma once

#include "engine/render/gl/ClipMatrix.h"
#include "engine/render/gl/ColoredMesh.h"
#include "engine/render/gl/ShaderProgram.h"

// What the headset shows around the scene, by how far it is into VR mode: at 0 the room the user stands
// in, as the headset's cameras pass it through (floor, walls, a window, the ceiling's lamp); at 1 a virtual
// world (a dusk sky over a lit grid, hills on the horizon, the moon); in between the room fades out over
// the world. Fixed in the world about the origin, where the head starts, the floor 1.6 m below it. Drawn
// first, over the whole view, neither reading nor writing depth, so that the scene covers it.
class Surroundings {
public:
    static constexpr float kFloorHeight = -1.6f;

    Surroundings();

    // fade: 0 outside VR to 1 fully in it, clamped.
    void Draw(const ClipMatrix& viewProjection, float fade);

private:
    ShaderProgram _program;
    GLint _viewProjection = -1;
    GLint _opacity = -1;
    ColoredMesh _room;
    ColoredMesh _world;
};
