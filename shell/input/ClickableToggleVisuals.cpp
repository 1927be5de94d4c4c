/*
 * Mirrors a toggle's value onto two mark objects, redrawing both whenever the toggle raises its
 * event.
 */
#include "shell/input/ClickableToggleVisuals.h"

#include "engine/core/SceneObject.h"
#include "shell/input/ClickableToggle.h"

void ClickableToggleVisuals::OnEnable() {
    if (!clickableToggle) return;
    // Draws the current value at once, because changes made while this was disabled did not reach
    // UpdateVisuals.
    UpdateVisuals();
    clickableToggle->OnToggleValueChanged.Add(this, &ClickableToggleVisuals::UpdateVisuals);
}

void ClickableToggleVisuals::OnDisable() {
    if (clickableToggle)
        clickableToggle->OnToggleValueChanged.Remove(this, &ClickableToggleVisuals::UpdateVisuals);
}

void ClickableToggleVisuals::UpdateVisuals() {
    const bool on = clickableToggle && clickableToggle->ToggleValue();
    if (toggleMarkOn) toggleMarkOn->SetActive(on);
    if (toggleMarkOff) toggleMarkOff->SetActive(!on);
}
