#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 2D picture asset. Assets are shared and outlive scenes, so fields hold them by std::shared_ptr.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    // Its drawn size is width / pixelsPerUnit by height / pixelsPerUnit, in its object's units.
    float pixelsPerUnit = 100.0f;
    // RGBA, 8 bits a channel, row 0 at the top; empty for a picture known by its size only, which draws
    // as a plain quad in its renderer's colour.
    std::vector<std::uint8_t> pixels{};
};
