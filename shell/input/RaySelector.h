#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "shell/input/RayProvider.h"

class Clickable;
class WatchFaceDirection;

// Casts the one ray of the frame along the current ray source, hovers the widget it hits, keeps it
// hovered for clearClickableAfterSeconds after the ray left it, and clicks it on every tap. After a
// change of ray source it ignores hits for disableSeconds. Other components read its result instead of
// casting their own ray.
class RaySelector : public Component {
public:
    // Editor-set.
    int layerMask = LayerMask::DefaultRaycastLayers;
    float clearClickableAfterSeconds = 0.25f;
    float disableSeconds = 1.0f;
    // May be empty. While it reports the watch face up, a tap is the palm-up gesture's (unlock, lock,
    // back to the menu) and clicks nothing: with the gaze as the ray, the ray stays on a widget while the
    // palm turns up.
    Ref<WatchFaceDirection> palmUpGesture;

    // The remaining hover time of the selected widget.
    float elapsedClearTime = 0.0f;
    // Frame time before which hits are ignored.
    float rayEnableTime = 0.0f;

    // Null when no widget is hovered, or once the hovered one is destroyed.
    Clickable* SelectedClickable() const { return _selectedClickable.Get(); }
    // World point of the last hit on anything in the mask, widget or not.
    Vector3 LastHitPoint() const { return _lastHitPoint; }
    // Whether the ray hit something this frame; false during the window after a change of source.
    bool IsHitting() const { return _isHitting; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // After the ray sources are posed; the widgets, the cursor and the tap effect read this frame's hit
    // in their own Update.
    int UpdateOrder() const override { return RayProvider::kPosingOrder + 1; }
    void Update() override;

private:
    void CheckForClickables();
    void UpdateClickableClearTime();
    void PerformClickOnSelectedClickable();
    void DisableSelectingForSeconds(RayProvider* provider);

    Ref<Clickable> _selectedClickable;
    Vector3 _lastHitPoint;
    bool _isHitting = false;
};
