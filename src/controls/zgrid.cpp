/*
 * Shows a grid of text cells as a tree view over GridGroupProxy, which groups the rows of a
 * GridTableModel under outline nodes. The table model holds the cells and each column's width,
 * visibility, sort order and alignment; applyColumn and applyViewState copy those settings onto
 * the header, and user resizes are written back to the model. With redraw off (SetRedraw(false)),
 * column changes and the current row are only noted and are applied when redraw comes back on.
 * Group-node rows are painted by drawRow, and mouse and key events are re-raised as
 * MouseDown/Move/Up, NodeClick, DblClick and KeyPress in grid coordinates.
 */
#include "controls/zgrid.h"
#include "controls/gridgroupproxy.h"
#include "controls/gridmodel.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyledItemDelegate>
#include <QTimer>
#include <cmath>

namespace {

// A single button as a number: left 1, right 2, middle 4, any other 0.
int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The held buttons as a bit mask: left and right together give 3.
int vbButtons(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// Shift 1, Ctrl 2, Alt 4, combined: Ctrl+Shift gives 3.
int vbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Every row is as high as the grid's default row height; in a grouped grid
// the data rows' cells of the outline column are indented by their depth.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(zGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Every row takes the grid's default height, rounded, matching the uniform row heights the
        // view is set to.
        s.setHeight(int(std::lround(m_grid->RowHeightDefault())));
        return s;
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int levels = m_grid->Outline()->Levels();
        // Without grouping, and in every column but the outline column, cells are drawn as usual.
        if (levels == 0 || index.column() != m_grid->OutlineColumnShown()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QStyle *style = opt.widget ? opt.widget->style() : m_grid->style();
        // The background is drawn first over the whole cell with the text left out; the item is
        // then drawn again, shifted right by the indentation times the levels and with no brush,
        // so the indented strip still gets its background. With indentation 12 and two levels the
        // text starts 24 pixels in.
        QStyleOptionViewItem back = opt;
        back.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &back, painter, opt.widget);
        opt.rect.setLeft(opt.rect.left() + m_grid->indentation() * levels);
        opt.backgroundBrush = Qt::NoBrush;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

protected:
    // The columns keep the grid's order; a cell's text reads right to left
    // ("1ماهه", not "ماهه 1"), standing where the column's alignment puts it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Right-to-left text with AlignAbsolute keeps a left-aligned column on the left instead of
        // mirroring it.
        option->direction = Qt::RightToLeft;
        option->displayAlignment |= Qt::AlignAbsolute;
    }

private:
    zGrid *m_grid;
};

} // namespace

// The header row: reports its mouse events to the grid, draws the sort
// arrows, and is as high as a row.
class zGridHeader : public QHeaderView
{
public:
    explicit zGridHeader(zGrid *grid)
        : QHeaderView(Qt::Horizontal, grid)
        , m_grid(grid)
    {
    }
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        s.setHeight(int(std::lround(m_grid->RowHeightDefault())));
        return s;
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // Only a left press on a column edge records that column for resizing; any other press
        // clears it to -1.
        m_resizeCol = e->button() == Qt::LeftButton ? m_grid->ColumnEdgeAt(viewport()->mapTo(m_grid, e->position())) : -1;
        m_grid->notifyMouse(0, e, viewport());
        QHeaderView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        m_grid->notifyMouse(1, e, viewport());
        // While an edge is being dragged, each move asks the grid first; a cancelled
        // BeforeUserResize swallows the move, so the base header never resizes the section.
        if (m_resizeCol >= 0 && (e->buttons() & Qt::LeftButton) && !m_grid->headerResizeMove(m_resizeCol))
            return;
        QHeaderView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_resizeCol = -1;
        m_grid->notifyMouse(2, e, viewport());
        QHeaderView::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        // The base header never sees double-clicks; the grid uses them to sort.
        m_grid->headerDoubleClick(e);
    }
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        // The base painter state is restored before the arrow so its pen and brush do not carry
        // over.
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        const int order = m_grid->ColSort(logicalIndex);
        // Only sort orders 1 and 2 get an arrow, and only in sections at least 16 pixels wide.
        if ((order != 1 && order != 2) || rect.width() < 16)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The arrow sits 8 pixels in from the section's right edge; order 1 points up, order 2
        // down.
        const int cx = rect.right() - 8, cy = rect.center().y();
        QPolygon tri;
        if (order == 1)
            tri << QPoint(cx - 3, cy + 2) << QPoint(cx + 3, cy + 2) << QPoint(cx, cy - 2);
        else
            tri << QPoint(cx - 3, cy - 2) << QPoint(cx + 3, cy - 2) << QPoint(cx, cy + 2);
        painter->setPen(palette().color(QPalette::Dark));
        painter->setBrush(palette().color(QPalette::Mid));
        painter->drawPolygon(tri);
        painter->restore();
    }

private:
    zGrid *m_grid;
    int m_resizeCol = -1;
};

zGrid::zGrid(QWidget *parent)
    : QTreeView(parent)
    , m_table(new GridTableModel(this))
    , m_proxy(new GridGroupProxy(m_table, this))
{
    setLayoutDirection(Qt::LeftToRight);
    setFrameShape(QFrame::NoFrame);
    QFont f(QStringLiteral("Traffic"));
    f.setPointSizeF(9.75);
    setFont(f);
    // Rows are at least 17 pixels high, else the font's height plus 3.
    m_rowHeight = std::max(17.0, double(QFontMetrics(f).height() + 3));
    setHeader(new zGridHeader(this));
    header()->setSectionsMovable(false);
    // Header clicks do nothing here; sorting by the user goes through the double-click handler
    // only.
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    // Minimum size 0 lets a column be set to width 0.
    header()->setMinimumSectionSize(0);
    setItemDelegate(new GridDelegate(this));
    setUniformRowHeights(true);
    // The view never expands or collapses items itself; group nodes are reported through
    // NodeClick.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setIndentation(12);
    setSortingEnabled(false);
    setModel(m_proxy);

    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, &zGrid::outlineAboutToReset);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &zGrid::outlineReset);
    // Refills and changes of grouped text only mark the outline stale; scheduleRefilled turns a
    // burst of them into a single Refilled.
    connect(m_proxy, &GridGroupProxy::SourceRefilled, this, [this] {
        m_outlineStale = true;
        scheduleRefilled();
    });
    connect(m_proxy, &GridGroupProxy::GroupedTextChanged, this, [this] {
        m_outlineStale = true;
        scheduleRefilled();
    });
    // Cell and heading changes only need a repaint; they do not go through the proxy.
    connect(m_table, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    connect(m_table, &QAbstractItemModel::headerDataChanged, header()->viewport(), qOverload<>(&QWidget::update));
    connect(m_table, &GridTableModel::ColumnChanged, this, &zGrid::applyColumn);
    connect(m_table, &GridTableModel::CellEdited, this, &zGrid::AfterEdit);
    // A user resize writes the width back to the model. It is skipped while m_applying is set,
    // because the grid itself is resizing then, and for hidden sections, whose size is not the
    // column's width.
    connect(header(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!m_applying && col >= 0 && col < Cols() && !header()->isSectionHidden(col))
            m_table->SetColWidth(col, size);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Q_EMIT RowColChange(); });

    // A new grid starts with 20 columns.
    SetCols(20);
}

zGrid::~zGrid() = default;

// ---------------------------------------------------------------- shape

int zGrid::Rows() const { return m_table->Rows(); }
void zGrid::SetRows(int rows) { m_table->SetRows(rows); }
int zGrid::Cols() const { return m_table->Cols(); }
void zGrid::SetCols(int cols) { m_table->SetCols(cols); }
int zGrid::FixedCols() const { return m_table->FixedCols(); }
void zGrid::SetFixedCols(int n) { m_table->SetFixedCols(n); }
QString zGrid::TextMatrix(int row, int col) const { return m_table->Text(row, col); }
void zGrid::SetTextMatrix(int row, int col, const QString &text) { m_table->SetText(row, col, text); }
int zGrid::AddItem(const QStringList &cells) { return m_table->AddRow(cells); }
void zGrid::LoadRows(const QList<QStringList> &rows) { m_table->LoadRows(rows); }
void zGrid::SetCellBackColor(int row, int col, const QColor &c) { m_table->SetCellBackColor(row, col, c); }
void zGrid::SetCellForeColor(int row, int col, const QColor &c) { m_table->SetCellForeColor(row, col, c); }

// ---------------------------------------------------------------- current row

int zGrid::Row() const
{
    // The current index as the grid row number the proxy gives it.
    return m_proxy->GridRowOf(currentIndex());
}

void zGrid::SetRow(int gridRow)
{
    // While redraw is off and column changes are pending, the row is only remembered;
    // applyViewState selects it once redraw is back on.
    if (!m_redraw && m_viewDirty) {
        m_savedRow = gridRow;
        m_rowSaved = true;
        return;
    }
    // The index is taken in the first visible column, or in column 0 when none is visible.
    const QModelIndex idx = m_proxy->IndexOfGridRow(gridRow, std::max(firstVisibleColumn(), 0));
    if (idx.isValid())
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---------------------------------------------------------------- columns

double zGrid::ColLeft(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    // The section's viewport position plus the header's offset gives the column's left edge in
    // grid coordinates; outside 0..Cols()-1 the result is 0.
    return header()->sectionViewportPosition(col) + header()->x();
}

double zGrid::ColRight(int col) const
{
    return ColLeft(col) + ColWidth(col);
}

double zGrid::ColWidth(int col) const
{
    return col >= 0 && col < Cols() ? m_table->ColumnAt(col).width : 0;
}

void zGrid::SetColWidth(int col, int width) { m_table->SetColWidth(col, width); }

int zGrid::HeadingWidth(int col) const
{
    const QString text = m_table->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty())
        return 0;
    header()->ensurePolished();
    // The heading's text width plus the header margins on both sides and 4 pixels; an empty
    // heading is 0 wide.
    return header()->fontMetrics().horizontalAdvance(text) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header()) + 4;
}

bool zGrid::ColVisible(int col) const
{
    return col >= 0 && col < Cols() && m_table->ColumnAt(col).visible;
}

void zGrid::SetColVisible(int col, bool visible) { m_table->SetColVisible(col, visible); }

int zGrid::ColSort(int col) const
{
    return col >= 0 && col < Cols() ? m_table->ColumnAt(col).sortOrder : 0;
}

void zGrid::SetColSort(int col, int order) { m_table->SetColSort(col, order); }
void zGrid::SetColAlignment(int col, Qt::Alignment a) { m_table->SetColAlignment(col, a); }
void zGrid::SetColFont(int col, const QFont &f) { m_table->SetColFont(col, f); }
void zGrid::SetColCheck(int col, bool on) { m_table->SetColCheck(col, on); }

void zGrid::MoveColumn(int from, int to)
{
    if (from < 0 || from >= Cols() || to < 0 || to >= Cols() || from == to)
        return;
    // The outline column moves with the column it stands on.
    auto mapCol = [from, to](int c) { return Moved_Column_Index(c, from, to); };
    if (m_outlineCol >= 0)
        m_outlineCol = mapCol(m_outlineCol);
    m_table->MoveColumn(from, to);
}

void zGrid::applyColumn(int col)
{
    if (col < 0 || col >= Cols())
        return;
    // With redraw off only a flag is set; applyViewState later reapplies every column.
    if (!m_redraw) {
        m_viewDirty = true;
        return;
    }
    const bool was = m_applying;
    m_applying = true;
    const GridTableModel::Column &c = m_table->ColumnAt(col);
    // A hidden section is always resized, as its header size may no longer be the column's width.
    if (header()->sectionSize(col) != c.width || header()->isSectionHidden(col))
        header()->resizeSection(col, c.width);
    setColumnHidden(col, !c.visible);
    // The previous flag is restored rather than cleared, so a call made inside another apply
    // leaves it set.
    m_applying = was;
    header()->viewport()->update();
    viewport()->update();
}

int zGrid::firstVisibleColumn() const
{
    // Columns are walked in display order; the logical index of the first one not hidden is
    // returned, or -1 when all are hidden.
    for (int v = 0; v < header()->count(); ++v) {
        const int log = header()->logicalIndex(v);
        if (!header()->isSectionHidden(log))
            return log;
    }
    return -1;
}

// ---------------------------------------------------------------- pointer

int zGrid::RowAt(const QPointF &p) const
{
    // Outside the grid gives -1, the header band gives 0, and a body row gives its index's row
    // plus one.
    if (p.y() < 0 || p.y() >= height())
        return -1;
    const int hh = header()->isHidden() ? 0 : header()->height();
    if (p.y() < hh)
        return 0;
    const QModelIndex idx = rowIndexAt(p);
    return idx.isValid() ? idx.row() + 1 : -1;
}

// The index of the displayed row at height p.y() (any x), in a visible column.
QModelIndex zGrid::rowIndexAt(const QPointF &p) const
{
    // The y position is turned into viewport coordinates; a point outside the viewport finds no
    // row.
    const int vy = int(std::floor(p.y())) - viewport()->y();
    if (vy < 0 || vy >= viewport()->height())
        return QModelIndex();
    const int col = firstVisibleColumn();
    if (col < 0)
        return QModelIndex();
    // Probing one pixel inside the first visible column finds the row whatever p.x() is.
    return indexAt(QPoint(columnViewportPosition(col) + 1, vy));
}

int zGrid::ColAt(const QPointF &p) const
{
    // Outside the header's width gives -1.
    const int x = int(std::floor(p.x())) - header()->x();
    if (x < 0 || x >= header()->width())
        return -1;
    return header()->logicalIndexAt(x);
}

int zGrid::GridRowAt(const QPointF &p) const
{
    return m_proxy->GridRowOf(rowIndexAt(p));
}

int zGrid::ColumnEdgeAt(const QPointF &p) const
{
    // Edges are found only in the header band.
    const int hh = header()->isHidden() ? 0 : header()->height();
    if (p.y() < 0 || p.y() >= hh)
        return -1;
    const int x = int(std::floor(p.x())) - header()->x();
    const int visual = header()->visualIndexAt(x);
    if (visual < 0)
        return -1;
    const int log = header()->logicalIndex(visual);
    const int pos = header()->sectionViewportPosition(log);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header());
    // With a grip margin of 4 and a section 50 wide at 100, x above 146 is this column's right
    // edge and x below 104 is the left edge, which belongs to the visible column before it.
    if (x > pos + header()->sectionSize(log) - grip)
        return log;
    if (x < pos + grip) {
        // The left edge of a column is the right edge of the visible one before it.
        for (int v = visual - 1; v >= 0; --v)
            if (!header()->isSectionHidden(header()->logicalIndex(v)))
                return header()->logicalIndex(v);
    }
    return -1;
}

bool zGrid::OnColumnEdge(const QPointF &p) const
{
    return ColumnEdgeAt(p) >= 0;
}

void zGrid::SetRowHeightDefault(double px)
{
    // Non-positive heights and the current height are ignored.
    if (px <= 0 || px == m_rowHeight)
        return;
    m_rowHeight = px;
    // The header height, the scroll range and the row layout all depend on the row height, so all
    // three are redone.
    updateGeometries();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// ---------------------------------------------------------------- repainting switch

void zGrid::SetRedraw(bool on)
{
    // Repeating the current state does nothing; turning redraw off only stops updates.
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (!on) {
        setUpdatesEnabled(false);
        return;
    }
    // Pending column settings and the current row are applied before updates are turned back on,
    // so the catch-up shows in one repaint.
    applyViewState();
    setUpdatesEnabled(true);
    viewport()->update();
    header()->viewport()->update();
}

void zGrid::outlineAboutToReset()
{
    // A row already remembered, for example by SetRow while redraw was off, is kept in preference
    // to the current one.
    if (!m_rowSaved) {
        m_savedRow = Row();
        m_rowSaved = true;
    }
}

void zGrid::outlineReset()
{
    m_viewDirty = true;
    // After a refill the old current row number names another row.
    if (m_proxy->Refilling())
        m_shapeChanged = true;
    // With redraw off the catch-up waits for SetRedraw(true).
    if (m_redraw)
        applyViewState();
}

// Brings the view in line with the table after changes made with the
// repainting off or after a reset of the outline: column widths and
// visibility, and the current row.
void zGrid::applyViewState()
{
    // With no pending changes the remembered row is dropped and the current row stays as it is.
    if (!m_viewDirty) {
        m_rowSaved = false;
        return;
    }
    m_viewDirty = false;
    m_applying = true;
    for (int c = 0; c < Cols(); ++c) {
        const GridTableModel::Column &col = m_table->ColumnAt(c);
        header()->resizeSection(c, col.width);
        setColumnHidden(c, !col.visible);
    }
    m_applying = false;
    // The row is restored only when one was remembered, no refill came between and it is 1 or
    // more; a row of 0 is never selected here.
    const bool restore = m_rowSaved && !m_shapeChanged && m_savedRow >= 1;
    const int row = m_savedRow;
    m_rowSaved = false;
    m_shapeChanged = false;
    if (restore)
        SetRow(row);
}

void zGrid::scheduleRefilled()
{
    // A zero-delay timer joins every signal of one event-loop pass into a single check.
    if (m_refillPending)
        return;
    m_refillPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refillPending = false;
        // Refilled is raised only if the outline is still stale when the timer fires;
        // ClearGrouping in the meantime cancels it.
        if (m_outlineStale) {
            m_outlineStale = false;
            Q_EMIT Refilled();
        }
    });
}

// ---------------------------------------------------------------- outline

void zGrid::SetOutlineCol(int col)
{
    m_outlineCol = col;
    viewport()->update();
}

int zGrid::OutlineColumnShown() const
{
    // The chosen outline column is used only while the grid is grouped and that column exists and
    // is visible; otherwise the first visible column is used.
    if (m_proxy->Levels() > 0 && m_outlineCol >= 0 && m_outlineCol < Cols() && ColVisible(m_outlineCol))
        return m_outlineCol;
    return firstVisibleColumn();
}

GridNode *zGrid::RootNode() const
{
    return m_proxy->Root();
}

void zGrid::ClearGrouping()
{
    // The outline is being rebuilt: a pending refill needs no regrouping.
    m_outlineStale = false;
    m_proxy->ClearGrouping();
}

void zGrid::Sort(int firstCol, int lastCol, int)
{
    // The third argument is not used.
    m_proxy->Sort(firstCol, lastCol);
    viewport()->update();
}

void zGrid::AddGroupLevel(int col, const QColor &nodeBack)
{
    m_proxy->AddGroupLevel(col, nodeBack);
}

void zGrid::SetNodeTextColumn(int, int col)
{
    // The first argument is not used; the column applies to the nodes of every level.
    m_proxy->SetNodeTextColumn(col);
    viewport()->update();
}

void zGrid::ShowOutline(int col, int level, bool collapse, int)
{
    SetOutlineCol(col);
    // A negative level affects every node; otherwise only nodes at that level or above it: level 1
    // with collapse folds the top nodes and leaves deeper ones as they are.
    for (GridNode *n : m_proxy->AllNodes())
        if (level < 0 || n->Level() <= level)
            n->SetExpanded(!collapse);
}

// ---------------------------------------------------------------- painting

void zGrid::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int y = option.rect.y(), h = option.rect.height();
    GridNode *node = m_proxy->NodeOf(index);
    // A data row is drawn by the base view, then grid lines: one down the right edge of each
    // visible column and one along the bottom as far as the rightmost of them.
    if (!node) {
        QTreeView::drawRow(painter, option, index);
        painter->save();
        painter->setPen(m_lineColor);
        int right = 0;
        for (int v = 0; v < header()->count(); ++v) {
            const int log = header()->logicalIndex(v);
            if (header()->isSectionHidden(log))
                continue;
            const int x = header()->sectionViewportPosition(log) + header()->sectionSize(log) - 1;
            painter->drawLine(x, y, x, y + h - 1);
            right = std::max(right, x);
        }
        painter->drawLine(0, y + h - 1, right, y + h - 1);
        painter->restore();
        return;
    }
    painter->save();
    const QRect rowRect(0, y, viewport()->width(), h);
    // A node row is filled with its level's colour, or the button colour when the level has none,
    // or the highlight while it is selected.
    QColor back = m_proxy->LevelBackColor(node->Level());
    if (!back.isValid())
        back = palette().color(QPalette::Button);
    const bool selected = selectionModel()->isSelected(index);
    painter->fillRect(rowRect, selected ? palette().color(QPalette::Highlight) : back);
    const int oc = OutlineColumnShown();
    const int left = oc >= 0 ? columnViewportPosition(oc) : 0;
    const int indent = indentation();
    QStyleOption branch;
    branch.initFrom(this);
    // The expand indicator stands one indent per level above the first, starting from the outline
    // column's left edge; the text starts after a full indent per level plus 2 pixels. With indent
    // 12, level 2 and the outline column at 0, the indicator covers 12 to 24 and the text starts
    // at 26.
    branch.rect = QRect(left + indent * (node->Level() - 1), y, indent, h);
    branch.state = QStyle::State_Item | QStyle::State_Children | QStyle::State_Enabled;
    if (node->Expanded())
        branch.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
    // The node's text comes from the proxy's node text column when one is set, else from the
    // node's own column.
    const int ncol = m_proxy->NodeTextColumn() >= 0 ? m_proxy->NodeTextColumn() : node->Column();
    const QString text = m_proxy->data(index.sibling(index.row(), std::max(ncol, 0))).toString();
    QFont f = font();
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    const int textLeft = left + indent * node->Level() + 2;
    const QRect textRect(textLeft, y, std::max(0, rowRect.right() - textLeft), h);
    // Right-to-left text with AlignAbsolute still starts at textLeft, and text that is too long is
    // cut off with an ellipsis.
    painter->setLayoutDirection(Qt::RightToLeft);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute,
                      QFontMetrics(f).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->setPen(m_lineColor);
    painter->drawLine(0, y + h - 1, rowRect.right(), y + h - 1);
    painter->restore();
}

// ---------------------------------------------------------------- mouse and keys

void zGrid::notifyMouse(int kind, QMouseEvent *e, QWidget *from)
{
    // Positions are mapped into grid coordinates, so header and body events report the same
    // coordinates.
    const QPointF p = from->mapTo(this, e->position());
    const int shift = vbShift(e->modifiers());
    switch (kind) {
    // Kind 0 is a press, 1 a move, and anything else a release; a move reports every held button,
    // a press or release only the one that changed.
    case 0: Q_EMIT MouseDown(vbButton(e->button()), shift, p.x(), p.y()); break;
    case 1: Q_EMIT MouseMove(vbButtons(e->buttons()), shift, p.x(), p.y()); break;
    default: Q_EMIT MouseUp(vbButton(e->button()), shift, p.x(), p.y()); break;
    }
}

void zGrid::headerDoubleClick(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF p = header()->viewport()->mapTo(this, e->position());
    // A double-click on a column edge is left alone, so only clicks on a heading's body sort.
    if (OnColumnEdge(p))
        return;
    const int col = ColAt(p);
    if (col < 0)
        return;
    // Order 1 toggles to 2; any other order, 0 among them, becomes 1.
    const int order = ColSort(col) == 1 ? 2 : 1;
    bool cancel = false;
    // A handler that sets cancel stops the sort before the column's order is changed.
    Q_EMIT BeforeUserSort(col, order, &cancel);
    if (cancel)
        return;
    SetColSort(col, order);
    Sort(col, col, 3);
}

bool zGrid::headerResizeMove(int col)
{
    bool cancel = false;
    Q_EMIT BeforeUserResize(col, &cancel);
    return !cancel;
}

void zGrid::mousePressEvent(QMouseEvent *e)
{
    notifyMouse(0, e, viewport());
    if (e->button() == Qt::LeftButton) {
        // The base class handles the press first, so the node's row is current when NodeClick is
        // raised.
        if (GridNode *node = m_proxy->NodeOf(indexAt(e->position().toPoint()))) {
            QTreeView::mousePressEvent(e);
            Q_EMIT NodeClick(node);
            return;
        }
    }
    QTreeView::mousePressEvent(e);
}

void zGrid::mouseMoveEvent(QMouseEvent *e)
{
    notifyMouse(1, e, viewport());
    QTreeView::mouseMoveEvent(e);
}

void zGrid::mouseReleaseEvent(QMouseEvent *e)
{
    notifyMouse(2, e, viewport());
    QTreeView::mouseReleaseEvent(e);
}

void zGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTreeView::mouseDoubleClickEvent(e);
    // DblClick is raised only for a left double-click on a data row, never on a group node.
    if (e->button() == Qt::LeftButton && !m_proxy->NodeOf(indexAt(e->position().toPoint())))
        Q_EMIT DblClick();
}

void zGrid::keyPressEvent(QKeyEvent *e)
{
    // KeyPress is raised for every key, with its key code, before any handling.
    Q_EMIT KeyPress(e->key());
    if (GridNode *node = m_proxy->NodeOf(currentIndex())) {
        const int k = e->key();
        // On a node row, Space and Enter always toggle, "+" only a collapsed node and "-" only an
        // expanded one; these keys are reported as NodeClick and never reach the view.
        const bool toggle = k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter
                            || (k == Qt::Key_Plus && !node->Expanded())
                            || (k == Qt::Key_Minus && node->Expanded());
        if (toggle) {
            Q_EMIT NodeClick(node);
            e->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(e);
}
