// The group composer over a generated edition (50,000 box holders by
// default; scripts/gen-edition.sh): opening the window over the recipients
// view (counters and grid) and queueing a message to every recipient,
// beside a bare INSERT ... SELECT that fills the same placeholders of the
// same rows on the same connection.
//
// Run under a throw-away server:  pg_virtualenv -t ./bench_smsqueue [boxes]
#include "bench_common.h"
#include "core/globals.h"
#include "sms/frm_sms.h"
#include "sms/sms_recipients.h"
#include <QApplication>
#include <QProgressBar>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Milliseconds since `t` started, kept fractional by reading its nanosecond count.
static double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

int main(int argc, char **argv)
{
    // Any platform already chosen in the environment is kept, otherwise offscreen, so the window
    // can be shown without a display; it has to be set before the QApplication is built.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString boxes = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("50000");
    Bench_Edition bench;
    // The box count comes from the first argument (50,000 by default); the edition gets 10,000
    // emptyings.
    if (!bench.Start(boxes, QStringLiteral("10000")))
        return 1;
    // Refreshes the planner's statistics after the generated fill, so the timed statements are
    // planned against the real row counts.
    MDL_Command_Recordset(Con_H, QStringLiteral("ANALYZE"), true);
    MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO SMS_Noe (ID_S_SMS, Name_S_SMS) VALUES (2, 'اطلاعيه') "
                                                "ON CONFLICT DO NOTHING"), true);

    ID_Sys = 3;
    IS_Super = true;
    Date_Today = QStringLiteral("1402/05/07");
    // The box report's view over every box.
    SMS_Build_View(QStringLiteral(" As Select Code_S,Code_S as Code_SS,Mobile,Name_S || ' ' || Fame_S As Name_S,Tel,"
                                  "Get_Add(S_DORVIK.ID_AKx,P_ADD,Pelak) as P_ADD,jens(Jens) as Onvan From S_DORVIK "
                                  "INNER JOIN AD_Koche ON S_DORVIK.ID_AKx = AD_Koche.ID_AKx "
                                  "INNER JOIN AD_Mantaghe ON AD_Koche.ID_AM = AD_Mantaghe.ID_AM"));
    // Counted with the same mobile filter the bare statement uses, so this count and the rows it
    // queues should match.
    const qlonglong recipients =
        MDL_Find_Data(Con_H, QStringLiteral("Select count(*) From ") + SMS_View_Name() + QStringLiteral(" Where ")
                                 + SMS_Valid_Mobile_Sql)
            .toLongLong();
    std::printf("recipients in the view: %lld\n", recipients);

    const QString text = QStringLiteral("@ONVAN @NAME عزيز، از همراهي شما با صندوق @CODE سپاسگزاريم - @TEL");
    const QString bareSql =
        QStringLiteral("INSERT INTO SMS_Send (Date_Send,Onvan,ID_S_SMS,BGN,Matn_SMS,Mobile,Code_S) "
                       "SELECT ?, ?, 2, 1, replace(replace(replace(replace(replace(?, '@CODE', Code_S::text), "
                       "'@NAME', COALESCE(Name_S, '')), '@TEL', COALESCE(Tel, '')), '@ADD', COALESCE(P_ADD, '')), "
                       "'@ONVAN', COALESCE(Onvan, '')), Mobile, Code_SS From ")
        + SMS_View_Name() + QStringLiteral(" Where ") + SMS_Valid_Mobile_Sql;
    // Empties the queue so each save and each bare run starts from no rows.
    auto clear = [] { MDL_Command_Recordset(Con_H, QStringLiteral("TRUNCATE SMS_Send"), true); };

    constexpr int rounds = 3;
    std::vector<double> opens, saves, bares;
    int progressSteps = 0, progressLast = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer o;
        o.start();
        // A fresh window each round, so every open is timed from construction through show().
        frm_SMS f;
        f.Noe_Software = 12;
        f.show();
        opens.push_back(ms(o));
        f.Set_TxT_Text(0, QStringLiteral("سپاس"));
        Ctl_Set(f.Item(QStringLiteral("Z_Select"), 0), "z_ID", 2);
        f.Set_TxT_Text(1, text);
        auto *bar = f.findChild<QProgressBar *>(QStringLiteral("prgSave"));
        // The counts add up over all rounds, so progressSteps is the total for the three saves.
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
            ++progressSteps;
            progressLast = v;
        });
        clear();
        // Only the prompts recorded from this save onward are kept, so those printed at the end
        // come from the last round.
        bench.msgs.clear();
        QElapsedTimer s;
        s.start();
        f.cmdSave_Click();
        saves.push_back(ms(s));
        f.close();

        clear();
        QElapsedTimer b;
        b.start();
        MDL_Command_Recordset(Con_H, bareSql, true, {Date_Today, QStringLiteral("سپاس"), text});
        bares.push_back(ms(b));
    }
    // Counts only what the last bare statement queued, because clear() ran just before it.
    const qlonglong queued = MDL_Find_Data(Con_H, QStringLiteral("Select count(*) From SMS_Send")).toLongLong();
    std::printf("window opened (counters, %lld-row grid): %.1f ms\n", recipients, median(opens));
    report("queue every recipient (Save)", median(saves), median(bares));
    std::printf("rows queued by the bare statement: %lld; progress steps seen: %d, last %d\n", queued, progressSteps,
                progressLast);
    std::printf("messages %lld (last: %s), error windows %d\n", qlonglong(bench.msgs.prompts.size()),
                bench.msgs.prompts.isEmpty() ? "" : qPrintable(bench.msgs.prompts.last()), bench.errors);
    return 0;
}
