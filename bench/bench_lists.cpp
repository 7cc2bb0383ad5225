// The list window over a generated edition (100,000 boxes, 5,000,000
// emptyings by default; scripts/gen-edition.sh): opening the boxes and the
// emptyings lists with a page of 200 and of 5000 rows, and a quick search on
// the box holder's surname, each beside the same statement run bare (its
// rows read, nothing shown) on the same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_lists [boxes emptyings]
#include "controls/zgrid.h"
#include "core/database.h"
#include "core/errors.h"
#include "ui/frmerror.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/upgrade.h"
#include "lists/frm_z_sh.h"
#include "support/testdb.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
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

// The statement read to its end, every value touched.
static int bare(const QString &sql, const QVariantList &binds)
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

static void report(const char *what, double project, double plain, int rows)
{
    std::printf("%-44s %8.1f ms   bare %8.1f ms   ratio %5.2f   rows %d\n", what, project, plain,
                plain > 0 ? project / plain : 0.0, rows);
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
    msgs.clear();

    // the data set, made by the project's generator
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

    IS_Super = true;
    constexpr int rounds = 7;
    for (long kind : {1L, 2L}) {
        const char *name = kind == 1 ? "boxes" : "emptyings";
        // opening: the window, its first query (200 rows), the layout
        int rows = 0;
        const double open = medianMs(rounds, [&] {
            frm_Z_SH w;
            w.NoeForm = kind;
            w.Form_Load();
            rows = w.MSH->Rows() - 1;
        });
        const QString sql200 = List_Query(*Find_List_Def(kind), false, 200, QString());
        report(qPrintable(QStringLiteral("open %1 list, 200 rows").arg(QLatin1String(name))), open,
               medianMs(rounds, [&] { bare(sql200, {}); }), rows);
        // the same page queried again in the open window (Find, Enter)
        frm_Z_SH w;
        w.NoeForm = kind;
        w.Form_Load();
        const double again = medianMs(rounds, [&] {
            w.SMA(false);
            rows = w.MSH->Rows() - 1;
        });
        report(qPrintable(QStringLiteral("%1 list queried again, 200 rows").arg(QLatin1String(name))), again,
               medianMs(rounds, [&] { bare(sql200, {}); }), rows);
        // a page of 5000 on an open window
        w.Top_Select = 5000;
        const double page = medianMs(rounds, [&] {
            w.SMA(false);
            rows = w.MSH->Rows() - 1;
        });
        const QString sql5000 = List_Query(*Find_List_Def(kind), false, 5000, QString());
        report(qPrintable(QStringLiteral("%1 list, page of 5000").arg(QLatin1String(name))), page,
               medianMs(rounds, [&] { bare(sql5000, {}); }), rows);
    }

    // quick search on the holder's surname, typed with the Persian yeh
    for (const QString &surname : {QStringLiteral("یزدانی"), QStringLiteral("نيكنام 5")}) {
        frm_Z_SH w;
        w.NoeForm = 1;
        w.Form_Load();
        w.Combox0->setCurrentIndex(w.Combox0->findText(QStringLiteral("نام امين صندوق")));
        w.TxT0->setText(surname);
        int rows = 0;
        const double search = medianMs(rounds, [&] {
            w.cmdFind_Click();
            rows = w.MSH->Rows() - 1;
        });
        const Sql_Cond c = Quick_Search_Condition(w.Fild_List[w.Combox0->currentIndex()], surname);
        const QString sql = List_Query(*Find_List_Def(1), false, 200, c.text);
        report(qPrintable(QStringLiteral("search surname \"%1\", 200 rows").arg(surname)), search,
               medianMs(rounds, [&] { bare(sql, c.binds); }), rows);
    }
    // the largest page the chooser offers, on the emptyings: once each
    {
        frm_Z_SH w;
        w.NoeForm = 2;
        w.Form_Load();
        w.Top_Select = 100000000;
        QElapsedTimer all;
        all.start();
        w.SMA(false);
        const double project = double(all.nsecsElapsed()) / 1e6;
        const int rows = w.MSH->Rows() - 1;
        const QString sql = List_Query(*Find_List_Def(2), false, 100000000, QString());
        all.restart();
        bare(sql, {});
        report("emptyings list, page of 100000000", project, double(all.nsecsElapsed()) / 1e6, rows);
    }
    std::printf("errors reported: %d\n", errors + int(msgs.prompts.size()));
    for (const QString &p : msgs.prompts)
        std::printf("  %s\n", qPrintable(p));
    return errors == 0 && msgs.prompts.isEmpty() ? 0 : 1;
}
