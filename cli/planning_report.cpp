/*
 * Turns the answers to planning questions into text for the console. Each public function collects
 * rows of string cells and hands them to table(), which can lay out a column only after it has
 * seen all the rows. The plan's text is driven by the core's field lists, which decide its columns
 * and lines, and ends with sentences that explain unusual results. Nothing is kept between calls,
 * and the answers are only read.
 */
#include "cli/planning_report.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/figure_text.h"
#include "core/plan_results.h"
#include "core/plan_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace ombrix::cli {
namespace {

using plan_text::shortest;

// Negative zero compares equal to 0.0, so it is replaced by a plain zero and cannot bring a minus
// sign into the text.
std::string hoursText(double hours) {
    return shortest(hours == 0.0 ? 0.0 : hours);
}

// Rows of cells, each column as wide as its widest cell and two blanks apart; the last column
// is not padded.
std::string table(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length: the list grows to the longest row and keeps the widths found
        // so far.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            out += row[i];
            if (i + 1 < row.size()) {
                // With a widest cell of 10 characters, a cell of 5 gets 10 - 5 + 2 = 7 blanks, so
                // the next column starts at the same place in each row.
                out.append(widths[i] - row[i].size() + 2, ' ');
            }
        }
        // Empty cells at the end of a row leave no blanks behind.
        out.erase(out.find_last_not_of(' ') + 1);
        // The line break must follow the trim. The trim removes blanks only, so it stops at the
        // break that ends the row before; in a first row without text, npos + 1 wraps to 0 and the
        // whole string is cleared.
        out += '\n';
    }
    return out;
}

// A group's name on a line of its own: UTF-8 as it is, control characters as \xNN.
std::string nameText(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for control characters below; as unsigned values they are 0x80 or more and
        // are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += plan_text::printable(std::string_view(&c, 1), 1);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string fitText(const FitQuestion& q, const FitAnswer& a) {
    std::string out = "Drives: " + std::to_string(q.drives) + " of " + driveSizeLabel(q.storageGb) +
                      " (" + std::to_string(q.storageGb) + " GB each)\n";
    out += "Recording time: " + std::to_string(q.period.days) + " days " +
           hoursText(q.period.hours) + " hours\n";
    out += "Cameras: " + std::to_string(q.cameras) + "\n";
    out += "Most cameras that fit: " + std::to_string(a.maxCameras) + "\n";
    out += "Largest customized rate that fits: " + shortest(a.maxCustomKbps) + " kb/s (" +
           std::to_string(a.maxWholeKbps) + " kb/s whole)\n";
    out += "Fastest frame rate that fits, by resolution:\n";
    const auto& frameRates = FrameRateList(q.selection.standard);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < ResolutionList.size(); ++r) {
        // An empty position means that no frame rate fits at this resolution. Otherwise it is an
        // index into the list of the question's own standard, which matters at position 0: 25 FPS
        // under PAL, 30 FPS under NTSC.
        const auto& position = a.fastestFrameRates[r];
        rows.push_back({"  " + std::string(ResolutionList[r]),
                        position ? std::string(frameRates[static_cast<std::size_t>(*position)])
                                 : std::string("none")});
    }
    return out + table(rows);
}

std::string compareText(const std::vector<SizeRow>& rows) {
    std::vector<std::vector<std::string>> cells{{"Drive size", "GB", "Drives"}};
    for (const SizeRow& row : rows) {
        cells.push_back({std::string(row.size.label), std::to_string(row.size.capacityGb),
                         std::to_string(row.drives)});
    }
    return table(cells);
}

std::string planText(const PlanAnswer& a) {
    // The value's type picks the form, and the field's kind only refines whole and real numbers: a
    // whole 2000 of kind DriveSize ends in "(2000 GB)", while any other kind gives just "2000".
    const auto cell = [&](const ResultValue& value, ResultKind kind) -> std::string {
        switch (value.type) {
        case ResultValue::Type::Whole:
            return kind == ResultKind::DriveSize
                       ? driveSizeLabel(static_cast<std::int32_t>(value.whole)) + " (" +
                             std::to_string(value.whole) + " GB)"
                       : std::to_string(value.whole);
        case ResultValue::Type::Real:
            if (kind == ResultKind::Money) {
                // Amounts for people, to the cent, in the plan's currency.
                return figureText(value.real, FigureKind::Money) +
                       (a.currency ? " " + nameText(*a.currency) : std::string());
            }
            return shortest(value.real);
        case ResultValue::Type::Text:
            return nameText(value.text);
        case ResultValue::Type::Flag:
            return value.flag ? "yes" : "no";
        case ResultValue::Type::Level:
            return std::string(raidLevelCaption(value.level));
        case ResultValue::Type::Arrays:
            return arraysText(*value.arrays);
        case ResultValue::Type::Time:
            return timeText(value.whole, value.real);
        // An absent value leaves its cell empty, which keeps the later cells of the row under
        // their own headings.
        case ResultValue::Type::Absent:
        case ResultValue::Type::Groups:
        case ResultValue::Type::Periods:
            break;
        }
        return {};
    };
    // The groups' table has the columns that some group gives; the periods have a table of
    // their own.
    std::vector<const GroupResultField*> columns;
    bool anyPeriods = false;
    for (const GroupResultField& field : groupResultFields()) {
        const bool given = std::any_of(a.groups.begin(), a.groups.end(), [&](const GroupAnswer& g) {
            return field.read(g).type != ResultValue::Type::Absent;
        });
        // Periods do not fit in one cell, so their field never becomes a column; it only tells
        // whether the second table is needed.
        if (field.kind == ResultKind::Periods) {
            anyPeriods = given;
        } else if (given) {
            // The pointer is used after this loop has ended, so groupResultFields() must give
            // fields that live longer than the loop.
            columns.push_back(&field);
        }
    }
    // The first row is the heading. It and the group rows below walk the same columns in the same
    // order, so a field added to the list needs no change here.
    std::vector<std::vector<std::string>> cells(1);
    for (const GroupResultField* field : columns) {
        cells.front().emplace_back(field->caption);
    }
    for (const GroupAnswer& g : a.groups) {
        cells.emplace_back();
        for (const GroupResultField* field : columns) {
            cells.back().push_back(cell(field->read(g), field->kind));
        }
    }
    std::string out = table(cells);
    if (anyPeriods) {
        std::vector<std::vector<std::string>> periods{{"Group"}};
        for (const PeriodResultField& field : periodResultFields()) {
            periods.front().emplace_back(field.caption);
        }
        for (const GroupAnswer& g : a.groups) {
            if (!g.listsPeriods) {
                continue;
            }
            for (const PeriodAnswer& p : g.periods) {
                // The name is repeated on each period's row, so the fields appended after it line
                // up with the headings after "Group".
                periods.push_back({nameText(g.name)});
                for (const PeriodResultField& field : periodResultFields()) {
                    periods.back().push_back(cell(field.read(p), field.kind));
                }
            }
        }
        out += table(periods);
    }
    for (const SiteResultField& field : siteResultFields()) {
        // A line needs both a value that is present and a field that wants to be shown for this
        // plan.
        const ResultValue value = field.read(a);
        if (value.type != ResultValue::Type::Absent && field.shown(a)) {
            out += std::string(field.caption) + ": " + cell(value, field.kind) + "\n";
        }
    }
    if (a.raisedForArrays()) {
        out += "The data drives were raised from " + std::to_string(a.volumeDrives) + " to " +
               std::to_string(a.dataDrives) + " so that the arrays can be built.\n";
    }
    if (a.capped) {
        out += "The drives hold more than " + std::to_string(kDaysLimit) +
               " days; the answer stops at " + std::to_string(kDaysLimit) + " days.\n";
    }
    // The lines above say the retention is short and by how much; what follows from it for
    // the other groups is said here.
    if (a.checksRetention && !a.retentionMet && a.sharesSiteTime) {
        out += "The retention is not met, so the other groups get 0 hours.\n";
    }
    // A positive count must imply that installedDrives is set, because it is dereferenced below
    // without a test of its own.
    if (const std::int64_t idle = a.idleDrives(); idle > 0) {
        out += std::to_string(idle) + " of the " + std::to_string(*a.installedDrives) +
               " installed drives " + (idle == 1 ? "is" : "are") + " left idle.\n";
        if (a.driveCost) {
            out += "The drive cost counts the " + std::to_string(a.drives) +
                   " drives in use, not the idle ones.\n";
        }
    }
    if (a.driveCost && !a.costPerDay) {
        // The order of the tests matters: groups with their own retention are named as the reason
        // first, whatever days and hours hold. Zero days with 0.0 hours comes next, and any other
        // time, such as 0 days and 3 hours, gets the last sentence.
        out += !a.sharesSiteTime
                   ? "Every group keeps its own retention, so there is no cost per day.\n"
               : a.days == 0 && a.hours == 0.0
                   ? "The drives hold no whole hour, so there is no cost per day.\n"
                   : "The recording time is too short to give a cost per day.\n";
    }
    return out;
}

// Without steps the result is the heading row alone.
std::string explainText(const std::vector<ExplainStep>& steps) {
    std::vector<std::vector<std::string>> cells{{"Step", "Computation", "Value"}};
    for (const ExplainStep& step : steps) {
        cells.push_back({step.label, step.expression, step.value});
    }
    return table(cells);
}

} // namespace ombrix::cli
