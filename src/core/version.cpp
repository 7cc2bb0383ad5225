/*
 * Mdl_Create_User_Opr and Mdl_Update_Version each return true at once and do no other work.
 */
#include "core/version.h"

bool Mdl_Create_User_Opr()
{
    return true;
}

bool Mdl_Update_Version()
{
    return true;
}
