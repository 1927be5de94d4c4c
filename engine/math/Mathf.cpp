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

// Dot product of the fractional offset with one of eight lattice gradients: (1, 1), (-1, 1), (1, -1),
// (-1, -1), (1, 0), (-1, 0), (0, 1), (0, -1). Looked up rather than switched on, as the hashes are
// random and a branch on them is mispredicted half the time.
constexpr std::array<float, 8> kGradientX = {1, -1, 1, -1, 1, -1, 0, 0};
constexpr std::array<float, 8> kGradientY = {1, 1, -1, -1, 0, 0, 1, -1};

float Gradient(int hash, float x, float y) {
    return kGradientX[hash & 7] * x + kGradientY[hash & 7] * y;
}

// The x gradient at each lattice point of the row y = 0, both hashes taken: noise along that row (a
// drift's) reads one table instead of two dependent ones.
constexpr std::array<float, 257> MakeRowZeroGradients() {
    std::array<float, 257> table{};
    for (int i = 0; i < 257; ++i) table[i] = kGradientX[kPermutation[kPermutation[i]] & 7];
    return table;
}

constexpr std::array<float, 257> kRowZeroGradients = MakeRowZeroGradients();

// The lattice cell a coordinate lies in: the whole float below it and that cell's index on the 256-cell
// lattice. One conversion serves both where the float fits 32 bits (every float of 2^23 or more is whole
// already); std::floor, without the library call it costs on the baseline instruction set, only beyond.
struct Cell {
    float whole;
    int index;
};

Cell CellOf(float value) {
    if (std::fabs(value) < 8388608.0f) {
        std::int32_t truncated = static_cast<std::int32_t>(value);
        float whole = static_cast<float>(truncated);
        if (whole > value) {
            whole -= 1.0f;
            --truncated;
        }
        return {whole, truncated & 255};
    }
    const float whole = std::floor(value);
    if (std::fabs(whole) < 2147483648.0f) return {whole, static_cast<std::int32_t>(whole) & 255};
    return {whole, static_cast<int>(static_cast<std::int64_t>(whole) & 255)};
}

}  // namespace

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
    const auto [fx, ix] = CellOf(x);
    const float dx = x - fx;
    const float u = Fade(dx);
    // On the row y = 0 the y gradients meet a zero offset and the upper row has no weight.
    if (y == 0.0f) {
        const float row =
            LerpUnclamped(kRowZeroGradients[ix] * dx, kRowZeroGradients[ix + 1] * (dx - 1.0f), u);
        return Clamp01((row + 1.0f) * 0.5f);
    }
    const auto [fy, iy] = CellOf(y);
    const float dy = y - fy;
    const float v = Fade(dy);

    const int a = kPermutation[ix] + iy;
    const int b = kPermutation[ix + 1] + iy;
    const float bottom =
        LerpUnclamped(Gradient(kPermutation[a], dx, dy), Gradient(kPermutation[b], dx - 1.0f, dy), u);
    // On a lattice row (noise along one axis, y whole) the upper row has no weight.
    if (v == 0.0f) return Clamp01((bottom + 1.0f) * 0.5f);
    const float top = LerpUnclamped(Gradient(kPermutation[a + 1], dx, dy - 1.0f),
                                    Gradient(kPermutation[b + 1], dx - 1.0f, dy - 1.0f), u);
    return Clamp01((LerpUnclamped(bottom, top, v) + 1.0f) * 0.5f);
}
