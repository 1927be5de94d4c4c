/*
 * Runs a desktop window through GLFW and turns its callbacks into a list of inputs. Open makes the
 * OpenGL context current before the renderer member is built, and the constructor then hooks up
 * the callbacks. Poll empties the list and lets GLFW run them, so inputs last until the next Poll.
 * Draw renders the scene and then the overlay into the window's own framebuffer and swaps the
 * buffers.
 */
#include "engine/render/window/WindowView.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <stdexcept>
#include <string>

#include "engine/render/gl/DriverLibraries.h"
#include "engine/render/gl/RenderThreads.h"

namespace {

[[noreturn]] void Fail(const char* step) {
    const char* description = nullptr;
    glfwGetError(&description);
    throw std::runtime_error(std::string("no window: ") + step + " failed" +
                             (description ? std::string(" (") + description + ")" : std::string()));
}

}  // namespace

WindowView::WindowView(const char* title, int width, int height) : _window(Open(title, width, height)) {
    // GLFW takes plain function pointers, so the lambdas capture nothing and find the view through
    // this pointer. It stays valid because a view can be neither copied nor moved.
    glfwSetWindowUserPointer(_window.get(), this);
    glfwGetCursorPos(_window.get(), &_pointerX, &_pointerY);
    glfwSetCursorPosCallback(_window.get(), [](GLFWwindow* window, double x, double y) {
        WindowView& view = Of(window);
        if (x == view._pointerX && y == view._pointerY) return;
        view._pointerX = x;
        view._pointerY = y;
        view._inputs.push_back({.kind = Input::Kind::PointerMoved, .at = view.Fraction(x, y)});
    });
    glfwSetMouseButtonCallback(_window.get(), [](GLFWwindow* window, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS) return;
        WindowView& view = Of(window);
        // GLFW's button event carries no position, so it is asked for here.
        double x = 0, y = 0;
        glfwGetCursorPos(window, &x, &y);
        view._inputs.push_back({.kind = Input::Kind::Click, .at = view.Fraction(x, y)});
    });
    glfwSetKeyCallback(_window.get(), [](GLFWwindow* window, int key, int, int action, int) {
        // Repeats pass as well as presses, so a held Tab or Backspace adds an input for each
        // repeat.
        if (action == GLFW_RELEASE) return;
        if (key == GLFW_KEY_ESCAPE) glfwSetWindowShouldClose(window, GLFW_TRUE);
        // Tab and Backspace give no character event, so they are added here; typed text comes
        // through the character callback.
        if (key == GLFW_KEY_TAB) Of(window)._inputs.push_back({.key = '\t'});
        if (key == GLFW_KEY_BACKSPACE) Of(window)._inputs.push_back({.key = '\b'});
    });
    glfwSetCharCallback(_window.get(), [](GLFWwindow* window, unsigned int codepoint) {
        // An input holds a single char, so characters beyond ASCII are dropped.
        if (codepoint < 128) Of(window)._inputs.push_back({.key = static_cast<char>(codepoint)});
    });
}

WindowView::~WindowView() = default;

GLFWwindow* WindowView::Open(const char* title, int width, int height) {
    RenderThreads::Choose();
    if (!glfwInit()) Fail("glfwInit");
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (!window) {
        // No owner holds a window yet, so Closer will not run and GLFW has to be shut down here.
        glfwTerminate();
        Fail("glfwCreateWindow");
    }
    glfwMakeContextCurrent(window);
    // The engine paces the frames; waiting for the screen as well would halve the rate.
    glfwSwapInterval(0);
    DriverLibraries::KeepLoaded();
    return window;
}

void WindowView::Closer::operator()(GLFWwindow* window) const {
    glfwDestroyWindow(window);
    // Shuts GLFW down for the whole process, which is why only one view may exist at a time.
    glfwTerminate();
}

WindowView& WindowView::Of(GLFWwindow* window) {
    return *static_cast<WindowView*>(glfwGetWindowUserPointer(window));
}

Vector2 WindowView::Fraction(double x, double y) const {
    int width = 0, height = 0;
    // The pointer is in window coordinates, so it is divided by the window's size, not the
    // framebuffer's, which can differ on scaled displays: (200, 150) in an 800 by 600 window gives
    // (0.25, 0.25).
    glfwGetWindowSize(_window.get(), &width, &height);
    if (width <= 0 || height <= 0) return {0.5f, 0.5f};
    return {static_cast<float>(x / width), static_cast<float>(y / height)};
}

bool WindowView::Poll() {
    _inputs.clear();
    glfwPollEvents();
    return !glfwWindowShouldClose(_window.get());
}

void WindowView::Draw() {
    int width = 0, height = 0;
    glfwGetFramebufferSize(_window.get(), &width, &height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A minimised window has no pixels to draw.
    if (width > 0 && height > 0) {
        _renderer.Draw(width, height);
        _renderer.DrawOverlay(_overlay, width, height);
    }
    glfwSwapBuffers(_window.get());
}

void WindowView::SetOverlay(const std::vector<std::string>& lines) {
    if (lines != _overlay) _overlay = lines;
}

float WindowView::Aspect() const {
    int width = 0, height = 0;
    glfwGetFramebufferSize(_window.get(), &width, &height);
    return height > 0 ? static_cast<float>(width) / height : 1.0f;
}
