#pragma once

#include <string>

// A 2D picture asset. Assets are shared and outlive scenes, so fields hold them by std::shared_ptr.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
};
