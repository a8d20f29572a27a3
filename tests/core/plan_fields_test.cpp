/*
 * Checks the table of plan field rules from lookup to wording to reading. Keys are first resolved
 * to fields within their scope, then the range sentences are compared word for word, since the
 * fault reasons are built from those same sentences. Typed text is then read into a value or a
 * fault, and held texts and numbers are checked without that reading step. Most tests walk a local
 * table of cases, with a trace naming the row where several assertions share a loop. The wording
 * is pinned exactly, so changing a limit or a phrase in the rules means changing the rows here
 * too.
 */
#include "core/plan_fields.h"

#include "core/plan_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <tuple>

namespace ombrix {
namespace {

TEST(PlanFieldsTest, EachKeyNamesOneFieldOfTheSiteOrOfAGroup) {
    // A key has to be unique only together with its scope and its site-or-group flag, so the same
    // word may serve in two places without clashing.
    std::set<std::tuple<FieldScope, bool, std::string>> keys;
    for (const FieldRule& rule : planFieldRules()) {
        // insert reports false in second when the triple is already held, so a duplicate rule
        // fails here and its key is printed.
        EXPECT_TRUE(keys.insert({rule.scope, rule.ofGroup, std::string(rule.key)}).second)
            << rule.key;
        // Only the plan scope is split into site and group keys, so its lookup takes the flag; the
        // other scopes are told apart by the scope alone.
        if (rule.scope == FieldScope::Plan) {
            EXPECT_EQ(findPlanField(rule.key, rule.ofGroup), rule.field);
        } else {
            EXPECT_EQ(findScopedField(rule.key, rule.scope), rule.field);
        }
        // Addresses are compared, not contents: fieldRule has to hand back the very entry this
        // loop is walking, so a copy would fail even with equal members.
        EXPECT_EQ(&fieldRule(rule.field), &rule);
    }
    // A known key asked for on the wrong side finds nothing: cameras belongs to a group and
    // storage to the site. The third lookup differs from a real key only in its capital, so case
    // counts.
    EXPECT_EQ(findPlanField("cameras", false), std::nullopt);
    EXPECT_EQ(findPlanField("storage", true), std::nullopt);
    EXPECT_EQ(findPlanField("Cameras", true), std::nullopt);
    // A period's and the events' keys are theirs alone.
    EXPECT_EQ(findPlanField("perHour", true), std::nullopt);
    EXPECT_EQ(findPlanField("hours", true), std::nullopt);
    // The same word that the plan lookup above refuses is found once the period scope is named.
    // The lines after it show that scope refusing keys from elsewhere, even a near match such as
    // hoursPerDay.
    EXPECT_EQ(findScopedField("hours", FieldScope::Period), PlanField::PeriodHours);
    EXPECT_EQ(findScopedField("hoursPerDay", FieldScope::Period), std::nullopt);
    EXPECT_EQ(findScopedField("schedule", FieldScope::Period), std::nullopt);
    EXPECT_EQ(findScopedField("cameras", FieldScope::Period), std::nullopt);
    EXPECT_EQ(findScopedField("activityPercent", FieldScope::Events), std::nullopt);
}

TEST(PlanFieldsTest, RangesInWords) {
    const struct {
        PlanField field;
        // Holds the raid level and the position of the video standard, which some ranges depend
        // on. Raid6 raises the smallest array size to 4 while Raid10 leaves it at 1, and position
        // 1 selects the NTSC frame rates.
        FieldContext context;
        const char* text;
    } cases[] = {
        {PlanField::Cameras, {}, "a whole number from 1 to 100000"},
        {PlanField::Days, {}, "a whole number from 0 to 36500"},
        {PlanField::Drives, {}, "a whole number of 1 or more"},
        {PlanField::Spares, {}, "a whole number of 0 or more"},
        {PlanField::ArraySize, {RaidLevel::Raid6, 0}, "a whole number of 4 or more for raid6"},
        {PlanField::ArraySize, {RaidLevel::Raid10, 0}, "a whole number of 1 or more"},
        {PlanField::Hours, {}, "a number from 0 up to but not including 24"},
        {PlanField::CustomKbps, {}, "a number above 0 and at most 32768"},
        {PlanField::HoursPerDay, {}, "a number above 0 and at most 24"},
        {PlanField::ActivityPercent, {}, "a number above 0 and at most 100"},
        {PlanField::Raid, {}, "none, raid1, raid5, raid6 or raid10"},
        {PlanField::Resolution, {}, "one of 4CIF, DCIF, 2CIF, CIF, QCIF"},
        {PlanField::Standard, {}, "PAL or NTSC"},
        {PlanField::FrameRate,
         {RaidLevel::None, 1},
         "a frame rate of the NTSC list: 30, 22, 20, 18, 16, 15, 12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, "
         "1/8 or 1/16 FPS"},
        {PlanField::Name, {}, "text of at most 100 characters"},
        {PlanField::PeriodName, {}, "text of at most 40 characters"},
        {PlanField::Groups, {}, "an array of 1 to 10000 camera groups"},
        {PlanField::PricePerDrive, {}, "a number above 0 and at most 1000000000"},
        {PlanField::Currency, {}, "text of at most 16 characters on one line"},
        {PlanField::Project,
         {},
         "an object of texts: name, customer, site, installer, date, notes"},
        {PlanField::Storage, {}, "a drive size in whole GB, such as \"750GB\" or \"1.2TB\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rangeText(c.field, c.context), c.text);
    }
    // The window's copies of three ranges are the table's.
    EXPECT_EQ(rangeText(PlanField::CustomKbps), plan_text::kGroupKbpsRange);
    // These sentences exist twice, so a limit changed in the table has to be changed in plan_text
    // as well, or this comparison fails.
    EXPECT_EQ(rangeText(PlanField::HoursPerDay), plan_text::kHoursPerDayRange);
    EXPECT_EQ(rangeText(PlanField::ActivityPercent), plan_text::kActivityRange);
}

// A cell's typed text read as the plan files read it: the value, or which rule it broke.
TEST(PlanFieldsTest, ReadsATypedCellOrSaysWhichRuleItBroke) {
    struct Case {
        PlanField field;
        const char* text;
        // Empty where the text is to be accepted; otherwise the kind of fault expected.
        std::optional<FieldFaultKind> fault;
        // Compared only in accepted rows, so rows with a fault just hold 0.
        double number; // the whole or real value read
    };
    // Whole fields accept any spelling of a whole number: surrounding spaces, 4.0 and 1e3 pass,
    // 4.5 does not. 1e400 overflows a double yet has to be reported as too large, not as no
    // number. Spares has no upper limit in its wording, but 5000000000 does not fit the 32-bit
    // value. For ranges that start above 0, both 0 and -0 are too small, while 5e-324, the
    // smallest positive double, is accepted.
    const Case cases[] = {
        {PlanField::Cameras, "12", std::nullopt, 12},
        {PlanField::Cameras, " 4.0 ", std::nullopt, 4},
        {PlanField::Cameras, "1e3", std::nullopt, 1000},
        {PlanField::Cameras, "100000", std::nullopt, 100000},
        {PlanField::Cameras, "0", FieldFaultKind::TooSmall, 0},
        {PlanField::Cameras, "100001", FieldFaultKind::TooLarge, 0},
        {PlanField::Cameras, "4.5", FieldFaultKind::NotWhole, 0},
        {PlanField::Cameras, "twelve", FieldFaultKind::NotANumber, 0},
        {PlanField::Cameras, "", FieldFaultKind::NotANumber, 0},
        {PlanField::Cameras, "1e400", FieldFaultKind::TooLarge, 0},
        {PlanField::Spares, "5000000000", FieldFaultKind::TooLarge, 0},
        {PlanField::CustomKbps, "0", FieldFaultKind::TooSmall, 0},
        {PlanField::CustomKbps, "-0", FieldFaultKind::TooSmall, 0},
        {PlanField::CustomKbps, "32768", std::nullopt, 32768},
        {PlanField::CustomKbps, "5e-324", std::nullopt, 5e-324},
        {PlanField::CustomKbps, "32768.000001", FieldFaultKind::TooLarge, 0},
        {PlanField::CustomKbps, "nan", FieldFaultKind::NotANumber, 0},
        {PlanField::Hours, "0", std::nullopt, 0},
        {PlanField::Hours, "24", FieldFaultKind::TooLarge, 0},
        {PlanField::Hours, "23.999", std::nullopt, 23.999},
        {PlanField::HoursPerDay, "24", std::nullopt, 24},
        {PlanField::ActivityPercent, "100.5", FieldFaultKind::TooLarge, 0},
        {PlanField::Days, "36500", std::nullopt, 36500},
        {PlanField::Days, "-1", FieldFaultKind::TooSmall, 0},
    };
    for (const auto& c : cases) {
        // No context is passed, so the fields in this table are read with the default one.
        const FieldRead read = readFieldText(c.field, c.text);
        SCOPED_TRACE(std::string(fieldRule(c.field).key) + " \"" + c.text + "\"");
        if (c.fault) {
            // A read converts to true only when it holds a value. The ASSERT forms leave the test
            // here, before the lines below would look into an empty fault.
            ASSERT_FALSE(read);
            ASSERT_TRUE(read.fault);
            EXPECT_EQ(read.fault->kind, *c.fault);
            EXPECT_EQ(read.fault->field, c.field);
            // The fault carries the range sentence by itself as well as inside its reason, so it
            // can be shown separately.
            EXPECT_EQ(read.fault->range, rangeText(c.field));
            continue;
        }
        // The streamed reason is evaluated only if the assertion fails, which is when there should
        // be a fault to read.
        ASSERT_TRUE(read) << read.fault->reason;
        // The rule's kind decides which member of the value is filled: whole for whole numbers,
        // real for the others.
        if (fieldRule(c.field).kind == FieldKind::Whole) {
            EXPECT_EQ(read.value->whole, static_cast<std::int32_t>(c.number));
        } else {
            // Exact equality is meant: 23.999 read from text has to give the same double as the
            // literal in the table.
            EXPECT_EQ(read.value->real, c.number);
        }
    }
    EXPECT_EQ(readFieldText(PlanField::Cameras, "0").fault->reason,
              "wants a whole number from 1 to 100000, found 0");
    // Since -0 equals 0, no comparison of values could show a kept sign; only signbit tells that
    // it was dropped.
    EXPECT_FALSE(std::signbit(readFieldText(PlanField::Hours, "-0").value->real));
}

TEST(PlanFieldsTest, ReadsLabelsTextsAndSizes) {
    // A label is read without regard to case and gives its position in the list, counted from 0:
    // QCIF is fifth, so 4.
    EXPECT_EQ(readFieldText(PlanField::Resolution, "qcif").value->position, 4);
    EXPECT_EQ(readFieldText(PlanField::Resolution, "8CIF").fault->kind, FieldFaultKind::NotInList);
    EXPECT_EQ(readFieldText(PlanField::Standard, "ntsc").value->position, 1);
    // The unit may be typed along with the rate. With the NTSC list chosen by the context, 30 is
    // the first entry.
    EXPECT_EQ(readFieldText(PlanField::FrameRate, "30 FPS", {RaidLevel::None, 1}).value->position,
              0);
    // The same text without a context is held against the PAL list, which starts at 25 and has no
    // 30.
    const FieldRead pal = readFieldText(PlanField::FrameRate, "30 FPS");
    EXPECT_EQ(pal.fault->kind, FieldFaultKind::NotInList);
    EXPECT_EQ(pal.fault->reason, "wants a frame rate of the PAL list: 25, 22, 20, 18, 16, 15, 12, "
                                 "10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8 or 1/16 FPS, found \"30 FPS\"");
    // The position doubles as the enum's value, so the order of the raid labels has to follow the
    // order of RaidLevel.
    EXPECT_EQ(readFieldText(PlanField::Raid, "RAID6").value->position,
              static_cast<int>(RaidLevel::Raid6));
    // The two bytes c3 a9 are one UTF-8 character and come back unchanged; e9 alone is not valid
    // UTF-8 and is refused.
    EXPECT_EQ(readFieldText(PlanField::Name, "Caf\xc3\xa9").value->text, "Caf\xc3\xa9");
    EXPECT_EQ(readFieldText(PlanField::Name, "Caf\xe9").fault->kind, FieldFaultKind::NotText);
    // Sizes are held in whole GB with 1000 to the TB, so 1.2TB gives 1200, while 8.5GB leaves a
    // fraction and is refused.
    EXPECT_EQ(readFieldText(PlanField::Storage, "1.2TB").value->whole, 1200);
    EXPECT_EQ(readFieldText(PlanField::Storage, "8.5GB").fault->reason,
              "wants a whole number of GB (1 TB is 1000 GB), found \"8.5GB\"");
}

// Names are counted in characters, not bytes, taken at their most and refused one past it; any
// byte of UTF-8 is taken, control bytes too, as plan files have always held them.
TEST(PlanFieldsTest, NamesAtTheirLimits) {
    const auto repeated = [](std::string_view text, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i) {
            out += text;
        }
        return out;
    };
    // Three bytes for one character, so 100 of them make 300 bytes and would break a limit counted
    // in bytes.
    const std::string euro = "\xe2\x82\xac";
    const std::string clef = "\xf0\x9d\x84\x9e"; // four bytes, one character
    // Texts that are too long are reported by their count rather than quoted, which keeps the
    // reason short even for a million characters. A byte that is not UTF-8 is quoted in escaped
    // form.
    const struct {
        PlanField field;
        std::string text;
        const char* reason; // nullptr where the text is taken
    } cases[] = {
        {PlanField::Name, "", nullptr},
        {PlanField::Name, repeated("x", 100), nullptr},
        {PlanField::Name, repeated(euro, 100), nullptr},
        {PlanField::Name, repeated(clef, 100), nullptr},
        {PlanField::Name, "Two\nlines\tand\x01\x7f", nullptr},
        {PlanField::Name, repeated("x", 101),
         "wants text of at most 100 characters, found 101 characters"},
        {PlanField::Name, repeated(clef, 101),
         "wants text of at most 100 characters, found 101 characters"},
        {PlanField::Name, repeated("x", 1000000),
         "wants text of at most 100 characters, found 1000000 characters"},
        {PlanField::Name, "Caf\xe9", "wants UTF-8 text, found \"Caf\\xe9\""},
        {PlanField::PeriodName, repeated(euro, 40), nullptr},
        {PlanField::PeriodName, repeated(euro, 41),
         "wants text of at most 40 characters, found 41 characters"},
        {PlanField::Currency, repeated(euro, 16), nullptr},
        {PlanField::Currency, repeated(euro, 17),
         "wants text of at most 16 characters on one line, found 17 characters"},
        {PlanField::Currency, "E\nUR",
         "wants text of at most 16 characters on one line, found a line break"},
    };
    for (const auto& c : cases) {
        // The trace gives the size instead of the text, as one row is a million bytes long.
        SCOPED_TRACE(std::string(fieldRule(c.field).key) + " of " + std::to_string(c.text.size()) +
                     " bytes");
        // A text already held and the same text typed into a cell go through different calls, and
        // both have to give the same verdict and the same reason.
        const auto fault = textFault(c.field, c.text);
        const FieldRead read = readFieldText(c.field, c.text);
        if (c.reason == nullptr) {
            EXPECT_FALSE(fault) << fault->reason;
            ASSERT_TRUE(read);
            EXPECT_EQ(read.value->text, c.text);
            continue;
        }
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->reason, c.reason);
        ASSERT_TRUE(read.fault);
        EXPECT_EQ(read.fault->reason, c.reason);
    }
    EXPECT_EQ(textFault(PlanField::Name, repeated("x", 101))->kind, FieldFaultKind::TooLong);
    // The limits in the table are tied to the named constants, so neither can be moved alone.
    EXPECT_EQ(fieldRule(PlanField::Name).longest, kLongestGroupName);
    EXPECT_EQ(fieldRule(PlanField::PeriodName).longest, kLongestPeriodName);
}

// What the Project dialog and the checks take of each project text; none is cut or changed.
TEST(PlanFieldsTest, ProjectTextsAndCurrencies) {
    const std::string euro = "\xe2\x82\xac";
    // 200 characters in 600 bytes: exactly the limit of a project name, and one more letter passes
    // it.
    std::string euros200;
    for (int i = 0; i < 200; ++i) {
        euros200 += euro;
    }
    // Single-line texts refuse tabs and line breaks, a lone CR included, while site and notes take
    // both but still refuse other control characters such as the bell. Dates have to be real days
    // in the exact ten-character form: 2000 is a leap year because 400 divides it, 2100 is not,
    // and a leading space or an added time is refused. An empty name is accepted, an empty date is
    // not.
    const struct {
        ProjectField field;
        std::string text;
        const char* reason; // nullptr where the text is taken
    } cases[] = {
        {ProjectField::Name, "", nullptr},
        {ProjectField::Name, euros200, nullptr},
        {ProjectField::Name, euros200 + "x",
         "wants text of at most 200 characters on one line, found 201 characters"},
        {ProjectField::Customer, "Tab\tinside",
         "wants text of at most 200 characters on one "
         "line, found a control character"},
        {ProjectField::Installer, "CR\rinside",
         "wants text of at most 200 characters on one "
         "line, found a line break"},
        {ProjectField::Site, "1 Quay Road\r\nPortsmouth\tPO1", nullptr},
        {ProjectField::Site, std::string(1001, 'a'),
         "wants text of at most 1000 characters, found 1001 characters"},
        {ProjectField::Notes, std::string(10000, '\n'), nullptr},
        {ProjectField::Notes, "bell\a",
         "wants text of at most 10000 characters, found a "
         "control character"},
        {ProjectField::Notes, "delete\x7f",
         "wants text of at most 10000 characters, found a "
         "control character"},
        {ProjectField::Date, "2000-02-29", nullptr},
        {ProjectField::Date, "0001-01-01", nullptr},
        {ProjectField::Date, "9999-12-31", nullptr},
        {ProjectField::Date, "2100-02-29",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"2100-02-29\""},
        {ProjectField::Date, "2025-04-31",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"2025-04-31\""},
        {ProjectField::Date, "2025-13-01",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"2025-13-01\""},
        {ProjectField::Date, "2025-00-10",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"2025-00-10\""},
        {ProjectField::Date, "2025-03-00",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"2025-03-00\""},
        {ProjectField::Date, "14.03.2025",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"14.03.2025\""},
        {ProjectField::Date, " 2025-03-14",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \" 2025-03-14\""},
        {ProjectField::Date, "2025-03-14T10:00",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"2025-03-14T10:00\""},
        {ProjectField::Date, "+025-03-14",
         "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"+025-03-14\""},
        {ProjectField::Date, "", "wants a day written YYYY-MM-DD, such as 2025-03-14, found \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(projectFieldRule(c.field).key) + " \"" + c.text + "\"");
        const auto fault = projectTextFault(c.field, c.text);
        if (c.reason == nullptr) {
            EXPECT_EQ(fault, std::nullopt);
        } else {
            // Wrapping the expected reason in an optional lets a missing fault fail the comparison
            // instead of being dereferenced.
            EXPECT_EQ(fault, std::optional<std::string>(c.reason));
        }
    }
    EXPECT_EQ(currencyFault(""), std::nullopt);
    EXPECT_EQ(currencyFault(euro), std::nullopt);
    // Exactly 16 characters; the comma in the next text makes 17.
    EXPECT_EQ(currencyFault("Swiss francs CHF"), std::nullopt);
    EXPECT_EQ(currencyFault("Swiss francs, CHF"),
              "wants text of at most 16 characters on one line, found 17 characters");
    // The trailing tab is not trimmed as the spaces around a number are, so it counts as part of
    // the text and is refused.
    EXPECT_EQ(readFieldText(PlanField::Currency, "EUR\t").fault->reason,
              "wants text of at most 16 characters on one line, found a control character");
    EXPECT_EQ(readFieldText(PlanField::Currency, "EUR").value->text, "EUR");
    for (const ProjectFieldRule& rule : projectFieldRules()) {
        EXPECT_EQ(findProjectField(rule.key), rule.field);
        EXPECT_EQ(&projectFieldRule(rule.field), &rule);
    }
    EXPECT_EQ(findProjectField("Name"), std::nullopt);
    // The plan knows project as one field holding an object; the keys inside it, such as date, are
    // found only through findProjectField.
    EXPECT_EQ(findPlanField("project", false), PlanField::Project);
    EXPECT_EQ(findPlanField("date", false), std::nullopt);
}

TEST(PlanFieldsTest, NumberFaultsOfHeldValues) {
    // The smallest array depends on the raid level: 3 drives are too few for Raid6, which needs 4,
    // but enough for Raid5.
    EXPECT_EQ(numberFault(PlanField::ArraySize, 3, {RaidLevel::Raid6, 0})->kind,
              FieldFaultKind::TooSmall);
    EXPECT_EQ(numberFault(PlanField::ArraySize, 3, {RaidLevel::Raid5, 0}), std::nullopt);
    // NaN compares false with both limits, so checks for too small and too large alone would let
    // it through.
    EXPECT_EQ(numberFault(PlanField::HoursPerDay, std::numeric_limits<double>::quiet_NaN())->reason,
              "wants a number above 0 and at most 24, found nan");
    EXPECT_EQ(numberFault(PlanField::Cameras, -4)->reason,
              "wants a whole number from 1 to 100000, found -4");
}

} // namespace
} // namespace ombrix
