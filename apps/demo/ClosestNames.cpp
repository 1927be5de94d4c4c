/*
 * Ranks candidate names by edit distance to a given one, so that a mistyped name can be answered
 * with near matches. To measures each candidate with Distance, sorts by the result and returns the
 * first few in their original spelling. Neither keeps anything between calls.
 */
#include "apps/demo/ClosestNames.h"

#include <algorithm>
#include <numeric>

#include "util/AsciiCase.h"

std::size_t ClosestNames::Distance(std::string_view a, std::string_view b) {
    const std::string from = Kavu::Util::LowerAscii(a);
    const std::string to = Kavu::Util::LowerAscii(b);
    // One row of the edit-distance table at a time.
    std::vector<std::size_t> row(to.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= from.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t above = row[j];
            // row[j] still holds the row before, row[j - 1] already this one, and diagonal the
            // earlier row's j - 1, overwritten a step ago. "tap" against "Top" ends at 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

std::vector<std::string> ClosestNames::To(std::string_view name, const std::vector<std::string>& names,
                                          std::size_t count) {
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const std::string& candidate : names) ranked.emplace_back(Distance(name, candidate), candidate);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> closest;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) closest.push_back(ranked[i].second);
    return closest;
}
