// Schema version, version check and the operation-log table.
#pragma once

bool Mdl_Create_User_Opr();
// Upgrades the edition database and compares versions; false ends the program.
bool Mdl_Update_Version();
