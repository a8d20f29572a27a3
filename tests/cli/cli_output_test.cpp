/*
 * Checks that a result which cannot be written is noticed and reported. Output gathers small texts
 * and hands them to deliver, which returns nothing on success or the reason for a failure. finish
 * sends what is still held and tells whether everything arrived, so a result counts as written
 * only after it. RecordingOutput produces failures in memory, DescriptorOutput meets them on real
 * descriptors, and runCommandLine turns them into exit status 1.
 */
#include "cli/command_line.h"
#include "cli/output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace ombrix::cli {
namespace {

/// Records each delivery; fails every delivery from the given one on (counting from 0).
class RecordingOutput final : public Output {
public:
    explicit RecordingOutput(std::optional<int> failFrom = std::nullopt) : m_failFrom(failFrom) {}

    std::vector<std::string> deliveries;

protected:
    std::optional<std::string> deliver(std::string_view text) override {
        // Recorded before the outcome is decided, so a failed delivery is counted too.
        deliveries.emplace_back(text);
        // The list already includes this delivery: with 0 the first one gives 1 > 0 and fails,
        // with 1 the second is the first to fail.
        if (m_failFrom && static_cast<int>(deliveries.size()) > *m_failFrom) {
            return std::string("No space left on device");
        }
        return std::nullopt;
    }

private:
    std::optional<int> m_failFrom;
};

TEST(Output, HoldsSmallTextsBackUntilFinish) {
    RecordingOutput out;
    out.write("a");
    out.write("b\n");
    EXPECT_TRUE(out.deliveries.empty());
    EXPECT_TRUE(out.finish());
    EXPECT_EQ(out.deliveries, (std::vector<std::string>{"ab\n"}));
    EXPECT_EQ(out.failure(), "");
}

TEST(Output, DeliversLargeTextsAtOnce) {
    RecordingOutput out;
    // There is no finish in this test, so the text has to go out during write itself, in one
    // piece.
    out.write(std::string(70000, 'x'));
    ASSERT_EQ(out.deliveries.size(), 1u);
    EXPECT_EQ(out.deliveries[0].size(), 70000u);
}

TEST(Output, RemembersTheFirstFailureAndDeliversNothingAfterIt) {
    RecordingOutput out(0);
    out.write(std::string(70000, 'x'));
    EXPECT_EQ(out.failure(), "No space left on device");
    // This text is dropped, and the later finish does not try again.
    out.write("more");
    EXPECT_FALSE(out.finish());
    EXPECT_EQ(out.deliveries.size(), 1u);
    EXPECT_EQ(out.failure(), "No space left on device");
}

TEST(Output, FailureAtTheFinalDeliveryCounts) {
    RecordingOutput out(0);
    out.write("short");
    // The text is still held back here, so no failure can be known before finish.
    EXPECT_EQ(out.failure(), "");
    EXPECT_FALSE(out.finish());
    EXPECT_EQ(out.failure(), "No space left on device");
}

TEST(DescriptorOutput, WritesEveryByteToTheFile) {
    // mkstemp replaces the X characters in place, so this must be a writable array.
    char path[] = "/tmp/ombrix-output-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = std::string(200000, 'y') + "end\n";
    {
        DescriptorOutput out(fd);
        out.write(text);
        EXPECT_TRUE(out.finish());
    }
    close(fd);
    std::FILE* in = std::fopen(path, "rb");
    ASSERT_NE(in, nullptr);
    // One byte of extra room makes surplus bytes in the file show up as a difference.
    std::string back(text.size() + 1, '\0');
    back.resize(std::fread(back.data(), 1, back.size(), in));
    std::fclose(in);
    std::remove(path);
    EXPECT_EQ(back, text);
}

TEST(DescriptorOutput, GivesTheSystemsReason) {
    // On Linux this device opens normally but refuses writes with ENOSPC.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    DescriptorOutput toFull(full);
    toFull.write("x");
    EXPECT_FALSE(toFull.finish());
    EXPECT_EQ(toFull.failure(), "No space left on device");
    close(full);

    // No open file has descriptor -1, so writing gives EBADF.
    DescriptorOutput toClosed(-1);
    toClosed.write("x");
    EXPECT_FALSE(toClosed.finish());
    EXPECT_EQ(toClosed.failure(), "Bad file descriptor");
}

TEST(RunCommandLine, LostResultExitsOneWithTheReason) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--days", "3"}, {"--json"}, {"rates"}, {"--help"}, {"--version"}}) {
        RecordingOutput out(0);
        StringOutput err;
        EXPECT_EQ(runCommandLine(args, out, err), 1) << args[0];
        EXPECT_EQ(err.text(), "ombrix-calc: cannot write the result: No space left on device\n")
            << args[0];
    }
}

TEST(RunCommandLine, ResultThatArrivesExitsZeroAndSaysNothingElse) {
    StringOutput out;
    StringOutput err;
    EXPECT_EQ(runCommandLine({"--version"}, out, err), 0);
    EXPECT_EQ(out.text(), "ombrix-calc 2.0.6\n");
    EXPECT_EQ(err.text(), "");
}

TEST(RunCommandLine, UsageErrorKeepsStatusTwoAndWritesNoResult) {
    // This output would fail at its first delivery. Status 2 shows that the bad number is refused
    // before any result is sent.
    RecordingOutput out(0);
    StringOutput err;
    EXPECT_EQ(runCommandLine({"--days", "x"}, out, err), 2);
    EXPECT_TRUE(out.deliveries.empty());
    EXPECT_EQ(err.text().find("cannot write"), std::string::npos) << err.text();
}

} // namespace
} // namespace ombrix::cli
