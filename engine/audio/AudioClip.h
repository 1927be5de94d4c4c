#pragma once

#include <string>

// A sound asset: its name and length. Assets are shared and outlive scenes, so fields hold them by
// std::shared_ptr.
struct AudioClip {
    std::string name;
    float lengthSeconds = 1.0f;
};
