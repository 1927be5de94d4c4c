#include "engine/render/gl/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "engine/math/Vector3.h"

namespace {

constexpr int kSegments = 24;

// Triangles by index into their vertices, six floats a vertex: position then normal. A corner that
// comes again is the same vertex.
class TriangleList {
public:
    void Add(Vector3 position, Vector3 normal) {
        const std::array<float, 6> vertex{position.x, position.y, position.z, normal.x, normal.y, normal.z};
        const auto [at, added] = _known.try_emplace(vertex, static_cast<GLushort>(_floats.size() / 6));
        if (added) _floats.insert(_floats.end(), vertex.begin(), vertex.end());
        _indices.push_back(at->second);
    }
    // Two triangles; the normal is the same for all four corners.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
        for (Vector3 corner : {a, b, c, a, c, d}) Add(corner, normal);
    }
    const std::vector<float>& Floats() const { return _floats; }
    const std::vector<GLushort>& Indices() const { return _indices; }

private:
    std::vector<float> _floats;
    std::vector<GLushort> _indices;
    std::map<std::array<float, 6>, GLushort> _known;
};

TriangleList Cube() {
    TriangleList list;
    const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 n = axes[axis] * side;
            const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
            const Vector3 v = axes[(axis + 2) % 3] * 0.5f;
            const Vector3 centre = n * 0.5f;
            list.AddQuad(centre - u - v, centre + u - v, centre + u + v, centre - u + v, n);
        }
    return list;
}

// A sphere's triangles cost the most, since bubbles come by the hundred: one far off, a few pixels
// across, takes fewer of them.
struct SphereDetail {
    int segments;
    // The largest radius on screen, in pixels, this detail is drawn at.
    float upToPixels;
};
// Segments a multiple of four, so that a ring runs round the equator, where the outline is widest.
constexpr std::array<SphereDetail, 3> kSphereDetails{{{8, 8.0f}, {12, 24.0f}, {16, 1e30f}}};

Vector3 SpherePoint(int segments, int ring, int segment) {
    const int rings = segments / 2;
    const float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
    const float azimuth = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / segments;
    return {std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
}

// Quads between rings; at each pole the quad's pole side is one point, so only one of its triangles is kept.
TriangleList Sphere(int segments) {
    TriangleList list;
    const int rings = segments / 2;
    for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment) {
            const Vector3 corners[] = {
                SpherePoint(segments, ring, segment), SpherePoint(segments, ring + 1, segment),
                SpherePoint(segments, ring + 1, segment + 1), SpherePoint(segments, ring, segment + 1)};
            if (ring < rings - 1)
                for (int i : {0, 1, 2}) list.Add(corners[i] * 0.5f, corners[i]);
            if (ring > 0)
                for (int i : {0, 2, 3}) list.Add(corners[i] * 0.5f, corners[i]);
        }
    return list;
}

// Half a sphere of diameter 1, its pole on +Z: all of a sphere an eye far off along +Z sees. Its rim is
// the outline, so it has many segments and few rings: what lies inside the rim is shaded per pixel alike.
constexpr int kDomeSegments = 16;
constexpr int kDomeRings = 2;

Vector3 DomePoint(int ring, int segment) {
    const float polar = 0.5f * std::numbers::pi_v<float> * static_cast<float>(ring) / kDomeRings;
    const float azimuth = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / kDomeSegments;
    return {std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar)};
}

TriangleList Dome() {
    TriangleList list;
    for (int ring = 0; ring < kDomeRings; ++ring)
        for (int segment = 0; segment < kDomeSegments; ++segment) {
            const Vector3 corners[] = {DomePoint(ring, segment), DomePoint(ring + 1, segment),
                                       DomePoint(ring + 1, segment + 1), DomePoint(ring, segment + 1)};
            // Wound as the sphere's, so that culling keeps the side toward the eye.
            for (int i : {0, 2, 1}) list.Add(corners[i] * 0.5f, corners[i]);
            if (ring > 0)
                for (int i : {0, 3, 2}) list.Add(corners[i] * 0.5f, corners[i]);
        }
    return list;
}

TriangleList Quad() {
    TriangleList list;
    list.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::back());
    return list;
}

TriangleList Cylinder() {
    TriangleList list;
    for (int segment = 0; segment < kSegments; ++segment) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / kSegments;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment + 1) / kSegments;
        const Vector3 r0(std::cos(a0), 0, std::sin(a0));
        const Vector3 r1(std::cos(a1), 0, std::sin(a1));
        const Vector3 top(0, 1, 0);
        const Vector3 bottom(0, -1, 0);
        for (Vector3 corner : {r0 * 0.5f + bottom, r1 * 0.5f + bottom, r1 * 0.5f + top})
            list.Add(corner, corner);
        for (Vector3 corner : {r0 * 0.5f + bottom, r1 * 0.5f + top, r0 * 0.5f + top})
            list.Add(corner, corner);
        for (Vector3 corner : {top, r0 * 0.5f + top, r1 * 0.5f + top}) list.Add(corner, Vector3::up());
        for (Vector3 corner : {bottom, r1 * 0.5f + bottom, r0 * 0.5f + bottom})
            list.Add(corner, Vector3::down());
    }
    return list;
}

}  // namespace

PrimitiveMeshes::PrimitiveMeshes() {
    // In the order of PrimitiveType, then the spheres of less detail, then the dome.
    std::vector<TriangleList> lists;
    lists.push_back(Cube());
    lists.push_back(Sphere(kSphereDetails.back().segments));
    lists.push_back(Quad());
    lists.push_back(Cylinder());
    for (std::size_t i = 0; i + 1 < kSphereDetails.size(); ++i)
        lists.push_back(Sphere(kSphereDetails[i].segments));
    lists.push_back(Dome());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        Mesh& mesh = _meshes[i];
        const std::vector<float>& floats = lists[i].Floats();
        const std::vector<GLushort>& indices = lists[i].Indices();
        mesh.indices = static_cast<GLsizei>(indices.size());
        glGenVertexArrays(1, &mesh.vertexArray);
        glBindVertexArray(mesh.vertexArray);
        glGenBuffers(1, &mesh.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glGenBuffers(1, &mesh.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
}

PrimitiveMeshes::~PrimitiveMeshes() {
    for (Mesh& mesh : _meshes) {
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteBuffers(1, &mesh.buffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
}

void PrimitiveMeshes::Draw(PrimitiveType type, float pixelRadius) const {
    std::size_t index = static_cast<std::size_t>(type);
    if (type == PrimitiveType::Sphere)
        for (std::size_t i = 0; i + 1 < kSphereDetails.size(); ++i)
            if (pixelRadius <= kSphereDetails[i].upToPixels) {
                index = kPrimitives + i;
                break;
            }
    DrawMesh(_meshes[index]);
}

void PrimitiveMeshes::DrawDome() const {
    DrawMesh(_meshes.back());
}

void PrimitiveMeshes::DrawMesh(const Mesh& mesh) {
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_SHORT, nullptr);
}

float PrimitiveMeshes::Radius(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return 0.8660254f;  // half the diagonal of the unit cube
        case PrimitiveType::Sphere:
            return 0.5f;
        case PrimitiveType::Quad:
            return 0.7071068f;
        case PrimitiveType::Cylinder:
            return 1.1180340f;  // to a rim's edge: radius 0.5, half height 1
    }
    return 0.0f;
}
