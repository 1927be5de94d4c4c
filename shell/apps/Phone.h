#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Text.h"

// The dialer's text field. The number is one string shared by every field and kept for the whole run,
// so closing the dialer does not clear it.
class Phone : public Component {
public:
    Ref<Text> numberText;  // editor-set

    static const std::string& DialNumber() { return dialNumber; }

    static void AddNumberToString(std::string_view characters);
    // Removes the last character (one code point); nothing happens on an empty number.
    static void RemoveLastNumber();
    static void ClearDialNumber();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateTextVisuals();

    static inline std::string dialNumber;
    static inline Event<> OnTextFieldUpdated;
};
