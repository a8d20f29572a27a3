#include "form/record_calculator_dlg.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/messages.h"
#include "core/number_input.h"
#include "core/rate_table.h"
#include "core/resource_ids.h"
#include "form/dialog/data_exchange.h"
#include "form/dialog/document_opener.h"
#include "form/dialog/list_control.h"
#include "form/dialog/message_box.h"
#include "form/planner/site_planner_dlg.h"
#include "form/templates.h"
#include "form/user_guide.h"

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
#include <utility>

namespace ombrix {
namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

DesktopDocumentOpener& desktopOpener() {
    static DesktopDocumentOpener opener;
    return opener;
}

// "What: Keys", the keys as the desktop writes them.
void setKeyToolTip(QWidget* control, const char* what, const QKeySequence& keys) {
    control->setToolTip(QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                                     keys.toString(QKeySequence::NativeText)));
}

struct EventEntry {
    int id;
    ControlEvent event;
    void (CRecordCalculatorDlg::*action)();
};

// What an action does to the controls that are ever switched on or off.
enum class Switch { Keep, On, Off };

// The controls that the enabling rules switch, in the order of the columns of kEnablingRules.
constexpr int kSwitchedControls[] = {IDC_CUSTOM_KBPS, IDC_RESOLUTION, IDC_FRAME_RATE, IDC_DAYS,
                                     IDC_HOURS,       IDC_STORAGE,    IDC_DRIVES};

// The situations after which the rules apply, in the order of the rows of kEnablingRules.
enum class EnablingAfter { CustomRateChecked, CustomRateUnchecked, RecordingTime, StorageOption };

// The enabling rules, one row a situation. The rows of the check box and those of the mode
// buttons touch different controls, so either pair leaves the other's controls as they are.
constexpr Switch kEnablingRules[][std::size(kSwitchedControls)] = {
    // clang-format off
    //                  kb/s          resolution    frame rate    days          hours         storage       drives
    /* checked     */ {Switch::On,   Switch::Off,  Switch::Off,  Switch::Keep, Switch::Keep, Switch::Keep, Switch::Keep},
    /* unchecked   */ {Switch::Off,  Switch::On,   Switch::On,   Switch::Keep, Switch::Keep, Switch::Keep, Switch::Keep},
    /* rec. time   */ {Switch::Keep, Switch::Keep, Switch::Keep, Switch::On,   Switch::On,   Switch::Off,  Switch::Off},
    /* storage opt */ {Switch::Keep, Switch::Keep, Switch::Keep, Switch::Off,  Switch::Off,  Switch::On,   Switch::On},
    // clang-format on
};

void applyEnablingRules(BuiltDialog& controls, EnablingAfter after) {
    const auto& row = kEnablingRules[static_cast<std::size_t>(after)];
    for (std::size_t column = 0; column < std::size(kSwitchedControls); ++column) {
        if (row[column] != Switch::Keep) {
            controls.enableControl(kSwitchedControls[column], row[column] == Switch::On);
        }
    }
}

} // namespace

QPoint iconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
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
    // The lists by the names the core gives them, in the order of FormList.
    static constexpr QComboBox* D::*kLists[] = {
        &D::m_cbResolution, &D::m_cbStandard, &D::m_cbFrameRate, &D::m_cbCameras, &D::m_cbStorage,
    };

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
                            [this, action = entry.action] { runUserAction(action); });
    }

    // No caption carries a mnemonic and the radio buttons are no tab stops, so Alt+R and Alt+S
    // switch the mode from the keyboard, exactly as a click on the button does.
    // Their tooltips name the keys, so the mouse user learns them.
    const struct {
        QKeyCombination keys;
        int id;
        const char* tip;
    } modeKeys[] = {
        {QKeyCombination(Qt::ALT, Qt::Key_R), IDC_RECORDING_TIME, "Recording Time mode"},
        {QKeyCombination(Qt::ALT, Qt::Key_S), IDC_STORAGE_OPTION, "Storage Option mode"}};
    for (const auto& key : modeKeys) {
        auto* button = m_controls.control<QRadioButton>(key.id);
        setKeyToolTip(button, key.tip, QKeySequence(key.keys));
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
    setKeyToolTip(m_controls.control(IDC_USER_GUIDE), "Open the user guide", help->key());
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
    const QString text = QString::fromLatin1(kAboutBoxMenuText.c_str());
    if (text.isEmpty()) {
        return;
    }
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // The planner's key works anywhere in the window, as the menu shows it beside the entry.
    auto* planner = new QAction(QString::fromLatin1(kSitePlannerMenuText), this);
    planner->setData(IDM_SITE_PLANNER);
    planner->setShortcut(QKeySequence(kSitePlannerKey));
    planner->setShortcutContext(Qt::WindowShortcut);
    addAction(planner);
    connect(planner, &QAction::triggered, this,
            [this] { emit windowMenuCommand(IDM_SITE_PLANNER); });
    auto* about = new QAction(text, this);
    about->setData(IDM_ABOUTBOX);
    connect(about, &QAction::triggered, this, [this] { emit windowMenuCommand(IDM_ABOUTBOX); });
    m_windowMenuActions = {separator, planner, about};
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
    case IDM_SITE_PLANNER:
        onSitePlanner();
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

void CRecordCalculatorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Styles draw the focus only once the keyboard has moved it, and showing a window forgets that
    // it has; here Enter right after the start presses "Exit", so its focus shows from the start.
    setAttribute(Qt::WA_KeyboardFocusChange);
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
    showMessageBox(this, exchange.report(), toQString(kMessageCaption), MessageIcon::Warning);

    restoreUnreadableDisabledFields();
    // The first field that the report names and that can be corrected takes the focus with its
    // text selected, once the user's action is over: a later rewrite would drop the selection, and
    // a later message box would take the focus while it is up.
    for (const UnreadableField& field : exchange.unreadableInScreenOrder()) {
        if (field.widget->isEnabled()) {
            m_fieldToCorrect = qobject_cast<QLineEdit*>(field.widget);
            break;
        }
    }
    if (m_actionDepth == 0) {
        focusFieldToCorrect();
    }
}

void CRecordCalculatorDlg::runUserAction(void (CRecordCalculatorDlg::*action)()) {
    ++m_actionDepth;
    (this->*action)();
    if (--m_actionDepth == 0) {
        focusFieldToCorrect();
    }
}

void CRecordCalculatorDlg::focusFieldToCorrect() {
    const QPointer<QLineEdit> field = std::exchange(m_fieldToCorrect, nullptr);
    if (field.isNull() || !field->isEnabled()) {
        return;
    }
    // Set while a message box may still hold the activation, this is the focus the window gives
    // back when it is active again; the selection is kept through that.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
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
    showMessageBox(this, toQString(text), toQString(caption), MessageIcon::None);
}

void CRecordCalculatorDlg::showWarning(std::string_view text) {
    showApplicationWarning(this, toQString(text));
}

QComboBox* CRecordCalculatorDlg::list(FormList which) const {
    return this->*CRecordCalculatorDlgEvents::kLists[static_cast<std::size_t>(which)];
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
    runUserAction(&CRecordCalculatorDlg::onOK);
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
        applyEnablingRules(m_controls, EnablingAfter::CustomRateChecked);
    } else {
        applyEnablingRules(m_controls, EnablingAfter::CustomRateUnchecked);
        refreshRate();
    }
}

void CRecordCalculatorDlg::onRecordingTimeClicked() {
    readBack();
    applyEnablingRules(m_controls, EnablingAfter::RecordingTime);
    restoreUnreadableDisabledFields();
}

void CRecordCalculatorDlg::onStorageOptionClicked() {
    readBack();
    applyEnablingRules(m_controls, EnablingAfter::StorageOption);
    restoreUnreadableDisabledFields();
}

void CRecordCalculatorDlg::onCamerasChanged() {
    m_values.m_nCameras = selectedIndex(FormList::Cameras) + 1;
}

void CRecordCalculatorDlg::onStorageChanged() {
    m_values.m_nStorageGb = itemData(FormList::Storage, selectedIndex(FormList::Storage));
}

void CRecordCalculatorDlg::onUserGuideClicked() {
    openUserGuide(this, m_documentOpener != nullptr ? *m_documentOpener : desktopOpener());
}

void CRecordCalculatorDlg::onHelp() {
    onUserGuideClicked();
}

void CRecordCalculatorDlg::onSitePlanner() {
    // The planner is made once and kept for the window's whole run, so that its plan, file name
    // and undo history are there again each time it opens.
    auto* planner = findChild<SitePlannerDlg*>(QString(), Qt::FindDirectChildrenOnly);
    if (planner == nullptr) {
        // What the window shows now: the lists' selections, and the fields' texts read into a
        // copy of the held values, so that days typed but not yet taken in count too. Nothing of
        // the window changes, and a field that does not read gives the value the window holds.
        CalculatorState state;
        state.values = m_values;
        DataExchange shown(m_controls, DataExchange::Direction::FromFields);
        shown.integer(IDC_DAYS, state.values.m_nDays);
        shown.real(IDC_HOURS, state.values.m_dHours);
        shown.real(IDC_CUSTOM_KBPS, state.values.m_dCustomKbps);
        state.resolution = selectedIndex(FormList::Resolution);
        state.standard = selectedIndex(FormList::Standard);
        state.frameRate = selectedIndex(FormList::FrameRate);
        state.customRate = isChecked(FormCheck::CustomRate);
        planner = new SitePlannerDlg(planFromCalculator(state), this);
        planner->setRemembersLayout(true);
        // The guide as the "User Guide" button opens it, its boxes owned by the planner.
        planner->setUserGuide([this](QWidget* owner) {
            openUserGuide(owner, m_documentOpener != nullptr ? *m_documentOpener : desktopOpener());
        });
    }
    static_cast<void>(planner->exec());
}

void CRecordCalculatorDlg::onOK() {
    runEstimate(m_values, *this);
}

void CRecordCalculatorDlg::onCancel() {
    reject();
}

} // namespace ombrix
