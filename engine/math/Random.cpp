#include "engine/math/Random.h"

#include <cmath>
#include <cstdint>
#include <mutex>
#include <random>

#include "engine/math/Mathf.h"

namespace {

// Xorshift128: small, fast and the same sequence on every platform for a given seed.
class Generator {
public:
    Generator() { Seed(std::random_device{}()); }

    void Seed(std::uint32_t seed) {
        std::lock_guard lock(_mutex);
        // Spread the seed over the state with a linear congruential step; the state must not be all zero.
        _state[0] = seed;
        for (int i = 1; i < 4; ++i) _state[i] = 1812433253u * (_state[i - 1] ^ (_state[i - 1] >> 30)) + i;
        if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = 1;
    }

    std::uint32_t Next() {
        std::lock_guard lock(_mutex);
        std::uint32_t t = _state[0] ^ (_state[0] << 11);
        _state[0] = _state[1];
        _state[1] = _state[2];
        _state[2] = _state[3];
        _state[3] = _state[3] ^ (_state[3] >> 19) ^ t ^ (t >> 8);
        return _state[3];
    }

private:
    std::mutex _mutex;
    std::uint32_t _state[4] = {};
};

Generator& Global() {
    static Generator generator;
    return generator;
}

}  // namespace

void Random::InitState(int seed) {
    Global().Seed(static_cast<std::uint32_t>(seed));
}

float Random::value() {
    constexpr std::uint32_t mask = (1u << 23) - 1;
    return static_cast<float>(Global().Next() & mask) / static_cast<float>(mask);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t offset = (static_cast<std::uint64_t>(Global().Next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

Vector2 Random::insideUnitCircle() {
    // The square root keeps the density even over the area rather than along the radius.
    const float radius = std::sqrt(value());
    const float angle = value() * 2.0f * Mathf::PI;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}
