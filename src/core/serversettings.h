// The server-settings file Setting.Inf, its server line and the client
// alias; the server dialog is frmZ_Server (ui).
#pragma once
#include <QStringList>

// The server line "host[:port][\\instance]" of Setting.Inf, parsed.
struct ServerAddress
{
    QString machine;  // the computer as written ("[v6]" without brackets, no port)
    QString host;     // the computer to connect to: "." and "(local)" are localhost
    int port = 5432;
    QString database; // the PostgreSQL database: the instance part, lower case
};
// Parses a server line; a line without an instance part names `instance`.
ServerAddress Parse_Server_Line(const QString &line, const QString &instance);
// The server line of the settings (Con_Server, Con_Instance), parsed once
// for each line it holds: the connections and the "this computer" check
// both read it.
const ServerAddress &Server_Address();

// Reads Setting.Inf into the globals; shows the server dialog when it is
// missing. False when the settings could not be read.
bool Mdl_Server_Setting();
// Writes Setting.Inf anew with four lines.
bool Write_Setting_File(const QString &server, const QString &user, const QString &plainPassword,
                        const QString &dataFolder);
// Writes a file of the program folder readable and writable by its owner
// only (files that hold secrets), replacing it whole.
bool Write_Private_File(const QString &path, const QByteArray &content);

// The fields of a settings text read as the file reader reads them: a field
// ends at a comma or a line end, leading blanks are skipped, a quoted field
// keeps its commas.
QStringList Read_Setting_Fields(const QByteArray &content);
// The database password the server dialog offers: a machine-wide setting,
// none unless an administrator set one.
QString Default_Db_Password();

void Mdl_Server_Alias(const QString &machine, const QString &instance);
void Mdl_Server_Alias_Delete(const QString & = {}, const QString & = {});
void Mdl_Reg_Save_Text(const QString &root, const QString &keyPath, const QString &valueName, const QString &text);
void Mdl_Reg_Delete_Key(const QString &root, const QString &keyPath);
