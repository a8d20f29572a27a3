#pragma once

#include "core/form_values.h"
#include "core/site_fit.h"
#include "core/site_plan.h"
#include "form/pdf/report_pdf.h"
#include "form/planner/edited_plan.h"
#include "form/planner/project_dlg.h"
#include "form/planner/refusal_words.h"
#include "form/planner/result_fields.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTableView;
class QUndoStack;

namespace ombrix {

class BarChartWidget;
class FigureTableModel;
class PlanTableModel;

/// The calculator's state that a new site plan starts from.
struct CalculatorState {
    FormValues values;
    int resolution = 0;
    int standard = 0;
    int frameRate = 0;
    bool customRate = false;
};

/// A plan of one group from the calculator: its resolution, standard, frame rate and cameras,
/// its customized kb/s when the box is checked; the calculator's days, hours and drive size.
SitePlan planFromCalculator(const CalculatorState& state);

/// How the names of plan files end, so that the desktop knows them: "north-site.ombrix.json".
inline const QString kPlanFileEnding = QStringLiteral(".ombrix.json");

/// The files the planner asks for.
enum class PlanFileKind { OpenPlan, SavePlan, ExportCsv, ExportPdf };

/// Asks the user for a file name; empty when the user cancels. The default asks through the
/// desktop's file dialog.
class PlanFileChooser {
public:
    virtual ~PlanFileChooser() = default;
    virtual QString choose(QWidget* owner, PlanFileKind kind, const QString& suggested) = 0;
};

/// The site planner: a table of camera groups, the site's settings, and the results, which
/// follow every edit at once. Files are read and written only when the user asks. Every change
/// is a command that Undo takes back. Closing the window hides it: the plan, its file name and
/// its undo history stay with the window until its owner goes. Escape never closes it.
class SitePlannerDlg : public QDialog {
    Q_OBJECT

public:
    explicit SitePlannerDlg(const SitePlan& plan, QWidget* parent = nullptr);
    ~SitePlannerDlg() override;

    /// The plan as the window holds it; a site field that does not read gives 0 in it.
    SitePlan plan() const;
    /// The site settings as typed.
    const SiteTexts& siteTexts() const { return m_site; }
    /// Every reason why the plan cannot be planned now, in the window's words; none when the
    /// results show.
    const std::vector<ShownRefusal>& refusals() const { return m_refusals; }
    /// The first of them, as the status line says it; empty when the results show.
    QString refusal() const { return m_refusals.empty() ? QString() : m_refusals.front().words; }
    /// Whether Save writes the plan as it stands: nothing is refused but a recording time not
    /// set yet.
    bool savable() const;
    /// The results shown, without the groups' names (the rows have them); none while the plan
    /// is refused.
    const std::optional<PlanAnswer>& answer() const { return m_answer; }
    const std::vector<SiteSizeRow>& comparison() const { return m_comparison; }
    /// What fits for the selected group; none while the plan is refused.
    const std::optional<GroupFit>& fit() const { return m_fit; }
    int selectedGroup() const;

    PlanTableModel* model() const { return m_model; }
    FigureTableModel* groupResults() const { return m_groupResults; }
    FigureTableModel* sizeResults() const { return m_sizeResults; }
    QUndoStack* undoStack() const { return m_undo; }
    QString filePath() const { return m_filePath; }
    /// Not owned; nullptr brings back the desktop's file dialog.
    void setFileChooser(PlanFileChooser* chooser) { m_chooser = chooser; }
    /// What F1 and the Help menu do: open the user guide at its planner chapter, or say in a box
    /// owned by the window given why it cannot. Unset, a box says that no guide is at hand.
    void setUserGuide(std::function<void(QWidget* owner)> open) { m_userGuide = std::move(open); }
    /// Where the window's warnings go, such as a failed write, in place of a box: for a planner
    /// that makes a report without being shown. Unset, a box owned by the window says them.
    void setWarningSink(std::function<void(const QString& text)> sink) {
        m_warningSink = std::move(sink);
    }

    /// Whether sizes, splitter positions and the recent files are kept in the user's settings
    /// from one run to the next; off, the window starts at its own size and keeps its recent
    /// files for this run only.
    void setRemembersLayout(bool remembers);

    /// Replaces the plan shown, the undo history forgotten, nothing unsaved; the plan is the
    /// file's of that path (an absolute one), or of none.
    void setPlan(const SitePlan& plan, const QString& filePath = QString());
    /// Reads a plan file; a file that cannot be read, or is no plan, is said in a box and the
    /// plan shown stays. Values out of their ranges are taken as they are, marked and refused
    /// until they are mended.
    bool openFile(const QString& path);
    /// Opens a plan file as Open does once a file is chosen, as for a file dropped on the
    /// window: unsaved changes are saved or dropped first, as the user says, and the file joins
    /// the recent files.
    void onOpenFile(const QString& path);
    /// Writes the plan file, so that it is whole or not there at all; a failure is said in a
    /// box. A plan whose recording time is not set yet is written as it stands; any other
    /// refusal is said in a box, and nothing is written. The file is indented, or without
    /// indentation where that is too large for a plan file; a plan that is too large even so is
    /// said in a box, and nothing is written.
    bool saveFile(const QString& path);
    bool exportCsv(const QString& path);
    bool exportPdf(const QString& path);
    /// The report's pages drawn onto the printer as it is set up, the same pages as the PDF's;
    /// a plan that is refused, or a printer that cannot be drawn on, is said in a box.
    bool printReport(QPrinter& printer);
    /// The printer that Print and Print Preview set up and keep from one print to the next.
    QPrinter& printer();

    /// The project's texts, the price per drive and the currency, which the Project dialog
    /// edits.
    const ProjectDetails& projectDetails() const { return m_details; }
    /// Puts the details in place; a step of undo and redo.
    void applyProject(const ProjectDetails& details);

    /// The whole results as tab-separated lines with every digit, as Copy puts them on the
    /// clipboard; empty while the plan is refused.
    QString resultsText() const;

    void onNew();
    void onOpen();
    bool onSave();
    bool onSaveAs();
    /// The open plan's name with the ending of an export, beside it; empty for an unsaved plan.
    QString exportName(const QString& suffix) const;
    void onExportCsv();
    void onExportPdf();
    void onProject();
    void onPrint();
    void onPrintPreview();
    void onAddGroup();
    void onDuplicateGroup();
    void onRemoveGroup();
    void onCopyResults();
    void onHelp();

    /// Closing with unsaved changes asks to save, close without saving (the plan stays in the
    /// window) or cancel; cancel keeps it open. Sizes and splitter positions are remembered.
    void done(int result) override;

    /// Puts a site as the window holds it into the fields; a step of undo and redo.
    void applySite(const SiteTexts& site);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildWindow();
    /// Takes a drag that carries one file, and opens the file once it is dropped; false for a
    /// drag of anything else.
    bool takeDrag(QDropEvent* event);
    void buildMenus();
    QWidget* buildGroups();
    QWidget* buildSettings();
    void buildTargetRows(QWidget* box, QFormLayout* form);
    void buildDriveRows(QWidget* box, QFormLayout* form);
    QWidget* buildResults();
    QWidget* buildTotals();
    QWidget* buildResultTables();
    void buildStatusLine();
    /// Fits each column of the group table to its header and what it holds.
    void fitGroupColumns();
    /// Lays the site's figures out in two columns, or in one.
    void arrangeTotals(int columns);
    /// Two columns of figures where they fit the width, else one.
    void fitTotals();
    void layOutTotals();
    void connectChanges();
    void nameUnnamedParts();

    QLineEdit* siteField(QWidget* box, SiteField field, const char* name,
                         const QString& accessible);
    void siteTyped(SiteField field, const QString& text);
    void siteChosen();
    void pushSite(const SiteTexts& after, int mergeId, const QString& what);
    void markRefusedPlaces();
    void readPlan(SitePlan& current);
    std::optional<QString> siteRefuses(int row, GroupColumn column, const GroupRow& edited) const;
    QString refusalsText() const;
    void updateTitle();
    void updateTargetEnabling();
    void updateFitCaption();
    void recompute();
    void showResults();
    void clearResults(const SitePlan& plan);
    void showStatus(const QString& text);
    /// False when the user cancels; true once the changes are saved or may be dropped.
    bool keepOrDropChanges(bool closing);
    QString chooseFile(PlanFileKind kind, const QString& suggested);
    bool writeFile(const QString& path, const QByteArray& bytes);
    /// Whether the plan has a report; while it is refused, a box says why there is nothing to
    /// `what`.
    bool canReport(const QString& what);
    /// The plan file's name as the report gives it.
    QString reportFileName() const;
    void warn(const QString& text);
    void rememberRecent(const QString& path);
    void fillRecentMenu();
    void fitToScreen();
    void saveLayout() const;

    PlanTableModel* m_model = nullptr;
    QUndoStack* m_undo = nullptr;
    QTableView* m_table = nullptr;
    QRadioButton* m_timeTarget = nullptr;
    QRadioButton* m_drivesTarget = nullptr;
    QLineEdit* m_days = nullptr;
    QLineEdit* m_hours = nullptr;
    QLineEdit* m_installed = nullptr;
    QComboBox* m_driveSize = nullptr;
    QComboBox* m_raid = nullptr;
    QLineEdit* m_arraySize = nullptr;
    QLineEdit* m_spares = nullptr;
    FigureTableModel* m_groupResults = nullptr;
    FigureTableModel* m_sizeResults = nullptr;
    QTableView* m_groupResultsView = nullptr;
    QTableView* m_sizeResultsView = nullptr;
    /// A figure of the site and the labels that show it.
    struct FigureLabels {
        const SiteFigure* figure;
        QLabel* caption;
        QLabel* value;
    };
    std::vector<FigureLabels> m_figures;
    QLabel* m_period = nullptr;
    QLabel* m_notes = nullptr;
    /// A caption and its figure among the site's figures, and its column of two.
    struct TotalsCell {
        QLabel* caption;
        QLabel* value;
        int column;
    };
    std::vector<TotalsCell> m_totalsCells;
    QGridLayout* m_totalsGrid = nullptr;
    QScrollArea* m_totalsScroll = nullptr;
    int m_totalsColumns = 2;
    bool m_arrangingTotals = false;
    QLabel* m_fitCaption = nullptr;
    QLabel* m_fitLabel = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_results = nullptr;
    BarChartWidget* m_chart = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    QSplitter* m_leftSplitter = nullptr;
    QSplitter* m_resultsSplitter = nullptr;
    QMenu* m_recentMenu = nullptr;

    SiteTexts m_site;
    SitePlan m_firstPlan; ///< what New starts from
    bool m_loading = false;
    bool m_placed = false; ///< sized and placed on the screen once
    bool m_remembers = false;
    int m_typing = 0; ///< counts the times a site field was left, so that each visit is one change
    QStringList m_recent; ///< the recent files while nothing is remembered
    QString m_filePath;
    PlanFileChooser* m_chooser = nullptr;
    std::function<void(QWidget*)> m_userGuide;
    std::function<void(const QString&)> m_warningSink;
    QString m_draggedFile; ///< the plan file of the drag over the window, empty for none
    std::vector<ShownRefusal> m_refusals;
    std::optional<PlanAnswer> m_answer;
    std::vector<SiteSizeRow> m_comparison;
    std::optional<GroupFit> m_fit;
    ProjectDetails m_details;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace ombrix
