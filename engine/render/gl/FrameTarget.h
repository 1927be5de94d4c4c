#pragma once

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Image.h"

// An off-screen framebuffer with colour and depth, drawn into instead of a window.
class FrameTarget {
public:
    FrameTarget(int width, int height);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    void Bind() const;
    // The drawn pixels, top row first.
    void Read(Image& image) const;

private:
    int _width;
    int _height;
    GLuint _framebuffer = 0;
    GLuint _color = 0;
    GLuint _depth = 0;
};
