// What the benchmarks over a generated edition share: a throw-away
// database at the newest schema filled by scripts/gen-edition.sh, timing
// by the median of rounds, and the bare statement run on the same
// connection for comparison.
#pragma once
#include "core/database.h"
#include "core/hooks.h"
#include "core/upgrade.h"
#include "core/version.h"
#include "support/testdb.h"
#include "ui/frmerror.h"
#include "ui/mdlreport.h"
#include "ui/report_engine.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// The offscreen platform unless another is asked for; call before the
// application object is made.
inline void Bench_Platform()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

// Argument i of the command line, or `fallback` when there is none.
inline QString Bench_Arg(int argc, char **argv, int i, const char *fallback)
{
    return argc > i ? QString::fromLocal8Bit(argv[i]) : QString::fromLatin1(fallback);
}

// One figure beside the bare statement's.
inline void report(const char *what, double project, double plain)
{
    std::printf("%-40s %8.2f ms   bare %8.2f ms   ratio %5.2f\n", what, project, plain, plain > 0 ? project / plain : 0.0);
}

// The middle of the figures (the upper middle of an even count).
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// How long one run of `work` takes, in ms.
inline double timedMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The median time of `rounds` runs of `work` (after one warming run), in ms.
inline double medianMs(int rounds, const std::function<void()> &work)
{
    work(); // warm
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i)
        ms.push_back(timedMs(work));
    return median(ms);
}

// The statement run bare on the edition connection, read to its end with
// every value touched; its rows, -1 when it failed.
inline int bare(const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(Con_H.db());
    q.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &v : binds)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) {
        std::printf("bare query failed: %s\n", qPrintable(q.lastError().text()));
        return -1;
    }
    int rows = 0;
    const int n = q.record().count();
    while (q.next()) {
        for (int c = 0; c < n; ++c)
            (void)q.value(c);
        ++rows;
    }
    return rows;
}

// The triggers on the emptyings that keep the derived tables (the box
// figures, the sums and the pass at an update's end) switched on or off.
inline void Bench_Derived_Triggers(bool on)
{
    bare(QStringLiteral("DO $$ DECLARE t name; BEGIN FOR t IN SELECT tgname FROM pg_trigger "
                        "WHERE tgrelid = 's_takhlie'::regclass AND NOT tgisinternal AND (tgname LIKE 's\\_takhlie\\_box\\_%' "
                        "OR tgname LIKE 's\\_takhlie\\_sum\\_%' OR tgname IN ('s_takhlie_row_changed', 's_takhlie_changes')) "
                        "LOOP EXECUTE format('ALTER TABLE s_takhlie %1 TRIGGER %I', t); END LOOP; END $$")
             .arg(on ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE")));
}

// Pieces of the hand-written statements the benchmarks measure the
// program against; they use none of the program's own functions. The due
// date of box S counted from `last` (its latest collected emptying's date,
// or null), else from its delivery date: a join that parses the date once,
// and the column made from it.
inline QString Bench_Due_Join(const QString &last)
{
    return QStringLiteral(" CROSS JOIN LATERAL (Select CAST(regexp_match(COALESCE(%1, S.Date_S), "
                          "'^\\s*([0-9]{4})/([0-9]{1,2})/([0-9]{1,2})\\s*$') AS int[]) AS d) R ")
        .arg(last);
}
inline const QString Bench_Due_Column = QStringLiteral(
    "CASE WHEN S.Modat >= 1 AND S.Modat <> 13 THEN lpad((R.d[1] + (R.d[2] + S.Modat - 1) / 12)::text, 4, '0') || '/' "
    "|| lpad(((R.d[2] + S.Modat - 1) % 12 + 1)::text, 2, '0') || '/' || lpad(least(R.d[3], 30)::text, 2, '0') END");
// The address of box S from its street K and region M.
inline const QString Bench_Address_Column = QStringLiteral(
    "left(M.Name_AM || ' - ' || K.Name_AK || CASE WHEN S.P_ADD <> '' THEN ' - ' ELSE '' END || S.P_ADD "
    "|| CASE WHEN S.Pelak = '' THEN '' ELSE ' پلاك ' || S.Pelak END, 110)");
// The salutation of box S.
inline const QString Bench_Salutation_Column = QStringLiteral(
    "CASE S.Jens WHEN 1 THEN 'سركار خانم' WHEN 2 THEN 'جناب آقاي' WHEN 3 THEN 'مديريت محترم' END");

// The better of several hand-written statements: the median time of the
// fastest, in ms, with its rows in `rows`. A statement after the first runs
// under a time limit of three times the best so far and is passed over when
// it reaches it (a NOT IN whose list outgrows the server's work memory
// turns quadratic at a million boxes).
inline double Bench_Floor(int rounds, const QStringList &statements, int *rows = nullptr)
{
    double best = -1;
    for (const QString &sql : statements) {
        if (best > 0)
            bare(QStringLiteral("SET statement_timeout = %1").arg(qint64(std::max(1000.0, 3 * best))));
        int n = 0;
        bool failed = false;
        const double ms = medianMs(rounds, [&] {
            if (!failed)
                failed = (n = bare(sql)) < 0;
        });
        bare(QStringLiteral("RESET statement_timeout"));
        if (failed)
            continue;
        if (best < 0 || ms < best) {
            best = ms;
            if (rows)
                *rows = n;
        }
    }
    return best;
}

// The environment of a PostgreSQL client tool run on the test server's
// database `database`.
inline QProcessEnvironment Bench_Pg_Environment(const QString &database)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), TestDb::pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(TestDb::pgPort()));
    env.insert(QStringLiteral("PGUSER"), TestDb::pgUser());
    env.insert(QStringLiteral("PGPASSWORD"), TestDb::pgPassword());
    env.insert(QStringLiteral("PGDATABASE"), database);
    return env;
}

// Runs `sql` on a connection of its own to the test server's postgres
// database; the first value of its result in `value`.
inline bool Bench_Server_Exec(const QString &sql, QVariant *value = nullptr)
{
    const QString name = QStringLiteral("bench_server");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(TestDb::pgHost().startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : TestDb::pgHost());
        db.setPort(TestDb::pgPort());
        db.setUserName(TestDb::pgUser());
        db.setPassword(TestDb::pgPassword());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                std::printf("%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            else if (value)
                *value = q.next() ? q.value(0) : QVariant();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Every connection to the benchmark's database closed (the program's and
// the test's own), so that the server can copy it or copy over it; the
// program's must be opened again.
inline void Bench_Close_Connections()
{
    for (DbConn *c : {&Con, &Con_H, &ConH})
        if (QSqlDatabase::contains(c->name))
            QSqlDatabase::database(c->name, false).close();
    if (QSqlDatabase::contains(QStringLiteral("tst_admin")))
        QSqlDatabase::database(QStringLiteral("tst_admin"), false).close();
}

// The data set shapes scripts/gen-edition.sh makes: "even" spreads the
// emptyings over all boxes, routes and collectors; "skewed" crowds them on
// a few routes, collectors and boxes, leaves many boxes never emptied and
// few with a pending turn.
inline const QStringList &Bench_Shapes()
{
    static const QStringList shapes{QStringLiteral("even"), QStringLiteral("skewed")};
    return shapes;
}

// The shapes named by argument i of the command line ("even", "skewed" or
// "both", the default).
inline QStringList Bench_Shape_Arg(int argc, char **argv, int i)
{
    const QString a = Bench_Arg(argc, argv, i, "both");
    return a == QLatin1String("both") ? Bench_Shapes() : QStringList{a};
}

// Runs `run(shape)` on each shape named by argument 3 (after the counts of
// boxes and emptyings), each under its own heading; non-zero when one failed.
template<typename Run> int Bench_Each_Shape(int argc, char **argv, Run run)
{
    int failed = 0;
    for (const QString &shape : Bench_Shape_Arg(argc, argv, 3)) {
        std::printf("== %s data set\n", qPrintable(shape));
        failed |= run(shape);
    }
    return failed;
}

// The main of a benchmark over generated editions: `run(boxes, emptyings,
// shape)` for each shape, the counts from the command line (by default the
// full-size data set).
template<typename Run> int Bench_Main(int argc, char **argv, Run run)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Bench_Platform();
    QApplication app(argc, argv);
    const QString boxes = Bench_Arg(argc, argv, 1, "100000");
    const QString emptyings = Bench_Arg(argc, argv, 2, "5000000");
    return Bench_Each_Shape(argc, argv, [&](const QString &shape) { return run(boxes, emptyings, shape); });
}

// The database of a benchmark: made, connected, upgraded and filled with
// `boxes` boxes and `emptyings` emptyings of the given shape. Message
// boxes answer `answer`; error windows are closed and counted.
//
// With CB_BENCH_KEEP set, the filled database is kept on the server (named
// cbk_<shape>_<boxes>_<emptyings>) and later runs start from a copy of it
// instead of generating the data again; the copy is brought to the newest
// schema as the program's start would.
struct Bench_Edition
{
    std::unique_ptr<TestDb> db;
    MsgRecorder msgs;
    int errors = 0;

    // The counts from the command line (boxes, emptyings), by default the
    // full-size data set.
    bool Start(int argc, char **argv)
    {
        return Start(Bench_Arg(argc, argv, 1, "100000"), Bench_Arg(argc, argv, 2, "5000000"));
    }

    bool Start(const QString &boxes, const QString &emptyings, int answer = 6,
               const QString &shape = QStringLiteral("even"))
    {
        db = std::make_unique<TestDb>();
        if (!db->ok()) {
            std::printf("no server: %s\n", qPrintable(db->error()));
            return false;
        }
        msgs.answer = answer;
        msgs.install();
        bool counted = false, counted2 = false;
        boxes.toULong(&counted);
        emptyings.toULong(&counted2);
        if (!counted || !counted2 || !Bench_Shapes().contains(shape)) {
            std::printf("counts are whole numbers, shapes are %s\n", qPrintable(Bench_Shapes().join(QStringLiteral(", "))));
            return false;
        }
        const QString kept = QStringLiteral("cbk_%1_%2_%3").arg(shape, boxes, emptyings);
        const bool keep = !qEnvironmentVariableIsEmpty("CB_BENCH_KEEP");
        QVariant found;
        bool reuse = keep && Bench_Server_Exec(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(kept), &found)
                           && found.toInt() == 1;
        if (reuse) {
            Bench_Close_Connections();
            if (!Bench_Server_Exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(db->databaseName())))
                reuse = false;
        }
        if (reuse && !Bench_Server_Exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(db->databaseName(), kept))) {
            std::printf("cannot copy the kept database %s\n", qPrintable(kept));
            return false;
        }
        if (!db->openConnections()) {
            std::printf("cannot connect\n");
            return false;
        }
        Hooks::Modal = [this](QDialog *d) {
            if (auto *e = qobject_cast<frmError *>(d)) {
                ++errors;
                e->cmdOK_Click();
            }
        };
        Mdl_Update_DataBase(reuse ? Upgrade::Newest_Date() : QString());
        msgs.clear();
        if (reuse) {
            std::printf("%s data set of %s boxes and %s emptyings copied from %s\n", qPrintable(shape), qPrintable(boxes),
                        qPrintable(emptyings), qPrintable(kept));
            return true;
        }

        const QString source =
            qEnvironmentVariable("CB_SOURCE_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        QProcess gen;
        gen.setProcessEnvironment(Bench_Pg_Environment(db->databaseName()));
        gen.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer t;
        t.start();
        gen.start(source + QStringLiteral("/scripts/gen-edition.sh"),
                  {QStringLiteral("--boxes"), boxes, QStringLiteral("--emptyings"), emptyings, QStringLiteral("--shape"), shape});
        if (!gen.waitForFinished(-1) || gen.exitCode() != 0) {
            std::printf("the generator failed\n");
            return false;
        }
        std::printf("generated %s data set of %s boxes and %s emptyings in %.0f s\n", qPrintable(shape), qPrintable(boxes),
                    qPrintable(emptyings), t.elapsed() / 1000.0);
        if (keep) {
            Bench_Close_Connections();
            if (!Bench_Server_Exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(kept, db->databaseName()))
                || !db->openConnections()) {
                std::printf("cannot keep the data set as %s\n", qPrintable(kept));
                return false;
            }
            std::printf("kept as %s\n", qPrintable(kept));
        }
        return true;
    }
};

// The version row the program's start leaves beside the upgraded edition
// (a backup carries it, and a restore makes the database at its date),
// and the edition analyzed; false, said on standard error, when it failed.
inline bool Bench_Edition_Version_Row(TestDb &db)
{
    for (const QString &sql : Version_Table_Statements())
        MDL_Command_Recordset(Con_H, sql, true);
    if (db.exec(QStringLiteral("INSERT INTO e_dorvik.version VALUES ('%1', localtimestamp(0), '%2'); ANALYZE")
                    .arg(Upgrade::Newest_Date(), Program_Version_Text())))
        return true;
    std::fprintf(stderr, "no version row: %s\n", qPrintable(db.error()));
    return false;
}

// The templates of the source tree copied into the program folder `home`.
inline void Bench_Templates(const QString &home)
{
    const QString source = qEnvironmentVariable("CB_SOURCE_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QDir().mkpath(home + QStringLiteral("/Report"));
    for (const QString &f : QDir(source + QStringLiteral("/Report")).entryList({QStringLiteral("*.rep")}))
        QFile::copy(source + QStringLiteral("/Report/") + f, home + QStringLiteral("/Report/") + f);
}

// A report's rows read, beside its statement run bare, then painted into a
// PDF file under `home`.
inline void Bench_Report(const char *what, const Report_Request &request, const QString &home, int rounds)
{
    Report_Run run;
    long number = 0;
    QString error;
    const double fetchMs = medianMs(rounds, [&] {
        if (!Report_Prepare(run, request, &number, &error))
            std::printf("report failed: %s\n", qPrintable(error));
    });
    const QString sql = run.sql;
    const QVariantList binds = run.binds;
    report((QByteArray(what) + ": rows read").constData(), fetchMs, medianMs(rounds, [&] { bare(sql, binds); }));
    int pages = 0;
    const double pdfMs = medianMs(1, [&] {
        QPdfWriter pdf(home + QStringLiteral("/out.pdf"));
        pages = Report_Paint(run, &pdf);
    });
    std::printf("%s to PDF: %d pages in %.1f ms (%.2f ms a page)\n", what, pages, pdfMs, pages ? pdfMs / pages : 0.0);
}
