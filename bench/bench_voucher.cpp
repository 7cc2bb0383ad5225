// The accounting voucher over a generated edition (100,000 boxes and
// 5,000,000 emptyings by default; scripts/gen-edition.sh): one year's
// collected emptyings made into the station's voucher view and shown with
// their totals, then sent into the year's accounting database and
// archived, beside a hand-written aggregate of the same lines and the bare
// update on the same connection; and the time to the review window with a
// site's piece beside the built-in voucher's.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_voucher [boxes emptyings]
#include "bench_common.h"
#include "controls/z_date.h"
#include "core/globals.h"
#include "reports/frm_s_sanad.h"
#include "reports/frm_s_ssanad.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTableView>

namespace {

const QString Year_Filter = QStringLiteral(" Where S_Takhlie.BGN = 1  And Date_T BETWEEN '1400/01/01' AND '1400/12/29'");
const QString Reset = QStringLiteral("UPDATE e_dorvik.S_Takhlie SET BGN = 1 WHERE BGN = 3 AND Date_T BETWEEN '1400/01/01' AND '1400/12/29'");

// The filter window with its dates ticked, from `from` to `to`.
void dates(Frm_S_Sanad &f, const char *from, const char *to)
{
    Array_As<QCheckBox>(&f, QStringLiteral("CheBox"), 3)->setChecked(true);
    Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 0)->setText(QString::fromLatin1(from));
    Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 1)->setText(QString::fromLatin1(to));
}
void oneYear(Frm_S_Sanad &f)
{
    dates(f, "1400/01/01", "1400/12/29");
}

// Builds the voucher of the filter window and, when its review window
// opens, runs `act` in it and closes it; the time from the start to the
// review window's showing (0 when it did not open).
double toTheReview(Frm_S_Sanad &f, const std::function<void(Frm_S_SSanad &)> &act)
{
    double ms = 0;
    QElapsedTimer t;
    const auto errorWindows = Hooks::Modal;
    Hooks::Modal = [&](QDialog *d) {
        auto *r = qobject_cast<Frm_S_SSanad *>(d);
        if (!r) {
            errorWindows(d);
            return;
        }
        ms = double(t.nsecsElapsed()) / 1e6;
        act(*r);
        d->reject();
    };
    t.start();
    f.S_Data();
    Hooks::Modal = errorWindows;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    Bench_Edition bench;
    if (!bench.Start(argc, argv))
        return 1;

    // Accounts for the collectors and the institution, and the accounting
    // database of the year 00 (the test fixture's).
    const QString source = qEnvironmentVariable("CB_SOURCE_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QString accounting = Read_Text(source + QStringLiteral("/tests/support/e_qv_93.sql"));
    if (accounting.isEmpty() || !bench.db->exec(accounting.replace(QStringLiteral("e_qv_93"), QStringLiteral("e_qv_00"))))
        return 1;
    const bool set = bench.db->exec(QStringLiteral(
        "UPDATE e_dorvik.S_Setting SET Code_H = '4001', Code_SF = 7, Code_Pr = 7, Code_Hz = 8, "
        "SHarh_Sabt = 'درآمد صندوقها' WHERE ID_SH = 100;"
        "UPDATE e_dorvik.S_Tahsildar SET Code_H = (1000 + Code_ST)::text, Code_SF = '5';"
        "UPDATE e_dorvik.S_Takhlie SET ID_SH = 100 WHERE Date_T BETWEEN '1399/01/01' AND '1401/12/30';"
        "INSERT INTO e_qv_00.hesab SELECT Code_ST, (1000 + Code_ST)::text FROM e_dorvik.S_Tahsildar;"
        "INSERT INTO e_qv_00.hesab VALUES (100000, '4001');"
        "INSERT INTO e_qv_00.h_sarfasl_h VALUES (10);"
        "INSERT INTO e_qv_00.h_sarfasl_hesab SELECT 10, '5', Code_H FROM e_dorvik.S_Tahsildar;"))
                     && bench.db->exec(QStringLiteral("VACUUM ANALYZE e_dorvik.S_Takhlie"));
    if (!set)
        return 1;

    ID_Sys = 7;
    Date_Today = QStringLiteral("1400/12/29");
    const int emptyings = bare(QStringLiteral("SELECT 1 FROM S_Takhlie") + Year_Filter);
    // The floor: the same lines written by hand, each emptying read once.
    const QString aggregate = QStringLiteral(
        "WITH e AS (SELECT code_st, date_t, id_sh, sum(price) AS p FROM e_dorvik.s_takhlie "
        "           WHERE bgn = 1 AND date_t BETWEEN '1400/01/01' AND '1400/12/29' GROUP BY code_st, date_t, id_sh) "
        "SELECT NULL::int, NULL::int, s.sharh_sabt || ' ' || e.date_t, 0, sum(e.p), c.code_sf, c.code_h "
        "  FROM e JOIN e_dorvik.s_tahsildar c ON c.code_st = e.code_st JOIN e_dorvik.s_setting s ON s.id_sh = e.id_sh "
        " GROUP BY c.code_h, c.code_sf, e.date_t, s.sharh_sabt "
        "UNION ALL "
        "SELECT s.code_hz, s.code_pr, s.sharh_sabt || ' ' || e.date_t, sum(e.p), 0, s.code_sf::text, s.code_h "
        "  FROM e JOIN e_dorvik.s_setting s ON s.id_sh = e.id_sh "
        " GROUP BY e.date_t, s.code_h, s.code_sf, s.code_pr, s.code_hz, s.sharh_sabt");
    const QString update = QStringLiteral("UPDATE S_Takhlie SET BGN = 3") + Year_Filter;

    constexpr int rounds = 5;
    // The time to the review window with a site's piece that gives the
    // built-in lines (read under the reading role), beside the built-in
    // voucher's on the same emptyings, the two alternated.
    const QString piece = QStringLiteral("INSERT INTO e_dorvik.S_Costume_MSH VALUES (2, 'S_Takhlie', %1)")
                              .arg(Sql_Text(Frm_S_Sanad::Builtin_Piece(2) + QStringLiteral(" HAVING SUM(S_Takhlie.Price) > 0")));
    // over a day, two months and the year of emptyings
    const struct
    {
        const char *what, *from, *to;
    } spans[] = {{"a day", "1400/01/01", "1400/01/01"},
                 {"two months", "1400/01/01", "1400/02/31"},
                 {"the year", "1400/01/01", "1400/12/29"}};
    for (const auto &span : spans) {
        std::vector<double> plain, site;
        int plainLines = 0, siteLines = 0;
        for (int round = 0; round <= rounds; ++round)
            for (bool withPiece : {false, true}) {
                bench.db->exec(QStringLiteral("DELETE FROM e_dorvik.S_Costume_MSH")
                               + (withPiece ? QStringLiteral(";") + piece : QString()));
                Frm_S_Sanad f;
                dates(f, span.from, span.to);
                const double ms = toTheReview(
                    f, [&](Frm_S_SSanad &r) { (withPiece ? siteLines : plainLines) = r.Grid()->model()->rowCount(); });
                if (ms == 0) {
                    std::printf("the review window did not open%s\n", withPiece ? " with the site's piece" : "");
                    return 1;
                }
                if (round > 0)
                    (withPiece ? site : plain).push_back(ms);
            }
        bench.db->exec(QStringLiteral("DELETE FROM e_dorvik.S_Costume_MSH"));
        std::printf("to the review over %s: %d lines built-in, %d with the site's piece\n", span.what, plainLines, siteLines);
        report("to the review, a site's piece", median(site), median(plain));
        std::fflush(stdout);
    }
    std::vector<double> built, sent, bareRead, bareUpdate;
    int lines = 0;
    for (int round = 0; round <= rounds; ++round) {
        bench.db->exec(Reset + QStringLiteral(";DELETE FROM e_qv_00.sanad_lines;DELETE FROM e_qv_00.sanad_calls"));
        Frm_S_Sanad f;
        oneYear(f);
        double sendMs = 0;
        // The build is timed up to the window's opening: S_Data returns
        // after the send, whose time is taken apart.
        const double total = timedMs([&] {
            toTheReview(f, [&](Frm_S_SSanad &r) {
                lines = r.Grid()->model()->rowCount();
                sendMs = timedMs([&] { r.S_Data(); });
            });
        });
        const int archived = bare(QStringLiteral("SELECT 1 FROM S_Takhlie WHERE BGN = 3 AND Date_T BETWEEN '1400/01/01' AND '1400/12/29'"));
        if (archived < emptyings || bench.db->scalar(QStringLiteral("SELECT count(*) FROM e_qv_00.sanad_calls")).toInt() != 1) {
            std::printf("the voucher was not sent: %d of %d archived, error windows %d\n", archived, emptyings, bench.errors);
            return 1;
        }
        bench.db->exec(Reset);
        const double read = timedMs([&] { bare(aggregate); });
        double upd = timedMs([&] { bare(update); });
        if (round == 0)
            continue;   // warming
        built.push_back(total - sendMs);
        sent.push_back(sendMs);
        bareRead.push_back(read);
        bareUpdate.push_back(upd);
    }
    std::printf("one year: %d emptyings, %d voucher lines\n", emptyings, lines);

    report("voucher view made and shown", median(built), median(bareRead));
    report("sent and archived", median(sent), median(bareUpdate));
    report("together", median(built) + median(sent), median(bareRead) + median(bareUpdate));

    std::printf("error windows: %d\n", bench.errors);
    return bench.errors ? 1 : 0;
}
