#pragma once

#include <array>
#include <optional>
#include <string>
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
#include "engine/render/gl/Surroundings.h"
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
// material's colour, line renderers as smooth lines a few pixels wide, text, and, for a renderer whose
// material has "_FadeValue", the surroundings at that value (the room outside VR mode, the virtual world
// in it) behind everything else; without one, a plain background. A mesh whose colour is not opaque
// shows through, brightest at its edges (a soap bubble). Inactive objects and disabled components are not
// drawn, nor meshes wholly out of view; small spheres take fewer triangles. Needs a current OpenGL 3.3
// context; a frame in steady state allocates nothing (a picture's texture is made the first time it is
// drawn).
class SceneRenderer {
public:
    static constexpr Color kBackground{0.08f, 0.10f, 0.14f};
    static constexpr Color kOverlayBacking{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr float kVerticalFovDegrees = 60.0f;
    static constexpr float kNearPlane = 0.05f;
    static constexpr float kFarPlane = 100.0f;
    // Metres a capital letter stands at scale 1.
    static constexpr float kTextHeight = 0.015f;
    static constexpr std::string_view kFadeValue = "_FadeValue";
    // A line's width at a view 720 pixels high; taller views widen it in proportion.
    static constexpr float kLineWidthPixels = 3.0f;

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // With no main camera, the background only.
    void Draw(int width, int height);
    // Lines of text in the view's upper left corner, over a dark backing, over whatever was drawn.
    void DrawOverlay(const std::vector<std::string>& lines, int width, int height);

private:
    static constexpr int kMaxLights = 2;

    // Sets the lights' uniforms; the largest fade value of an active fade renderer, if there is one.
    std::optional<float> FindLightsAndFade(const Camera& camera);
    void DrawRenderers(const Engine& engine, bool seeThrough);
    // A fade renderer draws nothing itself.
    void DrawRenderer(const Renderer& renderer, bool seeThroughPass);
    // The sprites gathered with the solid.
    void DrawSprites();
    void DrawMesh(const Renderer& renderer, PrimitiveType primitive, bool seeThrough);
    // Only the part of its picture that shows; a plain part of one colour without reading the texture.
    void DrawSprite(const SpriteRenderer& sprite);
    // The part of a picture, as fractions of its width and height from its top left, as two triangles.
    void AddPictureRectangle(const SpriteTextures::Visible& part, float width, float height);
    void DrawLine(const LineRenderer& line);
    void DrawText(const Text& text);
    static float LargestScale(const Matrix4x4& world);
    // False for what a world matrix shrinks to nothing, or a ball of radius (in its object's space) out of
    // view.
    bool MayShow(const Matrix4x4& world, float radius) const;
    // The width of a line of text in the atlas's pixels.
    float Advance(std::string_view content) const;
    // A line's glyphs from the pen's x along the baseline, scale times the atlas's size.
    void AddGlyphs(std::string_view content, float scale, float pen, float baseline);
    // The flat shader's modes, one program each.
    enum class FlatMode { Plain = 0, Glyphs = 1, Picture = 2, Line = 3 };
    void DrawFlat(const ClipMatrix& modelViewProjection, Color color, FlatMode mode, GLenum primitive);
    void AddVertex(Vector3 position, float u, float v);

    // Solid, then see-through.
    std::array<ShaderProgram, 2> _lit;
    std::array<ShaderProgram, 4> _flat;
    PrimitiveMeshes _meshes;
    GlyphAtlas _glyphs;
    SpriteTextures _textures;
    Surroundings _surroundings;
    GLuint _dynamicArray = 0;
    GLuint _dynamicBuffer = 0;
    struct LitUniforms {
        GLint modelViewProjection, modelToWorld, normalToWorld, color, lightDirection, lightIntensity, eye;
    };
    std::array<LitUniforms, 2> _litUniforms{};
    struct FlatUniforms {
        GLint modelViewProjection, color;
    };
    std::array<FlatUniforms, 4> _flatUniforms{};

    ClipMatrix _viewProjection;
    ViewVolume _volume;
    Vector3 _eye;
    std::array<float, 3 * kMaxLights> _lightDirections{};
    std::array<float, kMaxLights> _lightIntensities{};
    // The camera's forward axis.
    Vector3 _forward;
    float _pixelsPerMetre = 1.0f;
    float _lineHalfWidth = 1.0f;
    // Reused from frame to frame: position and texture coordinate per vertex; the sprites to draw, each
    // with its depth along the view and its place in the scene's order.
    std::vector<float> _vertices;
    struct PendingSprite {
        float depth;
        std::size_t order;
        const SpriteRenderer* sprite;
    };
    std::vector<PendingSprite> _sprites;
};
