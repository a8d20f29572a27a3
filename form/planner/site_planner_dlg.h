#pragma once

#include "core/form_values.h"
#include "core/site_fit.h"
#include "core/site_plan.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace ombrix {

class BarChartWidget;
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
/// follow every edit at once. Files are read and written only when the user asks.
class SitePlannerDlg : public QDialog {
    Q_OBJECT

public:
    explicit SitePlannerDlg(const SitePlan& plan, QWidget* parent = nullptr);
    ~SitePlannerDlg() override;

    /// The plan as the window holds it; storageGb is 0 while the drive size does not read.
    SitePlan plan() const;
    /// Why the plan cannot be planned now; none when the results show.
    const std::optional<Refusal>& refusal() const { return m_refusal; }
    /// The results shown; none while the plan is refused.
    const std::optional<PlanAnswer>& answer() const { return m_answer; }
    const std::vector<SiteSizeRow>& comparison() const { return m_comparison; }
    /// What fits for the selected group; none while the plan is refused.
    const std::optional<GroupFit>& fit() const { return m_fit; }
    int selectedGroup() const;

    PlanTableModel* model() const { return m_model; }
    QString filePath() const { return m_filePath; }
    /// Not owned; nullptr brings back the desktop's file dialog.
    void setFileChooser(PlanFileChooser* chooser) { m_chooser = chooser; }

    /// Replaces the plan shown, the file name forgotten and nothing unsaved.
    void setPlan(const SitePlan& plan);
    /// Reads a plan file; a file that cannot be read is said in a box and the plan shown stays.
    bool openFile(const QString& path);
    /// Writes the plan file through a temporary file; a failure is said in a box.
    bool saveFile(const QString& path);
    bool exportCsv(const QString& path);
    bool exportPdf(const QString& path);

    void onOpen();
    bool onSave();
    bool onSaveAs();
    /// The open plan's name with the ending of an export, beside it; empty for an unsaved plan.
    QString exportName(const QString& suffix) const;
    void onExportCsv();
    void onExportPdf();
    void onAddGroup();
    void onDuplicateGroup();
    void onRemoveGroup();

    /// Closing with unsaved changes asks to save, discard or cancel; cancel keeps it open.
    void done(int result) override;

private:
    void buildWindow();
    QWidget* buildSettings();
    QWidget* buildResults();
    void loadSettings(const SitePlan& plan);
    void settingsEdited();
    void markModified();
    void updateTitle();
    void updateTargetEnabling();
    void recompute();
    void showResults();
    void clearResults();
    void showStatus(const QString& text);
    /// False when the user cancels; true once the changes are saved or may be dropped.
    bool keepOrDropChanges();
    QString chooseFile(PlanFileKind kind, const QString& suggested);
    bool writeFile(const QString& path, const QByteArray& bytes);
    void warn(const QString& text);

    PlanTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QRadioButton* m_timeTarget = nullptr;
    QRadioButton* m_drivesTarget = nullptr;
    QSpinBox* m_days = nullptr;
    QDoubleSpinBox* m_hours = nullptr;
    QSpinBox* m_installed = nullptr;
    QComboBox* m_driveSize = nullptr;
    QComboBox* m_raid = nullptr;
    QSpinBox* m_arraySize = nullptr;
    QSpinBox* m_spares = nullptr;
    QTableWidget* m_groupResults = nullptr;
    QTableWidget* m_compareTable = nullptr;
    QList<QLabel*> m_totals;
    QLabel* m_fitLabel = nullptr;
    QLabel* m_status = nullptr;
    BarChartWidget* m_chart = nullptr;

    double m_hoursValue = 0.0; ///< the hours exactly, which the spin box shows rounded
    bool m_loading = false;
    QString m_filePath;
    PlanFileChooser* m_chooser = nullptr;
    std::optional<Refusal> m_refusal;
    std::optional<PlanAnswer> m_answer;
    std::vector<SiteSizeRow> m_comparison;
    std::optional<GroupFit> m_fit;
};

} // namespace ombrix
