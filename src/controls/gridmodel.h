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
#include <QStringView>
#include <algorithm>
#include <memory>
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

// The data rows of a grid, compactly: each row is one run of UTF-16 code
// units holding its cell count, then for every cell its length and its
// characters, and the runs lie one after another in large blocks. A large
// page costs little more than its characters and a few allocations, where
// a text object per cell (or a block per row) would cost several times as
// much memory and time.
//
// Rows are counted from 0 here. A row holds at most the cells it was given;
// the cells beyond them read as empty. A changed row is written anew at the
// end and its old run left unused; the runs are packed again once the unused
// ones outweigh the rows. A view handed out by Cell() is valid until any row
// changes or the rows are dropped.
class GridRows
{
public:
    GridRows() = default;
    // A moved-from object is left without rows.
    GridRows(GridRows &&other) noexcept { *this = std::move(other); }
    GridRows &operator=(GridRows &&other) noexcept;

    int Count() const { return int(m_rows.size()); }
    void Reserve(int rows) { m_rows.reserve(size_t(std::max(rows, 0))); }
    void Clear();
    // Rows appended or dropped at the end; new rows are empty.
    void Resize(int rows);

    QStringView Cell(int row, int col) const;
    int CellCount(int row) const;

    // Building a row at the end: its cells in order, then EndRow().
    void AddCell(QStringView text);
    // A cell of Latin-1 characters (digits and signs).
    void AddCellLatin1(const char *text, int length);
    // A cell of UTF-8 text, decoded as QString::fromUtf8 decodes it.
    void AddCellUtf8(const char *text, int length);
    void EndRow();
    // A whole row at once.
    void AppendRow(const QStringList &cells, int cols);

    // Rewrites one cell of a row (the row grows to hold it).
    void SetCell(int row, int col, QStringView text);
    // Every row keeps at most `cols` cells (in place: nothing is copied).
    void Truncate(int cols);
    // Moves cell `from` of every row to index `to`; the cells between shift by one.
    void MoveCell(int from, int to, int cols);

private:
    static int readLength(const char16_t *&p);
    static size_t runLength(const char16_t *run);
    void addLength(qsizetype length);
    // The row being built written as row `row`'s run.
    void store(size_t row);
    char16_t *allocate(size_t units);
    void pack();

    // A block of runs: small ones from the heap, large ones mapped on
    // their own in huge pages (a large page then costs a fraction of the
    // page faults).
    struct Block
    {
        char16_t *units = nullptr;
        size_t mapped = 0; // bytes mapped; 0: from the heap
        Block(size_t units, bool huge);
        Block(Block &&other) noexcept;
        Block &operator=(Block &&) = delete;
        ~Block();
    };

    std::vector<char16_t *> m_rows;                 // each row's run; null: no cells
    std::vector<Block> m_blocks;
    char16_t *m_free = nullptr;                     // the rest of the last block
    size_t m_room = 0;
    size_t m_used = 0, m_live = 0;                  // units written, units of the rows' runs
    std::vector<char16_t> m_build;                  // the row being built
    int m_cells = 0;                                // its cells so far
};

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
    int Rows() const { return m_data.Count() + 1; }
    void SetRows(int rows);
    int Cols() const { return m_cols; }
    void SetCols(int cols);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);

    // Texts by grid row (0 = header) and column; out of range reads "" and
    // writes nothing.
    QString Text(int row, int col) const;
    // The same without a copy, valid until the row changes (in range only).
    QStringView TextView(int row, int col) const
    {
        return row == 0 ? QStringView(m_header[size_t(col)]) : m_data.Cell(row - 1, col);
    }
    void SetText(int row, int col, const QString &text);
    // Appends a data row; returns its grid row.
    int AddRow(const QStringList &texts);
    // Replaces every data row at once (the header row stays).
    void LoadRows(const QList<QStringList> &rows);
    // The same, taking the rows over.
    void LoadRows(GridRows &&rows);

    // Per-cell colours (an invalid colour clears the cell's own colour).
    void SetCellBackColor(int row, int col, const QColor &c);
    void SetCellForeColor(int row, int col, const QColor &c);
    QColor CellBackColor(int row, int col) const;
    QColor CellForeColor(int row, int col) const;
    // Back colour of the fixed columns' cells (grey 128 by default).
    QColor FixedBackColor() const { return m_fixedBack; }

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
    static bool Tick_Text(QStringView text);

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

    void dropRowStyles();

    std::vector<QString> m_header; // the header row's texts
    GridRows m_data;               // the data rows (grid row r is m_data's row r - 1)
    std::vector<Column> m_columns;
    QHash<quint64, CellStyle> m_styles;
    int m_cols = 0;
    int m_fixedCols = 1;
    QColor m_fixedBack = QColor(128, 128, 128);
};
