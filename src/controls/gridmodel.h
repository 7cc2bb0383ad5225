// The flat table under the program's grid (zGrid): a header row and data
// rows of texts, with per-column settings and optional per-cell colours.
//
// Rows and columns are counted as the grid counts them: grid row 0 is the
// header row and grid rows 1 .. Rows()-1 are the data rows; Rows() is never
// below 1. As a Qt model it shows the data rows only (model row r is grid
// row r + 1) and gives the header row as horizontal header data.
//
// The settings of a column (width, visibility, sort order, font, alignment)
// live here beside its texts, so a column move carries all of them along.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <vector>

// Where column c stands after the column at `from` was moved to `to`.
inline int Moved_Column_Index(int c, int from, int to)
{
    if (c == from)
        return to;
    if (from < to && c > from && c <= to)
        return c - 1;
    if (to < from && c >= to && c < from)
        return c + 1;
    return c;
}

class GridTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        int width = 64;           // pixels
        bool visible = true;
        int sortOrder = 0;        // 0 none, 1 ascending (up arrow), 2 descending (down arrow)
        Qt::Alignment alignment = Qt::AlignVCenter | Qt::AlignLeft;
        bool hasFont = false;
        QFont font;
        QColor fore, back;        // the column's text and back colours; invalid: none
        bool check = false;       // its cells are ticks the user may flip
    };

    explicit GridTableModel(QObject *parent = nullptr);

    // Shape. SetRows keeps the texts of the rows that stay; new rows and
    // columns are empty; SetCols keeps the settings of the columns that stay.
    int Rows() const { return int(m_rows.size()); }
    void SetRows(int rows);
    int Cols() const { return m_cols; }
    void SetCols(int cols);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);

    // Texts by grid row (0 = header) and column; out of range reads "" and
    // writes nothing.
    QString Text(int row, int col) const;
    const QString &TextRef(int row, int col) const { return m_rows[size_t(row)][size_t(col)]; }
    void SetText(int row, int col, const QString &text);
    // Sets one data row's texts at once (missing cells become empty).
    void SetRowTexts(int row, const QStringList &texts);
    // Appends a data row; returns its grid row.
    int AddRow(const QStringList &texts);
    // Replaces every data row at once (the header row stays).
    void LoadRows(const QList<QStringList> &rows);
    // The same, taking the rows over (each row as wide as the table).
    void LoadRows(std::vector<std::vector<QString>> &&rows);

    // Per-cell colours (an invalid colour clears the cell's own colour).
    void SetCellBackColor(int row, int col, const QColor &c);
    void SetCellForeColor(int row, int col, const QColor &c);
    QColor CellBackColor(int row, int col) const;
    QColor CellForeColor(int row, int col) const;
    // Back colour of the fixed columns' cells (grey 128 by default).
    QColor FixedBackColor() const { return m_fixedBack; }
    void SetFixedBackColor(const QColor &c);

    // Column settings; ColumnAt is for reading, the setters announce changes.
    const Column &ColumnAt(int col) const { return m_columns[size_t(col)]; }
    void SetColWidth(int col, int width);
    void SetColVisible(int col, bool visible);
    void SetColSort(int col, int order);
    void SetColAlignment(int col, Qt::Alignment a);
    void SetColFont(int col, const QFont &f);
    // Colours of a whole column (a cell's own colour comes first).
    void SetColForeColor(int col, const QColor &c);
    void SetColBackColor(int col, const QColor &c);

    // A tick column: each data cell shows a check box, ticked when its text
    // reads as true ("1", "-1" or "True" in any case), and the user flips it,
    // which writes "1" or "0" and raises CellEdited. Texts written by the
    // host (SetText) raise nothing.
    void SetColCheck(int col, bool on);
    static bool Tick_Text(const QString &text);

    // Moves column `from` so that it stands at index `to`; the columns
    // between shift by one. Texts, colours and settings move with it.
    void MoveColumn(int from, int to);

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Only the user's flip of a tick (Qt::CheckStateRole) is taken.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The user changed the cell at grid row `row`, column `col`.
    void CellEdited(int row, int col);
    // A column's width, visibility, sort order, font or alignment changed.
    void ColumnChanged(int col);

private:
    struct CellStyle
    {
        QColor back, fore;
    };
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    bool inRange(int row, int col) const { return row >= 0 && row < Rows() && col >= 0 && col < m_cols; }

    std::vector<std::vector<QString>> m_rows; // m_rows[0] is the header row
    std::vector<Column> m_columns;
    QHash<quint64, CellStyle> m_styles;
    int m_cols = 0;
    int m_fixedCols = 1;
    QColor m_fixedBack = QColor(128, 128, 128);
};
