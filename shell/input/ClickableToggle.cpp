/*
 * Stores the new value before raising the event, so handlers read it.
 */
#include "shell/input/ClickableToggle.h"

void ClickableToggle::SetToggleValue(bool newValue) {
    _toggleValue = newValue;
    OnToggleValueChanged.Raise();
}

void ClickableToggle::Click() {
    SetToggleValue(!_toggleValue);
    Clickable::Click();
}
