#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RayProvider;

// Keeps only the current ray source's object active among its sources. Enabling it again does not
// re-apply the state; the next change of source does.
class EnableOnRaycastMethodUpdate : public Component {
public:
    std::vector<Ref<RayProvider>> providers;  // editor-set

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void UpdateEnabled(RayProvider* activeProvider);
};
