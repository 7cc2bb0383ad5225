// The chart window over a generated edition (100,000 boxes and 5,000,000
// emptyings by default; scripts/gen-edition.sh): kinds 5 (emptyings) and 7
// (boxes with their finances), the time from picking a grouping to the
// drawn chart (the grouping statement, this station's rows replaced, the
// bars drawn and painted) beside the grouping statement run bare on the
// same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_chart [boxes emptyings]
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/upgrade.h"
#include "reports/gfrmchart.h"
#include "support/testdb.h"
#include "ui/frmerror.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

static double medianMs(int rounds, const std::function<void()> &work)
{
    work(); // warm
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The statement run bare, its rows read to the end.
static int bare(const QString &sql)
{
    QSqlQuery q(Con_H.db());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        std::printf("bare query failed: %s\n", qPrintable(q.lastError().text()));
        return -1;
    }
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < q.record().count(); ++c)
            (void)q.value(c);
        ++rows;
    }
    return rows;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString boxes = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("100000");
    const QString emptyings = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("5000000");
    TestDb db;
    if (!db.ok()) {
        std::printf("no server: %s\n", qPrintable(db.error()));
        return 1;
    }
    MsgRecorder msgs;
    msgs.answer = 6;
    msgs.install();
    if (!db.openConnections()) {
        std::printf("cannot connect\n");
        return 1;
    }
    int errors = 0;
    Hooks::Modal = [&errors](QDialog *d) {
        if (auto *e = qobject_cast<frmError *>(d)) {
            ++errors;
            e->cmdOK_Click();
        }
    };
    Mdl_Update_DataBase(QString());
    MDL_Command_Recordset(Con, QStringLiteral("CREATE TABLE IF NOT EXISTS Chart (Jame bigint NOT NULL, Onvan varchar(50) NOT NULL, "
                                              "Vahed varchar(50) NOT NULL, ID_Sys smallint NOT NULL, CJame int, CDate varchar(10))"),
                          true);
    msgs.clear();

    const QString source = qEnvironmentVariable("CB_SOURCE_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QProcess gen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), TestDb::pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(TestDb::pgPort()));
    env.insert(QStringLiteral("PGUSER"), TestDb::pgUser());
    env.insert(QStringLiteral("PGPASSWORD"), TestDb::pgPassword());
    env.insert(QStringLiteral("PGDATABASE"), db.databaseName());
    gen.setProcessEnvironment(env);
    gen.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer t;
    t.start();
    gen.start(source + QStringLiteral("/scripts/gen-edition.sh"),
              {QStringLiteral("--boxes"), boxes, QStringLiteral("--emptyings"), emptyings});
    if (!gen.waitForFinished(-1) || gen.exitCode() != 0) {
        std::printf("the generator failed\n");
        return 1;
    }
    std::printf("generated %s boxes and %s emptyings in %.0f s\n", qPrintable(boxes), qPrintable(emptyings),
                t.elapsed() / 1000.0);
    // What the emptyings and financial reports leave for the chart when
    // nothing is filtered: every recorded emptying, and per box and
    // collector the count and sum.
    MDL_Command_Recordset(Con_H, QStringLiteral("CREATE VIEW V_tmp_Takhlie AS SELECT * FROM S_Takhlie WHERE BGN > 0"), true);
    MDL_Command_Recordset(Con_H, QStringLiteral("CREATE VIEW V_tmp_Maly AS SELECT T.Code_S, T.Code_ST, count(*) AS C_Price, "
                                                "sum(T.Price) AS Price, S.ID_K_Jazb, S.ID_G_Groh FROM S_Takhlie T "
                                                "JOIN S_Dorvik S ON S.Code_S = T.Code_S WHERE T.BGN > 0 "
                                                "GROUP BY T.Code_S, T.Code_ST, S.ID_K_Jazb, S.ID_G_Groh"), true);
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE"), true);

    ID_Sys = 3;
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
    std::printf("messages %lld, error windows %d\n", qlonglong(msgs.prompts.size()), errors);
    return 0;
}
