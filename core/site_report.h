#pragma once

// A site's report for a customer as plain UTF-8: its title, its subtitle and its parts in
// reading order, every sentence, table cell and bar of its picture made here from the plan and
// its answer. The PDF, the printer and a web page only lay these parts out.

#include "core/site_plan.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ombrix {

/// One row of a report's table.
struct ReportRow {
    enum class Kind {
        Body,   ///< a row of its own
        Part,   ///< a part of the body row above it, a period of a group: its first cell indented
        Note,   ///< one text across the table, of the row above it
        Marked, ///< a body row a reader looks for first, shown bold on a shaded ground
    };

    Kind kind = Kind::Body;
    /// One text a column; a note has its one text first. A text may hold line breaks.
    std::vector<std::string> cells;

    bool operator==(const ReportRow&) const = default;
};

/// A table: a header row that repeats on each page the table runs onto, and its rows, where a
/// body row and the part and note rows beneath it stay on one page.
struct ReportTable {
    std::string title; ///< a heading over the table; empty for none
    std::string lead;  ///< a paragraph between the title and the table; empty for none
    std::vector<std::string> header;  ///< empty: no header row
    std::vector<double> columnShares; ///< each column's share of the width, in per cent
    std::vector<bool> numberColumns;  ///< the columns of figures, aligned to the right
    std::vector<ReportRow> rows;
    /// The table starts a page rather than break, where it fits on one.
    bool keepTogether = false;
};

/// One bar of the report's picture: a name before it, its value as a length and, after it, as a
/// text with its unit.
struct ReportBar {
    std::string label;
    double value = 0.0;
    std::string valueText;
    bool others = false; ///< the bar of all the groups not shown one by one

    bool operator==(const ReportBar&) const = default;
};

/// One part of a report after its title and subtitle.
struct ReportPart {
    enum class Kind {
        Heading,   ///< text as a heading, kept on the page of what follows it
        Paragraph, ///< text, whose line breaks start new lines
        Lead,      ///< text a size larger than the body, for the summary
        Details,   ///< rows of a caption and a text, without borders
        Table,     ///< table, its title as a heading
        Bars,      ///< bars across the text's width, one row each, never broken across pages
    };

    Kind kind = Kind::Paragraph;
    std::string text;
    std::vector<std::pair<std::string, std::string>> details;
    ReportTable table;
    std::vector<ReportBar> bars;
    bool newPage = false; ///< the part starts a page of its own
};

/// A report: its title, which the foot of each page repeats, its subtitle and its parts.
struct Report {
    std::string title;
    std::string subtitle;
    std::vector<ReportPart> parts;
};

/// What a report says of where it comes from: the plan file's name ("Untitled" for a plan never
/// saved) and the day it was made, written YYYY-MM-DD.
struct ReportSource {
    std::string fileName;
    std::string madeOn;
};

/// The most bars the report's picture draws; above it, the largest groups and one bar for all
/// the others.
inline constexpr std::size_t kMostReportBars = 40;

/// The most characters of a group's or a period's name that the tables and the picture show.
inline constexpr std::size_t kLongestReportName = 200;

/// The report of a plan that checkPlan accepts: on page 1 the project, what the drives hold for
/// each kind of group, the key figures and the notes; then the picture of GB per day by group,
/// the groups as they record (their periods and events beneath them, their own retention), the
/// RAID layout, the drive sizes compared with the chosen one marked, and notes on the figures.
/// Every figure for people goes through figureText; nothing depends on anything but the plan.
Report siteReport(const SitePlan& plan, const ReportSource& source);

/// What the drives hold for each kind of group, the groups of equal retention together, in one
/// sentence of bounded length however many groups there are: "12 × 8TB drives in RAID 6 hold
/// 90 days for Entrances (6 cameras) and 154 days 16 hours for the other 15 cameras." Where the
/// groups' own retention falls short, it says by how much. The answer is planSite's of the plan.
std::string promiseSentence(const SitePlan& plan, const PlanAnswer& answer);

/// The foot of a page: "Page 2 of 5".
std::string pageNumberText(int page, int pages);

/// A text as a report shows it: control characters (line breaks too unless `lines`) and line or
/// paragraph separators as blanks, bytes that are no UTF-8 as U+FFFD, and cut after `longest`
/// characters with "...".
std::string reportText(std::string_view text, std::size_t longest, bool lines = false);

} // namespace ombrix
