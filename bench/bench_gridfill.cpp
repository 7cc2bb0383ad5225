// Figures for the first fill of a grid from SQL: MDL_MSH_Fill of 100,000
// and 500,000 rows into a table view, beside the floor, the same statement
// read bare on the same connection (a forward-only query into plain rows
// of values). Prints time (median of the runs) and the memory each one
// holds afterwards and at its peak (heap in use, sampled); checks nothing.
// Run under a PostgreSQL server (PG* environment, e.g. pg_virtualenv).
//
//   bench_gridfill [repeats]
#include "core/database.h"
#include "support/testdb.h"
#include "ui/mdlmsh.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <thread>
#include <vector>

namespace {

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The heap's peak while `work` runs, sampled every millisecond.
class PeakSampler
{
public:
    explicit PeakSampler(size_t base) : base_(base), peak_(base)
    {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                const size_t now = heapInUse();
                if (now > peak_.load())
                    peak_.store(now);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    size_t finish()
    {
        stop_.store(true);
        thread_.join();
        return std::max(peak_.load(), heapInUse()) - base_;
    }

private:
    size_t base_;
    std::atomic<size_t> peak_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Figure
{
    double ms = 0;
    double heldMb = 0, peakMb = 0;
};

// Times `fill` (the result kept until `drop`) `repeats` times; memory from
// one further sampled run.
Figure measure(int repeats, const std::function<void()> &fill, const std::function<void()> &drop)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        drop();
        malloc_trim(0);
        QElapsedTimer t;
        t.start();
        fill();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    drop();
    malloc_trim(0);
    const size_t base = heapInUse();
    PeakSampler sampler(base);
    fill();
    const size_t peak = sampler.finish();
    const size_t held = heapInUse() - base;
    drop();
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], double(held) / 1048576.0, double(peak) / 1048576.0};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    MsgRecorder msgs; // answers the questions of the first attach
    msgs.answer = 6;
    msgs.install();
    TestDb db;
    if (!db.ok() || !db.openConnections()) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(db.error()));
        return 1;
    }
    // A list's shape: the key first, Persian texts, a date, an amount, the row number last.
    db.exec(QStringLiteral(
        "CREATE TABLE e_dorvik.Bench_Grid AS SELECT g AS Code_S, 'امين صندوق شماره ' || g AS Name_S, "
        "'منطقه ' || (g % 12) AS Name_AM, '1401/' || lpad(((g % 12) + 1)::text, 2, '0') || '/15' AS Date_S, "
        "'0913' || lpad(g::text, 7, '0') AS Tel, (g % 97) * 12500.0 AS Price FROM generate_series(1, 500000) g"));
    db.exec(QStringLiteral("VACUUM ANALYZE e_dorvik.Bench_Grid"));

    std::printf("first grid fill (MDL_MSH_Fill into a table view) against the floor (forward-only query into plain rows)\n");
    std::printf("%-8s %-22s %-22s %-7s %-26s %-26s %s\n", "rows", "time: fill (ms)", "floor (ms)", "ratio",
                "held: fill / floor (MB)", "peak: fill / floor (MB)", "ratio held, peak");
    for (int rows : {100000, 500000}) {
        const QString sql = QStringLiteral("SELECT Code_S AS \"كد\", Name_S AS \"نام امين صندوق\", Name_AM AS \"منطقه\", "
                                           "Date_S AS \"تاريخ\", Tel AS \"تلفن\", Price AS \"مبلغ\", "
                                           "row_number() OVER (ORDER BY Code_S) AS \"رديف\" "
                                           "FROM Bench_Grid WHERE Code_S <= %1 ORDER BY Code_S")
                                .arg(rows);
        // the floor: the statement read bare on the same connection
        std::vector<QVector<QVariant>> plain;
        const Figure floor = measure(
            repeats,
            [&] {
                QSqlQuery q(Con_H.db());
                q.setForwardOnly(true);
                q.exec(sql);
                const int n = q.record().count();
                while (q.next()) {
                    QVector<QVariant> row(n);
                    for (int c = 0; c < n; ++c)
                        row[c] = q.value(c);
                    plain.push_back(std::move(row));
                }
            },
            [&] { std::vector<QVector<QVariant>>().swap(plain); });

        std::unique_ptr<QTableView> view;
        int filled = 0;
        const Figure fill = measure(
            repeats,
            [&] {
                view = std::make_unique<QTableView>();
                MDL_MSH_Fill(view.get(), Con_H, sql, true, 5, -1, 1, false);
                filled = view->model()->rowCount();
            },
            [&] { view.reset(); });
        if (filled != rows) {
            std::fprintf(stderr, "the grid holds %d rows, not %d\n", filled, rows);
            return 1;
        }
        std::printf("%-8d %-22.1f %-22.1f %-7.2f %-26s %-26s %.2f, %.2f\n", rows, fill.ms, floor.ms, fill.ms / floor.ms,
                    qPrintable(QStringLiteral("%1 / %2").arg(fill.heldMb, 0, 'f', 1).arg(floor.heldMb, 0, 'f', 1)),
                    qPrintable(QStringLiteral("%1 / %2").arg(fill.peakMb, 0, 'f', 1).arg(floor.peakMb, 0, 'f', 1)),
                    fill.heldMb / floor.heldMb, fill.peakMb / floor.peakMb);
    }
    std::printf("goal: time ratio within 1.30, memory within 1.20\n");
    return 0;
}
