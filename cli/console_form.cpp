#include "cli/console_form.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/rate_table.h"
#include "core/version.h"

namespace ombrix::cli {
void ConsoleForm::showMessage(std::string_view text, std::string_view caption) {
    m_messages.push_back({ShownMessage::Kind::Message, std::string(caption), std::string(text)});
}

void ConsoleForm::showWarning(std::string_view text) {
    m_messages.push_back({ShownMessage::Kind::Warning,
                          std::string(version::kApplicationName.view()), std::string(text)});
}

int ConsoleForm::selectedIndex(FormList list) {
    return m_selections[list];
}

int ConsoleForm::itemData(FormList list, int position) {
    // A size outside the storage list is an entry of its own after the list's last.
    if (list == FormList::Storage && m_selections.addedStorageGb &&
        position == listEntryCount(list)) {
        return *m_selections.addedStorageGb;
    }
    if (position < 0 || position >= listEntryCount(list)) {
        return -1;
    }
    // Only the storage entries carry an integer; an entry without one answers 0.
    if (list != FormList::Storage) {
        return 0;
    }
    return storageCapacityAt(position);
}

bool ConsoleForm::isChecked(FormCheck box) {
    return box == FormCheck::CustomRate && m_selections.customRate;
}

EstimateOutcome runConsoleEstimate(const EstimateRequest& request) {
    ConsoleForm form(request.selections);
    FormValues values;

    // The selection events of the window: the cameras and storage lists set their held values,
    // and every change of resolution, standard or frame rate refreshes the rate display.
    values.m_nCameras = request.selections.cameras + 1;
    values.m_nStorageGb = form.itemData(FormList::Storage, form.selectedIndex(FormList::Storage));
    refreshRate(values, form);

    const TypedValues& typed = request.typed;
    values.m_nDays = typed.days.value_or(values.m_nDays);
    values.m_dHours = typed.hours.value_or(values.m_dHours);
    values.m_nDrives = typed.drives.value_or(values.m_nDrives);
    values.m_dCustomKbps = typed.customKbps.value_or(values.m_dCustomKbps);
    values.m_nMode = typed.mode.value_or(values.m_nMode);

    runEstimate(values, form);
    return {form.takeMessages(), std::move(values)};
}

} // namespace ombrix::cli
