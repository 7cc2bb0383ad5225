// The emptyings and financial reports over generated editions (100,000
// boxes and 5,000,000 emptyings by default, of each shape
// scripts/gen-edition.sh makes): the
// emptyings view with each emptying's previous date over about 100,000
// emptyings, and the financial figures of every current box, each made
// from the window's rows and read to its end, beside the best statement
// written by hand for the same rows run bare on the same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_emptyingreports [boxes emptyings [even|skewed|both]]
#include "bench_common.h"
#include "controls/z_date.h"
#include "core/edition.h"
#include "core/globals.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_maly.h"
#include "reports/frm_s_g_takhlie.h"
#include "reports/report_hooks.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <limits>

// The current boxes with a street and a region, codes up to %1.
static const QString Bare_Boxes = QStringLiteral(
    "SELECT S.* FROM S_Dorvik S JOIN AD_Koche K ON K.ID_AKx = S.ID_AKx JOIN AD_Mantaghe M ON M.ID_AM = K.ID_AM "
    "WHERE S.BGN = 1 AND S.Code_S <= %1");

// Each emptying of those boxes with the latest date among the box's
// emptyings numbered before it: one sort and a window over them.
static const QString Bare_Emptyings = QStringLiteral(
    "SELECT T.*, max(T.Date_T) OVER (PARTITION BY T.Code_S ORDER BY T.ID_S_T ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) "
    "AS Last_Date FROM S_Takhlie T WHERE T.ID_S_T > 0 AND T.Code_S IN (SELECT Code_S FROM (%1) B)");

// The figures per box and operation type, summed first and then joined
// with the boxes, their street and region.
static QString Bare_Figures()
{
    return QStringLiteral("SELECT A.*, S.Name_S, S.Fame_S, S.Tel, S.Mobile, S.Date_S, ") + Bench_Address_Column
           + QStringLiteral(" AS ADD_S, S.Radif, S.Pelak, S.ID_G_Groh, S.Jens, ") + Bench_Salutation_Column
           + QStringLiteral(" AS Onvan FROM (SELECT Code_S, SUM(Price) AS S_Price, COUNT(Price) AS C_Price, MIN(Price) AS N_Price, "
                            "MAX(Price) AS X_Price, ROUND(AVG(Price), 0) AS A_Price, MAX(Date_T) AS Date_Max, ID_Noe_T FROM S_Takhlie "
                            "GROUP BY Code_S, ID_Noe_T HAVING MIN(Price) >= 0) A JOIN S_Dorvik S ON S.Code_S = A.Code_S "
                            "JOIN AD_Koche K ON K.ID_AKx = S.ID_AKx JOIN AD_Mantaghe M ON M.ID_AM = K.ID_AM WHERE S.BGN = 1");
}

static int Run(int argc, char **argv, const QString &shape)
{
    Bench_Edition bench;
    if (!bench.Start(Bench_Arg(argc, argv, 1, "100000"), Bench_Arg(argc, argv, 2, "5000000"), 6, shape))
        return 1;
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE"), true);
    ID_Sys = 7;
    Date_Today = QStringLiteral("1402/12/20");
    Report_Hooks::Show_Report = [](QWidget *, Report_Request &) {};
    constexpr int rounds = 5;

    // the box report's selection: the current boxes with codes up to `last`
    auto select = [](long last) {
        Frm_S_G_Dorvik d;
        Array_As<QCheckBox>(&d, QStringLiteral("CheBox"), 0)->setChecked(true);
        Ctl_Set(Array_Item(&d, QStringLiteral("Z_SH"), 0), "z_ID", 0.0);
        Ctl_Set(Array_Item(&d, QStringLiteral("Z_SH"), 1), "z_ID", double(last));
        d.S_Data(0);
    };

    const long few = std::max(1L, Bench_Arg(argc, argv, 1, "100000").toLong() / 50);
    select(few);
    {
        Frm_S_G_Takhlie t;
        int rows = 0;
        const double view = medianMs(rounds, [&] {
            t.S_Data(99);
            rows = bare(QStringLiteral("Select * From V_tmp_Takhlie"));
        });
        int bareRows = 0;
        const double plain = medianMs(rounds, [&] { bareRows = bare(Bare_Emptyings.arg(Bare_Boxes.arg(few))); });
        std::printf("emptyings of the boxes up to %ld: %d rows (bare %d)\n", few, rows, bareRows);
        report("  V_tmp_Takhlie made and read", view, plain);

        // one month of every current box's emptyings: the previous dates of few rows
        select(std::numeric_limits<int>::max());
        Array_As<QCheckBox>(&t, QStringLiteral("CheBox"), 3)->setChecked(true);
        Array_As<Z_Date>(&t, QStringLiteral("Z_Date"), 0)->setText(QStringLiteral("1402/11/01"));
        const double month = medianMs(rounds, [&] {
            t.S_Data(99);
            rows = bare(QStringLiteral("Select * From V_tmp_Takhlie"));
        });
        const QString bareMonth = QStringLiteral(
            "SELECT T.*, (SELECT max(P.Date_T) FROM S_Takhlie P WHERE P.Code_S = T.Code_S AND P.ID_S_T < T.ID_S_T) AS Last_Date "
            "FROM S_Takhlie T WHERE T.ID_S_T > 0 AND T.Date_T BETWEEN '1402/11/01' AND '1402/12/20' "
            "AND T.Code_S IN (SELECT Code_S FROM (%1) B)").arg(Bare_Boxes.arg(std::numeric_limits<int>::max()));
        const double plainMonth = medianMs(rounds, [&] { bareRows = bare(bareMonth); });
        std::printf("emptyings of every current box from 1402/11/01: %d rows (bare %d)\n", rows, bareRows);
        report("  V_tmp_Takhlie made and read", month, plainMonth);
    }
    {
        Frm_S_G_Maly m;
        int rows = 0, bareRows = 0;
        const double view = medianMs(rounds, [&] {
            m.S_Data(99);
            rows = bare(QStringLiteral("Select * From V_tmp_Maly"));
        });
        const double plain = medianMs(rounds, [&] {
            bareRows = bare(Bare_Figures());
        });
        std::printf("financial figures of every current box: %d rows (bare %d)\n", rows, bareRows);
        report("  V_tmp_Maly made and read", view, plain);
        const double chart = medianMs(rounds, [&] {
            m.S_Data(-1);
            rows = bare(QStringLiteral("Select * From V_tmp_Maly"));
        });
        std::printf("its chart form, per box and collector: %d rows in %.1f ms\n", rows, chart);
    }
    std::printf("error windows: %d\n", bench.errors);
    return bench.errors ? 1 : 0;
}

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    return Bench_Each_Shape(argc, argv, [&](const QString &shape) { return Run(argc, argv, shape); });
}
