/*
 * Shows a site plan for editing and keeps its results, warnings, title and files in step with it.
 * An edit of the site or project goes on one undo stack as a command whose redo applies it, and
 * the group table is given the same stack. Each applied change ends in recompute, which reads the
 * site texts and groups into a plan, collects what is refused, marks the cells and fields at
 * fault, and then shows either fresh results or dashes. While m_loading is set, changes made by
 * the window itself start neither a command nor a recompute. Saving, exporting and printing rely
 * on the refusals and the answer that the last recompute left behind.
 */
#include "form/planner/site_planner_dlg.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/plan_csv.h"
#include "core/plan_file.h"
#include "core/version.h"
#include "form/dialog/message_box.h"
#include "form/pdf/report_pdf.h"
#include "form/planner/bar_chart.h"
#include "form/planner/figure_table_model.h"
#include "form/planner/file_write.h"
#include "form/planner/plan_delegate.h"
#include "form/planner/plan_report.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/result_fields.h"
#include "form/planner/schedule_editor.h"
#include "form/planner/utf8_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSizeGrip>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <charconv>
#include <functional>

namespace ombrix {
namespace {

// The retention of a group for its results: its own time, or the site's, and with drives
// installed whether they hold the groups that keep their own.
RowNote retentionNote(const PlanAnswer& a, const GroupAnswer& g) {
    RowNote row;
    // A group without a retention of its own follows the site's time, so it gets no verdict on the
    // drives even when the answer checks retention.
    if (!g.retention) {
        row.shown = row.exact = QStringLiteral("the site's time");
        return row;
    }
    const QString time = QString::fromStdString(timeText(g.retention->days, g.retention->hours));
    row.shown = row.exact = time;
    if (!a.checksRetention) {
        return row;
    }
    // The verdict and the shortfall belong to the whole answer, not to one group: two groups with
    // their own retention both read "retention met", or both show the same missing GB.
    if (a.retentionMet) {
        row.shown += QStringLiteral(", retention met");
        row.exact = row.shown;
        return row;
    }
    // The cell shows the rounded figure while the exact text keeps the full number, so the two
    // strings part company only in this case.
    row.shown +=
        QStringLiteral(", short by %1 GB").arg(shownFigure(a.shortByGb, FigureKind::Gigabytes));
    row.exact += QStringLiteral(", short by %1 GB").arg(numberText(a.shortByGb));
    return row;
}

const QString kCaption = QStringLiteral("Site Planner");

// The one local file, other than a folder, that a drag carries; empty for a drag of anything
// else, several files among them.
QString draggedFile(const QMimeData* data) {
    // A drag of plain text has no URLs and ends here, which leaves it to the field under the
    // pointer.
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = data->urls();
    // Two files dropped together are refused as a whole instead of opening the first, and a web
    // address is refused because it has no local path.
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    const QString path = urls.front().toLocalFile();
    return path.isEmpty() || QFileInfo(path).isDir() ? QString() : path;
}

// A field that takes dropped text leaves a dropped file to the window, which opens it.
class FileDropFilter final : public QObject {
public:
    // The callback decides and acts on the event in one call. Returning true from the filter keeps
    // the event from the watched widget, and false lets the widget treat it as usual, so dragged
    // text still lands in a text field.
    FileDropFilter(QObject* parent, std::function<bool(QDropEvent*)> take)
        : QObject(parent), m_take(std::move(take)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // The one cast serves all three event types because Qt derives its drag enter and drag
            // move events from QDropEvent.
            if (m_take(static_cast<QDropEvent*>(event))) {
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QDropEvent*)> m_take;
};
// Kept below ten so that the number of each entry is a single digit, which fillRecentMenu uses as
// the entry's access key.
constexpr int kRecentCount = 8;

// QSettings cannot be copied, so the object is built in place for the caller. Each call opens the
// same store again, and within one process a value written through one object is seen by the next,
// which rememberRecent needs when it writes and then refills the menu.
QSettings plannerSettings() {
    return QSettings(QString::fromLatin1(version::kApplicationName.c_str()),
                     QStringLiteral("site-planner"));
}

// A name to save under, through the desktop's dialog; a name typed without an ending gets the
// one of the kind of file, and an existing file is only replaced once the user says so.
QString askForSaveName(QWidget* owner, const QString& caption, const QString& suggested,
                       const QString& filter, const QString& suffix) {
    // A dialog object is used instead of Qt's static helper because only the object takes a
    // default suffix. An empty result means the user cancelled, and callers then write nothing.
    QFileDialog dialog(owner, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

// The chooser that chooseFile falls back on when the window has been given none. It holds no
// state, so one instance can serve every window.
class DesktopFileChooser final : public PlanFileChooser {
public:
    QString choose(QWidget* owner, PlanFileKind kind, const QString& suggested) override {
        switch (kind) {
        case PlanFileKind::OpenPlan:
            return QFileDialog::getOpenFileName(
                owner, QStringLiteral("Open Plan"), suggested,
                QStringLiteral("Plan files (*.json);;All files (*)"));
        // The suffix is passed without the first character of kPlanFileEnding, since the dialog
        // puts the dot before a default suffix itself.
        case PlanFileKind::SavePlan:
            // A new plan's name ends as the desktop knows plan files by, so that the file
            // manager opens it in the planner.
            return askForSaveName(owner, QStringLiteral("Save Plan"), suggested,
                                  QStringLiteral("Plan files (*%1 *.json)").arg(kPlanFileEnding),
                                  kPlanFileEnding.mid(1));
        case PlanFileKind::ExportCsv:
            return askForSaveName(owner, QStringLiteral("Export CSV"), suggested,
                                  QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
        case PlanFileKind::ExportPdf:
            return askForSaveName(owner, QStringLiteral("Export PDF"), suggested,
                                  QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
        }
        // Reached only by a kind without a case above; the empty name then reads as a cancelled
        // dialog.
        return {};
    }
};

// Built at the first call and kept until the program ends, so the reference returned stays valid
// for as long as a window may use it.
DesktopFileChooser& desktopChooser() {
    static DesktopFileChooser chooser;
    return chooser;
}

// One change of the site settings; typing on in the same field makes it one change.
class SiteCommand final : public QUndoCommand {
public:
    // Holds the complete site texts before and after the change, not just the one field, so undo
    // and redo need no knowledge of what was edited. A merge id of -1 tells the undo stack never
    // to merge the command.
    SiteCommand(SitePlannerDlg& window, SiteTexts before, SiteTexts after, int mergeId, int typing,
                const QString& text)
        : QUndoCommand(text), m_window(window), m_before(std::move(before)),
          m_after(std::move(after)), m_id(mergeId), m_typing(typing) {}

    // The stack offers a new command for merging only when its id equals that of the command on
    // top. The ids from siteTyped start at 1 and must stay unique to this class, as mergeWith
    // casts on the strength of them.
    int id() const override { return m_id; }
    bool mergeWith(const QUndoCommand* other) override {
        // Keys typed in one field without leaving it are one change; coming back is another.
        if (other->id() != m_id || static_cast<const SiteCommand*>(other)->m_typing != m_typing) {
            return false;
        }
        // Only the end state moves on; m_before stays that of the first key. Typing 3 and then 0
        // into an empty field gives "" to "3" and "3" to "30", which merge into "" to "30", so one
        // Undo empties the field.
        m_after = static_cast<const SiteCommand*>(other)->m_after;
        return true;
    }
    // QUndoStack::push calls redo itself, so pushing the command is what applies the edit the
    // first time. applySite raises m_loading while it writes the fields, so no further command
    // arises from it.
    void redo() override { m_window.applySite(m_after); }
    void undo() override { m_window.applySite(m_before); }

private:
    // A plain reference is enough because the undo stack is a child of the window, so its commands
    // go when the window goes.
    SitePlannerDlg& m_window;
    SiteTexts m_before;
    SiteTexts m_after;
    int m_id;
    int m_typing;
};

// Copy on a results widget copies the whole results, not the widget's own selection.
class CopyKeyFilter final : public QObject {
public:
    // One filter serves every widget inside the results box; buildResults installs it once they
    // all exist.
    CopyKeyFilter(SitePlannerDlg* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // One press of the key can arrive twice, first as ShortcutOverride and then as KeyPress.
        // Accepting the first makes Qt deliver the key to the widget instead of looking for a
        // shortcut.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy)) {
                // The copy is made on the key press alone, otherwise a single Ctrl+C would copy
                // twice.
                if (event->type() == QEvent::KeyPress) {
                    m_window->onCopyResults();
                }
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    SitePlannerDlg* m_window;
};

// The site fields leave Undo and Redo to the window, so that both take back whole changes.
class UndoKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Ctrl+Shift+Z is tested by itself because the window's Redo action uses that key
            // whatever the platform counts as its Redo keys.
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)) {
                // A line edit would accept this event and then undo its own typing. Ignoring it
                // and holding it back from the field leaves the key to the window's Undo and Redo
                // actions.
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Calls back when the watched widget changes its size.
class ResizeWatch final : public QObject {
public:
    // The callback runs before the watched widget handles the event, but the widget already has
    // its new size by then, so the callback can read it. The event is passed on afterwards in
    // every case.
    ResizeWatch(QObject* parent, std::function<void()> resized)
        : QObject(parent), m_resized(std::move(resized)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            m_resized();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_resized;
};

// The name a screen reader gives the widget: its own, or its caption.
QString spokenName(QWidget* widget) {
    // The order matters for what is heard: a name given on purpose, then the visible title of a
    // group box, and the internal object name only when there is nothing better.
    if (!widget->accessibleName().isEmpty()) {
        return widget->accessibleName();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    return widget->objectName();
}

// Builds a read-only table over the model, which has to have its columns already because their
// widths are fixed here once. The parent is expected to be the results splitter, and the view
// joins it as it is created.
QTableView* resultView(QWidget* parent, const char* name, const QString& accessible,
                       FigureTableModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setAccessibleName(accessible);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setTextElideMode(Qt::ElideRight);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    // Every row has the one height and every column a width of its own set once, so that a
    // refill measures nothing.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height follows the font with 6 pixels to spare. fitToScreen reads this value back to
    // work out how many rows fit.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // Small enough that the window fits a small screen; the splitter gives more where there is.
    view->setMinimumHeight(header->sizeHint().height() +
                           view->verticalHeader()->defaultSectionSize() + 4);
    const QFontMetrics metrics(view->font());
    for (int column = 0; column < model->columnCount(); ++column) {
        // The header as Qt measures it, in bold; the figures at most 99999.9 wide, as the
        // column keeps its width when the figures change.
        const int figures = metrics.horizontalAdvance(QStringLiteral("00000.0")) + 10;
        const int width = std::max(header->sectionSizeHint(column), figures);
        // The first column holds labels, not figures, and gets at least 100 pixels. The last
        // column may end up wider than set here, as it stretches to the edge of the view.
        view->setColumnWidth(column, column == 0 ? std::max(width, 100) : width);
    }
    return view;
}

} // namespace

// Turns the calculator's single entry into a plan with one group and a recording time as its
// target. The rate of a group is either a custom kb/s or a frame rate position, never both, so the
// calculator's switch decides which of the two is carried over.
SitePlan planFromCalculator(const CalculatorState& state) {
    SitePlan plan;
    plan.storageGb = state.values.m_nStorageGb;
    plan.target = RecordingPeriod{state.values.m_nDays, state.values.m_dHours};
    CameraGroup group;
    group.name = "Group 1";
    group.cameras = state.values.m_nCameras;
    group.resolution = state.resolution;
    group.standard = state.standard;
    if (state.customRate) {
        group.rate = CustomKbps{state.values.m_dCustomKbps};
    } else {
        group.rate = FrameRatePosition{state.frameRate};
    }
    plan.groups.push_back(group);
    return plan;
}

// The order of construction is fixed: the undo stack has to exist before buildWindow, which makes
// the Undo actions from it and hands it to the group model, and the widgets have to exist before
// setPlan fills them. The plan is also kept as m_firstPlan, which is what New returns to.
SitePlannerDlg::SitePlannerDlg(const SitePlan& plan, QWidget* parent)
    : QDialog(parent), m_firstPlan(plan) {
    setObjectName(QStringLiteral("SitePlannerDlg"));
    setModal(true);
    setSizeGripEnabled(true);
    m_undo = new QUndoStack(this);
    buildWindow();
    setPlan(plan);
}

SitePlannerDlg::~SitePlannerDlg() {
    // An editor still open commits its text while the window goes; nothing follows from then on.
    m_loading = true;
    // Nor from the fields, which say they were left as the focus goes with them.
    for (QObject* child : findChildren<QObject*>()) {
        // The child widgets are destroyed only after this class's own members, so a signal sent by
        // a dying child would otherwise reach a slot that works on members no longer there.
        disconnect(child, nullptr, this, nullptr);
    }
    // The stack and the model are both children of the window, so the model lets go of the stack
    // here, before either is destroyed.
    m_model->setUndoStack(nullptr);
}

// The layout comes first because buildMenus attaches the menu bar to it. connectChanges needs the
// table and model made by buildGroups, and the naming and the drop filters come last because they
// look up the parts that exist by then; a widget added after them gets neither.
void SitePlannerDlg::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    buildMenus();

    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_mainSplitter->setAccessibleName(QStringLiteral("Groups and results"));
    m_mainSplitter->setChildrenCollapsible(false);
    m_leftSplitter = new QSplitter(Qt::Vertical, m_mainSplitter);
    m_leftSplitter->setObjectName(QStringLiteral("leftSplitter"));
    m_leftSplitter->setAccessibleName(QStringLiteral("Groups and site"));
    m_leftSplitter->setChildrenCollapsible(false);
    m_leftSplitter->addWidget(buildGroups());
    m_leftSplitter->addWidget(buildSettings());
    // Spare height is shared 3 to 2 between the groups and the site settings. These factors also
    // serve as the default when no saved layout is restored.
    m_leftSplitter->setStretchFactor(0, 3);
    m_leftSplitter->setStretchFactor(1, 2);
    m_mainSplitter->addWidget(m_leftSplitter);
    m_mainSplitter->addWidget(buildResults());
    m_mainSplitter->setStretchFactor(0, 5);
    m_mainSplitter->setStretchFactor(1, 4);
    layout->addWidget(m_mainSplitter, 1);

    buildStatusLine();
    layout->addWidget(m_status);
    connectChanges();
    nameUnnamedParts();

    // A plan file dropped anywhere on the window opens, as Open opens it.
    setAcceptDrops(true);
    auto* drops = new FileDropFilter(this, [this](QDropEvent* event) { return takeDrag(event); });
    for (QWidget* part : findChildren<QWidget*>()) {
        // Only widgets that would take a drop themselves need the filter. Drags over other parts
        // travel up to the window's own drag handlers.
        if (part->acceptDrops()) {
            part->installEventFilter(drops);
        }
    }
}

// Serves both the window's own drag events and those caught on its children, so a file behaves the
// same wherever it is dropped. Returns true when the event was taken; on false the caller must
// ignore it or pass it on.
bool SitePlannerDlg::takeDrag(QDropEvent* event) {
    // The file is read from the drag as it enters and as it is dropped; the moves between keep
    // what it entered with, as each reading of a drag from another program asks that program.
    if (event->type() != QEvent::DragMove) {
        m_draggedFile = draggedFile(event->mimeData());
    }
    const QString path = m_draggedFile;
    // The file is read, never moved away from where it was dragged from: a drag that would only
    // move it is not taken.
    if (path.isEmpty() || !event->possibleActions().testFlag(Qt::CopyAction)) {
        return false;
    }
    // Setting the copy action tells the source that its file stays, even when the desktop proposed
    // a move. A source told of a move might delete the original.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (event->type() == QEvent::Drop) {
        // Opened once the drop is over: the box that asks about unsaved changes must not keep
        // the drag's source waiting.
        QTimer::singleShot(0, this, [this, path] { onOpenFile(path); });
    }
    return true;
}

// This handler and the two after it receive the drags over parts that do not accept drops
// themselves. Ignoring a drag that is not taken makes the pointer show that it cannot be dropped
// here.
void SitePlannerDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!takeDrag(event)) {
        event->ignore();
    }
}

void SitePlannerDlg::dragMoveEvent(QDragMoveEvent* event) {
    if (!takeDrag(event)) {
        event->ignore();
    }
}

void SitePlannerDlg::dropEvent(QDropEvent* event) {
    if (!takeDrag(event)) {
        event->ignore();
    }
}

void SitePlannerDlg::buildMenus() {
    auto* menuBar = new QMenuBar(this);
    menuBar->setAccessibleName(QStringLiteral("Menu bar"));
    // Adds a menu entry and wires it to its slot. An entry with keys is also added to the window
    // as an action, so its shortcut works while the menu is closed; an empty key sequence leaves
    // the entry reachable through the menu alone.
    const auto addEntry = [this](QMenu* menu, const QString& text, QKeySequence keys,
                                 const char* name, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    addEntry(file, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), "actionNew",
             [this] { onNew(); });
    addEntry(file, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), "actionOpen",
             [this] { onOpen(); });
    m_recentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    // Refilled each time it opens, as another planner window or program run may have changed the
    // stored list in the meantime.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    // Filled once at the start as well, because fillRecentMenu disables an empty menu and a
    // disabled menu never opens to be refilled. rememberRecent and setRemembersLayout call it
    // again for the same reason.
    fillRecentMenu();
    addEntry(file, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), "actionSave",
             [this] { onSave(); });
    addEntry(file, QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
             "actionSaveAs", [this] { onSaveAs(); });
    file->addSeparator();
    addEntry(file, QStringLiteral("Pro&ject..."), QKeySequence(), "actionProject",
             [this] { onProject(); });
    file->addSeparator();
    addEntry(file, QStringLiteral("&Export CSV..."), QKeySequence(Qt::CTRL | Qt::Key_E),
             "actionExportCsv", [this] { onExportCsv(); });
    addEntry(file, QStringLiteral("Export P&DF..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
             "actionExportPdf", [this] { onExportPdf(); });
    addEntry(file, QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P), "actionPrint",
             [this] { onPrint(); });
    addEntry(file, QStringLiteral("Print Pre&view..."),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), "actionPrintPreview",
             [this] { onPrintPreview(); });
    file->addSeparator();
    // Goes through QDialog's reject, which ends in done, so the question about unsaved changes is
    // asked here as it is when the window frame closes the planner.
    addEntry(file, QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W), "actionClose",
             [this] { reject(); });

    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    // The stack keeps this action up to date itself: it is enabled only while there is something
    // to undo, and the text of the command is added after "Undo".
    QAction* undo = m_undo->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = m_undo->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction* action : {undo, redo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        edit->addAction(action);
        addAction(action);
    }
    edit->addSeparator();
    addEntry(edit, QStringLiteral("&Copy Results"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
             "actionCopyResults", [this] { onCopyResults(); });

    QMenu* groups = menuBar->addMenu(QStringLiteral("&Groups"));
    addEntry(groups, QStringLiteral("&Add Group"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
             "actionAdd", [this] { onAddGroup(); });
    addEntry(groups, QStringLiteral("&Duplicate Group"), QKeySequence(Qt::CTRL | Qt::Key_D),
             "actionDuplicate", [this] { onDuplicateGroup(); });
    addEntry(groups, QStringLiteral("&Remove Group"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
             "actionRemove", [this] { onRemoveGroup(); });
    // The schedule window is looked up when the entry is chosen, since the menus are built before
    // buildGroups creates it. Its object name here and there must stay the same, because the
    // result of the lookup is used at once.
    addEntry(groups, QStringLiteral("&Schedule..."), QKeySequence(Qt::CTRL | Qt::Key_K),
             "actionSchedule", [this] {
                 auto* window = findChild<QDialog*>(QStringLiteral("scheduleWindow"));
                 auto* schedule = window->findChild<ScheduleEditor*>();
                 schedule->setGroup(selectedGroup());
                 window->show();
                 window->raise();
                 window->activateWindow();
                 schedule->view()->setFocus(Qt::OtherFocusReason);
             });

    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    addEntry(help, QStringLiteral("&User Guide: the Site Planner"), QKeySequence(Qt::Key_F1),
             "actionHelp", [this] { onHelp(); });
    layout()->setMenuBar(menuBar);
}

// Makes the group model, its table, the buttons and the schedule window. The model is set on the
// table before anything connects to the table's selection model, because setting a model gives the
// view a new selection model and would leave earlier connections on the old one.
QWidget* SitePlannerDlg::buildGroups() {
    auto* groupBox = new QGroupBox(QStringLiteral("Camera groups"), this);
    groupBox->setObjectName(QStringLiteral("groupsBox"));
    auto* groupLayout = new QVBoxLayout(groupBox);
    m_model = new PlanTableModel(this);
    m_model->setUndoStack(m_undo);
    m_table = new QTableView(groupBox);
    m_table->setObjectName(QStringLiteral("groupTable"));
    m_table->setAccessibleName(QStringLiteral("Camera groups"));
    m_table->setModel(m_model);
    auto* delegate = new PlanDelegate(groupBox, m_table);
    m_table->setItemDelegate(delegate);
    // Lets the model ask, for one edited cell, whether the site as a whole still accepts the
    // group. The answer is the reason for a refusal, or nothing when the edit may stand.
    m_model->setSiteCheck([this](int row, GroupColumn column, const GroupRow& edited) {
        return siteRefuses(row, column, edited);
    });
    // An editor left without its value taken takes its refusal with it.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
        // The editor carries its cell as a persistent index, which follows the row when others are
        // added or removed and turns invalid when the row itself has gone.
        const auto cell = editor->property("cell").value<QPersistentModelIndex>();
        if (cell.isValid() && !m_model->mark(cell).isEmpty()) {
            m_model->clearGivenMark(cell);
            // Clearing the mark changes what the status line should say, so the remaining
            // refusals, if there are any, are worked out and shown again.
            recompute();
        }
    });
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the next control instead of walking through the cells, so a
    // keyboard user is not held in a long table.
    m_table->setTabKeyNavigation(false);
    m_table->setMinimumHeight(m_table->fontMetrics().height() * 4);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    fitGroupColumns();
    // Measured once a fill, when a plan comes in: never a cell at a time.
    connect(m_model, &QAbstractItemModel::modelReset, this, &SitePlannerDlg::fitGroupColumns);
    groupLayout->addWidget(m_table, 1);

    // The keys of the table itself: not while a cell is edited, where they edit the text.
    const auto tableKey = [this](QKeySequence keys, void (SitePlannerDlg::*slot)()) {
        auto* shortcut = new QShortcut(keys, m_table);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    tableKey(QKeySequence(Qt::Key_Insert), &SitePlannerDlg::onAddGroup);
    tableKey(QKeySequence(Qt::Key_Delete), &SitePlannerDlg::onRemoveGroup);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, const char* name, const QString& keys,
                            void (SitePlannerDlg::*slot)()) {
        auto* b = new QPushButton(text, groupBox);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are automatic defaults unless told otherwise, and Enter pressed
        // elsewhere in the window could then add or remove a group.
        b->setAutoDefault(false);
        b->setToolTip(QStringLiteral("%1 (%2)").arg(text, keys));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Add"), "addGroup", QStringLiteral("Insert or Ctrl+Insert"),
           &SitePlannerDlg::onAddGroup);
    button(QStringLiteral("Duplicate"), "duplicateGroup", QStringLiteral("Ctrl+D"),
           &SitePlannerDlg::onDuplicateGroup);
    button(QStringLiteral("Remove"), "removeGroup", QStringLiteral("Delete or Ctrl+Delete"),
           &SitePlannerDlg::onRemoveGroup);
    buttons->addStretch(1);
    groupLayout->addLayout(buttons);

    // The periods of the selected group, in a window of their own beside the planner, so that
    // the planner keeps its size on a small screen.
    auto* scheduleWindow = new QDialog(this);
    scheduleWindow->setObjectName(QStringLiteral("scheduleWindow"));
    scheduleWindow->setWindowTitle(QStringLiteral("Schedule"));
    auto* schedule = new ScheduleEditor(*m_model, scheduleWindow);
    (new QVBoxLayout(scheduleWindow))->addWidget(schedule);
    // The schedule follows the table's selection. Resets, insertions and removals are connected
    // too, since they can put another group at the same row number without the current row
    // changing.
    const auto follow = [this, schedule] { schedule->setGroup(selectedGroup()); };
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, schedule, follow);
    connect(m_model, &QAbstractItemModel::modelReset, schedule, follow);
    connect(m_model, &QAbstractItemModel::rowsInserted, schedule, follow);
    connect(m_model, &QAbstractItemModel::rowsRemoved, schedule, follow);
    connect(schedule, &ScheduleEditor::refused, this,
            [this](const QString& reason) { showStatus(reason); });
    return groupBox;
}

// Makes one text field of the site. textEdited is sent for typing only and not for setText, so
// when applySite writes a field during Undo no new command is made.
QLineEdit* SitePlannerDlg::siteField(QWidget* box, SiteField field, const char* name,
                                     const QString& accessible) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessible);
    edit->installEventFilter(new UndoKeyFilter(edit));
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { siteTyped(field, text); });
    // Leaving the field or pressing Enter starts a new run of typing. Commands carry the number of
    // their run, so typing 30, leaving, and coming back to type 45 gives two steps to undo.
    connect(edit, &QLineEdit::editingFinished, this, [this] { ++m_typing; });
    return edit;
}

QWidget* SitePlannerDlg::buildSettings() {
    // Made without a parent, because setWidget below hands the box to the scroll area, which then
    // owns it.
    auto* box = new QGroupBox(QStringLiteral("Site"));
    box->setObjectName(QStringLiteral("siteBox"));
    auto* form = new QFormLayout(box);
    buildTargetRows(box, form);
    buildDriveRows(box, form);

    // The settings scroll when the window is too low for them, so that it fits any screen.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("siteScroll"));
    scroll->setMinimumHeight(scroll->fontMetrics().height() * 3);
    scroll->setAccessibleName(QStringLiteral("Site settings"));
    scroll->setWidget(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

void SitePlannerDlg::buildTargetRows(QWidget* box, QFormLayout* form) {
    m_timeTarget = new QRadioButton(QStringLiteral("Recording &time"), box);
    m_timeTarget->setObjectName(QStringLiteral("timeTarget"));
    m_drivesTarget = new QRadioButton(QStringLiteral("Drives &installed"), box);
    m_drivesTarget->setObjectName(QStringLiteral("drivesTarget"));
    auto* targets = new QButtonGroup(box);
    targets->addButton(m_timeTarget);
    targets->addButton(m_drivesTarget);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(m_timeTarget);
    targetRow->addWidget(m_drivesTarget);
    targetRow->addStretch(1);
    form->addRow(QStringLiteral("Plan for:"), targetRow);
    // Only one of the two buttons is connected. They exclude each other, so every switch toggles
    // this one exactly once, and connecting both would call siteChosen twice for each change.
    connect(m_timeTarget, &QRadioButton::toggled, this, [this] { siteChosen(); });

    m_days = siteField(box, SiteField::Days, "days", QStringLiteral("Days"));
    m_days->setToolTip(QStringLiteral("A whole number from 0 to %1").arg(kDaysLimit));
    m_hours = siteField(box, SiteField::Hours, "hours", QStringLiteral("Hours"));
    m_hours->setToolTip(QStringLiteral("A number from 0 up to but not including 24"));
    auto* periodRow = new QHBoxLayout;
    auto* daysLabel = new QLabel(QStringLiteral("&Days:"), box);
    // The buddy makes Alt+D on the label move the focus to the field, since the label cannot take
    // the focus itself.
    daysLabel->setBuddy(m_days);
    auto* hoursLabel = new QLabel(QStringLiteral("H&ours:"), box);
    hoursLabel->setBuddy(m_hours);
    periodRow->addWidget(daysLabel);
    periodRow->addWidget(m_days, 1);
    periodRow->addWidget(hoursLabel);
    periodRow->addWidget(m_hours, 1);
    form->addRow(QStringLiteral("Time:"), periodRow);

    m_installed =
        siteField(box, SiteField::Installed, "drivesInstalled", QStringLiteral("Drives installed"));
    m_installed->setToolTip(QStringLiteral("A whole number of 1 or more, at least the spares"));
    form->addRow(QStringLiteral("Drives i&nstalled:"), m_installed);
}

void SitePlannerDlg::buildDriveRows(QWidget* box, QFormLayout* form) {
    m_driveSize = new QComboBox(box);
    m_driveSize->setObjectName(QStringLiteral("driveSize"));
    m_driveSize->setAccessibleName(QStringLiteral("Drive size"));
    m_driveSize->setEditable(true);
    // A size typed by hand stays in the text field and is not added to the list, which keeps to
    // the sizes of ExtendedStorageSizes.
    m_driveSize->setInsertPolicy(QComboBox::NoInsert);
    m_driveSize->lineEdit()->setObjectName(QStringLiteral("driveSizeText"));
    m_driveSize->lineEdit()->setAccessibleName(QStringLiteral("Drive size"));
    m_driveSize->lineEdit()->installEventFilter(new UndoKeyFilter(m_driveSize));
    connect(m_driveSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { ++m_typing; });
    // The list is filled before currentTextChanged is connected: adding the first entry selects
    // it, and that would otherwise count as an edit by the user.
    for (const StorageOption& size : ExtendedStorageSizes) {
        m_driveSize->addItem(fromUtf8(size.label));
    }
    m_driveSize->setToolTip(QStringLiteral("A size of the list, or any size in GB or TB, such as "
                                           "\"750GB\" or \"1.2TB\""));
    form->addRow(QStringLiteral("Drive si&ze:"), m_driveSize);
    // One signal covers both typing a size and picking one. Unlike textEdited it is also sent when
    // the text is set by code, hence the check of m_loading.
    connect(m_driveSize, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_loading) {
            siteTyped(SiteField::DriveSize, text);
        }
    });

    m_raid = new QComboBox(box);
    m_raid->setObjectName(QStringLiteral("raid"));
    m_raid->setAccessibleName(QStringLiteral("RAID level"));
    // The items go in by the number of the level, so the index in the list is the RaidLevel
    // itself. applySite and siteChosen pass that index on without translation, so the items must
    // not be sorted or have gaps.
    for (int level = 0; level <= static_cast<int>(RaidLevel::Raid10); ++level) {
        m_raid->addItem(raidCaption(static_cast<RaidLevel>(level)));
    }
    form->addRow(QStringLiteral("&RAID level:"), m_raid);
    connect(m_raid, &QComboBox::currentIndexChanged, this, [this] { siteChosen(); });

    m_arraySize = siteField(box, SiteField::ArraySize, "arraySize", QStringLiteral("Array size"));
    m_arraySize->setToolTip(QStringLiteral("Drives per RAID 5 or RAID 6 array, data and parity: "
                                           "at least 3 for RAID 5 and 4 for RAID 6"));
    form->addRow(QStringLiteral("&Array size:"), m_arraySize);
    m_spares = siteField(box, SiteField::Spares, "spares", QStringLiteral("Spares"));
    m_spares->setToolTip(QStringLiteral("A whole number of 0 or more"));
    form->addRow(QStringLiteral("S&pares:"), m_spares);
}

// The order in which the parts enter the splitter is relied on later: the totals are 0, the group
// table 1, the size table 2 and the chart 3, and fitToScreen refers to them by these numbers.
QWidget* SitePlannerDlg::buildResults() {
    auto* box = new QGroupBox(QStringLiteral("Results"), this);
    box->setObjectName(QStringLiteral("results"));
    m_results = box;
    auto* layout = new QVBoxLayout(box);
    m_resultsSplitter = new QSplitter(Qt::Vertical, box);
    m_resultsSplitter->setObjectName(QStringLiteral("resultsSplitter"));
    m_resultsSplitter->setAccessibleName(QStringLiteral("Result parts"));
    m_resultsSplitter->setChildrenCollapsible(false);
    m_resultsSplitter->addWidget(buildTotals());
    buildResultTables();

    auto* chartBox = new QWidget(m_resultsSplitter);
    chartBox->setAccessibleName(QStringLiteral("Picture of GB per day"));
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    auto* chartCaption = new QLabel(QStringLiteral("GB per day by group:"), chartBox);
    chartLayout->addWidget(chartCaption);
    m_chart = new BarChartWidget(chartBox);
    m_chart->setObjectName(QStringLiteral("chart"));
    chartCaption->setBuddy(m_chart);
    chartLayout->addWidget(m_chart, 1);
    m_resultsSplitter->addWidget(chartBox);
    layout->addWidget(m_resultsSplitter);

    auto* copyKeys = new CopyKeyFilter(this);
    // The filter goes on every widget in the box, the views' inner viewports among them, so Copy
    // works wherever the focus is. It comes last because a widget made later would be missed.
    for (QWidget* w : box->findChildren<QWidget*>()) {
        w->installEventFilter(copyKeys);
    }
    return box;
}

QWidget* SitePlannerDlg::buildTotals() {
    auto* totals = new QWidget;
    m_totalsGrid = new QGridLayout(totals);
    m_totalsGrid->setContentsMargins(0, 0, 0, 0);
    // Makes a caption and its value and records them with the column they belong to. Nothing
    // enters the grid here; arrangeTotals does that, so the same cells can be laid out in one
    // column or two.
    const auto addFigure = [&](const QString& caption, const char* name, int column) {
        auto* value = new QLabel(totals);
        value->setObjectName(QString::fromLatin1(name));
        // Plain text keeps Qt from reading signs such as < in a value as markup.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setFocusPolicy(Qt::StrongFocus);
        auto* label = new QLabel(caption + QLatin1Char(':'), totals);
        label->setBuddy(value);
        m_totalsCells.push_back({label, value, column});
        return std::pair{label, value};
    };
    m_figures.clear();
    for (const SiteFigure& figure : siteFigures()) {
        switch (figure.shown.place) {
        case ResultPlace::Left:
        case ResultPlace::Right: {
            const auto [label, value] = addFigure(figure.caption, figure.shown.objectName,
                                                  figure.shown.place == ResultPlace::Left ? 0 : 1);
            // The address of the figure is kept for later fills, so siteFigures must refer to a
            // table that lasts as long as the window.
            m_figures.push_back({&figure, label, value});
            break;
        }
        case ResultPlace::Period:
            // Several figures may belong to the recording time but share one label, made at the
            // first of them. It is not entered in m_figures, so showResults and clearResults fill
            // it separately.
            if (m_period == nullptr) {
                m_period = addFigure(QStringLiteral("Recording time"), "period", 0).second;
            }
            break;
        // These get no label of their own in the window. resultsText still goes through all the
        // figures, so their values can appear in the copied results.
        case ResultPlace::Hidden:
        case ResultPlace::Note:
            break;
        }
    }

    m_notes = new QLabel(totals);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setWordWrap(true);
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_notes->setVisible(false);

    m_fitCaption = new QLabel(QStringLiteral("What fits:"), totals);
    m_fitLabel = new QLabel(totals);
    m_fitLabel->setObjectName(QStringLiteral("whatFits"));
    m_fitLabel->setWordWrap(true);
    m_fitLabel->setTextFormat(Qt::PlainText);
    m_fitLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_fitLabel->setFocusPolicy(Qt::StrongFocus);
    m_fitCaption->setBuddy(m_fitLabel);
    arrangeTotals(2);

    m_totalsScroll = new QScrollArea;
    m_totalsScroll->setObjectName(QStringLiteral("totalsScroll"));
    m_totalsScroll->setMinimumHeight(m_totalsScroll->fontMetrics().height() * 3);
    m_totalsScroll->setAccessibleName(QStringLiteral("Site results"));
    m_totalsScroll->setWidget(totals);
    m_totalsScroll->setWidgetResizable(true);
    m_totalsScroll->setFrameShape(QFrame::NoFrame);
    m_totalsScroll->viewport()->installEventFilter(new ResizeWatch(this, [this] { fitTotals(); }));
    return m_totalsScroll;
}

// May be called again at any time: it takes every cell out of the grid and puts it back in the
// order of m_totalsCells. Taking a widget out neither hides nor deletes it.
void SitePlannerDlg::arrangeTotals(int columns) {
    // Two columns, the figures of time, volume and capacity on the left and the drives on the
    // right, each in the order of the core's answer; or, where two do not fit, one.
    m_totalsColumns = columns;
    QGridLayout* grid = m_totalsGrid;
    for (const TotalsCell& cell : m_totalsCells) {
        grid->removeWidget(cell.caption);
        grid->removeWidget(cell.value);
    }
    for (QWidget* below : {static_cast<QWidget*>(m_notes), static_cast<QWidget*>(m_fitCaption),
                           static_cast<QWidget*>(m_fitLabel)}) {
        grid->removeWidget(below);
    }
    // The next free row of each column. With 5 figures on the left and 3 on the right, two columns
    // end at {5, 3} and the notes go to row 5; in one column all 8 are counted in the first entry
    // and the notes go to row 8.
    int rows[2] = {0, 0};
    // In one column the left one's figures come first, then the drives.
    for (const int from : {0, 1}) {
        for (const TotalsCell& cell : m_totalsCells) {
            if (cell.column != from) {
                continue;
            }
            const int column = columns == 2 ? cell.column : 0;
            // Each column of figures takes two grid columns, the caption and then the value: the
            // left one uses 0 and 1, the right one 2 and 3.
            grid->addWidget(cell.caption, rows[column], column * 2);
            grid->addWidget(cell.value, rows[column], column * 2 + 1);
            ++rows[column];
        }
    }
    grid->setColumnStretch(1, 1);
    // The stretch of a grid column stays when its widgets leave, so it is set back to 0 for one
    // column; otherwise the empty right side would keep half of the spare width.
    grid->setColumnStretch(3, columns == 2 ? 1 : 0);
    int row = std::max(rows[0], rows[1]);
    grid->addWidget(m_notes, row++, 0, 1, 4);
    grid->addWidget(m_fitCaption, row++, 0, 1, 4);
    grid->addWidget(m_fitLabel, row, 0, 1, 4);
}

// Chooses between one and two columns of totals. It runs on each resize of the viewport and after
// each change of the figures, as a longer value can need more room in an unchanged window.
void SitePlannerDlg::fitTotals() {
    // The flag stops a second entry: laying out the grid anew can resize the viewport, for
    // instance when a scroll bar appears, and the resize watch would call back in here.
    if (m_totalsScroll == nullptr || m_arrangingTotals) {
        return;
    }
    // What two columns need: the widest caption and value shown in each, and the spacing.
    int widths[4] = {0, 0, 0, 0};
    for (const TotalsCell& cell : m_totalsCells) {
        // isHidden tells whether the cell was hidden on purpose. It is right before the window is
        // first shown too, when nothing counts as visible yet.
        if (cell.caption->isHidden()) {
            continue;
        }
        // The widths are gathered by the column a cell belongs to, not by where it stands now. The
        // need therefore comes out the same in either arrangement, and the layout does not flip
        // back and forth.
        widths[cell.column * 2] =
            std::max(widths[cell.column * 2], cell.caption->sizeHint().width());
        widths[cell.column * 2 + 1] =
            std::max(widths[cell.column * 2 + 1], cell.value->sizeHint().width());
    }
    // The grid reports a negative spacing when it has no single value for it, which must not make
    // the need smaller.
    const int spacing = std::max(0, m_totalsGrid->horizontalSpacing());
    // Captions of 120 and 110 with values of 60 and 50 and a spacing of 6 need 340 + 18 = 358
    // pixels: a viewport 358 wide gets two columns, one of 357 a single column.
    const int twoNeed = widths[0] + widths[1] + widths[2] + widths[3] + 3 * spacing;
    const int columns = m_totalsScroll->viewport()->width() >= twoNeed ? 2 : 1;
    if (columns != m_totalsColumns) {
        m_arrangingTotals = true;
        arrangeTotals(columns);
        m_arrangingTotals = false;
    }
}

QWidget* SitePlannerDlg::buildResultTables() {
    m_groupResults = new FigureTableModel(QStringLiteral("Group"), groupColumns(), this);
    m_groupResultsView = resultView(m_resultsSplitter, "groupResults",
                                    QStringLiteral("Results by group"), m_groupResults);
    // The view already joined the splitter when it was made with it as parent. Adding it again
    // only moves it to the end, which keeps the order that fitToScreen counts on.
    m_resultsSplitter->addWidget(m_groupResultsView);
    m_sizeResults = new FigureTableModel(QStringLiteral("Drive size"), sizeColumns(), this);
    m_sizeResultsView = resultView(m_resultsSplitter, "comparison",
                                   QStringLiteral("Drives by size"), m_sizeResults);
    m_resultsSplitter->addWidget(m_sizeResultsView);
    return m_sizeResultsView;
}

void SitePlannerDlg::buildStatusLine() {
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    // Refusals can quote names and file paths, which plain text shows as they are instead of
    // reading them as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// Connects the sources of change to recompute. Several signals may follow one user action, and
// each leads to a complete recompute from the present state, so their order does not matter for
// the final result.
void SitePlannerDlg::connectChanges() {
    connect(m_model, &PlanTableModel::editRefused, this,
            [this](const QModelIndex&, const QString& reason) { showStatus(reason); });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // A mark on a refused cell changes no figure.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                    roles.contains(Qt::EditRole)) {
                    recompute();
                }
            });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { recompute(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { recompute(); });
    // Brings the group that a change touched into the selection and keeps the column. During a
    // load it does nothing, because setPlan selects the first row itself, and the range check
    // covers a row that is no longer there.
    connect(m_model, &PlanTableModel::groupTouched, this, [this](int row) {
        if (!m_loading && row >= 0 && row < m_model->rowCount()) {
            const int column = std::max(0, m_table->currentIndex().column());
            m_table->setCurrentIndex(m_model->index(row, column));
        }
    });
    // The plan stays the same when another row is selected, but what fits is worked out for the
    // selected group.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { recompute(); });
    // The modified mark follows the undo stack: undoing back to the state last saved makes the
    // window unmodified again without any comparison of plans.
    connect(m_undo, &QUndoStack::cleanChanged, this,
            [this](bool clean) { setWindowModified(!clean); });
}

// Runs once, after everything is built. Names are derived from names, so the order counts: the
// lists of the combo boxes are named first, and the scroll bars at the end take the name of
// whatever area they belong to.
void SitePlannerDlg::nameUnnamedParts() {
    // Parts that Qt makes without a name: the corner of each table, the size grip, the scroll
    // bars.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        list->view()->setAccessibleName(list->accessibleName() + QStringLiteral(": choices"));
    }
    for (QMenu* menu : findChildren<QMenu*>()) {
        // The access key sign is removed so that a screen reader does not speak it.
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
    }
    for (QTableView* view : findChildren<QTableView*>()) {
        view->horizontalHeader()->setAccessibleName(view->accessibleName() +
                                                    QStringLiteral(": columns"));
        view->verticalHeader()->setAccessibleName(view->accessibleName() +
                                                  QStringLiteral(": rows"));
        for (QAbstractButton* corner : view->findChildren<QAbstractButton*>()) {
            if (corner->accessibleName().isEmpty()) {
                corner->setAccessibleName(view->accessibleName() + QStringLiteral(": corner"));
            }
        }
    }
    for (QSplitter* splitter : findChildren<QSplitter*>()) {
        // The first handle is never shown, but it is on the bus all the same.
        splitter->handle(0)->setAccessibleName(
            QStringLiteral("Border before %1").arg(spokenName(splitter->widget(0))));
        for (int i = 1; i < splitter->count(); ++i) {
            splitter->handle(i)->setAccessibleName(
                QStringLiteral("Border between %1 and %2")
                    .arg(spokenName(splitter->widget(i - 1)), spokenName(splitter->widget(i))));
        }
    }
    for (QSizeGrip* grip : findChildren<QSizeGrip*>()) {
        grip->setAccessibleName(QStringLiteral("Resize the window"));
    }
    // The widget inside a scroll area takes over the area's name, except for a group box, whose
    // title already serves as its name.
    for (QScrollArea* area : findChildren<QScrollArea*>()) {
        if (area->widget() != nullptr && area->widget()->accessibleName().isEmpty() &&
            qobject_cast<QGroupBox*>(area->widget()) == nullptr) {
            area->widget()->setAccessibleName(area->accessibleName());
        }
        area->viewport()->setAccessibleName(area->accessibleName());
    }
    for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>()) {
        const QString owner = area->accessibleName();
        // The frames Qt keeps the scroll bars in.
        for (QWidget* part : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only direct children without a name are filled in, so that the names given in the
            // steps before are not overwritten.
            if (part->accessibleName().isEmpty()) {
                part->setAccessibleName(owner + QStringLiteral(": scrolling"));
            }
        }
        area->verticalScrollBar()->setAccessibleName(owner + QStringLiteral(": up and down"));
        area->horizontalScrollBar()->setAccessibleName(owner + QStringLiteral(": left and right"));
    }
}

// Replaces everything at once, for the first plan, New and Open alike. It is no step to undo: the
// undo history is cleared, and the window starts out unmodified with the given path, which is
// empty for a plan without a file.
void SitePlannerDlg::setPlan(const SitePlan& plan, const QString& filePath) {
    m_details = ombrix::projectDetails(plan);
    // Filling the model and selecting a row each send signals that would start a recompute, at
    // this point with the new groups but still the old site.
    m_loading = true;
    m_model->setGroups(plan.groups);
    if (m_model->rowCount() > 0) {
        m_table->setCurrentIndex(m_model->index(0, 0));
    }
    m_loading = false;
    // Called directly instead of through pushSite, so that no command is made. It clears m_loading
    // when it is done, so it comes after the groups are in place.
    applySite(ombrix::siteTexts(plan));
    m_undo->clear();
    m_filePath = filePath;
    setWindowModified(false);
    updateTitle();
    recompute();
}

// Writes the texts into the fields and makes them the current site. It runs for every redo and
// undo and for setPlan, and fields are changed by code nowhere else, so the widgets and m_site
// stay the same.
void SitePlannerDlg::applySite(const SiteTexts& site) {
    m_loading = true;
    (site.installedTarget ? m_drivesTarget : m_timeTarget)->setChecked(true);
    // The saved number is the index in the list, as buildDriveRows adds the levels in their own
    // order.
    m_raid->setCurrentIndex(site.raid);
    const std::pair<QLineEdit*, SiteField> fields[] = {
        {m_days, SiteField::Days},           {m_hours, SiteField::Hours},
        {m_installed, SiteField::Installed}, {m_driveSize->lineEdit(), SiteField::DriveSize},
        {m_arraySize, SiteField::ArraySize}, {m_spares, SiteField::Spares},
    };
    for (const auto& [edit, field] : fields) {
        // Only a text that differs, so that the field being typed in keeps its cursor.
        if (edit->text() != site.text(field)) {
            edit->setText(site.text(field));
        }
    }
    // The flag is lowered before recompute, which returns at once while it is set, and m_site is
    // replaced first as well, because readPlan takes the texts from there and not from the fields.
    m_loading = false;
    m_site = site;
    updateTargetEnabling();
    recompute();
}

void SitePlannerDlg::pushSite(const SiteTexts& after, int mergeId, const QString& what) {
    // Drops calls that come from the window's own filling of the fields and those that change
    // nothing, so that Undo has no step without effect.
    if (m_loading || after == m_site) {
        return;
    }
    // The push applies the change at once through SiteCommand::redo and applySite. On return
    // m_site already holds the new texts, and the command may have been merged into the one
    // before.
    m_undo->push(new SiteCommand(*this, m_site, after, mergeId, m_typing, what));
}

void SitePlannerDlg::siteTyped(SiteField field, const QString& text) {
    SiteTexts after = m_site;
    after.text(field) = text;
    // Each field has an id of its own, so keys typed in two fields never merge even within one run
    // of typing.
    pushSite(after, 1 + static_cast<int>(field),
             QStringLiteral("Edit %1").arg(fieldLabel(siteFieldRule(field))));
}

// Serves both the target buttons and the RAID list, so it reads both and leaves it to pushSite to
// find out whether anything changed. Each choice is a step of its own, as the id -1 is never
// merged.
void SitePlannerDlg::siteChosen() {
    SiteTexts after = m_site;
    after.installedTarget = m_drivesTarget->isChecked();
    // A list without a selection reports -1, which is taken as the first level.
    after.raid = std::max(0, m_raid->currentIndex());
    pushSite(after, -1,
             after.installedTarget != m_site.installedTarget
                 ? QStringLiteral("Plan for %1")
                       .arg(after.installedTarget ? QStringLiteral("drives installed")
                                                  : QStringLiteral("a recording time"))
                 : QStringLiteral("RAID level %1").arg(m_raid->currentText()));
}

// The plan as it is saved and reported, with the real group names and the project details, whereas
// readPlan builds one for calculation only. Faults in the site texts are dropped here, so the
// callers below first make sure through savable or m_answer that the plan can be used.
SitePlan SitePlannerDlg::plan() const {
    SitePlan plan;
    static_cast<void>(readSite(m_site, plan));
    plan.groups = m_model->groups();
    applyProjectDetails(m_details, plan);
    return plan;
}

bool SitePlannerDlg::savable() const {
    // A plan whose one refusal is a value not set yet can be saved and finished later, although it
    // has no results. A second refusal, or one of another kind, prevents saving.
    return m_refusals.empty() || (m_refusals.size() == 1 && m_refusals.front().notSetYet);
}

int SitePlannerDlg::selectedGroup() const {
    const int row = m_table->currentIndex().row();
    // Falls back to the first group when the table has no current cell, so results and commands
    // have a group to work on as long as there is one. Only an empty table gives -1.
    return row >= 0 && row < m_model->rowCount() ? row : (m_model->rowCount() > 0 ? 0 : -1);
}

void SitePlannerDlg::updateTitle() {
    const QString name =
        m_filePath.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_filePath).fileName();
    // Qt replaces [*] by its mark for unsaved changes, or by nothing, as setWindowModified says.
    // Both arguments go in with one call, so a percent sign in the file name is not taken for a
    // place to fill.
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, kCaption));
}

// The fields of the target not chosen are disabled but keep their texts, so switching back brings
// the earlier values along.
void SitePlannerDlg::updateTargetEnabling() {
    const bool installed = m_drivesTarget->isChecked();
    m_days->setEnabled(!installed);
    m_hours->setEnabled(!installed);
    m_installed->setEnabled(installed);
}

void SitePlannerDlg::markRefusedPlaces() {
    // Each place takes the first reason given for it.
    std::map<CellPlace, QString> cells;
    std::map<PlanField, QString> site;
    for (const ShownRefusal& refusal : m_refusals) {
        for (const FieldPlace& place : refusal.places) {
            // A group number of 0 or more means a cell of the table; -1 stands for a field of the
            // site.
            if (place.group >= 0) {
                int column = 0;
                // Looks for the column that holds the field. A field without a column of its own
                // ends at kGroupColumnCount, one past the last column.
                while (column < kGroupColumnCount &&
                       columnField(static_cast<GroupColumn>(column)) != place.field) {
                    ++column;
                }
                cells.emplace(CellPlace{place.group, column}, refusal.words);
            } else {
                site.emplace(place.field, refusal.words);
            }
        }
    }
    // Handed over as a whole after each recompute, and also when it is empty, as the set replaces
    // what an earlier recompute found.
    m_model->setHeldMarks(std::move(cells));
    const std::pair<QWidget*, PlanField> fields[] = {
        {m_days, PlanField::Days},           {m_hours, PlanField::Hours},
        {m_installed, PlanField::Drives},    {m_driveSize, PlanField::Storage},
        {m_arraySize, PlanField::ArraySize}, {m_spares, PlanField::Spares},
        {m_raid, PlanField::Raid},
    };
    for (const auto& [widget, field] : fields) {
        const auto found = site.find(field);
        const bool marked = found != site.end();
        const QString reason = marked ? found->second : QString();
        // The property remembers the present look of the widget. Setting a style sheet makes Qt
        // restyle the widget, so it is done only when the mark appears or goes, not at every key.
        if (widget->property("refused").toBool() != marked) {
            widget->setProperty("refused", marked);
            widget->setStyleSheet(marked ? QStringLiteral("background-color: #ffd6d6;")
                                         : QString());
        }
        // Checked apart from the mark, as a field may stay refused while the reason changes.
        if (widget->accessibleDescription() != reason) {
            widget->setAccessibleDescription(reason);
        }
    }
}

void SitePlannerDlg::showStatus(const QString& text) {
    // recompute calls this after every edit, mostly with the same text. Stopping here keeps a
    // screen reader from repeating one message at each key.
    if (m_status->text() == text) {
        return;
    }
    m_status->setText(text);
    m_status->setAccessibleDescription(text);
    // The table repeats the message as its description, so it can be heard from the table as well,
    // where the refused edit was most likely made.
    m_table->setAccessibleDescription(text);
    if (!text.isEmpty()) {
        // Said at once by a screen reader, wherever the focus is.
        QAccessibleEvent alert(m_status, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

// The single way from an edit to the display. It keeps no partial results: either nothing is
// refused and the answer, the comparison and the fit are all made anew, or all three are dropped.
void SitePlannerDlg::recompute() {
    if (m_loading) {
        return;
    }
    SitePlan current;
    // Besides filling the plan, this replaces m_refusals, on which the marks and the decision
    // below depend.
    readPlan(current);
    // The price gives the answer its cost; the project's texts give no figure.
    current.pricePerDrive = m_details.pricePerDrive;
    current.currency = m_details.currency;
    markRefusedPlaces();
    if (!m_refusals.empty()) {
        // An old answer must not survive a refused edit, because copying, exporting and printing
        // take a present m_answer to mean that the plan can be used.
        m_answer.reset();
        m_comparison.clear();
        m_fit.reset();
        clearResults(current);
        showStatus(refusalsText());
        layOutTotals();
        return;
    }
    m_answer = planSite(current);
    m_comparison = compareSiteSizes(current);
    // Without any group there is nothing to fit, and the empty value makes showResults and
    // resultsText leave that part out.
    const int group = selectedGroup();
    m_fit = group >= 0 ? std::optional<GroupFit>(fitGroup(current, static_cast<std::size_t>(group)))
                       : std::nullopt;
    showResults();
    // An accepted plan clears the message of an earlier refusal.
    showStatus(QString());
    layOutTotals();
}

void SitePlannerDlg::layOutTotals() {
    // The figures whose width changed are laid out now, and the scroll area around them fitted,
    // so that the paint which follows an edit shows them laid out, instead of a paint before
    // the layout and another after it.
    QCoreApplication::sendPostedEvents(m_totalsScroll->widget(), QEvent::LayoutRequest);
    // Second on purpose: the figures are laid out first, and the scroll area then fits itself to
    // the size they came to.
    QCoreApplication::sendPostedEvents(m_totalsScroll->viewport(), QEvent::LayoutRequest);
}

// Fills the plan for calculation and rebuilds m_refusals from nothing, in words ready to be shown.
// The order of the refusals matters: the first is the one the status line quotes, and a place
// takes the first reason given for it.
void SitePlannerDlg::readPlan(SitePlan& current) {
    // The figures do not depend on the names, which the window shows from its own rows; a name
    // of any length costs nothing here.
    const std::vector<SiteFault> faults = readSite(m_site, current);
    // A name that the plan refuses, held from a file, is judged with the rest, in its own words.
    current.groups = m_model->groupsToCheck();
    // Refusals name a group as the window shows it, since the plan being checked does not carry
    // the full names.
    const GroupNames names = [this](int row) { return m_model->shownName(row); };
    const RefusalAmend ownName = [this](Refusal& refusal) {
        constexpr std::string_view kGroups = "groups[";
        const std::string_view field = refusal.field;
        int row = -1;
        if (field.starts_with(kGroups) && field.ends_with("].name")) {
            // Reads the row out of the field path: "groups[12].name" gives 12, as reading starts
            // after the bracket and stops at the first character that is no digit. If nothing can
            // be read, row stays -1 and the refusal is left alone.
            std::from_chars(field.data() + kGroups.size(), field.data() + field.size(), row);
        }
        if (row >= 0 && row < m_model->rowCount() && !m_model->nameRefusal(row).empty()) {
            refusal.reason = m_model->nameRefusal(row);
        }
    };
    // With every site value readable, the plan is judged as a whole, including what follows from
    // several values together.
    if (faults.empty()) {
        m_refusals = planRefusalWords(current, names, ownName);
        return;
    }
    // What the values compute to is judged once every site value reads; the groups' own values
    // are judged whatever the site is.
    m_refusals.clear();
    for (const SiteFault& fault : faults) {
        // The -1 says that the place is a field of the site and not of a group, which
        // markRefusedPlaces goes by.
        const FieldPlace place{siteFieldRule(fault.field), -1, {}};
        m_refusals.push_back({faultWords(place, fault.typed.fault, fault.typed.found,
                                         FieldContext{current.raid, 0}, true),
                              {place},
                              false});
    }
    // Comes after the faults of the site, so a fault of the site leads the status line when there
    // are both.
    for (ShownRefusal& refusal : groupRefusalWords(current, names, ownName)) {
        m_refusals.push_back(std::move(refusal));
    }
}

std::optional<QString> SitePlannerDlg::siteRefuses(int row, GroupColumn column,
                                                   const GroupRow& edited) const {
    SitePlan current;
    // With a site value that cannot be read there is nothing to judge the group against, so the
    // edit passes here, and recompute reports the site's fault.
    if (!readSite(m_site, current).empty()) {
        return std::nullopt;
    }
    // The tail of the path that refusals are filed under. Put after "groups[" and a row number it
    // gives the address of the edited cell.
    const std::string field = "]." + std::string(fieldRule(columnField(column)).key);
    const auto at = static_cast<std::size_t>(row);
    const GroupNames names = [this](int group) { return m_model->shownName(group); };
    // While nothing else is refused, only the edited group's own volume can refuse its cell, and
    // that depends on the group and the site alone: the group is judged on the site by itself.
    // The group is placed at its row among plain groups for the words that number it.
    if (m_refusals.empty() && !m_model->anyNameRefused()) {
        // Checking one group instead of the whole plan keeps an edit quick in a plan with
        // thousands of groups.
        SitePlan alone = current;
        alone.groups = {edited.group(false)};
        for (Refusal refusal : planRefusals(alone)) {
            if (refusal.field == "groups[0" + field) {
                // The lone group was judged as number 0 and is given its true row again, so the
                // words name the right group.
                refusal.field = "groups[" + std::to_string(row) + field;
                // The plan read from the site has no groups yet. For row 4 it gets 5 plain ones,
                // and the edited group then takes the last place.
                current.groups.resize(at + 1);
                current.groups[at] = std::move(alone.groups.front());
                return refusalWords(refusal, current, names).words;
            }
        }
        return std::nullopt;
    }
    // Something is already refused, so the edited cell is judged within the complete plan.
    current.groups = m_model->groupsToCheck();
    // The edited row keeps its stand-in name unless the name is the cell edited, which its own
    // reading has taken.
    const std::string standIn = std::move(current.groups[at].name);
    current.groups[at] = edited.group(false);
    if (column != GroupColumn::Name) {
        current.groups[at].name = standIn;
    }
    const std::string key = "groups[" + std::to_string(row) + field;
    for (const Refusal& refusal : planRefusals(current)) {
        // Refusals of other cells are passed over. They are not the fault of this edit, and
        // stopping it for them would make it impossible to mend a plan one cell at a time.
        if (refusal.field == key) {
            return refusalWords(refusal, current, names).words;
        }
    }
    return std::nullopt;
}

QString SitePlannerDlg::refusalsText() const {
    if (m_refusals.empty()) {
        return {};
    }
    // With three refusals the text is the first one followed by "(and 2 more, marked)"; a single
    // refusal stands alone.
    const auto more = static_cast<qsizetype>(m_refusals.size()) - 1;
    return more == 0
               ? m_refusals.front().words
               : QStringLiteral("%1 (and %2 more, marked)").arg(m_refusals.front().words).arg(more);
}

void SitePlannerDlg::fitGroupColumns() {
    // Each column as wide as its header (which Qt measures in bold, as the current column's
    // header is drawn) and the widest text it holds; a name column no wider than a long name
    // needs, as names are elided and shown whole in their tooltips.
    const QFontMetrics metrics(m_table->font());
    // The room on both sides of the text as the style draws it, plus 6 pixels. With a focus margin
    // of 2 this is 2 * (2 + 1) + 6 = 12.
    const int margin =
        2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) + 6;
    // The widest that the text of a column can make it, taken as 32 letters x in the table's font.
    const int longestName = metrics.horizontalAdvance(QLatin1Char('x')) * 32;
    // Cells repeat their texts, and a name's first 64 characters are wider than a column gets:
    // each text is measured once, a long one by its start, so that 10000 groups fit quickly.
    constexpr qsizetype kMeasuredCharacters = 64;
    QHash<QString, int> widths;
    QHeaderView* header = m_table->horizontalHeader();
    for (int column = 0; column < kGroupColumnCount; ++column) {
        // A least width for each column, so that an empty table or one with short values keeps a
        // usable layout.
        int widest = metrics.horizontalAdvance(column == 0 ? QStringLiteral("Group name 10")
                                                           : QStringLiteral("1/16 FPS"));
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QString text =
                m_model->index(row, column).data().toString().left(kMeasuredCharacters);
            auto width = widths.find(text);
            if (width == widths.end()) {
                width = widths.insert(text, metrics.horizontalAdvance(text));
            }
            // The cap works on each text before the maximum is taken, so one very long name cannot
            // widen the column beyond longestName.
            widest = std::max(widest, std::min(*width, longestName));
        }
        m_table->setColumnWidth(column, std::max(header->sectionSizeHint(column), widest + margin));
    }
}

// Empties the display when there is no answer. Which figures stay depends on the plan's settings
// alone, so the layout does not jump while a value is being corrected.
void SitePlannerDlg::clearResults(const SitePlan& plan) {
    // The figures that the settings give a dash; those the settings leave out (the arrays
    // without RAID, the installed and idle drives for a recording time) stay away, as in an
    // answer.
    PlanAnswer settings;
    settings.raid = plan.raid;
    // Set only for a plan with drives installed. Left empty, it makes the figures that depend on
    // installed drives count as absent.
    if (const auto* installed = std::get_if<InstalledDrives>(&plan.target)) {
        settings.installedDrives = installed->count;
    }
    for (const FigureLabels& shown : m_figures) {
        const bool present = siteValue(*shown.figure, settings).type != ResultValue::Type::Absent &&
                             (shown.figure->core == nullptr || shown.figure->core->shown(settings));
        shown.caption->setVisible(present);
        shown.value->setVisible(present);
        shown.value->setText(QStringLiteral("-"));
        shown.value->setToolTip(QString::fromLatin1(shown.figure->shown.about));
        shown.value->setAccessibleName(QStringLiteral("%1: -").arg(shown.figure->caption));
        shown.value->setAccessibleDescription(QString());
    }
    m_period->setText(QStringLiteral("-"));
    m_period->setAccessibleName(QStringLiteral("Recording time: -"));
    m_notes->clear();
    m_notes->setVisible(false);
    // Called once the visible figures and their texts are settled, as both decide whether two
    // columns fit.
    fitTotals();
    m_fitLabel->clear();
    m_fitLabel->setAccessibleName(QStringLiteral("What fits: -"));
    updateFitCaption();
    m_groupResults->setRows({});
    m_sizeResults->setRows({});
    m_chart->setBars({});
}

void SitePlannerDlg::updateFitCaption() {
    const int group = selectedGroup();
    const QString caption = group >= 0 ? QStringLiteral("What fits for the selected group (%1):")
                                             .arg(m_model->shownName(group))
                                       : QStringLiteral("What fits for the selected group:");
    m_fitCaption->setText(caption);
    m_fitLabel->setToolTip(QStringLiteral("The most cameras and the most kb/s a camera of the "
                                          "group selected in the table, the other groups "
                                          "unchanged"));
}

// Fills every part of the results from m_answer, which must be present; recompute calls it only
// right after setting it. The group rows are matched to the model by their position.
void SitePlannerDlg::showResults() {
    const PlanAnswer& a = *m_answer;
    for (const FigureLabels& shown : m_figures) {
        const SiteFigure& figure = *shown.figure;
        const ResultValue value = siteValue(figure, a);
        // A field the answer lacks, or that its level or target leaves out, is not shown.
        const bool present = value.type != ResultValue::Type::Absent &&
                             (figure.core == nullptr || figure.core->shown(a));
        shown.caption->setVisible(present);
        shown.value->setVisible(present);
        const ResultKind kind = figure.core != nullptr ? figure.core->kind : ResultKind::Gigabytes;
        // A figure that is not shown gets an empty text as well, so no old value is left in a
        // hidden label.
        QString text = present ? shownValue(value, kind, figure.shown.kind) : QString();
        // Money in the plan's own currency, as the report writes it.
        if (present && kind == ResultKind::Money && a.currency && !a.currency->empty()) {
            text += QLatin1Char(' ') + fromUtf8(*a.currency);
        }
        shown.value->setText(text);
        shown.value->setToolTip(
            figureTooltip(QString::fromLatin1(figure.shown.about), exactValue(value, kind)));
        shown.value->setAccessibleName(QStringLiteral("%1: %2").arg(figure.caption, text));
        // The description repeats the tooltip, which brings the exact value to users who cannot
        // point at the label.
        shown.value->setAccessibleDescription(shown.value->toolTip());
    }
    QStringList notes;
    for (const std::string& note : planNotes(a)) {
        notes << QString::fromStdString(note);
    }
    m_notes->setText(notes.join(QLatin1Char(' ')));
    m_notes->setAccessibleName(QStringLiteral("Notes: ") + m_notes->text());
    m_notes->setVisible(!notes.isEmpty());
    fitTotals();
    // With every group keeping its own retention, no group takes the site's time.
    const QString period = !a.sharesSiteTime ? QStringLiteral("none: each group keeps its own")
                           : a.installedDrives
                               ? periodText(a.days, a.hours) + QStringLiteral(" held")
                               : periodText(a.days, a.hours);
    m_period->setText(period);
    m_period->setAccessibleName(QStringLiteral("Recording time: ") + period);
    m_period->setToolTip(a.installedDrives
                             ? QStringLiteral("The days and whole hours the installed drives hold")
                             : QStringLiteral("The recording time asked for"));

    updateFitCaption();
    const int groupRow = selectedGroup();
    // Both are checked because the fit is made for a selected group and its name is needed for the
    // sentence.
    if (m_fit && groupRow >= 0) {
        const GroupFit& f = *m_fit;
        // Says what the limits are measured against: with drives installed, the hours that still
        // have to be held; with a recording time, the number of drives needed at present.
        const QString within =
            a.installedDrives
                ? QStringLiteral("the %1 drives installed still holding at least %2 hours")
                      .arg(f.drives)
                      .arg(numberText(f.heldHours))
                : QStringLiteral("the %1 drives needed now").arg(f.drives);
        // A maximum of 0 gets words of its own, since "up to 0 cameras" would read like an offer.
        // The rate below is treated likewise.
        const QString cameras = f.maxCameras > 0
                                    ? QStringLiteral("up to %1 cameras").arg(f.maxCameras)
                                    : QStringLiteral("not even one camera");
        const QString kbps = f.maxCustomKbps > 0.0
                                 ? QStringLiteral("up to %1 kb/s a camera")
                                       .arg(shownFigure(f.maxCustomKbps, FigureKind::Kbps))
                                 : QStringLiteral("no customized rate");
        m_fitLabel->setText(QStringLiteral("For \"%1\" within %2: %3 at its rate, or %4 for its "
                                           "cameras.")
                                .arg(m_model->shownName(groupRow), within, cameras, kbps));
        m_fitLabel->setAccessibleName(QStringLiteral("What fits: ") + m_fitLabel->text());
        m_fitLabel->setToolTip(
            QStringLiteral("For the selected group (%1), the other groups unchanged. Exactly %2 "
                           "kb/s a camera.")
                .arg(m_model->shownName(groupRow), numberText(f.maxCustomKbps)));
    } else {
        m_fitLabel->clear();
        m_fitLabel->setAccessibleName(QStringLiteral("What fits: -"));
    }

    std::vector<FigureRow> groupRows;
    groupRows.reserve(a.groups.size());
    std::vector<ChartBar> bars;
    bars.reserve(a.groups.size());
    std::vector<RowNote> retention;
    retention.reserve(a.groups.size());
    for (std::size_t i = 0; i < a.groups.size(); ++i) {
        const GroupAnswer& g = a.groups[i];
        FigureRow row;
        row.label = m_model->shownName(static_cast<int>(i));
        // A label that reaches the limit may be a shortened name, so its tooltip gives more of it.
        // Shorter labels are already whole and need none.
        if (row.label.size() >= kShownNameLength) {
            row.labelTip = shortName(m_model->rows()[i].name, kTooltipNameLength);
        }
        row.figures = groupFigures(g);
        retention.push_back(retentionNote(a, g));
        bars.push_back({row.label, g.gbPerDay, shownFigure(g.gbPerDay, FigureKind::Gigabytes)});
        // The row is moved away here, so the chart bar above had to take its label first.
        groupRows.push_back(std::move(row));
    }
    // The column heading is given only if at least one group keeps its own retention; otherwise
    // every row would just point to the site's time.
    const bool ownRetention = std::any_of(a.groups.begin(), a.groups.end(),
                                          [](const GroupAnswer& g) { return g.retention; });
    m_groupResults->setNoteColumn(
        ownRetention ? QStringLiteral("Retention") : QString(),
        QStringLiteral("The time the group keeps, and with drives installed whether they hold "
                       "the groups of their own retention"));
    m_groupResults->setNotes(std::move(retention));
    m_groupResults->setRows(std::move(groupRows));
    m_chart->setBars(std::move(bars));

    std::vector<FigureRow> sizeRows;
    sizeRows.reserve(m_comparison.size());
    int chosen = -1;
    for (const SiteSizeRow& size : m_comparison) {
        // Takes the first size with the capacity of the plan. Its index is the number of rows
        // added so far, since its own row follows below. A size typed by hand that is not in the
        // comparison leaves -1, so no row is chosen.
        if (chosen < 0 && size.size.capacityGb == a.storageGb) {
            chosen = static_cast<int>(sizeRows.size());
        }
        sizeRows.push_back({fromUtf8(size.size.label), QString(), sizeFigures(size, a.spares)});
    }
    // Read before setRows replaces the chosen row; afterwards a change could no longer be told.
    const int before = m_sizeResults->chosenRow();
    m_sizeResults->setRows(std::move(sizeRows), chosen);
    // A new drive size is brought into view; while it stays, the table stays where the user
    // scrolled it.
    if (chosen >= 0 && chosen != before) {
        m_sizeResultsView->scrollTo(m_sizeResults->index(chosen, 0),
                                    QAbstractItemView::EnsureVisible);
    }
}

// Builds tab separated text, which a spreadsheet splits into cells, from exact values instead of
// the rounded ones on screen. It is empty when there is no answer, and onCopyResults goes by that.
QString SitePlannerDlg::resultsText() const {
    if (!m_answer) {
        return {};
    }
    const PlanAnswer& a = *m_answer;
    QString text = QStringLiteral("Result\tValue\n");
    for (const SiteFigure& figure : siteFigures()) {
        const ResultValue value = siteValue(figure, a);
        // Absent values have nothing to write, and the list of groups is left out because it
        // follows as a table of its own.
        if (value.type == ResultValue::Type::Absent || value.type == ResultValue::Type::Groups) {
            continue;
        }
        text += QStringLiteral("%1\t%2\n")
                    .arg(figure.caption,
                         exactValue(value, figure.core != nullptr ? figure.core->kind
                                                                  : ResultKind::Gigabytes));
    }
    if (m_fit) {
        text += QStringLiteral("Most cameras of the selected group\t%1\n").arg(m_fit->maxCameras);
        text += QStringLiteral("Most kb/s a camera of the selected group\t%1\n")
                    .arg(numberText(m_fit->maxCustomKbps));
    }
    text += QLatin1Char('\n') + m_groupResults->exactText();
    text += QLatin1Char('\n') + m_sizeResults->exactText();
    return text;
}

void SitePlannerDlg::onCopyResults() {
    const QString text = resultsText();
    if (text.isEmpty()) {
        showStatus(QStringLiteral("Nothing to copy until this is corrected: ") + refusal());
        return;
    }
    QApplication::clipboard()->setText(text);
}

void SitePlannerDlg::onAddGroup() {
    // A refusal, at the most groups a plan holds, is said on the status line.
    if (const int row = m_model->addGroup(m_table->currentIndex().row()); row >= 0) {
        m_table->setCurrentIndex(m_model->index(row, 0));
    }
    // The focus returns to the table after the button was clicked, so typing can go on in the new
    // row.
    m_table->setFocus(Qt::OtherFocusReason);
}

void SitePlannerDlg::onDuplicateGroup() {
    const int row = m_model->duplicateGroup(selectedGroup());
    if (row >= 0) {
        m_table->setCurrentIndex(m_model->index(row, 0));
    }
    m_table->setFocus(Qt::OtherFocusReason);
}

void SitePlannerDlg::onRemoveGroup() {
    const int row = selectedGroup();
    if (row < 0) {
        return;
    }
    // Nothing is asked: Undo brings the group back.
    const int column = std::max(0, m_table->currentIndex().column());
    // The column was read before this call because removing the row moves the current cell.
    m_model->removeGroup(row);
    if (m_model->rowCount() > 0) {
        // Selects the group that moved up into the gap, or the new last one: removing row 4 of
        // rows 0 to 4 selects row 3.
        m_table->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), column));
    }
    // Runs once the selection has settled, so that what fits belongs to the group selected now and
    // not to the one in between.
    recompute();
    m_table->setFocus(Qt::OtherFocusReason);
}

void SitePlannerDlg::onHelp() {
    if (m_userGuide) {
        m_userGuide(this);
        return;
    }
    warn(QStringLiteral("The user guide cannot be opened from this window. The site planner is "
                        "the guide's chapter \"The site planner\"."));
}

QString SitePlannerDlg::chooseFile(PlanFileKind kind, const QString& suggested) {
    // The window does not own the chooser it was given, so whoever sets it must keep it alive as
    // long as the window may ask for a file.
    PlanFileChooser& chooser = m_chooser != nullptr ? *m_chooser : desktopChooser();
    return chooser.choose(this, kind, suggested);
}

void SitePlannerDlg::warn(const QString& text) {
    // With a sink set, the text goes there and no box is opened, so the call does not wait for a
    // user.
    if (m_warningSink) {
        m_warningSink(text);
        return;
    }
    showMessageBox(this, text, kCaption, MessageIcon::Warning);
}

// Returns true when the caller may go on and replace or close the plan, which includes the user's
// choice to discard. On false the plan has to stay as it is.
bool SitePlannerDlg::keepOrDropChanges(bool closing) {
    if (!isWindowModified()) {
        return true;
    }
    // Opened from the calculator, the planner keeps its plan while the calculator runs; on its
    // own, what is not saved is gone when it closes.
    const QString text =
        !closing ? QStringLiteral("The plan has unsaved changes. Save them?")
        : parentWidget() != nullptr
            ? QStringLiteral("The plan has unsaved changes. Save them before closing?\n\n"
                             "Unsaved, they stay in the planner until the calculator is closed.")
            : QStringLiteral("The plan has unsaved changes. Save them before closing?");
    QMessageBox box(QMessageBox::Warning, kCaption, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
    box.button(QMessageBox::Discard)
        ->setText(closing ? QStringLiteral("Close &Without Saving") : QStringLiteral("&Discard"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        // Passes on whether the save worked. A cancelled file dialog or a failed write gives
        // false, so the plan is not lost by a save that did not happen.
        return onSave();
    case QMessageBox::Discard:
        return true;
    // Cancel and closing the box both end here and keep the plan.
    default:
        return false;
    }
}

void SitePlannerDlg::keyPressEvent(QKeyEvent* event) {
    // Escape closes boxes, not this window: one key must not put a plan away. Ctrl+W closes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Every way of closing the dialog passes through here, so the question is asked once for all of
// them. Returning without calling the base leaves the window open.
void SitePlannerDlg::done(int result) {
    if (!keepOrDropChanges(true)) {
        return;
    }
    saveLayout();
    QDialog::done(result);
}

void SitePlannerDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing places the window; shown again, it keeps the size and position the
    // user left it with. It runs after the base call and before the user can have moved anything.
    if (!m_placed) {
        m_placed = true;
        fitToScreen();
    }
}

void SitePlannerDlg::fitToScreen() {
    // With a parent, the planner opens on the parent's screen, not on whichever screen the desktop
    // would choose.
    QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QSettings settings = plannerSettings();
    const QSize saved = m_remembers ? settings.value(QStringLiteral("size")).toSize() : QSize();
    // Room for the window manager's frame, which is not known before the window is mapped.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    // A screen area of 1280 by 720 with a title bar of 24 leaves 1272 by 688, so the default size
    // of 1180 by 760 becomes 1180 by 688.
    const QSize room(available.width() - 8, available.height() - frame);
    QSize size = saved.isValid() ? saved : QSize(1180, 760);
    // Bounded first and then widened to the least size, which is itself bounded by the room. A
    // small saved size therefore grows to be usable, but the window never becomes larger than the
    // screen allows.
    size = size.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
    resize(size);
    QPoint topLeft =
        parentWidget() != nullptr
            ? parentWidget()->geometry().center() - QPoint(size.width() / 2, size.height() / 2)
            : available.center() - QPoint(size.width() / 2, size.height() / 2);
    // The limits are in the right order for std::clamp, because the width was bounded to at least
    // 8 pixels less than the screen.
    topLeft.setX(std::clamp(topLeft.x(), available.left(), available.right() - size.width()));
    // The position is the frame's, so the window with its frame stays on the screen.
    topLeft.setY(
        std::clamp(topLeft.y(), available.top(),
                   std::max(available.top(), available.bottom() + 1 - size.height() - frame)));
    move(topLeft);

    // Tells whether a saved state was applied. False, for no remembering, nothing stored or a
    // state Qt rejects, makes the code below work out sizes itself.
    const auto restore = [&](QSplitter* splitter, const char* key) {
        if (!m_remembers) {
            return false;
        }
        const QByteArray state = settings.value(QString::fromLatin1(key)).toByteArray();
        return !state.isEmpty() && splitter->restoreState(state);
    };
    if (!restore(m_mainSplitter, "mainSplitter")) {
        // Half the width each: the results' tables need it as much as the groups' table.
        layout()->activate();
        const int width = m_mainSplitter->width() - m_mainSplitter->handleWidth();
        // The odd pixel goes to the left side: a width of 1001 gives 501 and 500.
        m_mainSplitter->setSizes({width - width / 2, width / 2});
    }
    restore(m_leftSplitter, "leftSplitter");
    if (!restore(m_resultsSplitter, "resultsSplitter")) {
        // The room goes to the tables by what they hold: the results of a few groups take what
        // they need, the 25 drive sizes take the rest.
        layout()->activate();
        // Four parts have three handles between them, and only the height left over can be shared
        // out.
        const int total = m_resultsSplitter->height() - 3 * m_resultsSplitter->handleWidth();
        const int rowHeight = m_sizeResultsView->verticalHeader()->defaultSectionSize();
        const int header = m_sizeResultsView->horizontalHeader()->sizeHint().height();
        // Room is planned for 1 to 8 groups; with more, the table scrolls.
        const int groups = std::clamp(m_groupResults->rowCount(), 1, 8);
        // The site's figures whole, the text of what fits wrapped at the width they get.
        auto* totalsArea = qobject_cast<QScrollArea*>(m_resultsSplitter->widget(0));
        const int width = m_mainSplitter->width() / 2;
        int totalsNeed = totalsArea->widget()->heightForWidth(width - 24);
        // A layout whose height does not depend on its width answers with a negative number, and
        // the plain size hint is used instead.
        if (totalsNeed < 0) {
            totalsNeed = totalsArea->widget()->sizeHint().height();
        }
        // The totals get at most two fifths of the height and the chart at most a fifth, never
        // over 100 pixels. Of 700 pixels that is no more than 280 and 100.
        int totals = std::min(totalsNeed + fontMetrics().height() * 2, total * 2 / 5);
        int chart = std::min(100, total / 5);
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int tableFrame = header + scrollBar + 6;
        // Room for the groups up to a quarter of the height, but never for less than one row with
        // header and scroll bar.
        const int groupTable =
            std::max(std::min(tableFrame + rowHeight * groups, total / 4), tableFrame + rowHeight);
        // Where the height is short (a small screen, a large scale) the tables keep a few rows
        // each, and the others give way: the figures scroll, and the chart, which shows the
        // GB per day of the group table once more, shrinks or folds away until it is dragged
        // open.
        const int tablesWanted = groupTable + tableFrame + rowHeight * 3;
        if (totals + chart > total - tablesWanted) {
            // Say 400 pixels are there and the tables want 202. The totals and chart then share
            // 198: the chart gets a third, 66, if that is enough for it, and the totals 132. If it
            // is not, the chart folds to 0 and the totals take all 198.
            const int rest = std::max(0, total - tablesWanted);
            const int chartLeast = m_resultsSplitter->widget(3)->minimumSizeHint().height();
            chart = rest / 3 >= chartLeast ? std::min(rest / 3, chart) : 0;
            totals = std::max(rest - chart, fontMetrics().height() * 2);
        }
        // The splitter does not allow its parts to collapse, so a chart of height 0 has to be
        // exempted for it to fold away and be dragged open again.
        m_resultsSplitter->setCollapsible(3, chart == 0);
        const int sizeTable =
            std::max(total - totals - chart - groupTable, m_sizeResultsView->minimumHeight());
        m_resultsSplitter->setSizes({totals, groupTable, sizeTable, chart});
        // When the window grows later, the extra height goes to the table of drive sizes, which
        // has the most rows to show.
        m_resultsSplitter->setStretchFactor(2, 1);
    }
}

// Stores what fitToScreen reads back, so the keys of the two must match. It runs from done, after
// the user has agreed to close.
void SitePlannerDlg::saveLayout() const {
    if (!m_remembers) {
        return;
    }
    QSettings settings = plannerSettings();
    settings.setValue(QStringLiteral("size"), size());
    settings.setValue(QStringLiteral("mainSplitter"), m_mainSplitter->saveState());
    settings.setValue(QStringLiteral("leftSplitter"), m_leftSplitter->saveState());
    settings.setValue(QStringLiteral("resultsSplitter"), m_resultsSplitter->saveState());
}

// Decides whether sizes and recent files go to the stored settings or stay with this window. To
// affect the opening size it has to be called before the first showing, as fitToScreen runs only
// then.
void SitePlannerDlg::setRemembersLayout(bool remembers) {
    m_remembers = remembers;
    fillRecentMenu();
}

void SitePlannerDlg::rememberRecent(const QString& path) {
    QStringList recent =
        m_remembers ? plannerSettings().value(QStringLiteral("recent")).toStringList() : m_recent;
    // A path opened again moves to the front instead of appearing twice: opening A, B and A gives
    // A, B. Paths are compared as text, and the callers pass the absolute path in m_filePath.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentCount) {
        recent.removeLast();
    }
    if (m_remembers) {
        plannerSettings().setValue(QStringLiteral("recent"), recent);
    }
    // Kept in the window in either case, so the list is there as well if remembering is switched
    // off later.
    m_recent = recent;
    fillRecentMenu();
}

void SitePlannerDlg::fillRecentMenu() {
    m_recentMenu->clear();
    const QStringList recent =
        m_remembers ? plannerSettings().value(QStringLiteral("recent")).toStringList() : m_recent;
    int number = 0;
    for (const QString& path : recent) {
        ++number;
        // The number is filled in before the path, so a percent sign in the path is not mistaken
        // for a place to fill.
        QAction* action = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(number).arg(QDir::toNativeSeparators(path)));
        action->setObjectName(QStringLiteral("recent%1").arg(number));
        connect(action, &QAction::triggered, this, [this, path] { onOpenFile(path); });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
}

void SitePlannerDlg::onNew() {
    if (keepOrDropChanges(false)) {
        // Goes back to the plan the window was opened with, not to an empty one, and without a
        // path, so the next Save asks for a name.
        setPlan(m_firstPlan);
    }
}

void SitePlannerDlg::onOpen() {
    // Asked before the file dialog, so that nobody picks a file only to find that the present plan
    // was still unsaved.
    if (!keepOrDropChanges(false)) {
        return;
    }
    const QString path = chooseFile(PlanFileKind::OpenPlan, QFileInfo(m_filePath).path());
    if (!path.isEmpty() && openFile(path)) {
        // Uses m_filePath and not the chosen path, as openFile has made it absolute by now.
        rememberRecent(m_filePath);
    }
}

bool SitePlannerDlg::openFile(const QString& path) {
    // The core reads regular files only, without blocking, and at most a plan file's size, so
    // no file chosen here can freeze the window or fill its memory.
    const std::string shown = path.toStdString();
    const auto bytes = readPlanFileText(shown, shown, PlanFileSource::RegularFileOnly);
    // Until both the reading and the parsing have succeeded nothing of the present plan is
    // touched, so a file that fails leaves the window as it was.
    if (!bytes) {
        QString reason = QString::fromStdString(bytes.error);
        if (reason.startsWith(QStringLiteral("cannot read "))) {
            // Makes the reason a sentence of its own, "Cannot read ..." with a capital letter,
            // instead of repeating "Cannot open the plan" before it.
            warn(reason.replace(0, 1, QStringLiteral("C")));
        } else {
            warn(QStringLiteral("Cannot open the plan:\n%1").arg(reason));
        }
        return false;
    }
    const std::string name = QFileInfo(path).fileName().toStdString();
    // Values out of their ranges open, marked, so that they can be mended here; a file that is
    // no plan is refused with the reader's message.
    const auto read = readPlanJsonAsIs(*bytes.value, name);
    if (!read) {
        warn(QStringLiteral("Cannot open the plan:\n%1").arg(QString::fromStdString(read.error)));
        return false;
    }
    setPlan(read.value->plan, QFileInfo(path).absoluteFilePath());
    return true;
}

// The way in for dropped files and the recent list, where the path is already known.
void SitePlannerDlg::onOpenFile(const QString& path) {
    if (keepOrDropChanges(false) && openFile(path)) {
        rememberRecent(m_filePath);
    }
}

bool SitePlannerDlg::writeFile(const QString& path, const QByteArray& bytes) {
    QString reason;
    if (!writeWholeFile(path, bytes, &reason)) {
        warn(QStringLiteral("Cannot write %1: %2").arg(path, reason));
        return false;
    }
    return true;
}

bool SitePlannerDlg::saveFile(const QString& path) {
    // Checked before the path is used in any way; onSaveAs counts on this when it calls with an
    // empty path merely to have the reason shown.
    if (!savable()) {
        warn(QStringLiteral("The plan cannot be saved until this is corrected:\n%1")
                 .arg(refusalsText()));
        return false;
    }
    // What the reader takes back: a plan too large for a plan file even without indentation is
    // said before anything is written, and stays open as it is.
    const auto text = planFileText(plan());
    if (!text) {
        warn(QString::fromStdString(text.error));
        return false;
    }
    // The plan counts as saved only after the write has worked. On failure the path, the title and
    // the modified mark stay as they were.
    if (!writeFile(path, QByteArray::fromStdString(*text.value))) {
        return false;
    }
    m_filePath = QFileInfo(path).absoluteFilePath();
    // Marks this point of the history as the saved one, so that undoing or redoing back to it
    // clears the modified mark.
    m_undo->setClean();
    // Set directly as well, since the stack sends no signal when it was clean already.
    setWindowModified(false);
    updateTitle();
    rememberRecent(m_filePath);
    return true;
}

bool SitePlannerDlg::onSave() {
    if (m_filePath.isEmpty()) {
        // A plan without a file is saved under a new name; its result is passed on so that closing
        // can stop when the user cancels.
        return onSaveAs();
    }
    return saveFile(m_filePath);
}

bool SitePlannerDlg::onSaveAs() {
    // What keeps the plan from being saved is said before a file is asked for.
    if (!savable()) {
        return saveFile(QString());
    }
    const QString path = chooseFile(PlanFileKind::SavePlan, m_filePath);
    if (path.isEmpty()) {
        // Nothing was saved, and keepOrDropChanges must hear of it or it would let the plan go.
        return false;
    }
    return saveFile(path);
}

bool SitePlannerDlg::exportCsv(const QString& path) {
    if (!m_answer) {
        warn(QStringLiteral("Nothing to export until this is corrected:\n%1").arg(refusal()));
        return false;
    }
    const SitePlan named = plan();
    return writeFile(path, QByteArray::fromStdString(planCsv(named, planSite(named))));
}

// Guards every way to a report. The argument is the verb of the message, as in "Nothing to print
// until this is corrected".
bool SitePlannerDlg::canReport(const QString& what) {
    if (!m_answer) {
        warn(QStringLiteral("Nothing to %1 until this is corrected:\n%2").arg(what, refusal()));
        return false;
    }
    return true;
}

QString SitePlannerDlg::reportFileName() const {
    return m_filePath.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_filePath).fileName();
}

bool SitePlannerDlg::exportPdf(const QString& path) {
    if (!canReport(QStringLiteral("export"))) {
        return false;
    }
    // The report is made from the plan alone, and off this thread: the window keeps answering.
    const SitePlan site = plan();
    const QString name = reportFileName();
    QByteArray bytes;
    // The work refers to the local variables above by reference, so it has to be over when
    // runReportWork returns; only then is bytes read on this side.
    const pdf::Painted painted = runReportWork(
        this, QStringLiteral("Exporting the report..."), [&](const pdf::Progress& progress) {
            bytes = pdf::renderReportPdf(planReport(site, name), progress);
            // Empty where it was cancelled, which the run says itself.
            return bytes.isEmpty() ? pdf::Painted::Failed : pdf::Painted::Done;
        });
    // Cancelling is the user's own wish and gets a quiet line in the status, while a failure below
    // gets a warning. The file is written only after the whole report was made, so neither leaves
    // a partial one.
    if (painted == pdf::Painted::Cancelled) {
        showStatus(QStringLiteral("The export was cancelled; nothing was written."));
        return false;
    }
    if (painted == pdf::Painted::Failed) {
        warn(QStringLiteral("Cannot make the report of this plan."));
        return false;
    }
    return writeFile(path, bytes);
}

// Made at first use, as setting up a printer can be slow, and kept afterwards, so the choices made
// in one print dialog still hold for the next print or preview.
QPrinter& SitePlannerDlg::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The pages of the PDF: A4 with its margins, laid out at the PDF's resolution, so that
        // the printout breaks its pages where the PDF does.
        m_printer->setResolution(300);
        // The margins are in the order left, top, right, bottom, in millimetres. Changing them
        // here alone would move the page breaks away from those of the PDF.
        m_printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(22.0, 20.0, 22.0, 24.0),
                                             QPageLayout::Millimeter));
    }
    return *m_printer;
}

bool SitePlannerDlg::printReport(QPrinter& target) {
    if (!canReport(QStringLiteral("print"))) {
        return false;
    }
    const SitePlan site = plan();
    const QString name = reportFileName();
    const pdf::Painted painted = runReportWork(
        this, QStringLiteral("Printing the report..."), [&](const pdf::Progress& progress) {
            // The report is put together inside the work too, so that a large plan does not hold
            // up the window before printing starts.
            const Report report = planReport(site, name);
            target.setDocName(QString::fromStdString(report.title));
            QPainter painter;
            if (!painter.begin(&target)) {
                return pdf::Painted::Failed;
            }
            const pdf::Painted result = pdf::paintReport(report, painter, target, progress);
            if (result != pdf::Painted::Done) {
                // Tells the printer to drop the job, so that a cancelled or failed run does not
                // print the pages painted so far.
                target.abort();
            }
            // The painter is ended in every case, as end stands first in the condition. Pages
            // painted without trouble still count as failed if ending fails, while an earlier
            // failure or a cancel is reported as what it was.
            return painter.end() || result != pdf::Painted::Done ? result : pdf::Painted::Failed;
        });
    if (painted == pdf::Painted::Cancelled) {
        // A printer that writes a file leaves none of a print that was cancelled.
        if (!target.outputFileName().isEmpty()) {
            QFile::remove(target.outputFileName());
        }
        showStatus(QStringLiteral("The print was cancelled."));
        return false;
    }
    if (painted == pdf::Painted::Failed) {
        // Names the file when printing to one, and the printer otherwise.
        warn(QStringLiteral("Cannot print on %1.")
                 .arg(target.outputFileName().isEmpty() ? target.printerName()
                                                        : target.outputFileName()));
        return false;
    }
    return true;
}

void SitePlannerDlg::onPrint() {
    // Checked before the dialog opens, so that the user does not choose a printer for a plan that
    // cannot be printed.
    if (!canReport(QStringLiteral("print"))) {
        return;
    }
    // The dialog writes the user's choices into the shared printer, and printReport then prints
    // with that same object.
    QPrintDialog dialog(&printer(), this);
    dialog.setWindowTitle(QStringLiteral("Print the Report"));
    if (dialog.exec() == QDialog::Accepted) {
        printReport(printer());
    }
}

void SitePlannerDlg::onPrintPreview() {
    if (!canReport(QStringLiteral("preview"))) {
        return;
    }
    const SitePlan site = plan();
    const QString name = reportFileName();
    // Empty until the first request for pages. It is declared before the preview, so it outlives
    // the dialog whose requests use it.
    std::optional<Report> report;
    QPrintPreviewDialog preview(&printer(), this);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // The preview asks for its pages as it opens and again when its page setup changes; each
    // time they are painted off this thread, the report made once.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        // The first request comes while the preview is still opening, when it cannot own a
        // progress box yet, so the planner stands in for it.
        QWidget* owner = preview.isVisible() ? static_cast<QWidget*>(&preview) : this;
        const pdf::Painted painted = runReportWork(
            owner, QStringLiteral("Preparing the preview..."), [&](const pdf::Progress& progress) {
                if (!report) {
                    report = planReport(site, name);
                }
                return pdf::paintReport(*report, *target, progress);
            });
        if (painted == pdf::Painted::Cancelled) {
            // Closed from the event loop and not from inside this signal, which the preview sends
            // in the middle of its own work and before exec may even have started.
            QTimer::singleShot(0, &preview, &QDialog::reject);
        }
    });
    preview.exec();
}

// Takes over the details for an edit as well as for its undo. The price enters the cost, so the
// results have to be made again.
void SitePlannerDlg::applyProject(const ProjectDetails& details) {
    m_details = details;
    recompute();
}

void SitePlannerDlg::onProject() {
    ProjectDlg dialog(m_details, this);
    if (dialog.exec() == QDialog::Accepted && dialog.details() != m_details) {
        // Pushing runs the command, so nothing is set here directly. Both states go into it, and
        // unchanged details do not get this far, which keeps empty steps out of the history.
        m_undo->push(new ProjectCommand([this](const ProjectDetails& d) { applyProject(d); },
                                        m_details, dialog.details()));
    }
}

// The name suggested for an export, beside the plan file. It is empty for a plan never saved,
// which leaves the choice to the dialog.
QString SitePlannerDlg::exportName(const QString& suffix) const {
    if (m_filePath.isEmpty()) {
        return {};
    }
    const QFileInfo file(m_filePath);
    // "site.ombrix.json" gives "site.pdf", as "site.json" does.
    const QString name = file.fileName();
    // The full ending is cut off first because completeBaseName removes only what follows the last
    // dot. Other names keep their inner dots: "site.v2.json" gives "site.v2.pdf".
    const QString base = name.endsWith(kPlanFileEnding, Qt::CaseInsensitive)
                             ? name.chopped(kPlanFileEnding.size())
                             : file.completeBaseName();
    return file.dir().filePath(base + QLatin1Char('.') + suffix);
}

void SitePlannerDlg::onExportCsv() {
    if (!m_answer) {
        // Called only for its warning: without an answer exportCsv returns before it uses the
        // path, and no file name is asked for in vain. onExportPdf does the same.
        exportCsv(QString());
        return;
    }
    const QString path = chooseFile(PlanFileKind::ExportCsv, exportName(QStringLiteral("csv")));
    if (!path.isEmpty()) {
        exportCsv(path);
    }
}

void SitePlannerDlg::onExportPdf() {
    if (!m_answer) {
        exportPdf(QString());
        return;
    }
    const QString path = chooseFile(PlanFileKind::ExportPdf, exportName(QStringLiteral("pdf")));
    if (!path.isEmpty()) {
        exportPdf(path);
    }
}

} // namespace ombrix
