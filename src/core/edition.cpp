#include "core/edition.h"
#include "core/database.h"
#include "core/globals.h"
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

void Mdl_Edition_Setting()
{
    Noe_Pr = 1;
    DB_Name_H = QStringLiteral("E_Dorvik");
    Program_Title = QStringLiteral("سيستم مديريت صندوقهاي صدقات");
    Web_Address = QStringLiteral("www.charitybox.example");
}

bool Mdl_Company_Setting()
{
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con, QStringLiteral("Select * from Setting"), 1))
        return false;
    if (rs.EOF_()) {
        rs.AddNew();
        const QString empty = QStringLiteral(""); // the empty text, not Null
        rs.setField(QStringLiteral("Name_Company"), empty);
        rs.setField(QStringLiteral("Matn"), 0);
        rs.setField(QStringLiteral("Company_Add"), empty);
        rs.setField(QStringLiteral("ServerName"), Default_Company_Server);
        MDL_Update_Recordset(rs, 0); // a failure is reported there; the start goes on
        rs.Close();
        return true;
    }
    const QVariant name = rs.Fields(QStringLiteral("Name_Company"));
    Company_Name = Is_Null(name) ? QString() : name.toString();
    rs.Close();
    return true;
}

// Copies a text column into a global; false (global untouched) when the
// column is missing or Null.
static bool copyText(const Recordset &rs, const char *column, QString &target)
{
    const QVariant v = rs.Fields(QLatin1String(column));
    if (!v.isValid() || v.isNull())
        return false;
    target = v.toString();
    return true;
}

// A whole number that fits 32 bits, rounded half to even as a conversion to
// a whole number does.
static bool copyLong(const Recordset &rs, const char *column, long &target)
{
    const QVariant v = rs.Fields(QLatin1String(column));
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !(d >= -2147483648.5 && d <= 2147483647.5))
        return false;
    target = long(std::nearbyint(d));
    return true;
}

void Mdl_Load_Setting()
{
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, QStringLiteral("Select * From S_Setting Where ID_SH=") + QString::number(ID_SH), 0))
        return;
    if (rs.EOF_())
        return;
    // The columns in their fixed order; the first missing or Null one ends
    // the loading, and the probe below is skipped.
    const bool all = copyText(rs, "SX1", SX1) && copyText(rs, "STMX1", STMX1) && copyText(rs, "SXM1", SXM1)
                     && copyText(rs, "Emza1", Emza1) && copyText(rs, "Emza2", Emza2)
                     && copyText(rs, "BackDir", Back_Dir) && copyText(rs, "Kartex", Kartex)
                     && copyLong(rs, "TOP_Select", TOP_Select);
    rs.Close();
    if (!all)
        return;
    const QString probe = QStringLiteral("Select Code_S From S_Dorvik Where Code_S = 0");
    if (!MDL_Open_Recordset(rs, Con_H, probe, 0))
        return;
    rs.Close();
    // The defined size of the column: 8 for an 8-byte integer.
    QSqlQuery q(Con_H.db());
    if (q.exec(probe + QStringLiteral(" LIMIT 0")) && q.record().count() > 0
        && q.record().field(0).length() == 8)
        IS_Code_S_BigInt = true;
}

