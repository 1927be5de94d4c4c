#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Kavu::Sim {

// Whole-file reads and writes for the simulator's text formats; failures throw std::runtime_error.
class TextFile {
public:
    static std::string Read(const std::filesystem::path& file);
    static void Write(const std::filesystem::path& file, std::string_view text);
};

}  // namespace Kavu::Sim
