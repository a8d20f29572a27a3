#pragma once

#include "core/plan_fields.h"
#include "core/site_plan.h"

#include <QDialog>
#include <QUndoCommand>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ombrix {

/// What the Project dialog edits: the project's texts, the price of a drive and its currency.
/// No figure but the cost depends on them.
struct ProjectDetails {
    std::optional<PlanProject> project;
    std::optional<double> pricePerDrive;
    std::optional<std::string> currency;

    bool operator==(const ProjectDetails&) const = default;
};

/// The details a plan holds.
ProjectDetails projectDetails(const SitePlan& plan);
/// Puts the details into a plan, replacing what it held.
void applyProjectDetails(const ProjectDetails& details, SitePlan& plan);

/// The project's name, customer, site, installer, date and notes, and the price per drive with
/// its currency. OK takes them only when each reads as a plan file reads it; otherwise the
/// field is marked, the reason is said under the fields, and the dialog stays open with the
/// text as typed. An empty field leaves its member out; a text not changed stays exactly as it
/// was, whatever its line ends.
class ProjectDlg : public QDialog {
    Q_OBJECT

public:
    explicit ProjectDlg(const ProjectDetails& details, QWidget* parent = nullptr);

    /// The details as taken by OK; until then, those the dialog was opened with.
    const ProjectDetails& details() const { return m_details; }

    void accept() override;

private:
    struct TextField {
        ProjectField field;
        QWidget* editor;
        QString shown; ///< the text as first shown, to tell a change from none
    };

    QString typed(const TextField& field) const;
    void mark(QWidget* editor, const QString& reason);
    void onToday();

    ProjectDetails m_details;
    std::vector<TextField> m_texts;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_currency = nullptr;
    QString m_priceShown;
    QString m_currencyShown;
    QLabel* m_reason = nullptr;
};

/// One change of the details, for the undo history: redo applies the details after, undo those
/// before.
class ProjectCommand final : public QUndoCommand {
public:
    ProjectCommand(std::function<void(const ProjectDetails&)> apply, ProjectDetails before,
                   ProjectDetails after);

    void redo() override { m_apply(m_after); }
    void undo() override { m_apply(m_before); }

private:
    std::function<void(const ProjectDetails&)> m_apply;
    ProjectDetails m_before;
    ProjectDetails m_after;
};

} // namespace ombrix
