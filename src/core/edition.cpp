#include "core/edition.h"
#include "core/globals.h"

void Mdl_Edition_Setting()
{
    Noe_Pr = 1;
    DB_Name_H = QStringLiteral("E_Dorvik");
    Program_Title = QStringLiteral("سيستم مديريت صندوقهاي صدقات");
    Web_Address = QStringLiteral("www.charitybox.example");
}

bool Mdl_Company_Setting()
{
    // The institution row is read in a later step of the build.
    return true;
}

void Mdl_Load_Setting()
{
}
