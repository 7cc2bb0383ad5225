// Code lookup by table: the user types the numeric code of a code table's
// item (or picks it in the code-table list) and sees its name. From right
// to left: a caption, the code box, the box showing the name and a "..."
// button. Bound to a table through z_Filde_Name (table or view), z_ID_Name
// (code column) and z_Name_Name (SQL expression of the name), with an
// extra design-time condition z_SQL_Plus (" AND ...") and the connection
// z_Con ("Con_H", "ConH" or "Con").
//
// Keys: digits only in the code box; F4, the "..." button and Enter on an
// empty code box open the picker; Enter in a filled code box raises
// KeyLost; Esc goes to the host form's exit or cancel button. Leaving the
// code box, writing z_ID and a pick look the name up. The design settings
// are a set of stored properties (names in any case, defaults left out).
#pragma once
#include "controls/z_lookup_base.h"

struct DbConn;

class Z_Select : public Z_Lookup_Base
{
    Q_OBJECT
    Q_PROPERTY(int z_ID READ z_ID WRITE set_z_ID)
    Q_PROPERTY(QString z_SQL_Plus READ z_SQL_Plus WRITE set_z_SQL_Plus)
    Q_PROPERTY(QString z_Con READ z_Con WRITE set_z_Con)

public:
    explicit Z_Select(QWidget *parent = nullptr);

    // The code box's number rounded to a whole number (0 when empty);
    // writing puts the number's digits in the code box and looks it up.
    int z_ID() const;
    void set_z_ID(int id);
    QString z_SQL_Plus() const { return sqlPlus_; }
    void set_z_SQL_Plus(const QString &v) { sqlPlus_ = v; }
    QString z_Con() const { return con_; }
    void set_z_Con(const QString &v) { con_ = v; }

    // The name of the code in the table, with z_SQL_Plus, on z_Con.
    void Lookup() override;
    // The code-table list over this table.
    void Open_Picker() override;

protected:
    const QList<Setting> &Settings() const override;

private:
    QString sqlPlus_;
    QString con_ = QStringLiteral("Con_H");
};
