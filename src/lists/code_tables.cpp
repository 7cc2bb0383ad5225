/*
 * Describes every code table in one static list, read by position and looked up by exact name. A
 * name not in the list gets the plain Item editor. Code_Column_Max reads a code column's SQL type
 * from information_schema and maps it to the largest value that type holds.
 * Register_Code_Table_Forms makes the list window and both item editors creatable by name.
 */
#include "lists/code_tables.h"
#include "core/database.h"
#include "lists/frm_z_noe.h"
#include "lists/frm_z_sel.h"
#include "lists/frm_z_sel_new.h"
#include "ui/formregistry.h"
#include <memory>

namespace {
using enum Code_Editor;
// The account tables of the donors and aid-recipients editions live in the
// database the edition names (ConH).
const QList<Code_Table> Tables = {
    // the boxes
    {"S_Mantaghe", "ID_S_M", "Name_S_M", "مسير", "Con_H"},
    {"S_Noe", "ID_S_N", "Name_S_N", "نوع صندوق", "Con_H"},
    {"S_Noe_M", "ID_S_NM", "Name_S_NM", "نوع محل", "Con_H"},
    {"S_Maharat", "ID_S_Maharat", "Name_S_Maharat", "مهارت", "Con_H"},
    {"S_Senf", "ID_S_Senf", "Name_S_Senf", "صنف", "Con_H"},
    {"K_Jazb", "ID_K_Jazb", "Name_K_Jazb", "جذب كننده", "Con_H"},
    {"S_X1", "ID_S_X1", "Name_S_X1", "اطلاعات انتخابي", "Con_H"},
    {"K_BGN", "ID_K_BGN", "Name_K_BGN", "وضعيت", "Con_H"},
    // the emptyings and the coins
    {"Noe_T", "ID_Noe_T", "Name_Noe_T", "عمليات", "Con_H"},
    {"SP_Sharh", "Code_STH", "Name_STH", "نوع پول", "Con_H"},
    // addresses: the streets belong to a region
    {"AD_Mantaghe", "ID_AM", "Name_AM", "منطقه", "Con_H"},
    {"AD_Koche", "ID_AK", "Name_AK", "خيابان", "Con_H", Item, "ID_AM"},
    // messages
    {"SMS_Template", "Code_Tmpl", "Name_Tmpl", "انتخاب الگو", "Con", Sms_Template},
    // accounting-linked types
    {"K_SetN", "ID_K_SetN", "Name_K_SetN", "انواع كمكهاي نقدي", "ConH", Accounting},
    {"M_SetN", "ID_M_SetN", "Name_M_SetN", "انواع پرداختهاي نقدي", "ConH", Accounting},
    {"K_SetK", "ID_K_SetK", "Name_K_SetK", "انواع كمكهاي غير نقدي", "ConH", Accounting},
    {"M_SetK", "ID_M_SetK", "Name_M_SetK", "انواع پرداختهاي غير نقدي", "ConH", Accounting},
};
} // namespace

const QList<Code_Table> &Code_Tables()
{
    return Tables;
}

const Code_Table *Code_Table_Of(const QString &table)
{
    // Walks the list in order and returns the first exact, case-sensitive match. The pointer
    // refers to the static list, so it stays valid.
    for (const Code_Table &t : Tables)
        if (table == QLatin1String(t.table))
            return &t;
    return nullptr;
}

Code_Editor Code_Editor_Of(const QString &table)
{
    const Code_Table *t = Code_Table_Of(table);
    // A table with no description gets the plain code-and-title editor.
    return t ? t->editor : Code_Editor::Item;
}

qlonglong Code_Column_Max(DbConn &c, const QString &table, const QString &column)
{
    // A closed connection yields 0, which callers read as no known limit.
    if (!c.isOpen())
        return 0;
    // Both names are lower-cased because unquoted names are stored in lower case there: "S_Noe" is
    // looked up as "s_noe". Only the current schema is searched.
    const QVariant type = MDL_Find_Data(c,
                                        QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                                       "table_schema = current_schema() AND table_name = lower(?) "
                                                       "AND column_name = lower(?)"),
                                        {table, column});
    const QString t = type.toString();
    if (t == QLatin1String("smallint"))
        return 32767;
    if (t == QLatin1String("integer"))
        return 2147483647LL;
    if (t == QLatin1String("bigint"))
        return 9223372036854775807LL;
    // Any other type, and a column that is not found, gives 0.
    return 0;
}

void Register_Code_Table_Forms()
{
    // Each name maps to a factory that builds the form with the given owner.
    Register_Form(QStringLiteral("frm_Z_Sel_HPS"), [](QWidget *owner) { return new frm_Z_Sel_HPS(owner); });
    Register_Form(QStringLiteral("frm_Z_Sel_New"), [](QWidget *owner) { return new frm_Z_Sel_New(owner); });
    Register_Form(QStringLiteral("frm_Z_Noe"), [](QWidget *owner) { return new frm_Z_Noe(owner); });
}
