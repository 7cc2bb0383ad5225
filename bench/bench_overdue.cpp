// The overdue-boxes report over generated editions (100,000 boxes and
// 5,000,000 emptyings by default, of each shape scripts/gen-edition.sh
// makes): its two views made from the window's rows over the box report's
// selection and the report's view read, beside the best hand-written
// statements for the same rows (the emptyings aggregated once, or probed
// once per box); layout 1 read and printed to PDF.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_overdue [boxes emptyings [even|skewed|both]]
#include "bench_common.h"
#include "core/globals.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_tnot.h"
#include "reports/report_hooks.h"
#include <QApplication>
#include <QCheckBox>

// The current boxes with their address, due date, last emptying and largest
// amount, by hand: `figures` joins the emptyings' figures as A.
static QString Hand_Boxes(const QString &figures, const QString &filter)
{
    return QStringLiteral("Select * From (Select S.*, ") + Bench_Due_Column
           + QStringLiteral(" as Date_Next, A.Date_Max, A.Price_Sum, ") + Bench_Salutation_Column
           + QStringLiteral(" as Onvan From S_DORVIK S INNER JOIN AD_Koche K ON S.ID_AKx = K.ID_AKx "
                            "INNER JOIN AD_Mantaghe M ON K.ID_AM = M.ID_AM ")
           + figures + Bench_Due_Join(QStringLiteral("A.Date_Last"))
           + QStringLiteral("Where S.Code_S > -1 And S.BGN = 1) X Where true ") + filter;
}

// The emptyings aggregated once and joined.
static QString Hand_Aggregated(const QString &filter)
{
    return Hand_Boxes(QStringLiteral("LEFT JOIN (Select Code_S, Max(Date_T) as Date_Max, Max(Date_T) Filter (Where BGN > 0) as Date_Last, "
                                     "Max(Price) as Price_Sum From S_Takhlie Group By Code_S) A ON A.Code_S = S.Code_S"),
                      filter);
}

// Each figure probed once per box.
static QString Hand_Probed(const QString &filter)
{
    return Hand_Boxes(QStringLiteral("CROSS JOIN LATERAL (Select "
                                     "(Select T.Date_T From S_Takhlie T Where T.Code_S = S.Code_S Order By T.Date_T Desc Limit 1) as Date_Max, "
                                     "(Select T.Date_T From S_Takhlie T Where T.Code_S = S.Code_S And T.BGN > 0 Order By T.Date_T Desc Limit 1) "
                                     "as Date_Last, (Select Max(T.Price) From S_Takhlie T Where T.Code_S = S.Code_S) as Price_Sum Offset 0) A"),
                      filter);
}

static int Run(const QString &boxes, const QString &emptyings, const QString &shape)
{
    Bench_Edition bench;
    if (!bench.Start(boxes, emptyings, 6, shape))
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
        const char *handFilter;  // on the hand-written statements' rows
    };
    const Case cases[] = {
        {"all current boxes", -1, ""},
        {"due by today", 1, " And Date_Next Between '1387/01/01' And '1402/12/20'"},
        {"never emptied", 2, " And Date_Max Is Null"},
    };
    for (const Case &c : cases) {
        Frm_S_G_TNot f;
        if (c.row >= 0)
            Array_As<QCheckBox>(&f, QStringLiteral("CheBox"), c.row)->setChecked(true);
        int rows = 0;
        const double viewMs = medianMs(rounds, [&] {
            f.S_Data(99);
            rows = bare(QStringLiteral("Select * From V_S_Takhlie_Not"));
        });
        int handRows = 0;
        const QString filter = QLatin1String(c.handFilter);
        const double handMs = Bench_Floor(rounds, {Hand_Aggregated(filter), Hand_Probed(filter)}, &handRows);
        std::printf("%s: %d boxes (hand-written %d)\n", c.what, rows, handRows);
        report("  views made, the report's read", viewMs, handMs);
    }

    // layout 1 of the boxes due by today: its rows read, and printed to PDF
    Frm_S_G_TNot f;
    Array_As<QCheckBox>(&f, QStringLiteral("CheBox"), 1)->setChecked(true);
    f.S_Data(0);
    Bench_Report("layout 1, due by today", request, home, rounds);
    std::printf("error windows: %d\n", bench.errors);
    return bench.errors ? 1 : 0;
}

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    return Bench_Each_Shape(argc, argv, [&](const QString &shape) {
        return Run(Bench_Arg(argc, argv, 1, "100000"), Bench_Arg(argc, argv, 2, "5000000"), shape);
    });
}
