/*
 * Keeps the server settings: the four-line Setting.Inf in the program folder (server line, login,
 * enciphered password, data folder), the parsed server line, and alias entries stored through
 * QSettings. Mdl_Server_Setting reads the file into the globals Con_Server, Con_User, Con_Pass,
 * Con_Path, Con_Instance and Server_Host. When the file is missing or damaged, it runs the server
 * dialog hook and reads it again. Server_Address parses Con_Server and Con_Instance and caches the
 * result, so it gives the new address only after those globals are set. Write_Setting_File writes
 * the lines in the order the reader expects them.
 */
#include "core/serversettings.h"
#include "core/cipher.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include <QFile>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

static QString settingFile() { return Program_Path(QStringLiteral("Setting.Inf")); }

// Example: "[::1]:5433\\Charity" gives machine "::1", port 5433 and database "charity". "db:5433"
// has one colon, so it gives machine "db" and port 5433. "fe80::1" has several colons, so the
// whole text is the machine and the port stays 5432.
ServerAddress Parse_Server_Line(const QString &line, const QString &instance)
{
    ServerAddress a;
    const QString machine = line.section(QLatin1Char('\\'), 0, 0).trimmed();
    static const QRegularExpression v6(QStringLiteral("^\\[([^\\]]*)\\]?(?::(\\d+))?"));
    static const QRegularExpression withPort(QStringLiteral("^([^:]*):(\\d*)$"));
    QString port;
    if (const auto m = v6.match(machine); machine.startsWith(QLatin1Char('[')) && m.hasMatch()) {
        a.machine = m.captured(1);
        port = m.captured(2);
    } else if (machine.count(QLatin1Char(':')) == 1) { // host:port (a bare v6 address has several)
        a.machine = machine.section(QLatin1Char(':'), 0, 0);
        // Only digits may follow the colon. "db:abc" and "db:" leave `port` empty, and the default
        // 5432 stays.
        if (const auto p = withPort.match(machine); p.hasMatch())
            port = p.captured(2);
    } else {
        a.machine = machine;
    }
    if (!port.isEmpty())
        a.port = port.toInt();
    a.host = a.machine;
    if (a.host == QLatin1String(".") || a.host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        a.host = QStringLiteral("localhost");
    // The database is the text between the first and second backslash. A line without a backslash
    // uses `instance`, lowercased in the same way.
    a.database = (line.contains(QLatin1Char('\\')) ? line.section(QLatin1Char('\\'), 1, 1) : instance).toLower();
    return a;
}

const ServerAddress &Server_Address()
{
    static ServerAddress parsed;
    static QString line, instance;
    static bool done = false;
    // The line is parsed again whenever either global differs from the pair last parsed, so
    // callers always see the current settings.
    if (!done || line != Con_Server || instance != Con_Instance) {
        line = Con_Server;
        instance = Con_Instance;
        parsed = Parse_Server_Line(line, instance);
        done = true;
    }
    return parsed;
}

QString Default_Db_Password()
{
    // This returns an empty string when the machine-wide value was never set.
    QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), QStringLiteral("CharityBox"));
    return s.value(QStringLiteral("Defaults/DbPassword")).toString();
}

// Example: `"a,b", c` + CRLF + `d` gives "a,b", "c", "d". Text after a closing quote up to the
// comma is dropped. Quoted fields are not trimmed. An empty line gives an empty field. A final
// line end adds no field.
QStringList Read_Setting_Fields(const QByteArray &content)
{
    const QString text = QString::fromUtf8(content);
    QStringList out;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        QString field;
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n && text[i] != QLatin1Char('"') && text[i] != QLatin1Char('\n'))
                field += text[i++];
            if (i < n && text[i] == QLatin1Char('"'))
                ++i;
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n'))
                ++i;
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
                field += text[i++];
            while (i < n && text[i] == QLatin1Char('\r'))
                ++i;
            field = field.trimmed();
        }
        if (i < n && text[i] == QLatin1Char('\r'))
            ++i;
        if (i < n && (text[i] == QLatin1Char(',') || text[i] == QLatin1Char('\n')))
            ++i;
        out << field;
    }
    return out;
}

bool Write_Private_File(const QString &path, const QByteArray &content)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit. Any failure before
    // that leaves the old file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The new file is made owner-only before anything is written to it.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    f.write(content);
    return f.commit();
}

bool Write_Setting_File(const QString &server, const QString &user, const QString &plainPassword,
                        const QString &dataFolder)
{
    // Without the installation key nothing is written, so the password line never holds text that
    // this installation cannot decipher.
    if (Key_Settings_File().isEmpty())
        return false;
    const QString body = server + QStringLiteral("\r\n") + user + QStringLiteral("\r\n")
                         + Mdl_Encipher(plainPassword, Key_Settings_File()) + QStringLiteral("\r\n")
                         + dataFolder + QStringLiteral("\r\n");
    return Write_Private_File(settingFile(), body.toUtf8());
}

bool Mdl_Server_Setting()
{
    // The round limit bounds the loop in which the dialog may run again and again without leaving
    // a readable file.
    for (int round = 0; round < 1000; ++round) {
        if (Program_Ending)
            return false;
        QFile f(settingFile());
        if (!f.exists()) {
            if (!Core_Windows::Server)
                return false;
            Core_Windows::Server();
            if (Program_Ending)
                return false;
            continue;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            Mdl_Error(nullptr, 75, QStringLiteral("Path/File access error: ") + f.errorString(),
                      QStringLiteral("Mdl_Server_Setting"));
            return false;
        }
        const QStringList fields = Read_Setting_Fields(f.readAll());
        f.close();
        if (fields.size() < 4) {
            // A damaged file is not filled in with a login of our choosing:
            // the server dialog asks for the settings and writes them anew.
            Mdl_Log(nullptr, 5, QStringLiteral("Setting.Inf is damaged (fewer than four lines); the server dialog asks again"),
                    QStringLiteral("Mdl_Server_Setting"));
            if (!Core_Windows::Server)
                return false;
            Core_Windows::Server();
            if (Program_Ending)
                return false;
            QFile again(settingFile());
            // When the file cannot be opened now, the next round treats it as missing or
            // unreadable.
            if (again.open(QIODevice::ReadOnly) && Read_Setting_Fields(again.readAll()).size() < 4)
                return false; // the dialog left it as it was
            continue;
        }
        Con_Server = fields[0];
        Con_User = fields[1];
        Con_Path = fields[3];
        QString plain;
        // The installation key is tried first. A file still under the shared key is rewritten, and
        // the password read from it is used whether or not that rewrite succeeds.
        if (!Mdl_Decipher(fields[2], Key_Settings_File(), &plain)) {
            // A file of the shared key: read once, then written with the
            // installation's own key.
            if (!Mdl_Decipher(fields[2], Key_Settings_File_Shared(), &plain)) {
                Mdl_Error(nullptr, 5, QStringLiteral("The password line of Setting.Inf cannot be deciphered"),
                          QStringLiteral("Mdl_Server_Setting"));
                return false;
            }
            Write_Setting_File(fields[0], fields[1], plain, fields[3]);
        }
        Con_Pass = plain;
        // Con_Instance changes only when the line names an instance. Otherwise the earlier value
        // stays and becomes the database name in Server_Address.
        if (Con_Server.contains(QLatin1Char('\\'))) {
            Con_Instance = Con_Server.section(QLatin1Char('\\'), 1, 1);
            Name_Com = QHostInfo::localHostName().toUpper();
        }
        // This is called after Con_Server and Con_Instance are set, so the cache parses the line
        // just read.
        if (Server_Address().machine.isEmpty()) {
            Mdl_Error(nullptr, 9, QStringLiteral("Subscript out of range: the server line of Setting.Inf is empty"),
                      QStringLiteral("Mdl_Server_Setting"));
            return false;
        }
        // Unlike ServerAddress::machine, Server_Host keeps the brackets and the port, for example
        // "[::1]:5433".
        Server_Host = Con_Server.section(QLatin1Char('\\'), 0, 0);
        return true;
    }
    return false;
}

// --- client alias ---------------------------------------------------------
static const char *ALIAS_KEY = "SOFTWARE\\Microsoft\\MSSQLServer\\Client\\ConnectTo";

void Mdl_Reg_Save_Text(const QString &root, const QString &keyPath, const QString &valueName, const QString &text)
{
    // QSettings treats both slash and backslash as group separators. The key path is turned into a
    // slash path. Backslashes in the value name become '|', so "db\\Inst" stays one value named
    // "db|Inst".
    QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), root);
    s.beginGroup(QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    s.setValue(QString(valueName).replace(QLatin1Char('\\'), QLatin1Char('|')), text);
    s.endGroup();
}

void Mdl_Reg_Delete_Key(const QString &root, const QString &keyPath)
{
    QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), root);
    s.remove(QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

void Mdl_Server_Alias(const QString &machine, const QString &instance)
{
    // For machine "db" and instance "Inst", the stored text is DBNMPNTW, followed by the pipe path
    // \\db\pipe\MSSQL$Inst\sql\query.
    Mdl_Reg_Save_Text(QStringLiteral("HKEY_LOCAL_MACHINE"), QLatin1String(ALIAS_KEY), machine + QLatin1Char('\\') + instance,
                      QStringLiteral("DBNMPNTW,\\\\") + machine + QStringLiteral("\\pipe\\MSSQL$") + instance
                          + QStringLiteral("\\sql\\query"));
}

// The arguments are ignored. The whole ConnectTo group is removed, with every alias under it.
void Mdl_Server_Alias_Delete(const QString &, const QString &)
{
    Mdl_Reg_Delete_Key(QStringLiteral("HKEY_LOCAL_MACHINE"), QLatin1String(ALIAS_KEY));
}
