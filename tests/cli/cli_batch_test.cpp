#include "cli/batch.h"
#include "cli/json_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ombrix::cli {
namespace {

std::string answer(std::string_view line) {
    std::string out;
    answerBatchLine({line, false}, out);
    return out;
}

const std::string kEstimate30 =
    "{\"messages\":[{\"kind\":\"message\",\"caption\":\"Ombrix Record Calculator\",\"text\":"
    "\"Storage Option: 500G Number of Hard Drives: 24\"}],\"values\":{\"storageGb\":500,"
    "\"cameras\":16,\"workingRate\":900.0,\"bitRateText\":\"2 Mb/s\",\"hours\":0.0,\"days\":30,"
    "\"customKbps\":2048.0,\"mode\":0,\"drives\":24}}\n";

// The same question however it is written: lines that the quick reader takes and lines that
// go to the full parser (escapes, exponents, a repeated key, whose last value counts) answer
// alike.
TEST(BatchLine, AnswersTheSameQuestionHoweverWritten) {
    for (const char* line : {
             R"({"command":"estimate","days":30})",
             R"(  { "days" : 30 , "command" : "estimate" }  )",
             R"({"command":"estimate","days":30.0})",
             R"({"command":"estimate","days":3e1})",
             R"({"command":"estimate","days":"30"})",
             R"({"command":"est\u0069mate","days":30})",
             R"({"command":"estimate","days":1,"days":30})",
             R"({"command":"estimate","storage":"500 GB","days":30})",
             "{\"command\":\"estimate\",\"days\":30}\r",
         }) {
        EXPECT_EQ(answer(line), kEstimate30) << line;
    }
}

TEST(BatchLine, RefusesWhatTheQuickReaderCannotSettle) {
    EXPECT_EQ(answer(R"({"command":"estimate","days":30,})"),
              "{\"error\":\"not JSON: parse error at line 1, column 33: syntax error while "
              "parsing object key - unexpected '}'; expected string literal\"}\n");
    EXPECT_EQ(answer(R"({"command":"estimate","days":01})"),
              "{\"error\":\"not JSON: parse error at line 1, column 31: syntax error while "
              "parsing object - unexpected number literal; expected '}'\"}\n");
    EXPECT_EQ(answer(R"({"command":"estimate","days":null})"),
              "{\"error\":\"days: wants a number or a text, found null\"}\n");
    EXPECT_EQ(answer(R"({"command":7})"),
              "{\"error\":\"command: wants estimate, fit, compare or plan, found 7\"}\n");
    EXPECT_EQ(answer("9E606"), "{\"error\":\"not JSON: number overflow parsing '9E606'\"}\n");
    EXPECT_EQ(answer(R"({"command":"fit","days":-1e999})"),
              "{\"error\":\"not JSON: number overflow parsing '-1e999'\"}\n");
    EXPECT_EQ(answer(R"({"command":"estimate","days":12345678901234567890})"),
              "{\"error\":\"days: '12345678901234567890' is out of range (-2147483648 to "
              "2147483647)\"}\n");
}

TEST(JsonLine, DoublesAsTheLibraryWritesThem) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {900.0, "900.0"},
        {0.1, "0.1"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {-3.0, "-3.0"},
        {1e14, "100000000000000.0"},
        {999999999999999.0, "999999999999999.0"},
        {1e15, "1e+15"},
        {2.5, "2.5"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {23.999999999999996, "23.999999999999996"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        std::string out;
        appendJsonDouble(c.value, out);
        EXPECT_EQ(out, c.text);
    }
}

TEST(JsonLine, StringsEscapedAsTheLibraryEscapesThem) {
    std::string out;
    appendJsonString("a\"b\\c\n\t\x01\x7f\xc3\xa5", out);
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\n\\t\\u0001\x7f\xc3\xa5\"");
}

// The quick reader settles only the lines it can read exactly as the full parser would.
TEST(JsonLine, QuickReaderLeavesTheRestToTheParser) {
    FlatMembers members;
    ASSERT_TRUE(scanFlatObject(R"({"a":"x","b":-0,"c":1.50,"d":2E2})", members));
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members.text("a"), "x");
    EXPECT_EQ(members.text("b"), "0");
    EXPECT_EQ(members.text("c"), "1.5");
    EXPECT_EQ(members.text("d"), "200");
    EXPECT_TRUE(members[0].isString);
    EXPECT_FALSE(members[1].isString);
    for (const char* line : {R"({"a":"\n"})", R"({"a":1,"a":2})", R"({"a":{}})", R"({"a":true})",
                             "{\"a\":\"\xc3\xa5\"}", R"({"a":1234567890123456789})", R"({"a":1.})",
                             R"({"a":1} x)", R"([1])"}) {
        EXPECT_FALSE(scanFlatObject(line, members)) << line;
    }
}

TEST(BatchLines, TextLinesKeepALastLineWithoutItsEnd) {
    TextLines lines("a\n\nb");
    BatchLine line;
    std::vector<std::string> seen;
    while (lines.next(line)) {
        seen.emplace_back(line.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "", "b"}));
}

} // namespace
} // namespace ombrix::cli
