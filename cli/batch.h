#pragma once

#include "cli/command.h"
#include "cli/output.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix::cli {

/// The longest input line a batch answers; a longer one is an error line, and what it holds is
/// dropped as it is read, so that the batch's memory stays bounded.
inline constexpr std::size_t kLongestBatchLine = 1024 * 1024;

/// One input line, without its line end.
struct BatchLine {
    std::string_view text; ///< valid until the next line is read
    bool tooLong = false;  ///< longer than kLongestBatchLine; text is then empty
};

/// Where a batch's lines come from.
class LineSource {
public:
    LineSource() = default;
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;
    virtual ~LineSource() = default;

    /// The next line; false once the input has ended, after a last line with or without its
    /// line end.
    virtual bool next(BatchLine& line) = 0;
    /// Why reading failed before the input ended, as the system words it; empty if it did not.
    const std::string& failure() const { return m_failure; }

protected:
    std::string m_failure;
};

/// Lines read from a file descriptor through a buffer of fixed size.
class DescriptorLines final : public LineSource {
public:
    /// beforeWait runs before each read, which may wait for the writer: a batch delivers its
    /// answers then, so that a writer waiting for them gets them.
    DescriptorLines(int fd, std::function<void()> beforeWait);

    bool next(BatchLine& line) override;

private:
    bool refill();
    void keep(const char* data, std::size_t size);

    int m_fd;
    std::function<void()> m_beforeWait;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_ended = false;
    std::string m_carry; // a line that spans reads
    bool m_carryTooLong = false;
    bool m_carrying = false;
};

/// Lines of a text held in memory.
class TextLines final : public LineSource {
public:
    explicit TextLines(std::string_view text) : m_rest(text) {}

    bool next(BatchLine& line) override;

private:
    std::string_view m_rest;
};

/// How many lines a batch read and how many of them it could not answer.
struct BatchCounts {
    std::uint64_t lines = 0;
    std::uint64_t errors = 0;
};

/// Answers one batch line: appends the JSON line of the answer, or of {"error":"..."}, to out;
/// true when the line was answered.
bool answerBatchLine(const BatchLine& line, std::string& out);

/// Answers every line of the source, in order, one JSON line each; stops early once out has
/// failed.
BatchCounts runBatch(LineSource& lines, Output& out);

/// `batch`: JSON lines of questions on standard input, one JSON line of answer each.
class BatchCommand final : public Command {
public:
    static std::unique_ptr<Command> make(CLI::App& parser);

    int execute(const CommonOptions& common, int input, Output& out, Output& err) const override;
};

} // namespace ombrix::cli
