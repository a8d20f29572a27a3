#include "form/record_calculator_dlg.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/messages.h"
#include "core/number_input.h"
#include "core/rate_table.h"
#include "form/data_exchange.h"
#include "form/document_opener.h"
#include "form/list_control.h"
#include "form/message_box.h"
#include "form/resource_ids.h"
#include "form/templates.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

using namespace ombrix;

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

DesktopDocumentOpener& desktopOpener() {
    static DesktopDocumentOpener opener;
    return opener;
}

struct EventEntry {
    int id;
    ControlEvent event;
    void (CRecordCalculatorDlg::*action)();
};

} // namespace

QPoint ombrix::iconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
    // In 64 bits the sum cannot overflow; only width INT_MAX with an icon of INT_MIN leaves the
    // 32-bit range after the halving, and that saturates.
    const auto centre = [](int extent, int icon) {
        const std::int64_t origin = (std::int64_t{extent} - std::int64_t{icon} + 1) / 2;
        return static_cast<int>(std::clamp<std::int64_t>(origin,
                                                         std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
    };
    return QPoint(centre(clientWidth, iconWidth), centre(clientHeight, iconHeight));
}

// The one table from control events to member actions.
class CRecordCalculatorDlgEvents {
public:
    using D = CRecordCalculatorDlg;
    using E = ControlEvent;
    static constexpr EventEntry kTable[] = {
        {IDC_RESOLUTION, E::SelectionChanged, &D::refreshRate},
        {IDC_FRAME_RATE, E::SelectionChanged, &D::refreshRate},
        {IDC_STANDARD, E::SelectionChanged, &D::onStandardChanged},
        {IDC_CUSTOM_RATE, E::Clicked, &D::onCustomRateClicked},
        {IDC_RECORDING_TIME, E::Clicked, &D::onRecordingTimeClicked},
        {IDC_STORAGE_OPTION, E::Clicked, &D::onStorageOptionClicked},
        {IDC_CAMERAS, E::SelectionChanged, &D::onCamerasChanged},
        {IDC_STORAGE, E::SelectionChanged, &D::onStorageChanged},
        {IDC_USER_GUIDE, E::Clicked, &D::onUserGuideClicked},
        {IDOK, E::Clicked, &D::onOK},
        {IDCANCEL, E::Clicked, &D::onCancel},
    };
};

CRecordCalculatorDlg::CRecordCalculatorDlg(QWidget* parent) : QDialog(parent) {
    m_hIcon = loadApplicationIcon();
    m_controls = buildDialog(*this, kCalculatorTemplate);

    m_cbStandard = m_controls.control<QComboBox>(IDC_STANDARD);
    m_cbStorage = m_controls.control<QComboBox>(IDC_STORAGE);
    m_cbCameras = m_controls.control<QComboBox>(IDC_CAMERAS);
    m_chkCustomRate = m_controls.control<QCheckBox>(IDC_CUSTOM_RATE);
    m_cbResolution = m_controls.control<QComboBox>(IDC_RESOLUTION);
    m_cbFrameRate = m_controls.control<QComboBox>(IDC_FRAME_RATE);

    for (const EventEntry& entry : CRecordCalculatorDlgEvents::kTable) {
        connectControlEvent(m_controls.control(entry.id), entry.event, this,
                            [this, action = entry.action] { (this->*action)(); });
    }

    // No caption carries a mnemonic and the radio buttons are no tab stops, so Alt+R and Alt+S
    // switch the mode from the keyboard, exactly as a click on the button does.
    const struct {
        QKeyCombination keys;
        int id;
    } modeKeys[] = {{Qt::ALT | Qt::Key_R, IDC_RECORDING_TIME},
                    {Qt::ALT | Qt::Key_S, IDC_STORAGE_OPTION}};
    for (const auto& key : modeKeys) {
        auto* button = m_controls.control<QRadioButton>(key.id);
        auto* shortcut = new QShortcut(QKeySequence(key.keys), this);
        connect(shortcut, &QShortcut::activated, button, [button] {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        });
    }

    // The window's own menu from the keyboard, wherever the focus is in the window.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this,
                &CRecordCalculatorDlg::showWindowMenuAtFocus);
    }
    // An edit field answers a keyboard context-menu request with its own editing menu; in this
    // window the keyboard asks for the window's menu. A right-click still gives the editing menu.
    for (QWidget* control : m_controls.controls()) {
        if (qobject_cast<QLineEdit*>(control) != nullptr) {
            control->installEventFilter(this);
        }
    }
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &CRecordCalculatorDlg::onHelp);
    connect(this, &CRecordCalculatorDlg::windowMenuCommand, this,
            [this](unsigned int command) { onSystemCommand(command); });

    initDialog();
}

CRecordCalculatorDlg::~CRecordCalculatorDlg() = default;

void CRecordCalculatorDlg::setDocumentOpener(DocumentOpener* opener) {
    m_documentOpener = opener;
}

void CRecordCalculatorDlg::initDialog() {
    applyInitialLists(m_controls, kCalculatorTemplate);
    rewrite();

    appendWindowMenuEntries();

    if (!m_hIcon.isNull()) {
        setWindowIcon(m_hIcon);
    }

    selectListEntry(*m_cbResolution, kInitialResolution);
    rebuildFrameRateList(kInitialStandard);
    selectListEntry(*m_cbFrameRate, kInitialFrameRate);

    for (int p = 0; p < CameraCountList::size(); ++p) {
        insertListEntry(*m_cbCameras, p, QString::fromStdString(CameraCountList::label(p)));
    }
    selectListEntry(*m_cbCameras, kInitialCameras);

    for (int p = 0; p < static_cast<int>(StorageOptionList.size()); ++p) {
        insertListEntry(*m_cbStorage, p, toQString(StorageOptionList[p].label));
        setListEntryData(*m_cbStorage, p, StorageOptionList[p].capacityGb);
    }
    selectListEntry(*m_cbStorage, kInitialStorage);

    selectListEntry(*m_cbStandard, kInitialStandard);

    onRecordingTimeClicked();
    rewrite();

    // The window opens with the focus on the first tab stop, "Exit". Set before the first show,
    // so the dialog does not hand it to the default button instead.
    if (QWidget* first = m_controls.firstTabStop()) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

void CRecordCalculatorDlg::appendWindowMenuEntries() {
    const QString text = QString::fromLatin1(kAboutBoxMenuText);
    if (text.isEmpty()) {
        return;
    }
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* about = new QAction(text, this);
    about->setData(IDM_ABOUTBOX);
    connect(about, &QAction::triggered, this, [this] { emit windowMenuCommand(IDM_ABOUTBOX); });
    m_windowMenuActions = {separator, about};
}

void CRecordCalculatorDlg::showWindowMenu(QPoint globalPos) {
    if (m_windowMenuActions.isEmpty()) {
        return;
    }
    QMenu menu(this);
    // The entry comes after a separator, which a menu holding nothing before it does not draw.
    menu.addActions(m_windowMenuActions);
    menu.exec(globalPos);
}

void CRecordCalculatorDlg::showWindowMenuAtFocus() {
    const QWidget* at = focusWidget();
    if (at == nullptr || at->window() != this) {
        at = this;
    }
    showWindowMenu(at->mapToGlobal(QPoint(0, at == this ? 0 : at->height())));
}

void CRecordCalculatorDlg::contextMenuEvent(QContextMenuEvent* event) {
    // Reaches the window from its background and from every control that has no menu of its own.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        showWindowMenuAtFocus();
    } else {
        showWindowMenu(event->globalPos());
    }
    event->accept();
}

bool CRecordCalculatorDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        showWindowMenuAtFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CRecordCalculatorDlg::onSystemCommand(std::uint32_t command, QPoint /*cursor*/) {
    // The four low bits belong to whoever sends the command.
    switch (command & 0xFFF0u) {
    case IDM_ABOUTBOX:
        emit aboutBoxRequested();
        return;
    case SC_CLOSE:
        // The close event rejects the dialog, exactly as "Exit" does.
        close();
        return;
    case SC_MINIMIZE:
        showMinimized();
        return;
    case SC_RESTORE:
        showNormal();
        return;
    case SC_KEYMENU:
        showWindowMenuAtFocus();
        return;
    default:
        // Moving and sizing belong to the window manager here.
        return;
    }
}

void CRecordCalculatorDlg::paintEvent(QPaintEvent* event) {
    onPaint(event);
}

void CRecordCalculatorDlg::onPaint(QPaintEvent* event) {
    // X11 and Wayland never ask a minimized top-level window to paint: the window manager shows
    // the window icon (m_hIcon) in its place. The icon is drawn here only for a platform that
    // does paint a minimized window.
    if (!isMinimized()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    paintMinimized(painter, size());
}

void CRecordCalculatorDlg::paintMinimized(QPainter& painter, QSize client) const {
    painter.fillRect(QRect(QPoint(0, 0), client), palette().window());
    const int side = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    const QPoint origin = iconOrigin(client.width(), client.height(), side, side);
    m_hIcon.paint(&painter, QRect(origin, QSize(side, side)));
}

void CRecordCalculatorDlg::exchangeFields(DataExchange& exchange) {
    exchange.text(IDC_BIT_RATE, m_values.m_strBitRate);
    exchange.real(IDC_HOURS, m_values.m_dHours);
    exchange.integer(IDC_DAYS, m_values.m_nDays);
    exchange.real(IDC_CUSTOM_KBPS, m_values.m_dCustomKbps);
    exchange.radioGroup(IDC_RECORDING_TIME, m_values.m_nMode);
    exchange.integer(IDC_DRIVES, m_values.m_nDrives);
}

void CRecordCalculatorDlg::readBack() {
    DataExchange exchange(m_controls, DataExchange::Direction::FromFields);
    exchangeFields(exchange);
    if (exchange.unreadable().empty()) {
        return;
    }
    MessageBoxHook::show(this, toQString(kMessageCaption), exchange.report(), MessageIcon::Warning);

    restoreUnreadableDisabledFields();
    // The focus goes to the first field that can be corrected once the operation that read the
    // fields is over, so no later rewrite or message takes it away again.
    for (const UnreadableField& field : exchange.unreadable()) {
        if (field.widget->isEnabled()) {
            QMetaObject::invokeMethod(
                field.widget,
                [widget = field.widget] {
                    if (!widget->isEnabled()) {
                        return;
                    }
                    widget->setFocus(Qt::OtherFocusReason);
                    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                        edit->selectAll();
                    }
                },
                Qt::QueuedConnection);
            break;
        }
    }
}

void CRecordCalculatorDlg::restoreUnreadableDisabledFields() {
    FormValues scratch = m_values;
    std::swap(scratch, m_values);
    DataExchange probe(m_controls, DataExchange::Direction::FromFields);
    exchangeFields(probe);
    std::swap(scratch, m_values);

    std::set<int> stale;
    for (const UnreadableField& field : probe.unreadable()) {
        if (!field.widget->isEnabled()) {
            stale.insert(field.id);
        }
    }
    if (stale.empty()) {
        return;
    }
    DataExchange restore(m_controls, DataExchange::Direction::ToFields);
    if (stale.contains(IDC_HOURS)) {
        restore.real(IDC_HOURS, m_values.m_dHours);
    }
    if (stale.contains(IDC_DAYS)) {
        restore.integer(IDC_DAYS, m_values.m_nDays);
    }
    if (stale.contains(IDC_CUSTOM_KBPS)) {
        restore.real(IDC_CUSTOM_KBPS, m_values.m_dCustomKbps);
    }
    if (stale.contains(IDC_DRIVES)) {
        restore.integer(IDC_DRIVES, m_values.m_nDrives);
    }
}

void CRecordCalculatorDlg::rewrite() {
    DataExchange exchange(m_controls, DataExchange::Direction::ToFields);
    exchangeFields(exchange);
}

void CRecordCalculatorDlg::showMessage(std::string_view text, std::string_view caption) {
    MessageBoxHook::showMessage(this, toQString(text), toQString(caption));
}

void CRecordCalculatorDlg::showWarning(std::string_view text) {
    MessageBoxHook::showWarning(this, toQString(text));
}

QComboBox* CRecordCalculatorDlg::list(FormList which) const {
    switch (which) {
    case FormList::Resolution:
        return m_cbResolution;
    case FormList::Standard:
        return m_cbStandard;
    case FormList::FrameRate:
        return m_cbFrameRate;
    case FormList::Cameras:
        return m_cbCameras;
    case FormList::Storage:
        return m_cbStorage;
    }
    return nullptr;
}

int CRecordCalculatorDlg::selectedIndex(FormList which) {
    const QComboBox* l = list(which);
    return l == nullptr ? -1 : listSelection(*l);
}

int CRecordCalculatorDlg::itemData(FormList which, int position) {
    const QComboBox* l = list(which);
    return l == nullptr ? -1 : listEntryData(*l, position);
}

bool CRecordCalculatorDlg::isChecked(FormCheck box) {
    switch (box) {
    case FormCheck::CustomRate:
        return m_chkCustomRate->isChecked();
    }
    return false;
}

void CRecordCalculatorDlg::accept() {
    onOK();
}

void CRecordCalculatorDlg::refreshRate() {
    ombrix::refreshRate(m_values, *this);
}

void CRecordCalculatorDlg::rebuildFrameRateList(int standard) {
    resetList(*m_cbFrameRate);
    const auto& labels = FrameRateList(standard);
    for (int p = 0; p < kFrameRateCount; ++p) {
        insertListEntry(*m_cbFrameRate, p, toQString(labels[p]));
    }
}

void CRecordCalculatorDlg::onStandardChanged() {
    const int position = selectedIndex(FormList::FrameRate);
    const int standard = selectedIndex(FormList::Standard);
    rebuildFrameRateList(standard);
    selectListEntry(*m_cbFrameRate, position);
    refreshRate();
}

void CRecordCalculatorDlg::onCustomRateClicked() {
    readBack();
    if (isChecked(FormCheck::CustomRate)) {
        m_controls.enableControl(IDC_CUSTOM_KBPS, true);
        m_controls.enableControl(IDC_RESOLUTION, false);
        m_controls.enableControl(IDC_FRAME_RATE, false);
    } else {
        m_controls.enableControl(IDC_CUSTOM_KBPS, false);
        m_controls.enableControl(IDC_RESOLUTION, true);
        m_controls.enableControl(IDC_FRAME_RATE, true);
        refreshRate();
    }
}

void CRecordCalculatorDlg::onRecordingTimeClicked() {
    readBack();
    m_controls.enableControl(IDC_DAYS, true);
    m_controls.enableControl(IDC_HOURS, true);
    m_controls.enableControl(IDC_STORAGE, false);
    m_controls.enableControl(IDC_DRIVES, false);
    restoreUnreadableDisabledFields();
}

void CRecordCalculatorDlg::onStorageOptionClicked() {
    readBack();
    m_controls.enableControl(IDC_DAYS, false);
    m_controls.enableControl(IDC_HOURS, false);
    m_controls.enableControl(IDC_STORAGE, true);
    m_controls.enableControl(IDC_DRIVES, true);
    restoreUnreadableDisabledFields();
}

void CRecordCalculatorDlg::onCamerasChanged() {
    m_values.m_nCameras = selectedIndex(FormList::Cameras) + 1;
}

void CRecordCalculatorDlg::onStorageChanged() {
    m_values.m_nStorageGb = itemData(FormList::Storage, selectedIndex(FormList::Storage));
}

void CRecordCalculatorDlg::onUserGuideClicked() {
    const QString path =
        findDocument(QString::fromLatin1(kUserGuideFileName), userGuideDirectories());
    if (path.isEmpty()) {
        return;
    }
    DocumentOpener& opener = m_documentOpener != nullptr ? *m_documentOpener : desktopOpener();
    opener.open(path);
}

void CRecordCalculatorDlg::onHelp() {
    onUserGuideClicked();
}

void CRecordCalculatorDlg::onOK() {
    runEstimate(m_values, *this);
}

void CRecordCalculatorDlg::onCancel() {
    reject();
}
