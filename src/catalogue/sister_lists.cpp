#include "catalogue/sister_lists.h"

void Register_Sister_Lists()
{
    Register_List_Defs(List_Defs_Donors());
    Register_List_Defs(List_Defs_Donations());
    Register_List_Defs(List_Defs_Aid());
    Register_List_Defs(List_Defs_Care());
    Register_List_Defs(List_Defs_Orders());
}

QString Payment_Id_Search(const QString &call, const QString &first, const QString &second)
{
    // the identifier's code: the first column, or the second when the first
    // is empty or 0; the kind's two digits leave room for 13 of its characters
    return QStringLiteral("CASE WHEN left(CASE WHEN ltrim(left(%1, 15)) IN ('', '0') THEN ltrim(left(%2, 15)) "
                          "ELSE ltrim(left(%1, 15)) END, 13) ~ '^[0-9 ]*$' THEN %3 END")
        .arg(first, second, call.trimmed());
}
