#pragma once

#include "engine/core/RuntimePlatform.h"

// Settings of the stand-in: whether it plays the engine's editor, and on which platform it runs.
// Defaults to the headset build: Android, not the editor.
class Application {
public:
    static bool IsEditor();
    static void SetIsEditor(bool isEditor);
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
};
