#include "shell/apps/DistplayTime.h"

#include <cstdio>

#include "engine/core/WallClock.h"
#include "engine/render/Text.h"

void DistplayTime::Update() {
    if (!textClock) return;
    const WallClock::TimeOfDay now = WallClock::Now();
    // Fits hh:mm:ss with room for any int the clock could hand out, so the buffer never truncates.
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    // Rewriting the same text every frame would cost an allocation per frame.
    if (textClock->Content() != text) textClock->SetContent(text);
}
