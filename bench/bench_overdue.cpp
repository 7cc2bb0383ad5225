// The overdue-boxes report over a generated edition (100,000 boxes and
// 5,000,000 emptyings by default; scripts/gen-edition.sh): its two views
// made from the window's rows over the box report's selection and read, beside
// the best hand-written statement for the same rows and beside the same
// result grouped over the emptyings' join; layout 1 read and printed to PDF.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_overdue [boxes emptyings]
#include "bench_common.h"
#include "core/globals.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_tnot.h"
#include "reports/report_hooks.h"
#include <QApplication>
#include <QCheckBox>

// The box report's current boxes with their due date, last emptying and
// largest amount: the emptyings aggregated once per box and joined.
static const QString Hand_Written = QStringLiteral(
    "Select * From (Select S.*, DateNext(S.Code_S) as Date_Next, A.Date_Max, A.Price_Sum, Jens(S.Jens) as Onvan "
    "From S_DORVIK S INNER JOIN AD_Koche K ON S.ID_AKx = K.ID_AKx INNER JOIN AD_Mantaghe M ON K.ID_AM = M.ID_AM "
    "LEFT JOIN (Select Code_S, Max(Date_T) as Date_Max, Max(Price) as Price_Sum From S_Takhlie Group By Code_S) A "
    "ON A.Code_S = S.Code_S Where S.Code_S > -1 And S.BGN = 1) X Where true %1");

// The same rows grouped over the join of the boxes with all their emptyings.
static const QString Grouped = QStringLiteral(
    "Select S.Code_S, DateNext(S.Code_S) AS Date_Next, MAX(T.Date_T) AS Date_Max, MAX(T.Price) AS Price_Sum, S.ID_S_M, "
    "S.ID_S_N, S.Modat, S.Date_S, S.Date_T, S.Name_S, S.Fame_S, S.ID_S_NM, S.Tel, S.Fax, S.Mobile, S.Matn, S.ID_AKx, "
    "S.P_ADD, S.ID_SH, S.BGN, S.BGN_Matn, S.ID_U, S.Code_Posti, S.ID_S_X1, S.S_SM1, S.Radif, S.Pelak, S.vPelak, "
    "S.ID_G_Groh, S.Jens, S.ID_K_Jazb, S.Code_SS, Jens(S.Jens) as Onvan From %1 S LEFT OUTER JOIN S_Takhlie T ON "
    "S.Code_S = T.Code_S GROUP BY S.Code_S, DateNext(S.Code_S), S.ID_S_M, S.ID_S_N, S.Modat, S.Date_S, S.Date_T, "
    "S.Name_S, S.Fame_S, S.ID_S_NM, S.Tel, S.Fax, S.Mobile, S.Matn, S.ID_AKx, S.P_ADD, S.ID_SH, S.BGN, S.BGN_Matn, "
    "S.ID_U, S.Code_Posti, S.ID_S_X1, S.S_SM1, S.Radif, S.Pelak, S.vPelak, S.ID_G_Groh, S.Jens, S.ID_K_Jazb, S.Code_SS "
    "Having S.Code_S > -1 %2");

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    Bench_Edition bench;
    if (!bench.Start(argc, argv))
        return 1;
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE"), true);

    const QString home = bench.db->folder();
    Bench_Templates(home);

    ID_Sys = 7;
    Date_Today = QStringLiteral("1402/12/20");
    Report_Request request;
    Report_Hooks::Show_Report = [&request](QWidget *, Report_Request &r) { request = r; };
    constexpr int rounds = 3;
    {
        Frm_S_G_Dorvik boxes;
        boxes.S_Data(0);
    }

    struct Case
    {
        const char *what;
        int row;                 // the row ticked, -1 none
        const char *handFilter;  // on the hand-written statement's rows
        const char *grouped;     // the grouped statement's HAVING
    };
    const Case cases[] = {
        {"all current boxes", -1, "", ""},
        {"due by today", 1, " And Date_Next Between '1387/01/01' And '1402/12/20'",
         " And DateNext(S.Code_S) Between '1387/01/01' And '1402/12/20'"},
        {"never emptied", 2, " And Date_Max Is Null", " And MAX(T.Date_T) Is null"},
    };
    for (const Case &c : cases) {
        Frm_S_G_TNot f;
        if (c.row >= 0)
            Array_As<QCheckBox>(&f, QStringLiteral("CheBox"), c.row)->setChecked(true);
        int rows = 0;
        const double viewMs = medianMs(rounds, [&] {
            f.S_Data(99);
            rows = bare(QStringLiteral("Select * From ") + Frm_S_G_TNot::Station_View());
        });
        int handRows = 0;
        const double handMs = medianMs(rounds, [&] { handRows = bare(Hand_Written.arg(QLatin1String(c.handFilter))); });
        std::printf("%s: %d boxes (hand-written %d)\n", c.what, rows, handRows);
        report("  views made, the station's read", viewMs, handMs);
        report("  grouped over the join, read", medianMs(1, [&] {
                   bare(Grouped.arg(Frm_S_G_Dorvik::View_Name(), QLatin1String(c.grouped)));
               }), handMs);
    }

    // layout 1 of the boxes due by today: its rows read, and printed to PDF
    Frm_S_G_TNot f;
    Array_As<QCheckBox>(&f, QStringLiteral("CheBox"), 1)->setChecked(true);
    f.S_Data(0);
    Bench_Report("layout 1, due by today", request, home, rounds);
    std::printf("error windows: %d\n", bench.errors);
    return bench.errors ? 1 : 0;
}
