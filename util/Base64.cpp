#include "util/Base64.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace Kavu::Util {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeValues() {
    std::array<std::uint8_t, 256> values{};
    values.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return values;
}

constexpr std::array<std::uint8_t, 256> kValues = MakeValues();

std::uint8_t ValueOf(char c) {
    return kValues[static_cast<unsigned char>(c)];
}

// Where byte k of a group lies in a 32-bit word stored to memory as is; the fourth byte flags a bad
// symbol.
constexpr int ByteShift(int k) {
    return std::endian::native == std::endian::little ? 8 * k : 24 - 8 * k;
}
constexpr std::uint32_t kBadSymbol = 1u << ByteShift(3);

// One table per place in a group of four symbols: each gives that symbol's bits already at their place
// among the group's three bytes, so that a group is four lookups, three ORs and one store.
using GroupTable = std::array<std::uint32_t, 256>;

constexpr GroupTable MakeGroupTable(int place) {
    GroupTable table{};
    for (std::size_t c = 0; c < 256; ++c) {
        const std::uint32_t value = kValues[c];
        if (value == kInvalid) {
            table[c] = kBadSymbol;
            continue;
        }
        // The group's 24 bits, high byte first, with this symbol alone set.
        const std::uint32_t bits = value << (18 - 6 * place);
        std::uint32_t placed = 0;
        for (int k = 0; k < 3; ++k) placed |= (bits >> (16 - 8 * k) & 0xFF) << ByteShift(k);
        table[c] = placed;
    }
    return table;
}

constexpr std::array<GroupTable, 4> kGroupTables = {MakeGroupTable(0), MakeGroupTable(1), MakeGroupTable(2),
                                                    MakeGroupTable(3)};

}  // namespace

std::optional<std::size_t> Base64::Decode(std::string_view text, std::span<std::uint8_t> out) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t size = MaxDecodedSize(text.size()) - padding;
    if (size > out.size()) return std::nullopt;
    if (text.empty()) return 0;

    // Every group but the last has four symbols and stores a whole word: its fourth byte lands where the
    // next group writes, and the last group writes at least one byte, so the store stays within out.
    std::size_t written = 0;
    const std::size_t last = text.size() - 4;
    const auto* symbols = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < last; at += 4, written += 3) {
        const std::uint32_t word = kGroupTables[0][symbols[at]] | kGroupTables[1][symbols[at + 1]] |
                                   kGroupTables[2][symbols[at + 2]] | kGroupTables[3][symbols[at + 3]];
        if (word & kBadSymbol) return std::nullopt;
        std::memcpy(out.data() + written, &word, sizeof word);
    }
    const std::size_t lastSymbols = 4 - padding;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint32_t value = i < lastSymbols ? ValueOf(text[last + i]) : 0;
        if (value == kInvalid) return std::nullopt;
        group = group << 6 | value;
    }
    for (std::size_t i = 0; i + 1 < lastSymbols; ++i)
        out[written++] = static_cast<std::uint8_t>(group >> (16 - 8 * i));
    return written;
}

bool Base64::Decode(std::string_view text, std::vector<std::uint8_t>& out) {
    out.resize(MaxDecodedSize(text.size()));
    const std::optional<std::size_t> size = Decode(text, std::span<std::uint8_t>(out));
    out.resize(size.value_or(0));
    return size.has_value();
}

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    EncodeAppend(bytes, text);
    return text;
}

void Base64::EncodeAppend(std::span<const std::uint8_t> bytes, std::string& out) {
    out.reserve(out.size() + EncodedSize(bytes.size()));
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i) group = group << 8 | (i < count ? bytes[at + i] : 0u);
        for (std::size_t i = 0; i < 4; ++i) out += i <= count ? kAlphabet[group >> (18 - 6 * i) & 0x3F] : '=';
    }
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    if (!Decode(text, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace Kavu::Util
