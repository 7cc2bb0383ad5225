// The logged-in user's session: login, rights checks and the logs.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

inline bool IS_Login = false;
inline QStringList EN_List;   // three-character groups of the rights text

bool Mdl_User_Login(long idU);
bool Mdl_User_Form_Access(const QString &name, bool showMessage);
// The guard of a form's load: false (and the form is closed right after it
// appears) when the user may not open it.
bool Mdl_User_Form_Check(QWidget *form);
bool Mdl_User_Kind_Access(long noeForm);
int Mdl_User_MNU_Number(const QString &name);
bool Mdl_User_Delete();
bool Mdl_User_Archive();
bool Mdl_User_Edit();
bool Mdl_User_Add();
bool Mdl_User_Report();
bool Mdl_Access_Level(int level);
void Mdl_User_Opr_Log(long kind, const QVariant &code, const QString &text);
void Mdl_User_Sys_Log(int kind);
