/*
 * Draws the scene into an off-screen target, then either waits for it or reads it back.
 */
#include "engine/render/gl/HeadlessView.h"

// _context is declared first, so OpenGL is current before the other members are built and until
// they are destroyed.
HeadlessView::HeadlessView(int width, int height) : _target(width, height) {}

void HeadlessView::Draw() {
    _target.Bind();
    _renderer.Draw(_target.Width(), _target.Height());
    glFinish();
}

const Image& HeadlessView::Capture() {
    _target.Bind();
    _renderer.Draw(_target.Width(), _target.Height());
    _target.Read(_image);
    return _image;
}
