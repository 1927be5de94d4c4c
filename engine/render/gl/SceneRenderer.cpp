#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

namespace {

// Lit from both sides, so open meshes look the same from behind. A see-through surface (SEE_THROUGH 1),
// such as a soap bubble's, shows most where the eye grazes it; it is a program of its own, so that the
// solid do not pay for it. Across a bubble the diffuse light and the direction to the eye vary slowly:
// its corners work them out, and its pixels keep the per-pixel normal for the rim and the highlight.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 modelViewProjection;
uniform mat4 modelToWorld;
uniform mat3 normalToWorld;
out vec3 worldNormal;
#if SEE_THROUGH
uniform vec3 lightDirection[2];
uniform float lightIntensity[2];
uniform vec3 eye;
out vec3 toEye;
out float diffuse;
#endif
void main() {
    worldNormal = normalToWorld * normal;
#if SEE_THROUGH
    vec3 n = normalize(worldNormal);
    float light = 0.35;
    for (int i = 0; i < 2; ++i) light += 0.65 * lightIntensity[i] * abs(dot(n, lightDirection[i]));
    diffuse = min(light, 1.0);
    toEye = normalize(eye - (modelToWorld * vec4(position, 1.0)).xyz);
#endif
    gl_Position = modelViewProjection * vec4(position, 1.0);
})";

constexpr const char* kLitFragment = R"(
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 lightDirection[2];
uniform float lightIntensity[2];
out vec4 fragmentColor;
#if SEE_THROUGH
in vec3 toEye;
in float diffuse;
#endif
void main() {
    vec3 n = normalize(worldNormal);
    float alpha = color.a;
#if SEE_THROUGH
    vec3 rgb = color.rgb * diffuse;
    float rim = 1.0 - abs(dot(n, toEye));
    float edge = rim * rim * rim;
    // The highlight's power of 24 by squaring: pow costs a software renderer a logarithm and an
    // exponential per pixel.
    float s2 = max(dot(reflect(lightDirection[0], n), toEye), 0.0);
    s2 *= s2;
    float s8 = s2 * s2 * s2 * s2;
    float shine = s8 * s8 * s8 * lightIntensity[0];
    rgb = mix(rgb, vec3(1.0), min(0.7 * edge + shine, 1.0));
    alpha = min(mix(alpha, 1.0, edge) + shine, 1.0);
#else
    float light = 0.35;
    for (int i = 0; i < 2; ++i) light += 0.65 * lightIntensity[i] * abs(dot(n, lightDirection[i]));
    vec3 rgb = color.rgb * min(light, 1.0);
#endif
    fragmentColor = vec4(rgb, alpha);
})";

constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in vec2 textureCoordinate;
uniform mat4 modelViewProjection;
out vec2 uv;
void main() {
    uv = textureCoordinate;
    gl_Position = modelViewProjection * vec4(position, 1.0);
})";

// MODE 0: the plain colour; 1: a glyph's coverage in its colour; 2: a picture tinted by the colour; 3: a
// line's ribbon, uv.y running -1 to 1 across it and uv.x its half width in pixels, its edges smoothed.
// Each mode is a program of its own, so that none pays for another's texture reads. Clear pixels are
// left out, so that a picture's transparent corners hide nothing behind them.
constexpr const char* kFlatFragment = R"(
in vec2 uv;
uniform vec4 color;
uniform sampler2D picture;
out vec4 fragmentColor;
void main() {
#if MODE == 0
    fragmentColor = color;
#elif MODE == 1
    fragmentColor = vec4(color.rgb, color.a * texture(picture, uv).r);
#elif MODE == 2
    fragmentColor = color * texture(picture, uv);
#else
    fragmentColor = vec4(color.rgb, color.a * clamp((1.0 - abs(uv.y)) * uv.x, 0.0, 1.0));
#endif
    if (fragmentColor.a < 0.02) discard;
})";

// A fragment stage's source for one of its variants.
std::string Variant(const char* source, const char* name, int value) {
    return "#version 330 core\n#define " + std::string(name) + " " + std::to_string(value) + source;
}

constexpr int kFloatsPerVertex = 5;
// From the upper left, over the viewer's shoulder, when the scene has no light of its own.
constexpr Vector3 kDefaultLight{0.3f, -0.5f, 0.8f};

// The dome's few rings would cut the outline of a sphere closer by; from this far they miss it by under
// one percent of its radius.
constexpr float kDomeFromRadii = 8.0f;

void SetColor(GLint location, Color color) {
    glUniform4f(location, color.r, color.g, color.b, color.a);
}

}  // namespace

SceneRenderer::SceneRenderer()
    : _lit{ShaderProgram(Variant(kLitVertex, "SEE_THROUGH", 0).c_str(),
                         Variant(kLitFragment, "SEE_THROUGH", 0).c_str()),
           ShaderProgram(Variant(kLitVertex, "SEE_THROUGH", 1).c_str(),
                         Variant(kLitFragment, "SEE_THROUGH", 1).c_str())},
      _flat{ShaderProgram(kFlatVertex, Variant(kFlatFragment, "MODE", 0).c_str()),
            ShaderProgram(kFlatVertex, Variant(kFlatFragment, "MODE", 1).c_str()),
            ShaderProgram(kFlatVertex, Variant(kFlatFragment, "MODE", 2).c_str()),
            ShaderProgram(kFlatVertex, Variant(kFlatFragment, "MODE", 3).c_str())} {
    for (std::size_t i = 0; i < _lit.size(); ++i)
        _litUniforms[i] = {_lit[i].Uniform("modelViewProjection"),
                           _lit[i].Uniform("modelToWorld"),
                           _lit[i].Uniform("normalToWorld"),
                           _lit[i].Uniform("color"),
                           _lit[i].Uniform("lightDirection"),
                           _lit[i].Uniform("lightIntensity"),
                           _lit[i].Uniform("eye")};
    for (std::size_t mode = 0; mode < _flat.size(); ++mode)
        _flatUniforms[mode] = {_flat[mode].Uniform("modelViewProjection"), _flat[mode].Uniform("color")};

    glGenVertexArrays(1, &_dynamicArray);
    glBindVertexArray(_dynamicArray);
    glGenBuffers(1, &_dynamicBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &_dynamicBuffer);
    glDeleteVertexArrays(1, &_dynamicArray);
}

void SceneRenderer::Draw(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    // The frame stays opaque under what blends over it, so that a picture of it has no holes.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(kBackground.r, kBackground.g, kBackground.b, 1.0f);
    // The colour too where the surroundings cover every pixel: a software renderer's clear writes a tile's
    // lines whole, without reading them, and what is drawn over it then finds them in the cache; left out,
    // the surroundings' first writes fetch them, and the frame is slower for it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Engine* engine = Engine::TryCurrent();
    const Camera* camera = engine ? Camera::Main() : nullptr;
    if (!camera || height <= 0) return;
    const Transform& eye = camera->GetTransform();
    const std::optional<Matrix4x4> view =
        Matrix4x4::TRS(eye.Position(), eye.Rotation(), Vector3::one()).Inverse();
    if (!view) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    _viewProjection = ClipMatrix::Perspective(kVerticalFovDegrees, aspect, kNearPlane, kFarPlane) *
                      ClipMatrix::FromAffine(*view);
    _volume = ViewVolume(*view, kVerticalFovDegrees, aspect, kNearPlane, kFarPlane);
    _pixelsPerMetre = static_cast<float>(height) /
                      (2.0f * std::tan(kVerticalFovDegrees * std::numbers::pi_v<float> / 360.0f));
    _lineHalfWidth = 0.5f * kLineWidthPixels * std::max(static_cast<float>(height) / 720.0f, 1.0f);
    _eye = eye.Position();
    _forward = eye.Forward();
    _sprites.clear();

    // The surroundings first, over the whole view, reading no depth: with nothing to compare or blend, a
    // software renderer fills a pixel cheapest so. Then the solid, which needs no blending; then what
    // blends over them: pictures back to front, each writing depth where it shows so that what stands
    // behind it stays hidden; what shows through, which hides nothing behind it, whatever the order; text.
    const std::optional<float> fade = FindLightsAndFade(*camera);
    if (fade) _surroundings.Draw(_viewProjection, *fade);
    glDisable(GL_BLEND);
    DrawRenderers(*engine, false);
    glEnable(GL_BLEND);
    DrawSprites();
    glDepthMask(GL_FALSE);
    DrawRenderers(*engine, true);
    engine->ForEachObject([&](const SceneObject& object) {
        object.ForEachComponent<Text>([&](const Text& text) {
            if (text.IsActiveAndEnabled()) DrawText(text);
        });
    });
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

std::optional<float> SceneRenderer::FindLightsAndFade(const Camera& camera) {
    int found = 0;
    _lightIntensities.fill(0.0f);
    std::optional<float> fade;
    Engine::Current().ForEachObject([&](const SceneObject& object) {
        object.ForEachComponent<Renderer>([&](const Renderer& renderer) {
            const Material& material = renderer.GetMaterial();
            if (renderer.IsActiveAndEnabled() && material.HasFloat(kFadeValue))
                fade = std::max(fade.value_or(0.0f), material.GetFloat(kFadeValue));
        });
        object.ForEachComponent<Light>([&](const Light& light) {
            if (found == kMaxLights || !light.IsActiveAndEnabled()) return;
            const Vector3 direction = light.GetTransform().Forward();
            const auto at = static_cast<std::size_t>(found) * 3;
            _lightDirections[at] = direction.x;
            _lightDirections[at + 1] = direction.y;
            _lightDirections[at + 2] = direction.z;
            _lightIntensities[static_cast<std::size_t>(found)] = light.Intensity();
            ++found;
        });
    });
    if (found > 0) return fade;
    const Vector3 direction = camera.GetTransform().TransformDirection(kDefaultLight.Normalized());
    _lightDirections = {direction.x, direction.y, direction.z, 0.0f, 0.0f, 0.0f};
    _lightIntensities = {1.0f, 0.0f};
    return fade;
}

void SceneRenderer::DrawRenderers(const Engine& engine, bool seeThrough) {
    engine.ForEachObject([&](const SceneObject& object) {
        object.ForEachComponent<Renderer>([&](const Renderer& renderer) {
            if (renderer.IsActiveAndEnabled()) DrawRenderer(renderer, seeThrough);
        });
    });
}

// Sprites are gathered with the solid, to be drawn after it; lines, with soft edges, are drawn with what
// shows through.
void SceneRenderer::DrawRenderer(const Renderer& renderer, bool seeThroughPass) {
    const Material& material = renderer.GetMaterial();
    if (material.HasFloat(kFadeValue)) return;
    if (const auto* line = dynamic_cast<const LineRenderer*>(&renderer)) {
        if (seeThroughPass) DrawLine(*line);
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer)) {
        if (!seeThroughPass) {
            const Vector3 centre = sprite->GetTransform().LocalToWorldMatrix().GetColumn(3);
            _sprites.push_back({Vector3::Dot(centre - _eye, _forward), _sprites.size(), sprite});
        }
    } else if ((material.GetColor().a < 1.0f) == seeThroughPass) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer);
        DrawMesh(renderer, mesh ? mesh->mesh : PrimitiveType::Cube, seeThroughPass);
    }
}

void SceneRenderer::DrawMesh(const Renderer& renderer, PrimitiveType primitive, bool seeThrough) {
    const Matrix4x4& world = renderer.GetTransform().LocalToWorldMatrix();
    const std::optional<Matrix4x4>& inverse = renderer.GetTransform().WorldToLocalMatrix();
    // Flattened to nothing by a zero scale.
    if (!inverse) return;
    const Vector3 centre = world.GetColumn(3);
    const float radius = LargestScale(world) * PrimitiveMeshes::Radius(primitive);
    if (!_volume.MayShow(centre, radius)) return;
    const float distance = Vector3::Distance(centre, _eye);
    // Seen from outside, a closed see-through mesh shows only its near side: its far side would shade
    // every pixel a second time for a rim that the near side's already draws. A sphere's near side, from
    // a few radii off, is a dome turned to the eye.
    const bool nearSideOnly =
        seeThrough && primitive != PrimitiveType::Quad && distance > radius + kNearPlane;
    const bool dome =
        nearSideOnly && primitive == PrimitiveType::Sphere && distance > kDomeFromRadii * radius;
    const Quaternion turn =
        dome ? Quaternion::LookRotation(inverse->MultiplyPoint3x4(_eye)) : Quaternion::identity();
    const Matrix4x4 meshToWorld = world * Matrix4x4::TRS(Vector3::zero(), turn, Vector3::one());
    const Matrix4x4 worldToMesh =
        Matrix4x4::TRS(Vector3::zero(), Quaternion::Inverse(turn), Vector3::one()) * *inverse;
    // The inverse transpose keeps normals upright under uneven scales; GL reads it column by column.
    float normalToWorld[9];
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) normalToWorld[column * 3 + row] = worldToMesh.m[column][row];
    const ClipMatrix modelToWorld = ClipMatrix::FromAffine(meshToWorld);
    const ClipMatrix modelViewProjection = _viewProjection * modelToWorld;
    const LitUniforms& uniforms = _litUniforms[seeThrough ? 1 : 0];
    _lit[seeThrough ? 1 : 0].Use();
    glUniformMatrix4fv(uniforms.modelViewProjection, 1, GL_FALSE, modelViewProjection.m);
    glUniformMatrix4fv(uniforms.modelToWorld, 1, GL_FALSE, modelToWorld.m);
    glUniformMatrix3fv(uniforms.normalToWorld, 1, GL_FALSE, normalToWorld);
    SetColor(uniforms.color, renderer.GetMaterial().GetColor());
    glUniform3fv(uniforms.lightDirection, kMaxLights, _lightDirections.data());
    glUniform1fv(uniforms.lightIntensity, kMaxLights, _lightIntensities.data());
    glUniform3f(uniforms.eye, _eye.x, _eye.y, _eye.z);
    if (nearSideOnly) glEnable(GL_CULL_FACE);
    if (dome)
        _meshes.DrawDome();
    else
        _meshes.Draw(primitive,
                     distance > 0.0f ? radius / distance * _pixelsPerMetre : radius * _pixelsPerMetre);
    if (nearSideOnly) glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawSprites() {
    // By depth along the view, the farthest first; at equal depth in the scene's order. (A stable sort
    // would allocate.)
    std::ranges::sort(_sprites, [](const PendingSprite& a, const PendingSprite& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const PendingSprite& pending : _sprites) DrawSprite(*pending.sprite);
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite) {
    const std::shared_ptr<const Sprite>& picture = sprite.GetSprite();
    if (!picture || picture->pixelsPerUnit <= 0.0f) return;
    const float width = static_cast<float>(picture->width) / picture->pixelsPerUnit;
    const float height = static_cast<float>(picture->height) / picture->pixelsPerUnit;
    const Matrix4x4& world = sprite.GetTransform().LocalToWorldMatrix();
    // Left out when shrunk to nothing (a hidden menu's icons) or out of view, as meshes are.
    if (!MayShow(world, 0.5f * std::hypot(width, height))) return;
    const SpriteTextures::Layout* layout = _textures.Bind(picture);
    const SpriteTextures::Visible part = layout ? layout->visible : SpriteTextures::Visible{};
    if (part.right <= part.left || part.bottom <= part.top) return;
    const ClipMatrix modelViewProjection = _viewProjection * ClipMatrix::FromAffine(world);
    const Color tint = sprite.GetMaterial().GetColor();
    _vertices.clear();
    if (!layout) {
        AddPictureRectangle(part, width, height);
        DrawFlat(modelViewProjection, tint, FlatMode::Plain, GL_TRIANGLES);
        return;
    }
    // The plain part in its colour, where the texture would give that colour too: while the picture is
    // drawn no smaller than its margin allows.
    const SpriteTextures::Visible plain{
        std::max(layout->plain.left, part.left), std::max(layout->plain.top, part.top),
        std::min(layout->plain.right, part.right), std::min(layout->plain.bottom, part.bottom)};
    const float texelsPerPixel = picture->pixelsPerUnit * Vector3::Distance(world.GetColumn(3), _eye) /
                                 (LargestScale(world) * _pixelsPerMetre);
    if (plain.right <= plain.left || plain.bottom <= plain.top ||
        texelsPerPixel > SpriteTextures::kPlainTexelsPerPixel) {
        AddPictureRectangle(part, width, height);
        DrawFlat(modelViewProjection, tint, FlatMode::Picture, GL_TRIANGLES);
        return;
    }
    // The rest around it, as bands above, below, left and right.
    AddPictureRectangle({part.left, part.top, part.right, plain.top}, width, height);
    AddPictureRectangle({part.left, plain.bottom, part.right, part.bottom}, width, height);
    AddPictureRectangle({part.left, plain.top, plain.left, plain.bottom}, width, height);
    AddPictureRectangle({plain.right, plain.top, part.right, plain.bottom}, width, height);
    if (!_vertices.empty()) DrawFlat(modelViewProjection, tint, FlatMode::Picture, GL_TRIANGLES);
    const Color colour = layout->plainColor;
    const Color plainColour{tint.r * colour.r, tint.g * colour.g, tint.b * colour.b, tint.a * colour.a};
    _vertices.clear();
    AddPictureRectangle(plain, width, height);
    // Opaque, it needs no blending, which costs a software renderer a read of every pixel.
    const bool opaque = plainColour.a >= 1.0f;
    if (opaque) glDisable(GL_BLEND);
    DrawFlat(modelViewProjection, plainColour, FlatMode::Plain, GL_TRIANGLES);
    if (opaque) glEnable(GL_BLEND);
}

// Centred on its object, in its XY plane, facing along -z as a quad does.
void SceneRenderer::AddPictureRectangle(const SpriteTextures::Visible& part, float width, float height) {
    if (part.right <= part.left || part.bottom <= part.top) return;
    const float x0 = (part.left - 0.5f) * width, x1 = (part.right - 0.5f) * width;
    const float y0 = (0.5f - part.bottom) * height, y1 = (0.5f - part.top) * height;
    const Vector3 corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const float u[] = {part.left, part.right, part.right, part.left};
    const float v[] = {part.bottom, part.bottom, part.top, part.top};
    for (int i : {0, 1, 2, 0, 2, 3}) AddVertex(corners[i], u[i], v[i]);
}

// A ribbon facing the eye along each segment, the same few pixels wide however far it reaches.
void SceneRenderer::DrawLine(const LineRenderer& line) {
    if (line.PositionCount() < 2) return;
    const Transform& transform = line.GetTransform();
    _vertices.clear();
    // Half a pixel more each side, over which the edge fades out.
    const float halfWidth = _lineHalfWidth + 0.5f;
    Vector3 from = transform.TransformPoint(line.GetPosition(0));
    for (int i = 1; i < line.PositionCount(); ++i) {
        const Vector3 to = transform.TransformPoint(line.GetPosition(i));
        const auto side = [&](Vector3 point) {
            return Vector3::Cross(to - from, point - _eye).Normalized() *
                   (halfWidth * Vector3::Distance(point, _eye) / _pixelsPerMetre);
        };
        const Vector3 fromSide = side(from), toSide = side(to);
        const Vector3 corners[] = {from - fromSide, to - toSide, to + toSide, from + fromSide};
        const float across[] = {-1.0f, -1.0f, 1.0f, 1.0f};
        for (int k : {0, 1, 2, 0, 2, 3}) AddVertex(corners[k], halfWidth, across[k]);
        from = to;
    }
    DrawFlat(_viewProjection, line.GetMaterial().GetColor(), FlatMode::Line, GL_TRIANGLES);
}

void SceneRenderer::DrawText(const Text& text) {
    const std::string& content = text.Content();
    if (content.empty()) return;
    // Centred on its object, in the object's XY plane, reading along its right axis.
    const float scale = kTextHeight / _glyphs.CapHeight();
    const float width = Advance(content) * scale;
    const Matrix4x4& world = text.GetTransform().LocalToWorldMatrix();
    if (!MayShow(world, 0.5f * std::hypot(width, 2.0f * kTextHeight))) return;
    _vertices.clear();
    AddGlyphs(content, scale, -0.5f * width, -0.5f * kTextHeight);
    _glyphs.Bind();
    DrawFlat(_viewProjection * ClipMatrix::FromAffine(world), text.GetColor(), FlatMode::Glyphs,
             GL_TRIANGLES);
}

void SceneRenderer::DrawOverlay(const std::vector<std::string>& lines, int width, int height) {
    if (lines.empty() || width <= 0 || height <= 0) return;
    // In pixels from the view's lower left; capitals a sixtieth of the view high, within what reads.
    ClipMatrix pixels;
    pixels.m[0] = 2.0f / static_cast<float>(width);
    pixels.m[5] = 2.0f / static_cast<float>(height);
    pixels.m[12] = -1.0f;
    pixels.m[13] = -1.0f;
    const float capHeight = std::clamp(static_cast<float>(height) / 60.0f, 6.0f, 16.0f);
    const float scale = capHeight / _glyphs.CapHeight();
    const float lineHeight = 1.9f * capHeight, margin = capHeight;
    float widest = 0.0f;
    for (const std::string& line : lines) widest = std::max(widest, Advance(line) * scale);
    const float top = static_cast<float>(height) - margin;
    const float bottom = top - lineHeight * static_cast<float>(lines.size()) - 0.6f * capHeight;
    const float right = 3.0f * margin + widest;
    glDisable(GL_DEPTH_TEST);
    _vertices.clear();
    const Vector3 corners[] = {{margin, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {margin, top, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) AddVertex(corners[i], 0.0f, 0.0f);
    DrawFlat(pixels, kOverlayBacking, FlatMode::Plain, GL_TRIANGLES);
    _vertices.clear();
    float baseline = top - lineHeight + 0.3f * capHeight;
    for (const std::string& line : lines) {
        AddGlyphs(line, scale, 2.0f * margin, baseline);
        baseline -= lineHeight;
    }
    _glyphs.Bind();
    DrawFlat(pixels, Color::white(), FlatMode::Glyphs, GL_TRIANGLES);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

float SceneRenderer::LargestScale(const Matrix4x4& world) {
    return std::max(
        {world.GetColumn(0).Magnitude(), world.GetColumn(1).Magnitude(), world.GetColumn(2).Magnitude()});
}

bool SceneRenderer::MayShow(const Matrix4x4& world, float radius) const {
    const float scale = LargestScale(world);
    return scale > 0.0f && _volume.MayShow(world.GetColumn(3), scale * radius);
}

float SceneRenderer::Advance(std::string_view content) const {
    float width = 0.0f;
    for (char c : content) width += _glyphs.Of(c).advance;
    return width;
}

void SceneRenderer::AddGlyphs(std::string_view content, float scale, float pen, float baseline) {
    for (char c : content) {
        const GlyphAtlas::Glyph& glyph = _glyphs.Of(c);
        const float x0 = pen + glyph.left * scale;
        const float x1 = x0 + glyph.width * scale;
        const float y1 = baseline + glyph.top * scale;
        const float y0 = y1 - glyph.height * scale;
        AddVertex({x0, y0, 0}, glyph.u0, glyph.v1);
        AddVertex({x1, y0, 0}, glyph.u1, glyph.v1);
        AddVertex({x1, y1, 0}, glyph.u1, glyph.v0);
        AddVertex({x0, y0, 0}, glyph.u0, glyph.v1);
        AddVertex({x1, y1, 0}, glyph.u1, glyph.v0);
        AddVertex({x0, y1, 0}, glyph.u0, glyph.v0);
        pen += glyph.advance * scale;
    }
}

void SceneRenderer::DrawFlat(const ClipMatrix& modelViewProjection, Color color, FlatMode mode,
                             GLenum primitive) {
    const auto index = static_cast<std::size_t>(mode);
    _flat[index].Use();
    glUniformMatrix4fv(_flatUniforms[index].modelViewProjection, 1, GL_FALSE, modelViewProjection.m);
    SetColor(_flatUniforms[index].color, color);
    glBindVertexArray(_dynamicArray);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(primitive, 0, static_cast<GLsizei>(_vertices.size() / kFloatsPerVertex));
}

void SceneRenderer::AddVertex(Vector3 position, float u, float v) {
    _vertices.insert(_vertices.end(), {position.x, position.y, position.z, u, v});
}
