// The emptying window over a generated edition (100,000 boxes, 5,000,000
// emptyings by default; scripts/gen-edition.sh), on both data shapes unless
// the third argument names one: the box's statistics, the one-month check
// and a save of a new emptying, each beside the same statements run bare on
// the same connection; then the writes of one emptying (insert, amount
// change, delete) beside the same statements with the triggers that keep
// the derived tables (the box figures and the sums) switched off.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_emptying [boxes emptyings [even|skewed|both]]
#include "bench_common.h"
#include "boxes/frm_s_takhlie.h"
#include "boxes/takhlie_lookup.h"
#include "controls/z_date.h"
#include "controls/z_price.h"
#include "controls/z_select.h"
#include "core/globals.h"
#include <QApplication>

struct Write_Times
{
    std::vector<double> insert, change, remove;
};

// One emptying of box `code` written `rounds` times (after a warming
// round): inserted, its amount changed, deleted; each statement's time.
static Write_Times writes(int rounds, qlonglong code, qlonglong collector, int &receipt)
{
    Write_Times w;
    for (int i = 0; i <= rounds; ++i) {
        QSqlQuery q(Con_H.db());
        q.prepare(QStringLiteral("INSERT INTO S_Takhlie (Code_S, Price, Date_T, Code_ST, Code_SS, Matn, ID_Noe_T, Ghabz, "
                                 "Date_Sabt, ID_U, BGN, ID_SH) VALUES (?, 50000, '1402/06/15', ?, 0, '', 1, ?, '1402/06/15', "
                                 "100, 1, 100) RETURNING ID_S_T"));
        for (const QVariant &v : QVariantList{code, collector, ++receipt})
            q.addBindValue(v);
        const double in = timedMs([&] { q.exec() && q.next(); });
        const QVariant id = q.value(0);
        const double ch = timedMs([&] { bare(QStringLiteral("UPDATE S_Takhlie SET Price = Price + 1000 WHERE ID_S_T = ?"), {id}); });
        const double de = timedMs([&] { bare(QStringLiteral("DELETE FROM S_Takhlie WHERE ID_S_T = ?"), {id}); });
        if (i > 0) {
            w.insert.push_back(in);
            w.change.push_back(ch);
            w.remove.push_back(de);
        }
    }
    return w;
}

static int run(const QString &boxes, const QString &emptyings, const QString &shape)
{
    Bench_Edition ed;
    if (!ed.Start(boxes, emptyings, 6, shape))
        return 1;
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE S_Takhlie"), true);
    IS_Super = true;
    ID_U_Active = 1;
    Date_Today = QStringLiteral("1402/06/15");

    constexpr int rounds = 15;
    // a current box of the data set that has emptyings (in the skewed shape
    // some boxes have none)
    const qlonglong code =
        MDL_Find_Data(Con_H, QStringLiteral("Select Min(Code_S) From S_Takhlie Where Code_S >= 4321")).toLongLong();
    const qlonglong collector = 7;
    std::printf("box %lld: %s emptyings\n", code,
                qPrintable(MDL_Find_Data(Con_H, QStringLiteral("Select Count(*) From S_Takhlie Where Code_S = ?"), {code}).toString()));

    Frm_S_Takhlie f;
    f.Box()->Set_z_ID(double(code));
    report("statistics of a box", medianMs(rounds, [&] { f.Load_Box_Stats(); }), medianMs(rounds, [&] {
               bare(QStringLiteral("Select Code_SS From S_Dorvik Where Code_S = ?"), {code});
               bare(QStringLiteral("Select Max(Date_T),0,Sum(Price),Max(Price),Sum(Price)/Count(Price),Min(Price) "
                                   "From S_Takhlie Where BGN > 0 AND Code_S = ?"),
                    {code});
               bare(QStringLiteral("Select Price From S_Takhlie Where BGN > 0 AND Code_S = ? Order By Date_T Desc, ID_S_T Desc Limit 1"),
                    {code});
           }));
    std::printf("  (latest %s, sum %s, average %s)\n", qPrintable(f.Stat(0)), qPrintable(f.Stat(2)), qPrintable(f.Stat(4)));

    QString found;
    report("one-month check", medianMs(rounds, [&] { found = Frm_S_Takhlie::Emptied_Within_Month(code, Date_Today); }),
           medianMs(rounds, [&] {
               bare(QStringLiteral("Select Date_T From S_Takhlie Where Code_S = ? And Date_T > ? Limit 1"),
                    {code, QStringLiteral("1402/05/15")});
           }));
    std::printf("  (found \"%s\")\n", qPrintable(found));

    // A save of a new emptying: the checks, the one-month question
    // (answered Yes), the row with the serial and the log in one
    // transaction, the next receipt number; the window refilled each round.
    std::vector<double> saves;
    int receipt = 900000;
    for (int i = 0; i <= rounds; ++i) {
        f.cmdCancel_Click();
        f.cmdNew_Click();
        f.Box()->Set_z_ID(double(code));
        f.Type()->set_z_ID(1);
        f.Amount()->Set_Price(50000 + i);
        f.Set_TxT_Text(Frm_S_Takhlie::T_Receipt, QString::number(++receipt));
        f.Set_TxT_Text(Frm_S_Takhlie::T_Serial, QString::number(1000 + i));
        f.Collector()->Set_z_ID(double(collector));
        QElapsedTimer s;
        s.start();
        f.cmdSave_Click();
        if (i > 0)
            saves.push_back(double(s.nsecsElapsed()) / 1e6);
    }
    std::sort(saves.begin(), saves.end());
    // the floor: the same insert without the derived tables' work
    Bench_Derived_Triggers(false);
    const double plainSave = medianMs(rounds, [&] {
               QSqlQuery q(Con_H.db());
               q.prepare(QStringLiteral("INSERT INTO S_Takhlie (Code_S, Price, Date_T, Code_ST, Code_SS, Matn, ID_Noe_T, Ghabz, "
                                        "Date_Sabt, ID_U, BGN, ID_SH) VALUES (?, 50000, ?, ?, 0, '', 1, ?, ?, 100, 1, 100)"));
               for (const QVariant &v : QVariantList{code, Date_Today, collector, ++receipt, Date_Today})
                   q.addBindValue(v);
               q.exec();
           });
    Bench_Derived_Triggers(true);
    report("save a new emptying", saves[saves.size() / 2], plainSave);
    std::printf("stored %s of %d saves; messages %lld, error windows %d\n",
                qPrintable(MDL_Find_Data(Con_H, QStringLiteral("Select Count(*) From S_Takhlie Where Ghabz Between 900001 And 900016")).toString()),
                rounds + 1, qlonglong(ed.msgs.prompts.size()), ed.errors);

    // One emptying written with the derived tables kept, then with their
    // triggers off (the floor). Each round deletes what it inserted, so the
    // derived tables stay right while their triggers are off.
    const Write_Times kept = writes(rounds, code, collector, receipt);
    Bench_Derived_Triggers(false);
    const Write_Times plain = writes(rounds, code, collector, receipt);
    Bench_Derived_Triggers(true);
    std::printf("writes of one emptying of box %lld (%s boxes), against the same statement without the derived tables:\n", code,
                qPrintable(boxes));
    report("  insert", median(kept.insert), median(plain.insert));
    report("  amount change", median(kept.change), median(plain.change));
    report("  delete", median(kept.remove), median(plain.remove));
    return ed.errors == 0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    return Bench_Main(argc, argv, run);
}
