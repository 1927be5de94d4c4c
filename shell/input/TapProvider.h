#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// A source of taps. The tap dispatcher listens to the current one only.
class TapProvider : public Component {
public:
    Event<> OnProviderTap;

protected:
    void InvokeTap() const { OnProviderTap.Raise(); }
};
