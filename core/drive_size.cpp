/*
 * Turns the text of a drive size into whole GB and back, in integers throughout, so that no
 * decimal is rounded. parseDriveSize() takes sign, digits, fraction and unit from left to right
 * and judges the size only after the form has passed. driveSizeLabel() goes the other way.
 */
#include "core/drive_size.h"

#include "core/plan_text.h"

#include <limits>

namespace ombrix {
namespace {

constexpr std::int64_t kGbPerTb = 1000;
// Digits beyond this stop counting: the size is already far beyond 32 bits, and the product by
// 1000 stays inside 64 bits.
constexpr std::int64_t kWholeCap = 1'000'000'000'000;

// Compares label and capacity position by position, so that an index into the storage list means
// the same drive in the extended one.
constexpr bool startsWithTheStorageList() {
    for (std::size_t i = 0; i < StorageOptionList.size(); ++i) {
        if (ExtendedStorageSizes[i].label != StorageOptionList[i].label ||
            ExtendedStorageSizes[i].capacityGb != StorageOptionList[i].capacityGb) {
            return false;
        }
    }
    return true;
}
static_assert(startsWithTheStorageList(), "the extended sizes begin with the storage list");

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone has to leave here, as substr() from npos would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

Checked<std::int32_t> parseDriveSize(std::string_view text) {
    using Result = Checked<std::int32_t>;
    const std::string found = plan_text::quoted(text);
    const std::string_view t = trimSpaces(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) {
        // The sign is accepted as part of the form, so "-1TB" is refused for its size and not for
        // its spelling.
        negative = t[pos] == '-';
        ++pos;
    }
    std::int64_t whole = 0;
    const std::size_t wholeStart = pos;
    while (pos < t.size() && isDigit(t[pos])) {
        whole = std::min(whole * 10 + (t[pos] - '0'), kWholeCap);
        ++pos;
    }
    const std::size_t wholeDigits = pos - wholeStart;
    std::string_view fraction;
    if (pos < t.size() && t[pos] == '.') {
        const std::size_t start = ++pos;
        while (pos < t.size() && isDigit(t[pos])) {
            ++pos;
        }
        fraction = t.substr(start, pos - start);
    }
    while (pos < t.size() && t[pos] == ' ') {
        ++pos;
    }
    const std::string_view unit = t.substr(pos);
    const bool gb = plan_text::sameLabel(unit, "GB");
    const bool tb = plan_text::sameLabel(unit, "TB");
    // Digits on one side of the point are enough: ".5TB" and "1.TB" pass, ".TB" does not.
    if (wholeDigits + fraction.size() == 0 || (!gb && !tb)) {
        return Result::fail(plan_text::wants(plan_text::kDriveSize, found));
    }

    // The fraction counts in GB: none of its digits may be left over below one GB.
    const std::size_t gbDigits = tb ? 3 : 0;
    std::int64_t fractionGb = 0;
    for (std::size_t i = 0; i < gbDigits; ++i) {
        // Missing digits count as 0: "1.2TB" takes 2, 0 and 0, which makes 200 GB beside the 1000.
        fractionGb = fractionGb * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    // Zeros may follow: "1.2000TB" and "500.0GB" pass, "1.2345TB" and "500.5GB" do not.
    for (std::size_t i = gbDigits; i < fraction.size(); ++i) {
        if (fraction[i] != '0') {
            return Result::fail(plan_text::wants("a whole number of GB (1 TB is 1000 GB)", found));
        }
    }
    const std::int64_t size = whole * (tb ? kGbPerTb : 1) + fractionGb;
    if (negative || size == 0) {
        return Result::fail(plan_text::wants("a drive size above 0 GB", found));
    }
    if (size > std::numeric_limits<std::int32_t>::max()) {
        return Result::fail(plan_text::wants("a drive size of at most 2147483647 GB", found));
    }
    return Result::ok(static_cast<std::int32_t>(size));
}

std::string driveSizeLabel(std::int32_t gb) {
    if (gb < kGbPerTb) {
        return std::to_string(gb) + "GB";
    }
    std::string label = std::to_string(gb / kGbPerTb);
    // Adding 1000 and dropping the leading 1 keeps inner zeros: 1050 leaves 50, then "1050", then
    // "050", and the label is "1.05TB".
    std::string fraction = std::to_string(gb % kGbPerTb + kGbPerTb).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        label += "." + fraction;
    }
    return label + "TB";
}

} // namespace ombrix
