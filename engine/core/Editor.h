#pragma once

class Component;

// The engine's editor, played by scene builders and tests: a designer has edited a component's fields.
// Runs the component's OnValidate, but only when the application plays the editor (Application::IsEditor)
// and never while the engine handles a frame or a message, so it never happens at run time.
class Editor {
public:
    static void FieldsEdited(Component& component);
};
