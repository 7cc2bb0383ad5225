// Backup and restore of an edition database at the newest schema, filled by
// the generator (100,000 boxes and 1,000,000 emptyings unless the command
// line says otherwise; both data shapes unless the third argument names
// one): prints how long each step takes, and the restore beside its
// floors, pg_restore of the same file straight into the database in one
// transaction and in four parallel jobs, each round in turn, and the
// medians of the rounds with the ratios.
//
// Run under a throw-away server: pg_virtualenv -t ./bench_backup [boxes] [emptyings] [even|skewed|both] [rounds]
#include "bench_common.h"
#include "core/globals.h"
#include "core/version.h"
#include "shell/backup.h"
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

// The timed restores start with the server's earlier writes on disk, so
// that none of them pays for the checkpoint of the one before.
static void settle(TestDb &db)
{
    db.exec(QStringLiteral("CHECKPOINT"));
}

// The floor: the schema dropped, then pg_restore of the file straight into
// the database with `args`; its seconds, -1 when it failed.
static double bareRestore(TestDb &db, const QString &file, const QStringList &args)
{
    if (!db.exec(QStringLiteral("SET client_min_messages = warning; DROP SCHEMA e_dorvik CASCADE")))
        return -1;
    settle(db);
    QProcess p;
    p.setProcessEnvironment(Bench_Pg_Environment(db.databaseName()));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(Pg_Tool(QStringLiteral("pg_restore")),
            QStringList{QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--dbname=") + db.databaseName()}
                + args + QStringList{file});
    const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return ok ? t.elapsed() / 1000.0 : -1;
}

static QString counts(TestDb &db)
{
    return db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM e_dorvik.s_dorvik) || ' boxes, ' || "
                                    "(SELECT count(*) FROM e_dorvik.s_takhlie) || ' emptyings, ' || "
                                    "(SELECT count(*) FROM pg_class WHERE relnamespace = 'e_dorvik'::regnamespace "
                                    "AND relkind = 'i') || ' indexes, version ' || (SELECT date_up FROM e_dorvik.version)"))
        .toString();
}

static int run(const QString &boxes, const QString &emptyings, const QString &shape, int rounds)
{
    Bench_Edition edition;
    QElapsedTimer t;
    t.start();
    if (!edition.Start(boxes, emptyings, 6, shape))
        return 1;
    TestDb &db = *edition.db;
    if (!Bench_Edition_Version_Row(db))
        return 1;
    const QString before = counts(db);
    std::printf("filled %s in %.1f s\n", qPrintable(before), t.elapsed() / 1000.0);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("E_Dorvik(1393_11_10).BAK"));
    t.restart();
    const Backup_Outcome b = Backup_Database(QStringLiteral("E_Dorvik"), file);
    const double backupSeconds = t.elapsed() / 1000.0;
    if (!b.ok()) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(b.detail));
        return 1;
    }
    std::printf("backup:  %.2f s, %.1f MB\n", backupSeconds, QFileInfo(file).size() / 1048576.0);

    // The restore as the restore window runs it: the file is read and checked,
    // then the database is made and filled in one transaction. Each round runs
    // it and then the two floors on the same file; the machine's load varies,
    // so the medians are compared.
    db.exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE random() < 0.5"));
    for (DbConn *c : {&Con, &Con_H, &ConH})
        if (QSqlDatabase::contains(c->name))
            QSqlDatabase::database(c->name, false).close();
    std::vector<double> ours, single, parallel;
    bool same = true;
    for (int round = 1; round <= rounds; ++round) {
        Schema_Restore restore(QStringLiteral("E_Dorvik"), file);
        settle(db);
        t.restart();
        const Backup_Outcome p = restore.Prepare();
        const double prepareSeconds = t.elapsed() / 1000.0;
        if (!p.ok()) {
            std::fprintf(stderr, "reading the backup failed: %s\n", qPrintable(p.detail));
            return 1;
        }
        t.restart();
        const Backup_Outcome a = restore.Apply();
        const double applySeconds = t.elapsed() / 1000.0;
        if (!a.ok()) {
            std::fprintf(stderr, "restore failed: %s\n", qPrintable(a.detail));
            return 1;
        }
        const QString after = counts(db);
        same = same && after == before;
        ours.push_back(prepareSeconds + applySeconds);
        single.push_back(bareRestore(db, file, {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error")}));
        parallel.push_back(bareRestore(db, file, {QStringLiteral("--jobs=4"), QStringLiteral("--exit-on-error")}));
        std::printf("round %d: restore %.2f s (reading and checking the file %.2f s, making and filling the database %.2f s), "
                    "%s (%s) | pg_restore in one transaction %.2f s | pg_restore -j4 %.2f s\n",
                    round, ours.back(), prepareSeconds, applySeconds, qPrintable(after),
                    after == before ? "as backed up" : "DIFFERENT", single.back(), parallel.back());
    }
    // a failed run's -1 counts as the lowest figure
    const double project = median(ours), one = median(single), jobs = median(parallel);
    std::printf("%s data set: restore against the floors (median of %d rounds, s): project %.2f | pg_restore in one "
                "transaction %.2f, ratio %.2f | pg_restore -j4 %.2f, ratio %.2f\n",
                qPrintable(shape), rounds, project, one, one > 0 ? project / one : 0.0, jobs, jobs > 0 ? project / jobs : 0.0);
    const bool floorsRan = std::all_of(single.begin(), single.end(), [](double s) { return s > 0; })
                           && std::all_of(parallel.begin(), parallel.end(), [](double s) { return s > 0; });
    return same && floorsRan && edition.errors == 0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Bench_Platform();
    QApplication app(argc, argv); // the connection routines build (unshown) windows
    Hooks::EndProgram = [](int) { std::exit(1); };
    const QString boxes = Bench_Arg(argc, argv, 1, "100000");
    const QString emptyings = Bench_Arg(argc, argv, 2, "1000000");
    const int rounds = std::max(1, Bench_Arg(argc, argv, 4, "3").toInt());
    return Bench_Each_Shape(argc, argv, [&](const QString &shape) { return run(boxes, emptyings, shape, rounds); });
}
