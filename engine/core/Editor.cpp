/*
 * Runs a component's validation hook after an edit, logging what it throws, unless the component
 * is already being destroyed.
 */
#include "engine/core/Editor.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLog.h"

void Editor::FieldsEdited(Component& component) {
    if (!Application::IsEditor() || component._destroyRequested) return;
    if (component.Object().GetEngine().IsHandling()) return;
    EngineLog::Guard([&] { component.OnValidate(); });
}
