#pragma once

// Text helpers shared by the planning code: label matching, value texts for the reasons of
// refusals, and the range texts that the checks and the plan readers both give.

#include "core/float_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ombrix::plan_text {

/// ASCII letters compared without regard to case, so "ntsc" and "2tb" read as users mean them.
inline bool sameLabel(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

/// The shortest text that reads back to the same double.
inline std::string shortest(double value) {
    std::array<char, 32> buffer{};
    const auto result = float_text::toChars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

/// The text with bytes outside printable ASCII written as \xNN, cut after `longest` bytes with
/// "..." so that a message stays one readable line.
inline std::string printable(std::string_view text, std::size_t longest,
                             bool escapeQuotes = false) {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == longest) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (escapeQuotes && (byte == '"' || byte == '\\')) {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += hex[byte >> 4U];
            out += hex[byte & 0xfU];
        }
    }
    return out;
}

/// A text as a message quotes it: in double quotes, with quotes and backslashes escaped as well,
/// and cut after 40 bytes.
inline std::string quoted(std::string_view text, std::size_t longest = 40) {
    return "\"" + printable(text, longest, true) + "\"";
}

/// "wants <what>, found <found>".
inline std::string wants(std::string_view what, std::string_view found) {
    return "wants " + std::string(what) + ", found " + std::string(found);
}

/// "a whole number from <low> to <high>".
inline std::string wholeFromTo(std::int64_t low, std::int64_t high) {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

/// "a whole number of <low> or more".
inline std::string wholeAtLeast(std::int64_t low) {
    return "a whole number of " + std::to_string(low) + " or more";
}

/// True when the bytes are well-formed UTF-8: no stray continuation bytes, overlong forms,
/// surrogates or code points beyond U+10FFFF.
inline bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        unsigned low = 0x80;
        unsigned high = 0xbf;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Only the first continuation byte has the narrower range.
            const unsigned lowest = k == 1 ? low : 0x80;
            const unsigned highest = k == 1 ? high : 0xbf;
            if (next < lowest || next > highest) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

/// What an array size wants: "a whole number of 3 or more for raid5", or of 1 or more when the
/// level sets no minimum of its own.
inline std::string arraySizeWanted(std::int32_t minimum, std::string_view raidName) {
    if (minimum <= 1) {
        return wholeAtLeast(1);
    }
    return wholeAtLeast(minimum) + " for " + std::string(raidName);
}

// The ranges of the plan fields come from core/plan_fields.h (rangeText). These three are the
// window's until it reads that table; a test holds them to it.
inline constexpr std::string_view kGroupKbpsRange = "a number above 0 and at most 32768";
inline constexpr std::string_view kHoursPerDayRange = "a number above 0 and at most 24";
inline constexpr std::string_view kActivityRange = "a number above 0 and at most 100";
inline constexpr std::string_view kPositiveTime =
    "days and hours that make a recording time above 0";
inline constexpr std::string_view kDriveSize =
    "a drive size in whole GB, such as \"750GB\" or \"1.2TB\"";

} // namespace ombrix::plan_text
