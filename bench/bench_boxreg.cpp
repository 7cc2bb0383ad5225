// The box register over a generated edition (100,000 boxes by default;
// scripts/gen-edition.sh): opening a box, proposing the next code and the
// next row number on a route, the keeper check and a save, each beside the
// same statement run bare on the same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_boxreg [boxes emptyings]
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

static double medianMs(int rounds, const std::function<void()> &work)
{
    work(); // warm
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The statement run bare, its rows read to the end.
static int bare(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(Con_H.db());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        std::printf("bare query failed: %s\n", qPrintable(q.lastError().text()));
        return -1;
    }
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < q.record().count(); ++c)
            (void)q.value(c);
        ++rows;
    }
    return rows;
}

static void report(const char *what, double project, double plain)
{
    std::printf("%-40s %8.2f ms   bare %8.2f ms   ratio %5.2f\n", what, project, plain, plain > 0 ? project / plain : 0.0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString boxes = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("100000");
    const QString emptyings = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("5000000");
    TestDb db;
    if (!db.ok()) {
        std::printf("no server: %s\n", qPrintable(db.error()));
        return 1;
    }
    MsgRecorder msgs;
    msgs.answer = 6;
    msgs.install();
    if (!db.openConnections()) {
        std::printf("cannot connect\n");
        return 1;
    }
    int errors = 0;
    Hooks::Modal = [&errors](QDialog *d) {
        if (auto *e = qobject_cast<frmError *>(d)) {
            ++errors;
            e->cmdOK_Click();
        }
    };
    Mdl_Update_DataBase(QString());
    msgs.clear();

    const QString source = qEnvironmentVariable("CB_SOURCE_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QProcess gen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), TestDb::pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(TestDb::pgPort()));
    env.insert(QStringLiteral("PGUSER"), TestDb::pgUser());
    env.insert(QStringLiteral("PGPASSWORD"), TestDb::pgPassword());
    env.insert(QStringLiteral("PGDATABASE"), db.databaseName());
    gen.setProcessEnvironment(env);
    gen.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer t;
    t.start();
    gen.start(source + QStringLiteral("/scripts/gen-edition.sh"),
              {QStringLiteral("--boxes"), boxes, QStringLiteral("--emptyings"), emptyings});
    if (!gen.waitForFinished(-1) || gen.exitCode() != 0) {
        std::printf("the generator failed\n");
        return 1;
    }
    std::printf("generated %s boxes and %s emptyings in %.0f s\n", qPrintable(boxes), qPrintable(emptyings),
                t.elapsed() / 1000.0);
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
    std::printf("messages %lld, error windows %d\n", qlonglong(msgs.prompts.size()), errors);
    return 0;
}
