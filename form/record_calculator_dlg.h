#pragma once

#include "core/form_operations.h"
#include "core/form_values.h"
#include "form/dialog/dialog_builder.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <cstdint>
#include <string_view>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPainter;

namespace ombrix {
class CRecordCalculatorDlgEvents;
class DataExchange;
class DocumentOpener;

// Window commands that onSystemCommand answers besides IDM_ABOUTBOX; their four low bits are
// free for the caller, as with the About command.
inline constexpr std::uint32_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint32_t SC_CLOSE = 0xF060;
inline constexpr std::uint32_t SC_KEYMENU = 0xF100;
inline constexpr std::uint32_t SC_RESTORE = 0xF120;

/// Where an icon of iconWidth x iconHeight is drawn to stand centred in a client area:
/// ((width - iconWidth + 1) / 2, (height - iconHeight + 1) / 2), truncated toward zero. Defined
/// for every input: a coordinate beyond the 32-bit range saturates.
QPoint iconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight);

/// The calculator window: a modal dialog built from the calculator template. It owns the form's
/// held values, fills its lists, applies the enabling rules and turns each user action into one
/// of the core's operations. Everything is built and initialised by the constructor; exec() runs
/// it. "Exit", Escape and the close box reject it without reading the fields; "OK" runs the
/// estimate and leaves it open.
class CRecordCalculatorDlg : public QDialog, public FormOperations {
    Q_OBJECT

public:
    explicit CRecordCalculatorDlg(QWidget* parent = nullptr);
    ~CRecordCalculatorDlg() override;

    const FormValues& values() const { return m_values; }

    /// Who opens the user guide; not owned. nullptr brings back the desktop's own service.
    void setDocumentOpener(DocumentOpener* opener);

    /// The entries for the window's own menu: a separator, "Site Planner..." with the command
    /// IDM_SITE_PLANNER and its key F2, then "About Ombrix Record Calculator..." with the command
    /// IDM_ABOUTBOX as its data. Choosing one emits windowMenuCommand, which goes on to
    /// onSystemCommand.
    const QList<QAction*>& windowMenuActions() const { return m_windowMenuActions; }

    /// Opens the window's own menu (windowMenuActions) at a global position and returns when it
    /// closes. A right-click on the window's background, the Menu key and Shift+F10 open it.
    void showWindowMenu(QPoint globalPos);

    /// A window command: the four low bits are cleared first. IDM_ABOUTBOX asks for the About box
    /// (aboutBoxRequested); IDM_SITE_PLANNER opens the site planner, modal over this window;
    /// SC_CLOSE closes the window as "Exit" does, SC_MINIMIZE and SC_RESTORE minimize and restore
    /// it, SC_KEYMENU opens the window's menu; any other value does nothing. The cursor position is
    /// not used.
    void onSystemCommand(std::uint32_t command, QPoint cursor = {});

    /// The icon offered while the minimized window is dragged. The window managers of this
    /// platform never ask: they take the window icon, which is this same icon.
    QIcon onQueryDragIcon() const { return m_hIcon; }

    /// Draws what the window shows while minimized onto a client area of the given size: the
    /// background, then m_hIcon at its centre (iconOrigin), at the style's large icon size.
    void paintMinimized(QPainter& painter, QSize client) const;

    void readBack() override;
    void rewrite() override;
    void showMessage(std::string_view text, std::string_view caption) override;
    void showWarning(std::string_view text) override;
    int selectedIndex(FormList list) override;
    int itemData(FormList list, int position) override;
    bool isChecked(FormCheck box) override;

    /// "OK": runs the estimate; the window stays open.
    void accept() override;

signals:
    /// An entry of windowMenuActions was chosen; command is its data (IDM_ABOUTBOX for About).
    void windowMenuCommand(unsigned int command);
    /// The About command reached onSystemCommand. The application shell answers it with the
    /// About box, modal over this window, and the signal returns once the box is closed.
    void aboutBoxRequested();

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
    /// The help command (F1): the user guide, as the "User Guide" button opens it.
    void onHelp();
    /// The site planner, modal over the window, its first group from the window's held values
    /// and selections; the window's fields and values are left as they are.
    void onSitePlanner();
    void onOK();
    void onCancel();

    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onPaint(QPaintEvent* event);
    /// The window menu for the keyboard, just below the control that holds the focus.
    void showWindowMenuAtFocus();

    /// Runs one action of the event table; once the outermost one is over, a field that did not
    /// read takes the focus (focusFieldToCorrect).
    void runUserAction(void (CRecordCalculatorDlg::*action)());
    void focusFieldToCorrect();

    void exchangeFields(DataExchange& exchange);
    /// A disabled field cannot be corrected, so text in it that does not read is replaced by its
    /// held value instead of being reported again at every read.
    void restoreUnreadableDisabledFields();
    QComboBox* list(FormList list) const;

    BuiltDialog m_controls;
    DocumentOpener* m_documentOpener = nullptr;
    QList<QAction*> m_windowMenuActions;
    QPointer<QLineEdit> m_fieldToCorrect;
    int m_actionDepth = 0;

    QComboBox* m_cbStandard = nullptr;
    QComboBox* m_cbStorage = nullptr;
    QComboBox* m_cbCameras = nullptr;
    QCheckBox* m_chkCustomRate = nullptr;
    QComboBox* m_cbResolution = nullptr;
    QComboBox* m_cbFrameRate = nullptr;
    FormValues m_values;
    QIcon m_hIcon;
};

} // namespace ombrix
