/*
 * Checks how arbitrary bytes are turned into printable ASCII on one line for use in messages.
 * inQuotes adds single quotes and cuts after 40 characters, while escaped takes the limit as an
 * argument and adds no quotes.
 */
#include "cli/quoting.h"

#include <gtest/gtest.h>

#include <string>

namespace ombrix::cli {
namespace {

// The text is a std::string because one case contains a zero byte and needs an explicit length.
struct QuoteCase {
    const char* name;
    std::string text;
    const char* shown;
};

class Quoting : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(Quoting, ShowsThePlainAsciiOneLineForm) {
    EXPECT_EQ(inQuotes(GetParam().text), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Quoting, ::testing::Values(
    QuoteCase{"plain", "500GB", "'500GB'"},
    QuoteCase{"empty", "", "''"},
    QuoteCase{"blanks_kept", " 1 2 ", "' 1 2 '"},
    QuoteCase{"line_breaks_and_tab", "a\nb\r\tc", "'a\\nb\\r\\tc'"},
    QuoteCase{"nul_and_escape_and_delete", std::string("\0\x1b\x7f", 3), "'\\x00\\x1b\\x7f'"},
    QuoteCase{"quote_and_backslash", "it's \\n", "'it\\'s \\\\n'"},
    QuoteCase{"two_byte_character", "\xc3\xa9", "'\\u00e9'"},
    QuoteCase{"line_separator", "\xe2\x80\xa8", "'\\u2028'"},
    QuoteCase{"direction_override", "\xe2\x80\xae", "'\\u202e'"},
    QuoteCase{"four_byte_character", "\xf0\x9f\x98\x80", "'\\U0001f600'"},
    QuoteCase{"c1_control", "\xc2\x85", "'\\u0085'"},
    QuoteCase{"stray_continuation_byte", "\x80", "'\\x80'"},
    QuoteCase{"overlong_slash", "\xc0\xaf", "'\\xc0\\xaf'"},
    QuoteCase{"surrogate", "\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
    QuoteCase{"beyond_unicode", "\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
    QuoteCase{"cut_short_sequence", "\xe2\x80", "'\\xe2\\x80'"},
    QuoteCase{"forty_characters_whole", std::string(40, 'a'), "'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'"},
    QuoteCase{"forty_one_characters_cut", std::string(41, 'a'), "'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...'"},
    // The cut counts characters, not bytes or escapes, and never splits one.
    QuoteCase{"cut_between_characters", std::string(39, 'a') + "\xc3\xa9\xc3\xa9",
              "'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\u00e9...'"},
    QuoteCase{"cut_between_escapes", std::string(50, '\n'),
              "'\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n...'"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(Escaping, CutsAtTheGivenNumberOfCharacters) {
    // The newline is the fourth character, so a limit of 3 drops it and adds the dots.
    EXPECT_EQ(escaped("abc\n", 3), "abc...");
    // An escape counts as one character, and text that just fits gets no dots.
    EXPECT_EQ(escaped("abc\n", 4), "abc\\n");
    EXPECT_EQ(escaped("", 0), "");
}

} // namespace
} // namespace ombrix::cli
