// zGridGroup ("Sumtara.zGridGroup"): the program's grid with a grouping bar.
//
// A zGrid (Grid()) stands below a bar. A grouped column is shown as a chip in
// the bar, and the grid shows its rows as an outline whose node rows stand
// for the values of the grouped columns, one level per chip in chip order; an
// arrow in each chip shows its column's sort order (up: 1, ascending; down:
// 2, descending). Without chips the bar shows Caption(). The bar grows as
// chips are added; the chips stand as a staircase joined by connector lines.
//
// The user groups with the mouse: a header cell dragged into the bar becomes
// a chip (its column hidden unless z_Col_Visible()); a chip dragged along the
// bar changes the level order; a chip dropped on the grid's rows ungroups its
// column at the drop place (never among the fixed columns); a click on a chip
// flips its sort order; a header cell pressed and released after a small
// movement flips its column's order and sorts; a header cell dropped on
// another column moves its column there; Esc cancels a drag. A press and
// release with no movement at all on a header cell makes no chip and changes
// nothing (only BeforeUserGroup is raised). A press on a column's resize
// edge is left to the grid (it resizes the column), and no header cell can
// be dragged once every non-fixed column but one is grouped (or more are,
// after a refill took columns away).
//
// Geometry: the control lays itself out left to right, in pixels, inside a
// one-pixel border. With h = the grid's row height rounded + 4, the bar is
// Max(2h, h/2 * (chips + 3) rounded) high, the first chip stands at
// (h/2, h/2) and each next one h/2 lower and h/2 right of the previous one's
// right edge (rounding: halves to the even neighbour). The grid fills the rest.
//
// Errors: the methods GroupCol and UnGroupCol return false on failure and
// leave the control and its grid exactly as they were; LastError() then holds
// the number and text (Err.Number / Err.Description style):
//   GroupCol:   9           "Subscript out of range"   Col beyond Cols-1 or a fixed column
//               0x80040001  "Column has already been grouped"  the column is hidden
//               0x80040002  "No rows to group"          the grid has only its header row
//               0x80040003  "No column to group"        every non-fixed column but one is grouped
//   UnGroupCol: 0x80040004  "Column is not grouped"     no chip shows the column
// The checks run in that order ("every ... but one": or more, which a refill
// that took columns away can leave). A successful call clears LastError().
// The methods never throw; ClearGroups and Update cannot fail.
//
// Refilling: when the host refills the grid (rows or columns added, removed
// or reloaded, or a text of a grouped column changed), the chips stay and the
// control regroups the new rows by them once the fill is over (at the next
// turn of the event loop), raising OnUpdate(); until then the rows show flat
// in fill order. A chip whose column no longer exists, or became a fixed
// column, is dropped; the columns of the remaining chips are hidden again
// where their chips hide them. A fill that happens during a drag is regrouped
// when the drag ends.
//
// Colours: the bar has the button-face back colour and draws its hint in
// white, as the control always has; node rows are drawn in button face.
//
// Events (signals): BeforeUserGroup (a header cell that may be dragged was
// pressed; set *Cancel to stop it), UserGroupCol (the button was released
// over a chip pulled from a header cell), UserUnGroupCol (a chip was dropped
// on the grid, with the column's new index), OnUpdate (end of every
// regrouping, before the grid repaints). The methods raise only OnUpdate.
#pragma once
#include <QColor>
#include <QFrame>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QRect>
#include <QVariantMap>

class zGrid;
class zGridGroup;
class GridNode;
class QMouseEvent;

// The error of the last failed method call.
struct zGridGroupError
{
    long Number = 0;
    QString Description;
};

constexpr long ERR_ZGG_SUBSCRIPT = 9;
constexpr long ERR_ZGG_ALREADY_GROUPED = -2147221503; // 0x80040001
constexpr long ERR_ZGG_NO_ROWS = -2147221502;         // 0x80040002
constexpr long ERR_ZGG_NO_COLUMN = -2147221501;       // 0x80040003
constexpr long ERR_ZGG_NOT_GROUPED = -2147221500;     // 0x80040004

// One chip of the bar: shows a grouped column's header text and sort arrow.
class zGridGroupChip : public QWidget
{
    Q_OBJECT
public:
    zGridGroupChip(zGridGroup *owner, int index, QWidget *parent);
    // Its index in the chip array (template 0 is never shown).
    int Index() const { return m_index; }
    // The grid column it stands for (its tag).
    int Column() const { return m_column; }
    void SetColumn(int col) { m_column = col; }
    // True while it is drawn in the pressed look.
    bool PressedLook() const;
    // The header text it shows.
    QString Text() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    zGridGroup *m_owner;
    int m_index;
    int m_column = -1;
};

class zGridGroup : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool HeadersInNodeRows READ HeadersInNodeRows WRITE SetHeadersInNodeRows)
    Q_PROPERTY(bool z_Col_Visible READ z_Col_Visible WRITE Setz_Col_Visible)
public:
    explicit zGridGroup(QWidget *parent = nullptr);
    ~zGridGroup() override;

    static QString DefaultCaption();

    // ---- properties
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool HeadersInNodeRows() const { return m_headersInNodeRows; }
    void SetHeadersInNodeRows(bool on);
    bool z_Col_Visible() const { return m_colVisible; }
    void Setz_Col_Visible(bool on);
    // Stored properties: reads "Caption", "HeadersInNodeRows" and
    // "z_Col_Visible" (names compared without regard to case, a missing value
    // reads as the default) and lays the bar out; writes the values that
    // differ from their defaults.
    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;

    // ---- methods
    void ClearGroups();
    zGrid *Grid() const { return m_grid; }
    bool GroupCol(int Col);
    bool UnGroupCol(int Col);
    // Lays the bar out again without regrouping; switches the grid's
    // repainting on.
    void Update();
    // Room kept free at the bar's left, in pixels, for a host's control
    // that stands over that corner: the hint and the chips start after it
    // (0, the default, leaves the geometry above as it is).
    void SetLead(int pixels);
    int Lead() const { return m_lead; }
    static int Max(int lVal1, int lVal2) { return lVal1 > lVal2 ? lVal1 : lVal2; }
    const zGridGroupError &LastError() const { return m_error; }

    // ---- state, for hosts and tests
    int GroupCount() const { return int(m_chipList.size()); }
    // The grouped columns in level order.
    QList<int> GroupColumns() const;
    // The chip at a level (1-based), or nullptr.
    zGridGroupChip *ChipAt(int level) const;
    // The bar: the surface inside the border that holds the chips and the grid.
    QWidget *Bar() const { return m_bar; }
    int BarHeight() const { return m_barHeight; }
    // Where the hint is drawn on the bar; empty while chips show instead.
    QRect CaptionRect() const;
    bool Dragging() const { return m_dragging; }
    // Rounding used by the geometry: nearest whole number, halves to even.
    static int Round(double v);

Q_SIGNALS:
    void BeforeUserGroup(int Col, bool *Cancel);
    void UserGroupCol(int Col);
    void UserUnGroupCol(int Col);
    void OnUpdate();
    // A stored property was changed (its name).
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    friend class zGridGroupChip;
    friend class zGridGroupBar;
    bool fail(long number, const char *text);
    int nextChipIndex() const;
    zGridGroupChip *newChip(int col);
    void columnMove(int a, int b);
    void removeChip(int index);
    void layoutBar(bool regroup);
    void regroup();
    void paintBar(QPainter &p);
    void endDrag();
    void refilled();

    // drag handling
    void gridMouseDown(int button, int shift, double x, double y);
    void gridMouseMove(int button, int shift, double x, double y);
    void gridMouseUp(int button, int shift, double x, double y);
    void chipMouseDown(zGridGroupChip *chip, QMouseEvent *e);
    void chipMouseMove(zGridGroupChip *chip, QMouseEvent *e);
    void chipMouseUp(zGridGroupChip *chip, QMouseEvent *e);
    void chipClick(zGridGroupChip *chip);
    void chipEsc(zGridGroupChip *chip);
    void dropHeaderChip(zGridGroupChip *chip, const QPointF &p);
    int dropBarChip(zGridGroupChip *chip, const QPointF &p);
    bool reorderChips(zGridGroupChip *chip);

    QWidget *m_bar = nullptr;
    zGrid *m_grid = nullptr;
    QString m_caption;
    bool m_headersInNodeRows = false;
    bool m_colVisible = false;
    zGridGroupError m_error;

    QMap<int, zGridGroupChip *> m_chips; // the chip array by index
    QList<int> m_chipList;               // the chip list: indices in level order
    QMap<int, bool> m_chipHides;         // whether a chip's grouping hid its column
    int m_barHeight = 0;
    bool m_showCaption = true;
    QPointF m_captionPos;
    int m_lead = 0;
    QList<QRect> m_frames;
    QList<QLineF> m_lines;
    QColor m_foreColor = Qt::white;

    // drag state
    bool m_armed = false;
    bool m_dragging = false;
    bool m_moved = false;
    bool m_headerChip = false;
    int m_dragCol = -1;
    zGridGroupChip *m_dragChip = nullptr;
    int m_homeX = 0, m_homeY = 0, m_grabX = 0, m_grabY = 0;
    bool m_regroupAfterDrag = false;
};
