// Figures for the first fill of a grid from SQL: MDL_MSH_Fill of 100,000
// and 500,000 rows into a table view, beside the floor, the same statement
// read bare on the same connection (a forward-only query into plain rows
// of values). Prints time (median of the runs) and the memory each one
// holds afterwards and at its peak (resident memory); checks nothing.
// Run under a PostgreSQL server (PG* environment, e.g. pg_virtualenv).
//
//   bench_gridfill [repeats]
#include "bench_memory.h"
#include "core/database.h"
#include "support/testdb.h"
#include "ui/mdlmsh.h"
#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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
        Bench_Plain_Rows plain;
        const Bench_Fill_Figure floor = Bench_Measure_Fill(
            repeats,
            [&] { Bench_Read_Plain_Rows(Con_H.db(), sql, plain); }, [&] { Bench_Plain_Rows().swap(plain); });

        std::unique_ptr<QTableView> view;
        int filled = 0;
        const Bench_Fill_Figure fill = Bench_Measure_Fill(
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
