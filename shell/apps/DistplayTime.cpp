#include "shell/apps/DistplayTime.h"

#include <cstdio>

#include "engine/render/Text.h"

void DistplayTime::Update() {
    if (!textClock) return;
    const WallClock::TimeOfDay now = WallClock::Now();
    if (!_anyFormatted || now.hour != _formatted.hour || now.minute != _formatted.minute ||
        now.second != _formatted.second) {
        std::snprintf(_text, sizeof _text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
        _formatted = now;
        _anyFormatted = true;
    }
    // Rewriting the same text every frame would cost an allocation per frame.
    if (textClock->Content() != _text) textClock->SetContent(_text);
}
