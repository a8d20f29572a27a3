/*
 * Turns rows of figures into cell text, tooltips, accessible text and a tab-separated copy, and
 * announces a refill of the same size as a span of rows instead of a reset. Columns run label,
 * figures in field order, then the note while it has a caption, and the counting, cell and header
 * code must agree on that order. Notes are stored apart from the rows: setNotes() emits no signal
 * and just remembers which rows differ, and the next setRows() announces them along with changed
 * labels, figures and chosen marks.
 */
#include "form/planner/figure_table_model.h"

#include <QFont>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace ombrix {
namespace {

// Figures the same to the bit, so that a change of sign or of a last digit counts.
bool sameFigures(const std::vector<double>& a, const std::vector<double>& b) {
    // Lists of different lengths differ too. Comparing bits makes a NaN equal to the same NaN, so
    // it causes no repaint at each refill, while 0.0 and -0.0 count as different.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
        return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    });
}

} // namespace

FigureTableModel::FigureTableModel(QString labelCaption, std::vector<FigureColumn> fields,
                                   QObject* parent)
    : QAbstractTableModel(parent), m_labelCaption(std::move(labelCaption)),
      m_fields(std::move(fields)) {}

int FigureTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows below a cell, so a valid parent gives 0, as Qt asks of flat models.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FigureTableModel::columnCount(const QModelIndex& parent) const {
    // With 3 fields this is 4 columns, or 5 once the note column has a caption.
    return parent.isValid()
               ? 0
               : static_cast<int>(m_fields.size()) + 1 + (m_noteCaption.isEmpty() ? 0 : 1);
}

void FigureTableModel::setNoteColumn(const QString& caption, const QString& about) {
    // With the caption unchanged the column count and the header text stay as they are, so no
    // reset is needed; the description is read afresh whenever a tooltip is asked for.
    if (caption == m_noteCaption) {
        m_noteAbout = about;
        return;
    }
    // The caption decides whether columnCount() includes the note column, so it may change only
    // between the two reset calls.
    beginResetModel();
    m_noteCaption = caption;
    m_noteAbout = about;
    endResetModel();
}

QVariant FigureTableModel::data(const QModelIndex& index, int role) const {
    // Past this check the row and column are within the current counts, which the unchecked access
    // to m_rows below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const FigureRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const bool chosen = index.row() == m_chosen;
    // Answered before the columns are told apart, so the whole chosen row is bold, the note
    // included.
    if (role == Qt::FontRole) {
        if (!chosen) {
            return {};
        }
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return chosen ? row.label + QStringLiteral(" (chosen)") : row.label;
        case Qt::ToolTipRole:
            return row.labelTip.isEmpty() ? row.label : row.labelTip;
        case Qt::AccessibleTextRole:
            // The three-argument arg() fills all places in one pass, so a label that itself
            // contains "%1" is shown as it is and not filled in.
            return QStringLiteral("%1: %2%3")
                .arg(m_labelCaption, row.label,
                     chosen ? QStringLiteral(", the one chosen") : QString());
        default:
            return {};
        }
    }
    const std::size_t column = static_cast<std::size_t>(index.column() - 1);
    // Column 0 is the label, so figures start at index 0 here. With 3 fields, table column 4 gives
    // 3, the note; without a note caption the index check has already refused that column.
    if (column == m_fields.size()) {
        // The notes may be fewer than the rows; a row beyond them reads as an empty note.
        const RowNote note = static_cast<std::size_t>(index.row()) < m_notes.size()
                                 ? m_notes[static_cast<std::size_t>(index.row())]
                                 : RowNote{};
        switch (role) {
        case Qt::DisplayRole:
            return note.shown;
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            return figureTooltip(m_noteAbout, note.exact);
        case Qt::AccessibleTextRole:
            return QStringLiteral("%1 of %2: %3").arg(m_noteCaption, row.label, note.shown);
        default:
            return {};
        }
    }
    const FigureColumn& field = m_fields[column];
    // A row with fewer figures than fields shows 0 in the remaining columns.
    const double figure = column < row.figures.size() ? row.figures[column] : 0.0;
    switch (role) {
    case Qt::DisplayRole:
        return shownFigure(figure, field.kind);
    case Qt::UserRole:
        return figure;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return figureTooltip(field.about, exactFigure(figure, field.kind));
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1 of %2: %3")
            .arg(field.caption, row.label, shownFigure(figure, field.kind));
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant FigureTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Header sections arrive as plain numbers that checkIndex() has not seen, so the bounds
        // are tested here before m_rows is read.
        if (section < 0 || section >= rowCount()) {
            return {};
        }
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole
                   ? QVariant(m_rows[static_cast<std::size_t>(section)].label)
                   : QVariant();
    }
    if (section < 0 || section >= columnCount()) {
        return {};
    }
    if (section == 0) {
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(m_labelCaption)
                                                                         : QVariant();
    }
    if (static_cast<std::size_t>(section - 1) == m_fields.size()) {
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(m_noteCaption)
               : role == Qt::ToolTipRole                                 ? QVariant(m_noteAbout)
                                                                         : QVariant();
    }
    const FigureColumn& field = m_fields[static_cast<std::size_t>(section - 1)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return field.caption;
    case Qt::ToolTipRole:
        return field.about;
    default:
        return {};
    }
}

void FigureTableModel::setNotes(std::vector<RowNote> notes) {
    // The rows whose note changes, for the refill that follows.
    const std::size_t count = std::max(notes.size(), m_notes.size());
    // A row present in just one of the two lists counts as changed: going from 3 notes to 2 marks
    // row 2. The exact text is compared as well because the tooltip shows it even where the
    // rounded text stays the same.
    for (std::size_t i = 0; i < count; ++i) {
        const bool same = i < notes.size() && i < m_notes.size() &&
                          notes[i].shown == m_notes[i].shown && notes[i].exact == m_notes[i].exact;
        if (!same) {
            // The span grows over repeated calls until setRows() takes it.
            m_notesChanged.add(static_cast<int>(i));
        }
    }
    m_notes = std::move(notes);
}

void FigureTableModel::setRows(std::vector<FigureRow> rows, int chosen) {
    const int before = m_chosen;
    // A position outside the new rows means no chosen row: with 5 rows, 5 becomes -1.
    m_chosen = chosen >= 0 && chosen < static_cast<int>(rows.size()) ? chosen : -1;
    // Taken and cleared before the paths part, since a reset makes views read the notes again
    // anyway.
    RowSpan notes = m_notesChanged;
    m_notesChanged = {};
    if (rows.size() == m_rows.size() && !rows.empty()) {
        // Only the rows that show something else are announced: a refill with the same figures
        // repaints nothing, and the labels, which a view lays itself out for, rarely change.
        RowSpan cells;
        RowSpan labels;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = static_cast<int>(i);
            const bool label =
                rows[i].label != m_rows[i].label || rows[i].labelTip != m_rows[i].labelTip;
            if (label) {
                labels.add(row);
            }
            // A row is announced if its label, figures or note differ, or if it gains or loses the
            // chosen mark. Moving the mark from row 1 to row 3 adds both, and the span then covers
            // row 2 as well.
            if (label || !sameFigures(rows[i].figures, m_rows[i].figures) ||
                (row == before) != (row == m_chosen) || notes.holds(row)) {
                cells.add(row);
            }
        }
        // The new rows must be in place before the signals, because views may call data() from
        // within them.
        m_rows = std::move(rows);
        if (!cells.empty()) {
            emit dataChanged(index(cells.first, 0), index(cells.last, columnCount() - 1));
        }
        // Row headers show the label without the chosen mark, so moving the mark alone announces
        // no header.
        if (!labels.empty()) {
            emit headerDataChanged(Qt::Vertical, labels.first, labels.last);
        }
        return;
    }
    // Reached when the number of rows changes, or when there were none and still are none.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString FigureTableModel::exactText() const {
    QStringList header{m_labelCaption};
    for (const FigureColumn& field : m_fields) {
        header << field.caption;
    }
    if (!m_noteCaption.isEmpty()) {
        header << m_noteCaption;
    }
    QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const FigureRow& row = m_rows[r];
        // A tab or a line break in a name would split its line.
        QString label = row.labelTip.isEmpty() ? row.label : row.labelTip;
        for (const QChar breaker : {QLatin1Char('\t'), QLatin1Char('\n'), QLatin1Char('\r')}) {
            label.replace(breaker, QLatin1Char(' '));
        }
        QStringList cells{label};
        for (std::size_t i = 0; i < m_fields.size() && i < row.figures.size(); ++i) {
            cells << exactFigure(row.figures[i], m_fields[i].kind);
        }
        if (!m_noteCaption.isEmpty()) {
            // A row without a note still gets an empty cell.
            cells << (r < m_notes.size() ? m_notes[r].exact : QString());
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

} // namespace ombrix
