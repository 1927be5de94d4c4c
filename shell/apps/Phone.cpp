/*
 * Edits the shared number through static calls; each change raises one event, on which every
 * enabled field copies the number into its text.
 */
#include "shell/apps/Phone.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, and the mask keeps just those top two bits.
bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

void Phone::AddNumberToString(std::string_view characters) {
    dialNumber.append(characters);
    OnTextFieldUpdated.Raise();
}

void Phone::RemoveLastNumber() {
    if (dialNumber.empty()) return;
    // A code point is its lead byte and the continuation bytes after it.
    std::size_t end = dialNumber.size() - 1;
    while (end > 0 && IsContinuationByte(dialNumber[end])) --end;
    // Erases from the lead byte to the end of the string; for a three-byte character the loop has
    // stepped back twice.
    dialNumber.erase(end);
    OnTextFieldUpdated.Raise();
}

void Phone::ClearDialNumber() {
    dialNumber.clear();
    OnTextFieldUpdated.Raise();
}

void Phone::OnEnable() {
    OnTextFieldUpdated.Add(this, &Phone::UpdateTextVisuals);
}

void Phone::OnDisable() {
    OnTextFieldUpdated.Remove(this, &Phone::UpdateTextVisuals);
}

void Phone::UpdateTextVisuals() {
    if (numberText) numberText->SetContent(dialNumber);
}
