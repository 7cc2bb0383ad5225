// The list window over generated editions (100,000 boxes, 5,000,000
// emptyings by default, of each shape scripts/gen-edition.sh makes):
// opening the boxes and the emptyings lists with a page of 200 and of 5000
// rows, each beside the same statement run bare (its rows read, nothing
// shown) on the same connection, a quick search on the box holder's
// surname beside a hand-written statement for the same rows over the name
// index, and the emptyings' largest page (every row) beside the same rows
// read bare and read into plain rows of values, with the memory each takes.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_lists [boxes emptyings [even|skewed|both]]
#include "bench_common.h"
#include "bench_memory.h"
#include "controls/zgrid.h"
#include "core/database.h"
#include "core/errors.h"
#include "ui/frmerror.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/pqlink.h"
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

// The statement read bare straight from the edition connection's libpq
// link, a row at a time as the server sends them, every byte of every value
// read (nothing converted, nothing kept): the least a reader of the rows
// does. Its rows, -1 when it failed.
static volatile unsigned pqSink; // the bytes' sum, kept so that the reads stay
static int barePq(const QString &sql)
{
    PGconn *link = Db_Pq_Link(Con_H);
    if (!link || !PQsendQuery(link, sql.toUtf8().constData()) || !PQsetSingleRowMode(link))
        return -1;
    int rows = 0;
    bool ok = true;
    unsigned sum = 0;
    while (PGresult *r = PQgetResult(link)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE) {
            for (int c = 0, n = PQnfields(r); c < n; ++c) {
                const char *v = PQgetvalue(r, 0, c);
                for (int i = 0, length = PQgetlength(r, 0, c); i < length; ++i)
                    sum += uchar(v[i]);
            }
            ++rows;
        } else if (status != PGRES_TUPLES_OK) {
            ok = false;
        }
        PQclear(r);
    }
    pqSink = sum;
    return ok ? rows : -1;
}

// The boxes list's rows by hand, its first 200 whose holder's name, folded
// as the list folds it, holds the bound pattern: the name index's floor.
static const QString Hand_Name_Search = QStringLiteral(
    "SELECT S.Code_S, left(M.Name_AM || ' - ' || K.Name_AK || CASE WHEN S.P_ADD <> '' THEN ' - ' ELSE '' END || S.P_ADD "
    "|| CASE WHEN S.Pelak = '' THEN '' ELSE ' پلاك ' || S.Pelak END, 110), S.Mobile, S.Tel, "
    "CASE S.Modat WHEN 13 THEN 'نامشخص' ELSE left(S.Modat::text, 5) || 'ماهه' END, N.Name_S_N, R.Name_S_M, "
    "S.Name_S || ' ' || S.Fame_S, S.Code_S, 0 FROM S_Dorvik S JOIN S_Mantaghe R ON R.ID_S_M = S.ID_S_M "
    "JOIN S_Noe N ON N.ID_S_N = S.ID_S_N JOIN G_Groh G ON G.ID_G_Groh = S.ID_G_Groh "
    "LEFT JOIN AD_Koche K ON K.ID_AKx = S.ID_AKx LEFT JOIN AD_Mantaghe M ON M.ID_AM = K.ID_AM "
    "WHERE S.BGN = 1 AND translate(CAST(S.Name_S || ' ' || S.Fame_S AS text), U&'\\064A\\0643', U&'\\06CC\\06A9') LIKE ? "
    "ORDER BY S.Code_S LIMIT 200");

static int Run(const QString &boxes, const QString &emptyings, const QString &shape)
{
    Bench_Edition ed;
    if (!ed.Start(boxes, emptyings, 6, shape))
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
        int handRows = 0;
        report(qPrintable(QStringLiteral("search surname \"%1\", 200 rows").arg(surname)), search,
               medianMs(rounds, [&] { handRows = bare(Hand_Name_Search, c.binds); }), rows);
        std::printf("  (by hand over the name index: %d rows)\n", handRows);
    }
    // The largest page the chooser offers, every row of the emptyings,
    // chosen in a shown window as the user chooses it, until it is laid out
    // and painted (the window then goes back to 200 rows). Its time beside
    // reading the rows (the same statement run bare on the same connection,
    // every value read, nothing kept: the faster of reading through the
    // access layer and reading the libpq link itself), all run by turns so
    // that they meet the same load, and beside reading them into plain rows
    // of values; its memory beside the plain rows'.
    {
        const int allRounds = 5;
        const QString sql = List_Query(*Find_List_Def(2), false, 100000000, QString());
        frm_Z_SH w;
        w.NoeForm = 2;
        w.Form_Load();
        w.show();
        QCoreApplication::processEvents();
        const int all = w.Combox1->findText(QStringLiteral("100000000"));
        int rows = 0, bareRows = 0, pqRows = 0;
        bool numbered = false;
        std::vector<double> pageMs, layerMs, pqMs;
        Bench_Fill_Figure page;
        for (int i = 0; i < allRounds; ++i) {
            layerMs.push_back(Bench_Measure_Fill(1, [&] { bareRows = bare(sql); }, [] {}).ms);
            pqMs.push_back(Bench_Measure_Fill(1, [&] { pqRows = barePq(sql); }, [] {}).ms);
            page = Bench_Measure_Fill(
                1,
                [&] {
                    w.Combox1->setCurrentIndex(all);
                    Q_EMIT w.Combox1->activated(all);
                    QCoreApplication::processEvents();
                    rows = w.MSH->Rows() - 1;
                    const int last = w.MSH->Cols() - 1;
                    numbered = rows > 0 && w.MSH->TextMatrix(1, last) == QLatin1String("1")
                               && w.MSH->TextMatrix(rows, last) == QString::number(rows);
                },
                [&] {
                    w.Combox1->setCurrentIndex(1);
                    Q_EMIT w.Combox1->activated(1);
                    QCoreApplication::processEvents();
                });
            pageMs.push_back(page.ms);
        }
        Bench_Plain_Rows plain;
        const Bench_Fill_Figure floor = Bench_Measure_Fill(
            3, [&] { Bench_Read_Plain_Rows(Con_H.db(), sql, plain); }, [&] { Bench_Plain_Rows().swap(plain); });
        const double pageMedian = median(pageMs), readMedian = std::min(median(layerMs), median(pqMs));
        std::printf("emptyings list, page of 100000000: %d rows, %s (read bare: %d, from the link: %d)\n", rows,
                    numbered ? "numbered 1..n" : "NOT numbered 1..n", bareRows, pqRows);
        std::printf("  time %9.1f ms   reading the rows %9.1f ms   ratio %5.2f   into plain rows %9.1f ms   ratio %5.2f\n",
                    pageMedian, readMedian, pageMedian / readMedian, floor.ms, pageMedian / floor.ms);
        std::printf("  reading through the access layer %9.1f ms, from the link %9.1f ms\n", median(layerMs),
                    median(pqMs));
        std::printf("  each round: page / through the access layer / from the link");
        for (int i = 0; i < allRounds; ++i)
            std::printf("  %.0f / %.0f / %.0f", pageMs[size_t(i)], layerMs[size_t(i)], pqMs[size_t(i)]);
        std::printf(" ms\n");
        std::printf("  memory held %7.1f MB   plain rows %7.1f MB   ratio %5.2f\n", page.heldMb, floor.heldMb,
                    page.heldMb / floor.heldMb);
        std::printf("  memory peak %7.1f MB   plain rows %7.1f MB   ratio %5.2f\n", page.peakMb, floor.peakMb,
                    page.peakMb / floor.peakMb);
        std::printf("  goal: time within 1.5 of reading the rows, memory within 1.2 of plain rows\n");
        std::fflush(stdout);
    }
    std::printf("errors reported: %d\n", ed.errors + int(ed.msgs.prompts.size()));
    for (const QString &p : ed.msgs.prompts)
        std::printf("  %s\n", qPrintable(p));
    return ed.errors == 0 && ed.msgs.prompts.isEmpty() ? 0 : 1;
}

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    return Bench_Each_Shape(argc, argv, [&](const QString &shape) {
        return Run(Bench_Arg(argc, argv, 1, "100000"), Bench_Arg(argc, argv, 2, "5000000"), shape);
    });
}
