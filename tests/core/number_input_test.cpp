/*
 * Checks how a typed field text becomes a number: parseFieldInteger for 32-bit whole numbers and
 * parseFieldReal for doubles. A row of the two tables holds a name, the text and either the value
 * wanted or the reason for the refusal; reads and refused build the rows, caseName turns a row's
 * name into a test name, and one parameterized test per kind compares the outcome. Blanks around a
 * number are accepted, but tabs and line ends are not. A last test switches the process to a
 * German locale and back, to show that a decimal point keeps its meaning there.
 */
#include "core/number_input.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace ombrix {
namespace {

using E = NumberInputError;

/// One field text: the value it reads as, or the reason it does not read.
template <typename T>
struct Case {
    // GoogleTest takes only letters, digits and underscores in a parameter's test name and wants
    // the names unique within an instantiation, so two rows of a table may not share a name.
    const char* name;
    std::string_view text;
    std::optional<T> value;
    E error = E::Malformed; ///< only when there is no value
};

// T comes from the value given, so 30 makes a row for std::int32_t and 23.0 one for double. The
// error stays at its default, which the tests do not look at when a value is present.
template <typename T>
Case<T> reads(const char* name, std::string_view text, T value) {
    return {name, text, value};
}

// T has to be written out at the call, since neither the text nor the error tells which of the two
// tables the row belongs to.
template <typename T>
Case<T> refused(const char* name, std::string_view text, E error) {
    return {name, text, std::nullopt, error};
}

template <typename T>
std::string caseName(const ::testing::TestParamInfo<Case<T>>& info) {
    std::string name = info.param.name;
    // "full-width digit" becomes full_width_digit. Other characters that GoogleTest refuses in
    // names are left as they are, so a row's name may hold only letters, digits, blanks, hyphens
    // and underscores.
    for (char& c : name) {
        if (c == ' ' || c == '-') {
            c = '_';
        }
    }
    return name;
}

using IntegerCase = Case<std::int32_t>;
using RealCase = Case<double>;

class FieldInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(FieldInteger, ReadsOrGivesTheReason) {
    const IntegerCase& c = GetParam();
    const auto result = parseFieldInteger(c.text);
    // Stops the test here when one side has a value and the other does not, so that the
    // dereference and the comparison of errors below meet only matching outcomes.
    ASSERT_EQ(result.value.has_value(), c.value.has_value());
    EXPECT_EQ(static_cast<bool>(result), c.value.has_value());
    if (c.value) {
        EXPECT_EQ(*result.value, *c.value);
    } else {
        EXPECT_EQ(result.error, c.error);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FieldInteger, ::testing::Values(
    reads("plain", "30", 30),
    reads("blanks around", "  30 ", 30),
    reads("plus sign", "+4", 4),
    reads("minus sign", "-1", -1),
    reads("leading zeros", "007", 7),
    reads("largest", "2147483647", 2147483647),
    reads("smallest", "-2147483648", INT32_MIN),
    refused<std::int32_t>("empty", "", E::Empty),
    refused<std::int32_t>("only blanks", "   ", E::Empty),
    refused<std::int32_t>("one past largest", "2147483648", E::OutOfRange),
    refused<std::int32_t>("one past smallest", "-2147483649", E::OutOfRange),
    refused<std::int32_t>("letters", "abc", E::Malformed),
    refused<std::int32_t>("sign only", "-", E::Malformed),
    refused<std::int32_t>("two signs", "+-3", E::Malformed),
    refused<std::int32_t>("blank after sign", "- 3", E::Malformed),
    refused<std::int32_t>("decimal part", "2.0", E::Malformed),
    refused<std::int32_t>("exponent", "1e3", E::Malformed),
    refused<std::int32_t>("hexadecimal", "0x10", E::Malformed),
    refused<std::int32_t>("thousands comma", "1,000", E::Malformed),
    refused<std::int32_t>("inner blank", "1 000", E::Malformed),
    refused<std::int32_t>("trailing word", "5 days", E::Malformed),
    refused<std::int32_t>("tab around", "\t5", E::Malformed),
    refused<std::int32_t>("newline after", "5\n", E::Malformed),
    refused<std::int32_t>("nul inside", std::string_view("5\0" "1", 3), E::Malformed)),
    caseName<std::int32_t>);
// clang-format on

class FieldReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(FieldReal, ReadsOrGivesTheReason) {
    const RealCase& c = GetParam();
    const auto result = parseFieldReal(c.text);
    ASSERT_EQ(result.value.has_value(), c.value.has_value());
    EXPECT_EQ(static_cast<bool>(result), c.value.has_value());
    if (c.value) {
        // To the bit, so that a sign or the last digit of the nearest double counts.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*result.value),
                  std::bit_cast<std::uint64_t>(*c.value))
            << *result.value;
    } else {
        EXPECT_EQ(result.error, c.error);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FieldReal, ::testing::Values(
    reads("whole", "23", 23.0),
    reads("decimal", "23.5", 23.5),
    reads("point first", ".5", 0.5),
    reads("point last", "5.", 5.0),
    reads("blanks and sign", " +2048 ", 2048.0),
    reads("negative", "-1", -1.0),
    reads("negative zero", "-0", -0.0),
    reads("exponent", "2.5e3", 2500.0),
    reads("negative exponent", "25E-1", 2.5),
    reads("zero with exponent", "0e999999", 0.0),
    reads("nearest double", "0.1", 0.1),
    reads("largest double", "1.7976931348623157e308", 1.7976931348623157e308),
    refused<double>("empty", "", E::Empty),
    refused<double>("only blanks", "  ", E::Empty),
    refused<double>("overflow", "1e400", E::OutOfRange),
    refused<double>("negative overflow", "-1e400", E::OutOfRange),
    refused<double>("underflow", "1e-400", E::OutOfRange),
    refused<double>("comma decimal", "1,5", E::Malformed),
    refused<double>("point alone", ".", E::Malformed),
    refused<double>("exponent without digits", "1e", E::Malformed),
    refused<double>("exponent without mantissa", "e5", E::Malformed),
    refused<double>("inf", "inf", E::Malformed),
    refused<double>("infinity", "-infinity", E::Malformed),
    refused<double>("nan", "nan", E::Malformed),
    refused<double>("hexadecimal", "0x1p3", E::Malformed),
    refused<double>("two points", "1.2.3", E::Malformed),
    // U+FF15 FULLWIDTH DIGIT FIVE and U+0665 ARABIC-INDIC DIGIT FIVE, in UTF-8.
    refused<double>("full-width digit", "\xEF\xBC\x95", E::Malformed),
    refused<double>("arabic-indic digit", "\xD9\xA5", E::Malformed)),
    caseName<double>);
// clang-format on

// A locale with a decimal comma must not change what a point means, nor admit the comma. The test
// command builds the German locale into the build folder and names it in LOCPATH.
TEST(FieldRealLocale, IgnoresTheProcessLocale) {
    // Copied into a string because a later call of setlocale may overwrite the text it returned,
    // and the name is needed again to restore the locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "no German locale: run the test through CTest, which builds it (LOCPATH="
        << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "unset") << ")";
    // The C library itself now reads a comma, so the locale is really in force.
    const double cReads = std::strtod("1,5", nullptr);
    const auto point = parseFieldReal("1.5");
    const auto comma = parseFieldReal("1,5");
    // Restored before the first assertion on the results: ASSERT_TRUE leaves the function on
    // failure, and the German locale would then stay in force for tests that run after this one in
    // the process.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(cReads, 1.5);
    ASSERT_TRUE(point.value.has_value());
    EXPECT_EQ(*point.value, 1.5);
    EXPECT_FALSE(comma.value.has_value());
}

} // namespace
} // namespace ombrix
