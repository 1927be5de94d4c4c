/*
 * Connects a widget's hover events to two virtual hooks while enabled, so derived classes need
 * only override StartHover and EndHover.
 */
#include "shell/input/Hoverable.h"

#include "shell/input/Clickable.h"

void Hoverable::OnEnable() {
    if (!clickable) return;
    clickable->OnHover.Add(this, &Hoverable::StartHover);
    clickable->OnUnHover.Add(this, &Hoverable::EndHover);
}

void Hoverable::OnDisable() {
    if (!clickable) return;
    clickable->OnHover.Remove(this, &Hoverable::StartHover);
    clickable->OnUnHover.Remove(this, &Hoverable::EndHover);
}
