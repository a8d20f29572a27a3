#pragma once

#include "form/planner/result_fields.h"

#include <QAbstractTableModel>
#include <QString>

#include <algorithm>
#include <vector>

namespace ombrix {

/// One row of a results table: what it is about (a group's name, a drive size) and its figures
/// in the order of the table's fields.
struct FigureRow {
    QString label;    ///< as the cell shows it: a name cut after kShownNameLength characters
    QString labelTip; ///< the tooltip of the label cell: more of a long name
    std::vector<double> figures;
};

/// The text of a row's note column: rounded for people, and with every digit for the clipboard.
struct RowNote {
    QString shown;
    QString exact;
};

/// A read-only table of result figures: the first column names the row, each further column is a
/// result field. Cells show the figures rounded for people; the tooltip says what the figure is
/// and gives it exactly, and Qt::UserRole holds the exact double. One row may be marked as the
/// chosen one (the drive size of the site): it is shown bold, and its label says so. Refilled
/// with the same number of rows, it changes its cells in place; nothing is measured.
class FigureTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    FigureTableModel(QString labelCaption, std::vector<FigureColumn> fields,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    /// A last column of text after the figures, captioned so; none for an empty caption. It
    /// stands only while it says something, so a change of it resets the model.
    void setNoteColumn(const QString& caption, const QString& about);
    QString noteCaption() const { return m_noteCaption; }
    /// The notes of the rows, by row; set before the rows that they go with.
    void setNotes(std::vector<RowNote> notes);

    /// The rows in place of those there were, and the row marked as chosen (-1 for none). With
    /// as many rows as before, only the rows whose cells change are announced, and the row
    /// headers only where a label changes.
    void setRows(std::vector<FigureRow> rows, int chosen = -1);
    const std::vector<FigureRow>& rows() const { return m_rows; }
    const std::vector<FigureColumn>& fields() const { return m_fields; }
    int chosenRow() const { return m_chosen; }
    QString labelCaption() const { return m_labelCaption; }

    /// The table as tab-separated lines with every digit: the header, then a line a row.
    QString exactText() const;

private:
    // The first and last of some rows; empty while first is -1.
    struct RowSpan {
        int first = -1;
        int last = -1;

        bool empty() const { return first < 0; }
        bool holds(int row) const { return !empty() && row >= first && row <= last; }
        void add(int row) {
            first = empty() ? row : std::min(first, row);
            last = std::max(last, row);
        }
    };

    QString m_labelCaption;
    std::vector<FigureColumn> m_fields;
    std::vector<FigureRow> m_rows;
    int m_chosen = -1;
    QString m_noteCaption;
    QString m_noteAbout;
    std::vector<RowNote> m_notes;
    RowSpan m_notesChanged; // the rows whose note changed since the last refill
};

} // namespace ombrix
