#include "form/planner/site_planner_dlg.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/plan_file.h"
#include "form/dialog/message_box.h"
#include "form/planner/bar_chart.h"
#include "form/planner/plan_delegate.h"
#include "form/planner/plan_export.h"
#include "form/planner/plan_table_model.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrix {
namespace {

const QString kCaption = QStringLiteral("Site Planner");

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const char* const kRaidCaptions[] = {"None", "RAID 1", "RAID 5", "RAID 6", "RAID 10"};

// The site results, in the order the window lists them.
const struct {
    const char* name;
    const char* caption;
} kTotals[] = {
    {"totalMbps", "Total bandwidth (Mb/s)"},
    {"gbPerDay", "GB per day"},
    {"volumeGb", "Volume (GB)"},
    {"dataDrives", "Data drives"},
    {"parityDrives", "Parity drives"},
    {"spareDrives", "Spare drives"},
    {"drives", "Total drives"},
    {"period", "Recording time"},
};

// A name to save under, through the desktop's dialog; a name typed without an ending gets the
// one of the kind of file, and an existing file is only replaced once the user says so.
QString askForSaveName(QWidget* owner, const QString& caption, const QString& suggested,
                       const QString& filter, const QString& suffix) {
    QFileDialog dialog(owner, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

class DesktopFileChooser final : public PlanFileChooser {
public:
    QString choose(QWidget* owner, PlanFileKind kind, const QString& suggested) override {
        switch (kind) {
        case PlanFileKind::OpenPlan:
            return QFileDialog::getOpenFileName(
                owner, QStringLiteral("Open Plan"), suggested,
                QStringLiteral("Plan files (*.json);;All files (*)"));
        case PlanFileKind::SavePlan:
            return askForSaveName(owner, QStringLiteral("Save Plan"), suggested,
                                  QStringLiteral("Plan files (*.json)"), QStringLiteral("json"));
        case PlanFileKind::ExportCsv:
            return askForSaveName(owner, QStringLiteral("Export CSV"), suggested,
                                  QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
        case PlanFileKind::ExportPdf:
            return askForSaveName(owner, QStringLiteral("Export PDF"), suggested,
                                  QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
        }
        return {};
    }
};

DesktopFileChooser& desktopChooser() {
    static DesktopFileChooser chooser;
    return chooser;
}

QTableWidget* resultTable(QWidget* parent, const char* name, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void setRow(QTableWidget& table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (column > 0) {
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // Read with its column's name, as the group table's cells are.
        item->setData(Qt::AccessibleTextRole,
                      QStringLiteral("%1: %2").arg(table.horizontalHeaderItem(column)->text(),
                                                   cells[column]));
        table.setItem(row, column, item);
    }
}

template <typename Spin>
Spin* spinBox(QWidget* parent, const char* name, const QString& accessible) {
    auto* spin = new Spin(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setAccessibleName(accessible);
    return spin;
}

} // namespace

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

SitePlannerDlg::SitePlannerDlg(const SitePlan& plan, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SitePlannerDlg"));
    setModal(true);
    setSizeGripEnabled(true);
    buildWindow();
    setPlan(plan);
}

SitePlannerDlg::~SitePlannerDlg() {
    // An editor still open commits its text while the window goes; nothing follows from then on.
    m_loading = true;
    disconnect(m_model, nullptr, this, nullptr);
}

void SitePlannerDlg::buildWindow() {
    auto* layout = new QVBoxLayout(this);

    auto* menuBar = new QMenuBar(this);
    menuBar->setAccessibleName(QStringLiteral("Menu bar"));
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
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
    addEntry(file, QStringLiteral("&Open..."), QKeySequence::Open, "actionOpen",
             [this] { onOpen(); });
    addEntry(file, QStringLiteral("&Save"), QKeySequence::Save, "actionSave", [this] { onSave(); });
    addEntry(file, QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
             "actionSaveAs", [this] { onSaveAs(); });
    file->addSeparator();
    addEntry(file, QStringLiteral("Export &CSV..."), QKeySequence(Qt::CTRL | Qt::Key_E),
             "actionExportCsv", [this] { onExportCsv(); });
    addEntry(file, QStringLiteral("Export &PDF..."), QKeySequence(Qt::CTRL | Qt::Key_P),
             "actionExportPdf", [this] { onExportPdf(); });
    file->addSeparator();
    addEntry(file, QStringLiteral("&Close"), QKeySequence(), "actionClose", [this] { reject(); });
    QMenu* groups = menuBar->addMenu(QStringLiteral("&Groups"));
    addEntry(groups, QStringLiteral("&Add Group"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
             "actionAdd", [this] { onAddGroup(); });
    addEntry(groups, QStringLiteral("&Duplicate Group"), QKeySequence(Qt::CTRL | Qt::Key_D),
             "actionDuplicate", [this] { onDuplicateGroup(); });
    addEntry(groups, QStringLiteral("&Remove Group"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
             "actionRemove", [this] { onRemoveGroup(); });
    layout->setMenuBar(menuBar);

    auto* columns = new QHBoxLayout;
    layout->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 5);

    auto* groupBox = new QGroupBox(QStringLiteral("Camera groups"), this);
    auto* groupLayout = new QVBoxLayout(groupBox);
    m_model = new PlanTableModel(this);
    m_table = new QTableView(groupBox);
    m_table->setObjectName(QStringLiteral("groupTable"));
    m_table->setAccessibleName(QStringLiteral("Camera groups"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new PlanDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    groupLayout->addWidget(m_table);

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
        b->setAutoDefault(false);
        b->setToolTip(QStringLiteral("%1 (%2)").arg(QString(text).remove(QLatin1Char('&')), keys));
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
    left->addWidget(groupBox, 1);
    left->addWidget(buildSettings());

    columns->addWidget(buildResults(), 4);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    layout->addWidget(m_status);

    connect(m_model, &PlanTableModel::editRefused, this,
            [this](const QModelIndex&, const QString& reason) { showStatus(reason); });
    const auto edited = [this] {
        if (!m_loading) {
            markModified();
        }
        recompute();
    };
    connect(m_model, &QAbstractItemModel::dataChanged, this, edited);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, edited);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, edited);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { recompute(); });

    resize(1280, 760);
}

QWidget* SitePlannerDlg::buildSettings() {
    auto* box = new QGroupBox(QStringLiteral("Site"), this);
    auto* form = new QFormLayout(box);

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

    m_days = spinBox<QSpinBox>(box, "days", QStringLiteral("Days"));
    m_days->setRange(0, kDaysLimit);
    m_hours = spinBox<QDoubleSpinBox>(box, "hours", QStringLiteral("Hours"));
    m_hours->setDecimals(3);
    m_hours->setRange(0.0, 23.999);
    auto* periodRow = new QHBoxLayout;
    auto* daysLabel = new QLabel(QStringLiteral("&Days:"), box);
    daysLabel->setBuddy(m_days);
    auto* hoursLabel = new QLabel(QStringLiteral("&Hours:"), box);
    hoursLabel->setBuddy(m_hours);
    periodRow->addWidget(daysLabel);
    periodRow->addWidget(m_days, 1);
    periodRow->addWidget(hoursLabel);
    periodRow->addWidget(m_hours, 1);
    form->addRow(QStringLiteral("Time:"), periodRow);

    m_installed = spinBox<QSpinBox>(box, "drivesInstalled", QStringLiteral("Drives installed"));
    m_installed->setRange(1, 1000000);
    form->addRow(QStringLiteral("Drives i&nstalled:"), m_installed);

    m_driveSize = new QComboBox(box);
    m_driveSize->setObjectName(QStringLiteral("driveSize"));
    m_driveSize->setAccessibleName(QStringLiteral("Drive size"));
    m_driveSize->setEditable(true);
    m_driveSize->setInsertPolicy(QComboBox::NoInsert);
    for (const StorageOption& size : ExtendedStorageSizes) {
        m_driveSize->addItem(fromUtf8(size.label));
    }
    m_driveSize->setToolTip(QStringLiteral("A size of the list, or any size in GB or TB, such as "
                                           "\"750GB\" or \"1.2TB\""));
    form->addRow(QStringLiteral("Drive si&ze:"), m_driveSize);

    m_raid = new QComboBox(box);
    m_raid->setObjectName(QStringLiteral("raid"));
    m_raid->setAccessibleName(QStringLiteral("RAID level"));
    for (const char* caption : kRaidCaptions) {
        m_raid->addItem(QString::fromLatin1(caption));
    }
    form->addRow(QStringLiteral("&RAID level:"), m_raid);

    m_arraySize = spinBox<QSpinBox>(box, "arraySize", QStringLiteral("Array size"));
    m_arraySize->setRange(1, 10000);
    m_arraySize->setToolTip(QStringLiteral("Drives per RAID 5 or RAID 6 array, data and parity: "
                                           "at least 3 for RAID 5 and 4 for RAID 6"));
    form->addRow(QStringLiteral("&Array size:"), m_arraySize);
    m_spares = spinBox<QSpinBox>(box, "spares", QStringLiteral("Spares"));
    m_spares->setRange(0, 1000000);
    form->addRow(QStringLiteral("S&pares:"), m_spares);

    const auto edited = [this] { settingsEdited(); };
    connect(m_timeTarget, &QRadioButton::toggled, this, edited);
    connect(m_days, &QSpinBox::valueChanged, this, edited);
    connect(m_hours, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!m_loading) {
            m_hoursValue = value;
        }
        settingsEdited();
    });
    connect(m_installed, &QSpinBox::valueChanged, this, edited);
    connect(m_driveSize, &QComboBox::currentTextChanged, this, edited);
    connect(m_raid, &QComboBox::currentIndexChanged, this, edited);
    connect(m_arraySize, &QSpinBox::valueChanged, this, edited);
    connect(m_spares, &QSpinBox::valueChanged, this, edited);
    return box;
}

QWidget* SitePlannerDlg::buildResults() {
    auto* box = new QGroupBox(QStringLiteral("Results"), this);
    auto* layout = new QVBoxLayout(box);

    auto* totals = new QFormLayout;
    for (const auto& total : kTotals) {
        auto* value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(total.name));
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setFocusPolicy(Qt::StrongFocus);
        auto* caption = new QLabel(QString::fromLatin1(total.caption) + QLatin1Char(':'), box);
        caption->setBuddy(value);
        totals->addRow(caption, value);
        m_totals << value;
    }
    layout->addLayout(totals);

    m_fitLabel = new QLabel(box);
    m_fitLabel->setObjectName(QStringLiteral("whatFits"));
    m_fitLabel->setWordWrap(true);
    m_fitLabel->setTextFormat(Qt::PlainText);
    m_fitLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_fitLabel->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(new QLabel(QStringLiteral("What fits:"), box));
    layout->addWidget(m_fitLabel);

    m_groupResults =
        resultTable(box, "groupResults",
                    {QStringLiteral("Group"), QStringLiteral("Mb/s"), QStringLiteral("GB/h"),
                     QStringLiteral("GB/day"), QStringLiteral("Volume GB")});
    m_groupResults->setAccessibleName(QStringLiteral("Results by group"));
    layout->addWidget(m_groupResults, 1);

    m_compareTable = resultTable(box, "comparison",
                                 {QStringLiteral("Drive size"), QStringLiteral("Data"),
                                  QStringLiteral("Parity"), QStringLiteral("Spares"),
                                  QStringLiteral("Total drives"), QStringLiteral("Raw TB")});
    m_compareTable->setAccessibleName(QStringLiteral("Drives by size"));
    layout->addWidget(m_compareTable, 1);

    layout->addWidget(new QLabel(QStringLiteral("GB per day by group:"), box));
    m_chart = new BarChartWidget(box);
    m_chart->setObjectName(QStringLiteral("chart"));
    layout->addWidget(m_chart, 1);
    return box;
}

void SitePlannerDlg::setPlan(const SitePlan& plan) {
    m_loading = true;
    m_model->setGroups(plan.groups);
    loadSettings(plan);
    if (m_model->rowCount() > 0) {
        m_table->setCurrentIndex(m_model->index(0, 0));
    }
    m_loading = false;
    m_filePath.clear();
    setWindowModified(false);
    updateTitle();
    recompute();
}

void SitePlannerDlg::loadSettings(const SitePlan& plan) {
    const bool installed = std::holds_alternative<InstalledDrives>(plan.target);
    (installed ? m_drivesTarget : m_timeTarget)->setChecked(true);
    if (const auto* period = std::get_if<RecordingPeriod>(&plan.target)) {
        m_days->setValue(period->days);
        m_hoursValue = period->hours;
        m_hours->setValue(period->hours);
    } else {
        m_installed->setValue(std::get<InstalledDrives>(plan.target).count);
    }
    m_driveSize->setCurrentText(QString::fromStdString(driveSizeLabel(plan.storageGb)));
    m_raid->setCurrentIndex(static_cast<int>(plan.raid));
    m_arraySize->setValue(plan.arraySize);
    m_spares->setValue(plan.spares);
    updateTargetEnabling();
}

SitePlan SitePlannerDlg::plan() const {
    SitePlan plan;
    const auto size = parseDriveSize(m_driveSize->currentText().toStdString());
    plan.storageGb = size ? *size.value : 0;
    plan.raid = static_cast<RaidLevel>(std::max(0, m_raid->currentIndex()));
    plan.arraySize = m_arraySize->value();
    plan.spares = m_spares->value();
    if (m_drivesTarget->isChecked()) {
        plan.target = InstalledDrives{m_installed->value()};
    } else {
        plan.target = RecordingPeriod{m_days->value(), m_hoursValue};
    }
    plan.groups = m_model->groups();
    return plan;
}

int SitePlannerDlg::selectedGroup() const {
    const int row = m_table->currentIndex().row();
    return row >= 0 && row < m_model->rowCount() ? row : (m_model->rowCount() > 0 ? 0 : -1);
}

void SitePlannerDlg::settingsEdited() {
    if (m_loading) {
        return;
    }
    updateTargetEnabling();
    markModified();
    recompute();
}

void SitePlannerDlg::markModified() {
    setWindowModified(true);
}

void SitePlannerDlg::updateTitle() {
    const QString name =
        m_filePath.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_filePath).fileName();
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, kCaption));
}

void SitePlannerDlg::updateTargetEnabling() {
    const bool installed = m_drivesTarget->isChecked();
    m_days->setEnabled(!installed);
    m_hours->setEnabled(!installed);
    m_installed->setEnabled(installed);
}

void SitePlannerDlg::showStatus(const QString& text) {
    m_status->setText(text);
    m_status->setAccessibleDescription(text);
    m_table->setAccessibleDescription(text);
}

void SitePlannerDlg::recompute() {
    if (m_loading) {
        return;
    }
    const SitePlan current = plan();
    m_refusal.reset();
    if (current.storageGb == 0) {
        const auto size = parseDriveSize(m_driveSize->currentText().toStdString());
        m_refusal = Refusal{"storage", size.error};
    } else {
        m_refusal = checkPlan(current);
    }
    if (m_refusal) {
        m_answer.reset();
        m_comparison.clear();
        m_fit.reset();
        clearResults();
        showStatus(QString::fromStdString(refusalText(*m_refusal)));
        return;
    }
    m_answer = planSite(current);
    m_comparison = compareSiteSizes(current);
    const int group = selectedGroup();
    m_fit = group >= 0 ? std::optional<GroupFit>(fitGroup(current, static_cast<std::size_t>(group)))
                       : std::nullopt;
    showResults();
    showStatus(QString());
}

void SitePlannerDlg::clearResults() {
    for (QLabel* total : m_totals) {
        total->setText(QStringLiteral("-"));
        total->setAccessibleName(QString());
    }
    m_fitLabel->clear();
    m_groupResults->setRowCount(0);
    m_compareTable->setRowCount(0);
    m_chart->setBars({});
}

void SitePlannerDlg::showResults() {
    const PlanAnswer& a = *m_answer;
    const QString values[] = {
        numberText(a.totalMbps),
        numberText(a.gbPerDay),
        numberText(a.volumeGb),
        QString::number(a.dataDrives),
        QString::number(a.parityDrives),
        QString::number(a.spares),
        a.installedDrives
            ? QStringLiteral("%1 of %2 installed").arg(a.drives).arg(*a.installedDrives)
            : QString::number(a.drives),
        a.installedDrives ? periodText(a.days, a.hours) + QStringLiteral(" held")
                          : periodText(a.days, a.hours),
    };
    for (qsizetype i = 0; i < m_totals.size(); ++i) {
        m_totals[i]->setText(values[i]);
        m_totals[i]->setAccessibleName(
            QStringLiteral("%1: %2").arg(QString::fromLatin1(kTotals[i].caption), values[i]));
    }

    const int groupRow = selectedGroup();
    if (m_fit && groupRow >= 0) {
        const GroupFit& f = *m_fit;
        const QString name =
            QString::fromStdString(m_model->rows()[static_cast<std::size_t>(groupRow)].name);
        const QString within =
            a.installedDrives
                ? QStringLiteral("the %1 drives installed still holding at least %2 hours")
                      .arg(f.drives)
                      .arg(numberText(f.heldHours))
                : QStringLiteral("the %1 drives needed now").arg(f.drives);
        const QString cameras = f.maxCameras > 0
                                    ? QStringLiteral("up to %1 cameras").arg(f.maxCameras)
                                    : QStringLiteral("not even one camera");
        const QString kbps =
            f.maxCustomKbps > 0.0
                ? QStringLiteral("up to %1 kb/s a camera").arg(numberText(f.maxCustomKbps))
                : QStringLiteral("no customized rate");
        m_fitLabel->setText(QStringLiteral("For \"%1\" within %2: %3 at its rate, or %4 for its "
                                           "cameras.")
                                .arg(name, within, cameras, kbps));
        m_fitLabel->setAccessibleName(QStringLiteral("What fits: ") + m_fitLabel->text());
    } else {
        m_fitLabel->clear();
    }

    // Filled with its updates held, so the table lays itself out once and not for every cell.
    m_groupResults->setUpdatesEnabled(false);
    m_compareTable->setUpdatesEnabled(false);
    m_groupResults->setRowCount(static_cast<int>(a.groups.size()));
    std::vector<ChartBar> bars;
    bars.reserve(a.groups.size());
    for (std::size_t i = 0; i < a.groups.size(); ++i) {
        const GroupAnswer& g = a.groups[i];
        const QString name = QString::fromStdString(g.name);
        setRow(*m_groupResults, static_cast<int>(i),
               {name, numberText(g.mbps), numberText(g.gbPerHour), numberText(g.gbPerDay),
                numberText(g.volumeGb)});
        bars.push_back({name, g.gbPerDay, numberText(g.gbPerDay)});
    }
    m_chart->setBars(std::move(bars));

    m_compareTable->setRowCount(static_cast<int>(m_comparison.size()));
    for (std::size_t i = 0; i < m_comparison.size(); ++i) {
        const SiteSizeRow& row = m_comparison[i];
        setRow(*m_compareTable, static_cast<int>(i),
               {fromUtf8(row.size.label), QString::number(row.dataDrives),
                QString::number(row.parityDrives), QString::number(a.spares),
                QString::number(row.drives), numberText(row.rawTb)});
    }
    m_groupResults->setUpdatesEnabled(true);
    m_compareTable->setUpdatesEnabled(true);
}

void SitePlannerDlg::onAddGroup() {
    const int row = m_model->addGroup(m_table->currentIndex().row());
    m_table->setCurrentIndex(m_model->index(row, 0));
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
    const int column = std::max(0, m_table->currentIndex().column());
    m_model->removeGroup(row);
    if (m_model->rowCount() > 0) {
        m_table->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), column));
    }
    recompute();
    m_table->setFocus(Qt::OtherFocusReason);
}

QString SitePlannerDlg::chooseFile(PlanFileKind kind, const QString& suggested) {
    PlanFileChooser& chooser = m_chooser != nullptr ? *m_chooser : desktopChooser();
    return chooser.choose(this, kind, suggested);
}

void SitePlannerDlg::warn(const QString& text) {
    showMessageBox(this, text, kCaption, MessageIcon::Warning);
}

bool SitePlannerDlg::keepOrDropChanges() {
    if (!isWindowModified()) {
        return true;
    }
    QMessageBox box(QMessageBox::Warning, kCaption,
                    QStringLiteral("The plan has unsaved changes. Save them?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return onSave();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void SitePlannerDlg::done(int result) {
    if (!keepOrDropChanges()) {
        return;
    }
    QDialog::done(result);
}

void SitePlannerDlg::onOpen() {
    if (!keepOrDropChanges()) {
        return;
    }
    const QString path = chooseFile(PlanFileKind::OpenPlan, QFileInfo(m_filePath).path());
    if (!path.isEmpty()) {
        openFile(path);
    }
}

bool SitePlannerDlg::openFile(const QString& path) {
    // The core reads regular files only, without blocking, and at most a plan file's size, so
    // no file chosen here can freeze the window or fill its memory.
    const std::string shown = path.toStdString();
    const auto bytes = readPlanFileText(shown, shown, PlanFileSource::RegularFileOnly);
    if (!bytes) {
        QString reason = QString::fromStdString(bytes.error);
        if (reason.startsWith(QStringLiteral("cannot read "))) {
            warn(reason.replace(0, 1, QStringLiteral("C")));
        } else {
            warn(QStringLiteral("Cannot open the plan:\n%1").arg(reason));
        }
        return false;
    }
    const std::string name = QFileInfo(path).fileName().toStdString();
    const auto read = readPlanJson(*bytes.value, name);
    if (!read) {
        warn(QStringLiteral("Cannot open the plan:\n%1").arg(QString::fromStdString(read.error)));
        return false;
    }
    setPlan(*read.value);
    m_filePath = QFileInfo(path).absoluteFilePath();
    updateTitle();
    return true;
}

bool SitePlannerDlg::writeFile(const QString& path, const QByteArray& bytes) {
    // Written to a temporary file that replaces the old one only once complete, so a failed
    // write leaves any file that was there as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        warn(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool SitePlannerDlg::saveFile(const QString& path) {
    const SitePlan current = plan();
    if (m_refusal) {
        warn(QStringLiteral("The plan cannot be saved until this is corrected:\n%1")
                 .arg(QString::fromStdString(refusalText(*m_refusal))));
        return false;
    }
    if (!writeFile(path, QByteArray::fromStdString(writePlanJson(current)))) {
        return false;
    }
    m_filePath = QFileInfo(path).absoluteFilePath();
    setWindowModified(false);
    updateTitle();
    return true;
}

bool SitePlannerDlg::onSave() {
    if (m_filePath.isEmpty()) {
        return onSaveAs();
    }
    return saveFile(m_filePath);
}

bool SitePlannerDlg::onSaveAs() {
    const QString path = chooseFile(PlanFileKind::SavePlan, m_filePath);
    if (path.isEmpty()) {
        return false;
    }
    return saveFile(path);
}

bool SitePlannerDlg::exportCsv(const QString& path) {
    if (!m_answer) {
        warn(QStringLiteral("Nothing to export until this is corrected:\n%1")
                 .arg(m_refusal ? QString::fromStdString(refusalText(*m_refusal)) : QString()));
        return false;
    }
    return writeFile(path, planCsv(plan(), *m_answer).toUtf8());
}

QString SitePlannerDlg::exportName(const QString& suffix) const {
    if (m_filePath.isEmpty()) {
        return {};
    }
    const QFileInfo file(m_filePath);
    return file.dir().filePath(file.completeBaseName() + QLatin1Char('.') + suffix);
}

void SitePlannerDlg::onExportCsv() {
    const QString path = chooseFile(PlanFileKind::ExportCsv, exportName(QStringLiteral("csv")));
    if (!path.isEmpty()) {
        exportCsv(path);
    }
}

void SitePlannerDlg::onExportPdf() {
    const QString path = chooseFile(PlanFileKind::ExportPdf, exportName(QStringLiteral("pdf")));
    if (!path.isEmpty()) {
        exportPdf(path);
    }
}

} // namespace ombrix
