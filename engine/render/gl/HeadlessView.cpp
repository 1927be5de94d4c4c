#include "engine/render/gl/HeadlessView.h"

HeadlessView::HeadlessView(int width, int height) : _target(width, height) {}

const Image& HeadlessView::Capture() {
    _target.Bind();
    _renderer.Draw(_target.Width(), _target.Height());
    _target.Read(_image);
    return _image;
}
