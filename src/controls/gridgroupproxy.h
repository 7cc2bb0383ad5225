// The grouping proxy of the program's grid: turns the flat table
// (GridTableModel) into an outline whose node rows stand for the values of
// the grouped columns, one outline level per grouped column.
//
// The outline is a tree of GridNode: the root (level 0) holds the level-1
// nodes, a level-n node the level-n+1 nodes, and a node of the last level
// (or the root when nothing is grouped) holds data rows. The data rows are
// kept as one order of the table's grid rows; every node covers one
// contiguous range of that order, so regrouping sorts and splits ranges and
// never copies texts.
//
// As a Qt model the proxy is a flat list of the displayed rows, as a grid
// shows an outline: each node row followed, when the node is expanded, by
// its child nodes or its data rows. Expanding or collapsing a node inserts or
// removes its rows. (A flat list keeps views fast with many nodes: item
// views track expanded tree items in hashes that degrade badly when one
// parent has tens of thousands of children.)
//
// Sorting uses the columns' sort orders kept in the table (0 none,
// 1 ascending, 2 descending); texts that all read as numbers (Persian and
// Arabic-Indic digits and group separators allowed) compare as numbers,
// other texts by Persian collation; empty texts come first. Equal values
// keep their previous order.
//
// A change of the table's shape (rows or columns added or removed, a reset)
// drops the grouping at once and shows the rows flat in table order, so the
// outline never points at rows that are gone; SourceRefilled() announces it.
// A column move keeps the outline and follows the column. A text change in a
// grouped column announces GroupedTextChanged(); whoever drives the grouping
// rebuilds the outline. Cell changes are not forwarded as dataChanged (the
// grid repaints on the table's own signal), which keeps large fills fast.
#pragma once
#include <QAbstractItemModel>
#include <QColor>
#include <QMap>
#include <memory>
#include <unordered_map>
#include <vector>

class GridTableModel;
class GridGroupProxy;

// One node of the outline. Nodes belong to their proxy and live until the
// next change of the grouping.
class GridNode
{
public:
    int Level() const { return m_level; }
    GridNode *Parent() const { return m_parent; }
    // Child nodes (none for a node of the last level: it holds data rows).
    int ChildCount() const { return int(m_children.size()); }
    GridNode *Child(int i) const;
    // Data rows below this node, at any depth.
    int RowCount() const { return m_count; }
    // The column this node groups by (-1 for the root).
    int Column() const;
    // The node's text in a column: in its own column the group value (or what
    // was written there), elsewhere what was written there, else "".
    QString Text(int col) const;
    void SetText(int col, const QString &text);
    bool Expanded() const { return m_expanded; }
    // Shows or hides the node's rows.
    void SetExpanded(bool expanded);
    // The root's operation after the grouping was cleared: drops every child
    // node and marks the root expanded.
    void Reset();

private:
    friend class GridGroupProxy;
    GridGroupProxy *m_owner = nullptr;
    GridNode *m_parent = nullptr;
    int m_level = 0;
    int m_first = 0; // range of the proxy's row order
    int m_count = 0;
    bool m_expanded = true;
    QString m_text;
    QMap<int, QString> m_texts; // texts written in other columns
    std::vector<std::unique_ptr<GridNode>> m_children;
};

class GridGroupProxy : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit GridGroupProxy(GridTableModel *source, QObject *parent = nullptr);
    ~GridGroupProxy() override;

    GridTableModel *Source() const { return m_source; }
    GridNode *Root() const { return m_root.get(); }
    int Levels() const { return int(m_levelCols.size()); }
    int LevelColumn(int level) const; // level 1 .. Levels()
    QColor LevelBackColor(int level) const;

    // Drops every node row; the data rows stay in their current order.
    void ClearGrouping();
    // Sorts the data rows inside every group of the last level by the sort
    // orders of the columns first .. last (-1, -1: all columns), the column
    // with the lower index first; columns without a sort order are skipped.
    void Sort(int firstCol, int lastCol);
    // Groups the rows of every group of the last level by `col` (ascending
    // unless the column's sort order is 2), adding one level of node rows
    // drawn in `back`; the new nodes are expanded.
    void AddGroupLevel(int col, const QColor &back);
    // The column in which node rows show their text (-1: their own column).
    int NodeTextColumn() const { return m_nodeTextCol; }
    void SetNodeTextColumn(int col) { m_nodeTextCol = col; }

    // Displayed rows (model rows) and the outline.
    int DisplayRows() const { return int(m_display.size()); }
    GridNode *NodeOf(const QModelIndex &index) const;
    GridNode *NodeAt(int displayRow) const;
    int GridRowOf(const QModelIndex &index) const; // -1 for node rows
    int GridRowAt(int displayRow) const;           // -1 for node rows
    // The displayed row of a grid row or node, -1 when hidden under a
    // collapsed node.
    int DisplayRowOfGridRow(int gridRow) const;
    int DisplayRowOfNode(const GridNode *node) const;
    QModelIndex IndexOfGridRow(int gridRow, int column = 0) const;
    // The data rows (grid rows) in outline order, collapsed ones included.
    const std::vector<int> &RowOrder() const { return m_order; }
    // Every node of the outline, parents before children.
    std::vector<GridNode *> AllNodes() const;
    // True while the outline is reset because the table changed shape.
    bool Refilling() const { return m_resetting; }

    // QAbstractItemModel: a flat list.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A data row's cell is written in the table; node rows take nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The table changed shape: the outline is flat again, in table order.
    void SourceRefilled();
    // A text in a grouped column changed: the outline may be stale.
    void GroupedTextChanged();

private:
    friend class GridNode;
    struct Entry
    {
        GridNode *node; // a node row, or nullptr for a data row
        int gridRow;    // the data row's grid row
    };
    void sourceAboutToChangeShape();
    void sourceChangedShape();
    void sourceDataChanged(const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles);
    void sourceColumnsMoved(int start, int dest);
    void resetFlat();
    void collectLeaves(GridNode *n, std::vector<GridNode *> &out) const;
    void appendRows(const GridNode *n, std::vector<Entry> &out) const;
    void rebuildDisplay();
    void nodeExpandedChanged(GridNode *node);
    bool nodeShown(const GridNode *node) const;
    const std::vector<int> &ranks(int col) const;

    GridTableModel *m_source;
    std::unique_ptr<GridNode> m_root;
    std::vector<int> m_order;        // grid rows of the data rows, in outline order
    std::vector<Entry> m_display;    // the displayed rows
    std::vector<int> m_levelCols;    // column of each level
    std::vector<QColor> m_levelBack; // node back colour of each level
    int m_nodeTextCol = -1;
    bool m_resetting = false;
    mutable std::vector<int> m_displayOfRow; // grid row -> displayed row, built on demand
    mutable bool m_displayOfRowValid = false;
    mutable std::unordered_map<int, std::vector<int>> m_rankCache; // column -> rank per grid row
};
