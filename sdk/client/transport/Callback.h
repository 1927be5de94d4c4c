#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

// Callbacks the backend operations take. String arguments are views valid for the call only; byte arrays
// are spans valid for the call only, so dispatching a message copies nothing.
template <class... Args>
using Callback = std::function<void(Args...)>;

using Bytes = std::span<const std::uint8_t>;

// What the receiver stores: a shared reference to the caller's function object, so that dispatch can
// take it out under the receiver's lock without copying the function itself.
template <class... Args>
using SharedCallback = std::shared_ptr<const Callback<Args...>>;

template <class... Args>
SharedCallback<Args...> Share(Callback<Args...> callback) {
    if (!callback) return nullptr;
    return std::make_shared<const Callback<Args...>>(std::move(callback));
}

// Calls a stored callback if it is set.
template <class... Args, class... Passed>
void Call(const SharedCallback<Args...>& callback, Passed&&... args) {
    if (callback && *callback) (*callback)(std::forward<Passed>(args)...);
}
