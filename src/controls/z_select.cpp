/*
 * Looks a code up in the table named by z_Filde_Name on the connection named by z_Con, adding
 * z_SQL_Plus to the condition, and opens the code-table picker over the same table. Lookup reads
 * the code box, queries the name expression and writes the result into the name box; writes to
 * z_ID and picks go through Set_Code, which leads to the same lookup.
 */
#include "controls/z_select.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include <QLabel>

Z_Select::Z_Select(QWidget *parent) : Z_Lookup_Base(QStringLiteral("Z_Select"), 7, parent) {}

int Z_Select::z_ID() const
{
    // The code box's value is narrowed to int.
    return int(Lookup_Value(Code_Text()));
}

void Z_Select::set_z_ID(int id)
{
    Set_Code(QString::number(id));
}

void Z_Select::Lookup()
{
    const long v = Lookup_Value(Code_Text());
    // An empty box or code 0 empties both boxes without querying.
    if (v == 0) {
        Clear();
        return;
    }
    // The code is bound as a parameter and cast to bigint; the table, the column and the name
    // expression go into the statement as text.
    const QString sql = Sql_Plus_Join(QStringLiteral("Select ") + nameExpr_ + QStringLiteral(" From ") + table_
                                          + QStringLiteral(" Where ") + idColumn_ + QStringLiteral(" = CAST(? AS bigint)"),
                                      sqlPlus_);
    const QVariant name = MDL_Find_Data(Connection_Used(con_), sql, {qlonglong(v)});
    // No row or a NULL name leaves the name box empty.
    setText(name.isValid() && !name.isNull() ? name.toString() : QString());
}

void Z_Select::Open_Picker()
{
    Code_Table_Request r;
    r.Name_Fild = table_;
    r.Name_ID = idColumn_;
    r.Name_Name = nameExpr_;
    // The picker's title is the caption with every ':' removed: "Bank:" becomes "Bank".
    r.me_Caption = QString(z_Caption()).remove(QLatin1Char(':'));
    r.SQL_Plus = sqlPlus_;
    r.zCon = con_;
    long code = 0;
    // A cancelled picker leaves both boxes as they were.
    if (!Pick_From_Code_Table(this, r, &code))
        return;
    // Set_Code runs the lookup before KeyLost, so KeyLost handlers see both the code and its name.
    Set_Code(QString::number(code));
    Q_EMIT KeyLost();
}

// In reading order; z_ID and Text stand for the boxes and come between
// z_Name_Name and the layout.
const QList<Z_Lookup_Base::Setting> &Z_Select::Settings() const
{
    // Read_Properties reads the settings in this order, so moving an entry changes when it is
    // applied.
    static const QList<Setting> list = {{"BorderStyle", 0},      {"Enabled", true},         {"z_Caption", Lookup_Default_Caption},
                                       {"z_Filde_Name", QString()}, {"z_ID_Name", QString()}, {"z_Name_Name", QString()},
                                       {"z_SQL_Plus", QString()},   {"z_Con", QStringLiteral("Con_H")}};
    return list;
}
