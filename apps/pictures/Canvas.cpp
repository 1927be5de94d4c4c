/*
 * Paints shapes that are given as distance functions. The factory methods return closures holding
 * copies of their parameters, Turned, Union and Without wrap such closures in new ones, and Fill
 * evaluates the result at each pixel's centre and blends the colour over the image. Pixels are
 * four bytes with the colour not multiplied by alpha. Later fills cover earlier ones, so callers
 * paint from back to front.
 */
#include "apps/pictures/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace {

std::uint8_t Byte(float value) {
    // Clamping first keeps the rounded result within 0 to 255; 0.5 gives 127.5, which rounds to
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Canvas::Canvas(int width, int height) : _image(width, height) {
    std::fill(_image.Data(), _image.Data() + static_cast<std::size_t>(width) * height * 4, std::uint8_t{0});
}

void Canvas::Fill(const Shape& shape, Color top, Color bottom) {
    for (int y = 0; y < _image.Height(); ++y) {
        // Goes from 0 in the image's first row to 1 in its last, whatever the shape's height, so a
        // small shape shows only its part of the gradient. An image of one row takes the top
        // colour instead of dividing by zero.
        const float t =
            _image.Height() > 1 ? static_cast<float>(y) / static_cast<float>(_image.Height() - 1) : 0;
        const Color color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                          top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int x = 0; x < _image.Width(); ++x) {
            // Half a pixel of blur either side of the edge.
            const float coverage = std::clamp(
                0.5f - shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            // Coverage is 1 from half a pixel inside the edge, 0.5 on the edge and 0 from half a
            // pixel outside.
            const float alpha = color.a * coverage;
            // Besides saving work, this keeps out above zero for the division in mix.
            if (alpha <= 0.0f) continue;
            std::uint8_t* p = _image.Data() + (static_cast<std::size_t>(y) * _image.Width() + x) * 4;
            // The share of the old pixel that still shows: over an opaque one, an alpha of 0.25
            // gives 0.75 here and 1 for out.
            const float below = p[3] / 255.0f * (1.0f - alpha);
            const float out = alpha + below;
            const auto mix = [&](std::uint8_t dst, float src) {
                return Byte((src * alpha + dst / 255.0f * below) / out);
            };
            p[0] = mix(p[0], color.r);
            p[1] = mix(p[1], color.g);
            p[2] = mix(p[2], color.b);
            p[3] = Byte(out);
        }
    }
}

Canvas::Shape Canvas::Circle(float centreX, float centreY, float radius) {
    return [=](float x, float y) { return std::hypot(x - centreX, y - centreY) - radius; };
}

Canvas::Shape Canvas::Ring(float centreX, float centreY, float radius, float halfThickness) {
    return [=](float x, float y) {
        // The distance to the circle's line, thickened both ways: radius 10 and half thickness 2
        // cover 8 to 12 pixels from the centre.
        return std::abs(std::hypot(x - centreX, y - centreY) - radius) - halfThickness;
    };
}

Canvas::Shape Canvas::Box(float centreX, float centreY, float halfWidth, float halfHeight,
                          float cornerRadius) {
    return [=](float x, float y) {
        // qx and qy are measured from an inner box that is smaller by the corner radius. The hypot
        // term is the distance outside that box, the min term the negative depth inside it, and
        // taking off the radius grows it back with round corners.
        const float qx = std::abs(x - centreX) - halfWidth + cornerRadius;
        const float qy = std::abs(y - centreY) - halfHeight + cornerRadius;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
               cornerRadius;
    };
}

Canvas::Shape Canvas::Segment(float x0, float y0, float x1, float y1, float halfThickness) {
    return [=](float x, float y) {
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        // Where the nearest point of the line lies, from 0 at the first end to 1 at the second.
        // Clamping makes the end itself the nearest point beyond it, which rounds the stroke. The
        // ends must differ, as the divisor is the squared length.
        const float along = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - x0 - dx * along, y - y0 - dy * along) - halfThickness;
    };
}

Canvas::Shape Canvas::Turned(Shape shape, float centreX, float centreY, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return [=, shape = std::move(shape)](float x, float y) {
        const float dx = x - centreX;
        const float dy = y - centreY;
        // Turns the point back instead of the shape forward. As y grows downwards, positive
        // degrees turn the shape clockwise.
        return shape(centreX + c * dx + s * dy, centreY - s * dx + c * dy);
    };
}

Canvas::Shape Canvas::Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Canvas::Shape Canvas::Without(Shape shape, Shape hole) {
    return [shape = std::move(shape), hole = std::move(hole)](float x, float y) {
        // Negating the hole's distance swaps its inside and outside, so max is negative only
        // inside the shape and outside the hole.
        return std::max(shape(x, y), -hole(x, y));
    };
}
