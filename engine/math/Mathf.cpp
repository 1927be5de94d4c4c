#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// A fixed shuffle of 0..255, repeated once so lookups need no wrapping; the same on every run.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 512> table{};
    std::array<int, 256> values{};
    for (int i = 0; i < 256; ++i) values[i] = i;
    std::uint32_t state = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        std::swap(values[i], values[j]);
    }
    for (int i = 0; i < 512; ++i) table[i] = static_cast<std::uint8_t>(values[i & 255]);
    return table;
}

constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product of the fractional offset with one of eight lattice gradients.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

int Mathf::RoundToInt(float value) {
    return static_cast<int>(std::nearbyint(value));
}

float Mathf::PerlinNoise(float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
    const int iy = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);

    const int a = kPermutation[ix] + iy;
    const int b = kPermutation[ix + 1] + iy;
    const float bottom =
        LerpUnclamped(Gradient(kPermutation[a], dx, dy), Gradient(kPermutation[b], dx - 1.0f, dy), u);
    const float top = LerpUnclamped(Gradient(kPermutation[a + 1], dx, dy - 1.0f),
                                    Gradient(kPermutation[b + 1], dx - 1.0f, dy - 1.0f), u);
    return Clamp01((LerpUnclamped(bottom, top, v) + 1.0f) * 0.5f);
}
