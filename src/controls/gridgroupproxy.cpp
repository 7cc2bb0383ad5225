/*
 * Implements the grouping outline over the grid table. resetFlat fills m_order with the grid rows
 * 1 to Rows()-1 and gives the root that whole range. AddGroupLevel stable-sorts each last-level
 * range by cached per-column ranks and splits it into child nodes, while Sort reorders only inside
 * those ranges. rebuildDisplay walks the tree into m_display, the flat list the Qt model serves.
 * Expanding or collapsing a node splices its rows into m_display with insert/remove signals
 * instead of a reset. m_rankCache is dropped whenever table texts, columns or shape change, and
 * the lookup from grid row to displayed row is rebuilt lazily.
 */
#include "controls/gridgroupproxy.h"
#include "controls/gridmodel.h"
#include "core/textfold.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- GridNode

GridNode *GridNode::Child(int i) const
{
    // An out-of-range index, negative included, yields nullptr rather than asserting.
    return i >= 0 && i < ChildCount() ? m_children[size_t(i)].get() : nullptr;
}

int GridNode::Column() const
{
    // Level n maps to m_levelCols[n-1], so the root (level 0), or a node without an owner, reports
    // -1.
    return m_level > 0 && m_owner ? m_owner->LevelColumn(m_level) : -1;
}

QString GridNode::Text(int col) const
{
    // The group value and any text written into the node's own column share m_text. The root's
    // Column() is -1, so every text it holds lives in m_texts.
    if (col >= 0 && col == Column())
        return m_text;
    return m_texts.value(col);
}

void GridNode::SetText(int col, const QString &text)
{
    if (col >= 0 && col == Column())
        m_text = text;
    else
        m_texts.insert(col, text);
}

void GridNode::SetExpanded(bool expanded)
{
    // An unchanged state returns early, so no insert or remove signals are sent for it.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // The root is skipped: its rows are always listed by appendRows whatever its flag says.
    if (m_owner && m_level > 0)
        m_owner->nodeExpandedChanged(this);
}

void GridNode::Reset()
{
    // Only the owned root acts. ClearGrouping is called only when there is something to clear,
    // because it resets the model.
    if (!m_owner || m_level != 0)
        return;
    if (!m_children.empty())
        m_owner->ClearGrouping();
    m_expanded = true;
}

// ---------------------------------------------------------------- helpers

namespace {

// Reads a cell as a number: ASCII, Persian or Arabic-Indic digits, an
// optional sign, a decimal point and group separators.
bool readNumber(const QString &text, double *value)
{
    QString s;
    s.reserve(text.size());
    for (QChar ch : Ascii_Digits(text)) {
        const ushort u = ch.unicode();
        // Drops the ASCII comma, the Arabic thousands separator U+066C and spaces, and turns the
        // Arabic decimal separator U+066B into '.'. For example, "1,234" becomes "1234", which
        // reads as 1234.
        if (u == ',' || u == 0x066C || u == ' ')
            continue;
        else if (u == 0x066B)
            s.append('.');
        else
            s.append(ch);
    }
    // A text made only of separators, such as ",", is not a number.
    if (s.isEmpty())
        return false;
    bool ok = false;
    *value = s.toDouble(&ok);
    return ok && std::isfinite(*value);
}

QCollator &persianCollator()
{
    // A function-local static: the collator is built on first use and shared by every later call.
    static QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    return collator;
}

} // namespace

// ---------------------------------------------------------------- GridGroupProxy

GridGroupProxy::GridGroupProxy(GridTableModel *source, QObject *parent)
    : QAbstractItemModel(parent)
    , m_source(source)
    , m_root(new GridNode)
{
    // The back pointer lets GridNode::SetExpanded and Reset call into the proxy.
    m_root->m_owner = this;
    // Builds the flat order before any signal is connected, so the first view sees every data row.
    resetFlat();
    // Every shape change becomes one model reset. The "about" half opens the reset and the "done"
    // half rebuilds the outline flat.
    auto about = [this] { sourceAboutToChangeShape(); };
    auto done = [this] { sourceChangedShape(); };
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, about);
    connect(source, &QAbstractItemModel::modelReset, this, done);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, about);
    connect(source, &QAbstractItemModel::rowsInserted, this, done);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, about);
    connect(source, &QAbstractItemModel::rowsRemoved, this, done);
    connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, about);
    connect(source, &QAbstractItemModel::columnsInserted, this, done);
    connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, about);
    connect(source, &QAbstractItemModel::columnsRemoved, this, done);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, about);
    connect(source, &QAbstractItemModel::layoutChanged, this, done);
    // A column move opens a reset directly, without m_resetting; sourceColumnsMoved closes it and
    // keeps the outline.
    connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::columnsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int dest) {
                sourceColumnsMoved(start, dest);
            });
    // Cell changes are not forwarded; they only invalidate ranks and may raise GroupedTextChanged.
    connect(source, &QAbstractItemModel::dataChanged, this, &GridGroupProxy::sourceDataChanged);
    // headerData delegates to the table, so its header change signals can be relayed unchanged.
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

GridGroupProxy::~GridGroupProxy() = default;

int GridGroupProxy::LevelColumn(int level) const
{
    return level >= 1 && level <= Levels() ? m_levelCols[size_t(level - 1)] : -1;
}

QColor GridGroupProxy::LevelBackColor(int level) const
{
    return level >= 1 && level <= Levels() ? m_levelBack[size_t(level - 1)] : QColor();
}

void GridGroupProxy::resetFlat()
{
    // Ranks describe the old rows and must not outlive a shape change.
    m_rankCache.clear();
    // Grid row 0 is never a data row. For example, Rows() == 4 gives m_order {1, 2, 3}.
    const int n = m_source->Rows() - 1;
    m_order.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_order[size_t(i)] = i + 1;
    m_levelCols.clear();
    m_levelBack.clear();
    m_root->m_children.clear();
    m_root->m_first = 0;
    m_root->m_count = n;
    m_root->m_expanded = true;
    rebuildDisplay();
}

void GridGroupProxy::sourceAboutToChangeShape()
{
    // The flag keeps beginResetModel to one call per reset, even when both signals of a pair
    // arrive.
    if (!m_resetting) {
        m_resetting = true;
        beginResetModel();
    }
}

void GridGroupProxy::sourceChangedShape()
{
    // The "done" signal can arrive without its "about" signal, so the reset is opened here if
    // needed, keeping begin and end paired.
    if (!m_resetting) {
        m_resetting = true;
        beginResetModel();
    }
    resetFlat();
    endResetModel();
    m_resetting = false;
    Q_EMIT SourceRefilled();
}

void GridGroupProxy::sourceColumnsMoved(int start, int dest)
{
    m_rankCache.clear();
    const int from = start;
    // Qt's dest is the column position before the move. Moving right lands one column earlier:
    // start 2, dest 5 gives to 4.
    const int to = dest > start ? dest - 1 : dest;
    auto mapCol = [from, to](int c) { return Moved_Column_Index(c, from, to); };
    for (int &c : m_levelCols)
        c = mapCol(c);
    if (m_nodeTextCol >= 0)
        m_nodeTextCol = mapCol(m_nodeTextCol);
    // m_text needs no remapping, because a node's own column is read through m_levelCols, which
    // was already remapped.
    for (GridNode *n : AllNodes()) {
        if (n->m_texts.isEmpty())
            continue;
        // The keys themselves change, so the map is rebuilt rather than edited in place.
        QMap<int, QString> moved;
        for (auto it = n->m_texts.cbegin(); it != n->m_texts.cend(); ++it)
            moved.insert(mapCol(it.key()), it.value());
        n->m_texts.swap(moved);
    }
    // Closes the reset opened on columnsAboutToBeMoved.
    endResetModel();
}

void GridGroupProxy::sourceDataChanged(const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles)
{
    // Colours and fonts change no value.
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
        return;
    // Drops cached ranks of the changed columns; the loop stops early once the cache is empty.
    for (int c = tl.column(); c <= br.column() && !m_rankCache.empty(); ++c)
        m_rankCache.erase(c);
    // Only announces the change. Whoever drives the grouping must rebuild it, because the nodes
    // keep their old texts and ranges.
    for (int c : m_levelCols) {
        if (c >= tl.column() && c <= br.column()) {
            Q_EMIT GroupedTextChanged();
            return;
        }
    }
}

void GridGroupProxy::collectLeaves(GridNode *n, std::vector<GridNode *> &out) const
{
    // The last level holds the data ranges. With nothing grouped Levels() is 0, so the root itself
    // is the only leaf.
    if (n->m_level == Levels()) {
        out.push_back(n);
        return;
    }
    for (auto &c : n->m_children)
        collectLeaves(c.get(), out);
}

std::vector<GridNode *> GridGroupProxy::AllNodes() const
{
    std::vector<GridNode *> out;
    // Depth-first walk with an explicit stack. Children are pushed in reverse, so the first child
    // pops first and parents come before their children.
    std::vector<GridNode *> stack{m_root.get()};
    while (!stack.empty()) {
        GridNode *n = stack.back();
        stack.pop_back();
        if (n != m_root.get())
            out.push_back(n);
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

// The rows shown below node `n` (not `n` itself) when it is expanded.
void GridGroupProxy::appendRows(const GridNode *n, std::vector<Entry> &out) const
{
    if (n->m_level == Levels()) {
        // A last-level node contributes its slice of m_order, as entries with no node.
        for (int i = 0; i < n->m_count; ++i)
            out.push_back({nullptr, m_order[size_t(n->m_first + i)]});
        return;
    }
    for (const auto &c : n->m_children) {
        // A child's node row is always listed; its own rows only when that child is expanded.
        out.push_back({c.get(), 0});
        if (c->m_expanded)
            appendRows(c.get(), out);
    }
}

void GridGroupProxy::rebuildDisplay()
{
    m_display.clear();
    m_display.reserve(m_order.size() + 16);
    appendRows(m_root.get(), m_display);
    // The grid-row lookup is rebuilt on the next DisplayRowOfGridRow call, not here.
    m_displayOfRowValid = false;
}

bool GridGroupProxy::nodeShown(const GridNode *node) const
{
    // Walks the ancestors up to, but not including, the root; any collapsed ancestor hides the
    // node.
    for (const GridNode *p = node->m_parent; p && p != m_root.get(); p = p->m_parent)
        if (!p->m_expanded)
            return false;
    return true;
}

void GridGroupProxy::nodeExpandedChanged(GridNode *node)
{
    // A hidden node's rows are not in m_display, so there is nothing to splice.
    if (!nodeShown(node))
        return;
    const int at = DisplayRowOfNode(node);
    if (at < 0)
        return;
    std::vector<Entry> rows;
    // appendRows lists the rows below the node regardless of the node's own flag, so collapsing
    // removes exactly the count that expanding inserted. For example, 2 children, the first
    // expanded with 3 data rows, give 5 rows at at+1 to at+5.
    appendRows(node, rows);
    if (rows.empty())
        return;
    const int first = at + 1, last = at + int(rows.size());
    if (node->m_expanded) {
        beginInsertRows(QModelIndex(), first, last);
        m_display.insert(m_display.begin() + first, rows.begin(), rows.end());
        m_displayOfRowValid = false;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), first, last);
        m_display.erase(m_display.begin() + first, m_display.begin() + last + 1);
        m_displayOfRowValid = false;
        endRemoveRows();
    }
}

// Rank of every grid row's text in column `col`: equal texts share a rank,
// different texts never do; empty texts come first. Kept until the table
// changes.
const std::vector<int> &GridGroupProxy::ranks(int col) const
{
    auto cached = m_rankCache.find(col);
    if (cached != m_rankCache.end())
        return cached->second;
    const int rows = m_source->Rows();
    // Index 0 stays rank 0; row 0 is never ranked because it is not a data row.
    std::vector<int> rank(static_cast<size_t>(rows), 0);
    // the views stay valid: nothing changes the table meanwhile
    QHash<QStringView, int> ids;
    std::vector<QStringView> uniq;
    std::vector<int> idOfRow(static_cast<size_t>(rows), 0);
    // Distinct texts get ids in order of first appearance, so the expensive comparisons below run
    // once per distinct value.
    for (int r = 1; r < rows; ++r) {
        const QStringView t = m_source->TextView(r, col);
        auto it = ids.find(t);
        if (it == ids.end()) {
            it = ids.insert(t, int(uniq.size()));
            uniq.push_back(t);
        }
        idOfRow[size_t(r)] = it.value();
    }
    const int u = int(uniq.size());
    std::vector<double> num(static_cast<size_t>(u), 0.0);
    std::vector<char> empty(static_cast<size_t>(u), 0);
    // The column is numeric only if every non-empty distinct text reads as a number. The first
    // failure switches the whole column to collation and stops reading further texts.
    bool numeric = true;
    for (int i = 0; i < u; ++i) {
        empty[size_t(i)] = uniq[size_t(i)].trimmed().isEmpty();
        if (numeric && !empty[size_t(i)])
            numeric = readNumber(uniq[size_t(i)].toString(), &num[size_t(i)]);
    }
    std::vector<int> perm(static_cast<size_t>(u));
    for (int i = 0; i < u; ++i)
        perm[size_t(i)] = i;
    // The exact code-unit comparison separates texts that compare equal as numbers or by
    // collation, such as "1" and "1.0", so distinct texts never share a rank.
    auto tieBreak = [&](int a, int b) { return uniq[size_t(a)].compare(uniq[size_t(b)], Qt::CaseSensitive) < 0; };
    if (numeric) {
        std::sort(perm.begin(), perm.end(), [&](int a, int b) {
            if (empty[size_t(a)] != empty[size_t(b)])
                return bool(empty[size_t(a)]);
            // Example: distinct texts "10", "9" and "" rank "" = 0, "9" = 1, "10" = 2.
            if (!empty[size_t(a)] && num[size_t(a)] != num[size_t(b)])
                return num[size_t(a)] < num[size_t(b)];
            return tieBreak(a, b);
        });
    } else {
        // Collation keys once per distinct text, then cheap comparisons.
        QCollator &coll = persianCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(u));
        for (int i = 0; i < u; ++i)
            keys.push_back(coll.sortKey(uniq[size_t(i)].toString()));
        std::sort(perm.begin(), perm.end(), [&](int a, int b) {
            if (empty[size_t(a)] != empty[size_t(b)])
                return bool(empty[size_t(a)]);
            if (!empty[size_t(a)]) {
                const int c = keys[size_t(a)].compare(keys[size_t(b)]);
                if (c != 0)
                    return c < 0;
            }
            return tieBreak(a, b);
        });
    }
    // perm lists ids in sorted order; inverting it gives each id its rank.
    std::vector<int> rankOfId(static_cast<size_t>(u));
    for (int i = 0; i < u; ++i)
        rankOfId[size_t(perm[size_t(i)])] = i;
    for (int r = 1; r < rows; ++r)
        rank[size_t(r)] = rankOfId[size_t(idOfRow[size_t(r)])];
    // The returned reference points into the unordered_map, whose elements stay put when other
    // columns are inserted later.
    return m_rankCache.emplace(col, std::move(rank)).first->second;
}

void GridGroupProxy::ClearGrouping()
{
    // m_order is kept, so the rows stay in their last grouped and sorted order while the root
    // covers all of them.
    beginResetModel();
    m_levelCols.clear();
    m_levelBack.clear();
    m_root->m_children.clear();
    m_root->m_first = 0;
    m_root->m_count = int(m_order.size());
    rebuildDisplay();
    endResetModel();
}

void GridGroupProxy::Sort(int firstCol, int lastCol)
{
    const int cols = m_source->Cols();
    // If either bound is negative, all columns are used.
    if (firstCol < 0 || lastCol < 0) {
        firstCol = 0;
        lastCol = cols - 1;
    }
    if (firstCol > lastCol)
        std::swap(firstCol, lastCol);
    struct Key
    {
        const std::vector<int> *rank;
        bool desc;
    };
    std::vector<Key> keys;
    for (int c = std::max(firstCol, 0); c <= lastCol && c < cols; ++c) {
        const int order = m_source->ColumnAt(c).sortOrder;
        // Sort order 1 is ascending and 2 descending; any other value leaves the column out.
        if (order == 1 || order == 2)
            keys.push_back({&ranks(c), order == 2});
    }
    // Returns without a model reset when there is nothing to sort.
    if (keys.empty() || m_order.empty())
        return;
    beginResetModel();
    // Compares key by key, lower column first. It returns false when all keys are equal, so
    // stable_sort keeps the previous order.
    auto less = [&keys](int a, int b) {
        for (const Key &k : keys) {
            const int ra = (*k.rank)[size_t(a)], rb = (*k.rank)[size_t(b)];
            if (ra != rb)
                return k.desc ? ra > rb : ra < rb;
        }
        return false;
    };
    std::vector<GridNode *> leaves;
    collectLeaves(m_root.get(), leaves);
    // Each leaf's range is sorted separately, so every node still covers the same contiguous
    // range.
    for (GridNode *leaf : leaves)
        std::stable_sort(m_order.begin() + leaf->m_first, m_order.begin() + leaf->m_first + leaf->m_count, less);
    rebuildDisplay();
    endResetModel();
}

void GridGroupProxy::AddGroupLevel(int col, const QColor &back)
{
    if (col < 0 || col >= m_source->Cols())
        return;
    beginResetModel();
    // Fetched after beginResetModel. The reference stays valid, as noted in ranks.
    const std::vector<int> &rank = ranks(col);
    const bool desc = m_source->ColumnAt(col).sortOrder == 2;
    auto less = [&rank, desc](int a, int b) {
        return desc ? rank[size_t(a)] > rank[size_t(b)] : rank[size_t(a)] < rank[size_t(b)];
    };
    std::vector<GridNode *> leaves;
    collectLeaves(m_root.get(), leaves);
    // Computed before m_levelCols grows, so collectLeaves above found the nodes of the previous
    // last level.
    const int level = Levels() + 1;
    for (GridNode *leaf : leaves) {
        auto begin = m_order.begin() + leaf->m_first;
        std::stable_sort(begin, begin + leaf->m_count, less);
        int start = leaf->m_first;
        const int stop = leaf->m_first + leaf->m_count;
        // Each run of equal rank becomes one node. Because distinct texts never share a rank, each
        // node stands for exactly one text. For example, rows [5, 2, 7] with texts B, A, B sort to
        // [2, 5, 7] and give node A (count 1) and node B (count 2).
        while (start < stop) {
            const int r0 = rank[size_t(m_order[size_t(start)])];
            int next = start + 1;
            while (next < stop && rank[size_t(m_order[size_t(next)])] == r0)
                ++next;
            auto node = std::make_unique<GridNode>();
            node->m_owner = this;
            node->m_parent = leaf;
            node->m_level = level;
            node->m_first = start;
            node->m_count = next - start;
            // The group text comes from the run's first row; every row in the run has the same
            // text.
            node->m_text = m_source->Text(m_order[size_t(start)], col);
            leaf->m_children.push_back(std::move(node));
            start = next;
        }
    }
    m_levelCols.push_back(col);
    m_levelBack.push_back(back);
    rebuildDisplay();
    endResetModel();
}

GridNode *GridGroupProxy::NodeAt(int displayRow) const
{
    return displayRow >= 0 && displayRow < DisplayRows() ? m_display[size_t(displayRow)].node : nullptr;
}

GridNode *GridGroupProxy::NodeOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return NodeAt(index.row());
}

int GridGroupProxy::GridRowAt(int displayRow) const
{
    // Node rows and out-of-range rows give -1.
    if (displayRow < 0 || displayRow >= DisplayRows() || m_display[size_t(displayRow)].node)
        return -1;
    return m_display[size_t(displayRow)].gridRow;
}

int GridGroupProxy::GridRowOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    return GridRowAt(index.row());
}

int GridGroupProxy::DisplayRowOfGridRow(int gridRow) const
{
    // Grid row 0 and anything outside the table give -1.
    if (gridRow < 1 || gridRow >= m_source->Rows())
        return -1;
    if (!m_displayOfRowValid) {
        // Rows under collapsed nodes stay -1 in the rebuilt lookup.
        m_displayOfRow.assign(size_t(m_source->Rows()), -1);
        for (int i = 0; i < DisplayRows(); ++i) {
            const Entry &e = m_display[size_t(i)];
            if (!e.node && e.gridRow > 0 && e.gridRow < m_source->Rows())
                m_displayOfRow[size_t(e.gridRow)] = i;
        }
        m_displayOfRowValid = true;
    }
    return m_displayOfRow[size_t(gridRow)];
}

int GridGroupProxy::DisplayRowOfNode(const GridNode *node) const
{
    if (!node)
        return -1;
    // A linear scan of the displayed rows; node rows have no lookup table.
    for (int i = 0; i < DisplayRows(); ++i)
        if (m_display[size_t(i)].node == node)
            return i;
    return -1;
}

QModelIndex GridGroupProxy::IndexOfGridRow(int gridRow, int column) const
{
    const int r = DisplayRowOfGridRow(gridRow);
    return r < 0 ? QModelIndex() : index(r, column);
}

QModelIndex GridGroupProxy::index(int row, int column, const QModelIndex &parent) const
{
    // The model is flat: any valid parent has no rows.
    if (parent.isValid() || row < 0 || row >= DisplayRows() || column < 0 || column >= m_source->Cols())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex GridGroupProxy::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int GridGroupProxy::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DisplayRows();
}

int GridGroupProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source->Cols();
}

bool GridGroupProxy::hasChildren(const QModelIndex &parent) const
{
    // Only the invisible root has children.
    return !parent.isValid() && DisplayRows() > 0;
}

QVariant GridGroupProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= DisplayRows())
        return QVariant();
    const int col = index.column();
    const Entry &e = m_display[size_t(index.row())];
    if (GridNode *n = e.node) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            // A node row's text: its own column first, then texts written with SetText, then the
            // node text column, which repeats the group value.
            const int own = LevelColumn(n->m_level);
            if (col == own)
                return n->m_text;
            auto it = n->m_texts.constFind(col);
            if (it != n->m_texts.cend())
                return it.value();
            if (col == m_nodeTextCol)
                return n->m_text;
            return QVariant();
        }
        case Qt::BackgroundRole:
            // Background is the only styling a node row has; every other role is empty.
            return LevelBackColor(n->m_level);
        default:
            return QVariant();
        }
    }
    // Grid rows count from 1 while the table model's rows count from 0, so grid row r is model row
    // r-1.
    return m_source->data(m_source->index(e.gridRow - 1, col), role);
}

QVariant GridGroupProxy::headerData(int section, Qt::Orientation o, int role) const
{
    return m_source->headerData(section, o, role);
}

Qt::ItemFlags GridGroupProxy::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Data rows take the table's own flags. Node rows are selectable but never editable through
    // the table.
    if (index.row() < DisplayRows() && !m_display[size_t(index.row())].node)
        return m_source->flags(m_source->index(m_display[size_t(index.row())].gridRow - 1, index.column()));
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool GridGroupProxy::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= DisplayRows())
        return false;
    const Entry &e = m_display[size_t(index.row())];
    // Node rows accept no edits, so setData fails for them.
    if (e.node)
        return false;
    return m_source->setData(m_source->index(e.gridRow - 1, index.column()), value, role);
}
