#include "core/session.h"
#include "core/globals.h"

// Placeholder rights: everything is allowed until the session module lands.
bool Mdl_User_Login(long) { IS_Login = true; return true; }
bool Mdl_User_Form_Access(const QString &, bool) { return true; }
bool Mdl_User_Form_Check(QWidget *) { return true; }
bool Mdl_User_Kind_Access(long) { return true; }
int Mdl_User_MNU_Number(const QString &) { return 0; }
bool Mdl_User_Delete() { return true; }
bool Mdl_User_Archive() { return true; }
bool Mdl_User_Edit() { return true; }
bool Mdl_User_Add() { return true; }
bool Mdl_User_Report() { return true; }
bool Mdl_Access_Level(int) { return true; }
void Mdl_User_Opr_Log(long, const QVariant &, const QString &) {}
void Mdl_User_Sys_Log(int) {}
