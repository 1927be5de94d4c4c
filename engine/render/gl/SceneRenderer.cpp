#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 modelViewProjection;
uniform mat4 modelToWorld;
uniform mat3 normalToWorld;
out vec3 worldNormal;
out vec3 worldPosition;
void main() {
    worldNormal = normalToWorld * normal;
    worldPosition = (modelToWorld * vec4(position, 1.0)).xyz;
    gl_Position = modelViewProjection * vec4(position, 1.0);
})";

// Lit from both sides, so open meshes look the same from behind. A see-through surface, such as a soap
// bubble's, shows most where the eye grazes it.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 worldNormal;
in vec3 worldPosition;
uniform vec4 color;
uniform vec3 lightDirection[2];
uniform float lightIntensity[2];
uniform vec3 eye;
out vec4 fragmentColor;
void main() {
    vec3 n = normalize(worldNormal);
    float light = 0.35;
    for (int i = 0; i < 2; ++i) light += 0.65 * lightIntensity[i] * abs(dot(n, lightDirection[i]));
    vec3 rgb = color.rgb * min(light, 1.0);
    float alpha = color.a;
    if (alpha < 1.0) {
        vec3 toEye = normalize(eye - worldPosition);
        float rim = 1.0 - abs(dot(n, toEye));
        float edge = rim * rim * rim;
        float shine = pow(max(dot(reflect(lightDirection[0], n), toEye), 0.0), 24.0) * lightIntensity[0];
        rgb = mix(rgb, vec3(1.0), min(0.7 * edge + shine, 1.0));
        alpha = min(mix(alpha, 1.0, edge) + shine, 1.0);
    }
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

// Mode 0: the plain colour; 1: a glyph's coverage in its colour; 2: a picture tinted by the colour.
// Clear pixels are left out, so that a picture's transparent corners hide nothing behind them.
constexpr const char* kFlatFragment = R"(#version 330 core
in vec2 uv;
uniform vec4 color;
uniform int mode;
uniform sampler2D picture;
out vec4 fragmentColor;
void main() {
    vec4 texel = mode == 0 ? vec4(1.0) : texture(picture, uv);
    fragmentColor = mode == 1 ? vec4(color.rgb, color.a * texel.r) : color * texel;
    if (fragmentColor.a < 0.02) discard;
})";

// One triangle over the whole view.
constexpr const char* kFadeVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kFadeFragment = R"(#version 330 core
uniform vec4 color;
out vec4 fragmentColor;
void main() { fragmentColor = color; })";

constexpr int kFloatsPerVertex = 5;
// From the upper left, over the viewer's shoulder, when the scene has no light of its own.
constexpr Vector3 kDefaultLight{0.3f, -0.5f, 0.8f};

void SetColor(GLint location, Color color) {
    glUniform4f(location, color.r, color.g, color.b, color.a);
}

}  // namespace

SceneRenderer::SceneRenderer()
    : _lit(kLitVertex, kLitFragment),
      _flat(kFlatVertex, kFlatFragment),
      _fadeProgram(kFadeVertex, kFadeFragment) {
    _litUniforms = {_lit.Uniform("modelViewProjection"),
                    _lit.Uniform("modelToWorld"),
                    _lit.Uniform("normalToWorld"),
                    _lit.Uniform("color"),
                    _lit.Uniform("lightDirection"),
                    _lit.Uniform("lightIntensity"),
                    _lit.Uniform("eye")};
    _flatUniforms = {_flat.Uniform("modelViewProjection"), _flat.Uniform("color"), _flat.Uniform("mode")};
    _fadeColor = _fadeProgram.Uniform("color");

    glGenVertexArrays(1, &_dynamicArray);
    glBindVertexArray(_dynamicArray);
    glGenBuffers(1, &_dynamicBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glGenVertexArrays(1, &_emptyArray);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &_emptyArray);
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
    FindLights(*camera);
    _eye = eye.Position();

    _fadeValue = 0.0f;
    // The solid first; then what shows through, which hides nothing behind it, whatever the order.
    DrawRenderers(*engine, false);
    glDepthMask(GL_FALSE);
    DrawRenderers(*engine, true);
    // Text blends over what stands behind it, and hides nothing either.
    engine->ForEachObject([&](const SceneObject& object) {
        object.ForEachComponent<Text>([&](const Text& text) {
            if (text.IsActiveAndEnabled()) DrawText(text);
        });
    });
    glDepthMask(GL_TRUE);
    if (_fadeValue > 0.0f) DrawFade();
    glBindVertexArray(0);
}

void SceneRenderer::FindLights(const Camera& camera) {
    int found = 0;
    _lightIntensities.fill(0.0f);
    Engine::Current().ForEachObject([&](const SceneObject& object) {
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
    if (found > 0) return;
    const Vector3 direction = camera.GetTransform().TransformDirection(kDefaultLight.Normalized());
    _lightDirections = {direction.x, direction.y, direction.z, 0.0f, 0.0f, 0.0f};
    _lightIntensities = {1.0f, 0.0f};
}

void SceneRenderer::DrawRenderers(const Engine& engine, bool seeThrough) {
    engine.ForEachObject([&](const SceneObject& object) {
        object.ForEachComponent<Renderer>([&](const Renderer& renderer) {
            if (renderer.IsActiveAndEnabled()) DrawRenderer(renderer, seeThrough);
        });
    });
}

// Lines and sprites are drawn with the solid; a sprite's clear pixels are left out, not blended.
void SceneRenderer::DrawRenderer(const Renderer& renderer, bool seeThroughPass) {
    const Material& material = renderer.GetMaterial();
    if (material.HasFloat(kFadeValue)) {
        if (!seeThroughPass)
            _fadeValue = std::max(_fadeValue, std::clamp(material.GetFloat(kFadeValue), 0.0f, 1.0f));
    } else if (const auto* line = dynamic_cast<const LineRenderer*>(&renderer)) {
        if (!seeThroughPass) DrawLine(*line);
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer)) {
        if (!seeThroughPass) DrawSprite(*sprite);
    } else if ((material.GetColor().a < 1.0f) == seeThroughPass) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer);
        DrawMesh(renderer, static_cast<int>(mesh ? mesh->mesh : PrimitiveType::Cube));
    }
}

void SceneRenderer::DrawMesh(const Renderer& renderer, int primitive) {
    const Matrix4x4& world = renderer.GetTransform().LocalToWorldMatrix();
    const std::optional<Matrix4x4>& inverse = renderer.GetTransform().WorldToLocalMatrix();
    // Flattened to nothing by a zero scale.
    if (!inverse) return;
    const float scale = std::max(
        {world.GetColumn(0).Magnitude(), world.GetColumn(1).Magnitude(), world.GetColumn(2).Magnitude()});
    if (!_volume.MayShow(world.GetColumn(3),
                         scale * PrimitiveMeshes::Radius(static_cast<PrimitiveType>(primitive))))
        return;
    // The inverse transpose keeps normals upright under uneven scales; GL reads it column by column.
    float normalToWorld[9];
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) normalToWorld[column * 3 + row] = inverse->m[column][row];
    const ClipMatrix modelToWorld = ClipMatrix::FromAffine(world);
    const ClipMatrix modelViewProjection = _viewProjection * modelToWorld;
    _lit.Use();
    glUniformMatrix4fv(_litUniforms.modelViewProjection, 1, GL_FALSE, modelViewProjection.m);
    glUniformMatrix4fv(_litUniforms.modelToWorld, 1, GL_FALSE, modelToWorld.m);
    glUniformMatrix3fv(_litUniforms.normalToWorld, 1, GL_FALSE, normalToWorld);
    SetColor(_litUniforms.color, renderer.GetMaterial().GetColor());
    glUniform3fv(_litUniforms.lightDirection, kMaxLights, _lightDirections.data());
    glUniform1fv(_litUniforms.lightIntensity, kMaxLights, _lightIntensities.data());
    glUniform3f(_litUniforms.eye, _eye.x, _eye.y, _eye.z);
    _meshes.Draw(static_cast<PrimitiveType>(primitive));
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite) {
    const std::shared_ptr<const Sprite>& picture = sprite.GetSprite();
    if (!picture || picture->pixelsPerUnit <= 0.0f) return;
    // Centred on its object, in its XY plane, facing along -z as a quad does.
    const float halfWidth = 0.5f * static_cast<float>(picture->width) / picture->pixelsPerUnit;
    const float halfHeight = 0.5f * static_cast<float>(picture->height) / picture->pixelsPerUnit;
    _vertices.clear();
    const Vector3 corners[] = {{-halfWidth, -halfHeight, 0},
                               {halfWidth, -halfHeight, 0},
                               {halfWidth, halfHeight, 0},
                               {-halfWidth, halfHeight, 0}};
    const float u[] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float v[] = {1.0f, 1.0f, 0.0f, 0.0f};
    for (int i : {0, 1, 2, 0, 2, 3}) AddVertex(corners[i], u[i], v[i]);
    const FlatMode mode = _textures.Bind(picture) ? FlatMode::Picture : FlatMode::Plain;
    DrawFlat(_viewProjection * ClipMatrix::FromAffine(sprite.GetTransform().LocalToWorldMatrix()),
             sprite.GetMaterial().GetColor(), mode, GL_TRIANGLES);
}

void SceneRenderer::DrawLine(const LineRenderer& line) {
    if (line.PositionCount() < 2) return;
    _vertices.clear();
    for (int i = 0; i < line.PositionCount(); ++i) AddVertex(line.GetPosition(i), 0.0f, 0.0f);
    glLineWidth(2.0f);
    DrawFlat(_viewProjection * ClipMatrix::FromAffine(line.GetTransform().LocalToWorldMatrix()),
             line.GetMaterial().GetColor(), FlatMode::Plain, GL_LINE_STRIP);
}

void SceneRenderer::DrawText(const Text& text) {
    const std::string& content = text.Content();
    if (content.empty()) return;
    // Centred on its object, in the object's XY plane, reading along its right axis.
    const float scale = kTextHeight / _glyphs.CapHeight();
    float width = 0.0f;
    for (char c : content) width += _glyphs.Of(c).advance;
    float pen = -0.5f * width;
    const float baseline = -0.5f * _glyphs.CapHeight();
    _vertices.clear();
    for (char c : content) {
        const GlyphAtlas::Glyph& glyph = _glyphs.Of(c);
        const float x0 = (pen + glyph.left) * scale;
        const float x1 = x0 + glyph.width * scale;
        const float y1 = (baseline + glyph.top) * scale;
        const float y0 = y1 - glyph.height * scale;
        AddVertex({x0, y0, 0}, glyph.u0, glyph.v1);
        AddVertex({x1, y0, 0}, glyph.u1, glyph.v1);
        AddVertex({x1, y1, 0}, glyph.u1, glyph.v0);
        AddVertex({x0, y0, 0}, glyph.u0, glyph.v1);
        AddVertex({x1, y1, 0}, glyph.u1, glyph.v0);
        AddVertex({x0, y1, 0}, glyph.u0, glyph.v0);
        pen += glyph.advance;
    }
    _glyphs.Bind();
    DrawFlat(_viewProjection * ClipMatrix::FromAffine(text.GetTransform().LocalToWorldMatrix()),
             text.GetColor(), FlatMode::Glyphs, GL_TRIANGLES);
}

void SceneRenderer::DrawFlat(const ClipMatrix& modelViewProjection, Color color, FlatMode mode,
                             GLenum primitive) {
    _flat.Use();
    glUniformMatrix4fv(_flatUniforms.modelViewProjection, 1, GL_FALSE, modelViewProjection.m);
    SetColor(_flatUniforms.color, color);
    glUniform1i(_flatUniforms.mode, static_cast<GLint>(mode));
    glBindVertexArray(_dynamicArray);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(primitive, 0, static_cast<GLsizei>(_vertices.size() / kFloatsPerVertex));
}

void SceneRenderer::DrawFade() {
    glDisable(GL_DEPTH_TEST);
    _fadeProgram.Use();
    glUniform4f(_fadeColor, 0.0f, 0.0f, 0.0f, _fadeValue);
    glBindVertexArray(_emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::AddVertex(Vector3 position, float u, float v) {
    _vertices.insert(_vertices.end(), {position.x, position.y, position.z, u, v});
}
