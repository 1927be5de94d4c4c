#pragma once

#include <functional>

#include "engine/render/Color.h"
#include "engine/render/gl/Image.h"

// A picture painted from shapes, each given by its signed distance in pixels from a point (negative
// inside), so that every edge comes out smooth. Starts fully transparent.
class Canvas {
public:
    using Shape = std::function<float(float x, float y)>;

    Canvas(int width, int height);

    // Paints the shape over what is there, shaded from top to bottom.
    void Fill(const Shape& shape, Color top, Color bottom);
    void Fill(const Shape& shape, Color color) { Fill(shape, color, color); }
    const Image& Picture() const { return _image; }

    static Shape Circle(float centreX, float centreY, float radius);
    static Shape Ring(float centreX, float centreY, float radius, float halfThickness);
    static Shape Box(float centreX, float centreY, float halfWidth, float halfHeight, float cornerRadius);
    // A stroke with round ends.
    static Shape Segment(float x0, float y0, float x1, float y1, float halfThickness);
    // The shape turned about a point.
    static Shape Turned(Shape shape, float centreX, float centreY, float degrees);
    static Shape Union(Shape a, Shape b);
    static Shape Without(Shape shape, Shape hole);

private:
    Image _image;
};
