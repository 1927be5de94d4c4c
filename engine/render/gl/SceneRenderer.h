#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/gl/ClipMatrix.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/PrimitiveMeshes.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/SpriteTextures.h"
#include "engine/render/gl/ViewVolume.h"

class Camera;
class Engine;
class LineRenderer;
class Renderer;
class SceneObject;
class SpriteRenderer;
class Text;

// Draws the current engine's scene from the main camera into the bound framebuffer: mesh renderers
// (a plain renderer draws a cube) lit by up to two lights, sprites with their pictures tinted by their
// material's colour, line renderers, text, and a renderer whose material has "_FadeValue" as a darkening
// of the whole view. A mesh whose colour is not opaque shows through, brightest at its edges (a soap
// bubble). Inactive objects and disabled components are not drawn, nor meshes wholly out of view. Needs a
// current OpenGL 3.3 context; a frame in steady state allocates nothing (a picture's texture is made the
// first time it is drawn).
class SceneRenderer {
public:
    static constexpr Color kBackground{0.08f, 0.10f, 0.14f};
    static constexpr float kVerticalFovDegrees = 60.0f;
    static constexpr float kNearPlane = 0.05f;
    static constexpr float kFarPlane = 100.0f;
    // Metres a capital letter stands at scale 1.
    static constexpr float kTextHeight = 0.015f;
    static constexpr std::string_view kFadeValue = "_FadeValue";

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // With no main camera, the background only.
    void Draw(int width, int height);

private:
    static constexpr int kMaxLights = 2;

    void FindLights(const Camera& camera);
    void DrawRenderers(const Engine& engine, bool seeThrough);
    // A fade renderer adds to the fade instead of drawing.
    void DrawRenderer(const Renderer& renderer, bool seeThroughPass);
    void DrawMesh(const Renderer& renderer, int primitive);
    void DrawSprite(const SpriteRenderer& sprite);
    void DrawLine(const LineRenderer& line);
    void DrawText(const Text& text);
    // The flat shader's modes, as its fragment stage reads them.
    enum class FlatMode { Plain = 0, Glyphs = 1, Picture = 2 };
    void DrawFlat(const ClipMatrix& modelViewProjection, Color color, FlatMode mode, GLenum primitive);
    void DrawFade();
    void AddVertex(Vector3 position, float u, float v);

    ShaderProgram _lit;
    ShaderProgram _flat;
    ShaderProgram _fadeProgram;
    PrimitiveMeshes _meshes;
    GlyphAtlas _glyphs;
    SpriteTextures _textures;
    GLuint _dynamicArray = 0;
    GLuint _dynamicBuffer = 0;
    GLuint _emptyArray = 0;
    struct {
        GLint modelViewProjection, modelToWorld, normalToWorld, color, lightDirection, lightIntensity, eye;
    } _litUniforms{};
    struct {
        GLint modelViewProjection, color, mode;
    } _flatUniforms{};
    GLint _fadeColor = -1;

    ClipMatrix _viewProjection;
    ViewVolume _volume;
    Vector3 _eye;
    std::array<float, 3 * kMaxLights> _lightDirections{};
    std::array<float, kMaxLights> _lightIntensities{};
    float _fadeValue = 0.0f;
    // Reused from frame to frame: position and texture coordinate per vertex.
    std::vector<float> _vertices;
};
