#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/gl/Gl.h"

// Triangles with a colour at each corner, gathered on the CPU and then kept on the GPU: position at
// attribute 0, colour at attribute 3.
class ColoredMesh {
public:
    ColoredMesh() = default;
    ~ColoredMesh();
    ColoredMesh(const ColoredMesh&) = delete;
    ColoredMesh& operator=(const ColoredMesh&) = delete;

    void Add(Vector3 position, Color color);
    // Two triangles, a b c and a c d.
    void AddQuad(const Vector3 (&corners)[4], const Color (&colors)[4]);
    // Sends what was added to the GPU and forgets it there.
    void Upload();
    void Draw() const;

private:
    std::vector<float> _floats;
    GLuint _vertexArray = 0;
    GLuint _buffer = 0;
    GLsizei _vertices = 0;
};
