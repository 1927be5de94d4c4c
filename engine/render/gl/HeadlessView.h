#pragma once

#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/HeadlessContext.h"
#include "engine/render/gl/Image.h"
#include "engine/render/gl/SceneRenderer.h"

// The main camera's view drawn off-screen, with no display: for pictures, tests and benchmarks.
class HeadlessView {
public:
    // Throws std::runtime_error when the system cannot draw headless.
    HeadlessView(int width, int height);

    // Draws the current engine's scene and waits until it is drawn.
    void Draw();
    // Draws and reads the frame back; the image stays valid until the next call.
    const Image& Capture();

private:
    HeadlessContext _context;
    FrameTarget _target;
    SceneRenderer _renderer;
    Image _image;
};
