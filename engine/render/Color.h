/*
 * Holds a colour as four plain floats, stored as given with no clamping and compared exactly.
 */
#pragma once

// An RGBA colour, each channel 0..1.
class Color {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Leaves alpha at 0, so Color() differs from black(), whose alpha is 1.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    friend constexpr bool operator==(Color, Color) = default;
};
