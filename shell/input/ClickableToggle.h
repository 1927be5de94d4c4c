#pragma once

#include "engine/core/Cloneable.h"
#include "engine/core/Event.h"
#include "shell/input/Clickable.h"

// An on/off widget. A click flips the value even when the base click is debounced.
class ClickableToggle : public Cloneable<ClickableToggle, Clickable> {
public:
    // Raised whenever the value is set, changed or not.
    Event<> OnToggleValueChanged;

    bool ToggleValue() const { return _toggleValue; }
    // Sets the value without a click: OnToggleValueChanged, no OnClick.
    void SetToggleValue(bool newValue);

    void Click() override;

private:
    bool _toggleValue = false;
};
