#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MiniApp;

// Hides an object while any of a list of apps is open, and shows it again when any app closes.
class ToggleActiveOnAppOpen : public Component {
public:
    Ref<SceneObject> target;                        // editor-set
    std::vector<Ref<MiniApp>> appDeactivateTarget;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AppOpened(MiniApp* opened);
    void AppClosed(MiniApp* closed);
};
