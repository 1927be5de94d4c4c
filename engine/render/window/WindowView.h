#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/gl/SceneRenderer.h"

struct GLFWwindow;

// The main camera's view drawn live in a resizable desktop window (OpenGL 3.3 core), at the window's own
// size, with what the person does over it: pointer moves, left clicks and keys. Escape and the close
// button close it. One at a time, on the main thread.
class WindowView {
public:
    struct Input {
        enum class Kind { PointerMoved, Click, Key };
        Kind kind = Kind::Key;
        // PointerMoved and Click: where the pointer is, as fractions of the view's width and height from
        // its top left.
        Vector2 at = Vector2::zero();
        // Key: the character typed; Tab is '\t' and Backspace '\b'.
        char key = 0;
    };

    // Throws std::runtime_error when there is no display or no such OpenGL.
    WindowView(const char* title, int width, int height);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Takes the window's events; false once the person asked to close it.
    bool Poll();
    // What the person did in the last Poll, in order.
    const std::vector<Input>& Inputs() const { return _inputs; }
    // Draws the current engine's scene, the overlay's lines over it, and shows it.
    void Draw();
    // Lines of text over the view's upper left corner; none hides it.
    void SetOverlay(const std::vector<std::string>& lines);
    // The view's width over its height.
    float Aspect() const;

private:
    struct Closer {
        void operator()(GLFWwindow* window) const;
    };

    static GLFWwindow* Open(const char* title, int width, int height);
    static WindowView& Of(GLFWwindow* window);
    Vector2 Fraction(double x, double y) const;

    std::unique_ptr<GLFWwindow, Closer> _window;
    // Where the pointer was last seen, in the window's coordinates: a window that opens under a resting
    // pointer hears of it without the person having moved.
    double _pointerX = 0.0;
    double _pointerY = 0.0;
    // Made once the window's context is current, gone before the window is.
    SceneRenderer _renderer;
    std::vector<Input> _inputs;
    std::vector<std::string> _overlay;
};
