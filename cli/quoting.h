#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ombrix::cli {

/// How many characters of a text a message quotes before it cuts the text.
inline constexpr std::size_t kQuotedCharacters = 40;

/// The text as plain ASCII on one line, escaped as inQuotes() escapes it, cut after the given
/// number of characters with "..." added.
std::string escaped(std::string_view text, std::size_t characters);

/// The text in single quotes, as plain ASCII on one line: a line break, tab or other control
/// character, every character beyond ASCII and every byte that is not UTF-8 is shown as an escape
/// (\n, \t, \x01, \u00e9, \xff), and a backslash or quote inside as \\ or \'. A text of more than
/// kQuotedCharacters characters is cut there and ends in "...".
std::string inQuotes(std::string_view text);

} // namespace ombrix::cli
