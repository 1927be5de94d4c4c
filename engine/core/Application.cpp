/*
 * Keeps two process-wide settings in separate atomics, so threads may read and set them freely;
 * changing both is not one step, and a reader may see one new and one old.
 */
#include "engine/core/Application.h"

#include <atomic>

namespace {
std::atomic<bool> g_isEditor{false};
std::atomic<RuntimePlatform> g_platform{RuntimePlatform::Android};
}  // namespace

bool Application::IsEditor() {
    return g_isEditor.load();
}
void Application::SetIsEditor(bool isEditor) {
    g_isEditor.store(isEditor);
}
RuntimePlatform Application::Platform() {
    return g_platform.load();
}
void Application::SetPlatform(RuntimePlatform platform) {
    g_platform.store(platform);
}
