#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the scripted user does, and when (seconds of engine time). The text form follows the watch's
// scenario format, one action per line, "<seconds> <command> [args]", "#" starting a comment:
//   aim NAME               turn the wrist (or, with the gaze as input, the head) so that the ray rests on
//                          the widget named NAME; "aim bubble" follows the nearest bubble not yet popped
//   slide FRACTION NAME    aim at the point FRACTION (0 to 1) along the slider named NAME
//   tap                    the watch's tap gesture
//   palmup | palmdown      turn the watch face up, the ray to the sky; or back
//   pinch                  pinch the left hand's fingers once
//   key                    press the tap key
//   linkloss               walk out of the watch's range
class UserScript {
public:
    struct Action {
        enum class Kind { Aim, Slide, Tap, PalmUp, PalmDown, Pinch, Key, LinkLoss };
        float at = 0.0f;
        Kind kind = Kind::Tap;
        std::string target;
        float fraction = 0.5f;
        // Where the script says it, from 1.
        int line = 0;
    };

    // Throws std::invalid_argument naming the source and the line of the first error, or saying that
    // the text holds no action. A UTF-8 byte-order mark at its start is skipped.
    static UserScript Parse(std::string_view text, std::string source = "script");
    // Refuses what is not a regular file, as Parse refuses what is not a script.
    static UserScript Load(const std::filesystem::path& file);
    // Unlocks the menu, dials 123 and deletes a digit, goes back with a palm-up tap, pops bubbles, sets
    // the haptic strength and the animation speed, switches VR on and opens an app, puts the settings
    // back as they were (VR off), switches the input to the gaze and back, and locks the menu: apps
    // opened afterwards show as at the start.
    static UserScript BuiltInTour();

    // In time order; actions at the same time keep the order of the text.
    const std::vector<Action>& Actions() const { return _actions; }
    // The text form of an action, as the script writes it.
    static std::string Describe(const Action& action);
    // Where an action was written, for messages: "tour.txt line 4".
    std::string Where(const Action& action) const;

private:
    std::vector<Action> _actions;
    std::string _source;
};
