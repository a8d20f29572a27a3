/*
 * Writes the outcome of an estimate and the recommended rate table, each as plain text and as
 * ordered JSON. The two forms of an estimate read the same messages and values, and the two forms
 * of the table walk the same catalogue lists and RateTable, so a change to one form usually needs
 * its match in the other. The text forms write doubles through formatExact, while the JSON forms
 * hand them to the library as numbers.
 */
#include "cli/report.h"

#include "core/catalogues.h"
#include "core/float_text.h"
#include "core/number_format.h"
#include "core/rate_table.h"

#include <array>
#include <cstdint>

namespace ombrix::cli {
namespace {

// Every value other than 0 gets the second name, so an unexpected mode is not told apart here.
std::string modeName(std::int32_t mode) {
    return mode == 0 ? "Recording Time" : "Storage Option";
}

// A text that already fills the width comes back with no blank after it, so a column must be wider
// than its longest cell: "Resolution" has 10 characters and its column 12. The size counts bytes,
// which equals characters for the ASCII labels used here.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

} // namespace

std::string formatExact(double value) {
    // Large enough for the shortest form of any double.
    std::array<char, 32> buffer{};
    // The result is cut at the end pointer, not at a terminating null. The longest shortest-form
    // doubles take 24 characters, as -2.2250738585072014e-308 does, so 32 leaves room.
    const auto result = float_text::toChars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string estimateText(const EstimateOutcome& outcome) {
    std::string out;
    for (const auto& m : outcome.messages) {
        // A warning loses its caption in the text form and is led by a fixed word instead;
        // estimateJson keeps the caption for both kinds.
        if (m.kind == ShownMessage::Kind::Warning) {
            out += "warning: " + m.text + "\n";
        } else {
            out += m.caption + ": " + m.text + "\n";
        }
    }
    const FormValues& v = outcome.values;
    out += "Capacity of one drive: " + formatInt(v.m_nStorageGb) + " GB\n";
    out += "Cameras: " + formatInt(v.m_nCameras) + "\n";
    out += "Working rate: " + formatExact(v.m_dRate) + " MB per hour per camera\n";
    out += "Recommended bit rate: " + v.m_strBitRate + "\n";
    out += "Hours: " + formatExact(v.m_dHours) + "\n";
    out += "Days: " + formatInt(v.m_nDays) + "\n";
    out += "Customized bit rate: " + formatExact(v.m_dCustomKbps) + " kb/s\n";
    out += "Mode: " + formatInt(v.m_nMode) + " (" + modeName(v.m_nMode) + ")\n";
    out += "Hard drives: " + formatInt(v.m_nDrives) + "\n";
    return out;
}

nlohmann::ordered_json estimateJson(const EstimateOutcome& outcome) {
    auto messages = nlohmann::ordered_json::array();
    for (const auto& m : outcome.messages) {
        // The library makes an object of a braced list when each item is a pair led by a string;
        // otherwise it would become an array.
        messages.push_back({
            {"kind", m.kind == ShownMessage::Kind::Warning ? "warning" : "message"},
            {"caption", m.caption},
            {"text", m.text},
        });
    }
    const FormValues& v = outcome.values;
    // The ordered type keeps the keys as inserted, so the order written here is the order in the
    // output.
    nlohmann::ordered_json values = {
        {"storageGb", v.m_nStorageGb},   {"cameras", v.m_nCameras}, {"workingRate", v.m_dRate},
        {"bitRateText", v.m_strBitRate}, {"hours", v.m_dHours},     {"days", v.m_nDays},
        {"customKbps", v.m_dCustomKbps}, {"mode", v.m_nMode},       {"drives", v.m_nDrives},
    };
    return {{"messages", std::move(messages)}, {"values", std::move(values)}};
}

std::string ratesText() {
    std::string out = padded("Standard", 10) + padded("Position", 10) + padded("Frame rate", 12) +
                      padded("Resolution", 12) + padded("Mb/s", 10) + "Display\n";
    for (std::size_t standard = 0; standard < VideoStandard.size(); ++standard) {
        const auto& frameRates = FrameRateList(static_cast<int>(standard));
        for (std::size_t position = 0; position < frameRates.size(); ++position) {
            for (std::size_t resolution = 0; resolution < ResolutionList.size(); ++resolution) {
                // The three indexes are positions in the lists that give the labels, so reordering
                // a list without the table would put rates under wrong labels. The walk gives 2 x
                // 17 x 5 = 170 lines below the header.
                const double rate = RateTable[standard][position][resolution];
                out += padded(std::string(VideoStandard[standard]), 10) +
                       padded(std::to_string(position), 10) +
                       padded(std::string(frameRates[position]), 12) +
                       padded(std::string(ResolutionList[resolution]), 12) +
                       padded(formatExact(rate), 10) + formatRate(rate) + "\n";
            }
        }
    }
    return out;
}

nlohmann::ordered_json ratesJson() {
    auto standards = nlohmann::ordered_json::array();
    for (std::size_t standard = 0; standard < VideoStandard.size(); ++standard) {
        const auto& labels = FrameRateList(static_cast<int>(standard));
        // Each inner array is created afresh in its loop and moved into its parent when complete,
        // so nothing carries over from one standard or frame rate to the next.
        auto frameRates = nlohmann::ordered_json::array();
        for (std::size_t position = 0; position < labels.size(); ++position) {
            auto rates = nlohmann::ordered_json::array();
            for (std::size_t resolution = 0; resolution < ResolutionList.size(); ++resolution) {
                const double rate = RateTable[standard][position][resolution];
                rates.push_back({
                    {"resolution", ResolutionList[resolution]},
                    {"mbps", rate},
                    {"text", formatRate(rate)},
                });
            }
            frameRates.push_back({
                {"position", position},
                {"label", labels[position]},
                {"rates", std::move(rates)},
            });
        }
        standards.push_back({
            {"name", VideoStandard[standard]},
            {"frameRates", std::move(frameRates)},
        });
    }
    return {{"standards", std::move(standards)}};
}

} // namespace ombrix::cli
