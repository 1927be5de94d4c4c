/*
 * Starts EGL in order, from display to API to context, and makes the context current with no
 * surface. A step that fails throws through Fail, so an object that exists has a current context.
 * The destructor releases the context first and the display last.
 */
#include "engine/render/gl/HeadlessContext.h"

#include <EGL/eglext.h>

#include <stdexcept>
#include <string>

#include "engine/render/gl/DriverLibraries.h"
#include "engine/render/gl/RenderThreads.h"

namespace {

[[noreturn]] void Fail(const char* step) {
    throw std::runtime_error(std::string("no headless OpenGL: ") + step + " failed (EGL error " +
                             std::to_string(eglGetError()) + ")");
}

}  // namespace

HeadlessContext::HeadlessContext() {
    RenderThreads::Choose();
    // An extension function, so it is looked up by name at run time; null means EGL does not offer
    // it.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) Fail("eglGetPlatformDisplayEXT");
    _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, nullptr, nullptr)) Fail("eglInitialize");
    // eglCreateContext follows the API bound to this thread, which starts as OpenGL ES; without
    // this call the attributes would ask for an ES context.
    if (!eglBindAPI(EGL_OPENGL_API)) Fail("eglBindAPI");
    // Pairs of name and value, ended by EGL_NONE.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // The frames go to framebuffer objects, so the context needs no configuration of its own.
    _context = eglCreateContext(_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (_context == EGL_NO_CONTEXT) {
        eglTerminate(_display);
        Fail("eglCreateContext");
    }
    // With no surface there is no default framebuffer to draw to, so a framebuffer object has to
    // be bound before drawing.
    if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context)) {
        eglDestroyContext(_display, _context);
        eglTerminate(_display);
        Fail("eglMakeCurrent");
    }
    // Comes last because only libraries already loaded are kept, and the steps above are what
    // bring the driver in.
    DriverLibraries::KeepLoaded();
}

HeadlessContext::~HeadlessContext() {
    // Destroying a context that is still current only marks it for deletion, so it is released
    // first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
    eglTerminate(_display);
}
