/*
 * Passes the key's whole configured string to Phone in one call per click, listening only while
 * enabled.
 */
#include "shell/apps/AddCharToDial.h"

#include "shell/apps/Phone.h"
#include "shell/input/Clickable.h"

void AddCharToDial::OnEnable() {
    if (clickable) clickable->OnClick.Add(this, &AddCharToDial::AddChar);
}

void AddCharToDial::OnDisable() {
    if (clickable) clickable->OnClick.Remove(this, &AddCharToDial::AddChar);
}

void AddCharToDial::AddChar() {
    Phone::AddNumberToString(number);
}
