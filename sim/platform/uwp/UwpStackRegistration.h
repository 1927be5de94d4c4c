#pragma once

#include <memory>

#include "sim/platform/uwp/UwpStackStandIn.h"
#include "sim/radio/Radio.h"

namespace Kavu::Sim {

// Puts a UWP stack stand-in on the radio and registers it as the platform's stack while it lives.
class UwpStackRegistration {
public:
    explicit UwpStackRegistration(std::shared_ptr<Radio> radio);
    ~UwpStackRegistration();
    UwpStackRegistration(const UwpStackRegistration&) = delete;
    UwpStackRegistration& operator=(const UwpStackRegistration&) = delete;

    UwpStackStandIn& Stack() const { return *_stack; }

private:
    const std::shared_ptr<UwpStackStandIn> _stack;
};

}  // namespace Kavu::Sim
