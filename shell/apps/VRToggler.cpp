#include "shell/apps/VRToggler.h"

#include "shell/apps/ToggleVRMode.h"
#include "shell/input/ClickableToggle.h"
#include "shell/input/ZentSettings.h"

void VRToggler::OnEnable() {
    if (!clickableToggle) return;
    // Show the setting on the toggle first, so that this sync does not reach SetVREnabled.
    clickableToggle->SetToggleValue(ZentSettings::AllowVR());
    clickableToggle->OnToggleValueChanged.Add(this, &VRToggler::SetVREnabled);
}

void VRToggler::OnDisable() {
    if (clickableToggle) clickableToggle->OnToggleValueChanged.Remove(this, &VRToggler::SetVREnabled);
}

void VRToggler::SetVREnabled() {
    const bool allow = clickableToggle->ToggleValue();
    ZentSettings::SetAllowVR(allow);
    // Switching off is noticed by the fade's next frame.
    if (allow) ToggleVRMode::SetVRActive();
}
