#pragma once

// The fast path of a batch: lines of one flat JSON object read without building a document,
// and the estimate's answer written without one, byte for byte as the JSON library writes it.

#include "cli/console_form.h"
#include "cli/field_texts.h"

#include "core/site_plan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ombrix::cli {

/// The members of a flat object: each key with the text an option would be given for its value,
/// a string as it is and a number in the form the batch gives it.
class FlatMembers final : public FieldTexts {
public:
    struct Member {
        std::string_view key; ///< points into the line, or into the document read from it
        std::string text;
        bool isString = false;
    };

    void clear() { m_size = 0; }
    /// A new member, whose key the caller checked to be new.
    Member& add(std::string_view key);
    std::size_t size() const { return m_size; }
    const Member& operator[](std::size_t i) const { return m_members[i]; }
    const Member* find(std::string_view key) const;

    std::optional<std::string_view> text(std::string_view key) const override;
    std::string name(std::string_view key) const override { return std::string(key); }

private:
    std::vector<Member> m_members; // kept between lines so that their storage is reused
    std::size_t m_size = 0;
};

/// Reads a line that holds one JSON object whose keys are distinct plain strings and whose
/// values are plain strings or numbers: no escapes, bytes beyond ASCII, nesting, true, false or
/// null. False, with nothing decided, for any other line, which the full parser then reads.
bool scanFlatObject(std::string_view line, FlatMembers& out);

/// A string as the JSON library writes it without escaping beyond ASCII: quotes, backslashes
/// and control characters escaped; the text is valid UTF-8.
void appendJsonString(std::string_view text, std::string& out);
/// A double as the JSON library writes it: the shortest text that reads back to it, with ".0"
/// on a whole number, and null for what is not finite.
void appendJsonDouble(double value, std::string& out);

/// The estimate's --json object and a line end, as estimateJson(outcome).dump() writes it.
void appendEstimateJson(const EstimateOutcome& outcome, std::string& out);

/// The plan's --json object and a line end, as planJson(answer).dump() writes it, from the same
/// table of result fields.
void appendPlanJson(const PlanAnswer& answer, std::string& out);

} // namespace ombrix::cli
