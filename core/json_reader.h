#pragma once

// A JSON reader that knows where each value stands in its text: it builds the document from
// the JSON library's events, refuses a key given twice in one object and nesting deeper than a
// fixed limit, and names a NUL byte as such. Memory grows with the text and the depth, never
// with their product; the library's parser itself keeps no stack of its own on the call stack.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ombrix {

/// The deepest nesting of objects and arrays that a plan file or a batch line may have.
inline constexpr std::size_t kDeepestNesting = 64;

/// A line and a column from 1; the column counts characters, not the bytes of UTF-8.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;

    bool operator==(const TextPlace&) const = default;
};

/// The place of a byte offset in a text.
TextPlace placeOf(std::string_view text, std::size_t offset);

/// The places of several offsets, in one pass over the text.
std::vector<TextPlace> placesOf(std::string_view text, const std::vector<std::size_t>& offsets);

/// A field path as messages name fields: "storage", "groups[1].cameras"; a key that is not a
/// plain name is quoted in brackets, so that every path names one place.
std::string memberPath(const std::string& parent, std::string_view key);
/// "groups[1]".
std::string elementPath(const std::string& parent, std::size_t index);

/// A fault of the text at a byte offset, inside the field it names (empty outside every field).
struct JsonFault {
    std::size_t offset = 0;
    std::string field;
    std::string reason;
    bool syntax = false; ///< the JSON library's own fault of syntax, not one of the reader's rules
};

/// A value as a message quotes it: a string in quotes, a number or literal as it is, an object
/// or an array by its kind and never written out.
std::string describeJson(const nlohmann::ordered_json& value);

/// A document, and where its values and keys begin in its text for the values down to the depth
/// asked for (the root is at depth 0). The places are found in the text when they are asked for,
/// so that a large document costs no memory for them; the text must outlive the document.
class PositionedJson {
public:
    using Json = nlohmann::ordered_json;

    const Json& root() const { return m_root; }
    /// Lets the document go, once it is read, keeping what finds the places in the text.
    void releaseRoot() { m_root = Json(); }

    /// A field's value, or its key.
    struct Field {
        std::string path;
        bool key = false;
    };
    /// The offset of a field's value, or of its key; the offset of the nearest enclosing field
    /// that the text has when it lacks the field or lies deeper than is noted.
    std::size_t offsetOf(std::string path, bool key) const;
    /// The offsets of many fields, as offsetOf gives each, in one pass over the text.
    std::vector<std::size_t> offsetsOf(const std::vector<Field>& fields) const;

private:
    friend std::variant<PositionedJson, JsonFault>
    readPositionedJson(std::string_view text, std::size_t trackedDepth, std::size_t mostValues);

    Json m_root;
    std::string_view m_text;
    std::size_t m_trackedDepth = 0;
};

/// Reads a JSON text: the document, whose places are found in the text down to trackedDepth, or
/// the first fault of the text. A text of more than mostValues values (objects and arrays
/// counted too) is refused at the first one past them, so that a document never costs more
/// memory than that many values.
std::variant<PositionedJson, JsonFault>
readPositionedJson(std::string_view text, std::size_t trackedDepth,
                   std::size_t mostValues = std::numeric_limits<std::size_t>::max());

/// The JSON library's parse error message without its exception tag and its own position:
/// "syntax error while parsing value - invalid literal; last read: 'no'". The one place that
/// reads the library's message form.
std::string jsonErrorReason(const std::exception& error);

} // namespace ombrix
