#include "core/float_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The exact routines that stand in for <charconv> where the library lacks its floating-point
// overloads, held to <charconv> itself: the same bytes for a million doubles in every form the
// callers use, and the same reading of every text.

#ifndef OMBRIX_FLOAT_TEXT_CASES
#define OMBRIX_FLOAT_TEXT_CASES 1000000
#endif

namespace ombrix {
namespace {

namespace exact = float_text::exact;
using Format = std::chars_format;

// Large enough for 309 whole digits, a sign, a point and 1100 decimals. Each writer keeps one of
// its own, so that a million values do not clear one for each text.
using Buffer = std::array<char, 1500>;

std::string libraryText(double value) {
    static Buffer buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return end.ec == std::errc{} ? std::string(buffer.data(), end.ptr) : "(too small)";
}

std::string exactText(double value) {
    static Buffer buffer;
    const auto end = exact::toChars(buffer.data(), buffer.data() + buffer.size(), value);
    return end.ec == std::errc{} ? std::string(buffer.data(), end.ptr) : "(too small)";
}

std::string libraryText(double value, Format format, int precision) {
    static Buffer buffer;
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return end.ec == std::errc{} ? std::string(buffer.data(), end.ptr) : "(too small)";
}

std::string exactText(double value, Format format, int precision) {
    static Buffer buffer;
    const auto end =
        exact::toChars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return end.ec == std::errc{} ? std::string(buffer.data(), end.ptr) : "(too small)";
}

// The decimals with which the figures for people write a double exactly (core/figure_text.cpp):
// 53 - e of them for a double below 2^e, from 2 to 1100.
int exactDecimals(double value) {
    int exponent = 0;
    static_cast<void>(std::frexp(value, &exponent));
    return std::clamp(53 - exponent, 2, 1100);
}

struct Form {
    Format format;
    int precision;
};

// The forms the callers write: the general forms of the rates (number_format.h) and the fixed
// form of two decimals.
constexpr std::array kCallerForms{
    Form{Format::general, 6},
    Form{Format::general, 15},
    Form{Format::fixed, 2},
};

// A spread of the other forms, with precisions on either side of a double's 17 digits.
constexpr std::array kOtherForms{
    Form{Format::fixed, 0},      Form{Format::fixed, 1},       Form{Format::fixed, 3},
    Form{Format::fixed, 6},      Form{Format::fixed, 17},      Form{Format::scientific, 0},
    Form{Format::scientific, 5}, Form{Format::scientific, 16}, Form{Format::scientific, 20},
    Form{Format::general, 0},    Form{Format::general, 1},     Form{Format::general, 2},
    Form{Format::general, 17},   Form{Format::general, 25},
};

std::string bitsText(double value) {
    std::array<char, 17> hex{};
    const auto end =
        std::to_chars(hex.data(), hex.data() + hex.size(), std::bit_cast<std::uint64_t>(value), 16);
    return "0x" + std::string(hex.data(), end.ptr);
}

std::string formName(const Form& form) {
    const char* name = form.format == Format::fixed        ? "fixed"
                       : form.format == Format::scientific ? "scientific"
                                                           : "general";
    return std::string(name) + " " + std::to_string(form.precision);
}

// Compares the texts of doubles and the reading of texts; counts what differs and reports the
// first few, so that a fault does not bury the log under a million lines.
class Comparison {
public:
    /// The shortest and the exact fixed text of the value, the forms the callers write and the
    /// reading back of the texts; with otherForms, the spread of the other forms too.
    void check(double value, bool otherForms) {
        const std::string shortest = libraryText(value);
        compare(value, "shortest", shortest, exactText(value));
        read(shortest);
        if (std::isfinite(value)) {
            const int decimals = exactDecimals(value);
            const std::string fixed = libraryText(value, Format::fixed, decimals);
            compare(value, "exact fixed " + std::to_string(decimals), fixed,
                    exactText(value, Format::fixed, decimals));
            read(fixed);
        }
        for (const Form& form : kCallerForms) {
            compare(value, formName(form), libraryText(value, form.format, form.precision),
                    exactText(value, form.format, form.precision));
        }
        if (!otherForms) {
            return;
        }
        for (const Form& form : kOtherForms) {
            compare(value, formName(form), libraryText(value, form.format, form.precision),
                    exactText(value, form.format, form.precision));
        }
    }

    /// How both read a text: the bytes taken, the error and the value.
    void read(const std::string& text) {
        double libraryValue = -1.0;
        double exactValue = -1.0;
        const char* first = text.data();
        const char* last = first + text.size();
        const auto library = std::from_chars(first, last, libraryValue);
        const auto mine = exact::fromChars(first, last, exactValue);
        const bool same =
            library.ec == mine.ec && library.ptr == mine.ptr &&
            (library.ec != std::errc{} || std::bit_cast<std::uint64_t>(libraryValue) ==
                                              std::bit_cast<std::uint64_t>(exactValue));
        if (!same) {
            report("reading \"" + text.substr(0, 80) + "\": library took " +
                   std::to_string(library.ptr - first) + " bytes, error " +
                   std::to_string(static_cast<int>(library.ec)) + ", " + bitsText(libraryValue) +
                   "; exact took " + std::to_string(mine.ptr - first) + " bytes, error " +
                   std::to_string(static_cast<int>(mine.ec)) + ", " + bitsText(exactValue));
        }
    }

    int differences() const { return m_differences; }

private:
    void compare(double value, const std::string& form, const std::string& library,
                 const std::string& mine) {
        if (library != mine) {
            report(form + " of " + bitsText(value) + ": library \"" + library.substr(0, 120) +
                   "\", exact \"" + mine.substr(0, 120) + "\"");
        }
    }

    void report(const std::string& message) {
        if (++m_differences <= 20) {
            ADD_FAILURE() << message;
        }
    }

    int m_differences = 0;
};

double fromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

// The library's reading of a text, for values named by their decimal form.
double read(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The doubles where text conversions go wrong: zeros, subnormals, the ends of the range, powers
// of ten and of two with their neighbours, exact ties for rounding at every place, whole numbers
// where the fixed form gets long, and the values that figures for people hold.
std::vector<double> edgeValues() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values{
        0.0,
        -0.0,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::nextafter(DBL_MIN, 0.0),
        DBL_MIN,
        -DBL_MIN,
        DBL_MAX,
        -DBL_MAX,
        std::nextafter(DBL_MAX, 0.0),
        inf,
        -inf,
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        fromBits(0x7ff0000000000001), // a signalling NaN
        fromBits(0xfff8000000000001), // a negative NaN with a payload
        0.1,
        0.2,
        0.3,
        1.0 / 3.0,
        2.0 / 3.0,
        9007199254740992.0,
        9007199254740993.0,
        123456789012345680000.0,
        1.2345678901234567e21,
        5e-324,
        2.4703282292062328e-324,
        1.7976931348623157e308,
        2.225073858507201e-308,
        0.5,
        1.5,
        2.5,
        0.125,
        0.375,
        1e23,
        8.41e21,
        5.0e-310,
        4.35,
        0.045,
        1.005,
        2.675,
        1e-5,
        1e-4,
        123456.0,
        1234567.0,
        100000.0,
        999999.5,
        9.5,
        99.95,
        0.000123456,
    };
    for (int k = -324; k <= 308; ++k) {
        const double power = read("1e" + std::to_string(k));
        values.insert(values.end(),
                      {power, std::nextafter(power, 0.0), std::nextafter(power, inf), -power});
        // A half of a unit in the last place at the precision the power names.
        values.push_back(read("5e" + std::to_string(k)));
    }
    for (int k = -1074; k <= 1023; ++k) {
        const double power = std::ldexp(1.0, k);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, inf),
                                     3.0 * power, 5.0 * power, 7.0 * power});
    }
    // j / 2^m with j odd ends in a 5 at the m-th decimal: a tie at every precision before it.
    for (int m = 1; m <= 12; ++m) {
        for (int j = 1; j < 400; j += 2) {
            values.push_back(std::ldexp(static_cast<double>(j), -m));
            values.push_back(std::ldexp(static_cast<double>(j), -m) + 1e6);
        }
    }
    // Whole numbers from 2^53 up, where the shortest digits end before the ones of the value.
    for (int e = 50; e <= 80; ++e) {
        for (std::uint64_t k = 1; k <= 33; k += 4) {
            values.push_back(std::ldexp(static_cast<double>(k) + 0x1p52, e - 52));
        }
    }
    return values;
}

TEST(FloatTextExact, EdgeValuesAsTheLibraryWritesAndReadsThem) {
    Comparison comparison;
    for (const double value : edgeValues()) {
        comparison.check(value, true);
    }
    EXPECT_EQ(comparison.differences(), 0);
}

// A million doubles: random bit patterns over every exponent, and figures of the size the
// planner writes; every tenth in the spread of other forms too.
TEST(FloatTextExact, AMillionDoublesAsTheLibraryWritesAndReadsThem) {
    std::mt19937_64 random(20270105);
    std::uniform_real_distribution<double> figure(0.0, 1e7);
    std::uniform_int_distribution<int> scale(-12, 12);
    Comparison comparison;
    for (int i = 0; i < OMBRIX_FLOAT_TEXT_CASES; ++i) {
        const bool otherForms = i % 10 == 0;
        if (i % 2 == 0) {
            comparison.check(fromBits(random()), otherForms);
        } else {
            comparison.check(std::ldexp(figure(random), scale(random)), otherForms);
        }
    }
    EXPECT_EQ(comparison.differences(), 0);
}

// Texts that a reader meets: numbers of every shape, with parts missing, out of range, long,
// with signs and words the grammar takes or leaves.
TEST(FloatTextExact, TextsAsTheLibraryReadsThem) {
    std::vector<std::string> texts{
        "",
        "-",
        "+1",
        " 1",
        "1 ",
        ".",
        "-.",
        ".5",
        "5.",
        "-5.",
        "1e",
        "1e+",
        "1e-",
        "1E5",
        "1e5x",
        "00.5",
        "000",
        "-0",
        "-0.0e-5",
        "0x1p3",
        "inf",
        "-inf",
        "INF",
        "Infinity",
        "infinit",
        "infinityx",
        "nan",
        "-nan",
        "NaN",
        "nan(",
        "nan()",
        "nan(abc_12)",
        "nan(a-b)",
        "nanx",
        "in",
        "na",
        "9E606",
        "-9E606",
        "1e308",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1e309",
        "1e-400",
        "-1e-400",
        "0e-400",
        "0e999999999999",
        "1e-324",
        "2e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "4.9406564584124654e-324",
        "1e-310",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "1e99999999999999999999",
        "1e-99999999999999999999",
        "1,5",
        "1.5.2",
        "١",
    };
    // Long texts: the many digits of a tie broken at the far end, leading and trailing zeros.
    const std::string half = "9007199254740993";
    texts.push_back(half);
    texts.push_back(half + "." + std::string(800, '0'));
    texts.push_back(half + "." + std::string(800, '0') + "1");
    texts.push_back("0." + std::string(5000, '0') + "1e5000");
    texts.push_back(std::string(5000, '0') + "1");
    texts.push_back("1" + std::string(400, '0'));
    texts.push_back("1" + std::string(308, '0'));
    texts.push_back(std::string(900 * 1024, '7'));
    std::mt19937_64 random(27);
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-400, 400);
    for (int i = 0; i < 20000; ++i) {
        std::string text = i % 3 == 0 ? "-" : "";
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int k = 0; k < digits; ++k) {
            if (k == point && k > 0) {
                text += '.';
            }
            text += static_cast<char>('0' + digit(random));
        }
        if (i % 2 == 0) {
            text += (i % 4 == 0 ? "e" : "E") + std::to_string(exponent(random));
        }
        texts.push_back(text);
    }
    Comparison comparison;
    for (const std::string& text : texts) {
        comparison.read(text);
    }
    EXPECT_EQ(comparison.differences(), 0);
}

// The forms of the standard's other choices: a text that cannot have an exponent, or must.
TEST(FloatTextExact, ReadsFixedAndScientificFormsAsTheLibrary) {
    for (const char* text : {"1e5", "1.5", "1.5e-3", "2E", "-7", "inf", "nan", ".e1"}) {
        for (const Format format : {Format::fixed, Format::scientific}) {
            const std::string s = text;
            double library = 0.0;
            double mine = 0.0;
            const auto a = std::from_chars(s.data(), s.data() + s.size(), library, format);
            const auto b = exact::fromChars(s.data(), s.data() + s.size(), mine, format);
            EXPECT_EQ(a.ec, b.ec) << text;
            EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << text;
            if (a.ec == std::errc{} && !std::isnan(library)) {
                EXPECT_EQ(library, mine) << text;
            }
        }
    }
}

// A buffer too small gets nothing written past its end, and the library's error.
TEST(FloatTextExact, ABufferTooSmallGetsTheLibrarysError) {
    struct Case {
        double value;
        Format format;
        int precision;
        std::size_t size;
    };
    for (const Case& c :
         {Case{1.25, Format::general, -1, 3}, Case{-1e300, Format::fixed, 2, 302},
          Case{0.5, Format::scientific, 3, 8}, Case{-0.0, Format::fixed, 1, 3},
          Case{1e-7, Format::general, 6, 4}, Case{-INFINITY, Format::fixed, 1, 3}}) {
        std::array<char, 400> mine{};
        std::array<char, 400> library{};
        mine.fill('#');
        library.fill('#');
        const auto a =
            std::to_chars(library.data(), library.data() + c.size, c.value, c.format, c.precision);
        const auto b =
            exact::toChars(mine.data(), mine.data() + c.size, c.value, c.format, c.precision);
        EXPECT_EQ(a.ec, b.ec) << c.value;
        EXPECT_EQ(a.ptr - library.data(), b.ptr - mine.data()) << c.value;
        EXPECT_EQ(mine[c.size], '#') << c.value;
    }
    std::array<char, 4> small{};
    const auto shortest = exact::toChars(small.data(), small.data() + small.size(), 0.125);
    EXPECT_EQ(shortest.ec, std::errc::value_too_large);
    EXPECT_EQ(shortest.ptr, small.data() + small.size());
}

// A locale with a decimal comma changes nothing: the routines never ask the C library's locale.
// The test command builds the German locale into the build folder and names it in LOCPATH.
TEST(FloatTextExact, IgnoresTheProcessLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "no German locale: run the test through CTest, which builds it (LOCPATH="
        << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "unset") << ")";
    const double cReads = std::strtod("1,5", nullptr);
    const std::string shortest = exactText(1.5);
    const std::string fixed = exactText(1234.5, Format::fixed, 2);
    const std::string general = exactText(0.25, Format::general, 6);
    double point = 0.0;
    double comma = 0.0;
    const std::string pointText = "2.5";
    const std::string commaText = "2,5";
    const auto readPoint = exact::fromChars(pointText.data(), pointText.data() + 3, point);
    const auto readComma = exact::fromChars(commaText.data(), commaText.data() + 3, comma);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(cReads, 1.5);
    EXPECT_EQ(shortest, "1.5");
    EXPECT_EQ(fixed, "1234.50");
    EXPECT_EQ(general, "0.25");
    EXPECT_EQ(readPoint.ptr, pointText.data() + 3);
    EXPECT_EQ(point, 2.5);
    EXPECT_EQ(readComma.ptr, commaText.data() + 1);
    EXPECT_EQ(comma, 2.0);
}

} // namespace
} // namespace ombrix
