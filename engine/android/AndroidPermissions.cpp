/*
 * Keeps an answer and a request count per permission name in one process-wide table behind a
 * mutex, and derives from the two whether a permission holds. Requesting and setting an answer
 * create missing entries, while the two readers leave the table as it is.
 */
#include "engine/android/AndroidPermissions.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct PermissionState {
    AndroidPermissions::Answer answer = AndroidPermissions::Answer::Granted;
    int requests = 0;
};

// Permissions are asked on the main thread and may be read from timer threads.
struct Permissions {
    std::mutex mutex;
    std::map<std::string, PermissionState, std::less<>> states;
};

Permissions& ThePermissions() {
    static Permissions permissions;
    return permissions;
}

}  // namespace

bool AndroidPermissions::HasUserAuthorizedPermission(std::string_view permission) {
    Permissions& permissions = ThePermissions();
    std::lock_guard lock(permissions.mutex);
    const auto found = permissions.states.find(permission);
    // A name without an entry counts as granted, the same as the default answer of a fresh entry.
    if (found == permissions.states.end()) return true;
    const PermissionState& state = found->second;
    return state.answer == Answer::Granted ||
           (state.answer == Answer::GrantedOnRequest && state.requests > 0);
}

void AndroidPermissions::RequestUserPermission(std::string_view permission) {
    Permissions& permissions = ThePermissions();
    std::lock_guard lock(permissions.mutex);
    auto found = permissions.states.find(permission);
    if (found == permissions.states.end())
        found = permissions.states.emplace(std::string(permission), PermissionState{}).first;
    // Requests are counted whatever the answer is, Denied included.
    ++found->second.requests;
}

int AndroidPermissions::RequestCount(std::string_view permission) {
    Permissions& permissions = ThePermissions();
    std::lock_guard lock(permissions.mutex);
    const auto found = permissions.states.find(permission);
    return found == permissions.states.end() ? 0 : found->second.requests;
}

void AndroidPermissions::SetAnswer(std::string permission, Answer answer) {
    Permissions& permissions = ThePermissions();
    std::lock_guard lock(permissions.mutex);
    // The count is kept: after one earlier request, switching to GrantedOnRequest makes the
    // permission hold at once, since 1 > 0.
    permissions.states[std::move(permission)].answer = answer;
}
