// The box report over a generated edition (100,000 boxes and 5,000,000
// emptyings by default; scripts/gen-edition.sh): the station's box views
// made from the window's rows and read with each box's last emptying date
// and amount, and layout 1 read and printed to PDF, each beside the same
// work done bare on the same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_boxreport [boxes emptyings]
#include "bench_common.h"
#include "core/edition.h"
#include "core/globals.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/report_hooks.h"
#include "ui/mdlreport.h"
#include "ui/report_engine.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPdfWriter>

// The boxes and their last emptying as one statement, the way the
// selection reads without views.
static const QString Bare_Boxes = QStringLiteral(
    "Select S.*, (Select Max(Date_T) From S_Takhlie Where Code_S = S.Code_S) as Max_Date, "
    "(Select Price From S_Takhlie Where Code_S = S.Code_S Order By Date_T Desc Limit 1) as Max_Price "
    "From S_DORVIK S INNER JOIN AD_Koche ON S.ID_AKx = AD_Koche.ID_AKx INNER JOIN AD_Mantaghe ON "
    "AD_Koche.ID_AM = AD_Mantaghe.ID_AM WHERE (S.Code_S > - 1) And S.BGN = 1 %1");

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    Bench_Edition bench;
    if (!bench.Start(argc, argv))
        return 1;
    // settled as autovacuum keeps a table of long standing: the emptyings'
    // pages all visible, so that index-only reads need not visit them
    MDL_Command_Recordset(Con_H, QStringLiteral("VACUUM ANALYZE"), true);

    const QString home = bench.db->folder();
    Bench_Templates(home);

    ID_Sys = 7;
    Date_Today = QStringLiteral("1402/12/20");
    Report_Request request;
    Report_Hooks::Show_Report = [&request](QWidget *, Report_Request &r) { request = r; };
    constexpr int rounds = 5;
    const QString readView = QStringLiteral("Select * From V_tmp_Dorvik");

    struct Case
    {
        const char *what;
        QString routes;   // the route list row, or nothing
        QString bareFilter;
    };
    const Case cases[] = {
        {"all current boxes", QString(), QString()},
        {"one route", QStringLiteral("17"), QStringLiteral(" And ID_S_M IN (17)")},
    };
    for (const Case &c : cases) {
        Frm_S_G_Dorvik f;
        if (!c.routes.isEmpty()) {
            Array_As<QCheckBox>(&f, QStringLiteral("CheBox"), 20)->setChecked(true);
            Array_As<QLineEdit>(&f, QStringLiteral("TxT"), 11)->setText(c.routes);
        }
        int rows = 0;
        const double viewMs = medianMs(rounds, [&] {
            f.S_Data(0);
            rows = bare(readView);
        });
        const double bareMs = medianMs(rounds, [&] { bare(Bare_Boxes.arg(c.bareFilter)); });
        std::printf("%s: %d boxes\n", c.what, rows);
        report("  box views made and read", viewMs, bareMs);

        // layout 1: its rows read, and printed to PDF
        f.S_Data(1);
        Bench_Report("  layout 1", request, home, rounds);
    }
    std::printf("error windows: %d\n", bench.errors);
    return bench.errors ? 1 : 0;
}
