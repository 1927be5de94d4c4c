#pragma once

#include <array>

#include "engine/render/PrimitiveType.h"
#include "engine/render/gl/Gl.h"

// The built-in meshes on the GPU, positions and normals at attributes 0 and 1: a unit cube and a sphere
// of diameter 1 about the origin, a unit quad in the XY plane, a cylinder of diameter 1 and height 2.
class PrimitiveMeshes {
public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    void Draw(PrimitiveType type) const;
    // The radius of the smallest ball about the origin that holds the mesh.
    static float Radius(PrimitiveType type);

private:
    struct Mesh {
        GLuint vertexArray = 0;
        GLuint buffer = 0;
        GLsizei vertices = 0;
    };

    std::array<Mesh, 4> _meshes;
};
