/*
 * Looks a record's name up by its code, always on Con_H, keeping to the state BGN when z_BGN is 0
 * or more, and picks codes from the list window of kind z_Noe. Codes are held as doubles and
 * turned into plain digit strings by codeDigits, both for the code box and for the bound
 * parameter, so codes past the 32-bit range keep every digit.
 */
#include "controls/z_sh.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/session.h"
#include <cmath>

namespace {
// A code as the statement binds it: plain decimal digits, every one kept.
QString codeDigits(double v)
{
    // Whole values under 9e15 go through qint64, so 12345678901 becomes "12345678901" with no
    // exponent; any other value is rounded by 'f' with 0 decimals, so 12.6 becomes "13".
    if (v == std::floor(v) && std::fabs(v) < 9e15)
        return QString::number(qint64(v));
    return QString::number(v, 'f', 0);
}
} // namespace

Z_SH::Z_SH(QWidget *parent) : Z_Lookup_Base(QStringLiteral("Z_SH"), 11, parent) {}

double Z_SH::z_ID() const
{
    return Code_Value(Code_Text());
}

void Z_SH::set_z_ID(double id)
{
    Set_Code(codeDigits(id));
}

void Z_SH::Lookup()
{
    const double v = Code_Value(Code_Text());
    // An empty box or code 0 empties both boxes without querying.
    if (v == 0) {
        Clear();
        return;
    }
    QString sql = QStringLiteral("Select ") + nameExpr_ + QStringLiteral(" From ") + table_ + QStringLiteral(" Where ")
                  + idColumn_ + QStringLiteral(" = CAST(? AS numeric)");
    // The code is bound as a digit string and cast to numeric in the statement.
    QVariantList binds{codeDigits(v)};
    // With the default z_BGN of 1 only state-1 records are found; a negative z_BGN drops the
    // condition.
    if (bgn_ >= 0) {
        sql += QStringLiteral(" AND BGN = ?");
        binds << bgn_;
    }
    const QVariant name = MDL_Find_Data(Con_H, sql, binds);
    setText(name.isValid() && !name.isNull() ? name.toString() : QString());
}

void Z_SH::Open_Picker()
{
    const QVariant picked = Mdl_Show_List(this, noe_, true, false, QVariant(0), QString());
    // No pick, an invalid value, zero, a negative code or NaN all fail the test below and change
    // nothing.
    const double code = picked.isValid() ? picked.toDouble() : 0;
    if (!(code > 0))
        return;
    // Set_Code looks the name up before KeyLost is raised.
    Set_Code(codeDigits(code));
    Q_EMIT KeyLost();
}

// In reading order: the boxes (z_ID, Text) and the layout come after
// z_Name_Name, the list kind and the state last.
const QList<Z_Lookup_Base::Setting> &Z_SH::Settings() const
{
    // Read in this order; z_Noe and z_BGN come after the boxes and the layout.
    static const QList<Setting> list = {{"BorderStyle", 0},         {"Enabled", true},        {"z_Caption", Lookup_Default_Caption},
                                        {"z_Filde_Name", QString()}, {"z_ID_Name", QString()}, {"z_Name_Name", QString()},
                                        {"z_Noe", 0},                 {"z_BGN", 1}};
    return list;
}
