#include "core/float_text.h"

#include <double-conversion/double-to-string.h>
#include <double-conversion/ieee.h>
#include <double-conversion/string-to-double.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ombrix::float_text::exact {
namespace {

namespace dc = double_conversion;

// Decimal digits of a positive finite double: the value is 0.d1 d2 ... dn times 10^point, and
// more digits that are not all 0 follow where `more` says so.
struct Digits {
    // The exact expansion of a double has at most 767 significant digits.
    std::array<char, 800> digit{};
    int length = 0;
    int point = 0;
    bool more = false;
};

// The shortest digits that read back, nearest the value, a tie to the even digit.
void shortestDigits(double value, Digits& out) {
    bool negative = false;
    dc::DoubleToStringConverter::DoubleToAscii(value, dc::DoubleToStringConverter::SHORTEST, 0,
                                               out.digit.data(), static_cast<int>(out.digit.size()),
                                               &negative, &out.length, &out.point);
    out.more = false;
}

// The exact digits of a positive finite double f * 2^e, whose expansion ends: the whole part's
// digits by division by 10^9, the fraction's by multiplication by 10^9, nine digits a step, in
// 32-bit limbs. Each step is one pass over at most 36 limbs.
class Expansion {
public:
    explicit Expansion(double value) {
        const dc::Double bits(value);
        const std::uint64_t significand = bits.Significand();
        const int exponent = bits.Exponent();
        std::array<std::uint32_t, kLimbs> whole{};
        int wholeLimbs = 0;
        if (exponent >= 0) {
            wholeLimbs = setShifted(whole, significand, exponent);
        } else if (exponent > -64) {
            wholeLimbs = setShifted(whole, significand >> static_cast<unsigned>(-exponent), 0);
        }
        if (exponent < 0) {
            m_fractionBits = -exponent;
            const std::uint64_t fraction =
                m_fractionBits >= 64 ? significand
                                     : significand & ((std::uint64_t{1} << m_fractionBits) - 1U);
            m_limbs = m_fractionBits / 32 + 2;
            m_fraction[0] = static_cast<std::uint32_t>(fraction);
            m_fraction[1] = static_cast<std::uint32_t>(fraction >> 32U);
        }
        wholeDigits(whole, wholeLimbs);
        m_point = m_wholeLength;
        if (m_wholeLength == 0) {
            // Below 1: the point moves past the fraction's leading zeros.
            while (m_chunkLength == 0) {
                nextChunk();
                if (m_chunk == 0) {
                    m_point -= 9;
                    continue;
                }
                m_chunkLength = 9;
                while (m_chunkDigits[static_cast<std::size_t>(9 - m_chunkLength)] == '0') {
                    --m_chunkLength;
                    --m_point;
                }
            }
        }
    }

    /// The place of the point: the value is below 10^point and at least 10^(point - 1).
    int point() const { return m_point; }

    /// The first `most` digits, or all of them where there are fewer; once.
    void digits(int most, Digits& out) {
        const int limit = std::clamp(most, 0, static_cast<int>(out.digit.size()));
        out.point = m_point;
        out.length = 0;
        const auto put = [&](char digit) {
            out.digit[static_cast<std::size_t>(out.length++)] = digit;
        };
        const int taken = std::min(limit, m_wholeLength);
        for (int i = 0; i < taken; ++i) {
            put(m_whole[static_cast<std::size_t>(i)]);
        }
        // Whether a digit that is not 0 follows the ones handed out.
        bool more = false;
        for (int i = taken; i < m_wholeLength && !more; ++i) {
            more = m_whole[static_cast<std::size_t>(i)] != '0';
        }
        if (taken < m_wholeLength) {
            more = more || (m_fractionBits > 0 && !isZero());
        } else if (m_fractionBits > 0) {
            // The digits of the chunk in hand, then further chunks.
            for (;;) {
                const int from = 9 - m_chunkLength;
                const int count = std::min(limit - out.length, m_chunkLength);
                for (int i = 0; i < count; ++i) {
                    put(m_chunkDigits[static_cast<std::size_t>(from + i)]);
                }
                if (count < m_chunkLength) {
                    for (int i = from + count; i < 9 && !more; ++i) {
                        more = m_chunkDigits[static_cast<std::size_t>(i)] != '0';
                    }
                    more = more || !isZero();
                    break;
                }
                if (isZero()) {
                    break;
                }
                nextChunk();
                m_chunkLength = 9;
            }
        }
        while (out.length > 0 && out.digit[static_cast<std::size_t>(out.length - 1)] == '0') {
            --out.length;
        }
        out.more = more;
    }

private:
    // 1074 fraction bits and the 30 bits of a chunk above them; 1024 bits of a whole number.
    static constexpr int kLimbs = 36;

    static int setShifted(std::array<std::uint32_t, kLimbs>& limbs, std::uint64_t value,
                          int shift) {
        const int limb = shift / 32;
        const unsigned bit = static_cast<unsigned>(shift % 32);
        limbs[static_cast<std::size_t>(limb)] = static_cast<std::uint32_t>(value << bit);
        limbs[static_cast<std::size_t>(limb + 1)] =
            static_cast<std::uint32_t>(value >> (32U - bit));
        if (bit > 0) {
            limbs[static_cast<std::size_t>(limb + 2)] =
                static_cast<std::uint32_t>(value >> (64U - bit));
        } else {
            limbs[static_cast<std::size_t>(limb + 1)] = static_cast<std::uint32_t>(value >> 32U);
        }
        return limb + 3;
    }

    // The whole part's digits, most significant first, without leading zeros.
    void wholeDigits(std::array<std::uint32_t, kLimbs>& limbs, int used) {
        std::array<char, 320> reversed{};
        int length = 0;
        for (;;) {
            while (used > 0 && limbs[static_cast<std::size_t>(used - 1)] == 0) {
                --used;
            }
            if (used == 0) {
                break;
            }
            std::uint64_t rest = 0;
            for (int i = used - 1; i >= 0; --i) {
                const std::uint64_t current = (rest << 32U) | limbs[static_cast<std::size_t>(i)];
                limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(current / kChunk);
                rest = current % kChunk;
            }
            for (int k = 0; k < 9; ++k) {
                reversed[static_cast<std::size_t>(length++)] = static_cast<char>('0' + rest % 10);
                rest /= 10;
            }
        }
        while (length > 0 && reversed[static_cast<std::size_t>(length - 1)] == '0') {
            --length;
        }
        m_wholeLength = length;
        for (int i = 0; i < length; ++i) {
            m_whole[static_cast<std::size_t>(i)] =
                reversed[static_cast<std::size_t>(length - 1 - i)];
        }
    }

    // The next nine digits of the fraction: it times 10^9, the part above the point taken off.
    void nextChunk() {
        std::uint64_t carry = 0;
        for (int i = 0; i < m_limbs; ++i) {
            const std::uint64_t product =
                std::uint64_t{m_fraction[static_cast<std::size_t>(i)]} * kChunk + carry;
            m_fraction[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(product);
            carry = product >> 32U;
        }
        const int limb = m_fractionBits / 32;
        const unsigned bit = static_cast<unsigned>(m_fractionBits % 32);
        const std::uint64_t high =
            std::uint64_t{m_fraction[static_cast<std::size_t>(limb)]} |
            (std::uint64_t{m_fraction[static_cast<std::size_t>(limb + 1)]} << 32U);
        m_chunk = static_cast<std::uint32_t>(high >> bit);
        m_fraction[static_cast<std::size_t>(limb)] &= (std::uint32_t{1} << bit) - 1U;
        m_fraction[static_cast<std::size_t>(limb + 1)] = 0;
        std::uint32_t rest = m_chunk;
        for (int k = 8; k >= 0; --k) {
            m_chunkDigits[static_cast<std::size_t>(k)] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }

    bool isZero() const {
        for (int i = 0; i < m_limbs; ++i) {
            if (m_fraction[static_cast<std::size_t>(i)] != 0) {
                return false;
            }
        }
        return true;
    }

    static constexpr std::uint64_t kChunk = 1000000000;

    std::array<char, 320> m_whole{};
    int m_wholeLength = 0;
    std::array<std::uint32_t, kLimbs> m_fraction{};
    int m_limbs = 0;
    int m_fractionBits = 0;
    std::uint32_t m_chunk = 0;
    std::array<char, 9> m_chunkDigits{};
    int m_chunkLength = 0; // the digits of the chunk in hand not yet handed out, at its end
    int m_point = 0;
};

// Rounds digits to the first `keep` of them, a tie to the even digit, as printf does.
// The digits hold at least the first keep + 1, or all there are.
void roundTo(Digits& d, int keep) {
    if (keep >= d.length) {
        d.more = false;
        return;
    }
    if (keep < 0) {
        d.length = 0;
        d.more = false;
        return;
    }
    const char next = d.digit[static_cast<std::size_t>(keep)];
    bool past = d.more;
    for (int i = keep + 1; i < d.length && !past; ++i) {
        past = d.digit[static_cast<std::size_t>(i)] != '0';
    }
    const bool odd = keep > 0 && (d.digit[static_cast<std::size_t>(keep - 1)] - '0') % 2 == 1;
    const bool up = next > '5' || (next == '5' && (past || odd));
    d.length = keep;
    d.more = false;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digit[static_cast<std::size_t>(i)] == '9') {
            --i;
        }
        if (i < 0) {
            d.digit[0] = '1';
            d.length = 1;
            ++d.point;
        } else {
            ++d.digit[static_cast<std::size_t>(i)];
            d.length = i + 1;
        }
    }
    while (d.length > 0 && d.digit[static_cast<std::size_t>(d.length - 1)] == '0') {
        --d.length;
    }
}

// The digit at a place counted from the first digit: 0 before and after the digits.
char digitAt(const Digits& d, int place) {
    return place >= 0 && place < d.length ? d.digit[static_cast<std::size_t>(place)] : '0';
}

// Writes text to a buffer, the C++ library's way: all of it or none, with value_too_large.
class Writer {
public:
    Writer(char* first, char* last) : m_at(first), m_last(last) {}

    bool room(std::int64_t size) const { return m_last - m_at >= size; }
    void put(char c) { *m_at++ = c; }
    void put(const char* text, std::size_t size) {
        std::memcpy(m_at, text, size);
        m_at += size;
    }
    std::to_chars_result done() const { return {m_at, std::errc{}}; }
    std::to_chars_result tooSmall() const { return {m_last, std::errc::value_too_large}; }

private:
    char* m_at;
    char* m_last;
};

int decimalLength(int n) {
    int length = 1;
    while (n >= 10) {
        n /= 10;
        ++length;
    }
    return length;
}

// "e+05", "e-310": at least two digits, as printf writes an exponent.
int exponentLength(int exponent) {
    return 2 + std::max(2, decimalLength(exponent < 0 ? -exponent : exponent));
}

void putExponent(Writer& out, int exponent) {
    out.put('e');
    out.put(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    std::array<char, 8> text{};
    int size = 0;
    int rest = magnitude;
    do {
        text[static_cast<std::size_t>(size++)] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (size < 2) {
        text[static_cast<std::size_t>(size++)] = '0';
    }
    while (size > 0) {
        out.put(text[static_cast<std::size_t>(--size)]);
    }
}

// NaN and the infinities as the C++ library writes them; false for a finite value.
bool special(double value, Writer& out, std::to_chars_result& result) {
    if (std::isfinite(value)) {
        return false;
    }
    const bool negative = std::signbit(value);
    const char* word = std::isnan(value) ? "nan" : "inf";
    if (!out.room(negative ? 4 : 3)) {
        result = out.tooSmall();
        return true;
    }
    if (negative) {
        out.put('-');
    }
    out.put(word, 3);
    result = out.done();
    return true;
}

// Digits in fixed form with `decimals` digits after the point.
std::to_chars_result putFixed(Writer& out, bool negative, const Digits& d, int decimals) {
    const std::int64_t whole = std::max(d.point, 1);
    if (!out.room((negative ? 1 : 0) + whole + (decimals > 0 ? std::int64_t{1} + decimals : 0))) {
        return out.tooSmall();
    }
    if (negative) {
        out.put('-');
    }
    if (d.point <= 0) {
        out.put('0');
    }
    for (int i = 0; i < d.point; ++i) {
        out.put(digitAt(d, i));
    }
    if (decimals > 0) {
        out.put('.');
        for (int i = 0; i < decimals; ++i) {
            out.put(digitAt(d, d.point + i));
        }
    }
    return out.done();
}

// Digits in scientific form with `decimals` digits after the point; zero has exponent 0.
std::to_chars_result putScientific(Writer& out, bool negative, const Digits& d, int decimals) {
    const int exponent = d.length == 0 ? 0 : d.point - 1;
    if (!out.room((negative ? 1 : 0) + 1 + (decimals > 0 ? std::int64_t{1} + decimals : 0) +
                  exponentLength(exponent))) {
        return out.tooSmall();
    }
    if (negative) {
        out.put('-');
    }
    out.put(digitAt(d, 0));
    if (decimals > 0) {
        out.put('.');
        for (int i = 1; i <= decimals; ++i) {
            out.put(digitAt(d, i));
        }
    }
    putExponent(out, exponent);
    return out.done();
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the text at p starts with a word, in any case.
bool startsWith(const char* p, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++p) {
        if (p == last || (*p | 0x20) != *word) {
            return false;
        }
    }
    return true;
}

} // namespace

std::to_chars_result toChars(char* first, char* last, double value) noexcept {
    Writer out(first, last);
    std::to_chars_result result{};
    if (special(value, out, result)) {
        return result;
    }
    const bool negative = std::signbit(value);
    if (value == 0.0) {
        if (!out.room(negative ? 2 : 1)) {
            return out.tooSmall();
        }
        if (negative) {
            out.put('-');
        }
        out.put('0');
        return out.done();
    }
    Digits d;
    shortestDigits(std::fabs(value), d);
    const int n = d.length;
    // Fixed form unless the scientific one is shorter.
    const int scientificLength = n + (n > 1 ? 1 : 0) + exponentLength(d.point - 1);
    const int fixedLength = d.point <= 0 ? 2 - d.point + n : d.point >= n ? d.point : n + 1;
    if (fixedLength > scientificLength) {
        return putScientific(out, negative, d, n - 1);
    }
    if (d.point > n) {
        // A whole number as printf writes it: every digit of the double, which is whole here.
        Expansion whole(std::fabs(value));
        whole.digits(whole.point(), d);
    }
    return putFixed(out, negative, d, std::max(d.length - d.point, 0));
}

std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format,
                             int precision) noexcept {
    if (format != std::chars_format::fixed && format != std::chars_format::scientific &&
        format != std::chars_format::general) {
        return {first, std::errc::invalid_argument};
    }
    Writer out(first, last);
    std::to_chars_result result{};
    if (special(value, out, result)) {
        return result;
    }
    // A negative precision is the default one, as for printf.
    if (precision < 0) {
        precision = 6;
    }
    const bool negative = std::signbit(value);
    // printf's %g: as many significant digits as the precision, at least one.
    const int significant = precision == 0 ? 1 : precision;
    Digits d;
    if (value != 0.0) {
        Expansion expansion(std::fabs(value));
        // The digits kept: past the 767 significant digits a double has, all are 0.
        std::int64_t keep = format == std::chars_format::fixed
                                ? std::int64_t{expansion.point()} + precision
                            : format == std::chars_format::scientific ? std::int64_t{precision} + 1
                                                                      : significant;
        keep = std::clamp<std::int64_t>(keep, -1, 1000);
        expansion.digits(static_cast<int>(keep) + 1, d);
        roundTo(d, static_cast<int>(keep));
    }
    if (format == std::chars_format::fixed) {
        return putFixed(out, negative, d, precision);
    }
    if (format == std::chars_format::scientific) {
        return putScientific(out, negative, d, precision);
    }
    // The style by the exponent after rounding, and no trailing zeros.
    const int exponent = d.length == 0 ? 0 : d.point - 1;
    if (exponent >= -4 && exponent < significant) {
        return putFixed(out, negative, d, std::max(d.length - d.point, 0));
    }
    return putScientific(out, negative, d, std::max(d.length - 1, 0));
}

std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                 std::chars_format format) noexcept {
    const bool fixedForm = (format & std::chars_format::fixed) == std::chars_format::fixed;
    const bool scientificForm =
        (format & std::chars_format::scientific) == std::chars_format::scientific;
    if (!fixedForm && !scientificForm) {
        return {first, std::errc::invalid_argument};
    }
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) {
        ++p;
    }
    if (startsWith(p, last, "inf")) {
        p += startsWith(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        return {p, std::errc{}};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        // "nan(chars)" takes its parenthesis when it closes.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (isDigit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z'))) {
                ++q;
            }
            if (q != last && *q == ')') {
                p = q + 1;
            }
        }
        value = std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
        return {p, std::errc{}};
    }
    const char* start = p;
    bool nonzero = false;
    std::size_t digits = 0;
    const auto digitRun = [&] {
        while (p != last && isDigit(*p)) {
            nonzero = nonzero || *p != '0';
            ++digits;
            ++p;
        }
    };
    digitRun();
    if (p != last && *p == '.') {
        ++p;
        digitRun();
    }
    if (digits == 0) {
        return {first, std::errc::invalid_argument};
    }
    bool exponent = false;
    if (scientificForm && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) {
                ++q;
            }
            p = q;
            exponent = true;
        }
    }
    if (!fixedForm && !exponent) {
        return {first, std::errc::invalid_argument};
    }
    const dc::StringToDoubleConverter reader(dc::StringToDoubleConverter::NO_FLAGS, 0.0,
                                             std::numeric_limits<double>::quiet_NaN(), nullptr,
                                             nullptr);
    // The reader counts in int; a number of 2 GB is not read.
    if (p - start > std::numeric_limits<int>::max()) {
        return {first, std::errc::invalid_argument};
    }
    int processed = 0;
    const double magnitude = reader.StringToDouble(start, static_cast<int>(p - start), &processed);
    if (std::isinf(magnitude) || (magnitude == 0.0 && nonzero)) {
        return {p, std::errc::result_out_of_range};
    }
    value = negative ? -magnitude : magnitude;
    return {p, std::errc{}};
}

} // namespace ombrix::float_text::exact
