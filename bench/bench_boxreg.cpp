// The box register over a generated edition (100,000 boxes by default;
// scripts/gen-edition.sh): opening a box, proposing the next code and the
// next row number on a route, the keeper check and a save, each beside the
// same statement run bare on the same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_boxreg [boxes emptyings]
#include "bench_common.h"
#include "boxes/frm_s_dorvik.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/upgrade.h"
#include "lists/frm_z_sh.h"
#include "support/testdb.h"
#include "ui/frmerror.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    const QString boxes = Bench_Arg(argc, argv, 1, "100000");
    const QString emptyings = Bench_Arg(argc, argv, 2, "5000000");
    Bench_Edition ed;
    if (!ed.Start(boxes, emptyings))
        return 1;
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE S_Dorvik"), true);

    constexpr int rounds = 9;
    const qlonglong code = 4321;   // a current box of the data set
    const QString row = QStringLiteral("Select * from S_Dorvik Where Code_S = ?");

    report("open a box (window, lookups)", medianMs(rounds, [&] {
               Sel_Code_S = code;
               Frm_S_Dorvik f;
           }),
           medianMs(rounds, [&] { bare(row, {code}); }));

    Frm_S_Dorvik f;   // a new box
    report("propose the next code", medianMs(rounds, [&] {
               f.cmdCancel_Click();
               f.cmdNew_Click();
           }),
           medianMs(rounds, [&] { bare(QStringLiteral("Select NewCode(Max(Code_S)) From S_Dorvik Where BGN = 1 And Code_S < ?"), {10000000}); }));

    const QVariant route = MDL_Find_Data(Con_H, QStringLiteral("Select ID_S_M From S_Dorvik Where Code_S = ?"), {code});
    Ctl_Set(f.Item(QStringLiteral("Z_Select"), 0), "z_ID", route);
    report("propose the next row on a route", medianMs(rounds, [&] {
               f.Set_TxT_Text(9, QString());
               f.Route_Entered();
           }),
           medianMs(rounds, [&] {
               bare(QStringLiteral("Select NewCode(Max(Radif)) From S_Dorvik Where ID_S_M = ?"), {route});
           }));

    QVariant name, surname, tel, mobile, o5;
    name = MDL_Find_DualData(Con_H, QStringLiteral("Select Name_S, Fame_S, Tel, Mobile From S_Dorvik Where Code_S = ?"),
                             surname, tel, mobile, o5, o5, {code});
    int found = 0;
    report("keeper check (name, tel, mobile)", medianMs(rounds, [&] {
               found = int(Frm_S_Dorvik::Same_Keeper(0, name.toString(), surname.toString(), tel.toString(),
                                                     mobile.toString()).size());
           }),
           medianMs(rounds, [&] {
               bare(QStringLiteral("Select Code_S, Name_S, Fame_S, Tel, Mobile From S_Dorvik Where Code_S <> ? And "
                                   "(fold_yk(Ltrim(Rtrim(Name_S)) || ' ' || Ltrim(Rtrim(Fame_S))) = fold_yk(?) Or Tel = ? "
                                   "Or Mobile = ?) Order By Code_S Limit 31"),
                    {0, name.toString().trimmed() + QLatin1Char(' ') + surname.toString().trimmed(), tel, mobile});
           }));
    std::printf("  (%d boxes named in the question)\n", found);

    // A save: the checks, the keeper question (answered Yes), the write
    // under the code lock and the log; the window opened before each round.
    std::vector<double> saves;
    for (int i = 0; i <= rounds; ++i) {
        Sel_Code_S = code;
        Frm_S_Dorvik box;
        box.Set_TxT_Text(8, QStringLiteral("بازديد %1").arg(i));
        QElapsedTimer s;
        s.start();
        box.cmdSave_Click();
        if (i > 0)
            saves.push_back(double(s.nsecsElapsed()) / 1e6);
    }
    std::sort(saves.begin(), saves.end());
    int n = 0;
    report("save a box", saves[saves.size() / 2], medianMs(rounds, [&] {
               QSqlQuery q(Con_H.db());
               q.prepare(QStringLiteral("UPDATE S_Dorvik SET Matn = ? WHERE Code_S = ?"));
               q.addBindValue(QStringLiteral("بازديد %1").arg(n++));
               q.addBindValue(code);
               q.exec();
           }));
    std::printf("messages %lld, error windows %d\n", qlonglong(ed.msgs.prompts.size()), ed.errors);
    return 0;
}
