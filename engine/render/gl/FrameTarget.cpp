/*
 * Joins a colour and a depth renderbuffer in one framebuffer object and copies the drawn colours
 * back to the CPU. An OpenGL context must be current from construction to destruction. A frame
 * goes through Bind, the drawing and then Read, which turns the rows over to suit Image.
 */
#include "engine/render/gl/FrameTarget.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

FrameTarget::FrameTarget(int width, int height) : _width(width), _height(height) {
    // Checked first, so a bad size throws before any OpenGL object is made.
    if (width <= 0 || height <= 0) throw std::invalid_argument("a frame needs a positive size");
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    // 16 bits would clear and compare faster on a software renderer, but a label or a button just in front
    // of its panel would lose to the panel in places.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the off-screen framebuffer is incomplete");
}

FrameTarget::~FrameTarget() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_depth);
    glDeleteRenderbuffers(1, &_color);
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The viewport is context state and not part of the framebuffer; without this, drawing would
    // keep the size of whatever was bound before.
    glViewport(0, 0, _width, _height);
}

void FrameTarget::Read(Image& image) const {
    // Comes before Data(), since resizing may move the buffer.
    image.Resize(_width, _height);
    // Binds for reading only, so the framebuffer being drawn to stays bound.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    // OpenGL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    std::uint8_t* data = image.Data();
    // Swaps rows from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays
    // in place.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(data + static_cast<std::size_t>(top) * row,
                         data + static_cast<std::size_t>(top + 1) * row,
                         data + static_cast<std::size_t>(bottom) * row);
}
