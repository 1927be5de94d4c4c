#pragma once

#include <array>

#include "engine/render/PrimitiveType.h"
#include "engine/render/gl/Gl.h"

// The built-in meshes on the GPU, positions and normals at attributes 0 and 1: a unit cube and a sphere
// of diameter 1 about the origin, a unit quad in the XY plane, a cylinder of diameter 1 and height 2. A
// sphere comes in three levels of detail, chosen by how large it shows, and as a dome for its near side. Each
// corner a mesh's triangles share is one vertex, drawn by index, so that it is shaded once, not once for each
// triangle.
class PrimitiveMeshes {
public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    // pixelRadius: the radius of the mesh's bounding ball on screen, in pixels.
    void Draw(PrimitiveType type, float pixelRadius) const;
    // Half the sphere, its pole on +Z: the side of it an eye far off along +Z sees, with fewer triangles
    // than the sphere's near side and as round an outline.
    void DrawDome() const;
    // The radius of the smallest ball about the origin that holds the mesh.
    static float Radius(PrimitiveType type);

private:
    struct Mesh {
        GLuint vertexArray = 0;
        GLuint buffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indices = 0;
    };

    static void DrawMesh(const Mesh& mesh);

    static constexpr std::size_t kPrimitives = 4;
    // The primitives in the order of PrimitiveType, then the spheres of less detail, least first, then the
    // dome.
    std::array<Mesh, kPrimitives + 3> _meshes;
};
