// The group composer against a real edition database: the counters, the
// recipient grid and its ticks, the part counter, the queue rows of a save
// (one transaction, a second save asked first), the preview, immediate mode
// with its send over a fake SMS server on loopback, and the birthday offer.
#include "controls/gridmodel.h"
#include "controls/z_date.h"
#include "controls/zgrid.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include "core/winsock.h"
#include "sms/frm_sms.h"
#include "sms/sms_recipients.h"
#include "sms/smsforms.h"
#include "sms/smslink.h"
#include "sms/smsfixture.h"
#include "support/dbfixture.h"
#include "support/fakesms.h"
#include "ui/frmload.h"
#include "ui/form.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <optional>
#include <utility>

// The refusal the save shows, as its first line, when the title, the kind or the text is empty.
static const QString Msg_Incomplete = QStringLiteral("لطفاً اطلاعات را كامل كنيد");
// The prompt a save shows once its rows are queued; a save with nothing else to ask shows only
// this.
static const QString Msg_Saved =
    QStringLiteral("پيام شما در بانك اطلاعاتي ذخيره شد - براي ارسال نرم افزار پيامك را باز نماييد");
// Send shows this before it starts waiting for the server, so it always comes ahead of any reply's
// prompt.
static const QString Msg_Sent =
    QStringLiteral("پيام شما براي ارسال فرستاده شد - درصورتي كه ارسال درست انجام شود يك پيام داده خواهد شد");

// DbFixture is inherited privately, the default for a class; the database, the queries and the
// recorded message boxes all come through it.
class TestSmsComposer : public QObject, DbFixture
{
    Q_OBJECT

    int street = 0;

    // The box report's recipients view over every box.
    static bool boxView()
    {
        // The view keys each row by box code (Code_S) and repeats the code as Code_SS. It has no
        // price or date column, so @PRICE and @DATE stay untouched in box texts.
        return SMS_Build_View(QStringLiteral(" As Select Code_S,Code_S as Code_SS,Mobile,Name_S || ' ' || Fame_S As Name_S,"
                                             "Tel,Get_Add(S_DORVIK.ID_AKx,P_ADD,Pelak) as P_ADD,jens(Jens) as Onvan "
                                             "From S_DORVIK INNER JOIN AD_Koche ON S_DORVIK.ID_AKx = AD_Koche.ID_AKx "
                                             "INNER JOIN AD_Mantaghe ON AD_Koche.ID_AM = AD_Mantaghe.ID_AM"));
    }
    // The emptying report's: the receipt as the key, the box beside it.
    static bool emptyingView()
    {
        // Here Code_S is the receipt, so @CODE fills with 71 or 72, while Code_SS keeps the box
        // code that the queue row gets. Price and Date_S feed @PRICE and @DATE. P_ADD is empty, so
        // @ADD fills with nothing.
        return SMS_Build_View(QStringLiteral(" As Select T.Ghabz as Code_S,S.Code_S as Code_SS,Mobile,"
                                             "Name_S || ' ' || Fame_S As Name_S,Tel,'' as P_ADD,jens(Jens) as Onvan,"
                                             "T.Price,T.Date_T as Date_S From S_DORVIK S INNER JOIN S_Takhlie T "
                                             "ON S.Code_S = T.Code_S"));
    }
    // The born date defaults to 1300/12/31, which never falls on the month and day of Date_Today
    // (05/07), so only holders given an explicit 05/07 date count as birthdays.
    void box(int code, const QVariant &mobile, const QString &name, const QString &born = QStringLiteral("1300/12/31"))
    {
        // Uses the admin connection, outside whatever the window's connection is doing.
        QSqlQuery q(db->admin());
        q.prepare(QStringLiteral(
            "INSERT INTO e_dorvik.S_Dorvik (Code_S, ID_S_M, ID_S_N, ID_S_NM, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, "
            "  ID_K_Jazb, ID_S_Senf, ID_S_Maharat, ID_G_Groh, Email, Father, Shift, Mobile, Tel, Jens, Date_TV) "
            "VALUES (?, 1, 1, 1, ?, 'رضايي', ?, 'كوچه 5', '7', 1, 1, 1, 1, '', '', 0, ?, ?, 2, ?)"));
        // The bind order must follow the placeholders: Code_S, Name_S, ID_AKx, Mobile, Tel,
        // Date_TV. Tel is 8877 followed by the code, so box 1's @TEL is 88771. street must already
        // be read, or ID_AKx would be 0.
        for (const QVariant &v : QVariantList{code, name, street, mobile, QStringLiteral("8877%1").arg(code), born})
            q.addBindValue(v);
        // QVERIFY2 returns from this helper only; the calling test goes on even after a failed
        // insert.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    qlonglong count(const QString &sql) { return scalar(sql).toLongLong(); }
    QStringList queue(const char *columns)
    {
        // Only waiting rows (BGN = 1) made by the current test count, because the sequence starts
        // past 100. Ordering by ID_SMS gives insertion order. concat_ws skips NULLs, so a null
        // column would shift the fields, while an empty string leaves a trailing bar.
        return column(QStringLiteral("SELECT concat_ws('|', %1) FROM e_dorvik.SMS_Send WHERE BGN = 1 AND ID_SMS > 100 ORDER BY ID_SMS")
                          .arg(QLatin1String(columns)));
    }
    // The counters by index, as the tests use them: 0 all rows, 1 valid mobiles, 2 the waiting
    // queue, 3 characters, 4 parts, 5 characters left, 6 ticked, 7 skipped.
    static QString lbl(frm_SMS &f, int i) { return Ctl_Text(f.Item(QStringLiteral("lbl"), i)); }
    // Flips a tick as a click on its check box does.
    static void tick(frm_SMS &f, int gridRow, bool on)
    {
        // Grid row 0 is the header, so grid row r is model row r - 1. Column 1 holds the tick.
        QAbstractItemModel *m = f.MSH->model();
        QVERIFY(m->setData(m->index(gridRow - 1, 1), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    static void fill(frm_SMS &f, const QString &title, int kind, const QString &text)
    {
        // Text box 0 is the title and text box 1 the body. A kind of 0 counts as no kind and is
        // refused.
        f.Set_TxT_Text(0, title);
        Ctl_Set(f.Item(QStringLiteral("Z_Select"), 0), "z_ID", kind);
        f.Set_TxT_Text(1, text);
    }
    static void open(frm_SMS &f, bool price = false)
    {
        // The price flag decides whether the price placeholder buttons (6 and 7) are shown. show()
        // is what loads the recipients and fills the counters.
        f.Noe_Software = SMS_Kind_Box;
        f.cIS_Price = price;
        f.show();
    }
    // Immediate mode for one person, the mobile 09120000004 (box 4's holder).
    static void openFori(frm_SMS &f, double code = 4, qint32 kind = SMS_Kind_Box)
    {
        // Immediate mode hides the grid and targets one code; the code is a double, as the
        // window's field takes it.
        f.Is_Fori = true;
        f.cNumber = QStringLiteral("09120000004");
        f.cCode_s = code;
        f.Noe_Software = kind;
        f.show();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Message boxes are answered 6 by default; the file's comments treat 6 as Yes and 7 as No.
        QVERIFY(startDb({.answer = 6, .userLog = true, .upgrade = true}));
        QVERIFY(db->exec(Sms_Box_Codes));
        // Kind 2 is the one that fill() picks and that the saved rows carry in ID_S_SMS.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.SMS_Noe (ID_S_SMS, Name_S_SMS) VALUES (2, 'تبريك')")));
        // Must come before the box() calls, which bind street as the holders' street.
        street = scalar(QStringLiteral("SELECT ID_AKx FROM e_dorvik.ad_koche")).toInt();
        // Five holders: 1, 2 and 4 have 11-digit mobiles, 3 has ten digits and 5 has none. This
        // gives 5 rows, 3 valid and 2 skipped. Holders 1, 3 and 4 were born on 05/07, so there are
        // three birthdays, two of them with a valid mobile.
        box(1, QStringLiteral("09120000001"), QStringLiteral("علي"), QStringLiteral("1360/05/07"));
        box(2, QStringLiteral("09120000002"), QStringLiteral("حسن"));
        box(3, QStringLiteral("0912000003"), QStringLiteral("رضا"), QStringLiteral("1371/05/07"));
        box(4, QStringLiteral("09120000004"), QStringLiteral("مريم"), QStringLiteral("1380/05/07"));
        box(5, Null(), QStringLiteral("زهرا"));
        // Receipt 71 is box 2's (350) and 72 is box 1's (1200.5). Rows 1 and 2 wait and row 3 does
        // not, so the waiting counter starts at 2. setval(…, 100) makes the next ID 101, which is
        // why every check filters on ID_SMS > 100.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.S_Takhlie (Code_S, Price, Date_T, Code_ST, Ghabz, ID_Noe_T, Date_Sabt) VALUES "
            "  (2, 350, '1402/04/01', 1, 71, 1, '1402/04/01'), (1, 1200.5, '1402/05/01', 1, 72, 1, '1402/05/01');"
            // Two waiting rows and a sent one, of other stations, before this test's own.
            "INSERT INTO e_dorvik.SMS_Send (ID_SMS, Date_Send, Onvan, Matn_SMS, Code_S, Mobile, ID_S_SMS, BGN) VALUES "
            "  (1, '1402/01/01', 't', 'm', 1, '09120000001', 1, 1), (2, '1402/01/01', 't', 'm', 1, '09120000001', 1, 1),"
            "  (3, '1402/01/01', 't', 'm', 1, '09120000001', 1, 2);"
            "SELECT setval(pg_get_serial_sequence('e_dorvik.sms_send', 'id_sms'), 100);")));
        ID_Sys = 7;
        ID_U_Active = 1;
        IS_Super = true;
        // Matches the 05/07 birth dates above; the birthday test moves it and puts it back.
        Date_Today = QStringLiteral("1402/05/07");
        // This is the text that placeholder button 5 inserts.
        Company_Name = QStringLiteral("موسسه خيريه");
        Register_Sms_Forms();
    }
    void cleanupTestCase() { finishDb(); }
    void init()
    {
        // Runs before every test: message answers go back to Yes, the dialog hook is cleared, only
        // the test's own queue rows are deleted, and the box view is rebuilt, since some tests
        // replace or drop it.
        clearRecords();
        msgs.answers.clear();
        msgs.answer = 6;
        otherWindow = nullptr;
        SMS_Forget_Requests(); // each test's socket is bound afresh
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")));
        QVERIFY(boxView());
    }

    // --- the window over a box report ------------------------------------------------------

    void countersGridAndTicks()
    {
        frm_SMS f;
        open(f);
        QCOMPARE(lbl(f, 0), QStringLiteral("5"));
        QCOMPARE(lbl(f, 1), QStringLiteral("3"));
        QCOMPARE(lbl(f, 2), QStringLiteral("2"));
        QCOMPARE(lbl(f, 7), QStringLiteral("2")); // 10 characters and none: skipped
        QVERIFY(f.Button(QStringLiteral("cmdSave"))->isEnabled());
        QVERIFY(f.Button(QStringLiteral("cmdSend"))->isHidden());
        // Four rows are the header plus the three valid mobiles. The skipped holders, 3 and 5,
        // never reach the grid.
        QCOMPARE(f.MSH->Rows(), 4);
        QCOMPARE(f.MSH->Cols(), 8);
        QCOMPARE(f.MSH->TextMatrix(0, 2), QStringLiteral("همراه"));
        QVERIFY(!f.MSH->ColVisible(0));
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(f.MSH->model()->index(r - 1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            // Column 7 numbers the rows 1, 2, 3.
            QCOMPARE(f.MSH->TextMatrix(r, 7), QString::number(r));
        }
        QCOMPARE(f.MSH->TextMatrix(1, 4), QStringLiteral("علي رضايي"));
        QCOMPARE(f.MSH->TextMatrix(1, 5), QStringLiteral("جناب آقاي"));
        QCOMPARE(lbl(f, 6), QStringLiteral("3"));
        // The ticked rows' codes, joined by commas in grid order.
        QCOMPARE(f.Selected_Codes(), QStringLiteral("1,2,4"));

        tick(f, 2, false);
        QCOMPARE(lbl(f, 6), QStringLiteral("2"));
        QCOMPARE(f.Selected_Codes(), QStringLiteral("1,4"));

        // The "select" box clears every tick; the count waits for the next edit.
        auto *all = f.findChild<QCheckBox *>(QStringLiteral("Check1"));
        // Clicking the select box with rows ticked clears them all, but counter 6 keeps its old 2
        // until the next tick edit changes it.
        all->click();
        QCOMPARE(lbl(f, 6), QStringLiteral("2"));
        QCOMPARE(f.Selected_List().size(), 0);
        tick(f, 3, true);
        QCOMPARE(lbl(f, 6), QStringLiteral("1"));
        all->click();
        // A second click ticks every row again.
        QCOMPARE(f.Selected_Codes(), QStringLiteral("1,2,4"));
        for (int r = 1; r <= 3; ++r)
            tick(f, r, false);
        // With nothing ticked the list reads "0", not an empty string.
        QCOMPARE(f.Selected_Codes(), QStringLiteral("0"));
        QCOMPARE(lbl(f, 6), QStringLiteral("0"));
        QCOMPARE(errorWindows, 0);
    }

    // Left is parts × part size − length. For example, 161 Latin letters need 2 parts of 160, so
    // 320 − 161 = 159. 71 Persian letters need 2 parts of 70, so 140 − 71 = 69.
    void partCounter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("left");
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("160 Latin") << QString(160, QLatin1Char('a')) << 1 << 0;
        QTest::newRow("161 Latin") << QString(161, QLatin1Char('a')) << 2 << 159;
        QTest::newRow("70 Persian") << QString(70, QChar(0x062A)) << 1 << 0;
        QTest::newRow("71 Persian") << QString(71, QChar(0x062A)) << 2 << 69;
        // Letters at or below 200 in the code page keep 160 a part.
        QTest::newRow("pe and be") << (QString(40, QChar(0x067E)) + QString(40, QChar(0x0628))) << 1 << 80;
        // One letter above 200 switches all 70 characters to 70 per part: 1 part, 0 left.
        QTest::newRow("one high letter") << (QString(69, QLatin1Char('a')) + QChar(0x0639)) << 1 << 0;
        // The yeh counts as high, so 71 characters make 2 parts of 70 with 69 left.
        QTest::newRow("Persian yeh") << (QString(70, QLatin1Char('a')) + QChar(0x06CC)) << 2 << 69;
        // A character outside the code page also switches to 70 per part: 11 characters leave 59.
        QTest::newRow("not in the code page") << (QString(10, QLatin1Char('a')) + QChar(0x4E2D)) << 1 << 59;
    }
    void partCounter()
    {
        QFETCH(QString, text);
        QFETCH(int, parts);
        QFETCH(int, left);
        frm_SMS f;
        open(f);
        f.Set_TxT_Text(1, text);
        // The character count is QString::size, that is, UTF-16 units.
        QCOMPARE(lbl(f, 3), QString::number(text.size()));
        QCOMPARE(lbl(f, 4), QString::number(parts));
        QCOMPARE(lbl(f, 5), QString::number(left));
    }

    void placeholderButtons()
    {
        frm_SMS f;
        open(f);
        QVERIFY(f.Item(QStringLiteral("cmd_Magic"), 6)->isHidden());
        f.Set_TxT_Text(1, QStringLiteral("سلام "));
        for (int i : {0, 3, 5, 2})
            f.cmd_Magic_Click(i);
        QCOMPARE(f.TxT_Text(1), QStringLiteral("سلام @NAME@ONVANموسسه خيريه@CODE"));
        frm_SMS p;
        open(p, true);
        QVERIFY(!p.Item(QStringLiteral("cmd_Magic"), 6)->isHidden());
        QVERIFY(!p.Item(QStringLiteral("cmd_Magic"), 7)->isHidden());
    }

    // --- saving ----------------------------------------------------------------------------

    void saveQueuesTheTickedInOrder()
    {
        frm_SMS f;
        open(f);
        // Leaves boxes 1 and 4 ticked, so only they are queued, in grid order.
        tick(f, 2, false);
        fill(f, QStringLiteral("اطلاعيه"), 2, QStringLiteral("@NAME @CODE @PRICE @DATE"));
        // The chosen date becomes each row's Date_Send.
        Ctl_Set_Text(f.Item(QStringLiteral("Z_Date"), 0), QStringLiteral("1402/05/09"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_Saved});
        QCOMPARE(queue("Mobile, Matn_SMS, Code_S, Onvan, Date_Send, ID_S_SMS"),
                 QStringList({QStringLiteral("09120000001|علي رضايي 1 @PRICE @DATE|1|اطلاعيه|1402/05/09|2"),
                              QStringLiteral("09120000004|مريم رضايي 4 @PRICE @DATE|4|اطلاعيه|1402/05/09|2")}));
        // Every row of one save shares a single DateTime.
        QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT DateTime) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 1);
        // The waiting queue's counter takes the new rows in at once.
        QCOMPARE(Ctl_Text(f.Item(QStringLiteral("lbl"), 2)),
                 QString::number(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE BGN = 1"))));

        // Again: asked first; No queues nothing, Yes queues them once more.
        msgs.clear();
        // Both recipients were queued already, so the save asks first and names their count, 2. No
        // stops it with nothing added.
        msgs.answers = {7};
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(msgs.prompts[0].contains(QStringLiteral("2 نفر")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 2);
        msgs.clear();
        // Yes to the question, then the saved prompt: two more rows, four in all.
        msgs.answers = {6, 6};
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 2);
        QCOMPARE(msgs.prompts[1], Msg_Saved);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 4);

        // A recipient not queued before is not asked about.
        msgs.clear();
        // Only box 2 is ticked, and it was never queued, so the save asks nothing.
        for (int r = 1; r <= 3; ++r)
            tick(f, r, r == 2);
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_Saved});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 5);
        QCOMPARE(errorWindows, 0);
    }

    void saveRefusedWhenIncomplete_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("day");     // typed into the date's day box (month 7)
        QTest::addColumn<QString>("message"); // its first line
        QTest::newRow("no title") << QString() << 2 << QStringLiteral("متن") << QString() << Msg_Incomplete;
        QTest::newRow("no kind") << QStringLiteral("عنوان") << 0 << QStringLiteral("متن") << QString() << Msg_Incomplete;
        QTest::newRow("no text") << QStringLiteral("عنوان") << 2 << QString() << QString() << Msg_Incomplete;
        // Day 31 typed into month 7 of 1403 is refused with the day-not-in-month message.
        QTest::newRow("a day its month lacks") << QStringLiteral("عنوان") << 2 << QStringLiteral("متن") << "31"
                                               << Msg_Day_Not_In_Month;
    }
    void saveRefusedWhenIncomplete()
    {
        QFETCH(QString, title);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, day);
        QFETCH(QString, message);
        frm_SMS f;
        open(f);
        fill(f, title, kind, text);
        if (!day.isEmpty()) {
            // Setting a valid date first, then selecting text box 2 (the day) whole, makes the
            // typed keys replace the day rather than add to it.
            auto *date = Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 0);
            date->setText(QStringLiteral("1403/07/01"));
            date->TxT(2)->selectAll();
            QTest::keyClicks(date->TxT(2), day);
        }
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        // Only the first line is compared; the rest of the prompt is not checked.
        QCOMPARE(msgs.prompts[0].section(QLatin1Char('\n'), 0, 0), message);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 0);
    }

    // Every placeholder, quotes and a backslash reach the queue as typed;
    // the institution's name is text already.
    void everyPlaceholderAndQuotes()
    {
        // Replaces the box view with the emptying one; init rebuilds the box view for the next
        // test.
        QVERIFY(emptyingView());
        frm_SMS f;
        open(f, true);
        QCOMPARE(f.MSH->Cols(), 9);
        QCOMPARE(f.MSH->TextMatrix(0, 6), QStringLiteral("مبلغ"));
        fill(f, QStringLiteral("it's \"x\""), 2,
             QStringLiteral("@ONVAN @NAME '@CODE' \"@PRICE\" @DATE @TEL [@ADD] @GHABZ @BABAT @SUM @PAY_MELI @name \\ '; DROP TABLE x;--"));
        f.cmdSave_Click();
        QCOMPARE(errorWindows, 0);
        const QString tail = QStringLiteral(" [] @GHABZ @BABAT @SUM @PAY_MELI @name \\ '; DROP TABLE x;--");
        // The save's row order is not checked, so the rows are sorted before comparing.
        QStringList rows = queue("Code_S, Onvan, Matn_SMS");
        rows.sort();
        // Code_S is the box code (1 or 2) while @CODE gave the receipt (72 or 71), because the
        // queue takes Code_SS.
        QCOMPARE(rows,
                 QStringList({QStringLiteral("1|it's \"x\"|جناب آقاي علي رضايي '72' \"1200.5\" 1402/05/01 88771") + tail,
                              QStringLiteral("2|it's \"x\"|جناب آقاي حسن رضايي '71' \"350\" 1402/04/01 88772") + tail}));
    }

    void previewShowsTheFirstTicked()
    {
        frm_SMS f;
        open(f);
        f.Set_TxT_Text(1, QStringLiteral("@ONVAN @NAME"));
        // Unticking row 1 makes box 2 the first ticked one, and the preview fills in text box 2.
        tick(f, 1, false);
        f.cmdPer_Click();
        QCOMPARE(f.TxT_Text(2), QStringLiteral("جناب آقاي حسن رضايي"));
        // With nothing ticked the preview is left as it was, even though the text has changed.
        for (int r = 1; r <= 3; ++r)
            tick(f, r, false);
        f.Set_TxT_Text(1, QStringLiteral("ديگر"));
        f.cmdPer_Click();
        QCOMPARE(f.TxT_Text(2), QStringLiteral("جناب آقاي حسن رضايي"));
        // A preview queues nothing.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 0);
    }

    void tooLongAfterFillingQueuesNothing()
    {
        frm_SMS f;
        open(f);
        // 495 characters plus @NAME make 500 as typed. Filled with a name, the text passes 500, so
        // the save refuses after substitution and the prompt mentions 500.
        fill(f, QStringLiteral("عنوان"), 2, QString(495, QLatin1Char('x')) + QStringLiteral("@NAME"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(msgs.prompts[0].contains(QStringLiteral("500")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 0);
    }

    // --- bad input -------------------------------------------------------------------------

    void missingViewDisablesTheWindow()
    {
        // With the view dropped, loading fails: at least two error windows, blank counters, Save
        // disabled and a grid holding only its header.
        SMS_Drop_View();
        frm_SMS f;
        open(f);
        QVERIFY(errorWindows >= 2);
        QCOMPARE(lbl(f, 0), QString());
        QCOMPARE(lbl(f, 1), QString());
        QVERIFY(!f.Button(QStringLiteral("cmdSave"))->isEnabled());
        QCOMPARE(f.MSH->Rows(), 1);
        QCOMPARE(lbl(f, 6), QStringLiteral("0"));
    }

    // A queue row the database refuses leaves none of the save's rows.
    void oneTransaction()
    {
        // The constraint rejects box 4, which is the last of the three rows. Rows 1 and 2, already
        // written, must be rolled back with it.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.SMS_Send ADD CONSTRAINT tst_no_4 CHECK (Code_S <> 4)")));
        frm_SMS f;
        open(f);
        fill(f, QStringLiteral("عنوان"), 2, QStringLiteral("@NAME"));
        f.cmdSave_Click();
        // The constraint is dropped before the checks, so a failed check does not leave it in
        // place for later tests.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.SMS_Send DROP CONSTRAINT tst_no_4")));
        QCOMPARE(errorWindows, 1);
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 0);
        // The connection is usable again.
        f.cmdSave_Click();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 3);
    }

    // --- immediate mode --------------------------------------------------------------------

    void immediateMode()
    {
        frm_SMS f;
        openFori(f);
        // Immediate mode hides the grid and its frame, shows the mobile as Frame3's title and
        // shrinks the window.
        QVERIFY(f.findChild<QWidget *>(QStringLiteral("Frame1"))->isHidden());
        QVERIFY(f.findChild<QWidget *>(QStringLiteral("zGridGroup1"))->isHidden());
        QCOMPARE(f.findChild<QGroupBox *>(QStringLiteral("Frame3"))->title(), QStringLiteral("09120000004"));
        QVERIFY(f.Button(QStringLiteral("cmdSend"))->isEnabled() && !f.Button(QStringLiteral("cmdSend"))->isHidden());
        QVERIFY(f.height() < 400);
        f.Set_TxT_Text(1, QStringLiteral("@NAME @PAY_MELI"));
        f.cmdPer_Click();
        // The expected payment number comes from the same database function, so the test holds no
        // literal for it.
        const QString pay = scalar(QStringLiteral("SELECT e_dorvik.PaymentId_Meli(17, 4, 0)")).toString();
        QCOMPARE(f.TxT_Text(2), QStringLiteral("مريم رضايي ") + pay);
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_Saved});
        // An immediate-mode row carries kind 1 and an empty title.
        QCOMPARE(queue("Code_S, Mobile, ID_S_SMS, Onvan"), QStringList{QStringLiteral("4|09120000004|1|")});
        // Once saved, Send is disabled.
        QVERIFY(!f.Button(QStringLiteral("cmdSend"))->isEnabled());
        QCOMPARE(errorWindows, 0);
    }

    // A kind without a view, a sister kind whose tables this edition lacks,
    // a person without a valid mobile: nothing queued.
    void immediateModeWithoutRecipient_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("code");
        QTest::addColumn<int>("errors");
        // Kind 0 has no view and the donor kind lacks tables in this edition; each gives one error
        // window. Box 3's ten-digit mobile gives neither a prompt nor an error.
        QTest::newRow("kind 0") << 0 << 4.0 << 1;
        QTest::newRow("donors' kind") << int(SMS_Kind_Donor) << 4.0 << 1;
        QTest::newRow("mobile of 10") << int(SMS_Kind_Box) << 3.0 << 0;
    }
    void immediateModeWithoutRecipient()
    {
        QFETCH(int, kind);
        QFETCH(double, code);
        QFETCH(int, errors);
        frm_SMS f;
        openFori(f, code, kind);
        f.Set_TxT_Text(1, QStringLiteral("@NAME"));
        f.cmdSave_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(errorWindows, errors);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 0);
    }

    // Send now waits for the server's reply over real UDP on loopback: only
    // its "sent" counts. The window says the request went out before the
    // wait, so before the server's reply. With no reply (nothing listening,
    // or a server that stays silent) the window says nothing went, nothing is
    // queued, and the text stays there for the save, which queues it.
    void immediateSendWaitsForTheServer_data()
    {
        QTest::addColumn<int>("server"); // -1 nothing listening, 0 silent, else the reply's status
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<bool>("sendAfter");
        const QString sent = QStringLiteral(" پيامك شما به كد 4 با موفقيت ارسال شد");
        const QString refused = QStringLiteral(" پيامك شما به كد 4 ارسال نشده است");
        QTest::newRow("nothing listening") << -1 << QStringList{Msg_Sent, Msg_SMS_No_Reply} << true;
        QTest::newRow("server silent") << 0 << QStringList{Msg_Sent, Msg_SMS_No_Reply} << true;
        QTest::newRow("server: sent") << 1 << QStringList{Msg_Sent, sent} << false;
        QTest::newRow("server: not sent") << 2 << QStringList{Msg_Sent, refused} << true;
    }
    void immediateSendWaitsForTheServer()
    {
        QFETCH(int, server);
        QFETCH(QStringList, prompts);
        QFETCH(bool, sendAfter);
        // Held in an optional so that the server can be destroyed while its port, read below, is
        // still known.
        std::optional<FakeSmsServer> fake(std::in_place);
        QVERIFY(fake->isListening());
        const quint16 port = fake->port();
        if (server < 0)
            fake.reset(); // its port stays free, nobody behind it
        else if (server > 0)
            fake->answer = [server](const QByteArray &) { return FakeSmsServer::Reply(7, server, 4); };
        frmLoad::SMS_Result = Mdl_SMS_Socket_Result;
        // When a reply is expected the wait is long enough for a slow machine. When none will
        // come, 300 ms keeps the test short.
        SMS_Reply_Wait_Ms = server > 0 ? 10000 : 300;
        // Points frmLoad's socket at the fake server's port, or at the now-free port.
        QVERIFY(Aim_At(*Load_frmLoad()->WNS, port));

        frm_SMS f;
        openFori(f);
        const QString text = QStringLiteral("@NAME سپاس");
        f.Set_TxT_Text(1, text);
        f.cmdSend_Click();
        QCOMPARE(msgs.prompts, prompts);
        // Only a "sent" reply disables Send; silence, no listener or "not sent" leave it enabled.
        QCOMPARE(f.Button(QStringLiteral("cmdSend"))->isEnabled(), sendAfter);
        QVERIFY(f.isEnabled());
        // Send clears neither the text nor the window, and writes nothing to the queue.
        QCOMPARE(f.TxT_Text(1), text);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 0);
        if (fake) {
            // settle reports how many requests arrived: exactly one.
            QCOMPARE(fake->settle(), 1);
            // The request ends with the mobile followed directly by the filled text.
            QVERIFY(Ansi_Text(fake->received.last().data).endsWith(QStringLiteral("09120000004مريم رضايي سپاس")));
        }

        // Queued after the server said "sent", it is asked about first (and queued when confirmed).
        msgs.clear();
        f.cmdSave_Click();
        const QString askSent =
            QStringLiteral("سرور پيامك خبر داده است كه اين پيامك با موفقيت ارسال شد؛ آيا باز هم مايل به ذخيره آن هستيد؟");
        // After a "sent" reply, Save asks first; the default Yes then queues the row.
        QCOMPARE(msgs.prompts, server == 1 ? (QStringList{askSent, Msg_Saved}) : QStringList{Msg_Saved});
        QCOMPARE(queue("Code_S, Mobile, Matn_SMS"), QStringList{QStringLiteral("4|09120000004|مريم رضايي سپاس")});
        QCOMPARE(errorWindows, 0);
    }

    // Two one-person composers to box 4: A sent, not answered in time and
    // closed without saving; then B. While both are unanswered a reply for
    // code 4 may be either's: it leaves B's Send enabled, B's wait does not
    // say that no reply came, and when it said "sent", B's Save and Send ask
    // first (answered Yes here, the default). A "sent" that can only be B's
    // makes them ask first (answered No here). Every box of B's window, in
    // the order shown.
    void twoComposersToOnePerson_data()
    {
        // Statuses: 1 is sent and 2 is not sent. An empty list sends nothing.
        QTest::addColumn<QList<int>>("beforeB"); // replies once A has closed (1 sent, 2 not sent)
        QTest::addColumn<QList<int>>("duringB"); // replies as soon as B's request has come
        QTest::addColumn<QList<int>>("afterB");  // replies once B's wait has given up
        QTest::addColumn<QString>("then");       // B then: "save" or "send"
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<bool>("sendAfter");
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("requests"); // what the server got, A's request among them
        const QString sent = QStringLiteral(" پيامك شما به كد 4 با موفقيت ارسال شد");
        const QString notSent = QStringLiteral(" پيامك شما به كد 4 ارسال نشده است");
        const QString unclear = QStringLiteral(
            "پاسخ سرور پيامك براي كد 4 ممكن است از هر يك از 2 پيامكي باشد كه به اين كد فرستاده شد و هنوز پاسخي نگرفته بود؛ "
            "معلوم نيست اين پاسخ از كدام پيامك است");
        const QString said = QStringLiteral("سرور پيامك خبر داده است كه اين پيامك با موفقيت ارسال شد؛ آيا باز هم مايل به ");
        const QString maybe = QStringLiteral("ممكن است اين پيامك پيش از اين ارسال شده باشد؛ آيا باز هم مايل به ");
        const QString save = QStringLiteral("ذخيره آن هستيد؟"), send = QStringLiteral("ارسال آن هستيد؟");
        const QList<int> none;
        // While both A and B wait, B's "sent" reply is unclear and leaves Send enabled; the later
        // Save asks "maybe" and Yes queues it, which disables Send. 2 requests: A's and B's.
        QTest::newRow("A's sent during B's wait, then save")
            << none << QList<int>{1} << none << "save" << QStringList{Msg_Sent, sent, unclear, maybe + save, Msg_Saved}
            << false << 1 << 2;
        // The same, but a second Send: asked, then sent again with no reply. 3 requests and
        // nothing queued.
        QTest::newRow("A's sent during B's wait, then send")
            << none << QList<int>{1} << none << "send"
            << QStringList{Msg_Sent, sent, unclear, maybe + send, Msg_Sent, Msg_SMS_No_Reply} << true << 0 << 3;
        QTest::newRow("B's not sent, then A's sent, during B's wait, then save")
            << none << QList<int>{2, 1} << none << "save"
            << QStringList{Msg_Sent, notSent, unclear, sent, unclear, maybe + save, Msg_Saved} << false << 1 << 2;
        // A's reply arrives before B exists, so it settles A's request. B's later "sent" can only
        // be B's: Save asks "said" and is answered No, so nothing is queued and Send stays
        // enabled.
        QTest::newRow("A answered before B, B's sent after its wait, then save")
            << QList<int>{1} << none << QList<int>{1} << "save"
            << QStringList{Msg_Sent, Msg_SMS_No_Reply, sent, said + save} << true << 0 << 2;
        QTest::newRow("A answered before B, B's sent after its wait, then send")
            << QList<int>{1} << none << QList<int>{1} << "send"
            << QStringList{Msg_Sent, Msg_SMS_No_Reply, sent, said + send} << true << 0 << 2;
    }
    void twoComposersToOnePerson()
    {
        QFETCH(QList<int>, beforeB);
        QFETCH(QList<int>, duringB);
        QFETCH(QList<int>, afterB);
        QFETCH(QString, then);
        QFETCH(QStringList, prompts);
        QFETCH(bool, sendAfter);
        QFETCH(int, queued);
        QFETCH(int, requests);
        // The server never replies by itself (it returns an empty array). Instead, on the second
        // request (B's) it injects the duringB replies while B is still waiting.
        FakeSmsServer fake;
        QVERIFY(fake.isListening());
        frmLoad::SMS_Result = Mdl_SMS_Socket_Result;
        Winsock *wns = Load_frmLoad()->WNS;
        QVERIFY(Aim_At(*wns, fake.port()));
        // Keeps the old wait so the guard below can restore it; 300 ms makes A's and B's waits
        // give up quickly.
        const int wait = std::exchange(SMS_Reply_Wait_Ms, 300);
        const auto answer = [&](const QList<int> &statuses) { return Reply_Handled(*wns, fake, 7, 4, statuses); };
        fake.answer = [&](const QByteArray &) {
            if (fake.received.size() == 2) // B's request
                answer(duringB);
            return QByteArray();
        };
        // The questions about a message said sent are answered No.
        const auto restore = qScopeGuard([this, wait] {
            SMS_Reply_Wait_Ms = wait;
            msgs.install();
        });
        // Records every prompt and answers No only to questions that begin with the "server said
        // sent" wording.
        Hooks::MsgBox = [this](const QString &p, long, const QString &) {
            msgs.prompts << p;
            return p.startsWith(QStringLiteral("سرور پيامك خبر داده است")) ? 7 : 6;
        };
        const QString text = QStringLiteral("@NAME سپاس");
        {
            // A lives in its own block, so it is closed without saving before B opens.
            frm_SMS a;
            openFori(a);
            a.Set_TxT_Text(1, text);
            a.cmdSend_Click();
            // With no reply, A's wait ends with the no-reply prompt.
            QCOMPARE(msgs.prompts, (QStringList{Msg_Sent, Msg_SMS_No_Reply}));
        }
        // Replies that arrive once A is gone and before B sends.
        QVERIFY(answer(beforeB));
        msgs.clear();
        frm_SMS b;
        openFori(b);
        b.Set_TxT_Text(1, text);
        b.cmdSend_Click();
        // Replies that arrive after B's wait has given up, before B's second action.
        QVERIFY(answer(afterB));
        if (then == QLatin1String("save"))
            b.cmdSave_Click();
        else
            b.cmdSend_Click();
        QCOMPARE(msgs.prompts, prompts);
        QCOMPARE(b.Button(QStringLiteral("cmdSend"))->isEnabled(), sendAfter);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), qlonglong(queued));
        QCOMPARE(fake.settle(), requests);
        QCOMPARE(errorWindows, 0);
    }

    // Every kind's view names its key as Code_S and the mobile; the one for
    // one person ends with the person's code.
    void kindViews()
    {
        // Ten kinds; each view's SQL must alias its key as Code_S and name Mobile.
        QCOMPARE(SMS_Kind_Views().size(), 10);
        for (const SMS_Kind_View &v : SMS_Kind_Views()) {
            // 77 is passed as the person's code; only the one-person views end with it.
            const QString sql = SMS_Kind_View_Sql(v.kind, 77);
            QVERIFY2(sql.contains(QStringLiteral(" as Code_S"), Qt::CaseInsensitive), qPrintable(sql));
            QVERIFY2(sql.contains(QStringLiteral("Mobile")), qPrintable(sql));
            QCOMPARE(sql.endsWith(QStringLiteral("77")), v.onePerson);
        }
        // Kind 0 and kind 19 have no view: empty SQL.
        QVERIFY(SMS_Kind_View_Sql(0, 1).isEmpty());
        QVERIFY(SMS_Kind_View_Sql(19, 1).isEmpty());
    }

    // --- the birthday offer ----------------------------------------------------------------

    void birthday()
    {
        int windows = 0;
        QString title, total, valid;
        // Every dialog the offer opens passes through here. A composer's title and counters are
        // recorded, then the dialog is rejected so the modal call returns.
        otherWindow = [&](QDialog *d) {
            if (auto *f = qobject_cast<frm_SMS *>(d)) {
                ++windows;
                title = f->TxT_Text(0);
                total = lbl(*f, 0);
                valid = lbl(*f, 1);
                QCOMPARE(f->Noe_Software, SMS_Kind_Box);
                // Three rows: the header plus holders 1 and 4; holder 3's short mobile keeps it
                // out.
                QCOMPARE(f->MSH->Rows(), 3);
            }
            d->reject();
        };
        // No: no window.
        msgs.answers = {7};
        // No opens no window and returns 0. The single question has type 3.
        QCOMPARE(Mdl_Birthday_SMS(nullptr), 0L);
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral(
                                   "امروز سالگرد تولد سه نفر از مخاطبان شماست آيا مايل به ارسال پيام تبريك براي آنها هستيد؟")});
        QCOMPARE(msgs.types, QList<long>{3});
        QCOMPARE(windows, 0);

        msgs.clear();
        msgs.answers = {6};
        // Yes opens a box-kind composer titled for the birthday, counting 3 people and 2 valid
        // mobiles.
        Mdl_Birthday_SMS(nullptr);
        QCOMPARE(windows, 1);
        QCOMPARE(title, QStringLiteral("تبريك سالگرد تولد"));
        QCOMPARE(total, QStringLiteral("3"));
        QCOMPARE(valid, QStringLiteral("2"));

        // Nobody born today: no question.
        msgs.clear();
        // No one was born on 05/08, so no question is asked. The date is restored before the
        // checks, so a failure cannot leave it moved.
        Date_Today = QStringLiteral("1402/05/08");
        Mdl_Birthday_SMS(nullptr);
        Date_Today = QStringLiteral("1402/05/07");
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(windows, 1);
        QCOMPARE(errorWindows, 0);
    }

    // Last: the boxes it adds stay.
    void aHundredThousandTicked()
    {
        // Adds boxes 1001 to 100999, that is 99,999 holders. Each mobile is 0919 followed by seven
        // padded digits, eleven characters in all, so every one is valid.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.S_Dorvik (Code_S, ID_S_M, ID_S_N, ID_S_NM, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, "
            "  ID_K_Jazb, ID_S_Senf, ID_S_Maharat, ID_G_Groh, Email, Father, Shift, Mobile, Tel, Jens, Date_TV) "
            "SELECT g, 1, 1, 1, 'ن' || g, 'ف', %1, '', '', 1, 1, 1, 1, '', '', 0, '0919' || lpad(g::text, 7, '0'), '', 1, "
            "  '1300/12/31' FROM generate_series(1001, 100999) g")
                             .arg(street)));
        // Rebuilt after the insert, before the window reads it.
        QVERIFY(boxView());
        frm_SMS f;
        open(f);
        // 3 + 99,999 = 100,002 ticked rows, plus the header.
        QCOMPARE(f.MSH->Rows(), 100003);
        QCOMPARE(lbl(f, 6), QStringLiteral("100002"));
        // Unticking box 1 leaves 100,001 rows to queue, each with its code as the whole text.
        tick(f, 1, false);
        fill(f, QStringLiteral("همه"), 2, QStringLiteral("@CODE"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_Saved});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100")), 100001);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send WHERE ID_SMS > 100 AND Matn_SMS <> Code_S::text")), 0);
        QCOMPARE(errorWindows, 0);
    }
};

QTEST_MAIN(TestSmsComposer)
#include "tst_smscomposer.moc"
