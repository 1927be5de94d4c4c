#pragma once

// How many threads Mesa's software renderer draws with, chosen before the first OpenGL context is made:
// by itself it starts one per core the machine has, however few of them this process may run on (under
// taskset, or in a container), and they then take turns with the main thread. A count set in
// LP_NUM_THREADS is left as it is.
class RenderThreads {
public:
    RenderThreads() = delete;

    // The renderer's threads beside the main thread, for cpus cores this process may run on: one core
    // stays with the main thread, and past kMost more threads only wait on one another.
    static constexpr int kMost = 8;
    static constexpr int ForCores(int cpus) { return cpus <= 1 ? 0 : (cpus - 1 < kMost ? cpus - 1 : kMost); }

    // Sets LP_NUM_THREADS for the cores of this process, unless it is set already. Before any thread
    // that reads the environment starts drawing.
    static void Choose();
};
