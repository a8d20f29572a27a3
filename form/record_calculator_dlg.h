#pragma once

#include "core/form_operations.h"
#include "core/form_values.h"
#include "form/dialog_builder.h"

#include <QDialog>
#include <QIcon>
#include <QList>

#include <cstdint>
#include <string_view>

class QAction;
class QCheckBox;
class QComboBox;
class CRecordCalculatorDlgEvents;

namespace ombrix {
class DataExchange;
class DocumentOpener;
} // namespace ombrix

/// The calculator window: a modal dialog built from the calculator template. It owns the form's
/// held values, fills its lists, applies the enabling rules and turns each user action into one
/// of the core's operations. Everything is built and initialised by the constructor; exec() runs
/// it. "Exit", Escape and the close box reject it without reading the fields; "OK" runs the
/// estimate and leaves it open.
class CRecordCalculatorDlg : public QDialog, public ombrix::FormOperations {
    Q_OBJECT

public:
    explicit CRecordCalculatorDlg(QWidget* parent = nullptr);
    ~CRecordCalculatorDlg() override;

    const ombrix::FormValues& values() const { return m_values; }

    /// Who opens the user guide; not owned. nullptr brings back the desktop's own service.
    void setDocumentOpener(ombrix::DocumentOpener* opener);

    /// The entries for the window's own menu: a separator, then "About Ombrix Record
    /// Calculator..." with the command IDM_ABOUTBOX as its data. Nothing shows them yet: the
    /// application shell puts them into a context menu and answers windowMenuCommand.
    const QList<QAction*>& windowMenuActions() const { return m_windowMenuActions; }

    void readBack() override;
    void rewrite() override;
    void showMessage(std::string_view text, std::string_view caption) override;
    void showWarning(std::string_view text) override;
    int selectedIndex(ombrix::FormList list) override;
    int itemData(ombrix::FormList list, int position) override;
    bool isChecked(ombrix::FormCheck box) override;

    /// "OK": runs the estimate; the window stays open.
    void accept() override;

signals:
    /// An entry of windowMenuActions was chosen; command is its data (IDM_ABOUTBOX for About).
    void windowMenuCommand(unsigned int command);

protected:
    friend class CRecordCalculatorDlgEvents;

    void initDialog();
    /// Step of the initialisation that prepares the window's own menu entries.
    void appendWindowMenuEntries();

    void refreshRate();
    void onStandardChanged();
    void rebuildFrameRateList(int standard);
    void onCustomRateClicked();
    void onRecordingTimeClicked();
    void onStorageOptionClicked();
    void onCamerasChanged();
    void onStorageChanged();
    void onUserGuideClicked();
    void onOK();
    void onCancel();

    void exchangeFields(ombrix::DataExchange& exchange);
    /// A disabled field cannot be corrected, so text in it that does not read is replaced by its
    /// held value instead of being reported again at every read.
    void restoreUnreadableDisabledFields();
    QComboBox* list(ombrix::FormList list) const;

    ombrix::BuiltDialog m_controls;
    ombrix::DocumentOpener* m_documentOpener = nullptr;
    QList<QAction*> m_windowMenuActions;

    QComboBox* m_cbStandard = nullptr;
    QComboBox* m_cbStorage = nullptr;
    QComboBox* m_cbCameras = nullptr;
    QCheckBox* m_chkCustomRate = nullptr;
    QComboBox* m_cbResolution = nullptr;
    QComboBox* m_cbFrameRate = nullptr;
    ombrix::FormValues m_values;
    QIcon m_hIcon;
};
