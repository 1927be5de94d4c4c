#pragma once

// Repetitions of every engine benchmark, for a steady median.
constexpr int kEngineRepetitions = 15;
