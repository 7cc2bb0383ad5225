// A restore while the office works, on an edition filled by the generator
// (20,000 boxes and 1,000,000 emptyings unless the command line says
// otherwise), each restore with its safety backup as the restore window
// takes it:
// - alone: how long the restore waits and looks (until the saves are held,
//   while its safety backup runs, from the backup to the drop) beside its
//   work (the safety backup, the whole restore);
// - with stations saving, and stations that read the emptyings and then
//   save in one transaction, at ordinary rates (about once a second each)
//   and flat out: the saves a second before and during the attempt, how
//   often and how long each station was held, what the restore came to;
// - with stations reading the emptyings with their boxes every 10 ms,
//   restores one after the other: the stations' statements refused (none
//   expected) and the restores that went through.
//
// Run under a throw-away server: pg_virtualenv -t ./bench_restore_load [boxes] [emptyings] [stations] [restores]
#include "bench_common.h"
#include "core/globals.h"
#include "core/version.h"
#include "shell/backup.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <libpq-fe.h>
#include <mutex>
#include <random>
#include <thread>

namespace {

// One station: a connection of its own on which `step` runs every `pause`
// (with a random spread of half of it) until it is ended; each step's
// time and moment are kept.
class Station
{
public:
    Station(const QByteArray &conninfo, int pauseMs, std::function<QString(PGconn *, int n)> step)
        : thread_([this, conninfo, pauseMs, step] {
              PGconn *c = PQconnectdb(conninfo.constData());
              std::mt19937 random(quintptr(this));
              for (int n = 0; PQstatus(c) == CONNECTION_OK && !stop_; ++n) {
                  const qint64 at = clock_.elapsed();
                  const QString e = step(c, n);
                  {
                      std::lock_guard<std::mutex> hold(mutex_);
                      steps_.push_back({at, clock_.elapsed() - at});
                      if (!e.isEmpty())
                          errors_ << e.trimmed();
                  }
                  if (pauseMs > 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs / 2 + int(random() % unsigned(pauseMs + 1))));
              }
              PQfinish(c);
          })
    {
    }
    ~Station() { end(); }
    void end()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    struct Step
    {
        qint64 at, took;
    };
    std::vector<Step> steps() const
    {
        std::lock_guard<std::mutex> hold(mutex_);
        return steps_;
    }
    QStringList errors() const
    {
        std::lock_guard<std::mutex> hold(mutex_);
        return errors_;
    }
    static inline QElapsedTimer clock_;

private:
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Step> steps_;
    QStringList errors_;
    std::thread thread_;
};

QString failure(PGconn *c, const QByteArray &sql)
{
    PGresult *r = PQexec(c, sql.constData());
    const ExecStatusType s = PQresultStatus(r);
    const QString e = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK ? QString() : QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    return e;
}

// The restore as the restore window runs it, the stages' moments kept (ms
// from its start): the saves held, the safety backup's end, the drop.
struct Timed_Restore
{
    Backup_Outcome outcome;
    qint64 held = -1, backedUp = -1, dropped = -1, whole = 0;
};

Timed_Restore restore(const QString &file, const QString &safety)
{
    Timed_Restore t;
    QElapsedTimer clock;
    Restore_Stage_Hook = [&](const char *at) {
        if (QLatin1String(at) == QLatin1String("writes held"))
            t.held = clock.elapsed();
        else if (QLatin1String(at) == QLatin1String("dropped"))
            t.dropped = clock.elapsed();
    };
    Schema_Restore r(QStringLiteral("E_Dorvik"), file);
    t.outcome = r.Prepare();
    clock.start();
    if (t.outcome.ok())
        t.outcome = r.Apply([&](const std::atomic<bool> &stop) {
            const Backup_Outcome b = Backup_Database(QStringLiteral("E_Dorvik"), safety, &stop);
            t.backedUp = clock.elapsed();
            return b;
        });
    t.whole = clock.elapsed();
    Restore_Stage_Hook = nullptr;
    return t;
}

const char *outcomeText(const Backup_Outcome &o)
{
    return o.ok() ? "restored" : o.failure == Backup_Failure::In_Use ? "refused as in use" : "failed";
}

// Stations at work during one restore: the saves a second before it and
// during it, and for each station how often it was held (a step longer
// than 400 ms) and its longest step.
void office(const char *title, const QByteArray &conninfo, int savers, int readSavers, int pauseMs, const QString &file,
            const QString &safety)
{
    // (the codes saved go on from one run to the next: a refused restore keeps them)
    static std::atomic<int> next{10000000};
    std::vector<std::unique_ptr<Station>> stations;
    const int boxes = 20000;
    for (int i = 0; i < savers + readSavers; ++i) {
        const bool reads = i >= savers;
        stations.push_back(std::make_unique<Station>(conninfo, pauseMs, [reads, i](PGconn *c, int n) {
            const QByteArray save = "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (" + QByteArray::number(next++) + ", 'x')";
            if (!reads)
                return failure(c, save);
            const QByteArray read = "SELECT count(*), sum(price) FROM e_dorvik.s_takhlie WHERE code_s = "
                                    + QByteArray::number(1 + (i * 7919 + n * 104729) % boxes);
            QString e;
            for (const QByteArray &sql : {QByteArray("BEGIN"), read, save, QByteArray("COMMIT")})
                if (!(e = failure(c, sql)).isEmpty())
                    break;
            if (!e.isEmpty())
                failure(c, "ROLLBACK");
            return e;
        }));
    }
    QThread::msleep(5000);
    const qint64 from = Station::clock_.elapsed();
    const Timed_Restore t = restore(file, safety);
    const qint64 to = Station::clock_.elapsed();
    QThread::msleep(3000);
    for (auto &s : stations)
        s->end();
    int before = 0, during = 0, maxHolds = 0, errors = 0;
    qint64 longest = 0;
    for (auto &s : stations) {
        int holds = 0;
        for (const Station::Step &step : s->steps()) {
            const qint64 end = step.at + step.took;
            before += end >= from - 5000 && end < from;
            during += end >= from && end < to;
            holds += step.took > 400;
            longest = std::max(longest, step.took);
        }
        maxHolds = std::max(maxHolds, holds);
        errors += int(s->errors().size());
    }
    const double seconds = std::max<qint64>(1, to - from) / 1000.0;
    std::printf("%s: %d stations saving, %d reading then saving: %s after %.2f s%s%s\n"
                "  saves a second before %.1f, during %.1f; each station held at most %d time(s), the longest step %lld ms; "
                "%d statements refused\n",
                title, savers, readSavers, outcomeText(t.outcome), t.whole / 1000.0, t.outcome.ok() ? "" : " -- ",
                t.outcome.ok() ? "" : qPrintable(t.outcome.detail.left(160)), before / 5.0, during / seconds, maxHolds,
                static_cast<long long>(longest), errors);
}

int run(const QString &boxes, const QString &emptyings, int stationCount, int restores)
{
    Bench_Edition edition;
    QElapsedTimer t;
    t.start();
    if (!edition.Start(boxes, emptyings, 6))
        return 1;
    TestDb &db = *edition.db;
    if (!Bench_Edition_Version_Row(db))
        return 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("E_Dorvik.BAK")), safety = dir.filePath(QStringLiteral("safety.BAK"));
    t.restart();
    if (!Backup_Database(QStringLiteral("E_Dorvik"), file).ok())
        return 1;
    std::printf("a backup of the edition: %.2f s\n", t.elapsed() / 1000.0);
    for (DbConn *c : {&Con, &Con_H, &ConH})
        if (QSqlDatabase::contains(c->name))
            QSqlDatabase::database(c->name, false).close();
    Station::clock_.start();

    // Alone: the waits beside the work.
    std::vector<double> held, watched, toDrop, whole, backup;
    for (int i = 0; i < 3; ++i) {
        db.exec(QStringLiteral("CHECKPOINT"));
        const Timed_Restore r = restore(file, safety);
        if (!r.outcome.ok()) {
            std::fprintf(stderr, "restore failed: %s\n", qPrintable(r.outcome.detail));
            return 1;
        }
        held.push_back(r.held);
        backup.push_back(r.backedUp - r.held);
        toDrop.push_back(r.dropped - r.backedUp);
        whole.push_back(r.whole);
    }
    std::printf("alone (median of 3, ms): until the saves are held %.0f | the safety backup, watched %.0f | from the backup "
                "to the drop %.0f | the whole restore %.0f\n",
                median(held), median(backup), median(toDrop), median(whole));

    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5 application_name=charitybox")
                                    .arg(TestDb::pgHost(), QString::number(TestDb::pgPort()), db.databaseName(), TestDb::pgUser(),
                                         TestDb::pgPassword())
                                    .toUtf8();
    const int readSavers = std::max(1, stationCount / 3);
    office("ordinary rates", conninfo, stationCount - readSavers, readSavers, 1000, file, safety);
    office("flat out", conninfo, stationCount - readSavers, readSavers, 0, file, safety);
    office("ordinary rates, saving only", conninfo, stationCount, 0, 1000, file, safety);

    // Readers of two tables in the order opposite to the restore's.
    std::vector<std::unique_ptr<Station>> readers;
    for (int i = 0; i < 20; ++i)
        readers.push_back(std::make_unique<Station>(conninfo, 10, [i](PGconn *c, int n) {
            return failure(c, "SELECT t.id_s_t, t.price, d.name_s FROM e_dorvik.s_takhlie t JOIN e_dorvik.s_dorvik d "
                              "ON d.code_s = t.code_s WHERE t.code_s = "
                                  + QByteArray::number(1 + (i * 7919 + n * 104729) % 20000) + " LIMIT 100");
        }));
    QThread::msleep(2000);
    int through = 0;
    for (int i = 0; i < restores; ++i)
        through += restore(file, safety).outcome.ok();
    for (auto &s : readers)
        s->end();
    int refused = 0, reads = 0;
    QStringList sample;
    for (auto &s : readers) {
        refused += int(s->errors().size());
        reads += int(s->steps().size());
        sample << s->errors().mid(0, 1);
    }
    std::printf("20 stations reading the emptyings with their boxes every 10 ms, %d restores: %d restored, %d of %d reads "
                "refused%s%s\n",
                restores, through, refused, reads, sample.isEmpty() ? "" : ": ", qPrintable(sample.value(0)));
    return refused == 0 && edition.errors == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Bench_Platform();
    QApplication app(argc, argv); // the connection routines build (unshown) windows
    Hooks::EndProgram = [](int) { std::exit(1); };
    return run(Bench_Arg(argc, argv, 1, "20000"), Bench_Arg(argc, argv, 2, "1000000"),
               std::max(2, Bench_Arg(argc, argv, 3, "12").toInt()), std::max(1, Bench_Arg(argc, argv, 4, "8").toInt()));
}
