#pragma once

#include <EGL/egl.h>

// An OpenGL 3.3 core context current on the calling thread, with no window and no display: EGL's
// surfaceless platform (Mesa draws in software when there is no GPU). Throws std::runtime_error when
// the system offers none.
class HeadlessContext {
public:
    HeadlessContext();
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

private:
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLContext _context = EGL_NO_CONTEXT;
};
