/*
 * A grouping control: a framed widget whose bar surface holds a zGrid below a strip of chips, one
 * chip per grouped column, laid out as a staircase. A column is grouped by dragging its header
 * cell up into the strip or by GroupCol. It is ungrouped by dragging its chip back over the grid
 * or by UnGroupCol. Each change ends in layoutBar, which places the grid and chips, records the
 * frames and connector lines that paintBar draws, and with regroupRows rebuilds the outline in
 * regroup. Chip order by level is m_chipList, the chips are keyed by index in m_chips, and
 * m_chipHides says whether a chip hides its column. Drags share m_armed, m_dragging, m_moved,
 * m_headerChip and m_dragChip, and a refill that arrives mid-drag waits for endDrag.
 */
#include "controls/zgridgroup.h"
#include "controls/zgrid.h"
#include "controls/gridgroupproxy.h"
#include "controls/gridmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <cmath>

namespace {

// The arrow strip: an 8 x 8 cell per arrow, 'B' the etched outline's dark
// pixels (upper and left sides), 'W' its light pixels (lower and right
// sides); every other pixel is transparent.
const char *const kArrowUp[8] = {
    "...BW...",
    "...BW...",
    "..B..W..",
    "..B..W..",
    ".B....W.",
    ".B....W.",
    "BWWWWWWW",
    "........",
};
const char *const kArrowDown[8] = {
    "BBBBBBBW",
    "B.....W.",
    ".B....W.",
    ".B...W..",
    "..B..W..",
    "..B.W...",
    "...BW...",
    "........",
};

} // namespace

// The bar's surface: draws the hint text, the chips' frames and the
// connector lines that the last layout left.
class zGridGroupBar : public QWidget
{
public:
    explicit zGridGroupBar(zGridGroup *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The bar keeps no layout of its own; it paints whatever the owner's last layoutBar
        // recorded.
        m_owner->paintBar(p);
    }

private:
    zGridGroup *m_owner;
};

// ---------------------------------------------------------------- chip

zGridGroupChip::zGridGroupChip(zGridGroup *owner, int index, QWidget *parent)
    : QWidget(parent)
    , m_owner(owner)
    , m_index(index)
{
    // Click focus lets Escape reach keyPressEvent while a bar chip is dragged; a chip pulled from
    // the header is given focus explicitly in gridMouseMove.
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills the whole rect before drawing, so no background erase is needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The name follows the chip index, e.g. chip 3 is "picGroup_3".
    setObjectName(QStringLiteral("picGroup_%1").arg(index));
}

bool zGridGroupChip::PressedLook() const
{
    // Only a chip just pulled from the header that has not yet passed the 2-pixel move threshold
    // looks pressed; bar chips and moved chips draw raised.
    return m_owner->m_dragChip == this && m_owner->m_dragging && m_owner->m_headerChip && !m_owner->m_moved;
}

QString zGridGroupChip::Text() const
{
    // The chip reads the grid's header row at each paint, so a heading change shows once the
    // headerDataChanged connection repaints the chips.
    return m_owner->m_grid->TextMatrix(0, m_column);
}

void zGridGroupChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int W = width(), H = height();
    p.fillRect(rect(), palette().color(QPalette::Button));
    QPoint origin;
    if (!PressedLook()) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = QRect(0, 0, W, H);
        opt.state |= QStyle::State_Raised;
        opt.state &= ~QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
        // The text starts at (5, 3) on the raised face and one pixel lower and righter, (6, 4), on
        // the sunken one, so it appears pushed in.
        origin = QPoint(5, 3);
    } else {
        // A sunken outer edge over (0, 0)-(W + 1, H + 1): its lower and right
        // lines fall outside the chip.
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, W, 0);
        p.drawLine(0, 0, 0, H);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, H, W, H);
        p.drawLine(W, 0, W, H);
        origin = QPoint(6, 4);
    }
    const QString text = Text();
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    const QFontMetrics fm(font());
    // The rect is 2 pixels wider than the text and clipping is off, so a chip narrower than its
    // heading still draws the whole text over its edge.
    p.drawText(QRect(origin.x(), origin.y(), fm.horizontalAdvance(text) + 2, fm.height()), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextDontClip,
               text);
    // The sort arrow sits 11 pixels past the text's end: a 40-pixel heading puts the 8 x 8 arrow
    // at x 51..58, y 6..13.
    const int w = text.isEmpty() ? 0 : fm.horizontalAdvance(text);
    const int order = m_owner->m_grid->ColSort(m_column);
    // ColSort 1 picks the up strip, 2 the down strip; 0 draws no arrow.
    const char *const *arrow = order == 1 ? kArrowUp : order == 2 ? kArrowDown : nullptr;
    if (!arrow)
        return;
    // The strip's dark pixels take the button-shadow colour and its light
    // pixels the 3D-highlight colour, read at each painting.
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const int ax = w + 11, ay = 6;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const char c = arrow[y][x];
            if (c == 'B')
                p.setPen(shadow);
            else if (c == 'W')
                p.setPen(light);
            else
                continue;
            p.drawPoint(ax + x, ay + y);
        }
    }
}

void zGridGroupChip::mousePressEvent(QMouseEvent *e)
{
    m_owner->chipMouseDown(this, e);
}

void zGridGroupChip::mouseMoveEvent(QMouseEvent *e)
{
    m_owner->chipMouseMove(this, e);
}

void zGridGroupChip::mouseReleaseEvent(QMouseEvent *e)
{
    m_owner->chipMouseUp(this, e);
}

void zGridGroupChip::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double click comes here instead of mousePressEvent, so it toggles the
    // sort once more; the release that follows finds no drag and does nothing.
    if (e->button() == Qt::LeftButton)
        m_owner->chipClick(this);
}

void zGridGroupChip::keyPressEvent(QKeyEvent *e)
{
    // Escape is handled only while this chip is the one being dragged; otherwise the key goes on
    // to the base class.
    if (e->key() == Qt::Key_Escape && m_owner->m_dragging && m_owner->m_dragChip == this) {
        m_owner->chipEsc(this);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- control

zGridGroup::zGridGroup(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("zGridGroup"));
    // Left-to-right matches the grid, and the staircase and caption positions are computed from
    // the left edge.
    setLayoutDirection(Qt::LeftToRight);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    m_caption = DefaultCaption();

    m_bar = new zGridGroupBar(this);
    m_bar->setObjectName(QStringLiteral("bar"));
    m_bar->setBackgroundRole(QPalette::Button);
    m_bar->setAutoFillBackground(true);
    // The bar's caption font is bold at 12 points, and the point size is set back as a whole
    // number.
    QFont barFont(QStringLiteral("Traffic"));
    barFont.setPointSizeF(12);
    barFont.setBold(true);
    barFont.setPointSize(int(std::lround(barFont.pointSizeF())));
    m_bar->setFont(barFont);

    // The grid is a child of the bar, so its geometry and the chips' geometry share the bar's
    // coordinates; layoutBar puts the grid at x 0, below the chips.
    m_grid = new zGrid(m_bar);
    m_grid->setObjectName(QStringLiteral("itgGroup"));
    m_grid->SetScaleMode(3);

    connect(m_grid, &zGrid::MouseDown, this, &zGridGroup::gridMouseDown);
    connect(m_grid, &zGrid::MouseMove, this, &zGridGroup::gridMouseMove);
    connect(m_grid, &zGrid::MouseUp, this, &zGridGroup::gridMouseUp);
    // The grid's own header sort is always cancelled; a header press here becomes a drag, or a
    // sort toggle in dropHeaderChip.
    connect(m_grid, &zGrid::BeforeUserSort, this, [](int, int, bool *cancel) { *cancel = true; });
    // Column resizing is refused only while a chip pulled from the header is being dragged.
    connect(m_grid, &zGrid::BeforeUserResize, this, [this](int, bool *cancel) {
        if (m_dragging && m_headerChip)
            *cancel = true;
    });
    // A click on a node row flips that node between expanded and collapsed.
    connect(m_grid, &zGrid::NodeClick, this, [](GridNode *node) { node->SetExpanded(!node->Expanded()); });
    connect(m_grid, &zGrid::Refilled, this, &zGridGroup::refilled);
    connect(m_grid->Table(), &QAbstractItemModel::headerDataChanged, this, [this] {
        for (zGridGroupChip *chip : std::as_const(m_chips))
            chip->update();
    });

    // The first size sets off resizeEvent, which lays the bar out.
    resize(320, 240);
}

zGridGroup::~zGridGroup()
{
    // A chip destroyed along with the control while it holds the pointer grab releases it first.
    if (m_dragChip && QWidget::mouseGrabber() == m_dragChip)
        m_dragChip->releaseMouse();
}

QString zGridGroup::DefaultCaption()
{
    // Used when no caption is set; WriteProperties leaves out a caption equal to it.
    return QStringLiteral("براي گروهبندي ستون را به اينجا بكشيد");
}

int zGridGroup::Round(double v)
{
    // nearbyint follows the current rounding mode, round-half-to-even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    return int(std::nearbyint(v));
}

// ---------------------------------------------------------------- properties

void zGridGroup::SetCaption(const QString &caption)
{
    // Setting the same caption again does nothing. The layout is redone only while no column is
    // grouped, because the caption is drawn only then.
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (GroupCount() == 0)
        layoutBar(false);
    Q_EMIT PropertyChanged(QStringLiteral("Caption"));
}

void zGridGroup::SetHeadersInNodeRows(bool on)
{
    if (on == m_headersInNodeRows)
        return;
    m_headersInNodeRows = on;
    // Only a grouped grid needs a rebuild; regroup turns redraw back on at its end, pairing with
    // the SetRedraw(false) here.
    if (GroupCount() > 0) {
        m_grid->SetRedraw(false);
        regroup();
    }
    Q_EMIT PropertyChanged(QStringLiteral("HeadersInNodeRows"));
}

void zGridGroup::Setz_Col_Visible(bool on)
{
    // The setting is read only when a header chip is dropped into the bar (dropHeaderChip);
    // columns already grouped keep their state.
    m_colVisible = on;
    Q_EMIT PropertyChanged(QStringLiteral("z_Col_Visible"));
}

void zGridGroup::ReadProperties(const QVariantMap &stored)
{
    // Keys match without regard to case, and the first match in the map's key order wins; a
    // missing key yields an invalid QVariant, so its property falls back to the default rather
    // than keeping its current value.
    auto get = [&stored](const QString &name) -> QVariant {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    const QVariant caption = get(QStringLiteral("Caption"));
    const QVariant headers = get(QStringLiteral("HeadersInNodeRows"));
    const QVariant visible = get(QStringLiteral("z_Col_Visible"));
    m_caption = caption.isValid() ? caption.toString() : DefaultCaption();
    m_headersInNodeRows = headers.isValid() ? headers.toBool() : false;
    m_colVisible = visible.isValid() ? visible.toBool() : false;
    // Redoes the layout only; a change in HeadersInNodeRows is not applied to an existing outline
    // here.
    layoutBar(false);
}

QVariantMap zGridGroup::WriteProperties() const
{
    QVariantMap out;
    // Only values that differ from the defaults are stored; ReadProperties supplies the defaults
    // for absent keys, so the pair round-trips.
    if (m_caption != DefaultCaption())
        out.insert(QStringLiteral("Caption"), m_caption);
    if (m_headersInNodeRows)
        out.insert(QStringLiteral("HeadersInNodeRows"), true);
    if (m_colVisible)
        out.insert(QStringLiteral("z_Col_Visible"), true);
    return out;
}

// ---------------------------------------------------------------- methods

bool zGridGroup::fail(long number, const char *text)
{
    // Records the error and returns false, so callers can write return fail(...); a successful
    // GroupCol or UnGroupCol clears m_error.
    m_error.Number = number;
    m_error.Description = QString::fromLatin1(text);
    return false;
}

QList<int> zGridGroup::GroupColumns() const
{
    QList<int> cols;
    // The columns come out in level order: level 1 first.
    for (int idx : m_chipList)
        cols.append(m_chips.value(idx)->Column());
    return cols;
}

zGridGroupChip *zGridGroup::ChipAt(int level) const
{
    // Levels count from 1; any level outside 1..GroupCount() gives null.
    if (level < 1 || level > m_chipList.size())
        return nullptr;
    return m_chips.value(m_chipList[level - 1]);
}

int zGridGroup::nextChipIndex() const
{
    // Indexes grow past the highest key in use: with chips 1..3, removing 2 makes the next index
    // 4, while removing 3 lets 3 be reused.
    return m_chips.isEmpty() ? 1 : m_chips.lastKey() + 1;
}

zGridGroupChip *zGridGroup::newChip(int col)
{
    const int idx = nextChipIndex();
    auto *chip = new zGridGroupChip(this, idx, m_bar);
    m_chips.insert(idx, chip);
    m_chipList.append(idx);
    // A new chip hides its column by default; a drop from the header overwrites this with
    // !m_colVisible.
    m_chipHides.insert(idx, true);
    chip->setFont(m_grid->font());
    // Height is row height + 4; the width stays at least 1 until the caller sizes it to the
    // column.
    chip->resize(std::max(chip->width(), 1), Round(m_grid->RowHeightDefault() + 4));
    chip->SetColumn(col);
    return chip;
}

void zGridGroup::removeChip(int index)
{
    // Removes the chip from all three containers and, if it is the dragged chip, clears the drag
    // state. deleteLater keeps a chip that is removed inside its own event handler alive until
    // that handler returns.
    m_chipList.removeOne(index);
    m_chipHides.remove(index);
    zGridGroupChip *chip = m_chips.take(index);
    if (!chip)
        return;
    if (chip == m_dragChip) {
        if (QWidget::mouseGrabber() == chip)
            chip->releaseMouse();
        m_dragChip = nullptr;
        m_dragging = false;
        m_moved = false;
        m_headerChip = false;
    }
    chip->hide();
    chip->deleteLater();
}

void zGridGroup::columnMove(int a, int b)
{
    // After the grid moves the column, the chips' column numbers follow the shift. Moving 2 to 5
    // turns a chip on column 4 into 3. Moving 5 to 2 turns chips on 2..4 into 3..5.
    if (a == b)
        return;
    m_grid->MoveColumn(a, b);
    for (int idx : std::as_const(m_chipList)) {
        zGridGroupChip *chip = m_chips.value(idx);
        const int c = chip->Column();
        if (a < b && c >= a + 1 && c <= b)
            chip->SetColumn(c - 1);
        else if (b < a && c >= b && c <= a - 1)
            chip->SetColumn(c + 1);
    }
}

bool zGridGroup::GroupCol(int Col)
{
    // Checks run in order: range, then whether the column is already hidden (reported as grouped),
    // then whether there are data rows, then whether one ungrouped non-fixed column would remain.
    // With 5 columns and 1 fixed, three groups fit; a fourth fails since 5 - 1 - 1 = 3 <= 3.
    if (Col > m_grid->Cols() - 1 || Col < m_grid->FixedCols())
        return fail(ERR_ZGG_SUBSCRIPT, "Subscript out of range");
    if (!m_grid->ColVisible(Col))
        return fail(ERR_ZGG_ALREADY_GROUPED, "Column has already been grouped");
    if (m_grid->Rows() == m_grid->FixedRows())
        return fail(ERR_ZGG_NO_ROWS, "No rows to group");
    if (m_grid->Cols() - m_grid->FixedCols() - 1 <= GroupCount())
        return fail(ERR_ZGG_NO_COLUMN, "No column to group");
    m_error = zGridGroupError();
    zGridGroupChip *chip = newChip(Col);
    chip->show();
    chip->raise();
    m_grid->SetRedraw(false);
    // The chip is one pixel wider than the column, read before the column is hidden.
    chip->resize(Round(m_grid->ColWidth(Col)) + 1, chip->height());
    // An unsorted column is given ascending order so its groups come out in order.
    if (m_grid->ColSort(Col) == 0)
        m_grid->SetColSort(Col, 1);
    m_grid->SetColVisible(Col, false);
    layoutBar(true);
    return true;
}

bool zGridGroup::UnGroupCol(int Col)
{
    // The first chip on the column is the one removed.
    int found = -1;
    for (int idx : std::as_const(m_chipList)) {
        if (m_chips.value(idx)->Column() == Col) {
            found = idx;
            break;
        }
    }
    if (found < 0)
        return fail(ERR_ZGG_NOT_GROUPED, "Column is not grouped");
    m_error = zGridGroupError();
    m_grid->SetRedraw(false);
    // The column is shown again before its chip goes; layoutBar(true) then regroups and turns
    // redraw back on.
    m_grid->SetColVisible(Col, true);
    removeChip(found);
    layoutBar(true);
    return true;
}

void zGridGroup::ClearGroups()
{
    if (GroupCount() <= 0)
        return;
    m_grid->SetRedraw(false);
    // The list is copied because removeChip edits m_chipList.
    const QList<int> chips = m_chipList;
    for (int idx : chips) {
        m_grid->SetColVisible(m_chips.value(idx)->Column(), true);
        removeChip(idx);
    }
    layoutBar(true);
}

void zGridGroup::Update()
{
    layoutBar(false);
}

void zGridGroup::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    // The bar fills the inside of the 1-pixel box frame.
    m_bar->setGeometry(contentsRect());
    layoutBar(false);
}

// ---------------------------------------------------------------- layout and regrouping

void zGridGroup::layoutBar(bool regroupRows)
{
    // h is the chip height. With row height 17, h = 21: no groups gives max(42, round(31.5) = 32)
    // = 42; two groups give round(52.5) = 52; three give 63.
    const int h = Round(m_grid->RowHeightDefault()) + 4;
    const int n = GroupCount();
    const int barHeight = Max(2 * h, Round(h / 2.0 * (n + 3)));
    // Redraw stays off until the end of this method, or until regroup finishes.
    m_grid->SetRedraw(false);
    m_grid->setGeometry(0, barHeight, m_bar->width(), std::max(0, m_bar->height() - barHeight));
    m_barHeight = barHeight;

    m_frames.clear();
    m_lines.clear();
    m_showCaption = n == 0;
    // The caption's top-left corner sits at (lead + h/2, h/2).
    m_captionPos = QPointF(m_lead + h / 2.0, h / 2.0);
    // Staircase: each chip is h/2 below the previous one and starts h/2 past its right edge. With
    // h 21, lead 0 and an 80-pixel chip at (10, 10), the next chip is at (round(100.5) = 100,
    // round(20.5) = 20).
    int x = m_lead + Round(h / 2.0), y = Round(h / 2.0);
    const int d = Round(2.0 * h / 3.0);
    for (int i = 0; i < n; ++i) {
        zGridGroupChip *chip = m_chips.value(m_chipList[i]);
        chip->setFont(m_grid->font());
        const int H = Round(m_grid->RowHeightDefault() + 4);
        chip->setGeometry(x, y, chip->width(), H);
        const int W = chip->width();
        m_frames.append(QRect(x, y, W, H));
        y = Round(h / 2.0 + y);
        x = Round(h / 2.0 + W + x);
        if (i < n - 1) {
            // Between chips, a horizontal line runs at the next chip's y + d + 2 from its left
            // edge h pixels leftwards, then a vertical line rises to y + h/2 - 2. With h 21: d 14,
            // the horizontal is at y + 16 and the vertical ends at y + 8.5.
            m_lines.append(QLineF(x, y + d + 2, x - h, y + d + 2));
            m_lines.append(QLineF(x - h, y + d + 2, x - h, y + h / 2.0 - 2));
        }
    }
    m_bar->update();
    // regroup turns redraw back on itself.
    if (regroupRows)
        regroup();
    else
        m_grid->SetRedraw(true);
    // The chips are repainted so their sort arrows follow the current orders.
    for (int idx : std::as_const(m_chipList))
        m_chips.value(idx)->update();
}

void zGridGroup::regroup()
{
    // The outline is rebuilt from scratch, and every data row is sorted by its columns' own orders
    // before the levels are added in chip order, level 1 first.
    m_grid->ClearGrouping();
    m_grid->RootNode()->Reset();
    m_grid->Sort(-1, -1, 3);
    const QColor face = palette().color(QPalette::Button);
    const int n = GroupCount();
    for (int i = 1; i <= n; ++i) {
        const int c = m_chips.value(m_chipList[i - 1])->Column();
        m_grid->AddGroupLevel(c, face);
        // With headers in node rows, level i's node texts get "heading: " in front. The walk
        // descends only through nodes shallower than i and stops at level i, so each node is
        // prefixed once, for its own level.
        if (m_headersInNodeRows) {
            const QString prefix = m_grid->TextMatrix(0, c) + QStringLiteral(": ");
            std::vector<GridNode *> walk{m_grid->RootNode()};
            while (!walk.empty()) {
                GridNode *node = walk.back();
                walk.pop_back();
                if (node->Level() == i) {
                    node->SetText(c, prefix + node->Text(c));
                    continue;
                }
                if (node->Level() < i)
                    for (int k = 0; k < node->ChildCount(); ++k)
                        walk.push_back(node->Child(k));
            }
        }
    }
    if (n > 0) {
        int outline = -1;
        // The outline goes into the first visible non-fixed column; with none visible, the outline
        // column is set to -1 and no outline is shown.
        for (int c = m_grid->FixedCols(); c < m_grid->Cols(); ++c) {
            if (m_grid->ColVisible(c)) {
                outline = c;
                break;
            }
        }
        m_grid->SetOutlineCol(outline);
        if (outline != -1) {
            m_grid->SetNodeTextColumn(-1, outline);
            m_grid->ShowOutline(outline, -1, false, 0);
        }
    }
    // OnUpdate is raised while redraw is still off.
    Q_EMIT OnUpdate();
    m_grid->SetRedraw(true);
}

void zGridGroup::SetLead(int pixels)
{
    // A negative lead counts as 0; an unchanged value skips the layout.
    pixels = std::max(0, pixels);
    if (pixels == m_lead)
        return;
    m_lead = pixels;
    layoutBar(false);
}

QRect zGridGroup::CaptionRect() const
{
    // The rect is empty while any column is grouped; otherwise it is the same rect that paintBar
    // draws the caption in.
    if (!m_showCaption)
        return QRect();
    const QFontMetricsF fm(m_bar->font());
    return QRectF(m_captionPos, QSizeF(fm.horizontalAdvance(m_caption) + 1, fm.height())).toAlignedRect();
}

void zGridGroup::paintBar(QPainter &p)
{
    if (m_showCaption) {
        // The bar's white text was made for a darker button face than this
        // platform's: a text too close to the bar's back colour is drawn in
        // the button text colour instead.
        const QColor back = m_bar->palette().color(m_bar->backgroundRole());
        // Lightness runs 0..255. White text (255) on a back of lightness 200 differs by 55, which
        // is under 96, so the button text colour is used.
        p.setPen(qAbs(m_foreColor.lightness() - back.lightness()) < 96 ? m_bar->palette().color(QPalette::ButtonText)
                                                                         : m_foreColor);
        p.setFont(m_bar->font());
        // The text's top-left corner at the caption place, whatever its direction.
        const QFontMetricsF fm(m_bar->font());
        p.drawText(QRectF(m_captionPos, QSizeF(fm.horizontalAdvance(m_caption) + 1, fm.height())),
                   Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextDontClip, m_caption);
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    for (const QRect &r : std::as_const(m_frames))
        p.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    for (const QLineF &l : std::as_const(m_lines))
        p.drawLine(l);
}

// A refill of the grid: keep the chips and regroup the new rows by them.
void zGridGroup::refilled()
{
    // During an armed press or a drag the regroup waits; endDrag schedules it again.
    if (m_dragging || m_armed) {
        m_regroupAfterDrag = true;
        return;
    }
    m_regroupAfterDrag = false;
    if (GroupCount() == 0)
        return;
    const QList<int> chips = m_chipList;
    for (int idx : chips) {
        const int c = m_chips.value(idx)->Column();
        // Chips whose column no longer lies in the non-fixed range of the refilled grid are
        // dropped.
        if (c < m_grid->FixedCols() || c >= m_grid->Cols())
            removeChip(idx);
    }
    m_grid->SetRedraw(false);
    // Each remaining chip whose hide flag is set (true when unknown) hides its column again before
    // the rows are regrouped.
    for (int idx : std::as_const(m_chipList))
        if (m_chipHides.value(idx, true))
            m_grid->SetColVisible(m_chips.value(idx)->Column(), false);
    layoutBar(true);
}

// ---------------------------------------------------------------- dragging

void zGridGroup::gridMouseDown(int button, int, double x, double y)
{
    // Disarming first means a stale arm from an earlier press never carries over. Arming needs all
    // of these: a left press on the header row off any column edge, data rows, room for another
    // group, a non-fixed column, and no cancel from the host.
    m_armed = false;
    if (button != 1 || m_dragging)
        return;
    const QPointF p(x, y);
    if (m_grid->RowAt(p) != m_grid->HeaderRow() || m_grid->OnColumnEdge(p))
        return;
    if (m_grid->Rows() == m_grid->FixedRows())
        return;
    if (m_grid->Cols() - m_grid->FixedCols() - 1 <= GroupCount())
        return;
    m_dragCol = m_grid->ColAt(p);
    if (m_dragCol == -1 || m_dragCol < m_grid->FixedCols())
        return;
    bool cancel = false;
    Q_EMIT BeforeUserGroup(m_dragCol, &cancel);
    if (cancel)
        return;
    // The grid sits at x 0 in the bar, so the column's left edge serves as the chip's bar x and
    // the grid's top as its y. The grab offsets are the press point inside that future chip.
    m_homeX = Round(m_grid->ColLeft(m_dragCol));
    m_homeY = Round(m_grid->y());
    m_grabX = Round(x - m_homeX);
    m_grabY = Round(y);
    m_armed = true;
}

void zGridGroup::gridMouseMove(int, int, double, double)
{
    if (!m_armed)
        return;
    // The first move after arming creates the chip over the header cell and grabs the pointer, so
    // later moves and the release go to the chip handlers instead of the grid.
    zGridGroupChip *chip = newChip(m_dragCol);
    m_headerChip = true;
    chip->move(m_homeX, m_homeY);
    chip->resize(Round(m_grid->ColWidth(m_dragCol)) + 1, chip->height());
    chip->raise();
    chip->show();
    chip->setFocus(Qt::MouseFocusReason);
    chip->grabMouse();
    m_dragChip = chip;
    m_dragging = true;
    m_moved = false;
    m_armed = false;
    chip->update();
}

void zGridGroup::gridMouseUp(int, int, double, double)
{
    // A release before any move only disarms, so a plain header click creates no chip.
    m_armed = false;
}

void zGridGroup::chipMouseDown(zGridGroupChip *chip, QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || m_dragging)
        return;
    // A press on a bar chip records its home and the grab point inside it; the press's own
    // implicit grab carries the drag, so no grabMouse is needed.
    m_homeX = chip->x();
    m_homeY = chip->y();
    m_grabX = Round(e->position().x());
    m_grabY = Round(e->position().y());
    chip->raise();
    m_dragChip = chip;
    m_dragCol = chip->Column();
    m_headerChip = false;
    m_dragging = true;
    m_moved = false;
}

void zGridGroup::chipMouseMove(zGridGroupChip *chip, QMouseEvent *e)
{
    if (!m_dragging || chip != m_dragChip)
        return;
    const double ex = e->position().x(), ey = e->position().y();
    if (!m_moved) {
        // Movement of more than 2 pixels on either axis from the grab point starts the move;
        // smaller jitter leaves the press a click. A header chip is repainted to drop its pressed
        // look.
        if (std::abs(ex - m_grabX) > 2 || std::abs(ey - m_grabY) > 2) {
            m_moved = true;
            if (m_headerChip)
                chip->update();
        } else {
            return;
        }
    }
    // The chip moves so that the grab point stays under the pointer. It is clamped to the bar's
    // width and between the bar's top and the grid's top: a 81-pixel chip in a 300-pixel bar keeps
    // left in 0..219.
    int left = Round(ex - m_grabX + chip->x());
    left = std::min(std::max(left, 0), m_bar->width() - chip->width());
    int top = Round(ey - m_grabY + chip->y());
    top = std::min(std::max(top, 0), m_grid->y());
    chip->move(left, top);
}

void zGridGroup::chipMouseUp(zGridGroupChip *chip, QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_dragging || chip != m_dragChip)
        return;
    if (QWidget::mouseGrabber() == chip)
        chip->releaseMouse();
    // The pointer in grid coordinates.
    const QPointF p(chip->x() + e->position().x() - m_grid->x(), chip->y() + e->position().y() - m_grid->y());
    if (m_headerChip) {
        // The column is read before dropHeaderChip and endDrag clear the drag state; UserGroupCol
        // is raised after every header-chip drop, whichever branch dropHeaderChip took.
        const int col = m_dragCol;
        dropHeaderChip(chip, p);
        m_headerChip = false;
        endDrag();
        Q_EMIT UserGroupCol(col);
    } else {
        const int target = dropBarChip(chip, p);
        endDrag();
        // UserUnGroupCol is raised only when the chip went back over the grid, carrying the
        // column's new index.
        if (target >= 0)
            Q_EMIT UserUnGroupCol(target);
    }
}

void zGridGroup::endDrag()
{
    m_dragging = false;
    m_moved = false;
    m_headerChip = false;
    m_dragChip = nullptr;
    // The deferred refill runs through a zero timer, after the current mouse event has finished.
    if (m_regroupAfterDrag)
        QTimer::singleShot(0, this, &zGridGroup::refilled);
}

void zGridGroup::dropHeaderChip(zGridGroupChip *chip, const QPointF &p)
{
    const int col = m_dragCol;
    // RowAt is -1 when the pointer is over no displayed row or header, e.g. up in the bar. That
    // counts as a drop for grouping: the chip is sized, the column is given a sort order if it has
    // none, its visibility follows m_colVisible, and its hide flag is recorded for later refills.
    if (m_grid->RowAt(p) == -1) {
        m_grid->SetRedraw(false);
        chip->resize(Round(m_grid->ColWidth(col)) + 1, chip->height());
        if (m_grid->ColSort(col) == 0)
            m_grid->SetColSort(col, 1);
        m_grid->SetColVisible(col, m_colVisible);
        m_chipHides.insert(chip->Index(), !m_colVisible);
        m_headerChip = false;
        layoutBar(true);
        return;
    }
    const int under = m_grid->ColAt(p);
    int target;
    // Off every column, the column goes to the last column when x >= 0, else to the first
    // non-fixed one; a drop on a fixed column lands at the first non-fixed column.
    if (under == -1)
        target = p.x() >= 0 ? m_grid->Cols() - 1 : m_grid->FixedCols();
    else
        target = Max(m_grid->FixedCols(), under);
    // m_moved is read before removeChip clears the drag state.
    const bool moved = m_moved;
    removeChip(chip->Index());
    if (target != col) {
        columnMove(col, target);
    } else if (!moved) {
        m_grid->SetColSort(col, m_grid->ColSort(col) == 1 ? 2 : 1);
        m_grid->Sort(col, col, 3);
    }
}

int zGridGroup::dropBarChip(zGridGroupChip *chip, const QPointF &p)
{
    // Over a row, the chip ungroups. It lands at the column under the pointer if the pointer is in
    // that column's right half, else one column left. If column 3 spans 100..180 (midpoint 140), a
    // drop at x 150 gives 3 and at x 120 gives 2, never below FixedCols().
    if (m_grid->RowAt(p) != -1) {
        const int under = m_grid->ColAt(p);
        int target;
        if (under == -1) {
            target = p.x() >= 0 ? m_grid->Cols() - 1 : m_grid->FixedCols();
        } else {
            const int m = Round(m_grid->ColLeft(under) + m_grid->ColRight(under)) / 2;
            target = Max(m_grid->FixedCols(), p.x() >= m ? under : under - 1);
        }
        const int col = chip->Column();
        removeChip(chip->Index());
        // The chip is removed before the column moves, so columnMove renumbers only the other
        // chips; the column is then shown at its new index.
        m_grid->SetRedraw(false);
        columnMove(col, target);
        m_grid->SetColVisible(target, true);
        layoutBar(true);
        return target;
    }
    // After a move within the bar, a lone chip returns home; otherwise the chips are reordered,
    // and the chip returns home if the order did not change. Without a move the press is a click,
    // and m_dragging is cleared first because chipClick ignores clicks during a drag.
    if (m_moved) {
        if (GroupCount() == 1)
            chip->move(m_homeX, m_homeY);
        else if (reorderChips(chip))
            layoutBar(true);
        else
            chip->move(m_homeX, m_homeY);
    } else {
        m_dragging = false;
        chipClick(chip);
    }
    return -1;
}

// After a drag inside the bar: dragged to the right, the chip lands after the
// last chip whose left edge lies left of its own; dragged to the left, before
// the first chip whose left edge lies right of its own.
bool zGridGroup::reorderChips(zGridGroupChip *chip)
{
    const QList<int> before = m_chipList;
    const int a = Round(chip->x());
    const int dragged = chip->Index();
    // d is the dragged chip's 1-based level. Chips at x 10, 100 and 190, with chip 1 dragged to x
    // 150: level 2 (x 100 < 150) moves it after that chip, and level 3 (x 190) does not, so the
    // order becomes 2, 1, 3.
    const int d = int(m_chipList.indexOf(dragged)) + 1;
    const int n = GroupCount();
    for (int f = 1; f <= n; ++f) {
        if (f == d)
            continue;
        const int g = m_chipList[f - 1];
        const int e = Round(m_chips.value(g)->x());
        if (f > d && e < a) {
            m_chipList.removeOne(dragged);
            m_chipList.insert(m_chipList.indexOf(g) + 1, dragged);
        } else if (f < d && a < e) {
            m_chipList.removeOne(dragged);
            m_chipList.insert(m_chipList.indexOf(g), dragged);
        }
    }
    // An unchanged order tells the caller to send the chip back home.
    return m_chipList != before;
}

void zGridGroup::chipClick(zGridGroupChip *chip)
{
    if (m_dragging)
        return;
    const int col = chip->Column();
    // Ascending turns to descending, and anything else to ascending. The rows are regrouped
    // because the column's order decides the order of its groups.
    m_grid->SetColSort(col, m_grid->ColSort(col) == 1 ? 2 : 1);
    layoutBar(true);
    chip->update();
}

void zGridGroup::chipEsc(zGridGroupChip *chip)
{
    if (!m_dragging || chip != m_dragChip)
        return;
    if (QWidget::mouseGrabber() == chip)
        chip->releaseMouse();
    // Escape discards a chip pulled from the header, so its column stays put, and returns a moved
    // bar chip to its home; endDrag then runs any refill that waited.
    if (m_headerChip) {
        removeChip(chip->Index());
        m_headerChip = false;
    } else if (m_moved) {
        chip->move(m_homeX, m_homeY);
    }
    endDrag();
}
