// zGrid: the program's grid. A tree view over the grouping proxy
// (GridGroupProxy) over the flat table (GridTableModel); the grouping grid
// zGridGroup puts one below its grouping bar, and hosts fill and read it.
//
// Counting, as the hosts count: grid row 0 is the header row, grid rows
// 1 .. Rows()-1 are the data rows, whatever outline is shown; the outline's
// node rows are not grid rows. Columns are counted from 0; the first
// FixedCols() columns (1 by default) are fixed: drawn on the fixed back
// colour and never grouped or moved into by the grouping grid.
//
// Geometry is in pixels of the grid widget: the header row at the top, the
// rows below it; the grid has no frame, so its left edge is the left edge of
// its first column when nothing is scrolled. The grid lays itself out left
// to right.
//
// Repainting switch: SetRedraw(false) stops painting and defers the view's
// catching up with changes (column widths and visibility, the current row)
// until SetRedraw(true), so a regrouping of many rows lays the view out once.
//
// Mouse notifications (MouseDown/MouseMove/MouseUp) are raised for the header
// row and the rows alike, with VB-style codes: button 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x and y in grid pixels.
#pragma once
#include <QColor>
#include <QStringList>
#include <QTreeView>

class GridTableModel;
class GridGroupProxy;
class GridNode;

class zGrid : public QTreeView
{
    Q_OBJECT
public:
    explicit zGrid(QWidget *parent = nullptr);
    ~zGrid() override;

    GridTableModel *Table() const { return m_table; }
    GridGroupProxy *Outline() const { return m_proxy; }

    // ---- shape and texts (grid rows; row 0 is the header row)
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const { return 1; }
    int FixedCols() const;
    void SetFixedCols(int n);
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    // Appends a data row; returns its grid row.
    int AddItem(const QStringList &cells);
    // Replaces every data row at once (fast path for large fills).
    void LoadRows(const QList<QStringList> &rows);
    void SetCellBackColor(int row, int col, const QColor &c);
    void SetCellForeColor(int row, int col, const QColor &c);

    // ---- current row: the grid row of the current data row, -1 when the
    // current row is a node row or there is none.
    int Row() const;
    void SetRow(int gridRow);

    // ---- columns (pixels; edges relative to the grid's left edge)
    double ColLeft(int col) const;
    double ColRight(int col) const;
    double ColWidth(int col) const;
    void SetColWidth(int col, int width);
    // The least width that shows column `col`'s heading whole.
    int HeadingWidth(int col) const;
    bool ColVisible(int col) const;
    void SetColVisible(int col, bool visible);
    // Sort order: 0 none, 1 ascending (up arrow), 2 descending (down arrow).
    int ColSort(int col) const;
    void SetColSort(int col, int order);
    void SetColAlignment(int col, Qt::Alignment a);
    void SetColFont(int col, const QFont &f);
    // Makes a column the grid's editable tick column (see
    // GridTableModel::SetColCheck); the user's flips raise AfterEdit.
    void SetColCheck(int col, bool on);
    // Moves column `from` to index `to`; the columns between shift by one.
    void MoveColumn(int from, int to);

    // ---- under the pointer. RowAt: 0 on the header row, n >= 1 on the
    // n-th displayed row (node or data row), -1 above, below or between no
    // rows; it reads only y. ColAt: the column under x, -1 over none; it
    // reads only x. GridRowAt: the grid row of the data row there, else -1.
    int RowAt(const QPointF &gridPos) const;
    int ColAt(const QPointF &gridPos) const;
    int GridRowAt(const QPointF &gridPos) const;
    // The column whose edge a press at gridPos would drag to resize it (the
    // few pixels about a column's right edge in the header), else -1.
    int ColumnEdgeAt(const QPointF &gridPos) const;
    bool OnColumnEdge(const QPointF &gridPos) const;
    // The row number that stands for the header row (hosts set 0).
    int HeaderRow() const { return m_headerRow; }
    void SetHeaderRow(int row) { m_headerRow = row; }
    // Height of every row and of the header, in pixels.
    double RowHeightDefault() const { return m_rowHeight; }
    void SetRowHeightDefault(double px);

    // ---- repainting switch
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool on);
    // The unit setting; only 3 (pixels) is used.
    int ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode) { m_scaleMode = mode; }

    // ---- outline
    int OutlineCol() const { return m_outlineCol; }
    void SetOutlineCol(int col);
    // The column that shows the outline now: the outline column when the
    // grid is grouped and it is visible, else the first visible column.
    int OutlineColumnShown() const;
    GridNode *RootNode() const;
    // Drops every node row.
    void ClearGrouping();
    // Sorts the data rows (inside the groups, if any) by the sort orders of
    // the columns first .. last (-1, -1: all); the modes all mean "by the
    // columns' own sort orders".
    void Sort(int firstCol, int lastCol, int mode = 3);
    // Adds an outline level: groups by `col`, node rows drawn in `nodeBack`.
    void AddGroupLevel(int col, const QColor &nodeBack);
    // First closing operation of a grouping: node rows show their text from
    // column `col` on, across the row (every node row: firstRow is -1).
    void SetNodeTextColumn(int firstRow, int col);
    // Second closing operation: puts the outline's lines and buttons into
    // column `col` and expands (collapse false) or collapses the nodes of
    // levels up to `level` (-1: every level).
    void ShowOutline(int col, int level, bool collapse, int reserved = 0);

    QColor GridLineColor() const { return m_lineColor; }

Q_SIGNALS:
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    // The grid's own sort of a double-clicked header cell is about to run.
    void BeforeUserSort(int col, int order, bool *cancel);
    // The user is about to resize column `col` by dragging its edge.
    void BeforeUserResize(int col, bool *cancel);
    // A node row was clicked (or Space, Enter, + or - pressed on it).
    void NodeClick(GridNode *node);
    void RowColChange();
    void DblClick();
    void KeyPress(int key);
    // The rows changed shape or a grouped column's text changed, and the
    // outline has not been rebuilt since (ClearGrouping starts a rebuild).
    // Raised once per turn of the event loop, after the changes.
    void Refilled();
    // The user edited the cell at grid row `row`, column `col`.
    void AfterEdit(int row, int col);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    friend class zGridHeader;
    void notifyMouse(int kind, QMouseEvent *e, QWidget *from);
    void headerDoubleClick(QMouseEvent *e);
    bool headerResizeMove(int col);
    void outlineAboutToReset();
    void outlineReset();
    void applyViewState();
    void applyColumn(int col);
    void scheduleRefilled();
    int firstVisibleColumn() const;
    QModelIndex rowIndexAt(const QPointF &gridPos) const;

    GridTableModel *m_table = nullptr;
    GridGroupProxy *m_proxy = nullptr;
    int m_headerRow = 0;
    double m_rowHeight = 17.0;
    bool m_redraw = true;
    int m_scaleMode = 3;
    int m_outlineCol = -1;
    bool m_viewDirty = false;     // the view has to catch up with the table
    bool m_applying = false;
    bool m_refillPending = false;
    bool m_outlineStale = false;  // rows changed since the outline was last rebuilt
    bool m_shapeChanged = false;  // the last reset came from a refill
    int m_savedRow = -1;          // current grid row to restore after a reset
    bool m_rowSaved = false;
    QColor m_lineColor = QColor(192, 192, 192);
};
