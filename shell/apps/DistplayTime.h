#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Text;

// The status bar's clock: the local time of day as hh:mm:ss.
class DistplayTime : public Component {
public:
    Ref<Text> textClock;  // editor-set

protected:
    void Update() override;
};
