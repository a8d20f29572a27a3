#include "cli/planning_report.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/plan_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace ombrix::cli {
namespace {

using plan_text::shortest;

std::string hoursText(double hours) {
    return shortest(hours == 0.0 ? 0.0 : hours);
}

// Rows of cells, each column as wide as its widest cell and two blanks apart; the last column
// is not padded.
std::string table(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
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
                out.append(widths[i] - row[i].size() + 2, ' ');
            }
        }
        out += '\n';
    }
    return out;
}

// A group's name on a line of its own: UTF-8 as it is, control characters as \xNN.
std::string nameText(std::string_view name) {
    std::string out;
    for (const char c : name) {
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
    std::vector<std::vector<std::string>> cells{
        {"Group", "Cameras", "kb/s per camera", "Mb/s", "GB per hour", "GB per day", "Volume GB"}};
    for (const GroupAnswer& g : a.groups) {
        cells.push_back({nameText(g.name), std::to_string(g.cameras), shortest(g.perCameraKbps),
                         shortest(g.mbps), shortest(g.gbPerHour), shortest(g.gbPerDay),
                         shortest(g.volumeGb)});
    }
    std::string out = table(cells);
    out += "Total Mb/s: " + shortest(a.totalMbps) + "\n";
    out += "GB per day: " + shortest(a.gbPerDay) + "\n";
    out += "Volume GB: " + shortest(a.volumeGb) + "\n";
    out += "Recording time: " + std::to_string(a.days) + " days " + hoursText(a.hours) + " hours\n";
    out += "Drive size: " + driveSizeLabel(a.storageGb) + " (" + std::to_string(a.storageGb) +
           " GB)\n";
    out += "RAID: " + std::string(raidLevelName(a.raid));
    if (a.raid == RaidLevel::Raid5 || a.raid == RaidLevel::Raid6) {
        out += ", arrays of " + std::to_string(a.arraySize) + " drives";
    }
    out += "\n";
    out += "Data drives: " + std::to_string(a.dataDrives) + "\n";
    out += "Parity drives: " + std::to_string(a.parityDrives) + "\n";
    out += "Spare drives: " + std::to_string(a.spares) + "\n";
    out += "Drives: " + std::to_string(a.drives);
    if (a.installedDrives) {
        out += " of " + std::to_string(*a.installedDrives) + " installed";
    }
    return out + "\n";
}

std::string explainText(const std::vector<ExplainStep>& steps) {
    std::vector<std::vector<std::string>> cells{{"Step", "Computation", "Value"}};
    for (const ExplainStep& step : steps) {
        cells.push_back({step.label, step.expression, step.value});
    }
    return table(cells);
}

} // namespace ombrix::cli
