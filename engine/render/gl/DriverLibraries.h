#pragma once

// Mesa keeps driver-wide state, made once per process, in its driver's globals, and an OpenGL context's
// owner (EGL, or the window library) unloads the driver when it is done: leak checkers would then see that
// state as lost. Once a context exists, KeepLoaded keeps every library loaded by then mapped.
class DriverLibraries {
public:
    DriverLibraries() = delete;

    static void KeepLoaded();
};
