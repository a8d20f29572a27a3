// Fuzz target of the estimation core. It builds held values, list answers and the check-box state
// from the input, runs refreshRate and runEstimate on a form that answers from the same input,
// and aborts with a message naming the broken invariant.
//
// Input encoding, read front to back; a read past the end gives 0, 0.0, false, an empty text or
// "no change":
//   int32   a tag byte t: t < 200 gives t - 100; t < 240 picks kInterestingInts; otherwise the
//           next 4 bytes, little-endian, are the value.
//   double  a tag byte t: t < 200 gives (t - 100) / 2; t < 240 picks kInterestingReals; otherwise
//           the next 8 bytes, little-endian, are the bit pattern.
//   bool    one byte, its lowest bit.
//   text    a byte n: n < 4 picks a sample text; otherwise n % 32 raw bytes follow.
// Layout: the nine FormValues fields in declared order, then up to kMaxOperations operation
// bytes o: bit 0 set runs refreshRate, clear runs runEstimate; bit 1 reads a new m_nCameras and
// bit 2 a new m_nStorageGb before it, as the cameras and storage lists' own events would.
// While an operation runs, the form answers from the input in call order:
//   selectedIndex  an int32;
//   itemData       a byte b: for even b the storage catalogue's capacity at the position (-1 where
//                  it names no entry), for odd b an int32;
//   isChecked      a bool;
//   readBack       a byte m, then for each set bit 0..5 a new value of m_strBitRate, m_dHours,
//                  m_nDays, m_dCustomKbps, m_nMode, m_nDrives, in that order.

#include "fuzz_entry.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/form_operations.h"
#include "core/form_values.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/rate_table.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix {
namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr int kMaxOperations = 16;

constexpr std::array<std::int32_t, 28> kInterestingInts{
    kIntMin,  kIntMin + 1, kIntMax,    kIntMax - 1, 127,         128,       129,
    500,      1000,        2000,       36500,       36501,       -36501,    24,
    89478485, 89478486,    -89478485,  -89478486,   1073741,     1073742,   22667121,
    32768,    65536,       1073741824, 2147483600,  -2147483600, 999999999, -1000000000};

constexpr std::array<double, 32> kInterestingReals{
    std::numeric_limits<double>::quiet_NaN(),
    std::bit_cast<double>(std::uint64_t{0xfff8000000000001}), // negative NaN with a payload
    std::numeric_limits<double>::signaling_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0,
    -0.0,
    24.0,
    0x1.7ffffffffffffp4, // the double below 24
    23.5,
    32768.0,
    0x1.0000000000001p15, // the double above 32768
    32768.5,
    2048.0,
    1.0,
    -1e-300,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    1e308,
    2147483647.0,
    2147483648.0,
    -2147483648.0,
    -2147483649.0,
    4294967296.0,
    9.3e18,
    36500.0,
    876023.0,
    0.001,
    1e-9,
    1e15,
};

constexpr std::array<std::string_view, 4> kSampleTexts{"2 Mb/s", "", "896 kb/s", "1.99 Mb/s"};

/// Draws values from the fuzz input, front to back.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }

    std::uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }

    bool flag() { return (byte() & 1U) != 0; }

    std::int32_t int32() {
        if (empty()) {
            return 0;
        }
        const std::uint8_t tag = byte();
        if (tag < 200) {
            return tag - 100;
        }
        if (tag < 240) {
            return kInterestingInts[(tag - 200U) % kInterestingInts.size()];
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw(4)));
    }

    double real() {
        if (empty()) {
            return 0.0;
        }
        const std::uint8_t tag = byte();
        if (tag < 200) {
            return (tag - 100) / 2.0;
        }
        if (tag < 240) {
            return kInterestingReals[(tag - 200U) % kInterestingReals.size()];
        }
        return std::bit_cast<double>(raw(8));
    }

    std::string text() {
        if (empty()) {
            return {};
        }
        const std::uint8_t n = byte();
        if (n < kSampleTexts.size()) {
            return std::string(kSampleTexts[n]);
        }
        std::string out;
        for (unsigned i = 0; i < n % 32U; ++i) {
            out.push_back(static_cast<char>(byte()));
        }
        return out;
    }

private:
    std::uint64_t raw(unsigned bytes) {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < bytes; ++i) {
            value |= std::uint64_t{byte()} << (8U * i);
        }
        return value;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

/// One box the core showed.
struct Box {
    bool warning = false;
    std::string text;
    std::string caption;
};

/// A form whose every answer comes from the fuzz input; it records what the core asked and was
/// told during one operation.
class FuzzForm final : public FormOperations {
public:
    FuzzForm(FormValues& values, FuzzInput& input) : m_values(values), m_input(input) {}

    struct Record {
        int calls = 0;
        int readBacks = 0;
        int firstReadBackAt = -1; ///< position of the first readBack among the calls
        int rewrites = 0;
        std::optional<FormValues> afterReadBack;
        std::vector<Box> boxes;
        int isCheckedCalls = 0;
        bool checked = false;
        std::array<int, 5> selectedCalls{};   ///< per list
        std::array<int, 5> selectedAnswers{}; ///< the last answer per list
        int itemDataCalls = 0;
        int itemDataPosition = 0;
        int itemDataAnswer = 0;
        bool itemDataListWasStorage = true;
    };

    Record record;

    void readBack() override {
        note();
        if (record.firstReadBackAt < 0) {
            record.firstReadBackAt = record.calls - 1;
        }
        ++record.readBacks;
        const std::uint8_t fields = m_input.byte();
        if ((fields & 0x01U) != 0) {
            m_values.m_strBitRate = m_input.text();
        }
        if ((fields & 0x02U) != 0) {
            m_values.m_dHours = m_input.real();
        }
        if ((fields & 0x04U) != 0) {
            m_values.m_nDays = m_input.int32();
        }
        if ((fields & 0x08U) != 0) {
            m_values.m_dCustomKbps = m_input.real();
        }
        if ((fields & 0x10U) != 0) {
            m_values.m_nMode = m_input.int32();
        }
        if ((fields & 0x20U) != 0) {
            m_values.m_nDrives = m_input.int32();
        }
        record.afterReadBack = m_values;
    }

    void rewrite() override {
        note();
        ++record.rewrites;
    }

    void showMessage(std::string_view text, std::string_view caption) override {
        note();
        record.boxes.push_back({false, std::string(text), std::string(caption)});
    }

    void showWarning(std::string_view text) override {
        note();
        record.boxes.push_back({true, std::string(text), {}});
    }

    int selectedIndex(FormList list) override {
        note();
        const auto slot = static_cast<std::size_t>(list);
        const int answer = m_input.int32();
        ++record.selectedCalls[slot];
        record.selectedAnswers[slot] = answer;
        return answer;
    }

    int itemData(FormList list, int position) override {
        note();
        ++record.itemDataCalls;
        record.itemDataPosition = position;
        record.itemDataListWasStorage = list == FormList::Storage;
        int answer = -1;
        if ((m_input.byte() & 1U) == 0) {
            answer = storageCapacityAt(position);
        } else {
            answer = m_input.int32();
        }
        record.itemDataAnswer = answer;
        return answer;
    }

    bool isChecked(FormCheck) override {
        note();
        ++record.isCheckedCalls;
        record.checked = m_input.flag();
        return record.checked;
    }

    int selectedCalls(FormList list) const {
        return record.selectedCalls[static_cast<std::size_t>(list)];
    }
    int selectedAnswer(FormList list) const {
        return record.selectedAnswers[static_cast<std::size_t>(list)];
    }

private:
    void note() { ++record.calls; }

    FormValues& m_values;
    FuzzInput& m_input;
};

/// A real with its bit pattern, so that a report tells NaNs and zeros apart.
std::string describeReal(double value) {
    std::array<char, 24> hex{};
    std::snprintf(hex.data(), hex.size(), " [0x%016llx]",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return formatGeneral(value, 17) + hex.data();
}

std::string describe(const FormValues& v) {
    return "storageGb=" + formatInt(v.m_nStorageGb) + " cameras=" + formatInt(v.m_nCameras) +
           " rate=" + describeReal(v.m_dRate) + " bitRate=\"" + v.m_strBitRate +
           "\" hours=" + describeReal(v.m_dHours) + " days=" + formatInt(v.m_nDays) +
           " customKbps=" + describeReal(v.m_dCustomKbps) + " mode=" + formatInt(v.m_nMode) +
           " drives=" + formatInt(v.m_nDrives);
}

/// What an operation started from and left, for the report of a broken invariant.
struct Context {
    const char* operation;
    const FormValues& before;
    const FormValues& after;
    const FuzzForm::Record& record;
};

[[noreturn]] void fail(const Context& c, const char* what) {
    std::fprintf(stderr, "\nestimate_fuzz: invariant broken in %s: %s\n", c.operation, what);
    std::fprintf(stderr, "  before:      %s\n", describe(c.before).c_str());
    if (c.record.afterReadBack) {
        std::fprintf(stderr, "  read back:   %s\n", describe(*c.record.afterReadBack).c_str());
    }
    std::fprintf(stderr, "  after:       %s\n", describe(c.after).c_str());
    std::fprintf(stderr, "  check box:   %s (asked %d times)\n", c.record.checked ? "on" : "off",
                 c.record.isCheckedCalls);
    std::fprintf(stderr, "  selections:  resolution %d, standard %d, frame rate %d, storage %d\n",
                 c.record.selectedAnswers[0], c.record.selectedAnswers[1],
                 c.record.selectedAnswers[2], c.record.selectedAnswers[4]);
    std::fprintf(stderr, "  itemData:    position %d answered %d (asked %d times)\n",
                 c.record.itemDataPosition, c.record.itemDataAnswer, c.record.itemDataCalls);
    for (const Box& box : c.record.boxes) {
        std::fprintf(stderr, "  %s \"%s\" caption \"%s\"\n", box.warning ? "warning" : "message",
                     box.text.c_str(), box.caption.c_str());
    }
    std::abort();
}

void require(bool holds, const Context& c, const char* what) {
    if (!holds) {
        fail(c, what);
    }
}

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// Field by field, doubles by their bit patterns, so that NaN equals itself.
bool sameValues(const FormValues& a, const FormValues& b) {
    return a.m_nStorageGb == b.m_nStorageGb && a.m_nCameras == b.m_nCameras &&
           sameBits(a.m_dRate, b.m_dRate) && a.m_strBitRate == b.m_strBitRate &&
           sameBits(a.m_dHours, b.m_dHours) && a.m_nDays == b.m_nDays &&
           sameBits(a.m_dCustomKbps, b.m_dCustomKbps) && a.m_nMode == b.m_nMode &&
           a.m_nDrives == b.m_nDrives;
}

/// Takes a "%d" conversion of a signed 32-bit integer from the front of the text: an optional
/// minus, then digits without a leading zero; "-0" is not one.
std::optional<std::int32_t> takeInt(std::string_view& text) {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        pos = 1;
    }
    const std::size_t first = pos;
    std::int64_t magnitude = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - first < 11) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        ++pos;
    }
    const std::size_t digits = pos - first;
    if (digits == 0 || (digits > 1 && text[first] == '0') || (negative && magnitude == 0)) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < kIntMin || value > kIntMax) {
        return std::nullopt;
    }
    text.remove_prefix(pos);
    return static_cast<std::int32_t>(value);
}

bool takeLiteral(std::string_view& text, std::string_view literal) {
    if (!text.starts_with(literal)) {
        return false;
    }
    text.remove_prefix(literal.size());
    return true;
}

/// The two numbers of a result text "<head>%d<middle>%d<tail>", or none when it is not one.
std::optional<std::array<std::int32_t, 2>> parseResult(std::string_view text, std::string_view head,
                                                       std::string_view middle,
                                                       std::string_view tail) {
    if (!takeLiteral(text, head)) {
        return std::nullopt;
    }
    const auto first = takeInt(text);
    if (!first || !takeLiteral(text, middle)) {
        return std::nullopt;
    }
    const auto second = takeInt(text);
    if (!second || !takeLiteral(text, tail) || !text.empty()) {
        return std::nullopt;
    }
    return std::array<std::int32_t, 2>{*first, *second};
}

std::optional<std::array<std::int32_t, 2>> parseDrivesResult(std::string_view text) {
    return parseResult(text, "Storage Option: ", "G Number of Hard Drives: ", "");
}

std::optional<std::array<std::int32_t, 2>> parseTimeResult(std::string_view text) {
    return parseResult(text, "RecordTime: ", " Day(s) ", " Hour(s)");
}

bool isFixedText(std::string_view text) {
    return text == kNegativeDaysOrHours || text == kHoursTooLarge || text == kDaysTooLarge;
}

/// The table entry that the selections name, if any: a resolution outside 0..4 or a frame-rate
/// position outside 0..16 names none, and every standard other than 0 reads the NTSC table.
std::optional<double> tableEntry(int resolution, int standard, int frameRate) {
    if (resolution < 0 || resolution > 4 || frameRate < 0 || frameRate > 16) {
        return std::nullopt;
    }
    return RateTable[standard == 0 ? 0 : 1][static_cast<std::size_t>(frameRate)]
                    [static_cast<std::size_t>(resolution)];
}

void checkRefreshRate(const FormValues& before, const FormValues& after, const FuzzForm& form) {
    const Context c{"refreshRate", before, after, form.record};
    const auto& r = form.record;
    require(r.readBacks == 0 && r.boxes.empty() && r.isCheckedCalls == 0 && r.itemDataCalls == 0, c,
            "refreshRate reads back, shows a box or asks the check box or itemData");
    require(r.rewrites == 1, c, "refreshRate does not end with exactly one rewrite");
    require(form.selectedCalls(FormList::Resolution) == 1, c,
            "the resolution list is not asked exactly once");

    const int resolution = form.selectedAnswer(FormList::Resolution);
    const bool resolutionInRange = resolution >= 0 && resolution <= 4;
    const int expectedFurther = resolutionInRange ? 1 : 0;
    require(form.selectedCalls(FormList::Standard) == expectedFurther &&
                form.selectedCalls(FormList::FrameRate) == expectedFurther,
            c,
            "standard and frame-rate lists asked other than exactly when the resolution is valid");
    require(form.selectedCalls(FormList::Cameras) == 0 &&
                form.selectedCalls(FormList::Storage) == 0,
            c, "refreshRate asks the cameras or storage list");

    FormValues rest = after;
    rest.m_dRate = before.m_dRate;
    rest.m_strBitRate = before.m_strBitRate;
    require(sameValues(rest, before), c, "refreshRate changes more than m_dRate and m_strBitRate");

    const auto entry = resolutionInRange
                           ? tableEntry(resolution, form.selectedAnswer(FormList::Standard),
                                        form.selectedAnswer(FormList::FrameRate))
                           : std::nullopt;
    if (entry) {
        require(sameBits(after.m_dRate, *entry * 450.0), c,
                "the working rate is not the table rate times 450");
        require(after.m_strBitRate == formatRate(*entry), c,
                "the rate display is not formatRate of the table rate");
    } else {
        require(sameValues(after, before), c, "refreshRate without a table entry changes values");
    }
}

void checkEstimate(const FormValues& before, const FormValues& after, const FuzzForm& form) {
    const Context c{"runEstimate", before, after, form.record};
    const auto& r = form.record;
    require(r.readBacks == 1 && r.firstReadBackAt == 0 && r.afterReadBack.has_value(), c,
            "the estimate does not start with exactly one readBack");
    require(r.isCheckedCalls == 1, c, "the check box is not asked exactly once");
    const FormValues& read = *r.afterReadBack;
    const bool checked = r.checked;

    require(after.m_dRate == 900.0, c, "the working rate is not 900.0 after the estimate");
    require(after.m_nStorageGb == read.m_nStorageGb && after.m_nCameras == read.m_nCameras &&
                after.m_nMode == read.m_nMode,
            c, "the estimate changes the capacity, the cameras or the mode");
    require(after.m_nDays <= kDaysLimit, c, "the days end above 36500");

    // Per-camera rate: the customized one with the box checked, else the recommended one.
    const bool warn = checked && !(read.m_dCustomKbps >= 0.0 && read.m_dCustomKbps <= 32768.0);
    double perCamera = 0.0;
    if (checked) {
        require(form.selectedCalls(FormList::Resolution) == 0, c,
                "refreshRate runs although the customized rate is checked");
        require(after.m_strBitRate == read.m_strBitRate, c,
                "the rate display changes with the customized rate checked");
        require(after.m_dCustomKbps >= 0.0 && after.m_dCustomKbps <= 32768.0, c,
                "the customized rate ends outside 0..32768 with the box checked");
        // A rate of -0 is held as +0; every other rate in range is kept to the bit.
        const double kept = read.m_dCustomKbps == 0.0 ? 0.0 : read.m_dCustomKbps;
        require(warn ? after.m_dCustomKbps == 2048.0 : sameBits(after.m_dCustomKbps, kept), c,
                "the customized rate is not kept, or not replaced by 2048");
        perCamera = after.m_dCustomKbps * 0.439453125;
    } else {
        require(sameBits(after.m_dCustomKbps, read.m_dCustomKbps), c,
                "the customized rate changes although the box is not checked");
        require(form.selectedCalls(FormList::Resolution) == 1, c,
                "refreshRate does not run although the customized rate is off");
        const int resolution = form.selectedAnswer(FormList::Resolution);
        const auto entry = resolution >= 0 && resolution <= 4
                               ? tableEntry(resolution, form.selectedAnswer(FormList::Standard),
                                            form.selectedAnswer(FormList::FrameRate))
                               : std::nullopt;
        require(after.m_strBitRate == (entry ? formatRate(*entry) : read.m_strBitRate), c,
                "the rate display is not the one of the selections");
        perCamera = entry ? *entry * 450.0 : read.m_dRate;
    }

    // The checks, as an independent account of the messages they give and the values they leave.
    std::vector<std::string_view> expected;
    std::int32_t days = read.m_nDays;
    double hours = read.m_dHours;
    if (days < 0 || !(hours >= 0.0)) {
        expected.push_back(kNegativeDaysOrHours);
        days = 0;
        hours = 0.0;
    }
    if (hours >= 24.0) {
        expected.push_back(kHoursTooLarge);
        hours = 23.0;
    }
    if (days > kDaysLimit) {
        expected.push_back(kDaysTooLarge);
        days = kDaysLimit;
    }
    const double allCameras = (static_cast<double>(read.m_nCameras) * perCamera) * 0.001123046875;

    // Every box: the warning only through showWarning, first and with the box checked; every
    // plain message with the caption, its text fixed or a well-formed result.
    std::size_t at = 0;
    if (warn) {
        require(!r.boxes.empty() && r.boxes[0].warning && r.boxes[0].text == kCustomRateOutOfRange,
                c, "the customized-rate warning is missing or not first");
        at = 1;
    }
    for (std::size_t i = 0; i < r.boxes.size(); ++i) {
        const Box& box = r.boxes[i];
        if (box.warning) {
            require(i == 0 && warn, c, "a warning other than the one for the customized rate");
            continue;
        }
        require(box.caption == kMessageCaption, c, "a message without the caption");
        require(isFixedText(box.text) || parseDrivesResult(box.text) || parseTimeResult(box.text),
                c, "a message text that is neither fixed nor a well-formed result");
    }
    std::size_t results = 0;
    for (const Box& box : r.boxes) {
        if (parseDrivesResult(box.text) || parseTimeResult(box.text)) {
            ++results;
        }
    }
    require(results == 1, c, "not exactly one result message");
    for (const std::string_view text : expected) {
        require(at < r.boxes.size() && r.boxes[at].text == text, c,
                "the check messages are not the expected ones in order");
        ++at;
    }
    require(at < r.boxes.size(), c, "no result after the check messages");
    const std::string& result = r.boxes[at].text;
    ++at;

    if (read.m_nMode == 0) {
        const auto numbers = parseDrivesResult(result);
        require(numbers.has_value(), c, "Recording Time without its drives result");
        require(at == r.boxes.size(), c, "a message after the Recording Time result");
        require(form.selectedCalls(FormList::Storage) == 1 && r.itemDataCalls == 1 &&
                    r.itemDataListWasStorage &&
                    r.itemDataPosition == form.selectedAnswer(FormList::Storage),
                c, "the capacity is not read from the storage list's selected entry");
        require((*numbers)[0] == r.itemDataAnswer, c,
                "the capacity in the result is not the itemData answer");
        require((*numbers)[1] == after.m_nDrives, c,
                "the drive count in the result is not m_nDrives");
        require(after.m_nDays >= 0 && after.m_nDays <= kDaysLimit && after.m_dHours >= 0.0 &&
                    after.m_dHours < 24.0,
                c, "days or hours outside their ranges after the checks");
        require(after.m_nDays == days && sameBits(after.m_dHours, hours), c,
                "days or hours are not what the checks left");

        // Rounded up to whole drives, for quotients that have a 32-bit count.
        const double quotient = (static_cast<double>(days * 24) + hours) * allCameras /
                                static_cast<double>(read.m_nStorageGb == 0 ? 1 : read.m_nStorageGb);
        if (read.m_nStorageGb != 0 && std::isfinite(quotient) && quotient >= -2147483648.0 &&
            quotient <= 2147483647.0) {
            require(after.m_nDrives == static_cast<std::int32_t>(std::ceil(quotient)), c,
                    "the drive count is not the quotient rounded up");
        }
    } else {
        const auto numbers = parseTimeResult(result);
        require(numbers.has_value(), c, "Storage Option without its recording-time result");
        require(after.m_nDrives == read.m_nDrives, c, "Storage Option changes the drive count");
        require(std::trunc(after.m_dHours) == after.m_dHours && after.m_dHours >= -23.0 &&
                    after.m_dHours <= 23.0,
                c, "the hours left are not a whole number in -23..23");
        require((*numbers)[1] == static_cast<std::int32_t>(after.m_dHours), c,
                "the hours in the result are not the hours left");
        if ((*numbers)[0] > kDaysLimit) {
            require(after.m_nDays == kDaysLimit && at + 1 == r.boxes.size() &&
                        r.boxes[at].text == kDaysTooLarge && !r.boxes[at].warning,
                    c, "days above 36500 in the result without the days message and the clamp");
        } else {
            require(after.m_nDays == (*numbers)[0] && at == r.boxes.size(), c,
                    "the days in the result are not the days left, or a message follows");
        }

        // Whole hours split into days and hours by integer division, where the total capacity
        // and the hours have 32-bit values.
        const std::int64_t total = std::int64_t{read.m_nDrives} * read.m_nStorageGb;
        if (total >= kIntMin && total <= kIntMax && allCameras != 0.0 &&
            std::isfinite(allCameras)) {
            const double wholeHours = std::trunc(static_cast<double>(total) / allCameras);
            if (wholeHours >= -2147483648.0 && wholeHours <= 2147483647.0) {
                const auto h = static_cast<std::int64_t>(wholeHours);
                require((*numbers)[0] == h / 24 && (*numbers)[1] == h % 24, c,
                        "the days and hours are not the whole hours divided by 24");
            }
        }
    }
}

} // namespace
} // namespace ombrix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombrix;
    FuzzInput input(data, size);
    FormValues values;
    values.m_nStorageGb = input.int32();
    values.m_nCameras = input.int32();
    values.m_dRate = input.real();
    values.m_strBitRate = input.text();
    values.m_dHours = input.real();
    values.m_nDays = input.int32();
    values.m_dCustomKbps = input.real();
    values.m_nMode = input.int32();
    values.m_nDrives = input.int32();

    for (int op = 0; op < kMaxOperations; ++op) {
        const std::uint8_t code = input.byte();
        if ((code & 0x02U) != 0) {
            values.m_nCameras = input.int32();
        }
        if ((code & 0x04U) != 0) {
            values.m_nStorageGb = input.int32();
        }
        const FormValues before = values;
        FuzzForm form(values, input);
        if ((code & 0x01U) != 0) {
            refreshRate(values, form);
            checkRefreshRate(before, values, form);
        } else {
            runEstimate(values, form);
            checkEstimate(before, values, form);
        }
        if (input.empty()) {
            break;
        }
    }
    return 0;
}
