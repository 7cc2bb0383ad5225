// The emptying-turns window over a generated edition (100,000 boxes,
// 5,000,000 emptyings by default; scripts/gen-edition.sh): the issue list
// over this station's overdue view, and issuing 10,000 turns with their
// log rows and printing their receipts to a PDF file, each beside the bare
// statements on the same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_turns [boxes emptyings]
#include "bench_common.h"
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_pr.h"
#include "boxes/turns.h"
#include "controls/zgrid.h"
#include "core/globals.h"
#include "core/version.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    const QString boxes = Bench_Arg(argc, argv, 1, "100000");
    const QString emptyings = Bench_Arg(argc, argv, 2, "5000000");
    Bench_Edition ed;
    if (!ed.Start(boxes, emptyings))
        return 1;
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE"), true);
    Mdl_Create_User_Opr(); // the operation log, as start-up makes it
    IS_Super = true;
    ID_U_Active = 1;
    Code_U_Active = 100;
    ID_Sys = 7;
    Date_Today = QStringLiteral("1402/06/15");
    Register_Boxes_Forms();

    // This station's overdue view as the overdue-boxes report leaves it:
    // the current boxes with their last emptying and due date.
    MDL_Command_Recordset(
        Con_H,
        QStringLiteral("CREATE TEMP VIEW V_S_Takhlie_Not_7 AS SELECT S.Code_S, DateNext(S.Code_S) AS Date_Next, "
                       "MAX(T.Date_T) AS Date_Max, S.ID_S_M, S.ID_S_N, S.Modat, S.Date_S, S.Date_T, S.Name_S, S.Fame_S, "
                       "S.ID_S_NM, S.Tel, S.Fax, S.Mobile, S.Matn, S.ID_AKx, S.P_ADD, S.ID_SH, S.BGN, S.BGN_Matn, S.ID_U, "
                       "S.Code_Posti, S.ID_S_X1, S.S_SM1, S.Radif, S.Pelak, S.vPelak, S.ID_G_Groh, S.Jens, S.ID_K_Jazb, "
                       "S.Code_SS, Jens(S.Jens) AS Onvan FROM S_Dorvik S LEFT OUTER JOIN S_Takhlie T ON S.Code_S = T.Code_S "
                       "WHERE S.BGN = 1 GROUP BY S.Code_S"),
        true);
    const QString view = QStringLiteral("V_S_Takhlie_Not_7");

    constexpr int rounds = 3;
    auto f = std::make_unique<frm_S_Pr>();
    f->setProperty(frm_S_Pr::Mode_Property, true);
    f->Form_Load();
    std::printf("issue list: %d boxes\n", f->Data_Rows());
    const QString from = QStringLiteral(" FROM ") + view + QStringLiteral(" ST Inner Join S_Mantaghe SM On SM.ID_S_M = ST.ID_S_M ");
    const QString columns = QStringLiteral("SELECT ST.Code_S, Modat, Matn, Get_ADD(ID_AKx,P_ADD,Pelak), Name_S_M, Mobile, Tel, "
                                           "Date_Next, Date_Max, Name_S || ' ' || Fame_S, ST.Code_S, true, 0");
    const double listMs = medianMs(rounds, [&] { f->SMA(); });
    report("issue list (fill, ticks, count)", listMs, medianMs(rounds, [&] {
               bare(columns + from
                    + QStringLiteral("Where NOT EXISTS (Select 1 From S_Takhlie T Where T.Code_S = ST.Code_S AND T.BGN = 0)"));
           }));
    report("  against a hand-written anti-join", listMs, medianMs(rounds, [&] {
               bare(columns + from
                    + QStringLiteral("LEFT JOIN (Select DISTINCT Code_S From S_Takhlie Where BGN = 0) P "
                                     "ON P.Code_S = ST.Code_S Where P.Code_S IS NULL"));
           }));

    // 10,000 of the listed boxes get a turn; the next 10,000 the same
    // statement bare.
    QList<qint64> all;
    for (int r = 1; r < f->MSH()->Rows(); ++r)
        all << f->MSH()->TextMatrix(r, 0).toLongLong();
    if (all.size() < 20000) {
        std::printf("too few boxes to issue for\n");
        return 1;
    }
    const qint64 collector =
        MDL_Find_Data(Con_H, QStringLiteral("Select Min(Code_ST) From S_Tahsildar Where BGN = 1")).toLongLong();
    QElapsedTimer t;
    t.start();
    const Turns_Issued done =
        Turns_Issue(all.mid(0, 10000), Turn_Batch{Date_Today, collector, 1}, QStringLiteral("bench"));
    const double issueMs = double(t.nsecsElapsed()) / 1e6;
    QStringList list;
    for (qint64 b : all.mid(10000, 10000))
        list << QString::number(b);
    t.restart();
    bare(QStringLiteral("INSERT INTO S_Takhlie(Code_S,Price,Date_T,Code_ST,Ghabz,ID_U,ID_SH,BGN,Datetime,ID_Noe_T,"
                        "Code_SS,Matn,Date_Sabt) Select Code_S,0,'1402/06/15',")
         + QString::number(collector)
         + QStringLiteral(",0,100,100,0,localtimestamp(0),1,Null,'','1402/06/15' From S_Dorvik Where Code_S In(")
         + list.join(QLatin1Char(',')) + QStringLiteral(")"));
    report("issue 10,000 turns (with log rows)", issueMs, double(t.nsecsElapsed()) / 1e6);
    std::printf("  (issued %lld, skipped %lld)\n", qlonglong(done.turns.size()), qlonglong(done.skipped.size()));

    // their receipts, the collector's list, to a PDF file
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/turns.pdf");
    Current_Printer().name = Pdf_Printer_Name();
    Hooks::FileDialog = [pdf](const QString &, const QString &, const QString &, bool) { return pdf; };
    Report_Request r = f->Print_Request(done.turns);
    r.direct = true;
    t.restart();
    Mdl_Report_Load(nullptr, r);
    const double printMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    bare(QStringLiteral("Select * From S_Takhlie T Inner Join S_Dorvik S On S.Code_S = T.Code_S "
                        "Inner Join S_Tahsildar C On C.Code_ST = T.Code_ST Where T.BGN = 0 AND T.ID_S_T = ANY(CAST(? AS bigint[]))"),
         {QStringLiteral("{") + Turns_Joined(done.turns) + QStringLiteral("}")});
    report("receipts of 10,000 turns to PDF", printMs, double(t.nsecsElapsed()) / 1e6);
    std::printf("  (%d rows, %d pages, %lld bytes)\n", CRP.Rows, CRP.Pages, qlonglong(QFile(pdf).size()));
    std::printf("messages %lld, error windows %d\n", qlonglong(ed.msgs.prompts.size()), ed.errors);
    return 0;
}
