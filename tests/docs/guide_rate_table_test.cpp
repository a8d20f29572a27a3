// The user guide's generated Markdown shows the program's own rate table.

#include "core/catalogues.h"
#include "core/rate_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// A file that cannot be opened yields an empty string, just as an empty file does, and SetUp takes
// that as the sign of failure.
std::string readGuide() {
    std::ifstream in(OMBRIX_GUIDE_MARKDOWN);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line breaks are dropped and a closing one adds no further entry: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Strips blanks alone; a tab stays. A string of nothing but blanks comes back empty.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Splits a Markdown table line: "| a | b |" loses its outer bars, is cut at the inner one and
// gives "a" and "b". An empty result means that the line belongs to no table, which is how
// tableAfter finds where a table starts and ends.
Row cells(const std::string& line) {
    Row out;
    std::string inner = trim(line);
    // The size is tested first because front() and back() need a character, and because a lone "|"
    // would pass as both the opening and the closing bar.
    if (inner.size() < 2 || inner.front() != '|' || inner.back() != '|') {
        return out;
    }
    inner = inner.substr(1, inner.size() - 2);
    std::istringstream in(inner);
    for (std::string cell; std::getline(in, cell, '|');) {
        out.push_back(trim(cell));
    }
    return out;
}

// The rows of the first table after the heading line, header row first, rule row left out.
std::vector<Row> tableAfter(const std::vector<std::string>& guide, const std::string& heading) {
    std::vector<Row> rows;
    std::size_t i = 0;
    // The heading must match the whole line. If it is not found, i reaches the end, neither later
    // loop runs, and the caller gets no rows.
    while (i < guide.size() && guide[i] != heading) {
        ++i;
    }
    while (i < guide.size() && cells(guide[i]).empty()) {
        ++i;
    }
    for (; i < guide.size() && !cells(guide[i]).empty(); ++i) {
        // Only while the header is the sole row kept does "---" mark a line to drop; once a data
        // row is in, a line holding it is kept as data.
        if (rows.size() == 1 && guide[i].find("---") != std::string::npos) {
            continue;
        }
        rows.push_back(cells(guide[i]));
    }
    return rows;
}

class GuideRateTable : public ::testing::Test {
protected:
    void SetUp() override {
        text = readGuide();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on an empty guide.
        ASSERT_FALSE(text.empty()) << "cannot read " << OMBRIX_GUIDE_MARKDOWN;
        guide = lines(text);
    }

    std::string text;
    std::vector<std::string> guide;
};

TEST_F(GuideRateTable, EachStandardShowsEveryRecommendedRate) {
    // The one index picks the heading, the frame rate labels and the block of the rate table, so
    // these three must keep the same order of standards.
    for (int standard = 0; standard < 2; ++standard) {
        SCOPED_TRACE(std::string(ombrix::VideoStandard[standard]));
        const auto rows = tableAfter(guide, "### " + std::string(ombrix::VideoStandard[standard]));
        // Fatal, since the rows are indexed below: the header plus one row for each frame rate.
        ASSERT_EQ(rows.size(), 1u + ombrix::kFrameRateCount);

        const Row& header = rows[0];
        ASSERT_EQ(header.size(), 1u + ombrix::ResolutionList.size());
        for (std::size_t r = 0; r < ombrix::ResolutionList.size(); ++r) {
            EXPECT_EQ(header[1 + r], ombrix::ResolutionList[r]);
        }

        const auto& labels = ombrix::FrameRateList(standard);
        for (int position = 0; position < ombrix::kFrameRateCount; ++position) {
            const Row& row = rows[1 + position];
            ASSERT_EQ(row.size(), 1u + ombrix::ResolutionList.size()) << "position " << position;
            EXPECT_EQ(row[0], labels[position]);
            for (std::size_t r = 0; r < ombrix::ResolutionList.size(); ++r) {
                // Column 0 holds the label, so resolution r sits in column 1 + r. The cell must
                // match the text of formatRate, not just the number.
                EXPECT_EQ(row[1 + r], ombrix::formatRate(ombrix::RateTable[standard][position][r]))
                    << labels[position] << ", " << ombrix::ResolutionList[r];
            }
        }
    }
}

TEST_F(GuideRateTable, StorageTableListsEachDistinctRateOnceFromTheHighest) {
    const auto rows = tableAfter(guide, "### What a rate costs in storage");
    // The set merges equal rates from both standards and, through std::greater, runs from the
    // highest down, the order the guide's rows must have.
    std::set<double, std::greater<>> distinct;
    for (const auto& standard : ombrix::RateTable) {
        for (const auto& row : standard) {
            distinct.insert(row.begin(), row.end());
        }
    }
    ASSERT_EQ(rows.size(), 1 + distinct.size());
    std::size_t i = 1;
    for (const double rate : distinct) {
        EXPECT_EQ(rows[i][0], ombrix::formatRate(rate));
        // Mb/s to kb/s by 1024, so 2 becomes 2048. std::stod reads the leading number and throws
        // on a cell without one, which fails the test.
        EXPECT_EQ(std::stod(rows[i][1]), rate * 1024.0);
        EXPECT_EQ(std::stod(rows[i][2]), rate * ombrix::kMegabytesPerHourPerMbps);
        ++i;
    }
    // 2 Mb/s for a day: 900 MB per hour, 24 hours, with 15 per cent on 1024 MB per GB.
    EXPECT_EQ(rows[1][3], "24.26");
}

TEST_F(GuideRateTable, ControlTableNamesEachControlByItsCaption) {
    const auto rows = tableAfter(guide, "## The calculator window");
    const std::vector<std::string> captions{"Control",
                                            "Resolution",
                                            "Frame Rate",
                                            "PAL / NTSC",
                                            "Recommended Bit Rate",
                                            "Customized Bit Rate:",
                                            "Recording Cameras:",
                                            "Recording Time:",
                                            "Storage Option:",
                                            "User Guide",
                                            "OK",
                                            "Exit"};
    // The header row is kept by tableAfter, which is why the expected captions start with
    // "Control". The comparison covers order as well as content.
    std::vector<std::string> named;
    for (const Row& row : rows) {
        named.push_back(row.empty() ? std::string() : row[0]);
    }
    EXPECT_EQ(named, captions);
}

TEST_F(GuideRateTable, NoPlaceholderIsLeft) {
    // Searches the unsplit text, so an ordinary HTML comment in the guide fails this too.
    EXPECT_EQ(text.find("<!--"), std::string::npos);
}

} // namespace
