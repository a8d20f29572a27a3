/*
 * Makes any text fit for a one-line ASCII message. The text is consumed from the front: ASCII is
 * copied or escaped directly, a well-formed UTF-8 character becomes a code point escape, and any
 * other byte is shown on its own in hexadecimal.
 */
#include "cli/quoting.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ombrix::cli {
namespace {

constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                    '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

// Writes the highest digit first, with leading zeros: 0xe9 in 4 digits takes the shifts 12, 8, 4
// and 0 and gives "00e9".
void appendHex(std::string& out, std::uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += kHex[(value >> shift) & 0xFu];
    }
}

struct Decoded {
    std::uint32_t codePoint;
    std::size_t length;
};

// One UTF-8 character at the start of text; nothing for a byte that does not begin a well-formed
// character (an overlong form, a surrogate or a value beyond U+10FFFF included).
std::optional<Decoded> decodeUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The text must not be empty, since its first byte is read before any check of the size.
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t least = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the loop, which would otherwise read past the end of a character that was cut
    // short.
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    // The bytes C0 80 decode to 0, which is below the least value 0x80 of a two-byte form, so they
    // are refused as overlong.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return Decoded{value, length};
}

} // namespace

std::string escaped(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t characters = 0;
    while (!text.empty()) {
        // Tested only while text remains, so a text of exactly the limit is shown whole, without
        // "...".
        if (characters == limit) {
            out += "...";
            break;
        }
        ++characters;
        const auto c = static_cast<std::uint8_t>(text.front());
        if (c < 0x80) {
            text.remove_prefix(1);
            switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\'':
                out += "\\'";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\x";
                    appendHex(out, c, 2);
                } else {
                    out += static_cast<char>(c);
                }
            }
            continue;
        }
        if (const auto decoded = decodeUtf8(text)) {
            text.remove_prefix(decoded->length);
            if (decoded->codePoint <= 0xFFFF) {
                out += "\\u";
                appendHex(out, decoded->codePoint, 4);
            } else {
                out += "\\U";
                appendHex(out, decoded->codePoint, 8);
            }
            continue;
        }
        // Only one byte is dropped, so decoding resumes at the next one: E2 41 gives "\xe2" and
        // then "A".
        text.remove_prefix(1);
        out += "\\x";
        appendHex(out, c, 2);
    }
    return out;
}

std::string inQuotes(std::string_view text) {
    return "'" + escaped(text, kQuotedCharacters) + "'";
}

} // namespace ombrix::cli
