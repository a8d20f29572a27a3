/*
 * Shows a plan's project texts, price and currency in a form and hands them back as one
 * ProjectDetails once they read correctly. The constructor fills the editors and remembers the
 * text each first showed; accept compares against those texts, checks only what the user changed,
 * and builds the new details aside from the held ones. The first refused field is marked and ends
 * the attempt, so the details are taken all together or not at all. projectDetails and
 * applyProjectDetails move the same three members out of and into a plan, and ProjectCommand keeps
 * the details before and after for undo.
 */
#include "form/planner/project_dlg.h"

#include "core/plan_fields.h"
#include "core/plan_text.h"
#include "form/planner/utf8_text.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrix {
namespace {

const QString kRefusedStyle = QStringLiteral("background-color: #ffd6d6;");

// The editor must be a QLineEdit or a QPlainTextEdit: whatever is not a line edit is cast without
// a check.
QString editorText(const QWidget* editor) {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor)) {
        return line->text();
    }
    return static_cast<const QPlainTextEdit*>(editor)->toPlainText();
}

} // namespace

ProjectDetails projectDetails(const SitePlan& plan) {
    return {plan.project, plan.pricePerDrive, plan.currency};
}

// An empty optional is copied too, so undoing the first entry of a price or project removes it
// from the plan again.
void applyProjectDetails(const ProjectDetails& details, SitePlan& plan) {
    plan.project = details.project;
    plan.pricePerDrive = details.pricePerDrive;
    plan.currency = details.currency;
}

ProjectDlg::ProjectDlg(const ProjectDetails& details, QWidget* parent)
    : QDialog(parent), m_details(details) {
    setObjectName(QStringLiteral("ProjectDlg"));
    setWindowTitle(QStringLiteral("Project"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    // A plan without a project is shown as one with empty fields. This is a local copy, so
    // m_details.project stays empty and accept can still tell "no project" from a project with no
    // texts.
    const PlanProject project = details.project.value_or(PlanProject{});
    // Adds one captioned row and registers its editor in m_texts, which accept walks to check and
    // store the texts. It captures the constructor's locals by reference, so it must not outlive
    // the constructor.
    const auto addText = [&](ProjectField field, const QString& label, bool lines,
                             const char* name) -> QWidget* {
        // The rule gives a pointer to the member that holds this field. accept writes through the
        // same rule, so a text goes back to the member it was read from.
        const auto& value = project.*projectFieldRule(field).member;
        const QString text = value ? fromUtf8(*value) : QString();
        QWidget* editor = nullptr;
        if (lines) {
            auto* edit = new QPlainTextEdit(this);
            // Tab moves on, as in every other field; a line break is Enter.
            edit->setTabChangesFocus(true);
            edit->setPlainText(text);
            // Room for five lines of notes or three of other text, plus 12 pixels: at a line
            // spacing of 16, that is 92 or 60 pixels.
            edit->setFixedHeight(
                edit->fontMetrics().lineSpacing() * (field == ProjectField::Notes ? 5 : 3) + 12);
            editor = edit;
        } else {
            auto* edit = new QLineEdit(text, this);
            editor = edit;
        }
        editor->setObjectName(QString::fromLatin1(name));
        QString spoken = label;
        // remove() changes the string in place, hence the copy: "Project &name:" is spoken as
        // "Project name", while the caption keeps its shortcut and colon.
        editor->setAccessibleName(spoken.remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        auto* caption = new QLabel(label, this);
        caption->setBuddy(editor);
        // The shown text is read back from the editor, not taken from the plan: a plain text edit
        // turns "\r\n" into "\n", and comparing with the plan's own text would make an untouched
        // field look changed.
        m_texts.push_back({field, editor, editorText(editor)});
        if (field == ProjectField::Date) {
            m_date = static_cast<QLineEdit*>(editor);
            m_date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
            auto* row = new QHBoxLayout;
            row->addWidget(editor, 1);
            auto* today = new QPushButton(QStringLiteral("&Today"), this);
            today->setObjectName(QStringLiteral("todayButton"));
            today->setAccessibleName(QStringLiteral("Today"));
            // Push buttons in a dialog are auto-default, and Enter could then press this one and
            // overwrite the date.
            today->setAutoDefault(false);
            connect(today, &QPushButton::clicked, this, [this] { onToday(); });
            row->addWidget(today);
            form->addRow(caption, row);
        } else {
            form->addRow(caption, editor);
        }
        return editor;
    };
    // The order of these calls is the order of the rows and also the order in which accept checks
    // the texts. The shortcut letters after "&" differ from each other and from those of Today,
    // price and currency.
    addText(ProjectField::Name, QStringLiteral("Project &name:"), false, "projectName");
    addText(ProjectField::Customer, QStringLiteral("&Customer:"), false, "customer");
    addText(ProjectField::Site, QStringLiteral("&Site address:"), true, "siteAddress");
    addText(ProjectField::Installer, QStringLiteral("&Installer:"), false, "installer");
    addText(ProjectField::Date, QStringLiteral("&Date:"), false, "date");
    addText(ProjectField::Notes, QStringLiteral("N&otes:"), true, "notes");

    // Kept to tell whether the user edited the price. An untouched price is carried over as the
    // held double and never read again from its text.
    m_priceShown = details.pricePerDrive
                       ? QString::fromStdString(plan_text::shortest(*details.pricePerDrive))
                       : QString();
    m_price = new QLineEdit(m_priceShown, this);
    m_price->setObjectName(QStringLiteral("pricePerDrive"));
    m_price->setAccessibleName(QStringLiteral("Price per drive"));
    m_price->setPlaceholderText(QStringLiteral("none: the report gives no cost"));
    auto* priceLabel = new QLabel(QStringLiteral("&Price per drive:"), this);
    priceLabel->setBuddy(m_price);
    form->addRow(priceLabel, m_price);
    m_currencyShown = details.currency ? fromUtf8(*details.currency) : QString();
    m_currency = new QLineEdit(m_currencyShown, this);
    m_currency->setObjectName(QStringLiteral("currency"));
    m_currency->setAccessibleName(QStringLiteral("Currency"));
    m_currency->setPlaceholderText(QStringLiteral("such as EUR"));
    auto* currencyLabel = new QLabel(QStringLiteral("C&urrency:"), this);
    currencyLabel->setBuddy(m_currency);
    form->addRow(currencyLabel, m_currency);

    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setWordWrap(true);
    m_reason->setAccessibleName(QStringLiteral("Why the details are not taken"));
    m_reason->hide();
    layout->addWidget(m_reason);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ProjectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProjectDlg::reject);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}

QString ProjectDlg::typed(const TextField& field) const {
    return editorText(field.editor);
}

// Shows one refusal on the editor and in the label below, then moves the focus to the field to
// correct. accept returns right after each call, so one field at a time is marked.
void ProjectDlg::mark(QWidget* editor, const QString& reason) {
    editor->setProperty("refused", true);
    editor->setStyleSheet(kRefusedStyle);
    editor->setAccessibleDescription(reason);
    m_reason->setText(reason);
    m_reason->setAccessibleDescription(reason);
    m_reason->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void ProjectDlg::onToday() {
    m_date->setText(QDate::currentDate().toString(Qt::ISODate));
    m_date->setFocus(Qt::OtherFocusReason);
}

void ProjectDlg::accept() {
    // Marks of an earlier attempt go first; otherwise a field corrected since then would stay
    // coloured while another is refused.
    for (QWidget* editor : std::initializer_list<QWidget*>{m_price, m_currency}) {
        editor->setProperty("refused", false);
        editor->setStyleSheet(QString());
        editor->setAccessibleDescription(QString());
    }
    for (const TextField& field : m_texts) {
        field.editor->setProperty("refused", false);
        field.editor->setStyleSheet(QString());
        field.editor->setAccessibleDescription(QString());
    }
    m_reason->clear();
    m_reason->hide();

    const std::optional<PlanProject>& before = m_details.project;
    // Edits go into a copy, so a refusal halfway through leaves m_details as it was.
    PlanProject project = before.value_or(PlanProject{});
    bool changed = false;
    bool any = false;
    for (const TextField& field : m_texts) {
        const ProjectFieldRule& rule = projectFieldRule(field.field);
        const QString text = typed(field);
        auto& member = project.*rule.member;
        // A text as it was shown stays as the plan holds it, line ends and all.
        if (text != field.shown) {
            changed = true;
            if (text.isEmpty()) {
                member.reset();
            } else {
                const std::string utf8 = text.toStdString();
                if (const auto fault = projectTextFault(field.field, utf8)) {
                    mark(field.editor,
                         QStringLiteral("%1: %2").arg(field.editor->accessibleName(),
                                                      QString::fromStdString(*fault)));
                    return;
                }
                member = utf8;
            }
        }
        // Unchanged texts count as well: the project is kept as long as one of its members holds a
        // text.
        any = any || member.has_value();
    }

    ProjectDetails after;
    // With a text left, the edited project is taken. With none left after a change, the project is
    // dropped altogether. With none and no change, what was there stays, so opening a plan with an
    // empty project and pressing OK makes no difference.
    after.project = any ? std::optional<PlanProject>(project) : (changed ? std::nullopt : before);
    after.pricePerDrive = m_details.pricePerDrive;
    if (m_price->text() != m_priceShown) {
        // Resetting first makes an emptied field mean "no price"; a text that is typed has to pass
        // the reader to fill it again.
        after.pricePerDrive.reset();
        if (!m_price->text().isEmpty()) {
            const FieldRead read =
                readFieldText(PlanField::PricePerDrive, m_price->text().toStdString());
            if (!read) {
                mark(m_price, QStringLiteral("Price per drive: %1")
                                  .arg(QString::fromStdString(read.fault->reason)));
                return;
            }
            after.pricePerDrive = read.value->real;
        }
    }
    after.currency = m_details.currency;
    if (m_currency->text() != m_currencyShown) {
        after.currency.reset();
        if (!m_currency->text().isEmpty()) {
            const std::string utf8 = m_currency->text().toStdString();
            if (const auto fault = currencyFault(utf8)) {
                mark(m_currency,
                     QStringLiteral("Currency: %1").arg(QString::fromStdString(*fault)));
                return;
            }
            after.currency = utf8;
        }
    }
    // Reached only when every changed field was taken. It comes before QDialog::accept, which
    // closes the dialog and signals accepted, so whoever reads details() then gets the new ones.
    m_details = std::move(after);
    QDialog::accept();
}

// QUndoStack::push calls redo at once, so pushing the command is what applies the new details. The
// function is kept for later undo and redo, so whatever it refers to must live as long as the
// command.
ProjectCommand::ProjectCommand(std::function<void(const ProjectDetails&)> apply,
                               ProjectDetails before, ProjectDetails after)
    : QUndoCommand(QStringLiteral("Edit Project")), m_apply(std::move(apply)),
      m_before(std::move(before)), m_after(std::move(after)) {}

} // namespace ombrix
