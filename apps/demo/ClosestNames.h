#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The names nearest to one that matches none, for a message that says what was meant: by the fewest
// letters to add, drop or change, case aside; ties in the order given.
class ClosestNames {
public:
    static std::vector<std::string> To(std::string_view name, const std::vector<std::string>& names,
                                       std::size_t count = 3);
    // Between two names, case aside.
    static std::size_t Distance(std::string_view a, std::string_view b);
};
