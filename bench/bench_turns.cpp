// The emptying-turns window over generated editions (100,000 boxes,
// 5,000,000 emptyings by default, of each shape scripts/gen-edition.sh
// makes): the issue list over this station's overdue view as the overdue
// report makes it, beside the best hand-written statements for the same
// rows; issuing 10,000 turns with their log rows and printing their
// receipts to a PDF file, each beside the bare statements on the same
// connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_turns [boxes emptyings [even|skewed|both]]
#include "bench_common.h"
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_pr.h"
#include "boxes/turns.h"
#include "controls/zgrid.h"
#include "core/globals.h"
#include "core/version.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_tnot.h"
#include "reports/report_hooks.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// The issue list by hand: the current boxes with no pending turn, their
// address, route, due date and last emptying. `figures` gives the join
// that yields A.Date_Max and A.Date_Last per box; `pending` the clause that
// drops the boxes with a pending turn.
static QString Hand_Issue(const QString &figures, const QString &pending)
{
    return QStringLiteral("SELECT S.Code_S, S.Modat, S.Matn, ") + Bench_Address_Column
           + QStringLiteral(", SM.Name_S_M, S.Mobile, S.Tel, ") + Bench_Due_Column
           + QStringLiteral(", A.Date_Max, S.Name_S || ' ' || S.Fame_S, S.Code_S, true, 0 FROM S_Dorvik S "
                            "JOIN AD_Koche K ON K.ID_AKx = S.ID_AKx JOIN AD_Mantaghe M ON M.ID_AM = K.ID_AM "
                            "JOIN S_Mantaghe SM ON SM.ID_S_M = S.ID_S_M ")
           + figures + Bench_Due_Join(QStringLiteral("A.Date_Last"))
           + QStringLiteral("WHERE S.Code_S > -1 AND S.BGN = 1 AND ") + pending;
}

static int Run(const QString &boxes, const QString &emptyings, const QString &shape)
{
    Bench_Edition ed;
    if (!ed.Start(boxes, emptyings, 6, shape))
        return 1;
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE"), true);
    Mdl_Create_User_Opr(); // the operation log, as start-up makes it
    IS_Super = true;
    ID_U_Active = 1;
    Code_U_Active = 100;
    ID_Sys = 7;
    Date_Today = QStringLiteral("1402/06/15");
    Register_Boxes_Forms();

    // This station's overdue view as the overdue-boxes report leaves it
    // over the box report's selection: the current boxes with their last
    // emptying and due date.
    Report_Hooks::Show_Report = [](QWidget *, Report_Request &) {};
    {
        Frm_S_G_Dorvik boxes;
        boxes.S_Data(0);
        Frm_S_G_TNot overdue;
        overdue.S_Data(99);
    }

    constexpr int rounds = 3;
    auto f = std::make_unique<frm_S_Pr>();
    f->setProperty(frm_S_Pr::Mode_Property, true);
    f->Form_Load();
    std::printf("issue list: %d boxes\n", f->Data_Rows());
    const double listMs = medianMs(rounds, [&] { f->SMA(); });
    const QString aggregated = QStringLiteral(
        "LEFT JOIN (SELECT Code_S, max(Date_T) AS Date_Max, max(Date_T) FILTER (WHERE BGN > 0) AS Date_Last "
        "FROM S_Takhlie GROUP BY Code_S) A ON A.Code_S = S.Code_S");
    const QString probed = QStringLiteral(
        "CROSS JOIN LATERAL (SELECT (SELECT T.Date_T FROM S_Takhlie T WHERE T.Code_S = S.Code_S ORDER BY T.Date_T DESC LIMIT 1) "
        "AS Date_Max, (SELECT T.Date_T FROM S_Takhlie T WHERE T.Code_S = S.Code_S AND T.BGN > 0 ORDER BY T.Date_T DESC LIMIT 1) "
        "AS Date_Last OFFSET 0) A");
    const QString notIn = QStringLiteral("S.Code_S NOT IN (SELECT Code_S FROM S_Takhlie WHERE BGN = 0)");
    const QString notExists = QStringLiteral("NOT EXISTS (SELECT 1 FROM S_Takhlie T WHERE T.Code_S = S.Code_S AND T.BGN = 0)");
    int handRows = 0;
    const double handMs = Bench_Floor(rounds,
                                      // NOT EXISTS first: a NOT IN whose list outgrows the
                                      // server's work memory turns quadratic, and only the
                                      // alternatives after the first run under a time limit
                                      {Hand_Issue(aggregated, notExists), Hand_Issue(probed, notExists),
                                       Hand_Issue(aggregated, notIn), Hand_Issue(probed, notIn)},
                                      &handRows);
    std::printf("  (hand-written: %d boxes)\n", handRows);
    report("issue list (fill, ticks, count)", listMs, handMs);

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
    return ed.errors ? 1 : 0;
}

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    return Bench_Each_Shape(argc, argv, [&](const QString &shape) {
        return Run(Bench_Arg(argc, argv, 1, "100000"), Bench_Arg(argc, argv, 2, "5000000"), shape);
    });
}
