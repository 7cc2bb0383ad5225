// A demonstration window for the grouping grid, with sample data: for trying
// the grouping by hand and for widget tests.
#pragma once
#include <QList>
#include <QStringList>

class QWidget;
class zGrid;

// A window holding a zGridGroup (object name "zGridGroup1") filled with 300
// sample rows of charity boxes, switches for HeadersInNodeRows and
// z_Col_Visible, buttons to clear the groups and to refill the grid, and a
// log of the control's events. The caller owns the window.
QWidget *Create_Grid_Demo();

// Fills `grid` with the sample columns (a fixed row-number column, then code,
// holder, city, route, box type, amount, date) and `rows` sample rows drawn
// from `seed`; the same seed gives the same rows.
void Grid_Demo_Fill(zGrid *grid, int rows, unsigned seed = 1);

// The sample rows alone (8 texts each), as Grid_Demo_Fill loads them.
QList<QStringList> Grid_Demo_Rows(int rows, unsigned seed = 1);
// Sets the sample columns (headers, widths, one fixed column) of `grid`.
void Grid_Demo_Columns(zGrid *grid);
