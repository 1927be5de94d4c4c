#include "engine/render/gl/Surroundings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 3) in vec3 color;
uniform mat4 viewProjection;
out vec3 shade;
void main() {
    shade = color;
    gl_Position = viewProjection * vec4(position, 1.0);
})";

constexpr const char* kFragment = R"(#version 330 core
in vec3 shade;
uniform float opacity;
out vec4 fragmentColor;
void main() { fragmentColor = vec4(shade, opacity); })";

constexpr float kPi = std::numbers::pi_v<float>;

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color Scaled(Color c, float factor) {
    return {std::min(c.r * factor, 1.0f), std::min(c.g * factor, 1.0f), std::min(c.b * factor, 1.0f)};
}

// The room: 7 m wide, 7.5 m deep, 2.7 m high, the user a little behind its middle, facing its far wall.
namespace room {

constexpr float kCeiling = 1.1f;
constexpr float kLeft = -3.5f;
constexpr float kRight = 3.5f;
constexpr float kBack = -3.0f;
constexpr float kFront = 4.5f;
constexpr Vector3 kLamp{0.0f, kCeiling - 0.05f, 1.6f};
// Details stand this far off the surface they are on.
constexpr float kRelief = 0.01f;
// Subdivisions of a wall each way, so that the lamp's light falls off smoothly across it.
constexpr int kTiles = 4;

constexpr Color kFloor{0.40f, 0.31f, 0.23f};
constexpr Color kWall{0.50f, 0.51f, 0.50f};
constexpr Color kCeilingColor{0.62f, 0.62f, 0.60f};
constexpr Color kTrim{0.78f, 0.77f, 0.73f};
constexpr Color kRug{0.40f, 0.19f, 0.17f};
constexpr Color kDoor{0.44f, 0.31f, 0.20f};
constexpr Color kLampLight{1.0f, 0.97f, 0.88f};
constexpr Color kSkyOutside{0.60f, 0.74f, 0.90f};
constexpr Color kHazeOutside{0.80f, 0.85f, 0.88f};

// The lamp's light on a surface facing along normal: never darker than the room's ambient light.
float Light(Vector3 point, Vector3 normal) {
    const Vector3 toLamp = kLamp - point;
    const float distanceSquared = toLamp.SqrMagnitude();
    const float facing = std::max(Vector3::Dot(normal, toLamp.Normalized()), 0.0f);
    return 0.55f + 0.75f * facing * 5.0f / (5.0f + distanceSquared);
}

// A quad of one colour, lit at each corner unless it glows itself.
void Quad(ColoredMesh& mesh, const Vector3 (&corners)[4], Vector3 normal, Color color, bool lit = true) {
    Color colors[4];
    for (int i = 0; i < 4; ++i) colors[i] = lit ? Scaled(color, Light(corners[i], normal)) : color;
    mesh.AddQuad(corners, colors);
}

// A rectangle centred at centre, spanning ±u and ±v.
void Rectangle(ColoredMesh& mesh, Vector3 centre, Vector3 u, Vector3 v, Vector3 normal, Color color,
               bool lit = true) {
    const Vector3 at = centre + normal * kRelief;
    const Vector3 corners[4] = {at - u - v, at + u - v, at + u + v, at - u + v};
    Quad(mesh, corners, normal, color, lit);
}

// A whole wall from origin along u and v, in tiles lit one by one.
void Surface(ColoredMesh& mesh, Vector3 origin, Vector3 u, Vector3 v, Vector3 normal, Color color) {
    for (int i = 0; i < kTiles; ++i)
        for (int j = 0; j < kTiles; ++j) {
            const auto at = [&](int a, int b) {
                return origin + u * (static_cast<float>(a) / kTiles) + v * (static_cast<float>(b) / kTiles);
            };
            const Vector3 corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            Quad(mesh, corners, normal, color);
        }
}

void Build(ColoredMesh& mesh) {
    const float floor = Surroundings::kFloorHeight;
    const Vector3 width{kRight - kLeft, 0, 0}, height{0, kCeiling - floor, 0}, depth{0, 0, kFront - kBack};
    Surface(mesh, {kLeft, floor, kBack}, width, depth, Vector3::up(), kFloor);
    Surface(mesh, {kLeft, kCeiling, kBack}, width, depth, Vector3::down(), kCeilingColor);
    Surface(mesh, {kLeft, floor, kBack}, depth, height, Vector3::right(), kWall);
    Surface(mesh, {kRight, floor, kBack}, depth, height, Vector3::left(), kWall);
    Surface(mesh, {kLeft, floor, kBack}, width, height, Vector3::forward(), kWall);
    Surface(mesh, {kLeft, floor, kFront}, width, height, Vector3::back(), kWall);

    // Skirting along the foot of every wall.
    constexpr float kSkirt = 0.05f;
    const float skirtY = floor + kSkirt;
    const float midX = 0.5f * (kLeft + kRight), midZ = 0.5f * (kBack + kFront);
    const Vector3 alongX = width * 0.5f, alongZ = depth * 0.5f, up{0, kSkirt, 0};
    Rectangle(mesh, {kLeft, skirtY, midZ}, alongZ, up, Vector3::right(), kTrim);
    Rectangle(mesh, {kRight, skirtY, midZ}, alongZ, up, Vector3::left(), kTrim);
    Rectangle(mesh, {midX, skirtY, kBack}, alongX, up, Vector3::forward(), kTrim);
    Rectangle(mesh, {midX, skirtY, kFront}, alongX, up, Vector3::back(), kTrim);

    Rectangle(mesh, {0.0f, floor, 1.8f}, {1.3f, 0, 0}, {0, 0, 0.9f}, Vector3::up(), kRug);
    Rectangle(mesh, {0.0f, kCeiling, kLamp.z}, {0.6f, 0, 0}, {0, 0, 0.3f}, Vector3::down(), kLampLight,
              false);

    // A window on the left, daylight behind it, in a frame with a cross of bars.
    const Vector3 window{kLeft, 0.2f, 1.5f};
    Rectangle(mesh, window, {0, 0, 1.0f}, {0, 0.62f, 0}, Vector3::right(), kTrim);
    const Vector3 glass = window + Vector3::right() * kRelief;
    const Vector3 u{0, 0, 0.92f}, v{0, 0.54f, 0};
    const Vector3 corners[4] = {glass - u - v, glass + u - v, glass + u + v, glass - u + v};
    const Color sky[4] = {kHazeOutside, kHazeOutside, kSkyOutside, kSkyOutside};
    Vector3 raised[4];
    for (int i = 0; i < 4; ++i) raised[i] = corners[i] + Vector3::right() * kRelief;
    mesh.AddQuad(raised, sky);
    Rectangle(mesh, glass + Vector3::right() * kRelief, {0, 0, 0.03f}, v, Vector3::right(), kTrim);
    Rectangle(mesh, glass + Vector3::right() * kRelief, u, {0, 0.03f, 0}, Vector3::right(), kTrim);

    // A door on the right, with its handle.
    const Vector3 door{kRight, floor + 1.05f, 2.4f};
    Rectangle(mesh, door, {0, 0, 0.45f}, {0, 1.05f, 0}, Vector3::left(), kDoor);
    Rectangle(mesh, door + Vector3{-kRelief, 0.0f, -0.35f}, {0, 0, 0.04f}, {0, 0.015f, 0}, Vector3::left(),
              kTrim);
}

}  // namespace room

// The virtual world: a dusk sky over a dark plain with a grid of light, hills around the horizon.
namespace world {

constexpr float kSkyRadius = 60.0f;
constexpr float kGroundRadius = 55.0f;
constexpr float kHillRadius = 48.0f;
constexpr float kGridExtent = 24.0f;
constexpr float kGridStep = 2.0f;
constexpr int kAround = 32;

constexpr Color kZenith{0.03f, 0.04f, 0.13f};
constexpr Color kHorizon{0.32f, 0.18f, 0.30f};
constexpr Color kGroundNear{0.04f, 0.05f, 0.09f};
constexpr Color kGrid{0.20f, 0.52f, 0.85f};
constexpr Color kHillFoot{0.08f, 0.06f, 0.13f};
constexpr Color kHillTop{0.17f, 0.11f, 0.22f};
constexpr Color kMoon{0.92f, 0.90f, 0.80f};

Vector3 Around(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

float Angle(int step) {
    return 2.0f * kPi * static_cast<float>(step) / kAround;
}

void Sky(ColoredMesh& mesh) {
    // Rings from a little below the horizon, which the ground hides, up to the zenith.
    constexpr int kRings = 10;
    const auto elevation = [](int ring) { return -0.1f + (0.5f * kPi + 0.1f) * ring / kRings; };
    const auto color = [](float e) {
        return Mix(kHorizon, kZenith, std::pow(std::max(std::sin(e), 0.0f), 0.5f));
    };
    for (int ring = 0; ring < kRings; ++ring)
        for (int step = 0; step < kAround; ++step) {
            const float e0 = elevation(ring), e1 = elevation(ring + 1);
            const auto at = [&](float e, int s) {
                return Around(Angle(s), kSkyRadius * std::cos(e), kSkyRadius * std::sin(e));
            };
            const Vector3 corners[4] = {at(e0, step), at(e0, step + 1), at(e1, step + 1), at(e1, step)};
            const Color colors[4] = {color(e0), color(e0), color(e1), color(e1)};
            mesh.AddQuad(corners, colors);
        }
}

// Darker near the user, into the horizon's haze far off.
Color GroundAt(float distance) {
    return Mix(kGroundNear, kHorizon, std::pow(distance / kGroundRadius, 1.5f));
}

void Ground(ColoredMesh& mesh) {
    constexpr int kRings = 8;
    const float y = Surroundings::kFloorHeight;
    for (int ring = 0; ring < kRings; ++ring)
        for (int step = 0; step < kAround; ++step) {
            const float r0 = kGroundRadius * ring / kRings, r1 = kGroundRadius * (ring + 1) / kRings;
            const Vector3 corners[4] = {Around(Angle(step), r0, y), Around(Angle(step + 1), r0, y),
                                        Around(Angle(step + 1), r1, y), Around(Angle(step), r1, y)};
            const Color colors[4] = {GroundAt(r0), GroundAt(r0), GroundAt(r1), GroundAt(r1)};
            mesh.AddQuad(corners, colors);
        }
}

// Lines of light every kGridStep, fading into the ground with distance.
void Grid(ColoredMesh& mesh) {
    constexpr float kHalfWidth = 0.02f;
    const float y = Surroundings::kFloorHeight + 0.005f;
    const auto color = [](Vector3 p) {
        const float distance = std::sqrt(p.x * p.x + p.z * p.z);
        return Mix(kGrid, GroundAt(distance), distance / kGridExtent);
    };
    for (float line = -kGridExtent; line <= kGridExtent; line += kGridStep)
        for (float from = -kGridExtent; from < kGridExtent; from += kGridStep)
            for (bool alongX : {true, false}) {
                const auto at = [&](float along, float across) {
                    return alongX ? Vector3{along, y, line + across} : Vector3{line + across, y, along};
                };
                const float to = from + kGridStep;
                const Vector3 corners[4] = {at(from, -kHalfWidth), at(to, -kHalfWidth), at(to, kHalfWidth),
                                            at(from, kHalfWidth)};
                const Color colors[4] = {color(corners[0]), color(corners[1]), color(corners[2]),
                                         color(corners[3])};
                mesh.AddQuad(corners, colors);
            }
}

void Hills(ColoredMesh& mesh) {
    const auto top = [](int step) {
        const float a = Angle(step);
        return 2.0f + 2.5f * (0.5f + 0.5f * std::sin(3.0f * a) * std::cos(5.0f * a + 1.0f));
    };
    const float foot = Surroundings::kFloorHeight - 1.0f;
    for (int step = 0; step < kAround; ++step) {
        const Vector3 corners[4] = {
            Around(Angle(step), kHillRadius, foot), Around(Angle(step + 1), kHillRadius, foot),
            Around(Angle(step + 1), kHillRadius, top(step + 1)), Around(Angle(step), kHillRadius, top(step))};
        const Color colors[4] = {kHillFoot, kHillFoot, kHillTop, kHillTop};
        mesh.AddQuad(corners, colors);
    }
}

void Moon(ColoredMesh& mesh) {
    const Vector3 direction = Vector3(-0.45f, 0.42f, 0.78f).Normalized();
    const Vector3 centre = direction * (kSkyRadius - 2.0f);
    const Vector3 u = Vector3::Cross(Vector3::up(), direction).Normalized() * 2.2f;
    const Vector3 v = Vector3::Cross(direction, u).Normalized() * 2.2f;
    for (int step = 0; step < kAround; ++step) {
        const auto rim = [&](int s) { return centre + u * std::cos(Angle(s)) + v * std::sin(Angle(s)); };
        for (const Vector3& corner : {centre, rim(step), rim(step + 1)}) mesh.Add(corner, kMoon);
    }
}

void Build(ColoredMesh& mesh) {
    // Painted back to front, as none of it writes depth.
    Sky(mesh);
    Moon(mesh);
    Hills(mesh);
    Ground(mesh);
    Grid(mesh);
}

}  // namespace world

}  // namespace

Surroundings::Surroundings() : _program(kVertex, kFragment) {
    _viewProjection = _program.Uniform("viewProjection");
    _opacity = _program.Uniform("opacity");
    room::Build(_room);
    _room.Upload();
    world::Build(_world);
    _world.Upload();
}

void Surroundings::Draw(const ClipMatrix& viewProjection, float fade) {
    fade = std::clamp(fade, 0.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, viewProjection.m);
    // Whichever is drawn first covers what is left open and needs no blending, which costs a software
    // renderer a read of every pixel.
    glDisable(GL_BLEND);
    glUniform1f(_opacity, 1.0f);
    if (fade > 0.0f) {
        _world.Draw();
        glEnable(GL_BLEND);
    }
    if (fade < 1.0f) {
        glUniform1f(_opacity, 1.0f - fade);
        _room.Draw();
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}
