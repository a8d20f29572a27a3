#include "cli/batch.h"
#include "cli/json_line.h"

#include "core/plan_json.h"
#include "core/site_plan.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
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
// go to the full parser (escapes, exponents, a fraction of 0) answer alike.
TEST(BatchLine, AnswersTheSameQuestionHoweverWritten) {
    for (const char* line : {
             R"({"command":"estimate","days":30})",
             R"(  { "days" : 30 , "command" : "estimate" }  )",
             R"({"command":"estimate","days":30.0})",
             R"({"command":"estimate","days":3e1})",
             R"({"command":"estimate","days":"30"})",
             R"({"command":"est\u0069mate","days":30})",
             R"({"command":"estimate","days":30.000})",
             R"({"command":"estimate","storage":"500 GB","days":30})",
             "{\"command\":\"estimate\",\"days\":30}\r",
         }) {
        EXPECT_EQ(answer(line), kEstimate30) << line;
    }
}

// A plan of a batch line holds as many groups, and names as long, as a plan file: one more is
// its line's error.
TEST(BatchLine, PlansAtTheirLimits) {
    const std::string group = R"({"name":"N","cameras":1,"customKbps":64})";
    const auto line = [&](std::size_t groups, const std::string& name) {
        std::string out = R"({"command":"plan","plan":{"storage":"8TB","days":1,"groups":[)";
        for (std::size_t i = 0; i < groups; ++i) {
            out += (i == 0 ? "" : ",") + group;
        }
        out.replace(out.find(R"("N")"), 3, "\"" + name + "\"");
        return out + "]}}";
    };
    EXPECT_TRUE(answer(line(10000, std::string(100, 'n'))).starts_with("{\"plan\":"));
    EXPECT_EQ(answer(line(10001, "N")),
              "{\"error\":\"plan: groups: wants an array of 1 to 10000 camera groups, found 10001 "
              "groups\"}\n");
    EXPECT_EQ(answer(line(1, std::string(101, 'n'))),
              "{\"error\":\"plan: groups[0].name: wants text of at most 100 characters, found 101 "
              "characters\"}\n");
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
    EXPECT_EQ(answer("9E606"), "{\"error\":\"not JSON: parse error at line 1, column 1: number "
                               "overflow parsing '9E606'\"}\n");
    EXPECT_EQ(answer(R"({"command":"fit","days":-1e999})"),
              "{\"error\":\"not JSON: parse error at line 1, column 25: number overflow parsing "
              "'-1e999'\"}\n");
    // A key given twice is refused, as plan files refuse it, whichever reader sees the line.
    EXPECT_EQ(answer(R"({"command":"estimate","days":1,"days":30})"),
              "{\"error\":\"days: wants the field once, found it again\"}\n");
    EXPECT_EQ(answer(R"({"command":"estimate","days":"\u0031","days":30})"),
              "{\"error\":\"days: wants the field once, found it again\"}\n");
    // Nesting deeper than a plan needs is refused where it goes too deep, and a nested value is
    // named by its kind, never written out.
    EXPECT_EQ(answer("{\"command\":" + std::string(70000, '[') + std::string(70000, ']') + "}"),
              "{\"error\":\"command: wants at most 64 levels of objects and arrays, found "
              "more\"}\n");
    EXPECT_EQ(answer(R"({"command":[[[1]]]})"),
              "{\"error\":\"command: wants estimate, fit, compare or plan, found an array\"}\n");
    EXPECT_EQ(answer(R"({"command":"fit","days":{"a":[1,2]}})"),
              "{\"error\":\"days: wants a number or a text, found an object\"}\n");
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

// A line of very many members is answered at once: the quick reader leaves it to the full
// one, which finds a repeated key through a set.
TEST(BatchLine, LinesOfManyMembersAreAnsweredInOnePass) {
    std::string line = "{\"command\":\"estimate\"";
    for (int i = 0; i < 80000; ++i) {
        line += ",\"k" + std::to_string(i) + "\":1";
    }
    EXPECT_EQ(answer(line + "}"), "{\"error\":\"\\\"k0\\\": unknown key for estimate\"}\n");
    EXPECT_EQ(answer(line + ",\"k79999\":1}"),
              "{\"error\":\"k79999: wants the field once, found it again\"}\n");
}

// Plan answers in a batch are written from the table of result fields, byte for byte as the
// library writes the same answer.
TEST(JsonLine, PlanAnswersAsTheLibraryWritesThem) {
    std::mt19937_64 rng(77);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    for (int i = 0; i < 400; ++i) {
        SitePlan plan;
        plan.storageGb = pick(1, 30000);
        plan.raid = static_cast<RaidLevel>(pick(0, 4));
        plan.arraySize = pick(4, 12);
        plan.spares = pick(0, 2);
        if (pick(0, 1) == 0) {
            plan.target = InstalledDrives{pick(8, 60)};
        } else {
            plan.target = RecordingPeriod{pick(1, 400), pick(0, 23) + 0.25};
        }
        for (int g = pick(1, 4); g > 0; --g) {
            CameraGroup group;
            group.name = pick(0, 1) == 0 ? "Caf\xc3\xa9 \"N\"" : "a\tb";
            group.cameras = pick(1, 5000);
            group.rate = CustomKbps{std::uniform_real_distribution<double>(1.0, 32768.0)(rng)};
            group.hoursPerDay = pick(1, 24) / 1.5;
            plan.groups.push_back(group);
        }
        if (pick(0, 1) == 0) {
            plan.pricePerDrive = std::uniform_real_distribution<double>(1.0, 5000.0)(rng);
            plan.currency = pick(0, 1) == 0 ? "EUR" : "\"\xe2\x82\xac\"\t";
        }
        const PlanAnswer answer = planSite(plan);
        std::string fast;
        appendPlanJson(answer, fast);
        EXPECT_EQ(fast, planJson(answer).dump() + "\n");
    }
}

// Lines of blanks are skipped: no answer line, and they count as no line at all.
TEST(BatchLines, BlankLinesAreNoQuestions) {
    TextLines lines("{\"command\":\"estimate\",\"days\":30}\n \t \r\n\n\r\n");
    StringOutput out;
    const BatchCounts counts = runBatch(lines, out);
    ASSERT_TRUE(out.finish());
    EXPECT_EQ(counts.lines, 1U);
    EXPECT_EQ(counts.errors, 0U);
    EXPECT_EQ(out.text(), kEstimate30);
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
