// The engine under the list window: the quick-search condition, the query
// of a definition, the grid fill and the column layout.
#pragma once
#include "lists/list_def.h"
#include "lists/zsh_fild.h"
#include <QVariantList>

class zGrid;
struct DbConn;

// A condition for a WHERE or HAVING clause: a text beginning with " AND "
// (or empty) and the values bound to its "?" marks, in order.
struct Sql_Cond
{
    QString text;
    QVariantList binds;
    Sql_Cond &operator+=(const Sql_Cond &o)
    {
        text += o.text;
        binds += o.binds;
        return *this;
    }
};

// Typed text as the searches compare it: ي and ك read as ی and ک.
QString Search_Fold_Text(const QString &text);
// The same fold in SQL, around an expression of the text type.
QString Search_Fold_Sql(const QString &expr);

// The quick search over one field: empty when the text is blank; a numeric
// field compares with the number the text starts with (0 when none); any
// other field must contain the text as typed (blanks kept), every
// character taken literally.
Sql_Cond Quick_Search_Condition(const ZSH_Fild &field, const QString &typed);

// The query of a definition: current (archived false) or archived rows,
// the row limit where the list is limited, the filter at its place.
QString List_Query(const List_Def &def, bool archived, long top, const QString &filter);
// ... the query the window runs while it picks (or picks not).
QString List_Query(const List_Def &def, bool archived, long top, const QString &filter, bool pick);
// The search fields of a definition as the window offers them now.
ZSH_Fild_List List_Search_Fields(const List_Def &def);

// Loads a statement's rows into the grid: the column names as headers (an
// unnamed column shows an empty header), the money columns with group
// separators, the colours and fonts of the fill settings, and the numbers
// 1..n in the last column when asked. False when the statement failed (the
// access layer has reported it); the grid is then left without rows.
bool List_Grid_Fill(zGrid *grid, DbConn &conn, const QString &sql, const QVariantList &binds,
                    const List_Fill_Def &fill, bool numberRows);
// Column widths (fractions of the grid's width in pixels), the hidden key
// column 0 and the column fonts of the definition.
void List_Lay_Columns(zGrid *grid, const List_Def &def, int gridWidth);

// A money amount as the grids show it: whole, digits grouped by ",".
QString List_Amount_Text(double value);
