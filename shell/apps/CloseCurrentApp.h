#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Clickable;

// The app window's close button.
class CloseCurrentApp : public Component {
public:
    Ref<Clickable> clickable;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Close();
};
