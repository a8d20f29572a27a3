#pragma once

#include "cli/arguments.h"

#include "core/form_operations.h"
#include "core/form_values.h"

#include <string>
#include <string_view>
#include <vector>

namespace ombrix::cli {

/// One box that the estimate showed.
struct ShownMessage {
    enum class Kind { Warning, Message };
    Kind kind;
    std::string caption;
    std::string text;

    bool operator==(const ShownMessage&) const = default;
};

/// The form operations on the console. The held values are the fields themselves, so reading
/// back and rewriting change nothing; the lists and the check box answer from the chosen
/// selections; the boxes are recorded in the order they were shown.
class ConsoleForm : public FormOperations {
public:
    explicit ConsoleForm(Selections selections) : m_selections(selections) {}

    void readBack() override {}
    void rewrite() override {}
    void showMessage(std::string_view text, std::string_view caption) override;
    void showWarning(std::string_view text) override;
    int selectedIndex(FormList list) override;
    int itemData(FormList list, int position) override;
    bool isChecked(FormCheck box) override;

    const std::vector<ShownMessage>& messages() const { return m_messages; }
    /// The boxes shown, moved out of the form.
    std::vector<ShownMessage> takeMessages() { return std::move(m_messages); }

private:
    Selections m_selections;
    std::vector<ShownMessage> m_messages;
};

/// What an estimate showed and the held values it left.
struct EstimateOutcome {
    std::vector<ShownMessage> messages;
    FormValues values;
};

/// Runs the estimate as the window would after the user made these selections, typed these
/// values and pressed OK.
EstimateOutcome runConsoleEstimate(const EstimateRequest& request);

} // namespace ombrix::cli
