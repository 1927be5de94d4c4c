#pragma once

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

class Clickable;

// An app icon of the menu: a click on its widget asks the menu to open this app.
class MiniApp : public Component {
public:
    Ref<Clickable> clickable;  // editor-set

    // The picture the app window shows while this app is open.
    const std::shared_ptr<const Sprite>& AppImage() const { return _appImage; }
    void SetAppImage(std::shared_ptr<const Sprite> image) { _appImage = std::move(image); }
    // Whether opening this app may fade the view into VR mode.
    bool EnableVR() const { return _enableVR; }
    void SetEnableVR(bool enable) { _enableVR = enable; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenApp();

    std::shared_ptr<const Sprite> _appImage;
    bool _enableVR = true;
};
