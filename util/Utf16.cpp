/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Each direction has one template loop
 * that asks a callable what to do with invalid input: kReplace supplies U+FFFD and the loop goes
 * on, kRefuse returns kInvalid and the loop ends with false. The public conversions choose the
 * callable, and Write and Read use the replacing ones for fixed buffers.
 */
#include "util/Utf16.h"

#include <algorithm>
#include <cstdint>

namespace Kavu::Util {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Never a code point: what the decoder returns for invalid input, for the caller to replace or refuse.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the code point at text[at] and advances at past it; kInvalid for an invalid sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    // The caller must ensure at < text.size(). At least one byte is consumed even for invalid
    // input, so the calling loop always advances.
    const auto lead = static_cast<std::uint8_t>(text[at++]);
    if (lead < 0x80) return lead;
    int continuation;
    char32_t point;
    char32_t smallest;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3, point = lead & 0x07, smallest = 0x10000;
    } else {
        return kInvalid;
    }
    for (int i = 0; i < continuation; ++i) {
        // The offending byte is not consumed and starts the next sequence: E2 82 41 gives one
        // invalid result, then "A".
        if (at >= text.size() || (static_cast<std::uint8_t>(text[at]) & 0xC0) != 0x80) return kInvalid;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        point = (point << 6) | (static_cast<std::uint8_t>(text[at++]) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // A value below smallest was written with more bytes than it needs: C0 AF decodes to 0x2F,
    // under 0x80, and is refused.
    return point < smallest || point > 0x10FFFF || surrogate ? kInvalid : point;
}

// Converts the whole text, calling invalid() for each invalid sequence or unpaired surrogate: it returns
// the code point to write instead, or kInvalid to stop there.
template <class Invalid>
bool AppendUtf16(std::string_view text, std::u16string& out, Invalid invalid) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = NextCodePoint(text, at);
        if (point == kInvalid && (point = invalid()) == kInvalid) return false;
        if (point < 0x10000) {
            out += static_cast<char16_t>(point);
        } else {
            // The 20 bits above 0x10000 are split in halves: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return true;
}

// Does not check the point, so callers must have dealt with kInvalid and lone surrogates before.
void AppendUtf8(char32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

template <class Invalid>
bool AppendUtf8(std::u16string_view text, std::string& out, Invalid invalid) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            AppendUtf8(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00),
                       out);
            // The low half is used up as well; without this step it would be met again as
            // unpaired.
            ++at;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            const char32_t point = invalid();
            if (point == kInvalid) return false;
            AppendUtf8(point, out);
        } else {
            AppendUtf8(unit, out);
        }
    }
    return true;
}

constexpr auto kReplace = [] { return kReplacement; };
constexpr auto kRefuse = [] { return kInvalid; };

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no UTF-8 sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    AppendUtf16(text, out, kReplace);
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a lower bound: one unit can take three bytes, so the string may still grow.
    out.reserve(text.size());
    AppendUtf8(text, out, kReplace);
    return out;
}

bool Utf16::FromUtf8Exactly(std::string_view text, std::u16string& out) {
    out.clear();
    return AppendUtf16(text, out, kRefuse);
}

bool Utf16::ToUtf8Exactly(std::u16string_view text, std::string& out) {
    out.clear();
    return AppendUtf8(text, out, kRefuse);
}

void Utf16::Write(std::string_view text, std::span<char16_t> buffer) {
    // There is no room even for the terminator, and size() - 1 below would wrap around.
    if (buffer.empty()) return;
    const std::u16string wide = FromUtf8(text);
    std::size_t length = std::min(wide.size(), buffer.size() - 1);
    // Applies only when the text is cut: U+1F600 into a buffer of two units would leave D83D
    // alone, so length drops to 0 and only the zero is written.
    if (length > 0 && length < wide.size() && IsHighSurrogate(wide[length - 1])) --length;
    std::copy_n(wide.begin(), length, buffer.begin());
    buffer[length] = u'\0';
}

std::string Utf16::Read(std::span<const char16_t> buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
    return ToUtf8(std::u16string_view(buffer.data(), static_cast<std::size_t>(end - buffer.begin())));
}

}  // namespace Kavu::Util
