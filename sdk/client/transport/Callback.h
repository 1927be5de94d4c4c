#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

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

// The same for a lambda or other function object, naming the argument types: Share<std::string_view>(lambda).
template <class... Args, class Function>
requires(!std::is_same_v<std::decay_t<Function>, Callback<Args...>> &&
         std::is_invocable_v<Function&, Args...>) SharedCallback<Args...> Share(Function function) {
    return Share(Callback<Args...>(std::move(function)));
}

// How the receiver keeps the callbacks of one kind of message per device address and characteristic.
template <class... Args>
using CallbacksByCharacteristic = std::map<std::string, SharedCallback<Args...>, std::less<>>;
template <class... Args>
using CallbacksByAddress = std::map<std::string, CallbacksByCharacteristic<Args...>, std::less<>>;

// The callback stored under address and characteristic, or null. The caller holds the receiver lock.
template <class... Args>
SharedCallback<Args...> FindCallback(const CallbacksByAddress<Args...>& map, std::string_view address,
                                     std::string_view characteristic) {
    const auto device = map.find(address);
    if (device == map.end()) return nullptr;
    const auto entry = device->second.find(characteristic);
    return entry == device->second.end() ? nullptr : entry->second;
}

// Calls a stored callback if it is set.
template <class... Args, class... Passed>
void Call(const SharedCallback<Args...>& callback, Passed&&... args) {
    if (callback && *callback) (*callback)(std::forward<Passed>(args)...);
}
