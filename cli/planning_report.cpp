/*
 * Turns the answers to fit, compare and plan questions into text for people. Every table here goes
 * through tableLines, which runs its row source twice: columnWidths measures in the first pass,
 * formatRow builds the lines in the second. The short answers of a fit, a compare and a list of
 * steps come back as one string, while a plan and its explanation go to an Output. A plan's values
 * are read through field lists from core, and cellText words each one by its type and kind.
 */
#include "cli/planning_report.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/figure_text.h"
#include "core/plan_fields.h"
#include "core/plan_results.h"
#include "core/plan_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace ombrix::cli {
namespace {

using plan_text::shortest;

// A negative zero compares equal to 0.0, so it is swapped for a plain zero here and its sign
// cannot reach the text.
std::string hoursText(double hours) {
    return shortest(hours == 0.0 ? 0.0 : hours);
}

using RowVisitor = std::function<void(const std::vector<std::string>& row)>;

// The width of each column of the rows: its widest cell in characters, at most
// kWidestTableColumn.
std::vector<std::size_t> columnWidths(const TableRows& rows) {
    std::vector<std::size_t> widths;
    rows([&](const std::vector<std::string>& row) {
        // Rows may differ in length: the list only grows, and a column first met in a later row
        // starts at width 0.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The cap applies to each cell, so a cell of 200 characters counts as 80 and cannot
            // push the next column further out for all the other rows.
            widths[i] = std::max(widths[i], std::min(characterCount(row[i]), kWidestTableColumn));
        }
    });
    return widths;
}

// One row as a line of the table, in place of what the line held.
void formatRow(const std::vector<std::string>& row, const std::vector<std::size_t>& widths,
               std::string& line) {
    // The caller passes the same string for every row, so what the previous row left must go
    // first.
    line.clear();
    for (std::size_t i = 0; i < row.size(); ++i) {
        line += row[i];
        if (i + 1 < row.size()) {
            const std::size_t width = characterCount(row[i]);
            // In a column 10 wide, a cell of 4 characters gets 6 + 2 = 8 blanks. A cell longer
            // than the capped width gets just the 2; without the comparison the unsigned
            // subtraction would wrap to a huge count.
            line.append((width < widths[i] ? widths[i] - width : 0) + 2, ' ');
        }
    }
    // Empty cells at the end of a row leave no blanks behind.
    line.erase(line.find_last_not_of(' ') + 1);
    // When the row holds nothing but blanks, find_last_not_of gives npos and npos + 1 wraps to 0,
    // so the erase above empties the line and only this break remains.
    line += '\n';
}

// Each line of the table, in order, to `take`.
template <typename Take>
void tableLines(const TableRows& rows, Take take) {
    // The source must give the same rows in both passes: formatRow looks up a width for each cell
    // but the last without checking the range, so a row that grew between the passes would read
    // beyond the list. The string handed to `take` is overwritten by the next row, so `take` has
    // to use or copy it before it returns.
    const std::vector<std::size_t> widths = columnWidths(rows);
    std::string line;
    rows([&](const std::vector<std::string>& row) {
        formatRow(row, widths, line);
        take(line);
    });
}

// A table of rows held in memory, as a text.
std::string table(const std::vector<std::vector<std::string>>& cells) {
    std::string out;
    tableLines(
        [&](const RowVisitor& visit) {
            for (const auto& row : cells) {
                visit(row);
            }
        },
        [&](const std::string& line) { out += line; });
    return out;
}

// The figure kind that rounds a result of this kind for people; none for one written exactly.
std::optional<FigureKind> figureKindOf(ResultKind kind) {
    // A kind that is not listed falls to the default, and cellText then writes its real values
    // with shortest. A new kind that should be rounded needs a case here.
    switch (kind) {
    case ResultKind::Gigabytes:
        return FigureKind::Gigabytes;
    case ResultKind::Mbps:
        return FigureKind::Mbps;
    case ResultKind::Kbps:
        return FigureKind::Kbps;
    case ResultKind::Money:
        return FigureKind::Money;
    default:
        return std::nullopt;
    }
}

// A value of the answer as its text for people gives it.
std::string cellText(const PlanAnswer& a, const ResultValue& value, ResultKind kind) {
    // The type decides which member of the value is read; the kind only refines the wording. Types
    // without a text of their own end in an empty string, which a table shows as an empty cell.
    switch (value.type) {
    case ResultValue::Type::Whole:
        return kind == ResultKind::DriveSize
                   ? driveSizeLabel(static_cast<std::int32_t>(value.whole)) + " (" +
                         countText(value.whole) + " GB)"
                   : countText(value.whole);
    case ResultValue::Type::Real:
        // Money comes before the general rounding because it also needs the currency of the
        // answer; without one the amount stands alone.
        if (kind == ResultKind::Money) {
            // Amounts to the cent, in the plan's currency.
            return figureText(value.real, FigureKind::Money) +
                   (a.currency ? " " + tableName(*a.currency) : std::string());
        }
        if (const auto figure = figureKindOf(kind)) {
            return figureText(value.real, *figure);
        }
        return shortest(value.real);
    case ResultValue::Type::Text:
        return tableName(value.text);
    case ResultValue::Type::Flag:
        return value.flag ? "yes" : "no";
    case ResultValue::Type::Level:
        return std::string(raidLevelCaption(value.level));
    case ResultValue::Type::Arrays:
        return arraysText(*value.arrays);
    case ResultValue::Type::Time:
        // A time is the one type that uses both number members of the value together.
        return timeText(value.whole, value.real);
    case ResultValue::Type::Absent:
    case ResultValue::Type::Groups:
    case ResultValue::Type::Periods:
        break;
    }
    return {};
}

void writeGroupTables(const PlanAnswer& a, Output& out) {
    const auto write = [&](const std::string& line) { out.write(line); };
    // The groups' table has the columns that some group gives; the periods have a table of
    // their own.
    std::vector<const GroupResultField*> columns;
    bool anyPeriods = false;
    for (const GroupResultField& field : groupResultFields()) {
        const bool given = std::any_of(a.groups.begin(), a.groups.end(), [&](const GroupAnswer& g) {
            return field.read(g).type != ResultValue::Type::Absent;
        });
        // The periods never become a column of the first table; this field only tells whether the
        // second table is needed.
        if (field.kind == ResultKind::Periods) {
            anyPeriods = given;
        } else if (given) {
            columns.push_back(&field);
        }
    }
    // Both tables fill this one row again and again, so each use has to clear or assign it before
    // adding cells.
    std::vector<std::string> row;
    tableLines(
        [&](const RowVisitor& visit) {
            row.clear();
            for (const GroupResultField* field : columns) {
                row.emplace_back(field->caption);
            }
            visit(row);
            for (const GroupAnswer& g : a.groups) {
                row.clear();
                for (const GroupResultField* field : columns) {
                    // A group that lacks a value still adds an empty cell, which keeps its later
                    // cells under the right captions.
                    row.push_back(cellText(a, field->read(g), field->kind));
                }
                visit(row);
            }
        },
        write);
    if (!anyPeriods) {
        return;
    }
    tableLines(
        [&](const RowVisitor& visit) {
            // Assigning one element drops the cells of the previous row and sets the first cell in
            // one step.
            row.assign(1, "Group");
            for (const PeriodResultField& field : periodResultFields()) {
                row.emplace_back(field.caption);
            }
            visit(row);
            for (const GroupAnswer& g : a.groups) {
                if (!g.listsPeriods) {
                    continue;
                }
                for (const PeriodAnswer& p : g.periods) {
                    // The group's name is repeated on each of its period rows, so a group with 12
                    // periods gives 12 rows that each stand on their own.
                    row.assign(1, tableName(g.name));
                    for (const PeriodResultField& field : periodResultFields()) {
                        row.push_back(cellText(a, field.read(p), field.kind));
                    }
                    visit(row);
                }
            }
        },
        write);
}

} // namespace

void writeTable(const TableRows& rows, Output& out) {
    tableLines(rows, [&](const std::string& line) { out.write(line); });
}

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
    // The answer holds positions, not labels, and position 0 reads "25 FPS" under PAL but "30 FPS"
    // under NTSC, so the list must be that of the question's standard.
    const auto& frameRates = FrameRateList(q.selection.standard);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < ResolutionList.size(); ++r) {
        // The answer runs parallel to ResolutionList. Position 3 gives "18 FPS"; an empty entry
        // means that no frame rate fits and gives "none".
        const auto& position = a.fastestFrameRates[r];
        rows.push_back({"  " + std::string(ResolutionList[r]),
                        position ? std::string(frameRates[static_cast<std::size_t>(*position)])
                                 : std::string("none")});
    }
    return out + table(rows);
}

std::string compareText(const std::vector<SizeRow>& rows) {
    // The header is measured like any other row, so "Drive size" keeps the first column at least
    // 10 characters wide however short the labels are.
    std::vector<std::vector<std::string>> cells{{"Drive size", "GB", "Drives"}};
    for (const SizeRow& row : rows) {
        cells.push_back(
            {std::string(row.size.label), countText(row.size.capacityGb), countText(row.drives)});
    }
    return table(cells);
}

void writePlanText(const PlanAnswer& a, Output& out) {
    writeGroupTables(a, out);
    // The site's lines are few; they go out together.
    std::string lines;
    for (const SiteResultField& field : siteResultFields()) {
        const ResultValue value = field.read(a);
        // A line needs both a value and the field's own consent to be shown for this answer.
        if (value.type != ResultValue::Type::Absent && field.shown(a)) {
            lines += std::string(field.caption) + ": " + cellText(a, value, field.kind) + "\n";
        }
    }
    if (a.raisedForArrays()) {
        lines += "The data drives were raised from " + std::to_string(a.volumeDrives) + " to " +
                 std::to_string(a.dataDrives) + " so that the arrays can be built.\n";
    }
    if (a.capped) {
        lines += "The drives hold more than " + std::to_string(kDaysLimit) +
                 " days; the answer stops at " + std::to_string(kDaysLimit) + " days.\n";
    }
    // The lines above say the retention is short and by how much; what follows from it for
    // the other groups is said here.
    if (a.checksRetention && !a.retentionMet && a.sharesSiteTime) {
        lines += "The retention is not met, so the other groups get 0 hours.\n";
    }
    // Reading installedDrives below relies on idleDrives being above zero only when the number of
    // installed drives is known.
    if (const std::int64_t idle = a.idleDrives(); idle > 0) {
        lines += std::to_string(idle) + " of the " + std::to_string(*a.installedDrives) +
                 " installed drives " + (idle == 1 ? "is" : "are") + " left idle.\n";
        if (a.driveCost) {
            lines += "The drive cost counts the " + std::to_string(a.drives) +
                     " drives in use, not the idle ones.\n";
        }
    }
    // The order of the reasons matters. Groups that keep their own retention are named first, as
    // the site's time does not explain that case; then a time of exactly 0 days and 0 hours; what
    // is left, such as 0 days and 1 hour, counts as too short.
    if (a.driveCost && !a.costPerDay) {
        lines += !a.sharesSiteTime
                     ? "Every group keeps its own retention, so there is no cost per day.\n"
                 : a.days == 0 && a.hours == 0.0
                     ? "The drives hold no whole hour, so there is no cost per day.\n"
                     : "The recording time is too short to give a cost per day.\n";
    }
    out.write(lines);
}

std::string explainText(const std::vector<ExplainStep>& steps) {
    std::vector<std::vector<std::string>> cells{{"Step", "Computation", "Value"}};
    for (const ExplainStep& step : steps) {
        cells.push_back({step.label, step.expression, step.value});
    }
    return table(cells);
}

void writePlanExplanation(const SitePlan& plan, Output& out) {
    std::vector<std::string> row;
    writeTable(
        [&](const RowVisitor& visit) {
            row = {"Step", "Computation", "Value"};
            visit(row);
            // explainPlan runs anew in each pass, so it must give the same steps both times for
            // the widths to match. One row serves all the steps, as each is formatted before the
            // next replaces it.
            explainPlan(plan, [&](const ExplainStep& step) {
                row = {step.label, step.expression, step.value};
                visit(row);
            });
        },
        out);
}

} // namespace ombrix::cli
