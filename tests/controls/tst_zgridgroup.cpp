// The grouping grid zGridGroup: real widgets offscreen, driven with mouse
// events on the real header and bar (routed through the window system, so
// mouse capture and implicit grabs behave as for a person).
#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractButton>
#include <QRegularExpression>
#include <QtTest>

#include "controls/zgrid.h"
#include "demo/griddemo.h"
#include "controls/gridgroupproxy.h"
#include "controls/gridmodel.h"
#include "controls/zgridgroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <memory>
#include <random>
#include <set>

namespace {

// Columns: 0 "#" (fixed), 1 A, 2 B, 3 C, 4 D, 5 E, 6 F.
const QStringList kHeaders = {"#", "A", "B", "C", "D", "E", "F"};
// Column indices as the grid numbers them before any column is moved. Tests that drop a header
// onto another column shift these numbers, and they check literal indices afterwards.
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6;

// Builds data row i as a fixed pattern. B cycles y, x, z by i%3, so 12 rows give x, y and z four
// rows each. C alternates q and p, and D is (i*7)%10. E cycles four texts, A is zero-padded (row 5
// gives "a05") and F carries i.
QStringList sampleRow(int i)
{
    static const char *const b[] = {"y", "x", "z"};
    static const char *const c[] = {"q", "p"};
    static const char *const e[] = {"e1", "e2", "e3", "e4"};
    return {QString::number(i), QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0')), QString::fromLatin1(b[i % 3]),
            QString::fromLatin1(c[i % 2]), QString::number((i * 7) % 10), QString::fromLatin1(e[i % 4]),
            QStringLiteral("f%1").arg(i)};
}

// Per-test fixture. It owns the window, points at the control and its grid, and logs every signal
// the control raises, so a test can compare exact sequences and counts.
struct Rig
{
    std::unique_ptr<QWidget> win;
    zGridGroup *g = nullptr;
    zGrid *grid = nullptr;
    QStringList events; // in the order raised
    // Column numbers received from BeforeUserGroup, UserGroupCol and UserUnGroupCol, in that order
    // of declaration.
    QList<int> before, grouped, ungrouped;
    // Number of OnUpdate signals. The tests use it as the count of regroupings.
    int updates = 0;
    // When true, the BeforeUserGroup handler vetoes the user's grouping.
    bool cancel = false;

    QWidget *bar() const { return g->Bar(); }
    QHeaderView *header() const { return grid->header(); }
    // Truncated to whole pixels so the point arithmetic in overRow and the row clicks stays
    // integral.
    int rowHeight() const { return int(grid->RowHeightDefault()); }
};

// Builds an 840x500 window with the control at (40,40), 760x420. The grid gets seven columns, the
// first one fixed and 30 wide, the rest 70 wide, and `rows` data rows from sampleRow. Returns null
// if the window is never exposed; every test catches that with QVERIFY(r).
std::unique_ptr<Rig> makeRig(int rows = 12)
{
    auto r = std::make_unique<Rig>();
    r->win = std::make_unique<QWidget>();
    r->win->resize(840, 500);
    r->g = new zGridGroup(r->win.get());
    r->g->setGeometry(40, 40, 760, 420);
    r->grid = r->g->Grid();
    // A 17-pixel row height makes the row positions computed by overRow and the click points
    // predictable.
    r->grid->SetRowHeightDefault(17);
    r->grid->SetCols(int(kHeaders.size()));
    // Column 0 is fixed, so it can never be grouped or moved, and rapidActions relies on "#"
    // staying first.
    r->grid->SetFixedCols(1);
    for (int c = 0; c < kHeaders.size(); ++c) {
        // Row 0 of the grid is the header row. Its texts are the captions the chips and node rows
        // show.
        r->grid->SetTextMatrix(0, c, kHeaders[c]);
        r->grid->SetColWidth(c, c == 0 ? 30 : 70);
    }
    QList<QStringList> data;
    for (int i = 1; i <= rows; ++i)
        data.append(sampleRow(i));
    r->grid->LoadRows(data);
    // The lambdas capture the raw Rig pointer. The control is the connection context, so these
    // connections end when the control is destroyed.
    Rig *rig = r.get();
    // BeforeUserGroup passes a bool pointer. Writing true through it is how a handler vetoes.
    QObject::connect(r->g, &zGridGroup::BeforeUserGroup, r->g, [rig](int col, bool *cancel) {
        rig->before.append(col);
        rig->events << QStringLiteral("BeforeUserGroup(%1)").arg(col);
        if (rig->cancel)
            *cancel = true;
    });
    QObject::connect(r->g, &zGridGroup::UserGroupCol, r->g, [rig](int col) {
        rig->grouped.append(col);
        rig->events << QStringLiteral("UserGroupCol(%1)").arg(col);
    });
    QObject::connect(r->g, &zGridGroup::UserUnGroupCol, r->g, [rig](int col) {
        rig->ungrouped.append(col);
        rig->events << QStringLiteral("UserUnGroupCol(%1)").arg(col);
    });
    QObject::connect(r->g, &zGridGroup::OnUpdate, r->g, [rig] {
        ++rig->updates;
        rig->events << QStringLiteral("OnUpdate");
    });
    r->win->show();
    // The window must be active for focus to exist, and escDuringHeaderDrag checks that the
    // dragged chip has focus.
    QApplication::setActiveWindow(r->win.get());
    if (!QTest::qWaitForWindowExposed(r->win.get()))
        return nullptr;
    // Delivers the work queued during setup before the logs are reset, so no test sees events
    // caused by building the fixture.
    QCoreApplication::processEvents();
    r->events.clear();
    r->updates = 0;
    return r;
}

// Resets every log between phases of one test. The `cancel` flag is left as it is.
void clearEvents(Rig &r)
{
    r.events.clear();
    r.before.clear();
    r.grouped.clear();
    r.ungrouped.clear();
    r.updates = 0;
}

// Everything a failed call or a cancelled drag must leave as it was.
struct Snapshot
{
    // BarHeight, the grid's top, the grid's row and column counts, and the outline's display rows
    // and levels.
    int barHeight, gridTop, rows, cols, displayRows, levels;
    QList<int> groupCols;
    QList<bool> visible;
    QList<int> sorts;
    QStringList headers;
    // Grid row numbers in the outline's display order, so any reordering of rows shows as a
    // difference.
    std::vector<int> order;
    // Chip positions in index order 1..GroupCount, so a chip left out of its staircase place is
    // caught.
    QList<QPoint> chipPos;
    bool operator==(const Snapshot &o) const
    {
        return barHeight == o.barHeight && gridTop == o.gridTop && rows == o.rows && cols == o.cols
               && displayRows == o.displayRows && levels == o.levels && groupCols == o.groupCols
               && visible == o.visible && sorts == o.sorts && headers == o.headers && order == o.order
               && chipPos == o.chipPos;
    }
};

// ChipAt is 1-based, so the chip loop runs from 1 through GroupCount inclusive.
Snapshot snap(const Rig &r)
{
    Snapshot s;
    s.barHeight = r.g->BarHeight();
    s.gridTop = r.grid->y();
    s.rows = r.grid->Rows();
    s.cols = r.grid->Cols();
    s.displayRows = r.grid->Outline()->DisplayRows();
    s.levels = r.grid->Outline()->Levels();
    s.groupCols = r.g->GroupColumns();
    for (int c = 0; c < r.grid->Cols(); ++c) {
        s.visible << r.grid->ColVisible(c);
        s.sorts << r.grid->ColSort(c);
        s.headers << r.grid->TextMatrix(0, c);
    }
    s.order = r.grid->Outline()->RowOrder();
    for (int i = 1; i <= r.g->GroupCount(); ++i)
        s.chipPos << r.g->ChipAt(i)->pos();
    return s;
}

// The centre of a header cell, in the header's viewport.
QPoint headerPoint(const Rig &r, int col, int dx = 0)
{
    // sectionViewportPosition gives the section's leading edge in viewport coordinates. Half the
    // section width plus dx gives a point inside the cell, and dx lets tests press or release a
    // few pixels off centre.
    const int x = r.header()->sectionViewportPosition(col) + r.header()->sectionSize(col) / 2 + dx;
    return QPoint(x, r.header()->height() / 2);
}

// A point of the bar over grid coordinates (x, y).
QPoint overGrid(const Rig &r, int x, int y)
{
    // The grid sits inside the bar at (grid->x(), grid->y()); defaults shows x is 0 and y equals
    // BarHeight. Adding that offset turns grid coordinates into bar coordinates.
    return QPoint(x + r.grid->x(), y + r.grid->y());
}

// A point of the bar over the middle of displayed row n (1-based) at grid x.
QPoint overRow(const Rig &r, int n, int x)
{
    // Skips the header, then n-1 whole rows, then half a row. With header height h and 17-pixel
    // rows, row 3 is at grid y = h + 34 + 8.
    return overGrid(r, x, r.header()->height() + (n - 1) * r.rowHeight() + r.rowHeight() / 2);
}

// Point i is from + (to-from)*i/steps, so the last move lands exactly on `to`. For example, (0,0)
// to (8,0) in 4 steps visits x = 2, 4, 6, 8. Several moves let the control see intermediate
// positions as in a real drag.
void moveInSteps(QWidget *on, QPoint from, QPoint to, int steps = 4)
{
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(on, from + (to - from) * i / steps);
}

// Presses a header cell and makes the first movement (which pulls a chip).
void startHeaderDrag(Rig &r, int col, int dx = 1)
{
    QWidget *hv = r.header()->viewport();
    const QPoint p = headerPoint(r, col);
    // The press already raises BeforeUserGroup, as pressAndReleaseWithoutMovement shows, even
    // before any movement.
    QTest::mousePress(hv, Qt::LeftButton, {}, p);
    // This first small move is what the tests expect to pull a chip and hand it the mouse grab. dx
    // of 1 or 2 stays below the move threshold, so a release here still counts as a click.
    QTest::mouseMove(hv, p + QPoint(dx, 0));
}

// Drags header cell `col` and releases at `drop` (bar coordinates).
void dragHeader(Rig &r, int col, QPoint drop)
{
    startHeaderDrag(r, col);
    // Continues the path from where the first move left the pointer. Later moves go to the bar, so
    // the start is mapped into bar coordinates.
    const QPoint start = r.header()->viewport()->mapTo(r.bar(), headerPoint(r, col) + QPoint(1, 0));
    moveInSteps(r.bar(), start, drop);
    // The release goes to the bar; with window-system routing the chip that holds the grab
    // receives it.
    QTest::mouseRelease(r.bar(), Qt::LeftButton, {}, drop);
}

QPoint chipCentre(zGridGroupChip *chip)
{
    return QPoint(chip->width() / 2, chip->height() / 2);
}

// Drags a chip of the bar by its centre and releases at `drop` (bar coordinates).
void dragChip(Rig &r, zGridGroupChip *chip, QPoint drop)
{
    // The press is at the chip's centre. The chip keeps that offset while it follows the pointer,
    // so a drop point minus half the width is where its left edge lands.
    const QPoint p = chipCentre(chip);
    const QPoint start = chip->mapTo(r.bar(), p);
    QTest::mousePress(chip, Qt::LeftButton, {}, p);
    moveInSteps(r.bar(), start, drop);
    QTest::mouseRelease(r.bar(), Qt::LeftButton, {}, drop);
}

// The level-1 node texts in display order.
QStringList levelTexts(const Rig &r, int level)
{
    QStringList out;
    // Keeps only nodes of the requested level, in AllNodes order, reading each node's text from
    // the column it groups by.
    for (GridNode *n : r.grid->Outline()->AllNodes())
        if (n->Level() == level)
            out << n->Text(n->Column());
    return out;
}

// Every data row stands once in the outline order, and every node covers
// rows whose grouped texts equal its text.
void checkOutline(const Rig &r)
{
    const GridGroupProxy *o = r.grid->Outline();
    const auto &order = o->RowOrder();
    // Rows() includes the header row, so the outline must order exactly Rows()-1 data rows.
    QCOMPARE(int(order.size()), r.grid->Rows() - 1);
    // Sorting a copy and comparing it to 1..n proves each data row appears once: none lost, none
    // repeated.
    std::vector<int> sorted(order);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < int(sorted.size()); ++i)
        QCOMPARE(sorted[size_t(i)], i + 1);
    // Walk the displayed rows: the nodes above a data row hold its values.
    std::vector<GridNode *> path(size_t(o->Levels() + 1), nullptr);
    int dataRows = 0;
    for (int i = 0; i < o->DisplayRows(); ++i) {
        // NodeAt returns a node only for node rows. Data rows fall through to the value check
        // below.
        if (GridNode *n = o->NodeAt(i)) {
            path[size_t(n->Level())] = n;
            continue;
        }
        ++dataRows;
        const int row = o->GridRowAt(i);
        for (int l = 1; l <= o->Levels(); ++l) {
            GridNode *n = path[size_t(l)];
            QVERIFY(n);
            const QString text = n->Text(n->Column());
            const QString value = r.grid->TextMatrix(row, n->Column());
            // Accepts the plain value or the "caption: value" form used when HeadersInNodeRows is
            // on. For example, node "B: x" matches cell text "x".
            QVERIFY2(text == value || text.endsWith(QStringLiteral(": ") + value),
                     qPrintable(QStringLiteral("row %1 level %2: %3 vs %4").arg(row).arg(l).arg(text, value)));
        }
    }
    // Rows under collapsed nodes are not displayed, so the count check holds only when every node
    // is expanded.
    bool allExpanded = true;
    for (GridNode *n : o->AllNodes())
        allExpanded = allExpanded && n->Expanded();
    if (allExpanded)
        QCOMPARE(dataRows, r.grid->Rows() - 1);
}

} // namespace

class tst_zGridGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The application runs right-to-left like the program. defaults expects the control itself
        // to report LeftToRight regardless.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // The offscreen platform cannot grab the mouse for a window and says
        // so at every drag; the grab within the application works all the same.
        static QtMessageHandler previous = nullptr;
        // Drops only the two offscreen-platform notices. Every other message still goes to the
        // handler that was installed before.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &ctx, const QString &msg) {
            if (msg.contains(QLatin1String("does not support grabbing the mouse"))
                || msg.contains(QLatin1String("does not support propagateSizeHints")))
                return;
            if (previous)
                previous(type, ctx, msg);
        });
    }

    void defaults()
    {
        auto r = makeRig();
        QVERIFY(r);
        QCOMPARE(r->g->Caption(), QStringLiteral("براي گروهبندي ستون را به اينجا بكشيد"));
        QVERIFY(!r->g->HeadersInNodeRows());
        QVERIFY(!r->g->z_Col_Visible());
        QCOMPARE(r->g->GroupCount(), 0);
        // With no chips the bar strip is 42 pixels. The grid starts right below it, at x 0, and
        // fills the rest of the bar's width and height.
        QCOMPARE(r->g->BarHeight(), 42);
        QCOMPARE(r->grid->y(), 42);
        QCOMPARE(r->grid->x(), 0);
        QCOMPARE(r->grid->width(), r->bar()->width());
        QCOMPARE(r->grid->height(), r->bar()->height() - 42);
        // The bar covers the control's whole contents rectangle. The grid is laid out inside it.
        QCOMPARE(r->bar()->geometry(), r->g->contentsRect());
        QCOMPARE(r->g->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(zGridGroup::Max(3, 4), 4);
        QCOMPARE(zGridGroup::Max(5, 4), 5);
        QCOMPARE(zGridGroup::Max(4, 4), 4);
        // Round takes exact halves to the even neighbour: 10.5 gives 10, 52.5 gives 52, 73.5 gives
        // 74. barGeometry's staircase arithmetic relies on this.
        QCOMPARE(zGridGroup::Round(10.5), 10);
        QCOMPARE(zGridGroup::Round(52.5), 52);
        QCOMPARE(zGridGroup::Round(73.5), 74);
        QCOMPARE(r->grid->Outline()->Levels(), 0);
        // Without grouping the outline shows the 12 data rows flat, with no node rows.
        QCOMPARE(r->grid->Outline()->DisplayRows(), 12);
        QCOMPARE(r->grid->ScaleMode(), 3);
    }

    void barGeometry()
    {
        auto r = makeRig();
        QVERIFY(r);
        // Expected bar heights for 0 to 4 chips. One chip does not yet grow the bar beyond its
        // empty height.
        const int expected[] = {42, 42, 52, 63, 74};
        const int cols[] = {A, B, C, D};
        for (int n = 0; n <= 4; ++n) {
            // Chips are added by the programmatic call, one more per pass, so each pass checks the
            // layout of n chips.
            if (n > 0)
                QVERIFY(r->g->GroupCol(cols[n - 1]));
            QCOMPARE(r->g->GroupCount(), n);
            QCOMPARE(r->g->BarHeight(), expected[n]);
            QCOMPARE(r->grid->y(), expected[n]);
            if (n == 0)
                continue;
            QCOMPARE(r->g->ChipAt(1)->pos(), QPoint(10, 10));
            // The staircase: each chip h/2 lower and h/2 right of the previous one.
            int x = 10, y = 10;
            for (int i = 1; i <= n; ++i) {
                zGridGroupChip *chip = r->g->ChipAt(i);
                QCOMPARE(chip->pos(), QPoint(x, y));
                QCOMPARE(chip->height(), 21);
                QCOMPARE(chip->width(), 71);
                // Each step adds 10.5 and rounds. y: 20.5 rounds to 20, then 30, 40. x: 10.5+71+10
                // = 91.5 rounds to 92, then 173.5 to 174, then 255.5 to 256. These match the three
                // literal checks that follow the loop.
                y = zGridGroup::Round(10.5 + y);
                x = zGridGroup::Round(10.5 + chip->width() + x);
            }
        }
        QCOMPARE(r->g->ChipAt(2)->pos(), QPoint(92, 20));
        QCOMPARE(r->g->ChipAt(3)->pos(), QPoint(174, 30));
        QCOMPARE(r->g->ChipAt(4)->pos(), QPoint(256, 40));
    }

    void dragHeaderIntoBar()
    {
        auto r = makeRig();
        QVERIFY(r);
        startHeaderDrag(*r, B);
        // The press alone raised BeforeUserGroup for column B (2).
        QCOMPARE(r->before, QList<int>{B});
        QVERIFY(r->g->Dragging());
        zGridGroupChip *chip = r->g->ChipAt(1);
        QVERIFY(chip);
        QCOMPARE(chip->Column(), B);
        // The chip, not the header, now holds the mouse, so the moves sent to the bar reach it.
        QCOMPARE(QWidget::mouseGrabber(), chip);
        QVERIFY(chip->PressedLook());
        // The pulled chip starts over its header cell: B's left edge in grid coordinates, at the
        // grid's top in bar coordinates.
        QCOMPARE(chip->pos(), QPoint(int(r->grid->ColLeft(B)), r->grid->y()));
        QCOMPARE(chip->width(), 71);
        // The bar keeps its height during the drag; the layout changes only on drop.
        QCOMPARE(r->g->BarHeight(), 42); // the bar waits for the drop
        const QPoint start = r->header()->viewport()->mapTo(r->bar(), headerPoint(*r, B) + QPoint(1, 0));
        const QPoint drop(200, 15);
        moveInSteps(r->bar(), start, drop);
        // Moving past the threshold ends the pressed look a click would keep.
        QVERIFY(!chip->PressedLook());
        QTest::mouseRelease(r->bar(), Qt::LeftButton, {}, drop);
        QVERIFY(!r->g->Dragging());
        QVERIFY(!QWidget::mouseGrabber());

        QCOMPARE(r->g->GroupColumns(), QList<int>{B});
        QCOMPARE(r->g->ChipAt(1)->pos(), QPoint(10, 10));
        QCOMPARE(r->g->ChipAt(1)->Text(), QStringLiteral("B"));
        QCOMPARE(r->grid->ColSort(B), 1); // the upward arrow
        QVERIFY(!r->grid->ColVisible(B));
        QVERIFY(r->header()->isSectionHidden(B));
        // A user drop raises, in order, the veto chance, the regroup, then the notice naming the
        // column.
        QCOMPARE(r->events, QStringList({"BeforeUserGroup(2)", "OnUpdate", "UserGroupCol(2)"}));
        QCOMPARE(r->grid->Outline()->Levels(), 1);
        // Twelve rows split by B into x, y and z, four each. Three node rows plus twelve data rows
        // make the fifteen display rows checked below.
        QCOMPARE(levelTexts(*r, 1), QStringList({"x", "y", "z"}));
        for (GridNode *n : r->grid->Outline()->AllNodes())
            QCOMPARE(n->RowCount(), 4);
        QCOMPARE(r->grid->Outline()->DisplayRows(), 15);
        QVERIFY(r->grid->Outline()->NodeAt(0));
        QCOMPARE(r->grid->RowAt(QPointF(5, r->header()->height() + 3)), 1);
        checkOutline(*r);
        // The outline shows in the first visible non-fixed column.
        QCOMPARE(r->grid->OutlineCol(), A);
    }

    void escDuringHeaderDrag()
    {
        auto r = makeRig();
        QVERIFY(r);
        // D is grouped first, so the chip pulled from B becomes the second one.
        QVERIFY(r->g->GroupCol(D));
        clearEvents(*r);
        const Snapshot before = snap(*r);
        startHeaderDrag(*r, B);
        const QPoint start = r->header()->viewport()->mapTo(r->bar(), headerPoint(*r, B) + QPoint(1, 0));
        moveInSteps(r->bar(), start, QPoint(300, 20));
        QCOMPARE(r->g->GroupCount(), 2);
        zGridGroupChip *chip = r->g->ChipAt(2);
        QCOMPARE(chip->Column(), B);
        // The chip takes keyboard focus during the drag, which is how Esc reaches it.
        QVERIFY(chip->hasFocus());
        QTest::keyClick(chip, Qt::Key_Escape);
        QVERIFY(!r->g->Dragging());
        QVERIFY(!QWidget::mouseGrabber());
        // The release after Esc must be ignored: no drop, no chip kept, no regroup.
        QTest::mouseRelease(r->bar(), Qt::LeftButton, {}, QPoint(300, 20));
        QCoreApplication::processEvents();
        QVERIFY(snap(*r) == before);
        // Only the press-time signal remains. Esc raises nothing and undoes the pulled chip.
        QCOMPARE(r->events, QStringList({"BeforeUserGroup(2)"}));
        QVERIFY(r->grid->ColVisible(B));
        checkOutline(*r);
    }

    void escDuringChipDrag()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        QVERIFY(r->g->GroupCol(C));
        clearEvents(*r);
        const Snapshot before = snap(*r);
        zGridGroupChip *chip = r->g->ChipAt(1);
        const QPoint p = chipCentre(chip);
        QTest::mousePress(chip, Qt::LeftButton, {}, p);
        moveInSteps(r->bar(), chip->mapTo(r->bar(), p), QPoint(400, 20));
        // The chip follows the pointer away from its staircase place during the drag.
        QVERIFY(chip->pos() != QPoint(10, 10));
        QTest::keyClick(chip, Qt::Key_Escape);
        // Esc puts the chip straight back at its place, before any release.
        QCOMPARE(chip->pos(), QPoint(10, 10));
        QTest::mouseRelease(r->bar(), Qt::LeftButton, {}, QPoint(400, 20));
        QVERIFY(snap(*r) == before);
        QVERIFY(r->events.isEmpty());
    }

    void pressAndReleaseWithoutMovement()
    {
        auto r = makeRig();
        QVERIFY(r);
        const Snapshot before = snap(*r);
        QWidget *hv = r->header()->viewport();
        QTest::mousePress(hv, Qt::LeftButton, {}, headerPoint(*r, B));
        QTest::mouseRelease(hv, Qt::LeftButton, {}, headerPoint(*r, B));
        // Even with no movement, the press raised BeforeUserGroup. Nothing else may change.
        QCOMPARE(r->events, QStringList({"BeforeUserGroup(2)"}));
        QVERIFY(snap(*r) == before);
        QVERIFY(!r->g->Dragging());
    }

    void headerClickFlipsSortOrder()
    {
        auto r = makeRig();
        QVERIFY(r);
        QCOMPARE(r->grid->ColSort(B), 0);
        // ColSort starts at 0. Each click flips it: 1, then 2, then 1. The sorted check below
        // shows 1 is ascending and 2 descending.
        for (int expected : {1, 2, 1}) {
            clearEvents(*r);
            startHeaderDrag(*r, B, 1);
            QTest::mouseRelease(r->header()->viewport(), Qt::LeftButton, {}, headerPoint(*r, B, 1));
            QCOMPARE(r->grid->ColSort(B), expected);
            QCOMPARE(r->g->GroupCount(), 0);
            QVERIFY(r->grid->ColVisible(B));
            // A click that only sorts still raises UserGroupCol, yet creates no chip and raises no
            // OnUpdate.
            QCOMPARE(r->events, QStringList({"BeforeUserGroup(2)", "UserGroupCol(2)"}));
            // The rows stand sorted by B.
            QStringList values;
            // RowOrder lists grid rows in display order. B holds one-letter texts, so plain string
            // order is the expected order.
            for (int row : r->grid->Outline()->RowOrder())
                values << r->grid->TextMatrix(row, B);
            QStringList sorted = values;
            std::sort(sorted.begin(), sorted.end());
            if (expected == 2)
                std::reverse(sorted.begin(), sorted.end());
            QCOMPARE(values, sorted);
        }
    }

    void moveThresholdIsTwoPixels()
    {
        auto r = makeRig();
        QVERIFY(r);
        QWidget *hv = r->header()->viewport();
        // A header cell: 2 pixels of movement still flip the order ...
        startHeaderDrag(*r, B, 1);
        // headerPoint with dx 2 is two pixels from the press point at the cell's centre, still
        // under the threshold.
        QTest::mouseMove(hv, headerPoint(*r, B, 2));
        QVERIFY(r->g->ChipAt(1)->PressedLook());
        QTest::mouseRelease(hv, Qt::LeftButton, {}, headerPoint(*r, B, 2));
        QCOMPARE(r->grid->ColSort(B), 1);
        // ... 3 pixels make it a drag that ends where it began: nothing flips.
        startHeaderDrag(*r, B, 1);
        QTest::mouseMove(hv, headerPoint(*r, B, 3));
        QVERIFY(!r->g->ChipAt(1)->PressedLook());
        QTest::mouseRelease(hv, Qt::LeftButton, {}, headerPoint(*r, B, 3));
        // The 3-pixel drag ended over its own cell: no flip, so the order stays at the 1 the click
        // set.
        QCOMPARE(r->grid->ColSort(B), 1);
        // Both the click and the drag that came back report UserGroupCol for B.
        QCOMPARE(r->grouped, QList<int>({B, B}));
        QCOMPARE(r->g->GroupCount(), 0);
        // A chip: 2 pixels is a click, 3 pixels a drag back home.
        QVERIFY(r->g->GroupCol(C));
        QVERIFY(r->g->GroupCol(D));
        clearEvents(*r);
        zGridGroupChip *chip = r->g->ChipAt(1);
        const QPoint p = chipCentre(chip);
        QTest::mousePress(chip, Qt::LeftButton, {}, p);
        // An offset of (2,-2) is still a click: C flips from the 1 GroupCol gave it to 2, with one
        // regroup.
        QTest::mouseMove(chip, p + QPoint(2, -2));
        QTest::mouseRelease(chip, Qt::LeftButton, {}, p + QPoint(2, -2));
        QCOMPARE(r->grid->ColSort(C), 2);
        QCOMPARE(r->updates, 1);
        QTest::mousePress(chip, Qt::LeftButton, {}, p);
        QTest::mouseMove(chip, p + QPoint(3, 0));
        // Past the threshold the chip follows the pointer by the same 3 pixels. The release passes
        // no other chip's left edge, so it goes home without regrouping.
        QCOMPARE(chip->pos(), QPoint(13, 10));
        QTest::mouseRelease(chip, Qt::LeftButton, {}, p + QPoint(3, 0));
        QCOMPARE(r->grid->ColSort(C), 2);
        QCOMPARE(chip->pos(), QPoint(10, 10));
        QCOMPARE(r->updates, 1);
    }

    void headerDroppedOnAnotherColumnMovesIt()
    {
        auto r = makeRig();
        QVERIFY(r);
        // The grouped columns C and F are hidden; the move must renumber their chips.
        QVERIFY(r->g->GroupCol(C)); // a chip between the two places
        QVERIFY(r->g->GroupCol(F)); // a chip outside them
        clearEvents(*r);
        // Drop header A over the header cell of E (index 5).
        const QPoint target = r->header()->viewport()->mapTo(r->bar(), headerPoint(*r, E));
        dragHeader(*r, A, target);
        // Dropping on a header moves the column: no OnUpdate, only the two user signals.
        QCOMPARE(r->events, QStringList({"BeforeUserGroup(1)", "UserGroupCol(1)"}));
        // Moving column 1 to 5 shifts columns 2..5 left by one. B goes to 1, C to 2, D to 3, E to
        // 4 and A to 5, while F stays at 6.
        QCOMPARE(r->grid->TextMatrix(0, 5), QStringLiteral("A"));
        QCOMPARE(r->grid->TextMatrix(0, 1), QStringLiteral("B"));
        QCOMPARE(r->grid->TextMatrix(0, 2), QStringLiteral("C"));
        // Chip columns follow the move: C's chip now names 2, F's keeps 6, and level 1 groups by
        // column 2.
        QCOMPARE(r->g->GroupColumns(), QList<int>({2, 6}));
        QCOMPARE(r->g->ChipAt(1)->Text(), QStringLiteral("C"));
        QVERIFY(!r->grid->ColVisible(2));
        QVERIFY(r->grid->ColVisible(5));
        QCOMPARE(r->grid->Outline()->LevelColumn(1), 2);
        checkOutline(*r);
    }

    void headerDroppedBelowTheRowsGroups()
    {
        auto r = makeRig(3);
        QVERIFY(r);
        // Ten rows below the header with only three rows is empty grid area; RowAt confirms no row
        // there.
        const QPoint below = overGrid(*r, 200, r->header()->height() + 10 * r->rowHeight());
        QCOMPARE(r->grid->RowAt(QPointF(below - QPoint(0, r->grid->y()))), -1);
        // A drop over the empty area below the last row still groups, as a drop into the bar does.
        dragHeader(*r, C, below);
        QCOMPARE(r->g->GroupColumns(), QList<int>{C});
        QCOMPARE(r->events, QStringList({"BeforeUserGroup(3)", "OnUpdate", "UserGroupCol(3)"}));
    }

    void chipClickFlipsOrder()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        clearEvents(*r);
        zGridGroupChip *chip = r->g->ChipAt(1);
        // One click flips B to descending, so the nodes run z, y, x. The chip stays in place and
        // no ungroup is raised.
        QTest::mouseClick(chip, Qt::LeftButton, {}, chipCentre(chip));
        QCOMPARE(r->grid->ColSort(B), 2);
        QCOMPARE(r->updates, 1);
        QCOMPARE(levelTexts(*r, 1), QStringList({"z", "y", "x"}));
        QCOMPARE(chip->pos(), QPoint(10, 10));
        QTest::mouseClick(chip, Qt::LeftButton, {}, chipCentre(chip));
        QCOMPARE(r->grid->ColSort(B), 1);
        QCOMPARE(levelTexts(*r, 1), QStringList({"x", "y", "z"}));
        QVERIFY(r->ungrouped.isEmpty());
        checkOutline(*r);
    }

    void chipDoubleClickFlipsTwice()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        clearEvents(*r);
        zGridGroupChip *chip = r->g->ChipAt(1);
        // A double click counts as two clicks: two flips back to ascending, two regroupings, and
        // no drag left running.
        QTest::mouseDClick(chip, Qt::LeftButton, {}, chipCentre(chip));
        QCOMPARE(r->grid->ColSort(B), 1);
        QCOMPARE(r->updates, 2);
        QVERIFY(!r->g->Dragging());
    }

    void reorderChips()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        QVERIFY(r->g->GroupCol(C));
        QVERIFY(r->g->GroupCol(D));
        clearEvents(*r);
        // Past the third chip's left edge: the first chip becomes level 3.
        zGridGroupChip *first = r->g->ChipAt(1);
        const int third = r->g->ChipAt(3)->x();
        // The pointer holds the chip's centre, so dropping at third+20+w/2 puts its left edge 20
        // pixels right of the third chip's left edge at 174. That is past it, so B becomes level
        // 3.
        dragChip(*r, first, QPoint(third + 20 + first->width() / 2, 20));
        QCOMPARE(r->g->GroupColumns(), QList<int>({C, D, B}));
        QCOMPARE(r->grid->Outline()->LevelColumn(3), B);
        QCOMPARE(r->updates, 1);
        QCOMPARE(r->g->ChipAt(3), first);
        // The moved chip takes the third staircase place (174,30) computed in barGeometry.
        QCOMPARE(first->pos(), QPoint(174, 30));
        checkOutline(*r);
        // Past the second chip's left edge only: level 2.
        clearEvents(*r);
        zGridGroupChip *c = r->g->ChipAt(1);
        const int second = r->g->ChipAt(2)->x();
        // C is now first. Its left edge lands at 92+5, past the second chip's 92 but short of 174,
        // so it becomes level 2: D, C, B.
        dragChip(*r, c, QPoint(second + 5 + c->width() / 2, 15));
        QCOMPARE(r->g->GroupColumns(), QList<int>({D, C, B}));
        QCOMPARE(r->updates, 1);
        // Dragged left before the first chip: level 1.
        clearEvents(*r);
        zGridGroupChip *last = r->g->ChipAt(3);
        // A pointer at w/2+2 puts B's left edge at 2, left of the first chip's 10, so B becomes
        // level 1.
        dragChip(*r, last, QPoint(last->width() / 2 + 2, 12));
        QCOMPARE(r->g->GroupColumns(), QList<int>({B, D, C}));
        // A drag that passes no other chip's left edge goes home, no regrouping.
        clearEvents(*r);
        zGridGroupChip *mid = r->g->ChipAt(2);
        const QPoint home = mid->pos();
        // Eight pixels right of D's place at 92 reaches 100, short of the third chip's 174, so the
        // order is unchanged.
        dragChip(*r, mid, mid->mapTo(r->bar(), chipCentre(mid)) + QPoint(8, 2));
        QCOMPARE(mid->pos(), home);
        QCOMPARE(r->g->GroupColumns(), QList<int>({B, D, C}));
        QCOMPARE(r->updates, 0);
        checkOutline(*r);
    }

    void singleChipGoesHome()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        clearEvents(*r);
        zGridGroupChip *chip = r->g->ChipAt(1);
        // With one chip there is no other left edge to pass, so any drop in the bar sends it home
        // silently.
        dragChip(*r, chip, QPoint(400, 25));
        QCOMPARE(chip->pos(), QPoint(10, 10));
        QCOMPARE(r->g->GroupColumns(), QList<int>{B});
        QCOMPARE(r->updates, 0);
        QVERIFY(r->events.isEmpty());
    }

    void chipDroppedOnTheGrid_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("target");
        // `target` is the index B must end up at, and `leftNeighbour` the caption expected just
        // left of it.
        QTest::addColumn<QString>("leftNeighbour");
        // B (2) grouped; visible columns: # A C D E F at 0, 1, 3, 4, 5, 6.
        QTest::newRow("right half of D") << "rightD" << 4 << "D";
        QTest::newRow("left half of D") << "leftD" << 3 << "C";
        QTest::newRow("past the last column") << "pastLast" << 6 << "F";
        QTest::newRow("left of the control") << "leftOfControl" << 1 << "#";
        QTest::newRow("over the fixed column") << "fixed" << 1 << "#";
    }

    void chipDroppedOnTheGrid()
    {
        QFETCH(QString, where);
        QFETCH(int, target);
        QFETCH(QString, leftNeighbour);
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        clearEvents(*r);
        zGridGroupChip *chip = r->g->ChipAt(1);
        // D's edges in grid coordinates, used to pick points inside its left or right half.
        const int dl = int(r->grid->ColLeft(D)), dr = int(r->grid->ColRight(D));
        int x = 0;
        if (where == "rightD")
            x = dr - 5;
        else if (where == "leftD")
            x = dl + 5;
        else if (where == "pastLast")
            x = int(r->grid->ColRight(F)) + 40;
        else if (where == "leftOfControl")
            x = -20;
        else
            x = int(r->grid->ColLeft(0)) + 5;
        // Drops over the third display row, a data row under the first B node.
        const QPoint drop = overRow(*r, 3, x);
        const QPoint p = chipCentre(chip);
        QTest::mousePress(chip, Qt::LeftButton, {}, p);
        // Six steps make the pointer cross the grid's columns on the way.
        moveInSteps(r->bar(), chip->mapTo(r->bar(), p), drop, 6);
        QTest::mouseRelease(r->bar(), Qt::LeftButton, {}, drop);
        QCOMPARE(r->g->GroupCount(), 0);
        QCOMPARE(r->grid->TextMatrix(0, target), QStringLiteral("B"));
        QVERIFY(r->grid->ColVisible(target));
        QCOMPARE(r->grid->TextMatrix(0, target - 1), leftNeighbour);
        QCOMPARE(r->grid->TextMatrix(0, 0), QStringLiteral("#"));
        // OnUpdate comes first, then the ungroup notice carrying the column's new index, not its
        // old 2.
        QCOMPARE(r->events, QStringList({"OnUpdate", QStringLiteral("UserUnGroupCol(%1)").arg(target)}));
        QCOMPARE(r->grid->Outline()->Levels(), 0);
        // With no chips left the bar returns to its empty height of 42.
        QCOMPARE(r->g->BarHeight(), 42);
        checkOutline(*r);
    }

    void errors_data()
    {
        // `call` names the scenario, and `number` and `text` the LastError it must leave.
        QTest::addColumn<QString>("call");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("Col = Cols") << "GroupCol(Cols)" << 9L << "Subscript out of range";
        QTest::newRow("Col < 0") << "GroupCol(-1)" << 9L << "Subscript out of range";
        QTest::newRow("fixed column") << "GroupCol(0)" << 9L << "Subscript out of range";
        QTest::newRow("hidden column") << "GroupCol(hidden)" << -2147221503L << "Column has already been grouped";
        QTest::newRow("grouped column") << "GroupCol(grouped)" << -2147221503L << "Column has already been grouped";
        QTest::newRow("no rows") << "GroupCol(no rows)" << -2147221502L << "No rows to group";
        QTest::newRow("every column") << "GroupCol(all)" << -2147221501L << "No column to group";
        QTest::newRow("not grouped") << "UnGroupCol(A)" << -2147221500L << "Column is not grouped";
        // Each of the last two rows has two causes present. The reported error shows which check
        // runs first: range before rows, and hidden before rows.
        QTest::newRow("order: range before rows") << "GroupCol(Cols, no rows)" << 9L << "Subscript out of range";
        QTest::newRow("order: hidden before rows") << "GroupCol(hidden, no rows)" << -2147221503L
                                                   << "Column has already been grouped";
    }

    void errors()
    {
        QFETCH(QString, call);
        QFETCH(long, number);
        QFETCH(QString, text);
        auto r = makeRig();
        QVERIFY(r);
        // C is grouped in every case. That gives the "grouped" row a target and the closing
        // UnGroupCol(C) a chip to remove.
        QVERIFY(r->g->GroupCol(C));
        if (call.contains("no rows")) {
            // Rows(1) keeps only the header row, so there are no data rows to group.
            r->grid->SetRows(1);
            QCoreApplication::processEvents();
        }
        // Hiding a column by hand makes GroupCol treat it as already grouped.
        if (call.contains("hidden"))
            r->grid->SetColVisible(E, false);
        // Four more chips leave F as the only ungrouped non-fixed column, which may not be
        // grouped.
        if (call == "GroupCol(all)") {
            QVERIFY(r->g->GroupCol(A));
            QVERIFY(r->g->GroupCol(B));
            QVERIFY(r->g->GroupCol(D));
            QVERIFY(r->g->GroupCol(E)); // only F is left ungrouped
        }
        QCoreApplication::processEvents();
        clearEvents(*r);
        const Snapshot before = snap(*r);
        bool ok = true;
        // startsWith covers both the plain out-of-range call and the variant with no rows.
        if (call.startsWith("GroupCol(Cols"))
            ok = r->g->GroupCol(r->grid->Cols());
        else if (call == "GroupCol(-1)")
            ok = r->g->GroupCol(-1);
        else if (call == "GroupCol(0)")
            ok = r->g->GroupCol(0);
        else if (call.startsWith("GroupCol(hidden"))
            ok = r->g->GroupCol(E);
        else if (call == "GroupCol(grouped)")
            ok = r->g->GroupCol(C);
        else if (call == "GroupCol(no rows)")
            ok = r->g->GroupCol(B);
        else if (call == "GroupCol(all)")
            ok = r->g->GroupCol(F);
        else
            ok = r->g->UnGroupCol(A);
        QVERIFY(!ok);
        QCOMPARE(r->g->LastError().Number, number);
        QCOMPARE(r->g->LastError().Description, text);
        QCoreApplication::processEvents();
        // A failing call must leave every snapshot field as it was and raise no signal.
        QVERIFY(snap(*r) == before);
        QVERIFY(r->events.isEmpty());
        // A call that succeeds clears the error.
        QVERIFY(r->g->UnGroupCol(C));
        QCOMPARE(r->g->LastError().Number, 0L);
        QVERIFY(r->g->LastError().Description.isEmpty());
    }

    void errorNumbersAsTheyRead()
    {
        // 0x80040001 read as a signed 32-bit value is 2147745793 - 4294967296 = -2147221503, the
        // number used in errors_data. The next three follow by one each, down to -2147221500.
        QCOMPARE(ERR_ZGG_ALREADY_GROUPED, long(qint32(0x80040001u)));
        QCOMPARE(ERR_ZGG_NO_ROWS, long(qint32(0x80040002u)));
        QCOMPARE(ERR_ZGG_NO_COLUMN, long(qint32(0x80040003u)));
        QCOMPARE(ERR_ZGG_NOT_GROUPED, long(qint32(0x80040004u)));
        QCOMPARE(ERR_ZGG_SUBSCRIPT, 9L);
    }

    void groupColAndUnGroupCol()
    {
        auto r = makeRig();
        QVERIFY(r);
        // Set before grouping, to show it does not stop a programmatic GroupCol from hiding the
        // column.
        r->g->Setz_Col_Visible(true);
        QVERIFY(r->g->GroupCol(B));
        QVERIFY(!r->grid->ColVisible(B)); // hidden whatever z_Col_Visible says
        QCOMPARE(r->grid->ColSort(B), 1);
        // A programmatic GroupCol raises only OnUpdate, none of the user signals.
        QCOMPARE(r->events, QStringList({"OnUpdate"}));
        // A descending order set by the host before grouping.
        r->grid->SetColSort(D, 2);
        clearEvents(*r);
        QVERIFY(r->g->GroupCol(D));
        QCOMPARE(r->grid->ColSort(D), 2); // an existing order is kept
        // Under B = x (rows 1, 4, 7, 10) the D values 7, 8, 9, 0 stand descending.
        QCOMPARE(levelTexts(*r, 2).mid(0, 4), QStringList({"9", "8", "7", "0"}));
        QCOMPARE(r->g->GroupColumns(), QList<int>({B, D}));
        clearEvents(*r);
        QVERIFY(r->g->UnGroupCol(B));
        QVERIFY(r->grid->ColVisible(B));
        QCOMPARE(r->grid->TextMatrix(0, B), QStringLiteral("B")); // shown where it stands
        QCOMPARE(r->events, QStringList({"OnUpdate"}));
        QCOMPARE(r->g->GroupColumns(), QList<int>{D});
        // The remaining chip moves up to the first staircase place.
        QCOMPARE(r->g->ChipAt(1)->pos(), QPoint(10, 10));
        checkOutline(*r);
    }

    void chipIndicesAreReused()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        QVERIFY(r->g->GroupCol(C));
        QCOMPARE(r->g->ChipAt(1)->Index(), 1);
        QCOMPARE(r->g->ChipAt(2)->Index(), 2);
        QVERIFY(r->g->UnGroupCol(C));
        QVERIFY(r->g->GroupCol(D));
        // C's index 2 is free again and goes to D.
        QCOMPARE(r->g->ChipAt(2)->Index(), 2);
        QVERIFY(r->g->UnGroupCol(B));
        QVERIFY(r->g->GroupCol(E));
        // After B leaves, D keeps index 2, so E gets 3 rather than B's freed 1.
        QCOMPARE(r->g->ChipAt(2)->Index(), 3);
    }

    void zColVisibleKeepsDraggedColumnShown()
    {
        auto r = makeRig();
        QVERIFY(r);
        r->g->Setz_Col_Visible(true);
        // A drop into the bar strip, above the grid.
        dragHeader(*r, B, QPoint(250, 15));
        QCOMPARE(r->g->GroupColumns(), QList<int>{B});
        // With z_Col_Visible a user drag groups by B but leaves it shown.
        QVERIFY(r->grid->ColVisible(B));
        // GroupCol accepts it again and gives it a second chip.
        QVERIFY(r->g->GroupCol(B));
        QCOMPARE(r->g->GroupColumns(), QList<int>({B, B}));
        QVERIFY(!r->grid->ColVisible(B));
        QVERIFY(r->g->UnGroupCol(B));
        // Only one of the two B chips is removed; grouping by B remains.
        QCOMPARE(r->g->GroupColumns(), QList<int>{B});
        checkOutline(*r);
    }

    void headersInNodeRows()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        QVERIFY(r->g->GroupCol(C));
        clearEvents(*r);
        // Switching the option on regroups once, to rebuild the node texts.
        r->g->SetHeadersInNodeRows(true);
        QCOMPARE(r->updates, 1);
        QCOMPARE(levelTexts(*r, 1), QStringList({"B: x", "B: y", "B: z"}));
        // Level 2 nodes take the caption prefix too: the first C node under B = x reads "C: p".
        QCOMPARE(levelTexts(*r, 2).first(), QStringLiteral("C: p"));
        // The node row shows it in the outline column.
        QCOMPARE(r->grid->Outline()->index(0, r->grid->OutlineCol()).data().toString(), QStringLiteral("B: x"));
        checkOutline(*r);
        r->g->SetHeadersInNodeRows(true); // the same value: nothing
        QCOMPARE(r->updates, 1);
        r->g->SetHeadersInNodeRows(false);
        QCOMPARE(r->updates, 2);
        QCOMPARE(levelTexts(*r, 1), QStringList({"x", "y", "z"}));
        // Without chips the switch does not regroup.
        r->g->ClearGroups();
        clearEvents(*r);
        r->g->SetHeadersInNodeRows(true);
        QCOMPARE(r->updates, 0);
    }

    void clearGroups()
    {
        auto r = makeRig();
        QVERIFY(r);
        // With no chips ClearGroups raises nothing.
        r->g->ClearGroups();
        QCOMPARE(r->updates, 0);
        QVERIFY(r->g->GroupCol(B));
        QVERIFY(r->g->GroupCol(D));
        clearEvents(*r);
        r->g->ClearGroups();
        // Two chips are removed with a single regroup, and their columns are shown again.
        QCOMPARE(r->updates, 1);
        QCOMPARE(r->g->GroupCount(), 0);
        QVERIFY(r->grid->ColVisible(B));
        QVERIFY(r->grid->ColVisible(D));
        QCOMPARE(r->grid->Outline()->Levels(), 0);
        QCOMPARE(r->g->BarHeight(), 42);
        checkOutline(*r);
    }

    void updateAndResizeDoNotRegroup()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        clearEvents(*r);
        // Redraw is turned off before Update; the test expects Update to turn it back on.
        r->grid->SetRedraw(false);
        r->g->Update();
        QVERIFY(r->grid->Redraw());
        // A resize lays the grid out again under the bar without regrouping.
        r->g->resize(700, 380);
        QCoreApplication::processEvents();
        QCOMPARE(r->grid->width(), r->bar()->width());
        QCOMPARE(r->grid->height(), r->bar()->height() - r->g->BarHeight());
        QCOMPARE(r->updates, 0);
    }

    void captionAndProperties()
    {
        auto r = makeRig();
        QVERIFY(r);
        QSignalSpy changed(r->g, &zGridGroup::PropertyChanged);
        // Setting the same caption raises no PropertyChanged.
        r->g->SetCaption(r->g->Caption());
        QCOMPARE(changed.count(), 0);
        r->g->SetCaption(QStringLiteral("Drag here"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(r->g->Caption(), QStringLiteral("Drag here"));
        // WriteProperties holds only values that differ from the defaults, so here just Caption.
        QCOMPARE(r->g->WriteProperties(), QVariantMap({{"Caption", QStringLiteral("Drag here")}}));
        // Keys are matched regardless of case. z_Col_Visible is not named and stays false.
        r->g->ReadProperties({{"caption", QStringLiteral("x")}, {"HEADERSINNODEROWS", true}});
        QCOMPARE(r->g->Caption(), QStringLiteral("x"));
        QVERIFY(r->g->HeadersInNodeRows());
        QVERIFY(!r->g->z_Col_Visible());
        // An empty map resets every property to its default, so WriteProperties comes back empty.
        r->g->ReadProperties({});
        QCOMPARE(r->g->Caption(), zGridGroup::DefaultCaption());
        QVERIFY(!r->g->HeadersInNodeRows());
        QVERIFY(r->g->WriteProperties().isEmpty());
    }

    void nodeClickTogglesItsRows()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        QCOMPARE(r->grid->Outline()->DisplayRows(), 15);
        QWidget *vp = r->grid->viewport();
        // Half a row down in the viewport is the first display row, node x.
        const QPoint firstRow(100, r->rowHeight() / 2);
        QTest::mouseClick(vp, Qt::LeftButton, {}, firstRow);
        GridNode *x = r->grid->Outline()->Root()->Child(0);
        QVERIFY(!x->Expanded());
        // Collapsing x hides its four rows: 15 - 4 = 11 display rows.
        QCOMPARE(r->grid->Outline()->DisplayRows(), 11);
        // The next display row is node y, a node row, so GridRowAt gives -1.
        QCOMPARE(r->grid->Outline()->GridRowAt(1), -1); // the next node row follows
        QTest::mouseClick(vp, Qt::LeftButton, {}, firstRow);
        QVERIFY(x->Expanded());
        QCOMPARE(r->grid->Outline()->DisplayRows(), 15);
        checkOutline(*r);
        // A click on a data row selects it; Row() names its grid row.
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(100, r->rowHeight() + r->rowHeight() / 2));
        const int row = r->grid->Row();
        QVERIFY(row >= 1);
        QCOMPARE(r->grid->TextMatrix(row, B), QStringLiteral("x"));
    }

    void refillKeepsTheGrouping()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(B));
        clearEvents(*r);
        QList<QStringList> data;
        for (int i = 1; i <= 30; ++i)
            data.append(sampleRow(i + 100));
        r->grid->LoadRows(data);
        // Right after LoadRows the outline is flat; the regroup is deferred.
        QCOMPARE(r->grid->Outline()->Levels(), 0); // flat until the fill is over
        // QTRY spins the event loop until the deferred regroup has run once.
        QTRY_COMPARE(r->updates, 1);
        QCOMPARE(r->g->GroupColumns(), QList<int>{B});
        QCOMPARE(r->grid->Outline()->Levels(), 1);
        // Thirty data rows plus the header row.
        QCOMPARE(r->grid->Rows(), 31);
        checkOutline(*r);
        // Row by row, as a host fills: one regrouping after the fill.
        clearEvents(*r);
        r->grid->SetRows(1);
        for (int i = 1; i <= 9; ++i) {
            const int row = r->grid->AddItem({});
            const QStringList cells = sampleRow(i);
            for (int c = 0; c < cells.size(); ++c)
                r->grid->SetTextMatrix(row, c, cells[c]);
        }
        // Nine AddItem calls and their cell writes yield a single regroup once the event loop
        // runs.
        QTRY_COMPARE(r->updates, 1);
        QCoreApplication::processEvents();
        // A further pass must not add a second regroup.
        QCOMPARE(r->updates, 1);
        QCOMPARE(levelTexts(*r, 1), QStringList({"x", "y", "z"}));
        checkOutline(*r);
        // A text change in a grouped column regroups too.
        clearEvents(*r);
        // Row 1's B changes from x to w, and in ascending order the new node w comes first.
        r->grid->SetTextMatrix(1, B, QStringLiteral("w"));
        QTRY_COMPARE(r->updates, 1);
        QCOMPARE(levelTexts(*r, 1), QStringList({"w", "x", "y", "z"}));
        // A text change elsewhere does not, nor does a colour.
        clearEvents(*r);
        // F is not grouped, a colour is not a text, and the fixed count is unchanged. None of
        // these regroups.
        r->grid->SetTextMatrix(1, F, QStringLiteral("zz"));
        r->grid->SetCellBackColor(2, B, Qt::yellow);
        r->grid->SetFixedCols(1);
        QCoreApplication::processEvents();
        QCOMPARE(r->updates, 0);
        // The cell colour still reaches the outline model's BackgroundRole for grid row 2 in
        // column B.
        QCOMPARE(r->grid->Outline()->data(r->grid->Outline()->IndexOfGridRow(2, B), Qt::BackgroundRole).value<QColor>(),
                 QColor(Qt::yellow));
        // The host shows the grouped column again: the refill hides it.
        r->grid->SetColVisible(B, true);
        r->grid->LoadRows(data);
        // The refill hides the grouped column again after the host showed it.
        QTRY_VERIFY(!r->grid->ColVisible(B));
        // Fewer columns: a chip whose column is gone is dropped.
        QVERIFY(r->g->GroupCol(F));
        clearEvents(*r);
        // Six columns drop index 6, which was F, so F's chip is removed with one regroup.
        r->grid->SetCols(6);
        QTRY_COMPARE(r->updates, 1);
        QCOMPARE(r->g->GroupColumns(), QList<int>{B});
        checkOutline(*r);
        // No rows at all: the chips stay, nothing breaks.
        clearEvents(*r);
        // No data rows: the chip stays, and the outline shows neither data rows nor node rows.
        r->grid->SetRows(1);
        QTRY_COMPARE(r->updates, 1);
        QCOMPARE(r->g->GroupCount(), 1);
        QCOMPARE(r->grid->Outline()->DisplayRows(), 0);
    }

    void currentRowSurvivesRegrouping()
    {
        auto r = makeRig();
        QVERIFY(r);
        // Row() is a grid row number, not a display row. It must keep naming the same data row
        // through regrouping.
        r->grid->SetRow(5);
        QCOMPARE(r->grid->Row(), 5);
        QVERIFY(r->g->GroupCol(B));
        QCOMPARE(r->grid->Row(), 5);
        zGridGroupChip *chip = r->g->ChipAt(1);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chipCentre(chip));
        QCOMPARE(r->grid->Row(), 5);
        // Row 5 carries "a05" in column A, confirming it still names the same data row.
        QCOMPARE(r->grid->TextMatrix(r->grid->Row(), A), QStringLiteral("a05"));
        QVERIFY(r->g->UnGroupCol(B));
        QCOMPARE(r->grid->Row(), 5);
        // A refill leaves no current row: its number would name another row.
        QList<QStringList> data;
        for (int i = 1; i <= 6; ++i)
            data.append(sampleRow(i));
        r->grid->LoadRows(data);
        QCoreApplication::processEvents();
        // After a refill Row() is -1, so no stale number points at different data.
        QCOMPARE(r->grid->Row(), -1);
        r->grid->SetRow(2);
        QCOMPARE(r->grid->Row(), 2);
    }

    void refillDuringADrag()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(C));
        clearEvents(*r);
        // A chip is pulled from B before the data changes underneath it.
        startHeaderDrag(*r, B);
        QList<QStringList> data;
        for (int i = 1; i <= 7; ++i)
            data.append(sampleRow(i));
        // A refill in the middle of the drag; the drop must still work afterwards.
        r->grid->LoadRows(data);
        QCoreApplication::processEvents();
        const QPoint start = r->header()->viewport()->mapTo(r->bar(), headerPoint(*r, B) + QPoint(1, 0));
        moveInSteps(r->bar(), start, QPoint(300, 15));
        QTest::mouseRelease(r->bar(), Qt::LeftButton, {}, QPoint(300, 15));
        // QTRY waits for the deferred regroup. C stays level 1 and B becomes level 2.
        QTRY_COMPARE(r->grid->Outline()->Levels(), 2);
        QCOMPARE(r->g->GroupColumns(), QList<int>({C, B}));
        // Seven data rows plus the header.
        QCOMPARE(r->grid->Rows(), 8);
        checkOutline(*r);
    }

    void pressesThatDoNothing()
    {
        auto r = makeRig();
        QVERIFY(r);
        QWidget *hv = r->header()->viewport();
        const Snapshot before = snap(*r);
        // The fixed column.
        QTest::mousePress(hv, Qt::LeftButton, {}, headerPoint(*r, 0));
        QTest::mouseMove(hv, headerPoint(*r, 0) + QPoint(30, 5));
        QTest::mouseRelease(hv, Qt::LeftButton, {}, headerPoint(*r, 0) + QPoint(30, 5));
        // The right button.
        QTest::mousePress(hv, Qt::RightButton, {}, headerPoint(*r, B));
        QTest::mouseMove(hv, headerPoint(*r, B) + QPoint(10, 5));
        QTest::mouseRelease(hv, Qt::RightButton, {}, headerPoint(*r, B) + QPoint(10, 5));
        // A data row.
        QTest::mousePress(r->grid->viewport(), Qt::LeftButton, {}, QPoint(100, 5));
        QTest::mouseMove(r->grid->viewport(), QPoint(110, 8));
        QTest::mouseRelease(r->grid->viewport(), Qt::LeftButton, {}, QPoint(110, 8));
        // The resize edge of a column.
        const QPoint edge(int(r->grid->ColRight(B)) - 1, r->header()->height() / 2);
        QTest::mousePress(hv, Qt::LeftButton, {}, edge);
        QTest::mouseMove(hv, edge + QPoint(1, 0));
        QTest::mouseRelease(hv, Qt::LeftButton, {}, edge + QPoint(1, 0));
        // Puts B's width back to 70 in case the one-pixel resize changed it.
        r->grid->SetColWidth(B, 70);
        QCoreApplication::processEvents();
        // None of these raises any signal, not even BeforeUserGroup.
        QVERIFY(r->events.isEmpty());
        QCOMPARE(r->g->GroupCount(), 0);
        QVERIFY(snap(*r) == before);
    }

    void pressWithNoRowsOrNoColumnLeft()
    {
        auto r = makeRig();
        QVERIFY(r);
        QVERIFY(r->g->GroupCol(A));
        QVERIFY(r->g->GroupCol(B));
        QVERIFY(r->g->GroupCol(C));
        QVERIFY(r->g->GroupCol(D));
        QVERIFY(r->g->GroupCol(E)); // all but F grouped
        clearEvents(*r);
        const Snapshot before = snap(*r);
        // With no column left to group, even the press raises nothing, unlike a normal press.
        startHeaderDrag(*r, F);
        QTest::mouseRelease(r->header()->viewport(), Qt::LeftButton, {}, headerPoint(*r, F, 1));
        QVERIFY(r->events.isEmpty());
        QVERIFY(snap(*r) == before);

        // A second fixture with zero data rows: a header press there raises nothing either.
        auto e = makeRig(0);
        QVERIFY(e);
        const Snapshot empty = snap(*e);
        startHeaderDrag(*e, B);
        QTest::mouseRelease(e->header()->viewport(), Qt::LeftButton, {}, headerPoint(*e, B, 1));
        QVERIFY(e->events.isEmpty());
        QVERIFY(snap(*e) == empty);
    }

    void beforeUserGroupCancelled()
    {
        auto r = makeRig();
        QVERIFY(r);
        r->cancel = true;
        const Snapshot before = snap(*r);
        startHeaderDrag(*r, B);
        // Five pixels is past the threshold, so without the veto this would be a drag.
        QTest::mouseMove(r->header()->viewport(), headerPoint(*r, B) + QPoint(5, -5));
        QTest::mouseRelease(r->header()->viewport(), Qt::LeftButton, {}, headerPoint(*r, B) + QPoint(5, -5));
        // The veto leaves only the press-time signal and no change.
        QCOMPARE(r->events, QStringList({"BeforeUserGroup(2)"}));
        QCOMPARE(r->g->GroupCount(), 0);
        QVERIFY(snap(*r) == before);
    }

    void gridSortsNumbersAndPersianText()
    {
        auto r = makeRig(0);
        QVERIFY(r);
        // Texts with a decimal point, Persian digits, a grouping comma and an empty one, all
        // sorted as numbers below.
        const QStringList values = {"10", "9", "۱۰۰", "1,000", "", "2.5"};
        for (const QString &v : values) {
            const int row = r->grid->AddItem({});
            r->grid->SetTextMatrix(row, A, v);
            r->grid->SetTextMatrix(row, B, QStringLiteral("ب"));
        }
        const QStringList persian = {"گل", "بابا", "پدر", "آب", "چای", "ژاله", "ی"};
        for (const QString &v : persian) {
            const int row = r->grid->AddItem({});
            r->grid->SetTextMatrix(row, A, v.isEmpty() ? v : QString());
            r->grid->SetTextMatrix(row, B, v);
        }
        QCoreApplication::processEvents();
        r->grid->SetColSort(A, 1);
        // The expected results below come from sorting column A with mode 3.
        r->grid->Sort(A, A, 3);
        QStringList got;
        // Empty A cells, from the empty value and the name rows, are skipped.
        for (int row : r->grid->Outline()->RowOrder())
            if (!r->grid->TextMatrix(row, A).isEmpty())
                got << r->grid->TextMatrix(row, A);
        // Numeric order: the Persian-digit value sits between 10 and "1,000", where plain text
        // comparison would put "1,000" first.
        QCOMPARE(got, QStringList({"2.5", "9", "10", "۱۰۰", "1,000"}));
        r->grid->SetColSort(B, 1);
        r->grid->SetColSort(A, 0);
        r->grid->Sort(B, B, 3);
        QStringList names;
        for (int row : r->grid->Outline()->RowOrder())
            if (r->grid->TextMatrix(row, B) != QStringLiteral("ب"))
                names << r->grid->TextMatrix(row, B);
        // The names are expected in the order listed, with the "ب" filler rows skipped.
        QCOMPARE(names, QStringList({"آب", "بابا", "پدر", "چای", "ژاله", "گل", "ی"}));
    }

    // The table keeps every text exactly through fills, edits, appended and
    // dropped rows and columns, and column moves: random steps checked
    // against plain rows of texts, with empty texts, texts of 40,000 and of
    // 70,000 characters, and characters outside the basic plane.
    void textsKeptExactly()
    {
        // The table model alone, with no widgets.
        GridTableModel t;
        // A fixed seed repeats the same 400 steps on every run.
        std::mt19937 rng(5);
        // pick(n) returns a uniform value in 0..n-1.
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const QStringList texts = {QString(), QStringLiteral("a"), QStringLiteral("امين صندوق ۱۲"),
                                   QString(40000, QLatin1Char('x')), QString(70000, QChar(0x0628)),
                                   QString::fromUtf8("\xF0\x9F\x98\x80 7")};
        // plain[r] mirrors grid row r, so plain[0] is the header row.
        std::vector<QStringList> plain{QStringList()}; // the header row first
        int cols = 0;
        // Each mirror row is padded with empty texts or cut to n, which is what the model must do
        // on SetCols.
        auto setCols = [&](int n) {
            t.SetCols(n);
            cols = n;
            for (QStringList &r : plain) {
                while (r.size() < n)
                    r << QString();
                r = r.mid(0, n);
            }
        };
        setCols(4);
        for (int step = 0; step < 400; ++step) {
            switch (pick(7)) {
            case 0: { // a fill
                QList<QStringList> rows;
                // A fill replaces all data rows and keeps the header.
                plain.resize(1);
                for (int r = pick(6); r > 0; --r) {
                    QStringList row;
                    // Rows get 0 to cols+1 cells, so in the mirror short rows are padded and long
                    // ones are cut.
                    for (int c = pick(cols + 2); c > 0; --c)
                        row << texts[pick(int(texts.size()))];
                    rows << row;
                    plain.push_back((row + QStringList(cols, QString())).mid(0, cols));
                }
                t.LoadRows(rows);
                break;
            }
            case 1:
            case 2: { // a cell written, the header's too
                // r may be 0, the header row. With no columns c is 0, out of range, and the mirror
                // expects nothing written.
                const int r = pick(int(plain.size())), c = pick(std::max(cols, 1));
                const QString text = texts[pick(int(texts.size()))];
                t.SetText(r, c, text);
                if (c < cols)
                    plain[size_t(r)][c] = text;
                break;
            }
            case 3: // columns added or dropped
                // Zero to six columns, including none at all.
                setCols(pick(7));
                break;
            case 4: { // rows added or dropped
                // SetRows counts the header, so 1..6 rows. The mirror grows with empty rows or
                // shrinks.
                const int rows = 1 + pick(6);
                t.SetRows(rows);
                plain.resize(size_t(rows), QStringList(cols, QString()));
                break;
            }
            case 5: { // a row appended
                QStringList row;
                for (int c = 0; c < cols; ++c)
                    row << texts[pick(int(texts.size()))];
                // AddRow returns the new row's index, equal to the row count before it.
                QCOMPARE(t.AddRow(row), int(plain.size()));
                plain.push_back(row);
                break;
            }
            case 6: // a column moved
                if (cols > 1) {
                    const int from = pick(cols), to = pick(cols);
                    t.MoveColumn(from, to);
                    // QList::move shifts the texts between from and to exactly as a column move
                    // should.
                    for (QStringList &r : plain)
                        r.move(from, to);
                }
                break;
            }
            QCOMPARE(t.Rows(), int(plain.size()));
            QCOMPARE(t.Cols(), cols);
            for (int r = 0; r < t.Rows(); ++r)
                for (int c = 0; c < cols; ++c) {
                    QCOMPARE(t.Text(r, c), plain[size_t(r)][c]);
                    if (r > 0)
                        QCOMPARE(t.data(t.index(r - 1, c)).toString(), plain[size_t(r)][c]);
                }
        }
        // rows handed over leave their source empty and usable, writing
        // nothing into the rows it gave
        GridRows given;
        given.AppendRow({QStringLiteral("1"), QStringLiteral("یک")}, 2);
        // The source is left with no rows and stays usable.
        GridRows taken = std::move(given);
        QCOMPARE(given.Count(), 0);
        // Appending to the emptied source must not write into the rows that were taken.
        given.AppendRow({QStringLiteral("22222"), QStringLiteral("دو")}, 2);
        QCOMPARE(given.Cell(0, 1).toString(), QStringLiteral("دو"));
        QCOMPARE(taken.Count(), 1);
        QCOMPARE(taken.Cell(0, 0).toString(), QStringLiteral("1"));
        QCOMPARE(taken.Cell(0, 1).toString(), QStringLiteral("یک"));
    }

    // Random clicks, drags, Esc, method calls and refills: only the known
    // errors, no crash, no lost rows, and the chips, hidden columns and
    // outline levels always agree.
    void rapidActions()
    {
        // Forty rows give every column several distinct values to group by.
        auto r = makeRig(40);
        QVERIFY(r);
        // A fixed seed makes the 500 steps repeat exactly.
        std::mt19937 rng(20240611);
        // Unlike pick in textsKeptExactly, both bounds are inclusive.
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // 0 stands for success; anything else must be one of the listed error numbers.
        const std::set<long> known = {0L, ERR_ZGG_SUBSCRIPT, ERR_ZGG_ALREADY_GROUPED, ERR_ZGG_NO_ROWS,
                                      ERR_ZGG_NO_COLUMN, ERR_ZGG_NOT_GROUPED};
        QStringList headers;
        for (int c = 0; c < r->grid->Cols(); ++c)
            headers << r->grid->TextMatrix(0, c);
        // Sorted header texts. Moves may reorder the columns, but the set of captions must not
        // change.
        std::sort(headers.begin(), headers.end());
        for (int step = 0; step < 500; ++step) {
            const int action = pick(0, 11);
            const int n = r->g->GroupCount();
            // Four drop areas: the bar strip above the grid; over rows, including past both sides;
            // over the header row; and near the grid's bottom.
            auto randomDrop = [&]() {
                switch (pick(0, 3)) {
                case 0: return QPoint(pick(0, r->bar()->width() - 1), pick(0, std::max(1, r->g->BarHeight() - 2)));
                case 1: return overRow(*r, pick(1, 8), pick(-30, r->bar()->width() + 20));
                case 2: return overGrid(*r, pick(-20, r->bar()->width()), r->header()->height() / 2);
                default: return overGrid(*r, pick(0, 600), r->grid->height() - 3);
                }
            };
            switch (action) {
            case 0:
            case 1: { // a header drag
                int col = pick(0, r->grid->Cols() - 1);
                // A hidden column has no header cell to press.
                if (!r->grid->ColVisible(col))
                    break;
                // An offset of 1 or 2 stays under the move threshold, so some drags end as clicks.
                startHeaderDrag(*r, col, pick(1, 2));
                const QPoint start = r->header()->viewport()->mapTo(r->bar(), headerPoint(*r, col));
                const QPoint drop = randomDrop();
                moveInSteps(r->bar(), start, drop, pick(1, 3));
                // One drag in six ends with Esc sent to whatever has focus.
                if (pick(0, 5) == 0 && QApplication::focusWidget())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QTest::mouseRelease(r->bar(), Qt::LeftButton, {}, drop);
                break;
            }
            case 2:
            case 3: { // a chip drag
                if (n == 0)
                    break;
                zGridGroupChip *chip = r->g->ChipAt(pick(1, n));
                const QPoint p = chipCentre(chip);
                QTest::mousePress(chip, Qt::LeftButton, {}, p);
                const QPoint drop = randomDrop();
                moveInSteps(r->bar(), chip->mapTo(r->bar(), p), drop, pick(1, 3));
                if (pick(0, 5) == 0)
                    QTest::keyClick(chip, Qt::Key_Escape);
                QTest::mouseRelease(r->bar(), Qt::LeftButton, {}, drop);
                break;
            }
            case 4: // a click or double-click on a chip
                if (n > 0) {
                    zGridGroupChip *chip = r->g->ChipAt(pick(1, n));
                    if (pick(0, 1))
                        QTest::mouseClick(chip, Qt::LeftButton, {}, chipCentre(chip));
                    else
                        QTest::mouseDClick(chip, Qt::LeftButton, {}, chipCentre(chip));
                }
                break;
            case 5:
                // -1..Cols inclusive tries both out-of-range ends as well as valid columns.
                r->g->GroupCol(pick(-1, r->grid->Cols()));
                QVERIFY(known.count(r->g->LastError().Number));
                break;
            case 6:
                r->g->UnGroupCol(pick(-1, r->grid->Cols()));
                QVERIFY(known.count(r->g->LastError().Number));
                break;
            case 7:
                if (pick(0, 3) == 0)
                    r->g->ClearGroups();
                break;
            case 8: { // a refill
                QList<QStringList> data;
                // One refill in four leaves no data rows.
                const int rows = pick(0, 3) == 0 ? 0 : pick(1, 40);
                QStringList cols;
                for (int c = 0; c < r->grid->Cols(); ++c)
                    cols << r->grid->TextMatrix(0, c);
                for (int i = 1; i <= rows; ++i) {
                    const QStringList s = sampleRow(pick(1, 99));
                    QStringList row;
                    for (const QString &h : cols)
                        row << s[kHeaders.indexOf(h)];
                    data.append(row);
                }
                r->grid->LoadRows(data);
                break;
            }
            case 9: // a click on a row (a node row toggles)
                QTest::mouseClick(r->grid->viewport(), Qt::LeftButton, {}, QPoint(pick(5, 400), pick(1, 150)));
                break;
            case 10:
                r->g->Setz_Col_Visible(pick(0, 1));
                break;
            default:
                r->g->SetHeadersInNodeRows(pick(0, 1));
                break;
            }
            // A second pass lets work posted during the first also run before the checks.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY2(!r->g->Dragging(), qPrintable(QString::number(step)));
            QVERIFY(!QWidget::mouseGrabber());
            // No lost rows, chips within range, levels as the chips say.
            const auto &order = r->grid->Outline()->RowOrder();
            QCOMPARE(int(order.size()), r->grid->Rows() - 1);
            std::set<int> distinct(order.begin(), order.end());
            QCOMPARE(int(distinct.size()), int(order.size()));
            const QList<int> chips = r->g->GroupColumns();
            for (int c : chips) {
                // Chips sit only on non-fixed columns within range.
                QVERIFY(c >= r->grid->FixedCols());
                QVERIFY(c < r->grid->Cols());
            }
            // The outline has one level per chip, and level l groups by chip l's column.
            QCOMPARE(r->grid->Outline()->Levels(), int(chips.size()));
            for (int l = 1; l <= int(chips.size()); ++l)
                QCOMPARE(r->grid->Outline()->LevelColumn(l), chips[l - 1]);
            // z_Col_Visible can leave grouped columns shown, so only "hidden implies a chip" is
            // checked.
            for (int c = 0; c < r->grid->Cols(); ++c)
                if (!r->grid->ColVisible(c))
                    QVERIFY2(chips.contains(c), qPrintable(QStringLiteral("step %1: hidden column %2 without a chip").arg(step).arg(c)));
            QStringList now;
            for (int c = 0; c < r->grid->Cols(); ++c)
                now << r->grid->TextMatrix(0, c);
            // The fixed column never moves.
            QCOMPARE(now.first(), QStringLiteral("#"));
            std::sort(now.begin(), now.end());
            QCOMPARE(now, headers);
            // Expand everything, then every row is shown once.
            for (GridNode *node : r->grid->Outline()->AllNodes())
                node->SetExpanded(true);
            checkOutline(*r);
        }
        // The sequence did group, ungroup and regroup by dragging.
        qInfo("rapidActions: %d header drops, %d chips dropped on the grid, %d regroupings",
              int(r->grouped.size()), int(r->ungrouped.size()), r->updates);
        // Minimum counts prove the run really grouped, ungrouped and regrouped through the mouse.
        QVERIFY(r->grouped.size() >= 25);
        QVERIFY(r->ungrouped.size() >= 10);
        QVERIFY(r->updates >= 100);
    }

    void demoWindow()
    {
        std::unique_ptr<QWidget> win(Create_Grid_Demo());
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        auto *g = win->findChild<zGridGroup *>(QStringLiteral("zGridGroup1"));
        QVERIFY(g);
        // Three hundred data rows plus the header row.
        QCOMPARE(g->Grid()->Rows(), 301);
        QCOMPARE(g->Grid()->FixedCols(), 1);
        QCoreApplication::processEvents();
        // The program's direction and language: the first column at the
        // right, every caption in Persian.
        QCOMPARE(win->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(g->Grid()->layoutDirection(), Qt::RightToLeft);
        // Right-to-left puts column 0 at the right, so its viewport position exceeds column 2's.
        QVERIFY(g->Grid()->header()->sectionViewportPosition(0) > g->Grid()->header()->sectionViewportPosition(2));
        // Every direct-child button's text must contain a character from the Arabic block U+0600
        // to U+06FF.
        for (QAbstractButton *b : win->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(b->text().contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]"))), qPrintable(b->text()));
        // Drag the city header into the bar.
        QHeaderView *h = g->Grid()->header();
        // Twenty pixels into section 3's cell from its leading edge.
        const QPoint p(h->sectionViewportPosition(3) + 20, h->height() / 2);
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseMove(h->viewport(), p + QPoint(2, 0));
        const QPoint start = h->viewport()->mapTo(g->Bar(), p + QPoint(2, 0));
        moveInSteps(g->Bar(), start, QPoint(300, 15));
        QTest::mouseRelease(g->Bar(), Qt::LeftButton, {}, QPoint(300, 15));
        QCOMPARE(g->GroupColumns(), QList<int>{3});
        QCOMPARE(g->Grid()->Outline()->Root()->ChildCount(), 8);
        // The refill button keeps the grouping; the switches reach the control.
        win->findChild<QPushButton *>(QStringLiteral("cmdRefill"))->click();
        // QTRY waits for the deferred regroup after the demo's refill.
        QTRY_COMPARE(g->Grid()->Outline()->Levels(), 1);
        win->findChild<QCheckBox *>(QStringLiteral("chkHeaders"))->setChecked(true);
        QVERIFY(g->HeadersInNodeRows());
        // With the option on, the first node's text starts with column 3's caption followed by ":
        // ".
        QVERIFY(g->Grid()->Outline()->Root()->Child(0)->Text(3).startsWith(g->Grid()->TextMatrix(0, 3) + ": "));
        win->findChild<QPushButton *>(QStringLiteral("cmdClear"))->click();
        QCOMPARE(g->GroupCount(), 0);
    }
};

// Creates the application, then runs initTestCase followed by each private slot in declaration
// order.
QTEST_MAIN(tst_zGridGroup)
#include "tst_zgridgroup.moc"
