/*
 * Turns one line of flat JSON into key and text pairs, and builds answer lines by appending to a
 * string the caller owns. On the way in, scanFlatObject moves a Scanner cursor once over the line
 * and fills FlatMembers; it gives up with false on anything beyond simple strings and numbers. On
 * the way out, appendEstimateJson writes a fixed set of keys, while appendPlanJson walks tables of
 * result fields and lets appendResult choose the form by the value's type. Both go through the
 * same string, integer and double writers, and both close their object with a line end. The
 * writers never clear the string, so several answers can gather in it.
 */
#include "cli/json_line.h"

#include "core/float_text.h"
#include "core/plan_results.h"
#include "core/plan_text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace ombrix::cli {
namespace {

using namespace std::string_view_literals;

// The search for a repeated key is linear, so a full object of 32 members costs at most 0 + 1 +
// ... + 31 = 496 key comparisons.
constexpr std::size_t kMostQuickMembers = 32;

// JSON allows just these four as blanks; std::isspace would also let vertical tab and form feed
// through.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A cursor that moves forward only. A step that fails leaves it wherever it stopped, so after a
// false the line can't be retried from here and the caller has to give up on it.
struct Scanner {
    std::string_view text;
    std::size_t at = 0;

    void skipBlanks() {
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
    }
    // Blanks are skipped even when the answer is false, which does no harm to a following step
    // because each one skips blanks first.
    bool take(char c) {
        skipBlanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // A string of printable ASCII without escapes.
    bool plainString(std::string_view& out) {
        skipBlanks();
        if (at >= text.size() || text[at] != '"') {
            return false;
        }
        const std::size_t start = ++at;
        while (at < text.size()) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte == '"') {
                out = text.substr(start, at - start);
                ++at;
                return true;
            }
            // A backslash would need decoding and a byte from 0x80 up would need checking as
            // UTF-8; refusing both lets out be a view straight into the line, valid only as long
            // as the line's text is.
            if (byte == '\\' || byte < 0x20 || byte >= 0x80) {
                return false;
            }
            ++at;
        }
        return false;
    }
    // A number by the JSON grammar; a whole one of at most 18 digits as it is written (-0 as
    // 0, the value the library reads), any other in the shortest form of its double.
    bool number(std::string& out) {
        skipBlanks();
        const std::size_t start = at;
        const auto digits = [&] {
            const std::size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                ++at;
            }
            return at - from;
        };
        if (at < text.size() && text[at] == '-') {
            ++at;
        }
        const std::size_t intStart = at;
        const std::size_t intDigits = digits();
        // The digits are counted after the sign, so 0 and -0 pass while 007 and -07 are refused,
        // as is a lone minus.
        if (intDigits == 0 || (intDigits > 1 && text[intStart] == '0')) {
            return false;
        }
        bool whole = true;
        if (at < text.size() && text[at] == '.') {
            ++at;
            whole = false;
            if (digits() == 0) {
                return false;
            }
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            whole = false;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
                ++at;
            }
            if (digits() == 0) {
                return false;
            }
        }
        const std::string_view token = text.substr(start, at - start);
        if (whole) {
            // Eighteen digits reach 999999999999999999, which fits a signed 64-bit integer; some
            // numbers of nineteen digits don't.
            if (intDigits > 18) {
                return false;
            }
            out.assign(token == "-0" ? std::string_view("0") : token);
            return true;
        }
        double value = 0.0;
        const auto read = float_text::fromChars(token.data(), token.data() + token.size(), value);
        // The grammar alone doesn't bound the size: 1e999 is well formed but has no finite double,
        // so it is refused here.
        if (read.ec != std::errc() || read.ptr != token.data() + token.size() ||
            !std::isfinite(value)) {
            return false;
        }
        out = plan_text::shortest(value);
        return true;
    }
};

void appendInt(std::int64_t value, std::string& out) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion can't run
    // out of room and its error code needs no check.
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

} // namespace

// Slots past m_size are used again before the list grows. Only the key is set here, so the caller
// must set text and isString, which may still hold an earlier member's values.
FlatMembers::Member& FlatMembers::add(std::string_view key) {
    if (m_size == m_members.size()) {
        m_members.emplace_back();
    }
    Member& member = m_members[m_size++];
    member.key = key;
    return member;
}

// Stops at m_size, not at the end of m_members, because the slots beyond it aren't part of the
// current object.
const FlatMembers::Member* FlatMembers::find(std::string_view key) const {
    for (std::size_t i = 0; i < m_size; ++i) {
        if (m_members[i].key == key) {
            return &m_members[i];
        }
    }
    return nullptr;
}

// An empty string value gives an empty view, while a key that wasn't given yields nothing. The
// view points into the member, so it must not be used after the members are filled again.
std::optional<std::string_view> FlatMembers::text(std::string_view key) const {
    if (const Member* member = find(key)) {
        return std::string_view(member->text);
    }
    return std::nullopt;
}

// False means that the line isn't of the simple form read here, not that it is bad JSON. Members
// read before the failure stay in out, so its content counts only after true.
bool scanFlatObject(std::string_view line, FlatMembers& out) {
    out.clear();
    Scanner s{line};
    if (!s.take('{')) {
        return false;
    }
    if (!s.take('}')) {
        // A key is demanded after each comma, so {"a":1,} fails on the closing brace; the empty
        // object is taken by the test above.
        do {
            std::string_view key;
            if (!s.plainString(key) || !s.take(':')) {
                return false;
            }
            // No question has more members than this; a longer line goes to the full
            // reader, so that the search for a repeated key stays short.
            if (out.size() == kMostQuickMembers || out.find(key) != nullptr) {
                return false;
            }
            auto& member = out.add(key);
            // The peek below needs the cursor on the value's first character.
            s.skipBlanks();
            member.isString = s.at < line.size() && line[s.at] == '"';
            if (member.isString) {
                std::string_view value;
                if (!s.plainString(value)) {
                    return false;
                }
                member.text.assign(value);
            } else if (!s.number(member.text)) {
                // true, false, null, arrays and nested objects end here too, since none of them
                // starts with a digit or a minus.
                return false;
            }
        } while (s.take(','));
        if (!s.take('}')) {
            return false;
        }
    }
    s.skipBlanks();
    return s.at == line.size();
}

// Bytes from 0x80 up are copied as they are, so the text has to be valid UTF-8 for the result to
// be valid JSON.
void appendJsonString(std::string_view text, std::string& out) {
    constexpr std::string_view hex = "0123456789abcdef";
    out += '"';
    // Most texts need no escape: they go in one piece.
    const auto plain = [](char c) {
        return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
    };
    std::size_t run = 0;
    while (run < text.size() && plain(text[run])) {
        ++run;
    }
    out.append(text.substr(0, run));
    for (const char c : text.substr(run)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[static_cast<unsigned char>(c) >> 4U];
                out += hex[static_cast<unsigned char>(c) & 0xfU];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendJsonDouble(double value, std::string& out) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // A whole number below 1e15 is written in full with ".0", as the library writes it; its
    // digits need no shortest-form search.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // The sign is written apart from the digits because the integer conversion would lose it
        // for negative zero, which comes out as -0.0; -25 gives "-", "25" and ".0".
        if (std::signbit(value)) {
            out += '-';
        }
        appendInt(static_cast<std::int64_t>(std::fabs(value)), out);
        out += ".0";
        return;
    }
    // Any other double as the library's own writer gives it. std::to_chars gives the shortest
    // digits nearest the value, which differ from the library's in about one double of 150;
    // the batch's lines stay byte for byte what the single commands print.
    out += nlohmann::json(value).dump();
}

void appendEstimateJson(const EstimateOutcome& outcome, std::string& out) {
    out += "{\"messages\":["sv;
    bool first = true;
    for (const ShownMessage& m : outcome.messages) {
        out += first ? "{\"kind\":" : ",{\"kind\":";
        first = false;
        out += m.kind == ShownMessage::Kind::Warning ? "\"warning\""sv : "\"message\""sv;
        out += ",\"caption\":"sv;
        appendJsonString(m.caption, out);
        out += ",\"text\":"sv;
        appendJsonString(m.text, out);
        out += '}';
    }
    const FormValues& v = outcome.values;
    out += "],\"values\":{\"storageGb\":"sv;
    appendInt(v.m_nStorageGb, out);
    out += ",\"cameras\":"sv;
    appendInt(v.m_nCameras, out);
    out += ",\"workingRate\":"sv;
    appendJsonDouble(v.m_dRate, out);
    out += ",\"bitRateText\":"sv;
    appendJsonString(v.m_strBitRate, out);
    out += ",\"hours\":"sv;
    appendJsonDouble(v.m_dHours, out);
    out += ",\"days\":"sv;
    appendInt(v.m_nDays, out);
    out += ",\"customKbps\":"sv;
    appendJsonDouble(v.m_dCustomKbps, out);
    out += ",\"mode\":"sv;
    appendInt(v.m_nMode, out);
    out += ",\"drives\":"sv;
    appendInt(v.m_nDrives, out);
    out += "}}\n"sv;
}

namespace {

// The key is written without escaping, so it must hold no quote, backslash or control character.
// The caller starts each object with first set to true.
void appendKey(std::string_view key, bool& first, std::string& out) {
    out += first ? "\""sv : ",\""sv;
    first = false;
    out += key;
    out += "\":"sv;
}

void appendResult(const ResultValue& value, std::string& out) {
    switch (value.type) {
    case ResultValue::Type::Whole:
        appendInt(value.whole, out);
        return;
    case ResultValue::Type::Real:
        appendJsonDouble(value.real, out);
        return;
    case ResultValue::Type::Text:
        appendJsonString(value.text, out);
        return;
    case ResultValue::Type::Flag:
        out += value.flag ? "true"sv : "false"sv;
        return;
    case ResultValue::Type::Level:
        appendJsonString(raidLevelName(value.level), out);
        return;
    case ResultValue::Type::Arrays: {
        out += '[';
        bool first = true;
        // Runs are spelled out drive count by drive count: a run of count 3 with 8 drives gives
        // 8,8,8. A run of count 0 writes nothing, so the comma depends on first, not on the run's
        // position.
        for (const ArrayRun& run : *value.arrays) {
            for (std::int64_t i = 0; i < run.count; ++i) {
                out += first ? "" : ",";
                first = false;
                appendInt(run.drives, out);
            }
        }
        out += ']';
        return;
    }
    case ResultValue::Type::Periods: {
        out += '[';
        for (std::size_t i = 0; i < value.periods->size(); ++i) {
            out += i == 0 ? "{"sv : ",{"sv;
            bool first = true;
            for (const PeriodResultField& field : periodResultFields()) {
                appendKey(field.key, first, out);
                // Period fields come back through this function, so an absent one is written as
                // null with its key, whereas appendPlanJson leaves absent fields out.
                appendResult(field.read((*value.periods)[i]), out);
            }
            out += '}';
        }
        out += ']';
        return;
    }
    // A key has already been written by now, so something must follow it to keep the object well
    // formed.
    case ResultValue::Type::Absent:
    case ResultValue::Type::Groups:
    case ResultValue::Type::Time:
        out += "null"sv;
        return;
    }
}

} // namespace

void appendPlanJson(const PlanAnswer& answer, std::string& out) {
    out += "{\"plan\":{"sv;
    bool first = true;
    for (const SiteResultField& field : siteResultFields()) {
        const ResultValue value = field.read(answer);
        // Tested before the key is written, so a skipped field leaves neither a stray key nor a
        // comma.
        if (value.type == ResultValue::Type::Absent || !field.inJson) {
            continue;
        }
        appendKey(field.key, first, out);
        // A value of type Groups only marks where the groups belong; their contents are read from
        // answer.groups below.
        if (value.type != ResultValue::Type::Groups) {
            appendResult(value, out);
            continue;
        }
        out += '[';
        for (std::size_t g = 0; g < answer.groups.size(); ++g) {
            out += g == 0 ? "{"sv : ",{"sv;
            bool firstOfGroup = true;
            for (const GroupResultField& groupField : groupResultFields()) {
                const ResultValue groupValue = groupField.read(answer.groups[g]);
                if (groupValue.type == ResultValue::Type::Absent) {
                    continue;
                }
                appendKey(groupField.key, firstOfGroup, out);
                appendResult(groupValue, out);
            }
            out += '}';
        }
        out += ']';
    }
    out += "}}\n"sv;
}

} // namespace ombrix::cli
