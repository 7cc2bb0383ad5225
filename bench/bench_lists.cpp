// The list window over a generated edition (100,000 boxes, 5,000,000
// emptyings by default; scripts/gen-edition.sh): opening the boxes and the
// emptyings lists with a page of 200 and of 5000 rows, and a quick search on
// the box holder's surname, each beside the same statement run bare (its
// rows read, nothing shown) on the same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_lists [boxes emptyings]
#include "bench_common.h"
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

static void report(const char *what, double project, double plain, int rows)
{
    std::printf("%-44s %8.1f ms   bare %8.1f ms   ratio %5.2f   rows %d\n", what, project, plain,
                plain > 0 ? project / plain : 0.0, rows);
}

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    const QString boxes = Bench_Arg(argc, argv, 1, "100000");
    const QString emptyings = Bench_Arg(argc, argv, 2, "5000000");
    Bench_Edition ed;
    if (!ed.Start(boxes, emptyings))
        return 1;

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
    std::printf("errors reported: %d\n", ed.errors + int(ed.msgs.prompts.size()));
    for (const QString &p : ed.msgs.prompts)
        std::printf("  %s\n", qPrintable(p));
    return ed.errors == 0 && ed.msgs.prompts.isEmpty() ? 0 : 1;
}
