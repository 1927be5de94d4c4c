/*
 * Derives the renderer's thread count from the process's affinity mask.
 */
#include "engine/render/gl/RenderThreads.h"

#include <sched.h>

#include <cstdlib>
#include <string>

void RenderThreads::Choose() {
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return;
    // Four allowed cores give 3, twelve give 8.
    setenv("LP_NUM_THREADS", std::to_string(ForCores(CPU_COUNT(&cores))).c_str(), 0);
}
