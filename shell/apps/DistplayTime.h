#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WallClock.h"

class Text;

// The status bar's clock: the local time of day as hh:mm:ss.
class DistplayTime : public Component {
public:
    Ref<Text> textClock;  // editor-set

protected:
    void Update() override;

private:
    // The time of day last formatted, and its text: the clock reads the same second for about sixty
    // frames, and formatting is most of what the clock does in one.
    WallClock::TimeOfDay _formatted;
    bool _anyFormatted = false;
    // Fits hh:mm:ss with room for any int the clock could hand out, so the buffer never truncates.
    char _text[40] = {};
};
