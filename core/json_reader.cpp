#include "core/json_reader.h"

#include "core/plan_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace ombrix {
namespace {

using Json = nlohmann::ordered_json;

// Syntax messages quote what the parser last read; a long token is cut.
constexpr std::size_t kLongestSyntaxText = 160;
// Paths longer than this are not noted: the fields of a plan have short names, and a long key
// is refused where it stands, before anything beneath it is looked at.
constexpr std::size_t kLongestNotedPath = 256;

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

// Sees the characters of the text once each and in order, as the library's lexer reads them,
// and notes where each token starts, so that an event can tell where its value began.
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

    /// The lexer asked for a character past the end of the text.
    void reachEnd() { m_reachedEnd = true; }
    bool reachedEnd() const { return m_reachedEnd; }

private:
    void start(char c, std::size_t offset) {
        m_previous = m_latest;
        m_latest = offset;
        m_latestChar = c;
    }

    bool m_inString = false;
    bool m_escape = false;
    bool m_gap = true;
    bool m_reachedEnd = false;
    char m_latestChar = ' ';
    std::size_t m_latest = 0;
    std::size_t m_previous = 0;
};

// A character iterator over the text that tells the tracker of every character read, and of a
// read that found the end.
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
    bool operator==(const TrackingIterator& other) const {
        const bool same = m_at == other.m_at;
        if (same) {
            m_tracker->reachEnd();
        }
        return same;
    }

private:
    const char* m_at;
    const char* m_begin;
    TokenTracker* m_tracker;
};

// The fields whose places a pass over the text looks for, and what it finds.
struct WantedPlaces {
    std::unordered_set<std::string> values;
    std::unordered_set<std::string> keys;
    std::unordered_map<std::string, std::size_t> valueOffsets;
    std::unordered_map<std::string, std::size_t> keyOffsets;
};

// Builds the document from the library's events, refusing a key that appears twice in one
// object and knowing the path of the value being read down to the depth tracked. Given wanted
// places, it builds no document: it notes where the wanted values and keys begin.
class PositionedBuilder final : public nlohmann::json_sax<Json> {
public:
    PositionedBuilder(const TokenTracker& tracker, std::size_t trackedDepth,
                      WantedPlaces* wanted = nullptr,
                      std::size_t mostValues = std::numeric_limits<std::size_t>::max())
        : m_tracker(tracker), m_trackedDepth(trackedDepth), m_wanted(wanted),
          m_mostValues(mostValues) {}

    Json take() { return std::move(m_root); }
    const std::optional<JsonFault>& fault() const { return m_fault; }
    void setFault(JsonFault fault) { m_fault = std::move(fault); }
    /// The path of the value being read, as far as it is noted.
    std::string currentPath() const {
        if (m_stack.empty()) {
            return {};
        }
        const Frame& top = m_stack.back();
        const Frame& noted = m_stack[top.notedFrame];
        if (&noted == &top && m_afterKey && top.value->is_object() &&
            top.path.size() <= kLongestNotedPath) {
            return memberPath(top.path, m_key);
        }
        return noted.path;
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
        // A text read once already has no key twice.
        if (m_wanted == nullptr && !top.keys.insert(name).second) {
            m_key = std::move(name);
            m_afterKey = true;
            m_fault = JsonFault{start, currentPath(), "wants the field once, found it again"};
            return false;
        }
        m_key = std::move(name);
        m_afterKey = true;
        if (m_wanted != nullptr && noted(m_stack.size())) {
            std::string path = memberPath(top.path, m_key);
            if (m_wanted->keys.contains(path)) {
                m_wanted->keyOffsets.emplace(std::move(path), start);
            }
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // The position counts the characters read, the offending one included; a number too
        // large for a double is shown where it begins.
        const bool overflow =
            dynamic_cast<const nlohmann::detail::out_of_range*>(&error) != nullptr;
        const std::size_t offset = overflow       ? m_tracker.tokenStart(true)
                                   : position > 0 ? position - 1
                                                  : 0;
        m_fault = JsonFault{offset, currentPath(),
                            plan_text::printable(jsonErrorReason(error), kLongestSyntaxText), true};
        return false;
    }

private:
    struct Frame {
        Json* value; // none while only places are looked for
        bool array = false;
        std::size_t size = 0;   // the elements of an array so far
        std::string path;       // noted frames only
        std::size_t notedFrame; // the nearest frame, this one or an outer one, whose path is noted
        std::unordered_set<std::string> keys;
    };

    // Whether a value at this depth (the root at 0) has its path and offset noted.
    bool noted(std::size_t depth) const {
        if (depth > m_trackedDepth) {
            return false;
        }
        if (m_stack.empty()) {
            return true;
        }
        const Frame& top = m_stack.back();
        return top.notedFrame == m_stack.size() - 1 && top.path.size() <= kLongestNotedPath;
    }

    // Notes where a wanted value begins.
    void noteValue(const std::string& path, std::size_t start) {
        if (m_wanted != nullptr && m_wanted->values.contains(path)) {
            m_wanted->valueOffsets.emplace(path, start);
        }
    }

    // Puts a value in its place, the root or the open container, and gives its path where it is
    // noted and a container's path is asked for, or places are looked for.
    std::pair<Json*, std::string> place(Json value, std::size_t start, bool container) {
        const bool note = noted(m_stack.size());
        const bool build = m_wanted == nullptr;
        m_afterKey = false;
        if (m_stack.empty()) {
            noteValue("", start);
            if (!build) {
                return {nullptr, ""};
            }
            m_root = std::move(value);
            return {&m_root, ""};
        }
        Frame& top = m_stack.back();
        const bool pathWanted = note && (container || !build);
        std::string path;
        if (top.array) {
            if (pathWanted) {
                path = elementPath(top.path, top.size);
                noteValue(path, start);
            }
            ++top.size;
            if (!build) {
                return {nullptr, std::move(path)};
            }
            top.value->push_back(std::move(value));
            return {&top.value->back(), std::move(path)};
        }
        if (pathWanted) {
            path = memberPath(top.path, m_key);
            noteValue(path, start);
        }
        if (!build) {
            return {nullptr, std::move(path)};
        }
        // The key is new to its object (a repeated one was refused above), so it is appended
        // as it is: the library's own insertion would look through every key before it.
        auto& members = top.value->get_ref<Json::object_t&>();
        members.Container::emplace_back(m_key, std::move(value));
        return {&members.back().second, std::move(path)};
    }

    // Counts a value of the document; false, with the fault, for one past the most.
    bool count(std::size_t start) {
        if (++m_values <= m_mostValues) {
            return true;
        }
        m_fault = JsonFault{start, currentPath(),
                            "wants at most " + std::to_string(m_mostValues) +
                                " values in all, objects and arrays too, found more"};
        return false;
    }

    bool add(Json value, bool number) {
        const std::size_t start = m_tracker.tokenStart(number);
        if (!count(start)) {
            return false;
        }
        place(std::move(value), start, false);
        return true;
    }

    bool open(Json container) {
        const std::size_t start = m_tracker.tokenStart(false);
        if (m_stack.size() >= kDeepestNesting) {
            m_fault = JsonFault{start, currentPath(),
                                "wants at most " + std::to_string(kDeepestNesting) +
                                    " levels of objects and arrays, found more"};
            return false;
        }
        if (!count(start)) {
            return false;
        }
        const bool note = noted(m_stack.size());
        const bool array = container.is_array();
        const std::size_t outer = m_stack.empty() ? 0 : m_stack.back().notedFrame;
        auto [slot, path] = place(std::move(container), start, true);
        const std::size_t index = m_stack.size();
        m_stack.push_back({slot, array, 0, std::move(path), note ? index : outer, {}});
        return true;
    }

    bool close() {
        m_stack.pop_back();
        return true;
    }

    const TokenTracker& m_tracker;
    std::size_t m_trackedDepth;
    WantedPlaces* m_wanted;
    std::size_t m_mostValues;
    std::size_t m_values = 0;
    Json m_root;
    std::vector<Frame> m_stack;
    std::string m_key;
    bool m_afterKey = false;
    std::optional<JsonFault> m_fault;
};

} // namespace

TextPlace placeOf(std::string_view text, std::size_t offset) {
    return placesOf(text, {offset}).front();
}

std::vector<TextPlace> placesOf(std::string_view text, const std::vector<std::size_t>& offsets) {
    std::vector<std::size_t> order(offsets.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
    std::vector<TextPlace> places(offsets.size());
    TextPlace place;
    std::size_t at = 0;
    for (const std::size_t i : order) {
        const std::size_t offset = std::min(offsets[i], text.size());
        for (; at < offset; ++at) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte == '\n') {
                ++place.line;
                place.column = 1;
            } else if (byte < 0x80 || byte > 0xbf) {
                ++place.column;
            }
        }
        places[i] = place;
    }
    return places;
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

namespace {

// Runs the library's parser over the text with the builder, which stops it at a fault.
void parseWith(std::string_view text, TokenTracker& tracker, PositionedBuilder& builder) {
    const TrackingIterator first(text.data(), text.data(), &tracker);
    const TrackingIterator last(text.data() + text.size(), text.data(), &tracker);
    try {
        Json::sax_parse(first, last, &builder);
    } catch (const std::exception& error) {
        // The events above stop the parse instead of throwing; anything else the library
        // throws is a fault of the text all the same.
        if (!builder.fault()) {
            builder.setFault(JsonFault{
                0, {}, plan_text::printable(jsonErrorReason(error), kLongestSyntaxText), true});
        }
    }
}

} // namespace

std::size_t PositionedJson::offsetOf(std::string path, bool key) const {
    return offsetsOf({Field{std::move(path), key}}).front();
}

std::vector<std::size_t> PositionedJson::offsetsOf(const std::vector<Field>& fields) const {
    // Each field, and every field that encloses it, whose place stands in for it.
    WantedPlaces wanted;
    for (const Field& field : fields) {
        if (field.key) {
            wanted.keys.insert(field.path);
        }
        for (std::string path = field.path;; path = parentPath(path)) {
            if (!wanted.values.insert(path).second || path.empty()) {
                break;
            }
        }
    }
    TokenTracker tracker;
    PositionedBuilder scanner(tracker, m_trackedDepth, &wanted);
    parseWith(m_text, tracker, scanner);
    std::vector<std::size_t> out;
    out.reserve(fields.size());
    for (const Field& field : fields) {
        std::string path = field.path;
        if (field.key) {
            if (const auto found = wanted.keyOffsets.find(path); found != wanted.keyOffsets.end()) {
                out.push_back(found->second);
                continue;
            }
            path = parentPath(path);
        }
        for (;; path = parentPath(path)) {
            if (const auto found = wanted.valueOffsets.find(path);
                found != wanted.valueOffsets.end()) {
                out.push_back(found->second);
                break;
            }
            if (path.empty()) {
                out.push_back(0);
                break;
            }
        }
    }
    return out;
}

std::string describeJson(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string:
        return plan_text::quoted(value.get_ref<const std::string&>());
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    default:
        return value.dump();
    }
}

std::string jsonErrorReason(const std::exception& error) {
    std::string_view text = error.what();
    if (text.starts_with("[json.exception.")) {
        if (const auto close = text.find("] "); close != std::string_view::npos) {
            text.remove_prefix(close + 2);
        }
    }
    if (text.starts_with("parse error")) {
        if (const auto colon = text.find(": "); colon != std::string_view::npos) {
            text.remove_prefix(colon + 2);
        }
    }
    return std::string(text);
}

std::variant<PositionedJson, JsonFault>
readPositionedJson(std::string_view text, std::size_t trackedDepth, std::size_t mostValues) {
    // JSON text never holds a NUL byte: the parser reads up to the first one, and a fault that
    // comes from there is the NUL's.
    const void* nul = std::memchr(text.data(), '\0', text.size());
    const std::size_t cut =
        nul == nullptr ? text.size()
                       : static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
    TokenTracker tracker;
    PositionedBuilder builder(tracker, trackedDepth, nullptr, mostValues);
    parseWith(text.substr(0, cut), tracker, builder);
    const bool nulFault = nul != nullptr && (!builder.fault() || tracker.reachedEnd());
    if (nulFault) {
        return JsonFault{cut, builder.fault() ? builder.fault()->field : builder.currentPath(),
                         "wants text, found a NUL byte"};
    }
    if (const auto& fault = builder.fault()) {
        return *fault;
    }
    PositionedJson out;
    out.m_root = builder.take();
    out.m_text = text.substr(0, cut);
    out.m_trackedDepth = trackedDepth;
    return out;
}

} // namespace ombrix
