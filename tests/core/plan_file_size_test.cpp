// The text a save writes for a plan is never larger than the plan reader takes: indented up to
// the largest plan file, without indentation above it, and refused once even that is larger.
// Each limit is met exactly and passed by one byte, and what is written is read back.
#include "core/plan_file.h"
#include "tests/support/large_plan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace ombrix {
namespace {

using testing::compactSize;
using testing::indentedSize;
using testing::kLargeGroupName;
using testing::largePlan;
using testing::planOfSize;

constexpr std::size_t kLimit = testing::kLargestPlanFileBytes;

// The text as a file, read back by the reader of plan files: its bytes, and with decode its
// plan too.
Checked<PlanAsRead> readBack(const std::string& text, bool decode = true) {
    char path[] = "/tmp/ombrix-plan-size-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    { std::ofstream(path, std::ios::binary) << text; }
    const auto bytes = readPlanFileText(path, "plan.json", PlanFileSource::RegularFileOnly);
    std::remove(path);
    if (!bytes) {
        return Checked<PlanAsRead>::fail(bytes.error);
    }
    if (!decode) {
        return Checked<PlanAsRead>::ok({});
    }
    return readPlanJsonAsIs(*bytes.value, "plan.json");
}

TEST(PlanFileSizeTest, TheTestPlansArePlansAFileMayHold) {
    const SitePlan plan = largePlan(3, 5);
    EXPECT_TRUE(planRefusals(plan).empty());
    EXPECT_EQ(plan.groups[0].name.size(), kLargeGroupName + 5);
    EXPECT_EQ(plan.groups[1].name.size(), kLargeGroupName);
}

TEST(PlanFileSizeTest, IndentedUpToTheLimit) {
    const SitePlan plan = planOfSize(kLimit, indentedSize);
    const auto text = planFileText(plan);
    ASSERT_TRUE(text) << text.error;
    EXPECT_EQ(text.value->size(), kLimit);
    EXPECT_EQ(text.value->substr(0, 14), "{\n  \"storage\":");
    // The text is writePlanJson's, which plan_file_test reads back; the reader takes its size.
    EXPECT_EQ(*text.value, writePlanJson(plan));
    EXPECT_TRUE(readBack(*text.value, false));
}

TEST(PlanFileSizeTest, WithoutIndentationOneBytePast) {
    const SitePlan plan = planOfSize(kLimit + 1, indentedSize);
    ASSERT_FALSE(plan.groups.empty());
    const auto text = planFileText(plan);
    ASSERT_TRUE(text) << text.error;
    EXPECT_EQ(text.value->substr(0, 11), "{\"storage\":");
    EXPECT_EQ(text.value->find('\n'), text.value->size() - 1);
    EXPECT_LT(text.value->size(), kLimit);
}

TEST(PlanFileSizeTest, WithoutIndentationUpToTheLimit) {
    const SitePlan plan = planOfSize(kLimit, compactSize);
    const auto text = planFileText(plan);
    ASSERT_TRUE(text) << text.error;
    EXPECT_EQ(text.value->size(), kLimit);
    EXPECT_EQ(text.value->substr(0, 11), "{\"storage\":");
    EXPECT_EQ(text.value->find('\n'), kLimit - 1);
    const auto read = readBack(*text.value);
    ASSERT_TRUE(read) << read.error;
    EXPECT_TRUE(read.value->plan == plan);
}

TEST(PlanFileSizeTest, RefusedOneBytePastWithoutIndentation) {
    const SitePlan plan = planOfSize(kLimit + 1, compactSize);
    ASSERT_FALSE(plan.groups.empty());
    const auto text = planFileText(plan);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error,
              "The plan cannot be saved: its file would be larger than 16 MiB, the most a plan "
              "file may be, even without indentation. Fewer groups or periods, or shorter names, "
              "make it smaller.");
    EXPECT_EQ(planFileTooLargeText(), text.error);
}

} // namespace
} // namespace ombrix
