#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/client/transport/Callback.h"

namespace Kavu {

// One characteristic to subscribe to, and the callback that receives its notifications once the
// connection is accepted. UUIDs are compared exactly with the strings the backend reports.
struct Subscription {
    using DataCallback = std::function<void(Bytes)>;

    Subscription(std::string _service, std::string _characteristic, DataCallback _callback)
        : service(std::move(_service)),
          characteristic(std::move(_characteristic)),
          callback(std::move(_callback)) {}

    std::string service;
    std::string characteristic;
    DataCallback callback;
};

// The list is shared, not copied, between its creator, the connector and every connection; null reads as
// an empty list.
using SubscriptionList = std::shared_ptr<const std::vector<Subscription>>;

}  // namespace Kavu
