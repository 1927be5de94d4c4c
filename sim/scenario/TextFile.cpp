#include "sim/scenario/TextFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace Kavu::Sim {

std::string TextFile::Read(const std::filesystem::path& file) {
    // A directory opens as an empty stream, and /dev/null reads as an empty file: neither is one.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        if (!std::filesystem::exists(file, error)) throw std::runtime_error("no such file: " + file.string());
        throw std::runtime_error("not a regular file: " + file.string());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TextFile::Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // What stays in the stream's buffer is written, or fails, only as it closes.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace Kavu::Sim
