/*
 * Converts between bytes and padded Base64 text, four symbols for three bytes. The span form of
 * Decode does the checking and decoding; the vector form sizes its buffer and calls it, and the
 * optional form calls the vector one. Encode likewise rests on EncodeAppend. Symbols are looked up
 * in a table built at compile time from the alphabet.
 */
#include "util/Base64.h"

#include <algorithm>
#include <array>

namespace Kavu::Util {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Symbol values run from 0 to 63, so only this marker has bit 0x80 set; the test on the OR of four
// values relies on that.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeValues() {
    std::array<std::uint8_t, 256> values{};
    values.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return values;
}

constexpr std::array<std::uint8_t, 256> kValues = MakeValues();

// The cast keeps bytes above 0x7F from becoming negative indexes where char is signed.
std::uint8_t ValueOf(char c) {
    return kValues[static_cast<unsigned char>(c)];
}

}  // namespace

std::optional<std::size_t> Base64::Decode(std::string_view text, std::span<std::uint8_t> out) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // A non-empty text has at least four characters here, so the one before the last exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t size = MaxDecodedSize(text.size()) - padding;
    // Checked before the first write, so a span that is too small stays untouched. A bad symbol is
    // found only on the way, when earlier groups may already be written.
    if (size > out.size()) return std::nullopt;
    // Must come before last is computed, as 0 - 4 would wrap around.
    if (text.empty()) return 0;

    // Every group but the last has four symbols; an invalid one sets the high bit of the OR.
    std::size_t written = 0;
    const std::size_t last = text.size() - 4;
    for (std::size_t at = 0; at < last; at += 4) {
        const std::uint32_t a = ValueOf(text[at]), b = ValueOf(text[at + 1]), c = ValueOf(text[at + 2]),
                            d = ValueOf(text[at + 3]);
        if ((a | b | c | d) & 0x80) return std::nullopt;
        // "AAEC" has the values 0, 0, 4, 2, which make 0x000102 and so the bytes 00 01 02.
        const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
        out[written++] = static_cast<std::uint8_t>(group >> 16);
        out[written++] = static_cast<std::uint8_t>(group >> 8);
        out[written++] = static_cast<std::uint8_t>(group);
    }
    const std::size_t symbols = 4 - padding;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Only the counted padding is taken as zero bits; any other "=" in the last group has no
        // value and is refused.
        const std::uint32_t value = i < symbols ? ValueOf(text[last + i]) : 0;
        if (value == kInvalid) return std::nullopt;
        group = group << 6 | value;
    }
    // Writes one byte fewer than there are symbols: "AQ==" has two and gives one byte.
    for (std::size_t i = 0; i + 1 < symbols; ++i)
        out[written++] = static_cast<std::uint8_t>(group >> (16 - 8 * i));
    return written;
}

bool Base64::Decode(std::string_view text, std::vector<std::uint8_t>& out) {
    // Takes the upper bound first and cuts to the real size after decoding, or to nothing on
    // failure.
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
        // A group of count bytes needs count + 1 symbols and "=" for the rest: the single byte
        // 0x01 makes 0x010000, whose first two values 0 and 16 give "AQ==".
        for (std::size_t i = 0; i < 4; ++i) out += i <= count ? kAlphabet[group >> (18 - 6 * i) & 0x3F] : '=';
    }
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    if (!Decode(text, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace Kavu::Util
