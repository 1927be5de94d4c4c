#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Clickable;

// A dialer key: a click appends its characters to the number.
class AddCharToDial : public Component {
public:
    Ref<Clickable> clickable;  // editor-set
    std::string number;        // editor-set: appended whole

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddChar();
};
