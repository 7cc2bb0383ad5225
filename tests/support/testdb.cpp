/*
 * Builds a throwaway PostgreSQL database and program folder for one test program, and gives tests
 * helpers to run SQL and to record failures. The constructor fills a temporary folder with the
 * source tree's scripts, reports and media. It creates a uniquely named database through a
 * short-lived server connection, opens the admin connection that exec, scalar and refuses use, and
 * runs the rights script; ok_ is set only after the rights script succeeds. The destructor closes
 * the program's and the admin connections before dropping the database. MsgRecorder and
 * Reset_Test_Hooks replace the program's dialog hooks so tests answer message boxes without a
 * window.
 */
#include "support/testdb.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/serversettings.h"
#include "core/session.h"
#include "shell/backup.h"
#include "ui/numformat.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <libpq-fe.h>

QString TestDb::pgHost() { return qEnvironmentVariable("PGHOST", QStringLiteral("localhost")); }
// An unset, zero or non-numeric PGPORT reads as 0 here and falls back to 5432.
int TestDb::pgPort() { return qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432; }
QString TestDb::pgUser() { return qEnvironmentVariable("PGUSER", QStringLiteral("postgres")); }
QString TestDb::pgPassword() { return qEnvironmentVariable("PGPASSWORD"); }

QString TestDb::settingsHost()
{
    QString h = TestDb::pgHost();
    // PGHOST may name a socket folder, such as /tmp; the Qt connections and Setting.Inf then get
    // localhost instead.
    if (h.startsWith(QLatin1Char('/')))
        h = QStringLiteral("localhost");
    return h;
}

// A superuser connection `name` to `database` on the test server (not opened).
static QSqlDatabase Server_Connection(const QString &name, const QString &database)
{
    // Adding registers the name globally; each caller drops the handle before removeDatabase, or
    // Qt warns that the connection is still in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(TestDb::settingsHost());
    db.setPort(TestDb::pgPort());
    db.setUserName(TestDb::pgUser());
    db.setPassword(TestDb::pgPassword());
    db.setDatabaseName(database);
    return db;
}

TestDb::TestDb() : dir_(new QTemporaryDir)
{
    // Sixteen lowercase hex digits of a fresh UUID make a name like cbt_ plus 16 characters, which
    // needs no quoting in CREATE or DROP and keeps parallel test programs apart.
    dbName_ = QStringLiteral("cbt_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    // Points the program's folder at the temporary directory before any program code reads its
    // files.
    qputenv("CHARITYBOX_HOME", dir_->path().toUtf8());
    // Per-user and machine-wide settings stay inside the test's folder.
    qputenv("XDG_CONFIG_HOME", (dir_->path() + QStringLiteral("/config-user")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (dir_->path() + QStringLiteral("/config-system")).toUtf8());
    // Data/ with the base-schema scripts of the source tree and the server
    // rights script, as the build lays it out.
    const QString src = qEnvironmentVariable("CB_SOURCE_DIR", QStringLiteral(CB_SOURCE_DIR_DEFAULT));
    QDir().mkpath(dir_->path() + QStringLiteral("/Data"));
    // The folder is new, so each copy lands once; QFile::copy would not overwrite an existing
    // file.
    for (const QString &f : QDir(src + QStringLiteral("/sql")).entryList({QStringLiteral("*.sql")}, QDir::Files))
        QFile::copy(src + QStringLiteral("/sql/") + f, dir_->path() + QStringLiteral("/Data/") + f);
    QFile::copy(Rights_Script_Path(), dir_->path() + QStringLiteral("/Data/server-rights.sql"));
    // Only the files directly in Report and Media are copied, without subfolders.
    for (const char *sub : {"Report", "Media"}) {
        const QString from = src + QLatin1Char('/') + QLatin1String(sub);
        QDir().mkpath(dir_->path() + QLatin1Char('/') + QLatin1String(sub));
        for (const QString &f : QDir(from).entryList(QDir::Files))
            QFile::copy(from + QLatin1Char('/') + f, dir_->path() + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/') + f);
    }
    {
        QSqlDatabase db = Server_Connection(QStringLiteral("tst_root"), QStringLiteral("postgres"));
        // On failure error_ keeps the server's message, ok_ stays false and no further step runs.
        if (!db.open()) {
            error_ = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // Every session on it (the program's too) leaves out the
            // server's notices, such as the upgrade's "already exists,
            // skipping", which would bury the test's warnings.
            if (!q.exec(QStringLiteral("CREATE DATABASE ") + dbName_ + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"))
                || !q.exec(QStringLiteral("ALTER DATABASE ") + dbName_ + QStringLiteral(" SET client_min_messages = warning")))
                error_ = q.lastError().text();
            db.close();
        }
    }
    // Outside the block, so the handle named tst_root is already gone when the name is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("tst_root"));
    if (!error_.isEmpty())
        return;
    // adminConn_ is set before opening, so the destructor also closes and removes it when the open
    // below fails.
    adminConn_ = QStringLiteral("tst_admin");
    QSqlDatabase a = Server_Connection(adminConn_, dbName_);
    if (!a.open()) {
        error_ = a.lastError().text();
        return;
    }
    // as scripts/run.sh leaves the program's database (the suite's login is
    // the server's superuser: the grant goes to it as to the program's login)
    if (!Run_Rights_Script(dbName_, pgUser(), &error_))
        return;
    ok_ = true;
}

TestDb::~TestDb()
{
    // Not every program connection may have been opened by a test, so contains guards each close
    // and remove.
    for (DbConn *c : {&Con, &Con_H, &ConH})
        if (QSqlDatabase::contains(c->name)) {
            QSqlDatabase::database(c->name, false).close();
            QSqlDatabase::removeDatabase(c->name);
        }
    if (!adminConn_.isEmpty()) {
        QSqlDatabase::database(adminConn_, false).close();
        QSqlDatabase::removeDatabase(adminConn_);
    }
    QSqlDatabase db = Server_Connection(QStringLiteral("tst_drop"), QStringLiteral("postgres"));
    if (db.open()) {
        // WITH (FORCE) ends sessions still on the database, which would otherwise block the drop.
        QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + dbName_ + QStringLiteral(" WITH (FORCE)"));
        db.close();
    }
    // The handle is cleared before the name is removed, as with tst_root above.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("tst_drop"));
}

QString TestDb::serverText() const
{
    // For example localhost, 5432 and cbt_ab12 give localhost:5432\cbt_ab12, with a single
    // backslash.
    return settingsHost() + QLatin1Char(':') + QString::number(pgPort()) + QLatin1Char('\\') + dbName_;
}

bool TestDb::writeSettings() const
{
    return Write_Setting_File(serverText(), pgUser(), pgPassword(), folder() + QStringLiteral("/Data/"));
}

bool TestDb::openConnections(bool edition, const QString &user, const QString &password)
{
    Con_Server = serverText();
    Con_Instance = dbName_;
    // An empty user means the superuser with the server password; a given user gets exactly the
    // password passed, even an empty one.
    Con_User = user.isEmpty() ? pgUser() : user;
    Con_Pass = user.isEmpty() ? pgPassword() : password;
    Con_Path = folder() + QStringLiteral("/Data/");
    Path_Error = folder() + QStringLiteral("/Error/");
    // Con is opened first; if it fails, Con_H is never tried.
    if (!MDL_Connect_DataBase(Con, DB_Name, true))
        return false;
    if (edition && !MDL_Connect_DataBase(Con_H, DB_Name_H, true))
        return false;
    return true;
}

QSqlDatabase TestDb::admin() const { return QSqlDatabase::database(adminConn_); }

void Fail_Test(const QString &what, const std::source_location &where)
{
    const QByteArray text = what.toUtf8();
    // Outside a running test function, such as in the constructor, qFail has nothing to record
    // into, so the text goes to the log as a warning.
    if (QTest::currentTestFunction())
        QTest::qFail(text.constData(), where.file_name(), int(where.line()));
    else
        qWarning("%s", text.constData());
}

bool Test_Exec(QSqlQuery &q, const QString &sql, std::source_location where)
{
    if (q.exec(sql))
        return true;
    Fail_Test(QStringLiteral("SQL failed: ") + sql + QStringLiteral("\n") + q.lastError().text(), where);
    return false;
}

bool TestDb::exec(const QString &sql, std::source_location where) const
{
    // Statements joined by ";" go to the server as one batch, which stops at
    // the first it refuses and says so: Qt's driver would report the batch
    // as run when a statement after the first was refused. (The driver's
    // handle is libpq's PGconn, a struct pg_conn.)
    const QVariant handle = admin().driver()->handle();
    // The type name is checked so that another driver's handle is never read as a PGconn; without
    // one the statement goes through QSqlQuery instead.
    PGconn *c = handle.isValid() && qstrcmp(handle.typeName(), "pg_conn*") == 0
                    ? *static_cast<PGconn *const *>(handle.constData())
                    : nullptr;
    if (!c) {
        QSqlQuery q(admin());
        return Test_Exec(q, sql, where);
    }
    // With several statements, the result is the last statement's, or the error of the first one
    // refused.
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    const QString error = QString::fromUtf8(PQresultErrorMessage(r));
    // The result is freed before any failure is reported, so neither path keeps the PGresult.
    PQclear(r);
    // EMPTY_QUERY lets an empty or comment-only script pass; any other status, such as a COPY
    // state, counts as a failure.
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return true;
    Fail_Test(QStringLiteral("SQL failed: ") + sql + QStringLiteral("\n") + error, where);
    return false;
}

QVariant TestDb::scalar(const QString &sql, std::source_location where) const
{
    QSqlQuery q(admin());
    if (!Test_Exec(q, sql, where))
        return QVariant();
    // A statement that runs but yields no row gives the same invalid QVariant as a refused one.
    return q.next() ? q.value(0) : QVariant();
}

bool TestDb::refuses(const QString &sql, QString *error) const
{
    QSqlQuery q(admin());
    // Here a refusal is the expected outcome, so nothing is reported to QTest either way.
    if (q.exec(sql))
        return false;
    if (error)
        *error = q.lastError().text();
    return true;
}

void MsgRecorder::install()
{
    // The lambda holds this recorder's address, so the recorder must outlive the hook or be reset
    // away first.
    Hooks::MsgBox = [this](const QString &p, long t, const QString &title) {
        prompts << p;
        types << t;
        titles << title;
        // Queued answers come first: answers {6, 7} with answer 2 give 6, then 7, then 2 for every
        // later box.
        if (!answers.isEmpty())
            return answers.takeFirst();
        return answer;
    };
}

void MsgRecorder::restart(int with)
{
    // Every hook goes back to its test default first; the assignment then empties the prompts,
    // types, titles and queued answers.
    Reset_Test_Hooks();
    *this = MsgRecorder();
    answer = with;
    install();
}

QString Msg_Sentence(const QString &prompt)
{
    // Only the required-field message followed by a newline is cut: that message, a newline and a
    // field name give the message alone; anything else comes back unchanged.
    return prompt.startsWith(Msg_Input_Empty + QLatin1Char('\n')) ? Msg_Input_Empty : prompt;
}

QStringList Msg_Sentences(const QStringList &prompts)
{
    QStringList out;
    for (const QString &p : prompts)
        out << Msg_Sentence(p);
    return out;
}

void Reset_Test_Hooks()
{
    Hooks::MsgBox = nullptr;
    Hooks::InputBox = nullptr;
    Hooks::FileDialog = nullptr;
    Hooks::Modal = nullptr;
    Hooks::EndProgram = nullptr;
    // Failed logins in a row are answered at once in tests.
    Session_Hooks::Login_Pause = [](int) {};
    // Cleared so that one test's program ending does not carry into the next.
    Program_Ending = false;
}

QString Read_Text(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives the same empty string as an empty file; content is
    // decoded as UTF-8.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString Rights_Script_Path()
{
    return qEnvironmentVariable("CB_SOURCE_DIR", QStringLiteral(CB_SOURCE_DIR_DEFAULT)) + QStringLiteral("/scripts/server-rights.sql");
}

bool Run_Rights_Script(const QString &database, const QString &login, QString *error, const QString &script)
{
    // as the run command runs it: psql, stopping at the first error
    QProcess p;
    // psql gets the same server settings as the Qt connections, including the 5432 and postgres
    // defaults.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), TestDb::pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(TestDb::pgPort()));
    env.insert(QStringLiteral("PGUSER"), TestDb::pgUser());
    env.insert(QStringLiteral("PGPASSWORD"), TestDb::pgPassword());
    p.setProcessEnvironment(env);
    // -X skips the user's psqlrc and -q keeps psql quiet; ON_ERROR_STOP makes it exit non-zero at
    // the first failing statement; login is a psql variable the script can read.
    p.start(Pg_Tool(QStringLiteral("psql")),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
             QStringLiteral("-d"), database, QStringLiteral("-v"), QStringLiteral("login=") + login, QStringLiteral("-f"),
             script.isEmpty() ? Rights_Script_Path() : script});
    // Success needs psql to finish within 60 seconds, exit normally and return 0; a tool that
    // never started fails here as well.
    const bool ran = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Standard error carries psql's message for a refused statement, and errorString covers a
    // failed start or a timeout.
    if (!ran && error)
        *error = QStringLiteral("psql ") + (script.isEmpty() ? Rights_Script_Path() : script) + QStringLiteral(": ")
                 + p.errorString() + QLatin1Char(' ') + QString::fromUtf8(p.readAllStandardError());
    return ran;
}
