#pragma once

#include "core/catalogues.h"
#include "core/form_operations.h"
#include "core/form_values.h"
#include "core/list_positions.h"

#include <string>
#include <vector>

namespace ombrix::testing {

/// One call that the core made on the form.
struct FormCall {
    enum class Kind { ReadBack, Rewrite, Message, Warning, SelectedIndex, ItemData, IsChecked };
    Kind kind;
    std::string text;    ///< message or warning text
    std::string caption; ///< message caption
    FormValues snapshot; ///< the held values at the moment of the call

    bool operator==(const FormCall&) const = default;
};

/// A fake form that answers from its own list positions and records every call in order, with a
/// snapshot of the held values at each call.
class RecordingForm : public FormOperations, public ListPositions {
public:
    explicit RecordingForm(FormValues& values) : m_values(values) {}

    bool customRate = false;

    std::vector<FormCall> calls;

    void readBack() override { record(FormCall::Kind::ReadBack); }
    void rewrite() override { record(FormCall::Kind::Rewrite); }
    void showMessage(std::string_view text, std::string_view caption) override {
        record(FormCall::Kind::Message, std::string(text), std::string(caption));
    }
    void showWarning(std::string_view text) override {
        record(FormCall::Kind::Warning, std::string(text));
    }
    int selectedIndex(FormList list) override {
        record(FormCall::Kind::SelectedIndex);
        return (*this)[list];
    }
    int itemData(FormList list, int position) override {
        record(FormCall::Kind::ItemData);
        return list == FormList::Storage ? storageCapacityAt(position) : -1;
    }
    bool isChecked(FormCheck) override {
        record(FormCall::Kind::IsChecked);
        return customRate;
    }

    /// The texts of the message and warning boxes, in order.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.kind == FormCall::Kind::Message || c.kind == FormCall::Kind::Warning) {
                out.push_back(c.text);
            }
        }
        return out;
    }

    /// The kinds of the calls, in order.
    std::vector<FormCall::Kind> kinds() const {
        std::vector<FormCall::Kind> out;
        for (const auto& c : calls) {
            out.push_back(c.kind);
        }
        return out;
    }

private:
    void record(FormCall::Kind kind, std::string text = {}, std::string caption = {}) {
        calls.push_back({kind, std::move(text), std::move(caption), m_values});
    }

    FormValues& m_values;
};

} // namespace ombrix::testing
