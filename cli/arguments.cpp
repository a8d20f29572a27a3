/*
 * Turns the texts of command-line options into the list positions and numbers an estimate works
 * on. Labels are looked up in the core catalogues by a linear search without regard to case, and
 * numbers go through the core field readers, whose error kinds become messages here. Each parser
 * returns either a value or a message that can be shown as it stands, often with the accepted
 * labels joined into a sentence. Nothing is kept between calls.
 */
#include "cli/arguments.h"
#include "cli/quoting.h"

#include "core/drive_size.h"
#include "core/number_input.h"

namespace ombrix::cli {
namespace {

// Labels are matched without regard to case, so "ntsc" and "2tb" read as users mean them.
bool sameLabel(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded, whatever the locale: 'P' is 80 and becomes 112, 'p'.
        // Other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Gives the index of the first entry that matches. The label function picks the text to compare,
// so one search serves plain strings, storage entries and shortened frame rates.
template <typename List, typename Label>
std::optional<int> findLabel(const List& list, std::string_view text, Label label) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (sameLabel(label(list[i]), text)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Every frame-rate label ends in " FPS"; users may leave it out.
std::string_view withoutFpsSuffix(std::string_view label) {
    constexpr std::string_view suffix = " FPS";
    // A label without the suffix comes back unchanged. For "25 FPS" the length is 6 - 4 = 2, which
    // leaves "25". The result is a view into the label passed in.
    return label.ends_with(suffix) ? label.substr(0, label.size() - suffix.size()) : label;
}

} // namespace

Checked<std::int32_t> parseInt32(std::string_view text) {
    const auto read = parseFieldInteger(text);
    if (read) {
        return Checked<std::int32_t>::ok(*read.value);
    }
    switch (read.error) {
    case NumberInputError::Empty:
        return Checked<std::int32_t>::fail("the value is empty");
    case NumberInputError::OutOfRange:
        return Checked<std::int32_t>::fail(inQuotes(text) +
                                           " is out of range (-2147483648 to 2147483647)");
    case NumberInputError::Malformed:
        // Malformed text leaves the switch for the general message below it.
        break;
    }
    return Checked<std::int32_t>::fail(inQuotes(text) + " is not a whole number");
}

Checked<double> parseReal(std::string_view text) {
    const auto read = parseFieldReal(text);
    if (read) {
        return Checked<double>::ok(*read.value);
    }
    switch (read.error) {
    case NumberInputError::Empty:
        return Checked<double>::fail("the value is empty");
    case NumberInputError::OutOfRange:
        return Checked<double>::fail(inQuotes(text) + " is out of range of a double");
    case NumberInputError::Malformed:
        break;
    }
    return Checked<double>::fail(inQuotes(text) + " is not a number");
}

Checked<std::int32_t> parseMode(std::string_view text) {
    if (sameLabel(text, "recording-time")) {
        return Checked<std::int32_t>::ok(0);
    }
    if (sameLabel(text, "storage-option")) {
        return Checked<std::int32_t>::ok(1);
    }
    // Numbers are not limited to the two named modes: "7" gives 7.
    auto number = parseInt32(text);
    // Only malformed text gets the message that names the modes. Empty and out-of-range texts keep
    // the one from parseInt32, which is more exact about them.
    if (!number.value && parseFieldInteger(text).error == NumberInputError::Malformed) {
        return Checked<std::int32_t>::fail(
            inQuotes(text) + " is not recording-time, storage-option or a whole number");
    }
    return number;
}

Checked<int> parseResolution(std::string_view text) {
    const auto label = [](std::string_view entry) { return entry; };
    if (auto found = findLabel(ResolutionList, text, label)) {
        return Checked<int>::ok(*found);
    }
    return Checked<int>::fail(inQuotes(text) + " is not one of " + listed(resolutionLabels()));
}

Checked<int> parseStandard(std::string_view text) {
    const auto label = [](std::string_view entry) { return entry; };
    if (auto found = findLabel(VideoStandard, text, label)) {
        return Checked<int>::ok(*found);
    }
    return Checked<int>::fail(inQuotes(text) + " is not one of " + listed(standardLabels()));
}

Checked<int> parseFrameRate(std::string_view text, int standard) {
    const auto& list = FrameRateList(standard);
    const auto label = [](std::string_view entry) { return entry; };
    if (auto found = findLabel(list, text, label)) {
        return Checked<int>::ok(*found);
    }
    // The full labels have been tried by now, so this pass only adds matches for a rate typed
    // without its suffix.
    if (auto found = findLabel(list, text, withoutFpsSuffix)) {
        return Checked<int>::ok(*found);
    }
    // Standard 0 takes the first name and any other value the second, so the index stays within
    // two entries.
    const std::string_view name = VideoStandard[standard == 0 ? 0 : 1];
    return Checked<int>::fail(inQuotes(text) + " is not in the " + std::string(name) +
                              " frame-rate list: " + listed(frameRateLabels(standard)));
}

Checked<int> parseCameras(std::string_view text) {
    auto number = parseInt32(text);
    if (!number.value) {
        return Checked<int>::fail(number.error);
    }
    // The bounds are checked on the count as typed, before it is turned into a position.
    if (*number.value < 1 || *number.value > CameraCountList::size()) {
        return Checked<int>::fail(inQuotes(text) + " is out of range (" +
                                  CameraCountList::label(0) + " to " +
                                  CameraCountList::label(CameraCountList::size() - 1) + ")");
    }
    // Counts start at 1 and positions at 0, so "16" gives 15.
    return Checked<int>::ok(*number.value - 1);
}

Checked<int> parseStorage(std::string_view text) {
    const auto label = [](const StorageOption& entry) { return entry.label; };
    if (auto found = findLabel(StorageOptionList, text, label)) {
        return Checked<int>::ok(*found);
    }
    return Checked<int>::fail(inQuotes(text) + " is not one of " + listed(storageLabels()));
}

Checked<std::int32_t> parseStorageSize(std::string_view text) {
    const auto size = parseDriveSize(text);
    if (!size.value) {
        return Checked<std::int32_t>::fail(size.error);
    }
    return Checked<std::int32_t>::ok(*size.value);
}

void selectStorage(Selections& selections, std::int32_t gb) {
    for (std::size_t i = 0; i < StorageOptionList.size(); ++i) {
        if (StorageOptionList[i].capacityGb == gb) {
            selections.storage = static_cast<int>(i);
            // An earlier call may have added a size. It is dropped here, so that it cannot stay
            // beside a position inside the list.
            selections.addedStorageGb.reset();
            return;
        }
    }
    // One past the last valid index, so the position must be read together with addedStorageGb and
    // never used alone to index StorageOptionList.
    selections.storage = static_cast<int>(StorageOptionList.size());
    selections.addedStorageGb = gb;
}

std::vector<std::string> resolutionLabels() {
    return {ResolutionList.begin(), ResolutionList.end()};
}

std::vector<std::string> standardLabels() {
    return {VideoStandard.begin(), VideoStandard.end()};
}

std::vector<std::string> frameRateLabels(int standard) {
    std::vector<std::string> labels;
    for (const std::string_view label : FrameRateList(standard)) {
        labels.emplace_back(withoutFpsSuffix(label));
    }
    return labels;
}

std::vector<std::string> storageLabels() {
    std::vector<std::string> labels;
    for (const StorageOption& entry : StorageOptionList) {
        labels.emplace_back(entry.label);
    }
    return labels;
}

std::string listed(const std::vector<std::string>& labels) {
    std::string out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) {
            // The last label is joined with " or " and earlier ones with a comma. Two labels give
            // "a or b", one stands alone and an empty list gives an empty string.
            out += i + 1 == labels.size() ? " or " : ", ";
        }
        out += labels[i];
    }
    return out;
}

} // namespace ombrix::cli
