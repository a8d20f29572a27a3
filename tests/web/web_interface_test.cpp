/*
 * Holds the C interface to fixed answers and to the core's own lists. Two helpers make the calls:
 * one copies a batch answer out by its reported length, the other parses the table text into a
 * JSON value. Both read the length straight after the call, because it describes only the text
 * last handed out. The table tests mix literal values, which catch a changed word or position,
 * with sizes and members read from the core, which catch a list that was cut short or put in
 * another order.
 */
#include "web/ombrix_web.h"

#include "core/catalogues.h"
#include "core/plan_fields.h"
#include "core/plan_results.h"
#include "core/window_templates.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <string_view>

// The C interface a page calls, natively: what it hands out and how, and the tables it reads its
// words from. That the answers are the companion's to the byte, in WebAssembly too, is held by
// web_batch_compare on a corpus.

namespace ombrix {
namespace {

// Copies the answer into a string of its own, since the pointer is good only until the next call.
// The length comes from ombrix_text_size rather than from the NUL, so bytes after a stray NUL
// would still be compared.
std::string answer(std::string_view text) {
    const char* out = ombrix_answer(text.data(), text.size());
    return std::string(out, ombrix_text_size());
}

TEST(WebAnswer, GivesTheBatchLinesOfTheText) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The length is given because a string built from the bare literal would stop at the NUL,
    // after 21 bytes. With it, the NUL is byte 22 and the closing brace byte 23, which is why the
    // expected error names column 22.
    const std::string nul("{\"command\":\"estimate\"\0}", 23);
    // Blank input gives no line at all, while a failing line gives one error line. "[]" and "7"
    // are both valid JSON, so they are refused for not being objects, and the second is answered
    // without a line end. The long line is all spaces and one byte over 1048576, so the length is
    // judged before blankness: otherwise its answer would be empty.
    for (const Case& c : {
             Case{"nothing", "", ""},
             Case{"a blank line", "  \t\r\n", ""},
             Case{"not json", "{",
                  R"({"error":"not JSON: parse error at line 1, column 2: )"
                  R"(syntax error while parsing object key - unexpected end )"
                  R"(of input; expected string literal"})"
                  "\n"},
             Case{"two lines, the last without its end", "[]\n7",
                  "{\"error\":\"wants a JSON object on each line\"}\n"
                  "{\"error\":\"wants a JSON object on each line\"}\n"},
             Case{"a NUL", nul, "{\"error\":\"column 22: wants text, found a NUL byte\"}\n"},
             Case{"a line too long", std::string(1024 * 1024 + 1, ' '),
                  "{\"error\":\"the line is longer than 1048576 bytes\"}\n"},
         }) {
        EXPECT_EQ(answer(c.text), c.expected) << c.name;
    }
}

TEST(WebAnswer, TextEndsWithItsNulAndHoldsUntilTheNextCall) {
    const std::string line = R"({"command":"compare","cameras":4,"days":30,"hours":0})";
    const char* first = ombrix_answer(line.data(), line.size());
    // Equal lengths show two things at once: a NUL stands right after the text, and none stands
    // inside it.
    ASSERT_EQ(std::strlen(first), ombrix_text_size());
    const std::string copy(first);
    EXPECT_EQ(copy.back(), '\n');
    EXPECT_EQ(copy.rfind(R"({"compare":[{"storage":"80GB","storageGb":80,"drives":37},)", 0), 0U)
        << copy;
    // A null text with no length is the empty text.
    EXPECT_EQ(std::string(ombrix_answer(nullptr, 0)), "");
    // The length follows the latest call, so after the empty answer it is 0 and no longer that of
    // the first text.
    EXPECT_EQ(ombrix_text_size(), 0U);
}

// The parsed value owns its data, so it outlives later calls. The check is EXPECT_EQ because an
// ASSERT macro can't be used in a function that returns a value. The plain json type sorts its
// members, so the order of members is not tested here, only that of arrays.
nlohmann::json tables() {
    const char* text = ombrix_tables();
    EXPECT_EQ(std::strlen(text), ombrix_text_size());
    return nlohmann::json::parse(text);
}

TEST(WebTables, ListsAndRatesAreTheCalculators) {
    const auto t = tables();
    // Array comparison is ordered, and the order matters: the last index into the rate table below
    // is a position in this list.
    EXPECT_EQ(t["lists"]["resolutions"],
              nlohmann::json::parse(R"(["4CIF","DCIF","2CIF","CIF","QCIF"])"));
    EXPECT_EQ(t["lists"]["standards"], nlohmann::json::parse(R"(["PAL","NTSC"])"));
    EXPECT_EQ(t["lists"]["frameRates"]["PAL"][0], "25 FPS");
    EXPECT_EQ(t["lists"]["frameRates"]["NTSC"][0], "30 FPS");
    EXPECT_EQ(t["lists"]["frameRates"]["NTSC"][16], "1/16 FPS");
    EXPECT_EQ(t["lists"]["cameras"].size(), 128U);
    EXPECT_EQ(t["lists"]["cameras"][0], "1");
    EXPECT_EQ(t["lists"]["cameras"][127], "128");
    EXPECT_EQ(t["lists"]["storage"][9], nlohmann::json::parse(R"({"label":"1TB","gb":1000})"));
    EXPECT_EQ(t["lists"]["storage"].size(), StorageOptionList.size());
    EXPECT_EQ(t["lists"]["initial"]["cameras"], 15);
    EXPECT_EQ(t["lists"]["initial"]["storage"], 5);
    EXPECT_EQ(t["lists"]["driveSizes"][24],
              nlohmann::json::parse(R"({"label":"24TB","gb":24000})"));
    EXPECT_EQ(t["lists"]["raidLevels"][2],
              nlohmann::json::parse(R"({"name":"raid5","caption":"RAID 5","leastArraySize":3})"));
    // By standard, then frame-rate position, then resolution.
    EXPECT_EQ(t["rates"]["mbps"]["PAL"][0][0], 2.0);
    // Row 2 is the third PAL frame rate and column 4 is QCIF. 0.15625 is 5/32, which a double
    // holds exactly, so plain equality will do; the other rates tested are exact too.
    EXPECT_EQ(t["rates"]["mbps"]["PAL"][2][4], 0.15625);
    EXPECT_EQ(t["rates"]["mbps"]["NTSC"][1][0], 1.5);
    EXPECT_EQ(t["rates"]["mbps"]["NTSC"][8][3], 0.21875);
    // One row for each NTSC frame rate, the last being position 16, "1/16 FPS".
    EXPECT_EQ(t["rates"]["mbps"]["NTSC"].size(), 17U);
    // One megabit a second for 3600 seconds is 3600 megabits, and divided by 8 that is 450
    // megabytes.
    EXPECT_EQ(t["rates"]["megabytesPerHourPerMbps"], 450.0);
}

// Finds the first control with the name, or null if there is none, so callers assert before they
// dereference. The pointer is into the window passed in and is good only while that JSON value
// lives.
const nlohmann::json* control(const nlohmann::json& window, const std::string& name) {
    for (const auto& c : window["controls"]) {
        // Some controls have no name, and reading a missing member of a const JSON object is not
        // allowed, so contains has to come first.
        if (c.contains("name") && c["name"] == name) {
            return &c;
        }
    }
    return nullptr;
}

TEST(WebTables, WindowsAreTheirTemplates) {
    const auto t = tables();
    const auto& calculator = t["windows"]["calculator"];
    EXPECT_EQ(calculator["title"], "Ombrix Record Calculator");
    EXPECT_EQ(calculator["width"], 275);
    EXPECT_EQ(calculator["height"], 220);
    EXPECT_EQ(calculator["controls"].size(), kCalculatorTemplate.controls.size());
    // The whole object is compared, so a surplus member, such as a label on this button, would
    // fail too.
    EXPECT_EQ(calculator["controls"][0],
              nlohmann::json::parse(R"({"id":2,"kind":"pushButton","caption":"Exit","x":218,)"
                                    R"("y":199,"width":50,"height":14,"flags":["tabStop"],)"
                                    R"("name":"IDCANCEL"})"));
    const auto* custom = control(calculator, "IDC_CUSTOM_KBPS");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ((*custom)["kind"], "edit");
    // Flags come in the fixed order of the writer's name table, and an array comparison depends on
    // it.
    EXPECT_EQ((*custom)["flags"],
              nlohmann::json::parse(R"(["tabStop","disabled","rightAligned","border"])"));
    EXPECT_EQ((*custom)["label"], "Customized Bit Rate (kb/s)");
    const auto* ok = control(calculator, "IDOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ((*ok)["flags"], nlohmann::json::parse(R"(["tabStop","defaultButton"])"));
    EXPECT_EQ(calculator["controls"][3]["caption"], "Resolution");
    // A control without a name lacks the member altogether; it is not written as null or as an
    // empty text.
    EXPECT_FALSE(calculator["controls"][3].contains("name"));
    EXPECT_EQ(calculator["initialLists"][5], nlohmann::json::parse(R"({"id":1024,"text":"PAL"})"));
    EXPECT_EQ(t["windows"]["about"]["title"], "About Ombrix Record Calculator");
    EXPECT_EQ(t["windows"]["about"]["controls"][1]["caption"],
              "Ombrix Record Calculator Version 2.00.06");
    EXPECT_EQ(t["windows"]["menu"]["about"], "About Ombrix Record Calculator...");
    EXPECT_EQ(t["windows"]["menu"]["sitePlanner"], "Site Planner...");
    EXPECT_EQ(t["application"]["version"], "2.0.6");
}

TEST(WebTables, MessagesFieldsAndRefusalsAreTheCores) {
    const auto t = tables();
    EXPECT_EQ(t["messages"]["caption"], "Ombrix Record Calculator");
    EXPECT_EQ(t["messages"]["daysTooLarge"], "The value of the days needs to be less than 36500!");
    EXPECT_EQ(t["messages"]["customRateOutOfRange"],
              "The value of the definition bitstream needs to between 0 and 32768!");
    EXPECT_EQ(t["resultFields"]["site"].size(), siteResultFields().size());
    EXPECT_EQ(t["resultFields"]["group"].size(), groupResultFields().size());
    EXPECT_EQ(t["resultFields"]["period"].size(), periodResultFields().size());
    for (std::size_t i = 0; i < siteResultFields().size(); ++i) {
        EXPECT_EQ(t["resultFields"]["site"][i]["key"], siteResultFields()[i].key);
        EXPECT_EQ(t["resultFields"]["site"][i]["caption"], siteResultFields()[i].caption);
        EXPECT_EQ(t["resultFields"]["site"][i]["inJson"], siteResultFields()[i].inJson);
    }
    const auto& fields = t["planFields"]["fields"];
    // An assertion, so that the test ends here, before reading fields by position, if the two
    // lists differ in length.
    ASSERT_EQ(fields.size(), planFieldRules().size());
    EXPECT_EQ(fields[0]["key"], "storage");
    EXPECT_EQ(fields[0]["kind"], "driveSize");
    EXPECT_EQ(fields[0]["wants"], R"(a drive size in whole GB, such as "750GB" or "1.2TB")");
    const auto cameras = fields[12];
    EXPECT_EQ(cameras["key"], "cameras");
    EXPECT_EQ(cameras["ofGroup"], true);
    EXPECT_EQ(cameras["low"], nlohmann::json::parse(R"({"value":1.0,"inclusive":true})"));
    EXPECT_EQ(cameras["high"], nlohmann::json::parse(R"({"value":100000.0,"inclusive":true})"));
    EXPECT_EQ(cameras["wants"], "a whole number from 1 to 100000");
    EXPECT_EQ(fields[2]["wantsBy"]["byRaid"]["raid6"], "a whole number of 4 or more for raid6");
    EXPECT_EQ(fields[2]["wantsBy"]["byRaid"]["none"], "a whole number of 1 or more");
    EXPECT_EQ(fields[15]["key"], "frameRate");
    // rfind with position 0 looks only at the start, so a result of 0 means the text begins with
    // these words; the rest of the list is left open.
    EXPECT_EQ(fields[15]["wantsBy"]["byStandard"]["NTSC"].get<std::string>().rfind(
                  "a frame rate of the NTSC list: 30, 22, ", 0),
              0U);
    EXPECT_EQ(fields[30]["scope"], "events");
    // A field without an upper bound says so with null.
    EXPECT_EQ(fields[3]["high"], nullptr);
    EXPECT_EQ(t["planFields"]["project"][0]["key"], "name");
    EXPECT_EQ(t["planFields"]["project"].size(), projectFieldRules().size());
    EXPECT_EQ(t["planFields"]["longestCurrency"], 16);
    EXPECT_EQ(t["refusals"]["groupKbps"], "a number above 0 and at most 32768");
    EXPECT_EQ(t["refusals"]["positiveTime"], "days and hours that make a recording time above 0");
}

} // namespace
} // namespace ombrix
