#include "core/serverrights.h"
#include "core/globals.h"
#include "core/serversettings.h"
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The server's code of a refused right.
const QLatin1String Refused_State("42501");

// A word of a command line as a shell reads it.
QString shellWord(const QString &s)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.@%+=:,/-]+$"));
    if (plain.match(s).hasMatch())
        return s;
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// The rights script as the program folder ships it (the build copies
// scripts/server-rights.sql there), by its full path.
QString rightsScript()
{
    return QFileInfo(Program_Path(QStringLiteral("Data/server-rights.sql"))).absoluteFilePath();
}

// The words for a login refused `functions` in `database`, ending in the
// command a superuser runs as it is, from any folder, adding only their own
// login (-U): it names the server and the database the program uses and the
// script by its full path.
QString refusedText(const QString &login, const QString &database, const QString &functions)
{
    const ServerAddress &server = Server_Address();
    const QString command = QStringLiteral("psql -h %1 -p %2 -d %3 -v login=%4 -f %5")
                                .arg(shellWord(server.host), QString::number(server.port), shellWord(database),
                                     shellWord(login), shellWord(rightsScript()));
    return QStringLiteral("نقش %1 كه برنامه با آن به سرور بانك اطلاعاتي وصل مي شود اجازه اجراي اين تابعهاي قفل سرور را "
                          "ندارد: %2\nبرنامه بدون اين قفلها كار نمي كند. يك ابركاربر (superuser) سرور بانك اطلاعاتي بايد در "
                          "بانك اطلاعاتي %3 اين دستور را اجرا كند:\n%4")
        .arg(login, functions, database, command);
}

} // namespace

namespace Server_Rights {

const QStringList &Lock_Functions()
{
    static const QStringList names{
        QStringLiteral("pg_advisory_lock"),          QStringLiteral("pg_advisory_lock_shared"),
        QStringLiteral("pg_advisory_xact_lock"),     QStringLiteral("pg_advisory_xact_lock_shared"),
        QStringLiteral("pg_try_advisory_lock"),      QStringLiteral("pg_try_advisory_lock_shared"),
        QStringLiteral("pg_try_advisory_xact_lock"), QStringLiteral("pg_try_advisory_xact_lock_shared"),
    };
    return names;
}

const QStringList &Writing_Functions()
{
    static const QStringList names{QStringLiteral("pg_logical_emit_message")};
    return names;
}

bool Login_May_Lock(DbConn &c, QString *problem)
{
    problem->clear();
    Recordset rs;
    if (!MDL_Open_Recordset(rs, c,
                            QStringLiteral("SELECT string_agg(f, ', ' ORDER BY f), current_user, current_database() FROM ("
                                           " SELECT 'pg_catalog.' || quote_ident(p.proname) || '('"
                                           "  || pg_get_function_identity_arguments(p.oid) || ')' AS f FROM pg_proc p"
                                           " WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname IN (%1)"
                                           " AND NOT has_function_privilege(p.oid, 'EXECUTE')) x")
                                .arg(Sql_Texts(Lock_Functions())))
        || rs.EOF_())
        return false;
    if (rs.Fields(0).isNull())
        return true;
    *problem = refusedText(rs.Fields(1).toString(), rs.Fields(2).toString(), rs.Fields(0).toString());
    return false;
}

QString Lock_Refusal(const QString &state, const QString &message)
{
    if (state != Refused_State)
        return QString();
    static const QRegularExpression names(QStringLiteral("(?<![\\w$])(") + Lock_Functions().join(QLatin1Char('|'))
                                              + QStringLiteral(")(?![\\w$])"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = names.match(message);
    if (!m.hasMatch())
        return QString();
    return refusedText(Con_User, Server_Address().database, m.captured(1).toLower());
}

} // namespace Server_Rights
