#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class MiniApp;
class SpriteRenderer;

// The app window's picture: shows the opened app's image, growing in, and shrinks away on close.
class LoadImageOnAppOpen : public Component {
public:
    Ref<SpriteRenderer> spriteRenderer;  // editor-set

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AppOpened(MiniApp* app);
    void AppClosed(MiniApp* app);

    Vector3 _startingScale;
};
