// The rights of the server's own lock and log-writing functions: the rights
// script names the functions the program names; on a server whose
// functions take other arguments it still takes every one of them from
// PUBLIC and gives the lock functions to the login. The program's own
// locks, taken by a login that is not a superuser after the script ran,
// each pass; with the function a lock needs taken from the login, each
// place says what the administrator must run, and a start goes no further.
// The command it prints runs as printed, from any folder, with the
// superuser's own login added.
#include "core/codelock.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/serverrights.h"
#include "core/storedsql.h"
#include "core/version.h"
#include "reports/frm_s_ssanad.h"
#include "shell/backup.h"
#include "support/dbfixture.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

const QString Ask_Send = QStringLiteral("آيا مايل به ارسال سند به حسابداري هستيد؟");
const QString Msg_Sent =
    QStringLiteral("سند حسابداري با موفقيت صادر شد، لطفا براي تائيد به نرم افزار حسابداري مراجع كنيد");
const QString Msg_Attached = QStringLiteral("بانك اطلاعاتي با موفقيت متصل شد");

// What the administrator is told when the login may not call `functions`:
// the command names the test's server and the rights script of the program
// folder `home` by its full path.
QString Refusal(const QString &login, const QString &database, const QString &functions, const QString &home)
{
    return QStringLiteral("نقش %1 كه برنامه با آن به سرور بانك اطلاعاتي وصل مي شود اجازه اجراي اين تابعهاي قفل سرور را "
                          "ندارد: %2\nبرنامه بدون اين قفلها كار نمي كند. يك ابركاربر (superuser) سرور بانك اطلاعاتي بايد در "
                          "بانك اطلاعاتي %3 اين دستور را اجرا كند:\npsql -h %4 -p %5 -d %3 -v login=%1 -f %6/Data/server-rights.sql")
        .arg(login, functions, database, TestDb::settingsHost(), QString::number(TestDb::pgPort()), home);
}

// The places the program takes an advisory lock.
enum class Place { Upgrade, Schema, Code, Reader_Grants, Hand_Over, Restore };

// The program folders the printed command's script is read from: the test's
// own (CHARITYBOX_HOME), the folder the build lays out beside the program
// (no CHARITYBOX_HOME), and a copy of the test's whose name has a blank and
// a quote.
enum class Home { Test, Beside_Program, Odd_Name };

} // namespace

class TestServerRights : public QObject, DbFixture
{
    Q_OBJECT
    QString clerk_;
    int schemas_ = 0;

    // Takes the place's lock as the program does; true when the place's work was done.
    bool take(Place place)
    {
        switch (place) {
        case Place::Upgrade:
            return Mdl_Update_Version();
        case Place::Schema: {
            // a schema made the first time it is attached
            const QString name = QStringLiteral("e_rights%1").arg(++schemas_);
            QFile script(db->folder() + QStringLiteral("/Data/") + name + QStringLiteral(".sql"));
            if (!script.open(QIODevice::WriteOnly) || script.write("CREATE TABLE t (a integer);\n") < 0)
                return false;
            script.close();
            return MDL_Atach_DataBase(name, db->folder() + QStringLiteral("/Data"));
        }
        case Place::Code: {
            Code_Lock lock(Con_H, QStringLiteral("S_Dorvik"), QStringLiteral("Code_S"));
            return lock.Held() && lock.Commit();
        }
        case Place::Reader_Grants: {
            QString problem;
            const bool ready = Stored_Sql::Prepare(Con_H, &problem);
            if (!problem.isEmpty())
                msgs.prompts << problem;
            return ready;
        }
        case Place::Hand_Over: {
            // one line for an account of the year 93, behind no emptying
            Frm_S_SSanad r(QStringLiteral("SELECT '1001'::varchar AS Code_H, 'x'::varchar AS Sharh, 10::numeric AS Bed, "
                                          "0::numeric AS Bes, '5'::varchar AS Code_SF, 7 AS Code_Pr, 8 AS Code_Hz, "
                                          "50 AS Source, 0 AS Mach, NULL::integer AS ID_SA"),
                           {QStringLiteral(" Where S_Takhlie.BGN = 1 And S_Takhlie.ID_S_T < 0"), {}});
            r.Set_TxT_Text(0, QStringLiteral("93"));
            r.Set_TxT_Text(1, QStringLiteral("1"));
            r.Set_TxT_Text(2, QStringLiteral("x"));
            return r.S_Data();
        }
        case Place::Restore: {
            const QString file = db->folder() + QStringLiteral("/dorvik.backup");
            const Backup_Outcome made = Backup_Database(QStringLiteral("E_Dorvik"), file);
            if (!made.ok()) {
                errorTexts << made.detail;
                return false;
            }
            Schema_Restore r(QStringLiteral("E_Dorvik"), file);
            Backup_Outcome o = r.Prepare();
            if (o.ok())
                o = r.Apply();
            if (!o.ok())
                errorTexts << o.detail;
            return o.ok();
        }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.connect = false, .answer = 6}));
        // The program's login as the run command makes it: not a superuser,
        // owning its database; its reading role made by the administrator.
        clerk_ = db->databaseName() + QStringLiteral("_clerk");
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        QVERIFY(db->exec(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD '%3'; "
                                        "CREATE ROLE %1_reader NOLOGIN NOINHERIT; GRANT %1_reader TO %1; "
                                        "ALTER DATABASE %2 OWNER TO %1")
                             .arg(clerk_, db->databaseName(), password)));
        QString error;
        QVERIFY2(Run_Rights_Script(db->databaseName(), clerk_, &error), qPrintable(error));
        // The program makes its databases as the login, and the accounting
        // database of the year 93 is the login's too.
        QVERIFY(db->openConnections(true, clerk_, password));
        QVERIFY(Mdl_Create_User_Opr());
        QVERIFY(Mdl_Update_Version());
        QString accounting = Read_Text(qEnvironmentVariable("CB_SOURCE_DIR") + QStringLiteral("/tests/support/e_qv_93.sql"));
        QVERIFY(!accounting.isEmpty());
        QVERIFY(db->exec(QStringLiteral("SET ROLE %1; ").arg(clerk_) + accounting
                         + QStringLiteral("; INSERT INTO e_qv_93.hesab VALUES (1, '1001'); RESET ROLE")));
        QCOMPARE(scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool(), true);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(DISTINCT pg_get_userbyid(nspowner), ',') FROM pg_namespace "
                                       "WHERE nspname IN ('e_sumtara', 'e_dorvik', 'e_qv_93')"))
                     .toString(),
                 clerk_);
        ID_Sys = 12;
        Code_U_Active = 100;
    }
    void cleanupTestCase()
    {
        // the login and its reading role go once their database has gone
        QSqlDatabase server = QSqlDatabase::cloneDatabase(db->admin(), QStringLiteral("tst_roles"));
        server.setDatabaseName(QStringLiteral("postgres"));
        finishDb();
        if (QSqlQuery q(server); server.open()) {
            Test_Exec(q, QStringLiteral("DROP ROLE %1_reader").arg(clerk_));
            Test_Exec(q, QStringLiteral("DROP ROLE %1").arg(clerk_));
        }
        server = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tst_roles"));
    }
    void init() { clearLogs(); }

    // The script names the functions the program names, the lock functions
    // as such.
    void scriptNamesTheProgramsFunctions()
    {
        const QString script = Read_Text(Rights_Script_Path());
        QStringList locks, writing;
        static const QRegularExpression entry(QStringLiteral("\\('(\\w+)', (true|false)\\)"));
        for (const QRegularExpressionMatch &m : entry.globalMatch(script))
            (m.captured(2) == QLatin1String("true") ? locks : writing) << m.captured(1);
        QStringList programLocks = Server_Rights::Lock_Functions(), programWriting = Server_Rights::Writing_Functions();
        for (QStringList *l : {&locks, &writing, &programLocks, &programWriting})
            l->sort();
        QCOMPARE(locks, programLocks);
        QCOMPARE(writing, programWriting);
    }

    // A server whose functions of those names take other arguments than
    // this one's (as later versions give pg_logical_emit_message a fourth):
    // none of them is left to PUBLIC, and the login may call every lock
    // function.
    void otherSignatures()
    {
        const QString name = db->databaseName() + QStringLiteral("_sig"), login = name + QStringLiteral("_login");
        QVERIFY(db->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name)));
        QVERIFY(db->exec(QStringLiteral("CREATE ROLE %1").arg(login)));
        const auto drop = qScopeGuard([&] {
            QSqlDatabase::removeDatabase(name);
            db->exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
            db->exec(QStringLiteral("DROP ROLE %1").arg(login));
        });
        {
            QSqlDatabase s = QSqlDatabase::cloneDatabase(db->admin(), name);
            s.setDatabaseName(name);
            QVERIFY2(s.open(), qPrintable(s.lastError().text()));
            QSqlQuery q(s);
            QVERIFY(Test_Exec(q, QStringLiteral("SET allow_system_table_mods = on")));
            const QStringList steps{
                QStringLiteral("DO $$ DECLARE f regprocedure; BEGIN FOR f IN SELECT oid FROM pg_proc "
                               "WHERE pronamespace = 'pg_catalog'::regnamespace AND proname = 'pg_logical_emit_message' LOOP "
                               "EXECUTE format('ALTER FUNCTION %s RENAME TO %I', f, 'cb_old_emit_' || f::oid); END LOOP; END $$"),
                QStringLiteral("CREATE FUNCTION pg_catalog.pg_logical_emit_message(transactional boolean, prefix text, message text, "
                               "flush boolean DEFAULT false) RETURNS pg_lsn LANGUAGE sql AS 'SELECT NULL::pg_lsn'"),
                QStringLiteral("CREATE FUNCTION pg_catalog.pg_logical_emit_message(transactional boolean, prefix text, "
                               "message bytea, flush boolean DEFAULT false) RETURNS pg_lsn LANGUAGE sql AS 'SELECT NULL::pg_lsn'"),
                // and a lock function of other arguments
                QStringLiteral("ALTER FUNCTION pg_catalog.pg_try_advisory_xact_lock(bigint) RENAME TO cb_old_try_lock"),
                QStringLiteral("CREATE FUNCTION pg_catalog.pg_try_advisory_xact_lock(key bigint, wait_ms integer DEFAULT 0) "
                               "RETURNS boolean LANGUAGE sql AS 'SELECT true'"),
            };
            for (const QString &sql : steps)
                QVERIFY(Test_Exec(q, sql));
            s.close();
        }
        QString error;
        QVERIFY2(Run_Rights_Script(name, login, &error), qPrintable(error));
        QSqlDatabase s = QSqlDatabase::database(name);
        QVERIFY2(s.open(), qPrintable(s.lastError().text()));
        QSqlQuery q(s);
        QStringList locks, names;
        for (const QString &f : Server_Rights::Lock_Functions())
            locks << Sql_Text(f);
        names << locks;
        for (const QString &f : Server_Rights::Writing_Functions())
            names << Sql_Text(f);
        QVERIFY(Test_Exec(q, QStringLiteral("SELECT to_regprocedure('pg_logical_emit_message(boolean, text, text)') IS NULL "
                                            " AND to_regprocedure('pg_logical_emit_message(boolean, text, bytea, boolean)') IS NOT NULL "
                                            " AND to_regprocedure('pg_try_advisory_xact_lock(bigint)') IS NULL")));
        QVERIFY(q.next() && q.value(0).toBool());
        // (the functions open to PUBLIC, and those whose right for the
        // login is not what it should be)
        QVERIFY(Test_Exec(q, QStringLiteral("SELECT coalesce(string_agg(p.oid::regprocedure::text, ', ' ORDER BY p.oid) "
                                            "  FILTER (WHERE has_function_privilege('public', p.oid, 'EXECUTE')), ''), "
                                            " coalesce(string_agg(p.oid::regprocedure::text, ', ' ORDER BY p.oid) "
                                            "  FILTER (WHERE has_function_privilege(%2, p.oid, 'EXECUTE') <> (p.proname IN (%3))), ''), "
                                            " count(DISTINCT p.proname) "
                                            "FROM pg_proc p WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname IN (%1)")
                                 .arg(names.join(QStringLiteral(", ")), Sql_Text(login), locks.join(QStringLiteral(", ")))));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString());
        QCOMPARE(q.value(1).toString(), QString());
        QCOMPARE(q.value(2).toInt(), names.size());
    }

    // Each place the program takes an advisory lock, as the login after
    // the script: it passes. With the function it takes the lock with
    // taken from the login, it is refused saying what to run; a start that
    // may not call any of the lock functions goes no further.
    void programsLocks_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("taken");   // taken from the login; empty: none
        QTest::addColumn<QString>("refused"); // what the refusal names
        QTest::newRow("the upgrade") << int(Place::Upgrade) << QString() << QString();
        QTest::newRow("the upgrade, its lock taken")
            << int(Place::Upgrade) << QStringLiteral("pg_advisory_lock(bigint)") << QStringLiteral("pg_catalog.pg_advisory_lock(bigint)");
        QTest::newRow("the upgrade, another lock taken")
            << int(Place::Upgrade) << QStringLiteral("pg_try_advisory_xact_lock(bigint)") << QStringLiteral("pg_catalog.pg_try_advisory_xact_lock(bigint)");
        QTest::newRow("a schema made") << int(Place::Schema) << QString() << QString();
        QTest::newRow("a schema made, its lock taken")
            << int(Place::Schema) << QStringLiteral("pg_advisory_xact_lock(bigint)") << QStringLiteral("pg_advisory_xact_lock");
        QTest::newRow("a code") << int(Place::Code) << QString() << QString();
        QTest::newRow("a code, its lock taken") << int(Place::Code) << QStringLiteral("pg_advisory_xact_lock(bigint)") << QStringLiteral("pg_advisory_xact_lock");
        QTest::newRow("the reading role's grants") << int(Place::Reader_Grants) << QString() << QString();
        QTest::newRow("the reading role's grants, their lock taken")
            << int(Place::Reader_Grants) << QStringLiteral("pg_advisory_xact_lock(bigint)") << QStringLiteral("pg_advisory_xact_lock");
        QTest::newRow("the hand-over") << int(Place::Hand_Over) << QString() << QString();
        QTest::newRow("the hand-over, its lock taken") << int(Place::Hand_Over) << QStringLiteral("pg_advisory_lock(bigint)") << QStringLiteral("pg_advisory_lock");
        QTest::newRow("the hand-over, the accounting database's lock taken")
            << int(Place::Hand_Over) << QStringLiteral("pg_advisory_xact_lock(bigint)") << QStringLiteral("pg_advisory_xact_lock");
        QTest::newRow("a restore") << int(Place::Restore) << QString() << QString();
        QTest::newRow("a restore, its lock taken")
            << int(Place::Restore) << QStringLiteral("pg_try_advisory_xact_lock(bigint)") << QStringLiteral("pg_try_advisory_xact_lock");
    }
    void programsLocks()
    {
        QFETCH(int, place);
        QFETCH(QString, taken);
        QFETCH(QString, refused);
        // (given back only when the script gave it)
        const bool had = !taken.isEmpty()
                         && scalar(QStringLiteral("SELECT has_function_privilege(%1, 'pg_catalog.%2', 'EXECUTE')")
                                       .arg(Sql_Text(clerk_), taken))
                                .toBool();
        if (!taken.isEmpty())
            QVERIFY(db->exec(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.%1 FROM %2").arg(taken, clerk_)));
        const auto giveBack = qScopeGuard([&] {
            if (had)
                db->exec(QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO %2").arg(taken, clerk_));
        });
        QVERIFY(!scalar(QStringLiteral("SELECT has_function_privilege('public', 'pg_catalog.pg_advisory_lock(bigint)', 'EXECUTE')"))
                     .toBool());
        const bool done = take(Place(place));
        const QStringList said = msgs.prompts + errorTexts;
        if (taken.isEmpty()) {
            QVERIFY2(done, qPrintable(said.join(QLatin1Char('\n'))));
            QCOMPARE(errorWindows, 0);
            const QStringList expected = Place(place) == Place::Hand_Over ? QStringList{Ask_Send, Msg_Sent}
                                         : Place(place) == Place::Schema  ? QStringList{Msg_Attached}
                                                                   : QStringList();
            QCOMPARE(msgs.prompts, expected);
        } else {
            QVERIFY(!done);
            QVERIFY2(said.contains(Refusal(clerk_, db->databaseName(), refused, db->folder())),
                     qPrintable(said.join(QLatin1Char('\n'))));
        }
    }

    // The command a refusal ends in, run as printed by a superuser who adds
    // only their own login, from another folder and with psql's own server
    // settings pointing nowhere: the login has its lock functions again and
    // the place passes.
    void printedCommandRuns_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("home");
        QTest::addColumn<QString>("taken");
        QTest::newRow("the start") << int(Place::Upgrade) << int(Home::Test) << QStringLiteral("pg_advisory_xact_lock(bigint)");
        QTest::newRow("the start, the program folder's name with a blank and a quote")
            << int(Place::Upgrade) << int(Home::Odd_Name) << QStringLiteral("pg_try_advisory_lock(bigint)");
        QTest::newRow("a code, the program folder the build lays out")
            << int(Place::Code) << int(Home::Beside_Program) << QStringLiteral("pg_advisory_xact_lock(bigint)");
    }
    void printedCommandRuns()
    {
        QFETCH(int, place);
        QFETCH(int, home);
        QFETCH(QString, taken);
        const QByteArray testHome = qgetenv("CHARITYBOX_HOME");
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const auto restore = qScopeGuard([&] {
            qputenv("CHARITYBOX_HOME", testHome);
            db->exec(QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO %2").arg(taken, clerk_));
        });
        // the script's word the command ends in
        const QString script = QStringLiteral("/Data/server-rights.sql");
        QString scriptWord = db->folder() + script;
        if (Home(home) == Home::Beside_Program) {
            qunsetenv("CHARITYBOX_HOME");
            scriptWord = QCoreApplication::applicationDirPath() + script;
        } else if (Home(home) == Home::Odd_Name) {
            // a copy of the test's Data/: the start reads its scripts there too
            const QString odd = elsewhere.path() + QStringLiteral("/the program's folder");
            QVERIFY(QDir().mkpath(odd + QStringLiteral("/Data")));
            const QDir data(db->folder() + QStringLiteral("/Data"));
            for (const QString &f : data.entryList(QDir::Files))
                QVERIFY(QFile::copy(data.filePath(f), odd + QStringLiteral("/Data/") + f));
            qputenv("CHARITYBOX_HOME", odd.toUtf8());
            scriptWord = QStringLiteral("'") + elsewhere.path() + QStringLiteral("/the program'\\''s folder") + script
                         + QStringLiteral("'");
        }
        QVERIFY(db->exec(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.%1 FROM %2").arg(taken, clerk_)));
        QVERIFY(!take(Place(place)));
        const QStringList said = msgs.prompts + errorTexts;
        const QStringList refusals = said.filter(QStringLiteral("\npsql "));
        QVERIFY2(refusals.size() == 1, qPrintable(said.join(QLatin1Char('\n'))));
        const QString command = refusals.first().section(QLatin1Char('\n'), -1);
        QVERIFY2(command.endsWith(QStringLiteral(" -f ") + scriptWord), qPrintable(command));

        // the psql Pg_Tool finds goes first on PATH: the command says plain psql
        const QString psql = Pg_Tool(QStringLiteral("psql"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"PGSERVICE", "PGSERVICEFILE", "PGHOSTADDR", "PGUSER", "PGOPTIONS"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("PGHOST"), QStringLiteral("127.0.0.1"));
        env.insert(QStringLiteral("PGPORT"), QStringLiteral("1"));
        env.insert(QStringLiteral("PGDATABASE"), QStringLiteral("nowhere"));
        env.insert(QStringLiteral("PGPASSWORD"), TestDb::pgPassword());
        if (!psql.isEmpty())
            env.insert(QStringLiteral("PATH"), QFileInfo(psql).absolutePath() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        QProcess shell;
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(elsewhere.path());
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), command + QStringLiteral(" -U ") + TestDb::pgUser()});
        QVERIFY(shell.waitForFinished(60000));
        QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0,
                 qPrintable(command + QLatin1Char('\n') + QString::fromUtf8(shell.readAllStandardError())));

        QVERIFY(scalar(QStringLiteral("SELECT has_function_privilege(%1, 'pg_catalog.%2', 'EXECUTE')").arg(Sql_Text(clerk_), taken))
                    .toBool());
        clearRecords();
        const bool done = take(Place(place));
        QVERIFY2(done, qPrintable((msgs.prompts + errorTexts).join(QLatin1Char('\n'))));
        QVERIFY2(errorWindows == 0, qPrintable(errorTexts.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestServerRights)
#include "tst_serverrights.moc"
