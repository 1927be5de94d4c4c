/*
 * Answers each step with one notification holding a copy of the payload fixed at construction; the
 * span's bounds stay unnamed because the answer does not depend on them.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "sim/devices/UpdateSource.h"

namespace Kavu::Sim {

// The same payload in every tick.
class RepeatingSource : public UpdateSource {
public:
    explicit RepeatingSource(std::vector<std::uint8_t> payload) : _payload(std::move(payload)) {}

    SourceStep Step(std::chrono::microseconds, std::chrono::microseconds) override {
        return {.notifications = {_payload}};
    }

private:
    const std::vector<std::uint8_t> _payload;
};

}  // namespace Kavu::Sim
