#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class MiniApp;

// Grows to its scale when an app opens and shrinks to nothing when it closes.
class ScaleOnAppOpen : public Component {
public:
    bool doScaleToZeroOnStart = false;  // editor-set: start hidden

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AppOpened(MiniApp* app);
    void AppClosed(MiniApp* app);

    Vector3 _startingScale;
};
