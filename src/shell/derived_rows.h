// Each box's figures and the financial sums (the rows of S_Takhlie_Box and
// S_Takhlie_Sum) worked out from the emptyings' rows as a restore copies
// them, beside the server's work on the same rows.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

struct Derived_Rows
{
    // Every row was read. Otherwise (a value in another form than the
    // program writes, a key missing, an empty box) nothing is given and
    // the server works the tables out itself.
    bool ok = false;
    QByteArray box, sums; // the tables' rows in COPY's text form
};

// The derived rows of the emptyings `rows`, in COPY's text form with the
// columns `columns`. The texts of the dates are compared byte by byte, as
// a database whose collation orders by code point does.
Derived_Rows Derived_From_Copy(QByteArrayView rows, const QStringList &columns);

// The columns of the two tables, in the order of the rows given.
extern const char *const Derived_Box_Columns;
extern const char *const Derived_Sum_Columns;
