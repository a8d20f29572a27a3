#include "core/plan_file.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/labels.h"
#include "core/number_input.h"
#include "core/plan_text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace ombrix {
namespace {

using Json = nlohmann::ordered_json;

using plan_text::wants;

constexpr std::array<std::string_view, 8> kSiteFields{"storage", "raid",  "arraySize", "spares",
                                                      "days",    "hours", "drives",    "groups"};
constexpr std::array<std::string_view, 8> kGroupFields{
    "name",      "cameras",    "resolution",  "standard",
    "frameRate", "customKbps", "hoursPerDay", "activityPercent"};

constexpr std::string_view kGroupsWanted = "an array of camera groups";
constexpr std::string_view kTextWanted = "text";
constexpr std::string_view kBothRates = "wants either frameRate or customKbps, found both";
// Syntax messages quote what the parser last read; a long token is cut.
constexpr std::size_t kLongestSyntaxText = 160;

template <std::size_t N>
std::string listed(const std::array<std::string_view, N>& names) {
    std::string out;
    for (const std::string_view name : names) {
        out += out.empty() ? "" : ", ";
        out += name;
    }
    return out;
}

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (const std::string_view n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// Field paths, as messages name fields: "storage", "groups[1].cameras". A key that is not a
// plain name is quoted in brackets, so that every path names one place.
bool isPlainName(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (const char c : key) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

std::string memberPath(const std::string& parent, std::string_view key) {
    if (!isPlainName(key)) {
        return parent + "[" + plan_text::quoted(key, std::numeric_limits<std::size_t>::max()) + "]";
    }
    return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

std::string elementPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

std::string parentPath(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto bracket = path.rfind('[');
    if (dot == std::string::npos && bracket == std::string::npos) {
        return {};
    }
    const auto cut = dot == std::string::npos       ? bracket
                     : bracket == std::string::npos ? dot
                                                    : std::max(dot, bracket);
    return path.substr(0, cut);
}

/// A line and a column from 1; the column counts characters, not the bytes of UTF-8.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

TextPlace placeOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPlace place;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            lineStart = i + 1;
        }
    }
    for (std::size_t i = lineStart; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80 || byte > 0xbf) {
            ++place.column;
        }
    }
    return place;
}

// Sees the characters of the text once each and in order, as nlohmann's lexer reads them, and
// notes where each token starts, so that a SAX event can tell where its value began.
class TokenTracker {
public:
    void see(char c, std::size_t offset) {
        if (m_inString) {
            if (m_escape) {
                m_escape = false;
            } else if (c == '\\') {
                m_escape = true;
            } else if (c == '"') {
                m_inString = false;
                m_gap = true;
            }
            return;
        }
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            m_gap = true;
            return;
        case '{':
        case '}':
        case '[':
        case ']':
        case ',':
        case ':':
            start(c, offset);
            m_gap = true;
            return;
        case '"':
            start(c, offset);
            m_inString = true;
            return;
        default:
            if (m_gap) {
                start(c, offset);
                m_gap = false;
            }
            return;
        }
    }

    /// Where the token of the latest event began. The lexer reads one character past a number,
    /// which may be the structural character that begins the next token.
    std::size_t tokenStart(bool number) const {
        const bool structural = m_latestChar == '{' || m_latestChar == '}' || m_latestChar == '[' ||
                                m_latestChar == ']' || m_latestChar == ',' || m_latestChar == ':';
        return number && structural ? m_previous : m_latest;
    }

private:
    void start(char c, std::size_t offset) {
        m_previous = m_latest;
        m_latest = offset;
        m_latestChar = c;
    }

    bool m_inString = false;
    bool m_escape = false;
    bool m_gap = true;
    char m_latestChar = ' ';
    std::size_t m_latest = 0;
    std::size_t m_previous = 0;
};

// A character iterator over the text that tells the tracker of every character read.
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator(const char* at, const char* begin, TokenTracker* tracker)
        : m_at(at), m_begin(begin), m_tracker(tracker) {}

    reference operator*() const { return *m_at; }
    TrackingIterator& operator++() {
        m_tracker->see(*m_at, static_cast<std::size_t>(m_at - m_begin));
        ++m_at;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackingIterator& other) const { return m_at == other.m_at; }

private:
    const char* m_at;
    const char* m_begin;
    TokenTracker* m_tracker;
};

/// A fault of the text itself, at a byte offset.
struct TextFault {
    std::size_t offset = 0;
    std::string field; ///< empty when the fault lies outside every field
    std::string reason;
};

// Builds the document from nlohmann's SAX events, noting where every value and key begins and
// refusing a key that appears twice in one object.
class PositionedBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit PositionedBuilder(const TokenTracker& tracker) : m_tracker(tracker) {}

    Json& root() { return m_root; }
    const std::optional<TextFault>& fault() const { return m_fault; }

    /// The offset of a field's value, or of its key; the offset of the nearest enclosing field
    /// that the text has when it lacks the field.
    std::size_t offsetOf(std::string path, bool key) const {
        const auto& offsets = key ? m_keyOffsets : m_valueOffsets;
        for (;;) {
            if (const auto found = offsets.find(path); found != offsets.end()) {
                return found->second;
            }
            if (path.empty()) {
                return 0;
            }
            path = parentPath(path);
            if (key) {
                return offsetOf(path, false);
            }
        }
    }

    bool null() override { return add(Json(nullptr), false); }
    bool boolean(bool value) override { return add(Json(value), false); }
    bool number_integer(number_integer_t value) override { return add(Json(value), true); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value), true); }
    bool number_float(number_float_t value, const string_t&) override {
        return add(Json(value), true);
    }
    bool string(string_t& value) override { return add(Json(std::move(value)), false); }
    bool binary(binary_t&) override { return false; } // JSON text has no binary values

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Frame& top = m_stack.back();
        const std::size_t start = m_tracker.tokenStart(false);
        const std::string path = memberPath(top.path, name);
        if (!top.keys.insert(name).second) {
            m_fault = TextFault{start, path, "wants the field once, found it again"};
            return false;
        }
        m_keyOffsets.emplace(path, start);
        m_key = std::move(name);
        m_afterKey = true;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        std::string_view text = error.what();
        if (const auto close = text.find("] "); close != std::string_view::npos) {
            text.remove_prefix(close + 2);
        }
        // nlohmann's own position is replaced by the file's line and column.
        if (text.starts_with("parse error")) {
            if (const auto colon = text.find(": "); colon != std::string_view::npos) {
                text.remove_prefix(colon + 2);
            }
        }
        std::string field;
        if (!m_stack.empty()) {
            field = m_afterKey && m_stack.back().value->is_object()
                        ? memberPath(m_stack.back().path, m_key)
                        : m_stack.back().path;
        }
        // The position counts the characters read, the offending one included; a number too
        // large for a double is shown where it begins.
        constexpr int kNumberOverflow = 406;
        const std::size_t offset = error.id == kNumberOverflow ? m_tracker.tokenStart(true)
                                   : position > 0              ? position - 1
                                                               : 0;
        m_fault =
            TextFault{offset, std::move(field), plan_text::printable(text, kLongestSyntaxText)};
        return false;
    }

private:
    struct Frame {
        Json* value;
        std::string path;
        std::unordered_set<std::string> keys;
    };

    // Puts a value in its place, the root or the open container, and notes where it began.
    std::pair<Json*, std::string> place(Json value, std::size_t start) {
        m_afterKey = false;
        if (m_stack.empty()) {
            m_root = std::move(value);
            m_valueOffsets[""] = start;
            return {&m_root, ""};
        }
        Frame& top = m_stack.back();
        if (top.value->is_array()) {
            std::string path = elementPath(top.path, top.value->size());
            m_valueOffsets[path] = start;
            top.value->push_back(std::move(value));
            return {&top.value->back(), std::move(path)};
        }
        std::string path = memberPath(top.path, m_key);
        m_valueOffsets[path] = start;
        Json& slot = (*top.value)[m_key];
        slot = std::move(value);
        return {&slot, std::move(path)};
    }

    bool add(Json value, bool number) {
        place(std::move(value), m_tracker.tokenStart(number));
        return true;
    }

    bool open(Json container) {
        auto [slot, path] = place(std::move(container), m_tracker.tokenStart(false));
        m_stack.push_back({slot, std::move(path), {}});
        return true;
    }

    bool close() {
        m_stack.pop_back();
        return true;
    }

    const TokenTracker& m_tracker;
    Json m_root;
    std::vector<Frame> m_stack;
    std::string m_key;
    bool m_afterKey = false;
    std::unordered_map<std::string, std::size_t> m_valueOffsets;
    std::unordered_map<std::string, std::size_t> m_keyOffsets;
    std::optional<TextFault> m_fault;
};

/// A fault of a decoded field: the field, what it wants, and whether the message points at the
/// field's key rather than its value.
struct Fault {
    std::string field;
    std::string reason;
    bool atKey = false;
};

std::string describe(const Json& value) {
    if (value.is_string()) {
        return plan_text::quoted(value.get_ref<const std::string&>());
    }
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array";
    }
    return value.dump();
}

const Json* member(const Json& object, std::string_view key) {
    const auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &*found;
}

Fault missing(std::string field, std::string_view what) {
    return {std::move(field), "missing; wants " + std::string(what)};
}

template <std::size_t N>
std::optional<Fault> unknownField(const Json& object, const std::string& path,
                                  const std::array<std::string_view, N>& fields) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!isOneOf(fields, it.key())) {
            return Fault{memberPath(path, it.key()),
                         "unknown field; wants one of " + listed(fields), true};
        }
    }
    return std::nullopt;
}

std::optional<Fault> toInt32(const Json& value, const std::string& field, std::string_view what,
                             std::int32_t& out) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(kMax)) {
            out = static_cast<std::int32_t>(number);
            return std::nullopt;
        }
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= kMin && number <= kMax) {
            out = static_cast<std::int32_t>(number);
            return std::nullopt;
        }
    }
    return Fault{field, wants(what, describe(value))};
}

std::optional<Fault> toDouble(const Json& value, const std::string& field, std::string_view what,
                              double& out) {
    if (!value.is_number()) {
        return Fault{field, wants(what, describe(value))};
    }
    out = value.get<double>();
    return std::nullopt;
}

std::optional<Fault> toText(const Json& value, const std::string& field, std::string_view what,
                            std::string& out) {
    if (!value.is_string()) {
        return Fault{field, wants(what, describe(value))};
    }
    out = value.get<std::string>();
    return std::nullopt;
}

std::string frameRateWanted(int standard) {
    return "a frame rate of the " + std::string(VideoStandard[standard == 0 ? 0 : 1]) +
           " list: " + frameRateChoices(standard);
}

std::optional<Fault> decodeGroup(const Json& object, const std::string& path, CameraGroup& group) {
    if (!object.is_object()) {
        return Fault{path, wants("a camera group object", describe(object))};
    }
    if (auto fault = unknownField(object, path, kGroupFields)) {
        return fault;
    }
    const auto field = [&](std::string_view key) { return memberPath(path, key); };
    const std::string camerasWanted = plan_text::wholeFromTo(1, kGroupCamerasMax);

    const Json* name = member(object, "name");
    if (!name) {
        return missing(field("name"), kTextWanted);
    }
    if (auto fault = toText(*name, field("name"), kTextWanted, group.name)) {
        return fault;
    }
    const Json* cameras = member(object, "cameras");
    if (!cameras) {
        return missing(field("cameras"), camerasWanted);
    }
    if (auto fault = toInt32(*cameras, field("cameras"), camerasWanted, group.cameras)) {
        return fault;
    }

    const auto label = [&](std::string_view key, std::string_view what, auto find,
                           int& out) -> std::optional<Fault> {
        const Json* value = member(object, key);
        if (!value) {
            return missing(field(key), what);
        }
        const auto found =
            value->is_string() ? find(value->get_ref<const std::string&>()) : std::optional<int>{};
        if (!found) {
            return Fault{field(key), wants(what, describe(*value))};
        }
        out = *found;
        return std::nullopt;
    };
    if (auto fault =
            label("resolution", plan_text::kResolutions, findResolution, group.resolution)) {
        return fault;
    }
    if (auto fault = label("standard", plan_text::kStandards, findStandard, group.standard)) {
        return fault;
    }

    const Json* frameRate = member(object, "frameRate");
    const Json* customKbps = member(object, "customKbps");
    if (frameRate && customKbps) {
        return Fault{field("customKbps"), std::string(kBothRates)};
    }
    if (customKbps) {
        CustomKbps custom;
        if (auto fault = toDouble(*customKbps, field("customKbps"), plan_text::kGroupKbpsRange,
                                  custom.kbps)) {
            return fault;
        }
        group.rate = custom;
    } else {
        const int standard = group.standard;
        const auto findInList = [standard](std::string_view text) {
            return findFrameRate(text, standard);
        };
        FrameRatePosition position;
        if (!frameRate) {
            return missing(field("frameRate"),
                           frameRateWanted(standard) + ", or customKbps instead");
        }
        if (auto fault =
                label("frameRate", frameRateWanted(standard), findInList, position.position)) {
            return fault;
        }
        group.rate = position;
    }

    if (const Json* hours = member(object, "hoursPerDay")) {
        if (auto fault = toDouble(*hours, field("hoursPerDay"), plan_text::kHoursPerDayRange,
                                  group.hoursPerDay)) {
            return fault;
        }
    }
    if (const Json* activity = member(object, "activityPercent")) {
        if (auto fault = toDouble(*activity, field("activityPercent"), plan_text::kActivityRange,
                                  group.activityPercent)) {
            return fault;
        }
    }
    return std::nullopt;
}

// Reads every field of the site in a fixed order, the groups last, then checks the ranges.
std::optional<Fault> decodeSite(const Json& root, SitePlan& plan) {
    if (!root.is_object()) {
        return Fault{"plan", wants("an object with the fields of a plan", describe(root))};
    }
    if (auto fault = unknownField(root, "", kSiteFields)) {
        return fault;
    }

    const Json* storage = member(root, "storage");
    if (!storage) {
        return missing("storage", plan_text::kDriveSize);
    }
    std::string storageText;
    if (auto fault = toText(*storage, "storage", plan_text::kDriveSize, storageText)) {
        return fault;
    }
    const auto size = parseDriveSize(storageText);
    if (!size) {
        return Fault{"storage", size.error};
    }
    plan.storageGb = *size.value;

    if (const Json* raid = member(root, "raid")) {
        const auto level = raid->is_string() ? findRaidLevel(raid->get_ref<const std::string&>())
                                             : std::optional<RaidLevel>{};
        if (!level) {
            return Fault{"raid", wants(plan_text::kRaidLevels, describe(*raid))};
        }
        plan.raid = *level;
    }
    if (const Json* arraySize = member(root, "arraySize")) {
        const std::string what =
            plan_text::arraySizeWanted(minimumArraySize(plan.raid), raidLevelName(plan.raid));
        if (auto fault = toInt32(*arraySize, "arraySize", what, plan.arraySize)) {
            return fault;
        }
    }
    if (const Json* spares = member(root, "spares")) {
        if (auto fault = toInt32(*spares, "spares", plan_text::wholeAtLeast(0), plan.spares)) {
            return fault;
        }
    }

    const Json* days = member(root, "days");
    const Json* hours = member(root, "hours");
    const Json* drives = member(root, "drives");
    if (drives && (days || hours)) {
        return Fault{"drives", "wants either days and hours, or drives, found both"};
    }
    if (drives) {
        InstalledDrives installed;
        if (auto fault = toInt32(*drives, "drives", plan_text::wholeAtLeast(1), installed.count)) {
            return fault;
        }
        plan.target = installed;
    } else if (days || hours) {
        RecordingPeriod period;
        if (days) {
            if (auto fault =
                    toInt32(*days, "days", plan_text::wholeFromTo(0, kDaysLimit), period.days)) {
                return fault;
            }
        }
        if (hours) {
            if (auto fault = toDouble(*hours, "hours", plan_text::kHoursRange, period.hours)) {
                return fault;
            }
            // -0 hours are 0 hours; the plan does not echo a sign it never uses.
            if (period.hours == 0.0) {
                period.hours = 0.0;
            }
        }
        // Named where the file has it: the days, or the hours when it gives only those.
        if (period.days == 0 && period.hours == 0.0) {
            return Fault{days ? "days" : "hours",
                         wants(plan_text::kPositiveTime, "0 days and 0 hours")};
        }
        plan.target = period;
    } else {
        return missing("days", "days and hours, or drives");
    }

    const Json* groups = member(root, "groups");
    if (!groups) {
        return missing("groups", kGroupsWanted);
    }
    if (!groups->is_array()) {
        return Fault{"groups", wants(kGroupsWanted, describe(*groups))};
    }
    plan.groups.assign(groups->size(), CameraGroup{});
    for (std::size_t i = 0; i < groups->size(); ++i) {
        if (auto fault = decodeGroup((*groups)[i], elementPath("groups", i), plan.groups[i])) {
            return fault;
        }
    }

    if (auto refusal = checkPlan(plan)) {
        return Fault{std::move(refusal->field), std::move(refusal->reason)};
    }
    return std::nullopt;
}

// CSV: cells separated by commas, a cell in double quotes when it holds a comma, a quote (doubled)
// or a line break; blanks around an unquoted cell are dropped, and so are blank lines.
struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> cells;
};

class CsvScanner {
public:
    explicit CsvScanner(std::string_view text) : m_text(text) {
        constexpr std::string_view bom = "\xef\xbb\xbf";
        if (m_text.starts_with(bom)) {
            m_pos = bom.size();
        }
    }

    /// The next record; none at the end of the text or at a fault, which fault() then gives.
    std::optional<CsvRecord> next() {
        skipBlankLines();
        if (m_pos >= m_text.size()) {
            return std::nullopt;
        }
        CsvRecord record;
        record.line = m_line;
        for (;;) {
            std::string cell;
            if (!readCell(cell, record)) {
                return std::nullopt;
            }
            record.cells.push_back(std::move(cell));
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            endLine();
            return record;
        }
    }

    /// The fault that stopped the scan: the line of its record, the cell's position and why.
    struct Fault {
        std::size_t line = 0;
        std::size_t cell = 0;
        std::string reason;
    };
    const std::optional<Fault>& fault() const { return m_fault; }

private:
    bool atLineEnd() const {
        return m_pos >= m_text.size() || m_text[m_pos] == '\n' ||
               (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n');
    }

    void skipSpaces() {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ') {
            ++m_pos;
        }
    }

    void endLine() {
        if (m_pos < m_text.size() && m_text[m_pos] == '\r') {
            ++m_pos;
        }
        if (m_pos < m_text.size() && m_text[m_pos] == '\n') {
            ++m_pos;
            ++m_line;
        }
    }

    void skipBlankLines() {
        while (m_pos < m_text.size()) {
            const std::size_t start = m_pos;
            skipSpaces();
            if (m_pos < m_text.size() && atLineEnd()) {
                endLine();
                continue;
            }
            if (m_pos >= m_text.size()) {
                return;
            }
            m_pos = start;
            return;
        }
    }

    bool readCell(std::string& cell, const CsvRecord& record) {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size()) {
                    m_fault = Fault{record.line, record.cells.size(), "wants a closing quote"};
                    return false;
                }
                const char c = m_text[m_pos++];
                if (c == '"') {
                    if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                        cell += '"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                if (c == '\n') {
                    ++m_line;
                }
                cell += c;
            }
            skipSpaces();
            if (!atLineEnd() && m_text[m_pos] != ',') {
                m_fault = Fault{record.line, record.cells.size(),
                                "wants a comma or the end of the line after the closing quote"};
                return false;
            }
            return true;
        }
        const std::size_t start = m_pos;
        while (!atLineEnd() && m_text[m_pos] != ',') {
            ++m_pos;
        }
        std::string_view raw = m_text.substr(start, m_pos - start);
        while (!raw.empty() && raw.back() == ' ') {
            raw.remove_suffix(1);
        }
        cell.assign(raw);
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
    std::optional<Fault> m_fault;
};

/// The columns of a CSV plan, by their place in the header row.
struct CsvColumns {
    std::array<std::optional<std::size_t>, kGroupFields.size()> at{}; ///< per field of a group
    std::vector<std::string> names;                                   ///< as the header writes them
};

std::optional<std::string> cellReason(std::string_view field, std::string_view cell,
                                      CameraGroup& group, bool& hasRate) {
    const auto wantsCell = [&](std::string_view what) {
        return wants(what, plan_text::quoted(cell));
    };
    if (field == "name") {
        group.name.assign(cell);
    } else if (field == "cameras") {
        const auto number = parseFieldInteger(cell);
        if (!number) {
            return wantsCell(plan_text::wholeFromTo(1, kGroupCamerasMax));
        }
        group.cameras = *number.value;
    } else if (field == "resolution" || field == "standard") {
        const bool resolution = field == "resolution";
        const auto found = resolution ? findResolution(cell) : findStandard(cell);
        if (!found) {
            return wantsCell(resolution ? plan_text::kResolutions : plan_text::kStandards);
        }
        (resolution ? group.resolution : group.standard) = *found;
    } else if (field == "frameRate") {
        const auto found = findFrameRate(cell, group.standard);
        if (!found) {
            return wantsCell(frameRateWanted(group.standard));
        }
        group.rate = FrameRatePosition{*found};
        hasRate = true;
    } else {
        const auto number = parseFieldReal(cell);
        const std::string_view what = field == "customKbps"    ? plan_text::kGroupKbpsRange
                                      : field == "hoursPerDay" ? plan_text::kHoursPerDayRange
                                                               : plan_text::kActivityRange;
        if (!number) {
            return wantsCell(what);
        }
        if (field == "customKbps") {
            group.rate = CustomKbps{*number.value};
            hasRate = true;
        } else {
            (field == "hoursPerDay" ? group.hoursPerDay : group.activityPercent) = *number.value;
        }
    }
    return std::nullopt;
}

} // namespace

Checked<SitePlan> readPlanJson(std::string_view text, std::string_view fileName) {
    const auto message = [&](std::size_t offset, std::string_view field, std::string_view reason) {
        const TextPlace place = placeOf(text, offset);
        std::string out = std::string(fileName) + ":" + std::to_string(place.line) + ":" +
                          std::to_string(place.column) + ": ";
        if (!field.empty()) {
            out += std::string(field) + ": ";
        }
        return out + std::string(reason);
    };

    TokenTracker tracker;
    PositionedBuilder builder(tracker);
    const TrackingIterator first(text.data(), text.data(), &tracker);
    const TrackingIterator last(text.data() + text.size(), text.data(), &tracker);
    Json::sax_parse(first, last, &builder);
    if (const auto& fault = builder.fault()) {
        return Checked<SitePlan>::fail(message(fault->offset, fault->field, fault->reason));
    }
    SitePlan plan;
    if (auto fault = decodeSite(builder.root(), plan)) {
        const std::string field = fault->field == "plan" ? "" : fault->field;
        return Checked<SitePlan>::fail(
            message(builder.offsetOf(field, fault->atKey), fault->field, fault->reason));
    }
    return Checked<SitePlan>::ok(std::move(plan));
}

Checked<SitePlan> readPlanValue(const nlohmann::ordered_json& value, std::string_view origin) {
    SitePlan plan;
    if (auto fault = decodeSite(value, plan)) {
        return Checked<SitePlan>::fail(std::string(origin) + ": " + fault->field + ": " +
                                       fault->reason);
    }
    return Checked<SitePlan>::ok(std::move(plan));
}

Checked<std::vector<CameraGroup>> readCsvGroups(std::string_view text, std::string_view fileName) {
    using Result = Checked<std::vector<CameraGroup>>;
    const auto message = [&](std::size_t line, std::string_view field, std::string_view reason) {
        std::string out = std::string(fileName) + ":" + std::to_string(line) + ": ";
        if (!field.empty()) {
            out += std::string(field) + ": ";
        }
        return Result::fail(out + std::string(reason));
    };

    CsvScanner scanner(text);
    CsvColumns columns;
    const auto header = scanner.next();
    if (!header) {
        if (const auto& fault = scanner.fault()) {
            return message(fault->line, "", fault->reason);
        }
        return message(1, "", "wants a header row naming the group columns, found nothing");
    }
    for (std::size_t i = 0; i < header->cells.size(); ++i) {
        const std::string& name = header->cells[i];
        std::optional<std::size_t> field;
        for (std::size_t f = 0; f < kGroupFields.size(); ++f) {
            if (plan_text::sameLabel(kGroupFields[f], name)) {
                field = f;
            }
        }
        if (!field) {
            return message(header->line, plan_text::quoted(name),
                           "unknown column; wants one of " + listed(kGroupFields));
        }
        if (columns.at[*field]) {
            return message(header->line, kGroupFields[*field],
                           "wants the column once, found it again");
        }
        columns.at[*field] = i;
    }
    columns.names = header->cells;
    for (const std::string_view required : {"name", "cameras", "resolution", "standard"}) {
        for (std::size_t f = 0; f < kGroupFields.size(); ++f) {
            if (kGroupFields[f] == required && !columns.at[f]) {
                return message(header->line, required, "missing; wants a column of that name");
            }
        }
    }
    if (!columns.at[4] && !columns.at[5]) {
        return message(header->line, "frameRate",
                       "missing; wants a frameRate or a customKbps column");
    }

    std::vector<CameraGroup> groups;
    while (const auto row = scanner.next()) {
        if (row->cells.size() != header->cells.size()) {
            return message(row->line, "",
                           wants(std::to_string(header->cells.size()) +
                                     " cells, one for each column of the header row",
                                 std::to_string(row->cells.size())));
        }
        CameraGroup group;
        bool hasRate = false;
        const std::string* frameRateCell = nullptr;
        // The standard comes before the frame rate, whose list it chooses.
        for (std::size_t f = 0; f < kGroupFields.size(); ++f) {
            if (!columns.at[f]) {
                continue;
            }
            const std::string_view field = kGroupFields[f];
            const std::string& cell = row->cells[*columns.at[f]];
            const bool optional = field == "frameRate" || field == "customKbps" ||
                                  field == "hoursPerDay" || field == "activityPercent";
            if (cell.empty() && field != "name") {
                if (optional) {
                    continue;
                }
                const std::string what =
                    field == "cameras"      ? plan_text::wholeFromTo(1, kGroupCamerasMax)
                    : field == "resolution" ? std::string(plan_text::kResolutions)
                                            : std::string(plan_text::kStandards);
                return message(row->line, field, "missing; wants " + what);
            }
            if (field == "frameRate") {
                frameRateCell = &cell;
            }
            if (field == "customKbps" && frameRateCell) {
                return message(row->line, field, kBothRates);
            }
            if (auto reason = cellReason(field, cell, group, hasRate)) {
                return message(row->line, field, *reason);
            }
        }
        if (!hasRate) {
            return message(row->line, "frameRate",
                           "missing; wants " + frameRateWanted(group.standard) +
                               ", or customKbps instead");
        }
        if (auto refusal = checkGroup(group)) {
            return message(row->line, refusal->field, refusal->reason);
        }
        groups.push_back(std::move(group));
    }
    if (const auto& fault = scanner.fault()) {
        const std::size_t column = std::min(fault->cell, header->cells.size() - 1);
        return message(fault->line, columns.names[column], fault->reason);
    }
    if (groups.empty()) {
        return message(header->line, "groups",
                       "wants at least one camera group row after the header, found none");
    }
    return Result::ok(std::move(groups));
}

std::string writePlanJson(const SitePlan& plan) {
    Json out = Json::object();
    out["storage"] = driveSizeLabel(plan.storageGb);
    out["raid"] = raidLevelName(plan.raid);
    out["arraySize"] = plan.arraySize;
    out["spares"] = plan.spares;
    if (const auto* period = std::get_if<RecordingPeriod>(&plan.target)) {
        out["days"] = period->days;
        out["hours"] = period->hours;
    } else {
        out["drives"] = std::get<InstalledDrives>(plan.target).count;
    }
    Json groups = Json::array();
    for (const CameraGroup& g : plan.groups) {
        const int standard = g.standard == 0 ? 0 : 1;
        Json group = Json::object();
        group["name"] = g.name;
        group["cameras"] = g.cameras;
        group["resolution"] =
            g.resolution >= 0 && g.resolution < static_cast<int>(ResolutionList.size())
                ? ResolutionList[static_cast<std::size_t>(g.resolution)]
                : "";
        group["standard"] = VideoStandard[static_cast<std::size_t>(standard)];
        if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
            group["customKbps"] = custom->kbps;
        } else {
            const int position = std::get<FrameRatePosition>(g.rate).position;
            group["frameRate"] = position >= 0 && position < kFrameRateCount
                                     ? FrameRateList(standard)[static_cast<std::size_t>(position)]
                                     : "";
        }
        group["hoursPerDay"] = g.hoursPerDay;
        group["activityPercent"] = g.activityPercent;
        groups.push_back(std::move(group));
    }
    out["groups"] = std::move(groups);
    return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace ombrix
