/*
 * Puts a count before its noun; only exactly 1 takes the singular, so 0 does not.
 */
#pragma once

#include <string>
#include <string_view>

// "1 connection", "2 connections".
inline std::string CountText(long long count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}
