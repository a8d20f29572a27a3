// What the positioned reader assumes of the JSON library, held in one place: an upgrade of the
// library that reads ahead differently, words its messages otherwise or stops comparing its
// iterator with the end fails here first.

#include "core/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace ombrix {
namespace {

JsonFault faultOf(std::string_view text, std::size_t depth = 3) {
    auto read = readPositionedJson(text, depth);
    EXPECT_TRUE(std::holds_alternative<JsonFault>(read)) << text;
    return std::holds_alternative<JsonFault>(read) ? std::get<JsonFault>(read) : JsonFault{};
}

// The library's message form: "[json.exception.parse_error.101] parse error at line 1, column
// 2: " before the reason, which the reader drops for a place of its own.
TEST(JsonLibraryTest, MessagesHaveTheFormTheReaderTakesApart) {
    try {
        [[maybe_unused]] const auto parsed = nlohmann::json::parse("{\"a\":tru}");
        FAIL() << "no exception";
    } catch (const nlohmann::json::parse_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error "
                  "while parsing value - invalid literal; last read: '\"a\":tru}'");
        EXPECT_EQ(jsonErrorReason(error),
                  "syntax error while parsing value - invalid literal; last read: '\"a\":tru}'");
    }
    try {
        [[maybe_unused]] const auto parsed = nlohmann::json::parse("1e999");
        FAIL() << "no exception";
    } catch (const nlohmann::json::out_of_range& error) {
        EXPECT_EQ(jsonErrorReason(error), "number overflow parsing '1e999'");
    }
}

// The lexer reads one character past a number before the number's event, and the error's
// position counts the characters read, the offending one included.
TEST(JsonLibraryTest, ReadAheadAndPositionsAsTheReaderAssumes) {
    const auto read = readPositionedJson(R"({"a":12,"b":[3],"c":{"d":4}})", 3);
    ASSERT_TRUE(std::holds_alternative<PositionedJson>(read));
    const auto& document = std::get<PositionedJson>(read);
    EXPECT_EQ(document.offsetOf("a", false), 5U);
    EXPECT_EQ(document.offsetOf("a", true), 1U);
    EXPECT_EQ(document.offsetOf("b[0]", false), 13U);
    EXPECT_EQ(document.offsetOf("c.d", false), 25U);
    EXPECT_EQ(document.offsetOf("c.x", false), 20U);
    EXPECT_EQ(faultOf(R"({"a":1,})").offset, 7U);
    EXPECT_EQ(faultOf(R"({"a":1e999})").offset, 5U);
    EXPECT_EQ(faultOf(R"({"a":1e999,"b":2})").offset, 5U);
    EXPECT_TRUE(faultOf(R"({"a":1,})").syntax);
}

// The library asks its iterator whether it is at the end before each character; the reader
// learns so that a text cut at a NUL byte ran out.
TEST(JsonLibraryTest, EndOfTextIsSeenThroughTheIterator) {
    const JsonFault nul = faultOf(std::string("{\"a\":\"x\0\"}", 10));
    EXPECT_EQ(nul.offset, 7U);
    EXPECT_EQ(nul.reason, "wants text, found a NUL byte");
    EXPECT_FALSE(nul.syntax);
    EXPECT_EQ(nul.field, "a");
}

TEST(JsonReaderTest, NotesOffsetsOnlyDownToTheDepthAsked) {
    const auto read = readPositionedJson(R"({"a":{"b":{"c":{"d":1}}}})", 2);
    ASSERT_TRUE(std::holds_alternative<PositionedJson>(read));
    const auto& document = std::get<PositionedJson>(read);
    EXPECT_EQ(document.offsetOf("a.b", false), 10U);
    // Deeper than noted: the nearest noted field.
    EXPECT_EQ(document.offsetOf("a.b.c", false), 10U);
    EXPECT_EQ(document.root()["a"]["b"]["c"]["d"], 1);
}

// Values are counted as they are read, objects and arrays with them: at the most the text reads,
// one past them is refused where it begins, before the document holds it.
TEST(JsonReaderTest, RefusesValuesPastTheMost) {
    // The root, the array and three numbers, an object and its member: 7 values.
    const std::string text = R"({"a":[1,2,3],"b":{"c":"x"}})";
    EXPECT_TRUE(std::holds_alternative<PositionedJson>(readPositionedJson(text, 3, 7)));
    const auto past = readPositionedJson(text, 3, 6);
    ASSERT_TRUE(std::holds_alternative<JsonFault>(past));
    const JsonFault& fault = std::get<JsonFault>(past);
    EXPECT_EQ(fault.offset, 22U);
    EXPECT_EQ(fault.field, "b.c");
    EXPECT_EQ(fault.reason, "wants at most 6 values in all, objects and arrays too, found more");
    EXPECT_FALSE(fault.syntax);
    const auto containers = readPositionedJson("[[],[],[]]", 3, 3);
    ASSERT_TRUE(std::holds_alternative<JsonFault>(containers));
    EXPECT_EQ(std::get<JsonFault>(containers).offset, 7U);
}

// Places are found in the text when asked for, many in one pass, each as offsetOf gives it.
TEST(JsonReaderTest, FindsManyPlacesInOnePass) {
    const std::string text = R"({"a":12,"b":[3,{"e":5}],"c":{"d":4}})";
    const auto read = readPositionedJson(text, 3);
    ASSERT_TRUE(std::holds_alternative<PositionedJson>(read));
    auto document = std::get<PositionedJson>(read);
    document.releaseRoot();
    EXPECT_TRUE(document.root().is_null());
    const std::vector<PositionedJson::Field> fields = {
        {"a", false},   {"a", true},   {"b[1].e", false}, {"b[1].e", true},
        {"c.x", false}, {"c.x", true}, {"z", false},      {"", false}};
    const std::vector<std::size_t> offsets = {5, 1, 20, 16, 28, 28, 0, 0};
    EXPECT_EQ(document.offsetsOf(fields), offsets);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(document.offsetOf(fields[i].path, fields[i].key), offsets[i]) << fields[i].path;
    }
}

TEST(JsonReaderTest, PlacesCountCharactersAndLines) {
    const std::string text = "a\n\xc3\xa9x\ny";
    EXPECT_EQ(placeOf(text, 0), (TextPlace{1, 1}));
    EXPECT_EQ(placeOf(text, 4), (TextPlace{2, 2}));
    EXPECT_EQ(placeOf(text, 6), (TextPlace{3, 1}));
    EXPECT_EQ(placesOf(text, {6, 0, 4}), (std::vector<TextPlace>{{3, 1}, {1, 1}, {2, 2}}));
}

TEST(JsonReaderTest, DescribesContainersWithoutWritingThemOut) {
    EXPECT_EQ(describeJson(nlohmann::ordered_json::parse("[[[1]]]")), "an array");
    EXPECT_EQ(describeJson(nlohmann::ordered_json::parse("{\"a\":[1]}")), "an object");
    EXPECT_EQ(describeJson(nlohmann::ordered_json("x\"y")), "\"x\\\"y\"");
    EXPECT_EQ(describeJson(nlohmann::ordered_json(2.5)), "2.5");
}

} // namespace
} // namespace ombrix
