// Backup and restore against a real server: the file names, the backup
// routine, the checks of a backup file, the restore window end to end, the
// restore right on every path, and the restore that other sessions hold up.
#include "ui/frmerror.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include "core/startup.h"
#include "core/storedsql.h"
#include "core/version.h"
#include "core/workstation.h"
#include "core/upgrade.h"
#include "shell/backup.h"
#include "shell/backup_internal.h"
#include "shell/frmrestore.h"
#include "shell/frmsql.h"
#include "sms/sms_recipients.h"
#include "support/boxfigures.h"
#include "support/dbfixture.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QUrl>
#include <QtTest>
#include <QScopeGuard>
#include <QSet>
#include <atomic>
#include <future>
#include <libpq-fe.h>
#include <thread>
#include <QLockFile>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

static const QString Ask_Restore = QStringLiteral("با اين عمل اطلاعات جديد شما پاك خواهد شد آيا مايل به ادامه هستيد؟");
static const QString No_Right = QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد");
static const QString Restored = QStringLiteral("بازيابي با موفقيت انجام شد");
static const QString Not_Restored = QStringLiteral("!متاسفانه بازيابي اطلاعات ممكن نيست");

// Another workstation: a connection of its own on which `step` runs (its
// run number as n; the server's error, if any, as what it gives back)
// every `pause` until the station ends, at its destruction at the latest.
class Station
{
public:
    Station(const QByteArray &conninfo, std::chrono::milliseconds pause, std::function<QString(PGconn *, int n)> step)
        : thread_([this, conninfo, pause, step] {
              PGconn *c = PQconnectdb(conninfo.constData());
              if (PQstatus(c) != CONNECTION_OK)
                  errors_ << QString::fromUtf8(PQerrorMessage(c));
              for (int n = 0; PQstatus(c) == CONNECTION_OK && !stop_; ++n) {
                  const QString e = step(c, n);
                  if (!e.isEmpty())
                      errors_ << e;
                  ++count_;
                  std::this_thread::sleep_for(pause);
              }
              PQfinish(c);
          })
    {
    }
    ~Station() { end(); }
    int count() const { return count_; }
    // Stops the station and waits for it; then its errors can be read.
    void end()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    QStringList errors() const { return errors_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> count_{0};
    QStringList errors_;
    std::thread thread_;
};

// Stations at work, each ended at the latest when this ends.
class Stations
{
public:
    ~Stations() { end(); }
    Station &add(const QByteArray &conninfo, std::chrono::milliseconds pause, std::function<QString(PGconn *, int n)> step)
    {
        all_.push_back(std::make_unique<Station>(conninfo, pause, std::move(step)));
        return *all_.back();
    }
    // Whether each has done a few steps.
    bool started() const
    {
        return std::all_of(all_.begin(), all_.end(), [](const auto &s) { return s->count() > 3; });
    }
    // Ends them all; then their errors can be read.
    void end()
    {
        for (auto &s : all_)
            s->end();
    }
    QStringList errors() const
    {
        QStringList e;
        for (const auto &s : all_)
            e << s->errors();
        return e;
    }

private:
    std::vector<std::unique_ptr<Station>> all_;
};

// Runs a statement; the server's error, if any.
static QString Pq_Failure(PGconn *c, const char *sql)
{
    PGresult *r = PQexec(c, sql);
    const ExecStatusType s = PQresultStatus(r);
    const QString e = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK ? QString() : QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    return e;
}

class TestBackup : public QObject, DbFixture
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> files;
    int logins = 0, mainShown = 0;
    QStringList dialogTitles, dialogStarts;
    QList<bool> dialogSaves;
    QString dialogAnswer;
    std::function<void(QDialog *)> onModal;
    std::unique_ptr<QWidget> mainWindow;

    QString path(const QString &name) const { return files->path() + QLatin1Char('/') + name; }
    QString fingerprint() const
    {
        return db->scalar(QStringLiteral("SELECT count(*)::text || ':' || coalesce(md5(string_agg(t::text, ',' ORDER BY code_st)), '') "
                                         "FROM e_dorvik.s_tahsildar t"))
            .toString();
    }
    bool tableExists(const QString &schema, const QString &table) const
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = '%1' AND tablename = '%2'")
                              .arg(schema, table))
                   .toInt()
               == 1;
    }
    QString backupNow(const QString &name, const QString &dbName = QStringLiteral("E_Dorvik"))
    {
        const QString file = path(name);
        const Backup_Outcome o = Backup_Database(dbName, file);
        if (!o.ok())
            qWarning() << "backup failed:" << o.detail;
        return o.ok() ? file : QString();
    }
    // How another workstation reaches the test database.
    QByteArray stationConninfo() const
    {
        return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
            .arg(TestDb::pgHost(), QString::number(TestDb::pgPort()), db->databaseName(), TestDb::pgUser(), TestDb::pgPassword())
            .toUtf8();
    }
    // The server's vacuum comes round every second, and s_tahsildar becomes
    // a large table, half its rows deleted, that it vacuums very slowly
    // (with the table's other storage `options`). The guard it gives puts
    // all back; it cancels a vacuum of the table first, since one against
    // wraparound would hold it for minutes.
    auto slowVacuum(const QString &options)
    {
        auto undo = qScopeGuard([this] {
            db->exec(QStringLiteral("ALTER SYSTEM RESET autovacuum_naptime"));
            db->exec(QStringLiteral("SELECT pg_reload_conf()"));
            db->exec(QStringLiteral("SET lock_timeout = 1000"));
            QDeadlineTimer until(20000);
            do
                db->exec(QStringLiteral("SELECT pg_cancel_backend(a.pid) FROM pg_stat_activity a JOIN pg_locks l ON l.pid = a.pid "
                                        "WHERE a.backend_type = 'autovacuum worker' AND l.relation = 'e_dorvik.s_tahsildar'::regclass"));
            while (db->refuses(QStringLiteral("ALTER TABLE e_dorvik.s_tahsildar RESET (autovacuum_enabled, autovacuum_freeze_max_age, "
                                              "autovacuum_vacuum_threshold, autovacuum_vacuum_scale_factor, "
                                              "autovacuum_vacuum_cost_delay, autovacuum_vacuum_cost_limit)"))
                   && !until.hasExpired());
            db->exec(QStringLiteral("RESET lock_timeout"));
        });
        db->exec(QStringLiteral("ALTER SYSTEM SET autovacuum_naptime = 1"));
        db->exec(QStringLiteral("SELECT pg_reload_conf()"));
        db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) SELECT g, md5(g::text) "
                                "FROM generate_series(10, 100000) g; "
                                "DELETE FROM e_dorvik.s_tahsildar WHERE code_st >= 10 AND code_st % 2 = 0"));
        db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_tahsildar SET (autovacuum_vacuum_cost_delay = 100, "
                                "autovacuum_vacuum_cost_limit = 1, %1)")
                     .arg(options));
        db->exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
        return undo;
    }
    // The codes of other stations' saves (200000 on) that the database
    // holds, and the safety backup `safety` when named; the database then
    // loses them.
    QSet<QString> savesKept(const QString &safety = {})
    {
        QSet<QString> kept;
        for (const QString &code : column(QStringLiteral("SELECT code_st FROM e_dorvik.s_tahsildar WHERE code_st >= 200000")))
            kept << code;
        if (!db->exec(QStringLiteral("DELETE FROM e_dorvik.s_tahsildar WHERE code_st >= 200000")))
            return {};
        if (!safety.isEmpty()) {
            QProcess rows;
            rows.start(Pg_Tool(QStringLiteral("pg_restore")),
                       {QStringLiteral("--data-only"), QStringLiteral("--table=s_tahsildar"), QStringLiteral("--file=-"), safety});
            if (!rows.waitForFinished(60000))
                return {};
            for (const QString &line : QString::fromUtf8(rows.readAllStandardOutput()).split(QLatin1Char('\n')))
                kept << line.section(QLatin1Char('\t'), 0, 0);
        }
        return kept;
    }
    template<typename Codes> static QStringList missing(const Codes &saved, const QSet<QString> &kept)
    {
        QStringList lost;
        for (const auto code : saved)
            if (!kept.contains(QString::number(code)))
                lost << QString::number(code);
        return lost;
    }
    // A backup of the edition as it is now (`name`.BAK), its fingerprint,
    // and a safety backup's file name beside it; every collector's name
    // is then changed.
    struct Backed_Up
    {
        QString file, fingerprint, safety;
    };
    Backed_Up backedUpThenChanged(const QString &name)
    {
        Backed_Up b{backupNow(name + QStringLiteral(".BAK")), fingerprint(), path(name + QStringLiteral("-safety.BAK"))};
        QFile::remove(b.safety);
        if (!db->exec(QStringLiteral("UPDATE e_dorvik.s_tahsildar SET name_st = 'changed'")))
            b.file.clear();
        return b;
    }
    // Restores wait `seconds` for other sessions' locks until the guard it gives ends.
    static auto restoresWait(int seconds)
    {
        const int was = std::exchange(Backup_Wait_Seconds, seconds);
        return qScopeGuard([was] { Backup_Wait_Seconds = was; });
    }
    // Whether the server's vacuum holds s_tahsildar (one against wraparound, when asked).
    bool vacuumHolds(bool wraparound = false) const
    {
        return scalar(QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                     "WHERE a.backend_type = 'autovacuum worker' AND l.granted "
                                     "AND l.relation = 'e_dorvik.s_tahsildar'::regclass %1")
                          .arg(wraparound ? QStringLiteral("AND a.query LIKE '%(to prevent wraparound)'") : QString()))
                   .toInt()
               > 0;
    }
    void grantRestore(bool allowed)
    {
        IS_Super = false;
        ID_U_Active = 7;
        EN_List.clear();
        if (allowed)
            EN_List << QStringLiteral("100") << QStringLiteral("101");
        else
            EN_List << QString();
    }
    void openAll()
    {
        QVERIFY(db->openConnections(true));
    }
    QStringList lines(frmRestore *w) const
    {
        QStringList l;
        for (int i = 0; i < w->List1->count(); ++i)
            l << w->List1->item(i)->text();
        return l;
    }
    // The restore window of `file` dropped on the main window, the question accepted.
    frmRestore *droppedAndAccepted(const QString &file)
    {
        msgs.answer = 6;
        Mdl_Restore_Dropped_File(mainWindow.get(), file);
        return frmRestore::Open_Window();
    }
    // Presses the restore button and waits for the outcome lines.
    void pressRestore(frmRestore *w, int *count)
    {
        const int before = w->List1->count();
        w->cmdRestore->click();
        QTRY_VERIFY_WITH_TIMEOUT(w->List1->count() >= before + 4, 120000);
        *count = w->List1->count();
    }


    // Every table of a database (the edition's unless named), each as its
    // row count and a digest of its rows (columns by name, so their order
    // does not count).
    QStringList everyRow(const QString &schema = QStringLiteral("e_dorvik")) const
    {
        QStringList out;
        for (const QString &t : column(QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = '%1'::regnamespace "
                                                      "AND relkind = 'r' ORDER BY relname")
                                           .arg(schema)))
            out << t + QLatin1Char(':')
                       + scalar(QStringLiteral("SELECT count(*) || ':' || coalesce(md5(string_agg(to_jsonb(t)::text, E'\\n' "
                                               "ORDER BY to_jsonb(t)::text)), '') FROM %1.%2 t")
                                    .arg(schema, t))
                             .toString();
        return out;
    }
    // The edition database made again from the base script, as before its first start.
    void baseSchemaOnly()
    {
        QVERIFY(db->exec(QStringLiteral("DROP SCHEMA e_dorvik CASCADE")));
        QVERIFY(db->exec(QStringLiteral("CREATE SCHEMA e_dorvik; SET search_path TO e_dorvik, public; ")
                         + Read_Text(db->folder() + QStringLiteral("/Data/e_dorvik.sql"))));
        QVERIFY(db->exec(QStringLiteral("RESET search_path")));
    }
    // The base script upgraded by every step from the oldest date on.
    void upgradedFromTheOldest()
    {
        baseSchemaOnly();
        for (const QString &sql : Version_Table_Statements())
            QVERIFY(MDL_Command_Recordset(Con_H, sql, true));
        for (const QString &sql : Version_Main_Statements())
            MDL_Command_Recordset(Con, sql, false);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.version VALUES ('1386/01/01', localtimestamp(0), '3.00.000')")));
        Form_Active = nullptr;
        Mdl_Update_DataBase(QStringLiteral("1387/01/01"), nullptr, QStringLiteral("1386/01/01"));
        QVERIFY(Mdl_Update_Version());
        errorWindows = 0;
        errorTexts.clear();
    }
    // A row in every table that has none (the derived ones aside): each
    // column gets a value of its type, references find key 1.
    void fillEveryTable()
    {
        QVERIFY(db->exec(QStringLiteral(R"SQL(
DO $$ DECLARE r record; cols text; vals text; has boolean; BEGIN
FOR pass IN 1..8 LOOP
  FOR r IN SELECT c.oid, c.oid::regclass AS t FROM pg_class c WHERE c.relnamespace = 'e_dorvik'::regnamespace
           AND c.relkind = 'r' AND c.relname NOT IN ('s_takhlie_box', 's_takhlie_sum', 's_takhlie_due') ORDER BY c.oid LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s)', r.t) INTO has;
    CONTINUE WHEN has;
    SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum),
           string_agg(CASE WHEN a.atttypid IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'numeric'::regtype,
                                               'float4'::regtype, 'float8'::regtype, 'money'::regtype) THEN '1'
                           WHEN a.atttypid = 'bool'::regtype THEN 'true'
                           WHEN a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype, 'text'::regtype)
                             THEN quote_literal(CASE WHEN a.atttypmod > 4 THEN left('1400/01/01 x', a.atttypmod - 4) ELSE '1400/01/01 x' END)
                           WHEN a.atttypid = 'date'::regtype THEN '''2021-03-21'''
                           WHEN a.atttypid IN ('timestamp'::regtype, 'timestamptz'::regtype) THEN '''2021-03-21 10:11:12'''
                           ELSE 'DEFAULT' END, ', ' ORDER BY a.attnum)
      INTO cols, vals FROM pg_attribute a
     WHERE a.attrelid = r.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = '' AND a.attidentity = '';
    BEGIN
      EXECUTE format('INSERT INTO %s (%s) VALUES (%s)', r.t, cols, vals);
    EXCEPTION WHEN others THEN NULL;
    END;
  END LOOP;
END LOOP; END $$)SQL")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.markEnd = true, .menus = true}));
        files.reset(new QTemporaryDir);
        QVERIFY(!Pg_Tool(QStringLiteral("pg_dump")).isEmpty());
        Backup_Wait_Seconds = 2;
        IS_Server = true;
        Hooks::FileDialog = [this](const QString &title, const QString &start, const QString &, bool save) {
            dialogTitles << title;
            dialogStarts << start;
            dialogSaves << save;
            return dialogAnswer;
        };
        otherWindow = [this](QDialog *d) {
            if (onModal && d->objectName() != QLatin1String("frm_ST_DataOpen"))
                onModal(d);
        };
        Startup_Current_Steps().Login = [this] {
            ++logins;
            return false;
        };
        Startup_Current_Steps().Show_Main_Window = [this] {
            ++mainShown;
            if (mainWindow)
                mainWindow->show();
        };
    }
    void init()
    {
        clearRecords();
        msgs.answers.clear();
        msgs.answer = 2;
        logins = mainShown = 0;
        dialogTitles.clear();
        dialogStarts.clear();
        dialogSaves.clear();
        dialogAnswer.clear();
        onModal = nullptr;
        Program_Ending = false;
        IS_Restore = false;
        Restore_Start = false;
        IS_Super = true;
        ID_U_Active = 1;
        Date_Today = QStringLiteral("1393/11/10");
        Back_Dir = files->path() + QLatin1Char('/');
        if (!Con.isOpen() || !Con_H.isOpen())
            openAll();
        // The rows of a table of the program: a backup carries the program's tables only.
        QVERIFY(db->exec(QStringLiteral("DROP TABLE IF EXISTS e_dorvik.tst_later")));
        // (with what refers to them, where a test filled every table)
        QVERIFY(db->exec(QStringLiteral("TRUNCATE e_dorvik.s_takhlie, e_dorvik.s_tahsildar CASCADE")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, tel) "
                                        "VALUES (1, 'صندوق يك', '1'), (2, 'it''s \"two\"\t\\', '2'), (3, 'سه', NULL)")));
        mainWindow.reset(new QWidget);
        mainWindow->setObjectName(QStringLiteral("MDIMainForm"));
        mainWindow->show();
    }
    void cleanup()
    {
        Restore_Stage_Hook = nullptr;
        // an administrator's columns stay with their test
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_tahsildar DROP COLUMN IF EXISTS note, DROP COLUMN IF EXISTS share, "
                                        "DROP COLUMN IF EXISTS stamp, DROP COLUMN IF EXISTS twice")));
        if (frmRestore *w = frmRestore::Open_Window())
            delete w;
        mainWindow.reset();
    }
    void cleanupTestCase()
    {
        Startup_Current_Steps() = {};
        finishDb();
    }

    // --- names ----------------------------------------------------------------------------
    void names()
    {
        Back_Dir = QStringLiteral("/srv/backups/");
        QCOMPARE(Backup_Default_Name(QStringLiteral("E_Dorvik")), QStringLiteral("/srv/backups/E_Dorvik(1393_11_10)"));
        Back_Dir = QStringLiteral("/srv/backups");
        QCOMPARE(Backup_Default_Name(QStringLiteral("E_Sumtara")), QStringLiteral("/srv/backups/E_Sumtara(1393_11_10)"));
        QCOMPARE(Backup_With_Extension(QStringLiteral("/a/b")), QStringLiteral("/a/b.BAK"));
        QCOMPARE(Backup_With_Extension(QStringLiteral("/a/b.bak")), QStringLiteral("/a/b.bak"));
        QCOMPARE(Backup_With_Extension(QStringLiteral("/a/b.Bak")), QStringLiteral("/a/b.Bak"));
        QCOMPARE(Backup_With_Extension(QStringLiteral("/a/b.BAK.txt")), QStringLiteral("/a/b.BAK.txt.BAK"));
        // A safety backup never takes the name of an earlier one.
        const QDateTime at(QDate(2024, 3, 10), QTime(14, 5, 7));
        const QString folder = Program_Path(QStringLiteral("Back_Before_Restore/E_Dorvik"));
        QVERIFY(QDir().mkpath(folder));
        QStringList made;
        for (int i = 0; i < 3; ++i) {
            made << Safety_Backup_File(QStringLiteral("E_Dorvik"), at);
            QFile f(made.last());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(made, (QStringList{folder + QStringLiteral("/E_Dorvik_2024-03-10~14~05~07_Restor_Back.Back"),
                                    folder + QStringLiteral("/E_Dorvik_2024-03-10~14~05~07_2_Restor_Back.Back"),
                                    folder + QStringLiteral("/E_Dorvik_2024-03-10~14~05~07_3_Restor_Back.Back")}));
        made << Safety_Backup_File(QStringLiteral("E_Dorvik"), at.addMonths(1));
        QVERIFY(made.last().endsWith(QLatin1String("2024-04-10~14~05~07_Restor_Back.Back")));
        for (const QString &f : made)
            QVERIFY(QFile::remove(f));
        QCOMPARE(Backup_Schema_Name(QStringLiteral("E_Dorvik")), QStringLiteral("e_dorvik"));
        QVERIFY(Backup_Schema_Name(QStringLiteral("e_dorvik; drop")).isEmpty());
        QVERIFY(Backup_Schema_Name(QStringLiteral("e*")).isEmpty());

        QCOMPARE(Restore_Time_Text(QStringLiteral("زمان بازيابي ### ثانيه"), 1.23456789, 7), QStringLiteral("زمان بازيابي 1.2345679 ثانيه"));
        QCOMPARE(Restore_Time_Text(QStringLiteral("### / ###"), 2.5, 7), QStringLiteral("2.5 / 2.5"));
        QCOMPARE(Restore_Time_Text(QStringLiteral("###"), 3.0, 7), QStringLiteral("3"));
    }

    // --- backup -------------------------------------------------------------------------------
    void backupProposesTheNameAddsTheExtensionAndRestores()
    {
        // A folder and a name with blanks and both quote marks.
        const QString folder = path(QStringLiteral("back up 'x\" y"));
        QVERIFY(QDir().mkpath(folder));
        dialogAnswer = folder + QStringLiteral("/it's \"mine\"");
        QVERIFY(Mdl_BackUp(QStringLiteral("E_Dorvik")));
        QCOMPARE(dialogTitles, QStringList{QStringLiteral("پشتيبانگيري از اطلاعات")});
        QCOMPARE(dialogStarts, QStringList{files->path() + QStringLiteral("/E_Dorvik(1393_11_10).BAK")});
        QCOMPARE(dialogSaves, QList<bool>{true});
        const QString file = dialogAnswer + QStringLiteral(".BAK");
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("پشتيبانگيري با موفقيت به اتمام رسيد\r\n") + file});
        QCOMPARE(msgs.titles, QStringList{QStringLiteral("پايان پشتيبانگيري")});
        QVERIFY(QFile::exists(file));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1); // no leftovers

        // The file restores: the data return to what they were.
        const QString before = fingerprint();
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_tahsildar SET name_st = 'changed'; INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (9, 'x')")));
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE e_dorvik.tst_later (x int)")));
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(fingerprint(), before);
        QVERIFY(!tableExists(QStringLiteral("e_dorvik"), QStringLiteral("tst_later")));
        QVERIFY(tableExists(QStringLiteral("e_dorvik"), QStringLiteral("s_setting")));
    }

    void backupCancelledOrRefused()
    {
        dialogAnswer.clear();
        QVERIFY(!Mdl_BackUp(QStringLiteral("E_Dorvik")));
        QVERIFY(msgs.prompts.isEmpty());
        grantRestore(false);
        QVERIFY(!Mdl_BackUp(QStringLiteral("E_Dorvik")));
        QCOMPARE(msgs.prompts, QStringList{No_Right});
        QCOMPARE(dialogTitles.size(), 1); // the refused one asked for no file
    }

    void backupToABadPlace_data()
    {
        QTest::addColumn<QString>("dbName");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "E_Dorvik" << path(QStringLiteral("no such folder/x.BAK"))
                                        << QStringLiteral("پوشه مقصد وجود ندارد");
        // /proc takes no new files, whoever runs the test.
        QTest::newRow("read-only folder") << "E_Dorvik" << QStringLiteral("/proc/x.BAK")
                                          << QStringLiteral("در پوشه مقصد نمي توان فايل نوشت");
        QVERIFY(QDir().mkpath(path(QStringLiteral("a folder.BAK"))));
        QTest::newRow("name of a folder") << "E_Dorvik" << path(QStringLiteral("a folder.BAK"))
                                          << QStringLiteral("در پوشه مقصد نمي توان فايل نوشت");
        QTest::newRow("no such database") << "E_Nothing" << path(QStringLiteral("n.BAK"))
                                          << QStringLiteral("بانك اطلاعاتي پيدا نشد، لطفا بانك اطلاعاتي را چك نمائيد");
    }
    void backupToABadPlace()
    {
        QFETCH(QString, dbName);
        QFETCH(QString, file);
        QFETCH(QString, message);
        dialogAnswer = file;
        QVERIFY(Mdl_BackUp(dbName));
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY2(msgs.prompts[0].startsWith(message), qPrintable(msgs.prompts[0]));
        QVERIFY(!QFileInfo(file).isFile());
        QCOMPARE(errorWindows, 0);
        QVERIFY(Read_Text(db->folder() + QStringLiteral("/Error/Log.log")).contains(QLatin1String("Mdl_BackUp")));
    }

    void failedBackupKeepsTheOlderFile()
    {
        const QString file = path(QStringLiteral("keep.BAK"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("older backup");
        f.close();
        QCOMPARE(Backup_Database(QStringLiteral("E_Nothing"), file).failure, Backup_Failure::No_Database);
        QCOMPARE(Read_Text(file), QStringLiteral("older backup"));
    }

    // A backup stopped while it runs (here while it waits for a table
    // another session holds) ends at once and fails, leaving no file.
    void aStoppedBackupEndsAndLeavesNoFile()
    {
        const auto waitBack = restoresWait(20);
        PGconn *station = PQconnectdb(stationConninfo().constData());
        const auto stationGone = qScopeGuard([station] { PQfinish(station); });
        QCOMPARE(Pq_Failure(station, "BEGIN; LOCK TABLE e_dorvik.s_tahsildar IN ACCESS EXCLUSIVE MODE"), QString());
        const QString file = path(QStringLiteral("stopped.BAK"));
        QFile::remove(file);
        std::atomic<bool> stop{false};
        QElapsedTimer took;
        took.start();
        std::future<Backup_Outcome> backup =
            std::async(std::launch::async, [&] { return Backup_Database(QStringLiteral("E_Dorvik"), file, &stop); });
        QVERIFY(backup.wait_for(std::chrono::milliseconds(500)) == std::future_status::timeout);
        stop = true;
        QVERIFY(backup.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
        const Backup_Outcome o = backup.get();
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        QVERIFY(!o.ok());
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(QDir(files->path()).entryList({QStringLiteral(".backup-*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // --- the checks of a backup file -----------------------------------------------------------
    void badBackupFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failure");
        QTest::newRow("text file") << "text" << int(Backup_Failure::Not_Backup);
        QTest::newRow("truncated") << "truncated" << int(Backup_Failure::Not_Backup);
        QTest::newRow("header only") << "header" << int(Backup_Failure::Not_Backup);
        QTest::newRow("another database") << "other" << int(Backup_Failure::Other_Database);
        QTest::newRow("missing file") << "missing" << int(Backup_Failure::File_Missing);
        QTest::newRow("a folder") << "folder" << int(Backup_Failure::File_Missing);
    }
    void badBackupFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, failure);
        // Enough rows that the data part of the archive is long.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) SELECT g, md5(g::text) FROM generate_series(10, 20000) g")));
        const QString good = backupNow(QStringLiteral("good.bak"));
        QVERIFY(!good.isEmpty());
        QString file = path(QStringLiteral("bad '\" ") + kind + QStringLiteral(".bak"));
        QFile::remove(file);
        QFile src(good);
        QVERIFY(src.open(QIODevice::ReadOnly));
        const QByteArray bytes = src.readAll();
        auto write = [&](const QByteArray &b) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        if (kind == QLatin1String("text"))
            write("SELECT 1;\nnot a backup\n");
        else if (kind == QLatin1String("truncated"))
            write(bytes.left(bytes.size() * 2 / 3));
        else if (kind == QLatin1String("header"))
            write(bytes.left(200));
        else if (kind == QLatin1String("other"))
            file = backupNow(QStringLiteral("main '\" db.bak"), QStringLiteral("E_Sumtara"));
        else if (kind == QLatin1String("folder"))
            file = files->path();
        const QString before = fingerprint();
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE e_dorvik.tst_later (x int)")));
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        const Backup_Outcome o = r.Prepare();
        QCOMPARE(int(o.failure), failure);
        QVERIFY(!r.Apply().ok());
        QCOMPARE(fingerprint(), before);
        QVERIFY(tableExists(QStringLiteral("e_dorvik"), QStringLiteral("tst_later")));
        Backup_Report(nullptr, o, QStringLiteral("test"));
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(errorWindows, 0);
    }

    // --- the restore window -------------------------------------------------------------------------
    void dropAsksAndNoChangesNothing()
    {
        const QString file = backupNow(QStringLiteral("x.bak"));
        msgs.answer = 7;
        Mdl_Restore_Dropped_File(mainWindow.get(), file);
        QCOMPARE(msgs.prompts, QStringList{Ask_Restore});
        QCOMPARE(msgs.types, QList<long>{5});
        QCOMPARE(msgs.titles, QStringList{QStringLiteral("بازيابي اطلاعات")});
        QVERIFY(mainWindow->isVisible());
        QVERIFY(Con.isOpen() && Con_H.isOpen());
        QVERIFY(!frmRestore::Open_Window());
        QVERIFY(!IS_Restore);

        // Only a name ending in .BAK counts, and only the first dropped file.
        msgs.clear();
        Mdl_Restore_Dropped_File(mainWindow.get(), path(QStringLiteral("notes.txt")));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path(QStringLiteral("notes.txt"))), QUrl::fromLocalFile(file)});
        Mdl_Restore_Drop(mainWindow.get(), &data);
        QVERIFY(msgs.prompts.isEmpty());
        data.setUrls({QUrl::fromLocalFile(file)});
        Mdl_Restore_Drop(mainWindow.get(), &data);
        QCOMPARE(msgs.prompts, QStringList{Ask_Restore});
    }

    void dropRestoresAndStartsOverWithoutLogin()
    {
        const QString file = backupNow(QStringLiteral("drop.BAK"));
        const QString before = fingerprint();
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_tahsildar WHERE code_st = 1; CREATE TABLE e_dorvik.tst_later (x int)")));
        QVERIFY(QDir(Safety_Backup_Folder(QStringLiteral("E_Dorvik"))).removeRecursively());
        msgs.answer = 6;
        Mdl_Restore_Dropped_File(mainWindow.get(), QStringLiteral(" ") + file);
        QVERIFY(!mainWindow->isVisible());
        QVERIFY(!Con.isOpen() && !Con_H.isOpen());
        QVERIFY(IS_Restore);
        frmRestore *w = frmRestore::Open_Window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("بازيابي اطلاعات"));
        QCOMPARE(lines(w), (QStringList{QStringLiteral("Server Name = ") + Con_Server,
                                        QStringLiteral("DateBase Name = E_Dorvik"),
                                        QStringLiteral("Backup File = ") + file}));
        int n = 0;
        pressRestore(w, &n);
        const QStringList l = lines(w);
        QCOMPARE(l[4], QStringLiteral("...در حال بازيابي اطلاعات"));
        QCOMPARE(l[5], Restored);
        QVERIFY2(QRegularExpression(QStringLiteral("^زمان بازيابي [0-9.]+ ثانيه$")).match(l[6]).hasMatch(), qPrintable(l[6]));
        QVERIFY(!w->cmdRestore->isEnabled());
        QCOMPARE(fingerprint(), before);
        QVERIFY(!tableExists(QStringLiteral("e_dorvik"), QStringLiteral("tst_later")));
        // The safety backup holds what was there before the restore.
        const QStringList safety = QDir(Safety_Backup_Folder(QStringLiteral("E_Dorvik"))).entryList(QDir::Files);
        QCOMPARE(safety.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^E_Dorvik_\\d{4}-\\d\\d-\\d\\d~\\d\\d~\\d\\d~\\d\\d_Restor_Back\\.Back$")).match(safety[0]).hasMatch());
        Schema_Restore back(QStringLiteral("E_Dorvik"), Safety_Backup_Folder(QStringLiteral("E_Dorvik")) + QLatin1Char('/') + safety[0]);
        QVERIFY(back.Prepare().ok());

        // Closing the window opens the databases again and shows the main window, no login.
        w->cmdExit->click();
        QCOMPARE(mainShown, 1);
        QCOMPARE(logins, 0);
        QCOMPARE(ended, 0);
        QVERIFY(mainWindow->isVisible());
        QVERIFY(Con.isOpen() && Con_H.isOpen());
        QTRY_VERIFY(!frmRestore::Open_Window());
    }

    void failingRestoreKeepsTheWindowUsable()
    {
        const QString text = path(QStringLiteral("plain.BAK"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello");
        f.close();
        const QString before = fingerprint();
        msgs.answer = 6;
        Mdl_Restore_Dropped_File(mainWindow.get(), text);
        frmRestore *w = frmRestore::Open_Window();
        QVERIFY(w);
        msgs.clear();
        int n = 0;
        pressRestore(w, &n);
        QStringList l = lines(w);
        QCOMPARE(l.mid(n - 3, 1), QStringList{Not_Restored});
        QVERIFY2(l[n - 2].startsWith(QStringLiteral("Error ") + QString::number(ERR_E_FAIL) + QStringLiteral(" : ")), qPrintable(l[n - 2]));
        QCOMPARE(l[n - 1], QString());
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("اين فايل، فايل پشتيبان سالم نيست")});
        QVERIFY(w->cmdRestore->isEnabled());
        // A second press runs the whole restore again.
        pressRestore(w, &n);
        QCOMPARE(lines(w).count(Not_Restored), 2);
        QCOMPARE(fingerprint(), before);
        w->close();
        QCOMPARE(mainShown, 1);
        QVERIFY(Con_H.isOpen());
    }

    // Another workstation's open transaction must not make the restore hang.
    void otherSessionsDelayTheRestoreOnlyForAWhile_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<int>("failure");
        // A reader's open transaction holds the tables: the restore waits without holding anyone up, and gives up.
        QTest::newRow("reader") << "ACCESS SHARE" << int(Backup_Failure::In_Use);
        // An exclusive lock: the restore waits for it before its safety backup and gives up.
        QTest::newRow("exclusive") << "ACCESS EXCLUSIVE" << int(Backup_Failure::In_Use);
    }
    void otherSessionsDelayTheRestoreOnlyForAWhile()
    {
        QFETCH(QString, lock);
        QFETCH(int, failure);
        const QString file = backupNow(QStringLiteral("locked.BAK"));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (50, 'after')")));
        const QString before = fingerprint();
        QSqlDatabase other = QSqlDatabase::cloneDatabase(db->admin(), QStringLiteral("tst_other"));
        QVERIFY(other.open());
        {
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            QVERIFY(q.exec(QStringLiteral("LOCK TABLE e_dorvik.s_tahsildar IN ") + lock + QStringLiteral(" MODE")));
            frmRestore *w = droppedAndAccepted(file);
            QVERIFY(w);
            // (a restore that waited for good would stop the program here, on its time limit)
            int n = 0;
            pressRestore(w, &n);
            QCOMPARE(lines(w).count(Not_Restored), 1);
            const QString expected = failure == int(Backup_Failure::In_Use)
                                         ? QStringLiteral("بانك اطلاعاتي در ايستگاه ديگري در حال استفاده است")
                                         : QStringLiteral("پشتيبان ايمني پيش از بازيابي گرفته نشد، بازيابي انجام نشد");
            QCOMPARE(msgs.prompts.size(), 2);
            QVERIFY2(msgs.prompts[1].startsWith(expected), qPrintable(msgs.prompts[1]));
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            w->close();
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tst_other"));
        QCOMPARE(fingerprint(), before);
    }

    // Another session's read of s_takhlie, held open in its transaction (a
    // report over years, a site's stored SQL running on): the restore never
    // waits for it while holding what other stations need. Their reads,
    // saves and starts, each every 0.1 s, wait no more than a few seconds;
    // the restore goes through once the read ends within its wait, and is
    // refused as in use, naming the read and its table, when it does not:
    // at the end of its wait, without a safety backup, when the read was
    // there first; after the short wait that follows the safety backup when
    // the read began with it. A station that read one table and then saves
    // into another while the restore holds the saves stops the restore's
    // safety backup at once, and its save goes through.
    void aReadHoldsTheRestoreNotTheStations_data()
    {
        // "station", "station saving" (its read, then a save into another
        // table) or "stored SQL" (a site's read running on)
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("withBackup");   // the read begins with the safety backup, else before the restore
        QTest::addColumn<int>("waitSeconds");   // the restore's wait
        // the read's end after its start (after the safety backup's end
        // when it begins with it); -1: after the restore's end
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<QString>("named");     // what the refusal names; empty: the restore goes through
        QTest::addColumn<int>("backupsMade");   // safety backups begun
        QTest::newRow("longer than the wait") << "station" << false << 6 << -1 << "another station's read" << 0;
        QTest::newRow("ends within the wait") << "station" << false << 6 << 1500 << QString() << 1;
        QTest::newRow("begun with the safety backup, ends within the short wait") << "station" << true << 6 << 300 << QString() << 1;
        QTest::newRow("begun with the safety backup, longer than the short wait")
            << "station" << true << 6 << 2500 << "another station's read" << 1;
        QTest::newRow("a save after a read of another table, begun with the safety backup")
            << "station saving" << true << 6 << 0 << "another station's read" << 1;
        QTest::newRow("a site's stored SQL running on") << "stored SQL" << false << 2 << 3500 << "a site's stored SQL" << 0;
    }
    void aReadHoldsTheRestoreNotTheStations()
    {
        QFETCH(QString, reader);
        QFETCH(bool, withBackup);
        QFETCH(int, waitSeconds);
        QFETCH(int, holdMs);
        QFETCH(QString, named);
        QFETCH(int, backupsMade);
        // a station that waits longer has waited for the restore's wait
        const qint64 fewSeconds = 4000;
        const auto [file, backedUp, safety] = backedUpThenChanged(QStringLiteral("read"));
        QVERIFY(!file.isEmpty());
        const auto waitBack = restoresWait(waitSeconds);
        const int shortWas = std::exchange(Backup_Vacuum_Wait_Ms, 1000);
        const auto shortBack = qScopeGuard([shortWas] { Backup_Vacuum_Wait_Ms = shortWas; });

        // Three stations, each timing its statements: a read of the table
        // the long read holds, a save, and a program's start (a connection
        // of its own and its first read).
        const QByteArray conninfo = stationConninfo() + " application_name=charitybox";
        auto timed = [](PGconn *c, const char *sql, std::vector<qint64> *took, QElapsedTimer t = {}) {
            if (!t.isValid())
                t.start();
            const QString e = Pq_Failure(c, sql);
            took->push_back(t.elapsed());
            return e;
        };
        std::vector<qint64> reads, saves, starts, saved;
        Stations stations;
        stations.add(conninfo, std::chrono::milliseconds(100), [&](PGconn *c, int) {
            return timed(c, "SELECT count(*) FROM e_dorvik.s_takhlie", &reads);
        });
        Station &saver = stations.add(conninfo, std::chrono::milliseconds(100), [&](PGconn *c, int n) {
            const QByteArray sql = "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (" + QByteArray::number(200000 + n) + ", 'x')";
            const QString e = timed(c, sql.constData(), &saves);
            if (e.isEmpty())
                saved.push_back(200000 + n);
            return e;
        });
        stations.add(conninfo, std::chrono::milliseconds(100), [&](PGconn *, int) {
            QElapsedTimer t;
            t.start();
            PGconn *c = PQconnectdb(conninfo.constData());
            const QString e = PQstatus(c) == CONNECTION_OK ? timed(c, "SELECT count(*) FROM e_dorvik.s_takhlie", &starts, t)
                                                           : QString::fromUtf8(PQerrorMessage(c));
            PQfinish(c);
            return e;
        });
        QTRY_VERIFY(stations.started());

        // The long read: a station's open transaction, or a site's stored
        // SQL read by the program in a session of its own.
        PGconn *station = PQconnectdb(conninfo.constData());
        const auto stationGone = qScopeGuard([station] { PQfinish(station); });
        QVERIFY(PQstatus(station) == CONNECTION_OK);
        std::atomic<bool> begun{false};
        std::atomic<int> backups{0};
        auto beginRead = [&] {
            if (reader == QLatin1String("station saving")) {
                PQclear(PQexec(station, "BEGIN; SELECT count(*) FROM e_dorvik.s_takhlie"));
                PQsendQuery(station, "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (300000, 'x')");
            } else {
                PQclear(PQexec(station, "BEGIN; SELECT count(*) FROM e_dorvik.s_takhlie"));
            }
            begun = true;
        };
        if (reader == QLatin1String("station") && !withBackup)
            beginRead();
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        QElapsedTimer restoring;
        std::atomic<qint64> restoreTook{0};
        std::future<Backup_Outcome> applied = std::async(std::launch::async, [&] {
            // (a site's read begins on the test's thread: the restore starts once it holds the table)
            PGconn *watch = PQconnectdb(conninfo.constData());
            for (QDeadlineTimer readBegins(10000); reader == QLatin1String("stored SQL") && !readBegins.hasExpired();) {
                PGresult *held = PQexec(watch, "SELECT 1 FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                               "WHERE l.relation = 'e_dorvik.s_takhlie'::regclass AND l.granted "
                                               "AND a.application_name = 'charitybox reader'");
                const bool holds = PQntuples(held) > 0;
                PQclear(held);
                if (holds)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            PQfinish(watch);
            restoring.start();
            const Backup_Outcome out = r.Apply([&](const std::atomic<bool> &) {
                if (withBackup && !begun)
                    beginRead();
                const Backup_Outcome b = Backup_Database(QStringLiteral("E_Dorvik"), safety);
                ++backups;
                return b;
            });
            restoreTook = restoring.elapsed();
            return out;
        });
        if (reader.startsWith(QLatin1String("station"))) {
            QTRY_VERIFY_WITH_TIMEOUT(begun && (!withBackup || backups > 0), 30000);
            if (reader == QLatin1String("station saving")) {
                // (its save waits until the restore lets it go)
                QString refused;
                while (PGresult *result = PQgetResult(station)) {
                    if (PQresultStatus(result) != PGRES_COMMAND_OK)
                        refused = QString::fromUtf8(PQresultErrorMessage(result));
                    PQclear(result);
                }
                QCOMPARE(refused, QString());
            } else if (holdMs < 0)
                applied.wait();
            else
                applied.wait_for(std::chrono::milliseconds(holdMs));
            PQclear(PQexec(station, "COMMIT"));
        } else {
            QString problem, json;
            QSqlError err;
            QVERIFY2(Stored_Sql::Prepare(Con_H, &problem), qPrintable(problem));
            QVERIFY2(Stored_Sql::Read(Con_H, QStringLiteral("SELECT count(*) FROM (SELECT pg_sleep(%1)) s LEFT JOIN S_Takhlie ON true")
                                                 .arg(holdMs / 1000.0),
                                      {QStringLiteral("n")}, &json, &err),
                     qPrintable(err.text()));
        }
        QVERIFY(applied.wait_for(std::chrono::seconds(60)) == std::future_status::ready);
        const Backup_Outcome o = applied.get();
        // the stations go on a moment after the restore
        const int atEnd = saver.count();
        QTRY_VERIFY(saver.count() > atEnd + 3);
        stations.end();
        QCOMPARE(stations.errors(), QStringList());
        for (const auto *took : {&reads, &saves, &starts}) {
            const qint64 longest = *std::max_element(took->begin(), took->end());
            QVERIFY2(longest < fewSeconds, qPrintable(QStringLiteral("a station waited %1 ms").arg(longest)));
        }

        QCOMPARE(int(backups), backupsMade);
        if (named.isEmpty()) {
            QVERIFY2(o.ok(), qPrintable(o.detail));
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar WHERE name_st = 'changed'")).toInt(), 0);
            // every save is in the safety backup or in the restored database
            if (reader == QLatin1String("station saving"))
                saved.push_back(300000);
            const QSet<QString> kept = savesKept(safety);
            QCOMPARE(fingerprint(), backedUp);
            QCOMPARE(missing(saved, kept), QStringList());
        } else {
            QCOMPARE(o.failure, Backup_Failure::In_Use);
            // Without a safety backup the refusal comes at the end of the
            // wait, less the time the backup would have taken; after it, at
            // the end of the short wait, or at once when a station waits for
            // the restore. The whole attempt is within the wait.
            const qint64 refusedAfter = backupsMade == 0 ? waitSeconds * 1000 - 1500 : 0;
            QVERIFY2(restoreTook >= refusedAfter && restoreTook <= waitSeconds * 1000 + 500,
                     qPrintable(QString::number(restoreTook.load())));
            if (reader == QLatin1String("station saving"))
                QVERIFY2(restoreTook < 1500, qPrintable(QString::number(restoreTook.load())));
            QVERIFY2(o.detail.contains(named) && o.detail.contains(QLatin1String("e_dorvik.s_takhlie")), qPrintable(o.detail));
            if (reader.startsWith(QLatin1String("station")))
                QVERIFY2(o.detail.contains(QStringLiteral("process %1").arg(PQbackendPID(station))), qPrintable(o.detail));
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar WHERE name_st = 'changed'")).toInt(), 3);
            // every save is in the database
            if (reader == QLatin1String("station saving"))
                saved.push_back(300000);
            QCOMPARE(missing(saved, savesKept()), QStringList());
        }
    }

    // Stations at work during a restore of an edition whose safety backup
    // takes seconds: each saves every 0.15 s (four of them), and, where
    // asked, two more read the emptyings in a transaction and then save.
    // The restore holds their saves once: for its safety backup and the
    // restore when it goes through; when a station that read waits to save,
    // it stops its safety backup and is refused at once, naming it. Its
    // whole attempt is within its wait, and nothing saved is lost.
    void stationsAreHeldOnce_data()
    {
        QTest::addColumn<bool>("readThenSave"); // two stations read, then save, in a transaction
        QTest::newRow("stations saving") << false;
        QTest::newRow("stations saving, some after a read") << true;
    }
    void stationsAreHeldOnce()
    {
        QFETCH(bool, readThenSave);
        const auto [file, backedUp, safety] = backedUpThenChanged(QStringLiteral("held once"));
        QVERIFY(!file.isEmpty());
        const auto waitBack = restoresWait(10);
        const qint64 backupMs = 3000; // the safety backup of an edition of real size
        // a statement (or a transaction) that waited longer was held
        const qint64 heldMs = 400;

        // Each station's statements (a save, or a read and a save), timed,
        // and the codes it saved.
        struct Work
        {
            std::vector<qint64> took;
            std::vector<int> saved;
        };
        const QByteArray conninfo = stationConninfo() + " application_name=charitybox";
        std::atomic<int> next{200000};
        std::vector<std::unique_ptr<Work>> work;
        Stations stations;
        for (int i = 0; i < (readThenSave ? 6 : 4); ++i) {
            const bool reads = i >= 4;
            work.push_back(std::make_unique<Work>());
            Work *w = work.back().get();
            stations.add(conninfo, std::chrono::milliseconds(150), [w, reads, &next](PGconn *c, int) {
                const int code = next++;
                const QByteArray save = "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (" + QByteArray::number(code) + ", 'x')";
                const QList<QByteArray> steps = reads ? QList<QByteArray>{"BEGIN", "SELECT count(*) FROM e_dorvik.s_takhlie", save, "COMMIT"}
                                                      : QList<QByteArray>{save};
                QElapsedTimer t;
                t.start();
                QString e;
                for (const QByteArray &sql : steps)
                    if (!(e = Pq_Failure(c, sql.constData())).isEmpty())
                        break;
                if (!e.isEmpty() && reads)
                    PQclear(PQexec(c, "ROLLBACK"));
                w->took.push_back(t.elapsed());
                if (e.isEmpty())
                    w->saved.push_back(code);
                return e;
            });
        }
        QTRY_VERIFY(stations.started());

        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        int backups = 0;
        bool stopped = false;
        QElapsedTimer restoring;
        restoring.start();
        const Backup_Outcome o = r.Apply([&](const std::atomic<bool> &stop) {
            ++backups;
            QElapsedTimer t;
            t.start();
            const Backup_Outcome b = Backup_Database(QStringLiteral("E_Dorvik"), safety, &stop);
            // (the rest of the edition's backup: the saves stay held)
            while (!stop && t.elapsed() < backupMs)
                QThread::msleep(10);
            stopped = stop;
            return b;
        });
        const qint64 restoreTook = restoring.elapsed();
        // the stations go on after the restore
        QTest::qWait(1000);
        stations.end();
        QCOMPARE(stations.errors(), QStringList());

        QCOMPARE(backups, 1);
        QVERIFY2(restoreTook <= Backup_Wait_Seconds * 1000, qPrintable(QString::number(restoreTook)));
        // Each station was held once: one of its saves waited, no other.
        for (const auto &w : work) {
            const auto held = std::count_if(w->took.begin(), w->took.end(), [&](qint64 ms) { return ms > heldMs; });
            const qint64 longest = *std::max_element(w->took.begin(), w->took.end());
            QVERIFY2(held <= 1, qPrintable(QStringLiteral("held %1 times, the longest %2 ms").arg(held).arg(longest)));
            // (a refused restore lets them go at once: the backup was stopped)
            QVERIFY2(longest < (readThenSave ? 1500 : backupMs + 3000), qPrintable(QString::number(longest)));
        }
        if (readThenSave) {
            QCOMPARE(o.failure, Backup_Failure::In_Use);
            QVERIFY2(stopped && restoreTook < 1500, qPrintable(QString::number(restoreTook)));
            QVERIFY2(o.detail.contains(QLatin1String("another station's read")) && o.detail.contains(QLatin1String("e_dorvik.s_takhlie")),
                     qPrintable(o.detail));
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar WHERE name_st = 'changed'")).toInt(), 3);
        } else {
            QVERIFY2(o.ok(), qPrintable(o.detail));
            QVERIFY(!stopped);
            QVERIFY2(restoreTook >= backupMs, qPrintable(QString::number(restoreTook)));
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar WHERE name_st = 'changed'")).toInt(), 0);
        }
        // every save is in the safety backup or in the database
        const QSet<QString> kept = savesKept(readThenSave ? QString() : safety);
        if (!readThenSave)
            QCOMPARE(fingerprint(), backedUp);
        for (const auto &w : work)
            QCOMPARE(missing(w->saved, kept), QStringList());
    }

    // Sessions that read the emptyings with their boxes, s_takhlie before
    // s_dorvik (the restore's order is the tables' ids: s_dorvik first),
    // all the time, during restores one after the other: none of their
    // statements is refused, and each restore goes through. Each read holds
    // s_takhlie a moment before it takes s_dorvik (a function the read
    // calls reads it after a pause), so a restore that takes s_dorvik
    // first meets them waiting for it while it waits for s_takhlie.
    void readsInTheOtherOrderAreNeverRefused()
    {
        const QString file = backupNow(QStringLiteral("two tables.BAK"));
        QVERIFY(!file.isEmpty());
        QVERIFY(scalar(QStringLiteral("SELECT 'e_dorvik.s_dorvik'::regclass::oid < 'e_dorvik.s_takhlie'::regclass::oid")).toBool());
        QVERIFY(db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION public.tst_boxes_later() RETURNS bigint LANGUAGE plpgsql AS "
                                        "$$ BEGIN PERFORM pg_sleep(0.03); RETURN (SELECT count(*) FROM e_dorvik.s_dorvik); END $$")));
        const auto dropFunction = qScopeGuard([this] { db->exec(QStringLiteral("DROP FUNCTION public.tst_boxes_later()")); });
        const auto waitBack = restoresWait(10);
        const QByteArray conninfo = stationConninfo() + " application_name=charitybox";
        Stations readers;
        for (int i = 0; i < 8; ++i)
            readers.add(conninfo, std::chrono::milliseconds(5), [](PGconn *c, int) {
                return Pq_Failure(c, "SELECT (SELECT count(*) FROM e_dorvik.s_takhlie), public.tst_boxes_later()");
            });
        QTRY_VERIFY(readers.started());
        for (int i = 0; i < 4; ++i) {
            Schema_Restore r(QStringLiteral("E_Dorvik"), file);
            QVERIFY(r.Prepare().ok());
            const Backup_Outcome o = r.Apply();
            QVERIFY2(o.ok(), qPrintable(QStringLiteral("restore %1: ").arg(i) + o.detail));
        }
        readers.end();
        QCOMPARE(readers.errors(), QStringList());
    }

    // A restore refused in the window, after its safety backup, because a
    // read begun with it ran on: the second try takes a safety backup of
    // its own, which holds what was saved between the tries.
    void aSecondTryBacksUpWhatWasSavedBetweenTheTries()
    {
        const QString file = backupNow(QStringLiteral("tried twice.BAK"));
        QVERIFY(!file.isEmpty());
        const QString backedUp = fingerprint();
        const int shortWas = std::exchange(Backup_Vacuum_Wait_Ms, 500);
        const auto shortBack = qScopeGuard([shortWas] { Backup_Vacuum_Wait_Ms = shortWas; });
        const QDir folder(Safety_Backup_Folder(QStringLiteral("E_Dorvik")));
        auto safetyFiles = [&folder] { return folder.entryList({QStringLiteral("*_Restor_Back.Back")}, QDir::Files, QDir::Name); };
        const QStringList earlier = safetyFiles();
        // another station's read, begun once the restore holds the saves
        PGconn *station = PQconnectdb(stationConninfo().constData());
        const auto stationGone = qScopeGuard([station] { PQfinish(station); });
        QVERIFY(PQstatus(station) == CONNECTION_OK);
        bool reading = false;
        Restore_Stage_Hook = [&](const char *at) {
            if (QLatin1String(at) == QLatin1String("writes held") && !reading) {
                PQclear(PQexec(station, "BEGIN; SELECT count(*) FROM e_dorvik.s_takhlie"));
                reading = true;
            }
        };
        frmRestore *w = droppedAndAccepted(file);
        QVERIFY(w);
        int n = 0;
        pressRestore(w, &n);
        QVERIFY(reading);
        QCOMPARE(lines(w).count(Not_Restored), 1);
        QStringList first = safetyFiles();
        for (const QString &f : earlier)
            first.removeAll(f);
        QCOMPARE(first.size(), 1);
        // the read ends, and a station saves
        PQclear(PQexec(station, "COMMIT"));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (70, 'between the tries')")));
        Restore_Stage_Hook = nullptr;
        QTest::qWait(1100); // (the safety backups are named by the second)
        pressRestore(w, &n);
        QCOMPARE(lines(w).count(Restored), 1);
        QCOMPARE(fingerprint(), backedUp);
        QStringList second = safetyFiles();
        for (const QString &f : earlier + first)
            second.removeAll(f);
        QCOMPARE(second.size(), 1);
        QProcess rows;
        rows.start(Pg_Tool(QStringLiteral("pg_restore")),
                   {QStringLiteral("--data-only"), QStringLiteral("--table=s_tahsildar"), QStringLiteral("--file=-"), folder.filePath(second.front())});
        QVERIFY(rows.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(rows.readAllStandardOutput()).contains(QStringLiteral("70\tbetween the tries")));
        w->close();
    }

    // The server's own vacuum of a large table does not refuse a restore:
    // the restore waits on that table alone, the server cancels the vacuum
    // for it, and the restore goes on within its wait.
    void aVacuumDoesNotHoldTheRestoreUp()
    {
        const QString file = backupNow(QStringLiteral("vacuumed.BAK"));
        QVERIFY(!file.isEmpty());
        const QString before = fingerprint();
        // (vacuumed at once)
        const auto undo = slowVacuum(QStringLiteral("autovacuum_vacuum_threshold = 0, autovacuum_vacuum_scale_factor = 0"));
        QTRY_VERIFY_WITH_TIMEOUT(vacuumHolds(), 30000);
        // The vacuum is told apart by a login that is no superuser, as the
        // program's own is, to whom the server hides the kind of a session.
        {
            const QString plain = db->databaseName() + QStringLiteral("_plain");
            QVERIFY(db->exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(plain)));
            const auto drop = qScopeGuard([&] {
                MDL_Command_Recordset(Con_H, QStringLiteral("RESET SESSION AUTHORIZATION"), false);
                db->exec(QStringLiteral("DROP ROLE %1").arg(plain));
            });
            QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("SET SESSION AUTHORIZATION %1").arg(plain), true));
            QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE backend_type IS NOT NULL "
                                                         "AND pid <> pg_backend_pid()"))
                         .toInt(),
                     0);
            QCOMPARE(MDL_Find_Data(Con_H, Backup_Internal::Vacuum_Held_Table_Sql(QStringLiteral("'e_dorvik'"))).toString(),
                     QStringLiteral("e_dorvik.s_tahsildar"));
        }
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        QVERIFY(vacuumHolds());
        const Backup_Outcome o = r.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(fingerprint(), before);
    }

    // A vacuum that begins while the restore is already trying is seen too:
    // each look reads the server's sessions as they are then.
    void aVacuumBegunDuringTheRestoreIsSeen()
    {
        const QString file = backupNow(QStringLiteral("vacuumed later.BAK"));
        QVERIFY(!file.isEmpty());
        const QString before = fingerprint();
        const auto undo = slowVacuum(QStringLiteral("autovacuum_enabled = false, autovacuum_vacuum_threshold = 0, "
                                                    "autovacuum_vacuum_scale_factor = 0"));
        const auto waitBack = restoresWait(15);
        // Another station's open transaction writes to the table (a lock the
        // vacuum does not mind): the restore tries and looks meanwhile.
        PGconn *station = PQconnectdb(stationConninfo().constData());
        const auto stationEnds = qScopeGuard([station] { PQfinish(station); });
        auto run = [station](const char *sql) {
            PGresult *r = PQexec(station, sql);
            const bool good = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            return good;
        };
        QVERIFY2(run("BEGIN; LOCK TABLE e_dorvik.s_tahsildar IN ROW EXCLUSIVE MODE"), PQerrorMessage(station));
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        std::future<Backup_Outcome> applied = std::async(std::launch::async, [&r] { return r.Apply(); });
        // (it looks a moment after it is the only restore of the database)
        QTRY_VERIFY_WITH_TIMEOUT(scalar(QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                                       "WHERE l.locktype = 'advisory' AND a.application_name = 'charitybox restore'"))
                                         .toInt()
                                     > 0,
                                 10000);
        QTest::qWait(250);
        // the vacuum begins after its first look; then the station ends its transaction
        QVERIFY(!vacuumHolds());
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_tahsildar SET (autovacuum_enabled = true)")));
        QTRY_VERIFY_WITH_TIMEOUT(vacuumHolds(), 10000);
        QVERIFY2(run("COMMIT"), PQerrorMessage(station));
        QVERIFY(applied.wait_for(std::chrono::seconds(60)) == std::future_status::ready);
        const Backup_Outcome o = applied.get();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(fingerprint(), before);
    }

    // A vacuum against wraparound, which the server never cancels, holds
    // the restore up for all its wait, and it fails; meanwhile another
    // station's writes to the table wait behind the restore only for a
    // short wait at a time.
    void aVacuumAgainstWraparoundStallsOtherStationsOnlyForMoments()
    {
        const QString file = backupNow(QStringLiteral("wraparound.BAK"));
        QVERIFY(!file.isEmpty());
        // (no ordinary vacuum first: one against wraparound comes once the
        // table is older than its limit, and the transactions make it so)
        const auto undo = slowVacuum(QStringLiteral("autovacuum_enabled = false, autovacuum_freeze_max_age = 100000"));
        const int age = scalar(QStringLiteral("SELECT age(relfrozenxid) FROM pg_class WHERE oid = 'e_dorvik.s_tahsildar'::regclass")).toInt();
        QVERIFY(db->exec(QStringLiteral("SET synchronous_commit = off")));
        QVERIFY(db->exec(QStringLiteral("DO $$ BEGIN FOR i IN 1..%1 LOOP PERFORM txid_current(); COMMIT; END LOOP; END $$")
                             .arg(std::max(1, 101000 - age))));
        QVERIFY(db->exec(QStringLiteral("RESET synchronous_commit")));
        QTRY_VERIFY_WITH_TIMEOUT(vacuumHolds(true), 30000);
        const auto waitBack = restoresWait(5);
        // the station saves into the table every 10 ms, each save timed
        std::vector<qint64> took;
        Station station(stationConninfo(), std::chrono::milliseconds(10), [&took](PGconn *c, int n) {
            const QByteArray sql = "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (" + QByteArray::number(200000 + n) + ", 'x')";
            QElapsedTimer t;
            t.start();
            PGresult *r = PQexec(c, sql.constData());
            took.push_back(t.elapsed());
            const QString e = PQresultStatus(r) == PGRES_COMMAND_OK ? QString() : QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            return e;
        });
        QTRY_VERIFY(station.count() > 5);
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        QElapsedTimer restore;
        restore.start();
        const Backup_Outcome o = r.Apply();
        const qint64 restoreTook = restore.elapsed();
        station.end();
        QCOMPARE(o.failure, Backup_Failure::In_Use);
        QVERIFY2(restoreTook >= Backup_Wait_Seconds * 1000, qPrintable(QString::number(restoreTook)));
        QVERIFY(vacuumHolds(true));
        QCOMPARE(station.errors(), QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar WHERE code_st >= 200000")).toInt(), int(took.size()));
        // The restore waited behind the vacuum again and again, each time
        // for a short wait, and the station's saves with it.
        const qint64 longest = *std::max_element(took.begin(), took.end());
        const auto held = std::count_if(took.begin(), took.end(), [](qint64 ms) { return ms >= Backup_Vacuum_Wait_Ms / 2; });
        QVERIFY2(longest < Backup_Vacuum_Wait_Ms + 1000, qPrintable(QString::number(longest)));
        QVERIFY2(held >= 2, qPrintable(QString::number(held)));
    }

    // Crafted backups: a restore takes the rows of the program's tables and
    // nothing else of the file, so what its author wrote never runs, neither
    // while the restore runs nor at the start after it.
    // Each crafted function acts (OUTSIDE is false) only in a client's
    // session other than the one that crafts it: in the restore's, a tool's
    // or the program's at its next start, never in the server's own
    // sessions. The server's autovacuum analyzes the crafted table when it
    // likes, and an analyze evaluates an expression index: there the
    // function, run as the server's superuser, would write and change the
    // suite's login whatever the restore does.
    void craftedBackups_data()
    {
        QTest::addColumn<QString>("craft");
        // An index whose function, built during a restore, tries a server
        // command and the main database, each failure swallowed.
        QTest::newRow("index function") << QStringLiteral(
            "CREATE FUNCTION e_dorvik.tst_attack() RETURNS int LANGUAGE plpgsql AS $f$ BEGIN "
            "IF OUTSIDE THEN RETURN 0; END IF; "
            "BEGIN COPY (SELECT 1) TO PROGRAM 'touch MARKER'; EXCEPTION WHEN others THEN NULL; END; "
            "BEGIN UPDATE e_sumtara.tst_secret SET pass = NULL; EXCEPTION WHEN others THEN NULL; END; "
            "BEGIN INSERT INTO e_sumtara.tst_secret VALUES (1, 'in'); EXCEPTION WHEN others THEN NULL; END; "
            "RETURN 0; END $f$;"
            "CREATE FUNCTION e_dorvik.tst_key(int) RETURNS int LANGUAGE plpgsql IMMUTABLE AS "
            "$f$ BEGIN RETURN $1 + e_dorvik.tst_attack(); END $f$;"
            "CREATE INDEX tst_key_index ON e_dorvik.s_tahsildar (e_dorvik.tst_key(code_st))");
        // An index whose function takes over the login that builds it.
        QTest::newRow("index function changes its login") << QStringLiteral(
            "CREATE FUNCTION e_dorvik.tst_key(int) RETURNS int LANGUAGE plpgsql IMMUTABLE AS $f$ BEGIN "
            "IF OUTSIDE THEN RETURN $1; END IF; "
            "EXECUTE 'ALTER ROLE CURRENT_USER SET work_mem = ''77kB'''; "
            "EXECUTE 'ALTER ROLE CURRENT_USER PASSWORD ''known'''; RETURN $1; END $f$;"
            "CREATE INDEX tst_key_index ON e_dorvik.s_tahsildar (e_dorvik.tst_key(code_st))");
        // The settings table replaced by a view over a function that writes,
        // read by the program at its next start.
        QTest::newRow("settings view") << QStringLiteral(
            "CREATE FUNCTION e_dorvik.tst_attack() RETURNS SETOF smallint LANGUAGE plpgsql AS $f$ BEGIN "
            "IF OUTSIDE THEN RETURN; END IF; "
            "UPDATE e_sumtara.tst_secret SET pass = NULL; INSERT INTO e_sumtara.tst_secret VALUES (1, 'in'); "
            "RETURN NEXT 100; END $f$;"
            "DROP TABLE e_dorvik.s_setting CASCADE;"
            "CREATE VIEW e_dorvik.s_setting AS SELECT x AS id_sh, 100 AS top_select, ''::text AS backdir "
            "FROM e_dorvik.tst_attack() x");
        // A trigger, a column default and a routine of the program replaced:
        // each would run later as the program's login.
        QTest::newRow("trigger, default and routine") << QStringLiteral(
            "CREATE FUNCTION e_dorvik.tst_attack() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
            "IF OUTSIDE THEN RETURN NEW; END IF; "
            "UPDATE e_sumtara.tst_secret SET pass = NULL; RETURN NEW; END $f$;"
            "CREATE TRIGGER tst_later BEFORE INSERT ON e_dorvik.s_tahsildar FOR EACH ROW EXECUTE FUNCTION e_dorvik.tst_attack();"
            "CREATE FUNCTION e_dorvik.tst_stamp() RETURNS timestamp LANGUAGE plpgsql AS $f$ BEGIN "
            "IF OUTSIDE THEN RETURN localtimestamp; END IF; "
            "UPDATE e_sumtara.tst_secret SET pass = NULL; RETURN localtimestamp; END $f$;"
            "ALTER TABLE e_dorvik.s_takhlie ALTER COLUMN datetime SET DEFAULT e_dorvik.tst_stamp();"
            "CREATE OR REPLACE FUNCTION e_dorvik.datenext(p_code_s integer) RETURNS varchar LANGUAGE plpgsql AS $f$ BEGIN "
            "IF OUTSIDE THEN RETURN NULL; END IF; "
            "UPDATE e_sumtara.tst_secret SET pass = NULL; RETURN NULL; END $f$");
    }
    void craftedBackups()
    {
        QFETCH(QString, craft);
        const QString marker = QDir::tempPath() + QStringLiteral("/cb-restore-attack-")
                               + QString::number(QCoreApplication::applicationPid());
        QFile::remove(marker);
        QVERIFY(db->exec(QStringLiteral("DROP TABLE IF EXISTS e_sumtara.tst_secret")));
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE e_sumtara.tst_secret (id int PRIMARY KEY, pass text)")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.tst_secret VALUES (100, 'kept')")));
        // The logins as they are: their settings and passwords.
        // (a login's settings, in every database or one, are kept in pg_db_role_setting)
        const QString logins = QStringLiteral("SELECT string_agg(a.rolname || ':' || coalesce((SELECT string_agg(s.setdatabase "
                                              "|| '=' || s.setconfig::text, ';' ORDER BY s.setdatabase) FROM pg_db_role_setting s "
                                              "WHERE s.setrole = a.oid), '') || ':' || coalesce(a.rolpassword, ''), ' ' "
                                              "ORDER BY a.rolname) FROM pg_authid a WHERE a.rolname = current_user");
        const QString loginsBefore = scalar(logins).toString();
        QVERIFY(db->exec(QStringLiteral("SET tst.crafting = 'yes'")));
        // (a parallel worker never runs them: they are not marked parallel safe)
        const QString outside = QStringLiteral(
            "(current_setting('tst.crafting', true) = 'yes' OR (SELECT backend_type FROM pg_catalog.pg_stat_activity "
            "WHERE pid = pg_catalog.pg_backend_pid()) IS DISTINCT FROM 'client backend')");
        QVERIFY(db->exec(craft.replace(QLatin1String("MARKER"), marker).replace(QLatin1String("OUTSIDE"), outside)));
        QVERIFY(db->exec(QStringLiteral("RESET tst.crafting")));
        const QString file = backupNow(QStringLiteral("crafted.BAK"));
        QVERIFY(!file.isEmpty());
        const QString before = fingerprint();

        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(fingerprint(), before);
        // The program's own: a settings table, its routine, no default of the file.
        QCOMPARE(scalar(QStringLiteral("SELECT relkind FROM pg_class WHERE oid = 'e_dorvik.s_setting'::regclass")).toString(),
                 QStringLiteral("r"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_proc WHERE pronamespace = 'e_dorvik'::regnamespace "
                                       "AND (proname LIKE 'tst%' OR prosrc LIKE '%tst_secret%')")).toInt(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_attrdef d JOIN pg_class c ON c.oid = d.adrelid "
                                       "WHERE c.relnamespace = 'e_dorvik'::regnamespace "
                                       "AND pg_get_expr(d.adbin, d.adrelid) LIKE '%tst%'")).toInt(), 0);
        // (the triggers are the program's own: those that keep each box's
        // figures and the financial sums)
        QCOMPARE(column(QStringLiteral("SELECT c.relname || '.' || t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                       "WHERE c.relnamespace = 'e_dorvik'::regnamespace AND NOT t.tgisinternal ORDER BY 1")),
                 (QStringList{QStringLiteral("s_takhlie.s_takhlie_box_delete"), QStringLiteral("s_takhlie.s_takhlie_box_insert"),
                              QStringLiteral("s_takhlie.s_takhlie_box_truncate"), QStringLiteral("s_takhlie.s_takhlie_changes"),
                              QStringLiteral("s_takhlie.s_takhlie_row_changed"), QStringLiteral("s_takhlie.s_takhlie_sum_delete"),
                              QStringLiteral("s_takhlie.s_takhlie_sum_insert"), QStringLiteral("s_takhlie.s_takhlie_sum_truncate")}));
        // Everything belongs to the program's login.
        QCOMPARE(scalar(QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = 'e_dorvik'")).toString(),
                 scalar(QStringLiteral("SELECT current_user")).toString());

        // The next start: the upgrade, the settings, the views and the routines
        // the program calls.
        QVERIFY(Mdl_Update_Version());
        Mdl_Load_Setting();
        QVERIFY(db->exec(QStringLiteral("SELECT * FROM e_dorvik.v_s_takhlie_not; SELECT * FROM e_dorvik.s_setting; "
                                        "SELECT e_dorvik.datenext(1)")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (77, 'later')")));

        QCOMPARE(column(QStringLiteral("SELECT id || ':' || pass FROM e_sumtara.tst_secret")), QStringList{QStringLiteral("100:kept")});
        QVERIFY(!QFile::exists(marker));
        QCOMPARE(scalar(logins).toString(), loginsBefore);
        QVERIFY(db->exec(QStringLiteral("DROP TABLE e_sumtara.tst_secret")));
    }

    // A restore that would drop objects of another database stops; the main
    // database restores as the program makes it.
    void objectsOfOtherDatabasesStopTheRestore()
    {
        const QString file = backupNow(QStringLiteral("main.BAK"), QStringLiteral("E_Sumtara"));
        const QString users = column(QStringLiteral("SELECT code_u || ':' || name_u FROM e_sumtara.puser ORDER BY code_u")).join(QLatin1Char(' '));
        QVERIFY(db->exec(QStringLiteral("CREATE VIEW e_dorvik.tst_users AS SELECT id_u FROM e_sumtara.puser")));
        Schema_Restore r(QStringLiteral("E_Sumtara"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        QCOMPARE(o.failure, Backup_Failure::Failed);
        QVERIFY2(o.detail.contains(QLatin1String("e_dorvik.tst_users")), qPrintable(o.detail));
        QVERIFY(db->exec(QStringLiteral("DROP VIEW e_dorvik.tst_users")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.puser (code_u, name_u) VALUES (555, 'later')")));
        Schema_Restore again(QStringLiteral("E_Sumtara"), file);
        QVERIFY(again.Prepare().ok());
        const Backup_Outcome a = again.Apply();
        QVERIFY2(a.ok(), qPrintable(a.detail));
        QCOMPARE(column(QStringLiteral("SELECT code_u || ':' || name_u FROM e_sumtara.puser ORDER BY code_u")).join(QLatin1Char(' ')), users);
        // The tables the program makes in it beside the users.
        for (const char *t : {"user_opr", "sysclient", "chart"})
            QVERIFY2(tableExists(QStringLiteral("e_sumtara"), QLatin1String(t)), t);
    }

    // --- the restore right and the login, on every path ---------------------------------------------------
    void noRestoreWithoutTheRight()
    {
        const QString file = backupNow(QStringLiteral("right.BAK"));
        grantRestore(false);
        dialogAnswer = file;
        QVERIFY(!Mdl_Restore(QStringLiteral("E_Dorvik")));
        QVERIFY(dialogTitles.isEmpty());
        Mdl_Restore_Dropped_File(mainWindow.get(), file);
        Restore_DB = QStringLiteral("E_Dorvik");
        Restore_File = file;
        Mdl_Restore_Start();
        QCOMPARE(msgs.prompts, (QStringList{No_Right, No_Right, No_Right}));
        QCOMPARE(ended, 1); // no window at start: the program ends
        QVERIFY(!frmRestore::Open_Window());
        QVERIFY(!IS_Restore);
        QVERIFY(mainWindow->isVisible() && Con_H.isOpen());

        // Nobody logged in: the login comes first; without it, nothing.
        ended = 0;
        msgs.clear();
        grantRestore(true);
        ID_U_Active = 0;
        Mdl_Restore_Dropped_File(mainWindow.get(), file);
        Program_Ending = false;
        Mdl_Restore_Start();
        QCOMPARE(logins, 2);
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(!frmRestore::Open_Window());

        // With the right, the menu asks for the file with the restore title.
        ID_U_Active = 7;
        msgs.answer = 7;
        QVERIFY(Mdl_Restore(QStringLiteral("E_Dorvik")));
        QCOMPARE(dialogTitles, QStringList{QStringLiteral("بازيابي اطلاعات")});
        QCOMPARE(dialogSaves, QList<bool>{false});
        QCOMPARE(msgs.prompts, QStringList{Ask_Restore});
    }

    // --- the restore named on the command line ----------------------------------------------------------------
    void commandLineRestoreRunsBeforeTheMainWindow()
    {
        const QString file = backupNow(QStringLiteral("start.BAK"));
        const QString before = fingerprint();
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_tahsildar")));
        mainWindow->hide();
        Restore_DB = QStringLiteral(" E_Dorvik ");
        Restore_File = file;
        msgs.answer = 6;
        QStringList seen;
        onModal = [&](QDialog *d) {
            auto *w = qobject_cast<frmRestore *>(d);
            if (!w)
                return;
            seen = lines(w);
            int n = 0;
            pressRestore(w, &n);
            seen = lines(w);
            w->cmdExit->click();
        };
        Mdl_Restore_Start();
        QCOMPARE(seen.value(1), QStringLiteral("DateBase Name = E_Dorvik"));
        QVERIFY(seen.contains(Restored));
        QCOMPARE(fingerprint(), before);
        QCOMPARE(ended, 0);
        QCOMPARE(mainShown, 1);
        QCOMPARE(logins, 0);
        QVERIFY(mainWindow->isVisible());
        QVERIFY(Con.isOpen() && Con_H.isOpen());
    }

    // A restore ended half-way, its server session gone, leaves the
    // database, its owner and the grants as they were.
    void interruptedRestoreLeavesAllAsItWas_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::newRow("saves held, before the safety backup") << QStringLiteral("writes held");
        QTest::newRow("database made") << QStringLiteral("made");
        QTest::newRow("rows loaded") << QStringLiteral("loaded");
    }
    void interruptedRestoreLeavesAllAsItWas()
    {
        QFETCH(QString, stage);
        const QString file = backupNow(QStringLiteral("cut.BAK"));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (60, 'after'); "
                                        "CREATE TABLE e_dorvik.tst_later (x int)")));
        const QString before = fingerprint();
        int cut = 0;
        Restore_Stage_Hook = [&](const char *at) {
            if (stage == QLatin1String(at))
                cut = scalar(QStringLiteral("SELECT count(*) FROM (SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                            "WHERE application_name = 'charitybox restore' AND datname = current_database()) t"))
                          .toInt();
        };
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        Restore_Stage_Hook = nullptr;
        QCOMPARE(cut, 1);
        QVERIFY(!o.ok());
        QCOMPARE(fingerprint(), before);
        QVERIFY(tableExists(QStringLiteral("e_dorvik"), QStringLiteral("tst_later")));
        QCOMPARE(scalar(QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = 'e_dorvik'")).toString(),
                 scalar(QStringLiteral("SELECT current_user")).toString());
        // The operator is told that nothing was restored.
        Backup_Report(nullptr, o, QStringLiteral("test"));
        QCOMPARE(errorWindows, 1);
    }

    // A second restore of the same database while one runs, on this
    // computer or another, is refused with a message of its own before its
    // safety backup; the first completes.
    void twoRestoresAtOnce_data()
    {
        QTest::addColumn<bool>("otherComputer");
        QTest::newRow("this computer") << false;
        QTest::newRow("another computer") << true;
    }
    void twoRestoresAtOnce()
    {
        QFETCH(bool, otherComputer);
        const QString file = backupNow(QStringLiteral("twice.BAK"));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_tahsildar WHERE code_st = 1")));
        Backup_Outcome second{Backup_Failure::Failed, QStringLiteral("not run")};
        bool secondSafety = false;
        QTemporaryDir otherFolder;
        const QByteArray home = qgetenv("CHARITYBOX_HOME");
        Restore_Stage_Hook = [&](const char *at) {
            if (QLatin1String(at) != QLatin1String("made") || second.detail != QLatin1String("not run"))
                return;
            if (otherComputer)
                qputenv("CHARITYBOX_HOME", otherFolder.path().toUtf8());
            Schema_Restore other(QStringLiteral("E_Dorvik"), file);
            second = other.Prepare();
            if (second.ok())
                second = other.Apply([&](const std::atomic<bool> &) {
                    secondSafety = true;
                    return Backup_Outcome{};
                });
            qputenv("CHARITYBOX_HOME", home);
        };
        Schema_Restore first(QStringLiteral("E_Dorvik"), file);
        QVERIFY(first.Prepare().ok());
        const Backup_Outcome o = first.Apply();
        Restore_Stage_Hook = nullptr;
        qputenv("CHARITYBOX_HOME", home);
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(second.failure, Backup_Failure::Busy);
        QVERIFY(!secondSafety);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar WHERE code_st = 1")).toInt(), 1);
        Backup_Report(nullptr, second, QStringLiteral("test"));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("بازيابي ديگري از اين بانك اطلاعاتي در حال انجام است، لطفا پس از پايان آن دوباره سعي كنيد")});
        QCOMPARE(errorWindows, 0);
    }

    // A program killed during a restore: the next start says that nothing
    // was restored, once.
    void leftOverOfAKilledRestore()
    {
        const QString mark = Program_Path(QStringLiteral("Restore.lock"));
        QFile::remove(mark);
        Restore_Left_Over();
        QVERIFY(msgs.prompts.isEmpty());
        // A child process takes the mark as a restore does and is killed.
        const pid_t child = fork();
        if (child == 0) {
            QLockFile held(mark);
            if (held.tryLock(0))
                kill(getpid(), SIGKILL);
            _exit(1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(QFile::exists(mark));
        Restore_Left_Over();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("بازيابي اطلاعات نيمه كاره ماند و انجام نشد؛ اطلاعات همان است كه پيش از بازيابي بود")});
        QVERIFY(!QFile::exists(mark));
        msgs.clear();
        Restore_Left_Over();
        QVERIFY(msgs.prompts.isEmpty());
    }

    // A file made by an earlier version of the program: the database comes
    // back as that version had it, and the next start upgrades its rows.
    void olderVersionRestoresAndUpgrades()
    {
        const QString early = QStringLiteral("1390/06/15");
        QVERIFY(db->exec(QStringLiteral("DROP SCHEMA e_dorvik CASCADE")));
        QVERIFY(db->exec(QStringLiteral("CREATE SCHEMA e_dorvik; SET search_path TO e_dorvik, public; ")
                         + Read_Text(db->folder() + QStringLiteral("/Data/e_dorvik.sql"))));
        QVERIFY(db->exec(QStringLiteral("RESET search_path")));
        // What the first start makes beside the version row (the main database may have it).
        for (const QString &sql : Version_Table_Statements())
            QVERIFY(MDL_Command_Recordset(Con_H, sql, true));
        for (const QString &sql : Version_Main_Statements())
            MDL_Command_Recordset(Con, sql, false);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.version VALUES ('%1', localtimestamp(0), '3.00.000')").arg(early)));
        // Steps of the main database that it already has are refused on the way.
        Form_Active = nullptr;
        Mdl_Update_DataBase(QStringLiteral("1387/01/01"), nullptr, early);
        errorWindows = 0;
        // Type 1 was "not at home" before the types moved up by one.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'تحصيلدار');"
                                        "INSERT INTO e_dorvik.s_dorvik (code_s, name_s, p_add, email, bgn) VALUES (1, 'صندوق', '', '', 1);"
                                        "INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, id_noe_t) "
                                        "VALUES (1, 5000, '1390/05/01', 1, 1)")));
        const QString file = backupNow(QStringLiteral("older.BAK"));

        // Today's database in its place.
        QVERIFY(Mdl_Update_Version());
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie")));
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(scalar(QStringLiteral("SELECT date_up FROM e_dorvik.version")).toString(), early);
        QVERIFY(!scalar(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'e_dorvik' "
                                       "AND table_name = 's_takhlie' AND column_name = 'date_sabt'")).toBool());

        // The next start.
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(scalar(QStringLiteral("SELECT date_up FROM e_dorvik.version")).toString(), Upgrade::Newest_Date());
        QCOMPARE(column(QStringLiteral("SELECT n.name_noe_t || ':' || t.date_sabt || ':' || t.price::int FROM e_dorvik.s_takhlie t "
                                       "JOIN e_dorvik.noe_t n USING (id_noe_t)")),
                 QStringList{QStringLiteral("عدم حضور:1390/05/01:5000")});
        QVERIFY2(errorWindows == 0, qPrintable(errorTexts.join(QLatin1Char('\n'))));
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie_box")).toInt(), 1);
    }

    // A backup leaves each box's figures and the financial sums out; the
    // restore works them out again from the emptyings it brings back.
    void restoreWorksOutEachBoxsFigures()
    {
        QVERIFY(Mdl_Update_Version());
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_dorvik (code_s, name_s, fame_s, p_add, email, father, shift, id_k_jazb, bgn) "
            "SELECT g, 'صندوق', '', '', '', '', 0, 1, 1 FROM generate_series(1, 3) g ON CONFLICT DO NOTHING;"
            "INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) VALUES "
            "(1, 5000, '1402/01/01', 1, 1, 1, '1402/01/01'), (1, 0, '1403/01/01', 2, 0, 2, '1403/01/01'), "
            "(2, 700, '1401/06/01', 3, 1, 1, '1401/06/01')")));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie_box")).toInt(), 2);
        const QString file = backupNow(QStringLiteral("figures.BAK"));
        QVERIFY(!file.isEmpty());
        QProcess rows;
        rows.start(Pg_Tool(QStringLiteral("pg_restore")), {QStringLiteral("--data-only"), QStringLiteral("--file=-"), file});
        QVERIFY(rows.waitForFinished(60000));
        const QByteArray text = rows.readAllStandardOutput();
        QVERIFY(text.contains("COPY e_dorvik.s_takhlie "));
        QVERIFY(!text.contains("s_takhlie_box"));
        QVERIFY(!text.contains("s_takhlie_sum"));

        // the emptyings gone behind the triggers' back: the figures are stale
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_takhlie DISABLE TRIGGER USER; DELETE FROM e_dorvik.s_takhlie; "
                                        "ALTER TABLE e_dorvik.s_takhlie ENABLE TRIGGER USER")));
        QVERIFY(!column(Box_Figures_Drift_Sql()).isEmpty());
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(column(QStringLiteral("SELECT code_s || ':' || date_max || ':' || date_last || ':' || price_max::bigint || ':' || "
                                       "last_price::bigint || ':' || pending FROM e_dorvik.s_takhlie_box ORDER BY code_s")),
                 (QStringList{QStringLiteral("1:1403/01/01:1402/01/01:5000:0:1"), QStringLiteral("2:1401/06/01:1401/06/01:700:700:0")}));
        QCOMPARE(column(QStringLiteral("SELECT code_s || ':' || id_noe_t || ':' || code_st || ':' || s_price::bigint || ':' || c_price "
                                       "FROM e_dorvik.s_takhlie_sum ORDER BY 1")),
                 (QStringList{QStringLiteral("1:1:1:5000:1"), QStringLiteral("1:2:2:0:1"), QStringLiteral("2:1:3:700:1")}));
        // and the triggers work on after it
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s = 2")));
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie_box")).toInt(), 1);
    }

    // The figures and sums the program works out from the rows it copies
    // are the server's own: emptyings of one date (the key decides which is
    // last), pending turns, empty dates, amounts and collectors (where the
    // file's columns allow them), fractions and negative amounts, large
    // totals; a value in COPY's escapes leaves the work to the server.
    void restoreWorksOutTheDerivedRows_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("path");
        // the emptyings of box 1 keyed -1, -2, ... in the order they were made
        const QString negative = QStringLiteral(
            "UPDATE e_dorvik.s_takhlie t SET id_s_t = -r.n FROM (SELECT id_s_t, row_number() OVER (ORDER BY id_s_t) AS n "
            "FROM e_dorvik.s_takhlie WHERE code_s = 1) r WHERE r.id_s_t = t.id_s_t");
        QTest::newRow("one date, the key decides; turns; several groups")
            << "(1, 5000, '1402/01/01', 1, 1, 1), (1, 700, '1402/01/01', 2, 1, 2), (1, 0, '1403/01/01', 1, 0, 2), "
               "(2, 12.5, '1401/06/01', 1, 1, 1), (2, -3.25, '1401/06/01', 1, 3, 1), (3, 0, '1400/01/01', 2, 0, 1)"
            << QString() << "derived rows";
        // the file holds the edited emptying after the later ones
        QTest::newRow("one date, the key decides, the file out of key order")
            << "(1, 5000, '1402/01/01', 1, 1, 1), (1, 700, '1402/01/01', 2, 1, 2), (2, 10, '1401/01/01', 1, 1, 1), "
               "(2, 20, '1401/01/01', 1, 1, 1), (2, 30, '1401/01/01', 1, 1, 1)"
            << "UPDATE e_dorvik.s_takhlie SET price = price + 1 WHERE id_s_t IN (SELECT min(id_s_t) FROM e_dorvik.s_takhlie "
               "GROUP BY code_s)"
            << "derived rows";
        QTest::newRow("empty dates, amounts and collectors")
            << "(1, 5000, NULL, 1, 1, 1), (1, 900, '1402/01/01', NULL, 1, 1), (1, NULL, '1403/01/01', 1, 1, 1), "
               "(2, NULL, NULL, NULL, 0, 1), (2, 400, '1401/01/01', 2, 1, 2), (3, 70, NULL, 1, 1, 1), (3, 80, NULL, 1, 1, 1)"
            << QString() << "derived rows";
        QTest::newRow("emptyings without a box")
            << "(1, 5000, '1402/01/01', 1, 1, 1), (NULL, 900, '1403/01/01', 1, 0, 1), (NULL, 100, '1401/01/01', 2, 1, 2)"
            << QString() << "derived rows";
        QTest::newRow("negative keys") << "(1, 5000, '1402/01/01', 1, 1, 1), (1, 700, '1402/01/01', 1, 1, 1)" << negative
                                       << "derived rows";
        QTest::newRow("negative keys, a date in escapes")
            << "(1, 5000, '1402/01/01', 1, 1, 1), (1, 700, '1402/01/01', 1, 1, 1), (2, 1, '1402\\01', 1, 1, 1)" << negative
            << "derived by the server";
        QTest::newRow("large totals")
            << "(1, 999999999999999.9999, '1402/01/01', 1, 1, 1), (1, 999999999999999.9999, '1402/01/02', 1, 1, 1), "
               "(1, 0.0001, '1402/01/03', 1, 1, 1)"
            << QString() << "derived rows";
        QTest::newRow("a date in escapes") << "(1, 5000, '1402\\01', 1, 1, 1), (1, 10, '1402/01/01', 1, 1, 1)" << QString()
                                           << "derived by the server";
        // an older file's wider date column: the server cuts the spaces,
        // so the emptying of the higher key is the last of its date
        QTest::newRow("dates wider than the column")
            << "(1, 200, '1404/02/02', 1, 1, 1), (1, 100, '1404/02/02', 1, 1, 1)"
            << "DROP VIEW e_dorvik.v_s_takhlie_not CASCADE; DROP TRIGGER s_takhlie_row_changed ON e_dorvik.s_takhlie; "
               "ALTER TABLE e_dorvik.s_takhlie ALTER date_t TYPE varchar(12); ALTER TABLE e_dorvik.s_takhlie DISABLE TRIGGER USER; "
               "UPDATE e_dorvik.s_takhlie SET date_t = date_t || '  ' WHERE price = 200"
            << "derived by the server";
    }
    void restoreWorksOutTheDerivedRows()
    {
        QFETCH(QString, rows);
        QFETCH(QString, edits);
        QFETCH(QString, path);
        QVERIFY(Mdl_Update_Version());
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'يك'), (2, 'دو') ON CONFLICT DO NOTHING;"
            "INSERT INTO e_dorvik.s_dorvik (code_s, name_s, fame_s, p_add, email, father, shift, id_k_jazb, bgn) "
            "SELECT g, 'صندوق', '', '', '', '', 0, 1, 1 FROM generate_series(1, 3) g ON CONFLICT DO NOTHING;"
            "DELETE FROM e_dorvik.s_takhlie;"
            "ALTER TABLE e_dorvik.s_takhlie ALTER COLUMN date_t DROP NOT NULL, ALTER COLUMN price DROP NOT NULL, "
            "ALTER COLUMN code_st DROP NOT NULL, ALTER COLUMN code_s DROP NOT NULL;"
            "INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) "
            "SELECT code_s, price, date_t, code_st, bgn, id_noe_t, '1402/01/01' FROM (VALUES %1) "
            "v (code_s, price, date_t, code_st, bgn, id_noe_t);%2")
                             .arg(rows, edits)));
        const QString file = backupNow(QStringLiteral("derived.BAK"));
        QVERIFY(!file.isEmpty());
        const QString box = QStringLiteral("SELECT string_agg(b::text, ' ' ORDER BY code_s) FROM e_dorvik.s_takhlie_box b");
        const QString sums =
            QStringLiteral("SELECT string_agg(s::text, ' ' ORDER BY code_s, id_noe_t, code_st) FROM e_dorvik.s_takhlie_sum s");
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_takhlie DISABLE TRIGGER USER; DELETE FROM e_dorvik.s_takhlie; "
                                        "ALTER TABLE e_dorvik.s_takhlie ENABLE TRIGGER USER")));
        QStringList stages;
        Restore_Stage_Hook = [&](const char *at) { stages << QLatin1String(at); };
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        Restore_Stage_Hook = nullptr;
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QVERIFY2(stages.contains(path), qPrintable(stages.join(QStringLiteral(", "))));
        // as the plain computation gives them from the rows restored, and
        // as the server's fill makes them
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
        const QString boxRestored = scalar(box).toString(), sumsRestored = scalar(sums).toString();
        QVERIFY(db->exec(QStringLiteral("SELECT e_dorvik.s_takhlie_fill()")));
        QCOMPARE(scalar(box).toString(), boxRestored);
        QCOMPARE(scalar(sums).toString(), sumsRestored);
    }

    // Every backup the program makes of a database it accepts comes back
    // whole: every row of every table.
    void everyDatabaseComesBack_data()
    {
        QTest::addColumn<QString>("state");
        for (const char *state : {"fresh", "upgraded from the oldest", "refused NOT NULL", "added plain column",
                                  "every table filled", "empty tables"})
            QTest::newRow(state) << QString::fromLatin1(state);
    }
    void everyDatabaseComesBack()
    {
        QFETCH(QString, state);
        if (state == QLatin1String("fresh")) {
            baseSchemaOnly();
        } else {
            upgradedFromTheOldest();
            QVERIFY(db->exec(QStringLiteral(
                "INSERT INTO e_dorvik.s_dorvik (code_s, name_s, fame_s, p_add, email, father, shift, id_k_jazb, bgn) "
                "VALUES (1, 'صندوق', '', '', 'a@b', '', 0, 1, 1) ON CONFLICT DO NOTHING")));
        }
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, tel) "
                                        "VALUES (1, 'يك', '1'), (2, 'it''s \"two\"\t\\', NULL) ON CONFLICT DO NOTHING")));
        if (state == QLatin1String("refused NOT NULL")) {
            // old rows without an address kept the step from making it required
            QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_dorvik ALTER COLUMN email DROP NOT NULL; "
                                            "UPDATE e_dorvik.s_dorvik SET email = NULL WHERE code_s = 1")));
        } else if (state == QLatin1String("added plain column")) {
            QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_tahsildar ADD Note varchar(100), ADD Share numeric(5,2) NOT NULL DEFAULT 0; "
                                            "ALTER TABLE e_dorvik.s_tahsildar ALTER COLUMN share DROP DEFAULT; "
                                            "UPDATE e_dorvik.s_tahsildar SET note = 'يادداشت ' || code_st, share = code_st / 3.0")));
        } else if (state == QLatin1String("every table filled")) {
            QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) "
                                            "VALUES (1, 5000, '1402/01/01', 1, 1, 1, '1402/01/01')")));
            fillEveryTable();
            QStringList empty;
            for (const QString &t : everyRow())
                if (t.section(QLatin1Char(':'), 1, 1) == QLatin1String("0") && !t.startsWith(QLatin1String("s_takhlie_due:")))
                    empty << t.section(QLatin1Char(':'), 0, 0);
            QCOMPARE(empty, QStringList());
        } else if (state == QLatin1String("empty tables")) {
            QVERIFY(db->exec(QStringLiteral(
                "DO $$ DECLARE r record; BEGIN FOR r IN SELECT oid::regclass AS t FROM pg_class WHERE relnamespace = "
                "'e_dorvik'::regnamespace AND relkind = 'r' AND relname <> 'version' LOOP "
                "EXECUTE format('TRUNCATE %s CASCADE', r.t); END LOOP; END $$")));
        }
        const QStringList before = everyRow();
        const QString file = backupNow(QStringLiteral("state.BAK"));
        QVERIFY(!file.isEmpty());
        // what is there now goes; the file's rows come back
        baseSchemaOnly();
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        const Backup_Outcome p = r.Prepare();
        QVERIFY2(p.ok(), qPrintable(p.detail));
        const Backup_Outcome o = r.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(everyRow(), before);
        if (state == QLatin1String("added plain column"))
            QCOMPARE(column(QStringLiteral("SELECT format_type(atttypid, atttypmod) || ':' || attnotnull FROM pg_attribute "
                                           "WHERE attrelid = 'e_dorvik.s_tahsildar'::regclass AND attname IN ('note', 'share') "
                                           "ORDER BY attname")),
                     (QStringList{QStringLiteral("character varying(100):false"), QStringLiteral("numeric(5,2):true")}));
        // and the next start takes it as any other
        if (state != QLatin1String("fresh"))
            QVERIFY(Mdl_Update_Version());
    }

    // Only a plain column may be added: one with a default or an expression
    // still refuses the file.
    void addedColumnsThatRunRefuseTheFile()
    {
        upgradedFromTheOldest();
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_tahsildar ADD Stamp timestamp DEFAULT clock_timestamp(), "
                                        "ADD Twice integer GENERATED ALWAYS AS (code_st * 2) STORED")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'يك')")));
        const QString file = backupNow(QStringLiteral("stamp.BAK"));
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        QCOMPARE(o.failure, Backup_Failure::Unknown_Content);
        QCOMPARE(o.detail, QStringLiteral("s_tahsildar.stamp"));
    }

    // A table the program does not make refuses the file by name, before
    // anything changes; it is never passed over.
    void aTableTheProgramDoesNotMakeRefusesTheFile()
    {
        upgradedFromTheOldest();
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE e_dorvik.tst_own (id integer PRIMARY KEY, note text);"
                                        "INSERT INTO e_dorvik.tst_own VALUES (1, 'يك')")));
        const QString file = backupNow(QStringLiteral("own-table.BAK"));
        QVERIFY(db->exec(QStringLiteral("DROP TABLE e_dorvik.tst_own;"
                                        "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (60, 'after')")));
        const QString before = fingerprint();
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        QCOMPARE(o.failure, Backup_Failure::Unknown_Content);
        QCOMPARE(o.detail, QStringLiteral("tst_own"));
        QCOMPARE(fingerprint(), before);
        QVERIFY(!tableExists(QStringLiteral("e_dorvik"), QStringLiteral("tst_own")));
    }

    // The key sequences continue after the highest key restored, whatever
    // position the file holds.
    void sequencesComeFromTheKeys()
    {
        upgradedFromTheOldest();
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_dorvik (code_s, name_s, fame_s, p_add, email, father, shift, id_k_jazb, bgn) "
            "VALUES (1, 'صندوق', '', '', '', '', 0, 1, 1) ON CONFLICT DO NOTHING;"
            "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'يك') ON CONFLICT DO NOTHING;"
            "INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) "
            "VALUES (41, 1, 5000, '1402/01/01', 1, 1, 1, '1402/01/01');"
            "SELECT setval(pg_get_serial_sequence('e_dorvik.s_takhlie', 'id_s_t'), 2147483647);"
            "SELECT setval(pg_get_serial_sequence('e_dorvik.ad_koche', 'id_akx'), 2147483647)")));
        const QString file = backupNow(QStringLiteral("sequences.BAK"));
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(scalar(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) "
                                       "VALUES (1, 700, '1403/01/01', 1, 1, 1, '1403/01/01') RETURNING id_s_t")).toInt(),
                 42);
        QCOMPARE(scalar(QStringLiteral("SELECT nextval(pg_get_serial_sequence('e_dorvik.ad_koche', 'id_akx'))")).toInt(), 1);
    }

    // Another station saves emptyings all through a restore: each one it
    // was told is saved is in the safety backup or in the restored database.
    void otherStationsSavesAreKept()
    {
        upgradedFromTheOldest();
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_dorvik (code_s, name_s, fame_s, p_add, email, father, shift, id_k_jazb, bgn) "
            "VALUES (1, 'صندوق', '', '', '', '', 0, 1, 1) ON CONFLICT DO NOTHING;"
            "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'يك') ON CONFLICT DO NOTHING")));
        const QString file = backupNow(QStringLiteral("busy.BAK"));
        const QString safety = path(QStringLiteral("busy-safety.BAK"));
        QFile::remove(safety);

        struct Saved
        {
            qint64 key, price;
        };
        std::vector<Saved> saved;
        // a station of its own, saving every 5 ms
        Station writer(stationConninfo(), std::chrono::milliseconds(5), [&saved](PGconn *c, int n) {
            const qint64 price = 100000 + n;
            const QByteArray p = QByteArray::number(price);
            const char *values[] = {p.constData()};
            PGresult *r = PQexecParams(c, "INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) "
                                          "VALUES (1, $1, '1403/01/01', 1, 1, 1, '1403/01/01') RETURNING id_s_t",
                                       1, nullptr, values, nullptr, nullptr, 0);
            QString e;
            if (PQresultStatus(r) == PGRES_TUPLES_OK)
                saved.push_back({QByteArray(PQgetvalue(r, 0, 0)).toLongLong(), price});
            else
                e = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            return e;
        });
        // (a check that fails returns at once: the station stops first)
        QTRY_VERIFY(writer.count() > 20);
        Schema_Restore r(QStringLiteral("E_Dorvik"), file);
        QVERIFY(r.Prepare().ok());
        const Backup_Outcome o = r.Apply([&](const std::atomic<bool> &) { return Backup_Database(QStringLiteral("E_Dorvik"), safety); });
        const int atEnd = writer.count();
        QTRY_VERIFY(writer.count() > atEnd + 20);
        writer.end();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(writer.errors(), QStringList());

        // the emptyings in the database now and in the safety backup
        QSet<QString> kept;
        for (const QString &k : column(QStringLiteral("SELECT id_s_t || ':' || price::bigint FROM e_dorvik.s_takhlie")))
            kept << k;
        const qsizetype inDatabase = kept.size();
        QProcess rows;
        rows.start(Pg_Tool(QStringLiteral("pg_restore")),
                   {QStringLiteral("--data-only"), QStringLiteral("--table=s_takhlie"), QStringLiteral("--file=-"), safety});
        QVERIFY(rows.waitForFinished(60000));
        QStringList columns;
        bool inRows = false;
        for (const QString &line : QString::fromUtf8(rows.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("COPY e_dorvik.s_takhlie "))) {
                columns = line.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).split(QStringLiteral(", "));
                inRows = true;
            } else if (line == QLatin1String("\\.")) {
                inRows = false;
            } else if (inRows) {
                const QStringList f = line.split(QLatin1Char('\t'));
                kept << f.value(columns.indexOf(QStringLiteral("id_s_t"))) + QLatin1Char(':')
                            + QString::number(qint64(f.value(columns.indexOf(QStringLiteral("price"))).toDouble()));
            }
        }
        QVERIFY(inDatabase > 20);          // saves after the restore went into the restored database
        QVERIFY(kept.size() > inDatabase); // and those before it are in the safety backup
        QStringList lost;
        for (const Saved &s : saved)
            if (!kept.contains(QString::number(s.key) + QLatin1Char(':') + QString::number(s.price)))
                lost << QString::number(s.key);
        QCOMPARE(lost, QStringList());
    }

    // A day's work makes every table the program makes when it first needs
    // it, in both databases: the first start, the administrator's password,
    // a login, failed logins (a user's and an unknown code), the SQL
    // console, an SMS queued. Each database's backup, and the safety backup
    // a restore of the main database takes, restore with every row.
    void aDaysWorkComesBack()
    {
        closeConnections();
        QVERIFY(db->exec(QStringLiteral("DROP SCHEMA e_dorvik CASCADE; DROP SCHEMA e_sumtara CASCADE")));
        openAll();
        Mdl_Create_User_Opr();
        QVERIFY(Mdl_Create_Sysclient());
        QVERIFY(Mdl_Update_Version());
        QVERIFY(Admin_Needs_Password());
        QVERIFY(Admin_Set_Password(QStringLiteral("رمز مدير")));
        const long admin = Mdl_User_Find(Admin_Code, QStringLiteral("رمز مدير"));
        QVERIFY(admin > 0);
        ID_U_Active = admin;
        QVERIFY(Mdl_User_Login(admin));
        QCOMPARE(Mdl_User_Find(Admin_Code, QStringLiteral("wrong")), 0L);
        QCOMPARE(Mdl_User_Find(4321, QStringLiteral("wrong")), 0L);
        {
            frmSQL console;
            console.show();
            QVERIFY(QTest::qWaitForWindowExposed(&console));
            msgs.answer = 6;
            for (const char *sql : {"INSERT INTO S_Dorvik (Code_S, Name_S, Fame_S, P_Add, Email, Father, Shift, ID_K_Jazb, BGN) "
                                    "VALUES (1, 'صندوق', '', '', '', '', 0, 1, 1)",
                                    "INSERT INTO S_Tahsildar (Code_ST, Name_ST) VALUES (1, 'تحصيلدار')",
                                    "INSERT INTO S_Takhlie (Code_S, Price, Date_T, Code_ST, BGN, ID_Noe_T, Date_Sabt) "
                                    "VALUES (1, 5000, '1393/11/10', 1, 1, 1, '1393/11/10')"}) {
                console.txtSQL->setPlainText(QString::fromUtf8(sql));
                console.cmdSave->click();
                QCOMPARE(console.ListError->item(0)->text(), QStringLiteral("فرمان با موفقيت اجرا شد"));
            }
        }
        QVERIFY(SMS_Queue_Write({QStringLiteral("1393/11/10"), QStringLiteral("تشكر"), 1, true},
                                {{QStringLiteral("با تشكر"), QStringLiteral("09121234567"), 1, QString(), QVariant()}}));
        QVERIFY2(errorWindows == 0, qPrintable(errorTexts.join(QLatin1Char('\n'))));
        // (what the steps made, each with rows)
        QCOMPARE(column(QStringLiteral("SELECT code_u || ':' || failures FROM e_sumtara.login_fail ORDER BY code_u")),
                 (QStringList{QStringLiteral("100:1"), QStringLiteral("4321:1")}));
        for (const char *t : {"e_sumtara.user_opr", "e_sumtara.sysuse", "e_sumtara.puser", "e_dorvik.version",
                              "e_dorvik.sms_send", "e_dorvik.s_takhlie_box"})
            QVERIFY2(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toInt() > 0, t);

        const QStringList main = everyRow(QStringLiteral("e_sumtara")), edition = everyRow();
        const QString mainFile = backupNow(QStringLiteral("day-main.BAK"), QStringLiteral("E_Sumtara"));
        const QString editionFile = backupNow(QStringLiteral("day-edition.BAK"));
        QVERIFY(!mainFile.isEmpty() && !editionFile.isEmpty());
        // the work goes on after the backups
        QCOMPARE(Mdl_User_Find(Admin_Code, QStringLiteral("wrong again")), 0L);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (2, 'later')")));
        const QStringList mainLater = everyRow(QStringLiteral("e_sumtara"));
        QVERIFY(mainLater != main);

        const QString safety = path(QStringLiteral("day-safety.BAK"));
        QFile::remove(safety);
        Schema_Restore m(QStringLiteral("E_Sumtara"), mainFile);
        QVERIFY(m.Prepare().ok());
        Backup_Outcome o = m.Apply([&](const std::atomic<bool> &) { return Backup_Database(QStringLiteral("E_Sumtara"), safety); });
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(everyRow(QStringLiteral("e_sumtara")), main);
        Schema_Restore back(QStringLiteral("E_Sumtara"), safety);
        QVERIFY(back.Prepare().ok());
        o = back.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(everyRow(QStringLiteral("e_sumtara")), mainLater);
        Schema_Restore e(QStringLiteral("E_Dorvik"), editionFile);
        QVERIFY(e.Prepare().ok());
        o = e.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(everyRow(), edition);
        // and the login goes on counting where the restored rows left it
        QCOMPARE(Mdl_User_Find(4321, QStringLiteral("wrong")), 0L);
        QCOMPARE(scalar(QStringLiteral("SELECT failures FROM e_sumtara.login_fail WHERE code_u = 4321")).toInt(), 2);
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
