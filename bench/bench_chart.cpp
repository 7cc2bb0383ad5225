// The chart window over a generated edition (100,000 boxes and 5,000,000
// emptyings by default; scripts/gen-edition.sh): kinds 5 (emptyings) and 7
// (boxes with their finances), the time from picking a grouping to the
// drawn chart (the grouping statement, this station's rows replaced, the
// bars drawn and painted) beside the grouping statement run bare on the
// same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_chart [boxes emptyings]
#include "bench_common.h"
#include "core/edition.h"
#include "core/globals.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_maly.h"
#include "reports/frm_s_g_takhlie.h"
#include "reports/gfrmchart.h"
#include <QApplication>

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    Bench_Edition bench;
    if (!bench.Start(argc, argv))
        return 1;
    MDL_Command_Recordset(Con, QStringLiteral("CREATE TABLE IF NOT EXISTS Chart (Jame bigint NOT NULL, Onvan varchar(50) NOT NULL, "
                                              "Vahed varchar(50) NOT NULL, ID_Sys smallint NOT NULL, CJame int, CDate varchar(10))"),
                          true);
    bench.msgs.clear();
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE"), true);
    // What the emptyings and financial reports leave for the chart when
    // nothing is filtered, made by the windows themselves: every emptying
    // of the current boxes, and the figures per box and collector.
    ID_Sys = 3;
    {
        Frm_S_G_Dorvik boxes;
        Frm_S_G_Takhlie emptyings;
        Frm_S_G_Maly finances;
        if (!boxes.S_Data(0) || !emptyings.S_Data(99) || !finances.S_Data(-1))
            return 1;
    }

    constexpr int rounds = 5;
    std::printf("%-34s %10s %10s %7s %7s\n", "kind, grouping", "chart ms", "bare ms", "ratio", "groups");
    for (int kind : {5, 7}) {
        Chart_Kind = kind;
        Chart_SQL.clear();
        const Chart_Kind_Def def = Chart_Kind_Find(kind);
        GfrmChart f;
        f.resize(1000, 700);
        for (int i = 0; i < def.groupings.size(); ++i) {
            const QString sql = Chart_Select_Sql(def, def.groupings[i], QString());
            const double chart = medianMs(rounds, [&] {
                f.Build_Chart(i);
                (void)f.Chart_Picture();   // painted
            });
            const double plain = medianMs(rounds, [&] { bare(sql); });
            std::printf("%d %-32s %10.1f %10.1f %7.2f %7lld\n", kind, qPrintable(def.groupings[i].caption), chart, plain,
                        plain > 0 ? chart / plain : 0.0, qlonglong(f.Rows().size()));
        }
    }
    std::printf("messages %lld, error windows %d\n", qlonglong(bench.msgs.prompts.size()), bench.errors);
    return 0;
}
