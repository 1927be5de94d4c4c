#pragma once

#include <vector>

namespace Kavu::Proto {

class Update;

// What the watch takes from one Update, as plain values: the last sensor frame, and the events in the
// order they came, each kind apart. Reused from one notification to the next, so its lists keep their
// room.
struct UpdateContents {
    // A Vec3 (x, y, z) or a Quat (w, x, y, z), and whether the frame had it.
    struct Vector {
        bool present = false;
        float values[4] = {};
    };
    struct Frame {
        Vector gyro, acc, grav, quat;
    };
    struct Touch {
        int eventType = 0;
        bool hasCoords = false;
        float x = 0.0f, y = 0.0f;  // of the first coordinates
    };

    bool hasFrame = false;
    Frame lastFrame;
    std::vector<int> gestures;  // types
    std::vector<Touch> touches;
    std::vector<int> buttons;      // ids
    std::vector<int> rotarySteps;  // steps
    std::vector<int> signals;

    void Clear();
    // The same contents taken from a parsed message.
    void Assign(const Update& update);

    // Floats compare by their bits, so that -0 differs from 0 and a NaN equals the same NaN.
    friend bool operator==(const UpdateContents& a, const UpdateContents& b);
};

}  // namespace Kavu::Proto
