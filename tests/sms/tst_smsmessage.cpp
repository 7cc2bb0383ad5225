// The message after an emptying, the single-message window and the message
// templates, against a real edition database and a fake SMS server on
// loopback: placeholders filled, the window's send and queue, the templates
// picked and edited.
#include "core/activity.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/winsock.h"
#include "sms/frm_sms_send.h"
#include "sms/frm_sms_template.h"
#include "sms/mdl_sms_receipt.h"
#include "sms/smsforms.h"
#include "sms/smslink.h"
#include "support/dbfixture.h"
#include "sms/smsfixture.h"
#include "support/fakesms.h"
#include "ui/formregistry.h"
#include "ui/frmload.h"
#include "ui/frmmsgbox.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <utility>
#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

static const QString Msg_Incomplete = QStringLiteral("لطفاً اطلاعات را كامل كنيد");
static const QString Ask_Send = QStringLiteral("آيا مايل به ارسال پيامك هستيد؟");
static const QString Ask_Save = QStringLiteral("آيا مايل به ذخيره اصلاحات هستيد؟");
static const QString Msg_Saved = QStringLiteral("پيام ذخيره شد - به نرم افزار پيامك مراجعه كنيد");
static const QString Msg_Sent_5 = QStringLiteral(" پيامك شما به كد 5 با موفقيت ارسال شد");
static const QString Msg_Not_Sent_5 = QStringLiteral(" پيامك شما به كد 5 ارسال نشده است");
static const QString Ask_Save_Sent =
    QStringLiteral("سرور پيامك خبر داده است كه اين پيامك با موفقيت ارسال شد؛ آيا باز هم مايل به ذخيره آن هستيد؟");
static const QString Ask_Send_Sent =
    QStringLiteral("سرور پيامك خبر داده است كه اين پيامك با موفقيت ارسال شد؛ آيا باز هم مايل به ارسال آن هستيد؟");
// Asked before a message goes again when a reply that said "sent" may have been its own.
static const QString Ask_Save_Maybe =
    QStringLiteral("ممكن است اين پيامك پيش از اين ارسال شده باشد؛ آيا باز هم مايل به ذخيره آن هستيد؟");
static const QString Ask_Send_Maybe =
    QStringLiteral("ممكن است اين پيامك پيش از اين ارسال شده باشد؛ آيا باز هم مايل به ارسال آن هستيد؟");
// Said after a reply for code 5 that came while two requests to it were unanswered.
static const QString Msg_Unclear_5 = QStringLiteral(
    "پاسخ سرور پيامك براي كد 5 ممكن است از هر يك از 2 پيامكي باشد كه به اين كد فرستاده شد و هنوز پاسخي نگرفته بود؛ "
    "معلوم نيست اين پاسخ از كدام پيامك است");

// A stand-in for the code-table picker: records the settings it was given
// and picks the code a test asks for.
class Fake_Picker : public QDialog
{
public:
    static inline long pick = 0;
    static inline QVariantMap given;
    static inline int shown = 0;
};

class TestSmsMessage : public QObject, DbFixture
{
    Q_OBJECT
    QString name = QStringLiteral("علي رضايي");

    // What the window showed when it opened, and its state after the test's
    // action ran (the window is closed afterwards when it is still open).
    struct Seen
    {
        int windows = 0;
        QString mobile, text, caption;
        double code = 0;
        qint32 kind = 0;
        bool openAfter = false;
        QString textAfter;
    } seen;
    std::function<void(frm_SMS_Send *)> action;

    static QString boxText(QWidget *f, int i) { return Ctl_Text(Array_Item(f, QStringLiteral("TxT"), i)); }
    static void setBox(QWidget *f, int i, const QString &t) { Ctl_Set_Text(Array_Item(f, QStringLiteral("TxT"), i), t); }

    void watchWindows()
    {
        seen = Seen();
        otherWindow = [this](QDialog *d) {
            if (auto *f = qobject_cast<frm_SMS_Send *>(d)) {
                ++seen.windows;
                seen.mobile = boxText(f, 0);
                seen.text = boxText(f, 1);
                seen.caption = f->windowTitle();
                seen.code = f->SMS_Code_S;
                seen.kind = f->Noe_Software;
                if (action)
                    action(f);
                seen.openAfter = f->isVisible();
                seen.textAfter = f->isVisible() ? boxText(f, 1) : QString();
                if (f->isVisible())
                    f->reject();
            } else if (d->objectName() == QLatin1String("frm_Z_Sel_HPS")) {
                ++Fake_Picker::shown;
                Fake_Picker::given.clear();
                for (const char *p : {"Name_Fild", "Name_ID", "Name_Name", "me_Caption", "SQL_Plus", "zCon"})
                    Fake_Picker::given.insert(QLatin1String(p), d->property(p));
                if (Fake_Picker::pick > 0) {
                    Select_OK = true;
                    Code_Return = qlonglong(Fake_Picker::pick);
                }
                d->accept();
            } else {
                d->reject();
            }
        };
    }

    void setTemplate(int on, const QString &text)
    {
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("UPDATE S_Setting SET SMS_S = ?, SMS_Matn_S = ? WHERE ID_SH = 100"),
                                      true, {on, text}));
    }
    void setMobile(const QVariant &mobile)
    {
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("UPDATE S_Dorvik SET Mobile = ? WHERE Code_S = 5"), true,
                                      {mobile}));
    }
    // The emptying of 250 with receipt 77, saved after the earlier one of 100.
    void emptying(QString reason = QStringLiteral(" "))
    {
        Mdl_SMS_Receipt(nullptr, 77, reason, 250, QStringLiteral("1402/05/07"), 5, SMS_Case_Box);
    }
    qlonglong count(const QString &sql) { return scalar(sql).toLongLong(); }
    // The link aimed at a fake server on loopback, as station 42.
    static bool aimAt(FakeSmsServer &fake)
    {
        ID_Sys = 42;
        return fake.isListening() && Aim_At(*Load_frmLoad()->WNS, fake.port());
    }
    // A question whether to go on with a message the server said was sent
    // is answered No; one whether to go on with a message that may have been
    // sent gets its default (Enter); every other box Yes (or OK).
    static void answerBox(frmMsgBox *b)
    {
        if (MsgBox_Prompt == Ask_Save_Sent || MsgBox_Prompt == Ask_Send_Sent)
            b->cmdNO_Click();
        else if (MsgBox_Prompt == Ask_Save_Maybe || MsgBox_Prompt == Ask_Send_Maybe)
            QTest::keyClick(b, Qt::Key_Return);
        else
            b->cmdSelect_Click();
    }
    // The program's own message boxes, shown one at a time as the program
    // shows them, and `ms` given to the server's replies, until the result
    // goes; then the recorder and the window watch again.
    auto realBoxes(int ms)
    {
        const int wait = std::exchange(SMS_Reply_Wait_Ms, ms);
        Hooks::MsgBox = nullptr;
        return qScopeGuard([this, wait] {
            SMS_Reply_Wait_Ms = wait;
            msgs.install();
            watchWindows();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .userLog = true, .upgrade = true}));
        QVERIFY(db->exec(Sms_Box_Codes));
        const int street = scalar(QStringLiteral("SELECT ID_AKx FROM e_dorvik.ad_koche")).toInt();
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, ID_S_N, ID_S_NM, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, ID_K_Jazb, "
            "  ID_S_Senf, ID_S_Maharat, ID_G_Groh, Email, Father, Shift, Mobile, Tel, Jens) "
            "VALUES (5, 1, 1, 1, 'علي', 'رضايي', %1, 'كوچه 5', '7', 1, 1, 1, 1, '', '', 0, '09121234567', '88776655', 2)")
                             .arg(street)));
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO S_Takhlie (Code_S, Price, Date_T, Code_ST, Ghabz, ID_Noe_T, Date_Sabt) VALUES "
            "  (5, 100, '1402/01/01', 1, 12, 1, '1402/01/01'), (5, 250, '1402/05/07', 1, 77, 1, '1402/05/07')")));
        ID_U_Active = 1;
        Date_Today = QStringLiteral("1402/05/07");
        // The program's wiring of the link's replies and the picker.
        Load_Holder_Form = [] { Load_frmLoad(); };
        frmLoad::SMS_Result = Mdl_SMS_Socket_Result;
        SMS_Reply_Wait_Ms = 500; // a reply on loopback comes at once
        Register_Sms_Forms();
        Register_Form(QStringLiteral("frm_Z_Sel_HPS"), [](QWidget *owner) {
            auto *d = new Fake_Picker;
            d->setParent(owner, Qt::Dialog);
            d->setObjectName(QStringLiteral("frm_Z_Sel_HPS"));
            return d;
        });
    }
    void cleanupTestCase() { finishDb(); }
    void init()
    {
        clearRecords();
        msgs.answers.clear();
        msgs.answer = 6;
        action = nullptr;
        Fake_Picker::pick = 0;
        Fake_Picker::shown = 0;
        watchWindows();
        SMS_Forget_Requests(); // each test's socket is bound afresh
        setTemplate(1, QStringLiteral("@ONVAN @NAME @PRICE @GHABZ @SUM @CODE"));
        setMobile(QStringLiteral("09121234567"));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.SMS_Send; DELETE FROM e_sumtara.User_Opr")));
    }

    // --- the placeholders --------------------------------------------------------------

    void fillRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filled");
        QTest::newRow("every occurrence") << "@NAME و @NAME" << "X و X";
        QTest::newRow("case exact") << "@name @Name @NAME" << "@name @Name X";
        QTest::newRow("in order, a value holding a later one") << "@CODE" << "5 X";
        QTest::newRow("an earlier one stays in a value") << "@ADD" << "@CODE";
        QTest::newRow("not given stays") << "@BABAT" << "@BABAT";
    }
    void fillRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, filled);
        QCOMPARE(SMS_Fill(text, {{QStringLiteral("@CODE"), QStringLiteral("5 @NAME")},
                                 {QStringLiteral("@NAME"), QStringLiteral("X")},
                                 {QStringLiteral("@ADD"), QStringLiteral("@CODE")}}),
                 filled);
    }

    void valueTexts()
    {
        QCOMPARE(SMS_Value_Text(QVariant()), QString());
        QCOMPARE(SMS_Value_Text(Null()), QString());
        QCOMPARE(SMS_Value_Text(250.0), QStringLiteral("250"));
        QCOMPARE(SMS_Value_Text(1234567.5), QStringLiteral("1234567.5"));
        QCOMPARE(SMS_Value_Text(QStringLiteral("350.0000")), QStringLiteral("350"));
        QCOMPARE(SMS_Value_Text(QStringLiteral("09121234567")), QStringLiteral("09121234567"));
        QVERIFY(SMS_Valid_Mobile(QStringLiteral("09121234567")));
        for (const QVariant &bad : {QVariant(QStringLiteral("0912123456")), QVariant(QStringLiteral("08121234567")),
                                    QVariant(QStringLiteral("091212345678")), Null(), QVariant()})
            QVERIFY(!SMS_Valid_Mobile(bad));
    }

    // --- the message after an emptying -------------------------------------------------

    void thankYouFilled()
    {
        emptying();
        QCOMPARE(seen.windows, 1);
        QCOMPARE(seen.caption, QStringLiteral("ارسال پيامك"));
        QCOMPARE(seen.mobile, QStringLiteral("09121234567"));
        QCOMPARE(seen.text, QStringLiteral("جناب آقاي ") + name + QStringLiteral(" 250 77 350 5"));
        QCOMPARE(seen.code, 5.0);
        QCOMPARE(seen.kind, SMS_Kind_Box);
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(errorWindows, 0);

        // The rest of the placeholders, one of them twice, one in lower case.
        setTemplate(1, QStringLiteral("@NAME/@NAME/@name/@TEL/@ADD/@DATE/@BABAT/@PAY_MELI"));
        emptying(QStringLiteral("نذر"));
        QCOMPARE(seen.text, name + QStringLiteral("/") + name
                                + QStringLiteral("/@name/88776655/مركز - آزادي - كوچه 5 پلاك 7/1402/05/07/نذر/")
                                + scalar(QStringLiteral("SELECT e_dorvik.PaymentId_Meli(17, 5, 0)")).toString());
    }

    // A value the row lacks fills as the empty text, never "NULL".
    void missingValuesFillEmpty()
    {
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.S_Dorvik SET Jens = 9, Tel = NULL WHERE Code_S = 5")));
        setTemplate(1, QStringLiteral("[@ONVAN][@TEL] @NAME"));
        emptying();
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.S_Dorvik SET Jens = 2, Tel = '88776655' WHERE Code_S = 5")));
        QCOMPARE(seen.windows, 1);
        QCOMPARE(seen.text, QStringLiteral("[][] ") + name);
        QCOMPARE(errorWindows, 0);
    }

    void noWindow_data()
    {
        QTest::addColumn<int>("on");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QVariant>("mobile");
        QTest::addColumn<short>("kase");
        const QString t = QStringLiteral("@NAME");
        const QVariant m = QStringLiteral("09121234567");
        QTest::newRow("switch off") << 0 << t << m << short(1);
        QTest::newRow("blank template") << 1 << "   " << m << short(1);
        QTest::newRow("only the reason: a blank") << 1 << "@BABAT" << m << short(1);
        QTest::newRow("mobile of 10") << 1 << t << QVariant(QStringLiteral("0912123456")) << short(1);
        QTest::newRow("not 09") << 1 << t << QVariant(QStringLiteral("08121234567")) << short(1);
        QTest::newRow("no mobile") << 1 << t << Null() << short(1);
        QTest::newRow("case 3") << 1 << t << m << short(3);
        QTest::newRow("case 0") << 1 << t << m << short(0);
        QTest::newRow("case 8") << 1 << t << m << short(8);
    }
    void noWindow()
    {
        QFETCH(int, on);
        QFETCH(QString, templ);
        QFETCH(QVariant, mobile);
        QFETCH(short, kase);
        setTemplate(on, templ);
        setMobile(mobile);
        QString reason = QStringLiteral(" ");
        Mdl_SMS_Receipt(nullptr, 77, reason, 250, QStringLiteral("1402/05/07"), 5, kase);
        QCOMPARE(seen.windows, 0);
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(errorWindows, 0);
    }

    // A box without emptyings has no row to fill from.
    void boxWithoutEmptyings()
    {
        QString reason;
        Mdl_SMS_Receipt(nullptr, 1, reason, 10, QString(), 6, SMS_Case_Box);
        QCOMPARE(seen.windows, 0);
        QCOMPARE(errorWindows, 0);
    }

    // A 500-character template: taken whole when it fills to 500 or less;
    // refused with a message, not cut, when filling makes it longer.
    void longTemplates()
    {
        const QString persian = QStringLiteral("پیامک تشكر ");   // 11 characters
        const QString t500 = persian.repeated(45) + QStringLiteral("@CODE");   // filled: "5" 
        QCOMPARE(t500.size(), 500);
        setTemplate(1, t500);
        emptying();
        QCOMPARE(seen.windows, 1);
        QCOMPARE(seen.text.size(), 496);
        QVERIFY(seen.text.startsWith(persian));

        const QString longer = persian.repeated(44) + QStringLiteral("@NAME") + QString(11, QChar(0x06A9));
        QCOMPARE(longer.size(), 500);
        setTemplate(1, longer);
        seen = Seen();
        emptying();
        QCOMPARE(seen.windows, 0);
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(msgs.prompts[0].contains(QStringLiteral("500")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), 0);
    }

    // The donors edition's cases, over a small fixture of that edition's
    // tables: each reads its own template and switch, its person's total and
    // identifier, and hands its kind on; case 7 takes the receipt's reason.
    void donorCases_data()
    {
        QTest::addColumn<short>("kase");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("2 cash, donor") << short(2) << 7 << "7|مريم احمدي|150|سركار خانم|@PAY" << 10 << " ";
        QTest::newRow("4 cash, participating") << short(4) << 8 << "8|رضا كريمي|40|جناب آقاي|@PAY" << 11 << " ";
        QTest::newRow("5 goods, donor") << short(5) << 7 << "7|مريم احمدي|60|سركار خانم|@PAY" << 10 << " ";
        QTest::newRow("6 goods, participating") << short(6) << 8 << "8|رضا كريمي|30|جناب آقاي|@PAY" << 100 << " ";
        QTest::newRow("7 receipt, participating") << short(7) << 8 << "8|رضا كريمي|25|جناب آقاي|@PAY نذري" << 11 << "نذري";
    }
    void donorCases()
    {
        QFETCH(short, kase);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        QVERIFY(db->exec(QStringLiteral(
            "SET search_path TO e_dorvik, public;"
            "CREATE TABLE IF NOT EXISTS K_Setting (ID_SH smallint PRIMARY KEY, SMS_Matn_K varchar(500), SMS_K smallint, "
            "  SMS_Matn_KA varchar(500), SMS_KA smallint, SMS_Matn_KG varchar(500), SMS_KG smallint);"
            "CREATE TABLE IF NOT EXISTS K_Nemar (Code_K integer PRIMARY KEY, Name_K varchar(50), Fame_K varchar(50), "
            "  Tel varchar(20), Mobile varchar(11), Jens smallint, ID_AKx integer, P_ADD varchar(100));"
            "CREATE TABLE IF NOT EXISTS K_Nemar_M (Code_KM integer PRIMARY KEY, Name_KM varchar(50), Fame_KM varchar(50), "
            "  Tel varchar(20), Mobile varchar(11), Jens smallint, ID_AKx integer, P_ADD varchar(100));"
            "CREATE TABLE IF NOT EXISTS B_Naghd (Code_N serial, Code_K integer, Code_KM integer, Price numeric(19,4));"
            "CREATE TABLE IF NOT EXISTS A_Faktor (Code_F integer, Code_K integer, Code_KM integer);"
            "CREATE TABLE IF NOT EXISTS A_FFaktor (Code_F integer, Price numeric(19,4), Num_K integer);"
            "CREATE TABLE IF NOT EXISTS K_KM_Ghabz (ID_K_MG integer PRIMARY KEY, Code_KM integer, Price numeric(19,4), Babat varchar(50));"
            "CREATE OR REPLACE FUNCTION Get_ADD(p_id integer, p_add varchar) RETURNS varchar LANGUAGE sql AS $$ SELECT p_add $$;"
            "DELETE FROM K_Setting; DELETE FROM K_Nemar; DELETE FROM K_Nemar_M; DELETE FROM B_Naghd;"
            "DELETE FROM A_Faktor; DELETE FROM A_FFaktor; DELETE FROM K_KM_Ghabz;"
            "INSERT INTO K_Setting VALUES (100, '@CODE|@NAME|@SUM|@ONVAN|@PAY_MELI', 1, '@CODE|@NAME|@SUM|@ONVAN|@PAY_MELI', 1, "
            "  '@CODE|@NAME|@SUM|@ONVAN|@PAY_MELI @BABAT', 1);"
            "INSERT INTO K_Nemar VALUES (7, 'مريم', 'احمدي', '88001122', '09351112233', 1, 0, 'خيابان');"
            "INSERT INTO K_Nemar_M VALUES (8, 'رضا', 'كريمي', '88003344', '09354445566', 2, 0, 'كوچه');"
            "INSERT INTO B_Naghd (Code_K, Code_KM, Price) VALUES (7, NULL, 100), (7, NULL, 50), (NULL, 8, 40);"
            "INSERT INTO A_Faktor VALUES (1, 7, NULL), (2, NULL, 8);"
            "INSERT INTO A_FFaktor VALUES (1, 20, 3), (2, 10, 3);"
            "INSERT INTO K_KM_Ghabz VALUES (31, 8, 25, 'نذري');")));
        const QString pay = kase == 7 ? QStringLiteral("PaymentId_Meli(12, 31, 0)")
                            : kind == 10 ? QStringLiteral("PaymentId_Meli(10, Mobile, Tel) FROM e_dorvik.K_Nemar")
                                         : QStringLiteral("PaymentId_Meli(11, Mobile, Tel) FROM e_dorvik.K_Nemar_M");
        text.replace(QStringLiteral("@PAY"), scalar(QStringLiteral("SELECT e_dorvik.") + pay).toString());
        QString given = QStringLiteral(" ");
        Mdl_SMS_Receipt(nullptr, 31, given, 25, QStringLiteral("1402/05/07"), code, kase);
        QCOMPARE(errorWindows, 0);
        QCOMPARE(seen.windows, 1);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.kind, kind);
        QCOMPARE(seen.code, double(code));
        QCOMPARE(given, reason);
    }

    // --- the window: the queue ----------------------------------------------------------

    void saveQueuesTheEditedText()
    {
        action = [this](frm_SMS_Send *f) {
            setBox(f, 1, QStringLiteral("  متن ويرايش شده  "));
            f->cmdSave_Click();
        };
        emptying();
        QCOMPARE(seen.windows, 1);
        QVERIFY(!seen.openAfter);
        QCOMPARE(msgs.prompts, (QStringList{Ask_Save, Msg_Saved}));
        QCOMPARE(msgs.types, (QList<long>{5, 0}));
        QCOMPARE(msgs.titles.value(0), QStringLiteral("ارسال پيامك"));
        QCOMPARE(column(QStringLiteral("SELECT Date_Send || '|' || Onvan || '|' || Matn_SMS || '|' || Code_S || '|' || Mobile "
                                       "|| '|' || ID_S_SMS || '|' || BGN || '|' || (DateTime IS NOT NULL) FROM e_dorvik.SMS_Send")),
                 QStringList{QStringLiteral("1402/05/07|رسيد نقد|متن ويرايش شده|5|09121234567|1|1|true")});
        QCOMPARE(column(QStringLiteral("SELECT Noe_SU || '|' || Code_SU || '|' || Matn_SU FROM e_sumtara.User_Opr")),
                 QStringList{QStringLiteral("4|0|ارسال پيامك")});
    }

    void saveRefused_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<int>("errors");
        QTest::newRow("empty mobile") << "" << "x" << QList<int>{} << QStringList{Msg_Incomplete} << 0;
        QTest::newRow("empty text") << "09121234567" << "" << QList<int>{} << QStringList{Msg_Incomplete} << 0;
        QTest::newRow("answered no") << "09121234567" << "x" << QList<int>{7} << QStringList{Ask_Save} << 0;
        // The database refuses a mobile longer than its column; reported, nothing stored.
        QTest::newRow("mobile of 12") << "091212345678" << "x" << QList<int>{6} << QStringList{Ask_Save} << 1;
    }
    void saveRefused()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, text);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, prompts);
        QFETCH(int, errors);
        msgs.answers = answers;
        msgs.answer = 2;
        action = [&](frm_SMS_Send *f) {
            setBox(f, 0, mobile);
            setBox(f, 1, text);
            f->cmdSave_Click();
        };
        emptying();
        QVERIFY(seen.openAfter);
        QCOMPARE(seen.textAfter, text);
        QCOMPARE(Msg_Sentences(msgs.prompts.mid(0, prompts.size())), prompts);
        QVERIFY(!msgs.prompts.contains(Msg_Saved));
        QCOMPARE(errorWindows + int(msgs.prompts.size() > prompts.size()), errors);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr")), 0);
    }

    // A mobile of blanks passes the check and is stored empty.
    void blankMobileStoredEmpty()
    {
        action = [](frm_SMS_Send *f) {
            setBox(f, 0, QStringLiteral("   "));
            f->cmdSave_Click();
        };
        emptying();
        QVERIFY(!seen.openAfter);
        QCOMPARE(column(QStringLiteral("SELECT '[' || Mobile || ']' FROM e_dorvik.SMS_Send")), QStringList{QStringLiteral("[]")});
    }

    // Another record kind writes no key column: this database then refuses
    // the row (its box code is required), which is reported.
    void otherKindWritesNoKey()
    {
        frm_SMS_Send f;
        f.SMS_Number = QStringLiteral("09121234567");
        f.SMS_Matn = QStringLiteral("x");
        f.SMS_Code_S = 5;
        f.Noe_Software = SMS_Kind_Donor;
        f.L_Data();
        QVERIFY(!f.S_Data());
        QCOMPARE(errorWindows, 1);
        f.Noe_Software = SMS_Kind_Box;
        QVERIFY(f.S_Data());
        QCOMPARE(column(QStringLiteral("SELECT Code_S::text FROM e_dorvik.SMS_Send")), QStringList{QStringLiteral("5")});
    }

    // --- the window: send now -------------------------------------------------------------

    void sendNowSendsTheEditedText()
    {
        FakeSmsServer fake;
        QVERIFY(fake.isListening());
        SMS_Host = QStringLiteral("127.0.0.1");
        Winsock *wns = Load_frmLoad()->WNS;
        wns->Close();
        wns->setRemoteHost(SMS_Host);
        wns->setLocalPort(0);
        wns->setRemotePort(fake.port());
        QVERIFY(wns->Bind());
        ID_Sys = 42;
        Code_U_Active = 100;
        // The server says each request went out.
        fake.answer = [](const QByteArray &d) { return d.size() > 37 ? FakeSmsServer::Reply(42, 1, 5) : QByteArray(); };

        const QString edited = QStringLiteral("با سپاس از شما، یک پیام ویژه");
        action = [&](frm_SMS_Send *f) {
            setBox(f, 1, edited);
            f->cmdSend_Click();
        };
        emptying();
        QCOMPARE(msgs.prompts, (QStringList{Ask_Send, Msg_Sent_5}));
        QCOMPARE(msgs.types, (QList<long>{5, 0}));
        QVERIFY(!seen.openAfter);
        QVERIFY(fake.waitFor(1));
        // Station, kind 012, user, record 5, the mobile and the edited text,
        // its Persian yeh written in the Arabic form, its Persian kaf kept.
        QCOMPARE(Ansi_Text(fake.received.last().data),
                 QStringLiteral("042") + QStringLiteral("012") + QStringLiteral("00100") + QStringLiteral("000000000000005")
                     + QStringLiteral("09121234567") + QStringLiteral("با سپاس از شما، يک پيام ويژه"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), 0);

        // Replies from another host and malformed ones while a window is
        // open show nothing; the server's status-1 reply shows the success box.
        msgs.clear();
        FakeSmsServer other(QHostAddress(QStringLiteral("127.0.0.2")));
        action = [&](frm_SMS_Send *) {
            if (other.isListening())
                other.sendTo(FakeSmsServer::Reply(42, 1, 5), QHostAddress::LocalHost, wns->BoundPort());
            for (const QByteArray &bad : {QByteArray("0421"), QByteArray("042X000000000000005"),
                                          FakeSmsServer::Reply(43, 1, 5), QByteArray(19, '\xff'),
                                          FakeSmsServer::Reply(42, 1, 5) + "0"})
                fake.reply(bad);
            Pump_Events(300);
        };
        emptying();
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(errorWindows, 0);
        fake.reply(FakeSmsServer::Reply(42, 1, 5));
        Pump_Events(300);
        QCOMPARE(msgs.prompts, QStringList{Msg_Sent_5});

        // A server that never answers: the window stays with its text and
        // says so, and the message can be queued from it.
        msgs.clear();
        fake.answer = nullptr;
        const int before = fake.received.size();
        action = [](frm_SMS_Send *f) {
            f->cmdSend_Click();
            f->cmdSave_Click();
        };
        emptying();
        QVERIFY(fake.waitFor(before + 1));
        QCOMPARE(msgs.prompts, (QStringList{Ask_Send, Msg_SMS_No_Reply, Ask_Save, Msg_Saved}));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), 1);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.SMS_Send")));

        // A server that says the message was not sent: its message, and the window stays.
        // (The silent server's request above is not waited for any more.)
        SMS_Forget_Requests();
        msgs.clear();
        fake.answer = [](const QByteArray &d) { return d.size() > 37 ? FakeSmsServer::Reply(42, 2, 5) : QByteArray(); };
        action = [](frm_SMS_Send *f) { f->cmdSend_Click(); };
        emptying();
        QVERIFY(seen.openAfter);
        QCOMPARE(seen.textAfter, seen.text);
        QCOMPARE(msgs.prompts, (QStringList{Ask_Send, QStringLiteral(" پيامك شما به كد 5 ارسال نشده است")}));
        QVERIFY(fake.waitFor(before + 2));
        fake.answer = nullptr;

        // No: nothing is sent, the window stays.
        msgs.clear();
        msgs.answers = {7};
        action = [](frm_SMS_Send *f) { f->cmdSend_Click(); };
        emptying();
        QVERIFY(seen.openAfter);
        Pump_Events(100);
        QCOMPARE(fake.received.size(), before + 2);

        // Characters the request's code page cannot carry are named, not sent as "?".
        msgs.clear();
        action = [](frm_SMS_Send *f) {
            setBox(f, 1, QStringLiteral("سلام 😀 ✓"));
            f->cmdSend_Click();
        };
        emptying();
        QVERIFY(seen.openAfter);
        QCOMPARE(seen.textAfter, QStringLiteral("سلام 😀 ✓"));
        QCOMPARE(msgs.prompts.size(), 2);
        QVERIFY(msgs.prompts[1].contains(QStringLiteral("😀✓")));
        Pump_Events(100);
        QCOMPARE(fake.received.size(), before + 2);
    }

    // The mobile goes by its 11 places: only 11 digits beginning "09" are
    // sent; anything else is refused before the question, nothing goes out.
    void sendNowChecksTheMobile_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("sent");
        QTest::newRow("10 characters") << "0912123456" << false;
        QTest::newRow("12 characters") << "091212345678" << false;
        QTest::newRow("not 09") << "08121234567" << false;
        QTest::newRow("a letter") << "0912123456x" << false;
        QTest::newRow("11 digits") << "09121234567" << true;
        QTest::newRow("Persian digits, blanks") << QStringLiteral(" ۰۹۱۲۱۲۳۴۵۶۷ ") << true;
    }
    void sendNowChecksTheMobile()
    {
        QFETCH(QString, mobile);
        QFETCH(bool, sent);
        FakeSmsServer fake;
        Winsock *wns = Load_frmLoad()->WNS;
        wns->Close();
        wns->setRemoteHost(QStringLiteral("127.0.0.1"));
        wns->setLocalPort(0);
        wns->setRemotePort(fake.port());
        ID_Sys = 42;
        fake.answer = [](const QByteArray &d) { return d.size() > 37 ? FakeSmsServer::Reply(42, 1, 5) : QByteArray(); };
        action = [&](frm_SMS_Send *f) {
            setBox(f, 0, mobile);
            f->cmdSend_Click();
        };
        emptying();
        QCOMPARE(seen.openAfter, !sent);
        QCOMPARE(fake.settle(), sent ? 1 : 0);
        if (sent) {
            QVERIFY(fake.received.last().data.contains("09121234567"));
        } else {
            QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شماره همراه نا معتبر است")});
            QCOMPARE(seen.textAfter, seen.text);
        }
    }

    // A server name that resolves where no SMS server listens: no reply
    // comes, the window keeps the text and says so.
    void sendNowWithNobodyListening()
    {
        quint16 port = 0;
        {
            FakeSmsServer gone; // a free port, closed again
            port = gone.port();
        }
        Winsock *wns = Load_frmLoad()->WNS;
        wns->Close();
        wns->setRemoteHost(QStringLiteral("localhost"));
        wns->setLocalPort(0);
        wns->setRemotePort(port);
        action = [](frm_SMS_Send *f) { f->cmdSend_Click(); };
        emptying();
        QVERIFY(seen.openAfter);
        QCOMPARE(seen.textAfter, seen.text);
        QCOMPARE(msgs.prompts, (QStringList{Ask_Send, Msg_SMS_No_Reply}));
        QCOMPARE(errorWindows, 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), 0);
    }

    // A host that cannot be found: the failure is reported and the window
    // stays open with its text.
    void sendNowFailureKeepsTheWindow()
    {
        Winsock *wns = Load_frmLoad()->WNS;
        wns->Close();
        wns->setRemoteHost(QStringLiteral("no-such-host.invalid"));
        wns->setRemotePort(1003);
        action = [](frm_SMS_Send *f) { f->cmdSend_Click(); };
        emptying();
        QVERIFY(seen.openAfter);
        QCOMPARE(seen.textAfter, seen.text);
        QCOMPARE(errorWindows, 1);
        QVERIFY(log().contains(QStringLiteral("Mdl_SMS_Socket_Send")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), 0);
    }

    // Every reply of the server is shown, whenever it comes, with the
    // program's own message boxes: one that comes while the "no reply" box
    // is open is shown once that box has closed. A save after the server
    // said "sent" asks first (answered No here: nothing is queued).
    void replyShownWheneverItComes_data()
    {
        QTest::addColumn<int>("delay"); // ms after the request; -1: once the "no reply" box is open
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<int>("queued");
        const QStringList sentAtOnce{Ask_Send, Msg_Sent_5};
        const QStringList refusedAtOnce{Ask_Send, Msg_Not_Sent_5, Ask_Save, Msg_Saved};
        QTest::newRow("at once, sent") << 0 << 1 << sentAtOnce << 0;
        QTest::newRow("at once, not sent") << 0 << 2 << refusedAtOnce << 1;
        QTest::newRow("within the wait, sent") << 200 << 1 << sentAtOnce << 0;
        QTest::newRow("within the wait, not sent") << 200 << 2 << refusedAtOnce << 1;
        QTest::newRow("box open, sent") << -1 << 1
                                        << QStringList{Ask_Send, Msg_SMS_No_Reply, Msg_Sent_5, Ask_Save, Ask_Save_Sent}
                                        << 0;
        QTest::newRow("box open, not sent") << -1 << 2
                                            << QStringList{Ask_Send, Msg_SMS_No_Reply, Msg_Not_Sent_5, Ask_Save, Msg_Saved}
                                            << 1;
    }
    void replyShownWheneverItComes()
    {
        QFETCH(int, delay);
        QFETCH(int, status);
        QFETCH(QStringList, prompts);
        QFETCH(int, queued);
        FakeSmsServer fake;
        Winsock *wns = Load_frmLoad()->WNS;
        QVERIFY(aimAt(fake));
        const QByteArray reply = FakeSmsServer::Reply(42, status, 5);
        const QString replied = status == 1 ? Msg_Sent_5 : Msg_Not_Sent_5;
        if (delay >= 0)
            fake.answer = [&](const QByteArray &d) {
                if (d.size() <= 37)
                    return QByteArray();
                if (delay == 0)
                    return reply;
                QTimer::singleShot(delay, &fake, [&] { fake.reply(reply); });
                return QByteArray();
            };
        const auto restore = realBoxes(1500);
        QStringList shown;
        bool handled = false;
        otherWindow = [&](QDialog *d) {
            if (auto *f = qobject_cast<frm_SMS_Send *>(d)) {
                f->cmdSend_Click();
                // A reply's box may wait for the box that was open when it came.
                QDeadlineTimer deadline(3000);
                while (!shown.contains(replied) && !deadline.hasExpired())
                    Pump_Events(20);
                if (f->isVisible())
                    f->cmdSave_Click();
                if (f->isVisible())
                    f->reject();
            } else if (auto *b = qobject_cast<frmMsgBox *>(d)) {
                const QString prompt = MsgBox_Prompt;
                shown << prompt;
                // The "no reply" box stays open while the late reply is handled.
                if (prompt == Msg_SMS_No_Reply && delay < 0)
                    handled = fake.reply(reply) && Wait_Handled(*wns, fake);
                answerBox(b);
            } else {
                d->reject();
            }
        };
        emptying();
        QCOMPARE(shown, prompts);
        QCOMPARE(handled, delay < 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), qlonglong(queued));
        QCOMPARE(fake.settle(), 1);
        QCOMPARE(errorWindows, 0);
    }

    // Two messages to box 5: A sent first, not answered in time, its window
    // left without saving; then B from a new window. A reply names only the
    // record code, and the server may answer in any order: while both are
    // unanswered, a reply for code 5 may be either's, which a box after it
    // says. It is B's own only when it can be no other's: once both have had
    // a reply, and the two say the same. Otherwise B's wait does not say that
    // no reply came, and when one of them said "sent", B's Save and Send ask
    // first, going on by default (B is queued or sent). A "sent" that can
    // only be B's closes B's window, or makes its Save and Send ask first
    // (answered No here). Every box is listed in the order shown, A's
    // window's first.
    void twoMessagesToOneCode_data()
    {
        QTest::addColumn<QList<int>>("beforeB"); // replies once A's window has closed (1 sent, 2 not sent)
        QTest::addColumn<QList<int>>("duringB"); // replies as soon as B's request has come
        QTest::addColumn<QList<int>>("afterB");  // replies once B's wait has given up
        QTest::addColumn<QString>("then");       // B's window then, when still open: "save" or "send"
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("requests"); // what the server got, A's request among them
        QTest::addColumn<int>("keptMs");   // how long an unanswered request is kept; 0: as it is
        const QStringList a{Ask_Send, Msg_SMS_No_Reply};
        const QStringList saved{Ask_Save, Msg_Saved};
        const QStringList savedMaybe{Ask_Save, Ask_Save_Maybe, Msg_Saved};
        const QList<int> none;
        QTest::newRow("one reply, sent, during B's wait")
            << none << QList<int>{1} << none << "save"
            << a + QStringList{Ask_Send, Msg_Sent_5, Msg_Unclear_5} + savedMaybe << 1 << 2 << 0;
        QTest::newRow("one reply, sent, during B's wait, then B sent again")
            << none << QList<int>{1} << none << "send"
            << a + QStringList{Ask_Send, Msg_Sent_5, Msg_Unclear_5, Ask_Send, Ask_Send_Maybe, Msg_SMS_No_Reply} << 0
            << 3 << 0;
        QTest::newRow("both sent, during B's wait")
            << none << QList<int>{1, 1} << none << "save" << a + QStringList{Ask_Send, Msg_Sent_5, Msg_Unclear_5, Msg_Sent_5}
            << 0 << 2 << 0;
        QTest::newRow("both not sent, during B's wait")
            << none << QList<int>{2, 2} << none << "save"
            << a + QStringList{Ask_Send, Msg_Not_Sent_5, Msg_Unclear_5, Msg_Not_Sent_5} + saved << 1 << 2 << 0;
        QTest::newRow("sent, then not sent, during B's wait")
            << none << QList<int>{1, 2} << none << "save"
            << a + QStringList{Ask_Send, Msg_Sent_5, Msg_Unclear_5, Msg_Not_Sent_5, Msg_Unclear_5} + savedMaybe << 1 << 2
            << 0;
        // B's own "not sent" first, then A's late "sent": never B's "sent".
        QTest::newRow("not sent, then sent, during B's wait")
            << none << QList<int>{2, 1} << none << "save"
            << a + QStringList{Ask_Send, Msg_Not_Sent_5, Msg_Unclear_5, Msg_Sent_5, Msg_Unclear_5} + savedMaybe << 1 << 2
            << 0;
        QTest::newRow("not sent, then sent, during B's wait, then B sent again")
            << none << QList<int>{2, 1} << none << "send"
            << a + QStringList{Ask_Send, Msg_Not_Sent_5, Msg_Unclear_5, Msg_Sent_5, Msg_Unclear_5, Ask_Send, Ask_Send_Maybe,
                               Msg_SMS_No_Reply}
            << 0 << 3 << 0;
        QTest::newRow("not sent during B's wait, sent after it")
            << none << QList<int>{2} << QList<int>{1} << "save"
            << a + QStringList{Ask_Send, Msg_Not_Sent_5, Msg_Unclear_5, Msg_Sent_5, Msg_Unclear_5} + savedMaybe << 1 << 2
            << 0;
        QTest::newRow("neither answered") << none << none << none << "save"
                                          << a + QStringList{Ask_Send, Msg_SMS_No_Reply} + saved << 1 << 2 << 0;
        QTest::newRow("one reply, not sent, during B's wait")
            << none << QList<int>{2} << none << "save"
            << a + QStringList{Ask_Send, Msg_Not_Sent_5, Msg_Unclear_5} + saved << 1 << 2 << 0;
        QTest::newRow("one reply, sent, after B's wait")
            << none << none << QList<int>{1} << "save"
            << a + QStringList{Ask_Send, Msg_SMS_No_Reply, Msg_Sent_5, Msg_Unclear_5} + savedMaybe << 1 << 2 << 0;
        QTest::newRow("A answered before B, B's sent during its wait")
            << QList<int>{1} << QList<int>{1} << none << "save" << a + QStringList{Msg_Sent_5, Ask_Send, Msg_Sent_5} << 0
            << 2 << 0;
        QTest::newRow("A answered before B, B's sent after its wait, then save")
            << QList<int>{2} << none << QList<int>{1} << "save"
            << a + QStringList{Msg_Not_Sent_5, Ask_Send, Msg_SMS_No_Reply, Msg_Sent_5, Ask_Save, Ask_Save_Sent} << 0 << 2 << 0;
        QTest::newRow("A answered before B, B's sent after its wait, then send")
            << QList<int>{1} << none << QList<int>{1} << "send"
            << a + QStringList{Msg_Sent_5, Ask_Send, Msg_SMS_No_Reply, Msg_Sent_5, Ask_Send, Ask_Send_Sent} << 0 << 2 << 0;
        // A request lost on the way is forgotten in time (A's wait is 300 ms
        // behind when B goes): a later reply to the code is then B's own.
        QTest::newRow("A lost, B's sent during its wait")
            << none << QList<int>{1} << none << "save" << a + QStringList{Ask_Send, Msg_Sent_5} << 0 << 2 << 150;
    }

    void twoMessagesToOneCode()
    {
        QFETCH(QList<int>, beforeB);
        QFETCH(QList<int>, duringB);
        QFETCH(QList<int>, afterB);
        QFETCH(QString, then);
        QFETCH(QStringList, prompts);
        QFETCH(int, queued);
        QFETCH(int, requests);
        QFETCH(int, keptMs);
        const int kept = SMS_Request_Kept_Ms;
        const auto keep = qScopeGuard([&] { SMS_Request_Kept_Ms = kept; });
        if (keptMs > 0)
            SMS_Request_Kept_Ms = keptMs;
        FakeSmsServer fake;
        Winsock *wns = Load_frmLoad()->WNS;
        QVERIFY(aimAt(fake));
        const auto answer = [&](const QList<int> &statuses) { return Reply_Handled(*wns, fake, 42, 5, statuses); };
        fake.answer = [&](const QByteArray &) {
            if (fake.received.size() == 2) // B's request
                answer(duringB);
            return QByteArray();
        };
        const auto restore = realBoxes(300);
        QStringList shown;
        int windows = 0;
        bool handled = true;
        otherWindow = [&](QDialog *d) {
            if (auto *f = qobject_cast<frm_SMS_Send *>(d)) {
                f->cmdSend_Click();
                if (++windows == 2 && f->isVisible()) {
                    handled = answer(afterB);
                    if (then == QLatin1String("save"))
                        f->cmdSave_Click();
                    else
                        f->cmdSend_Click();
                }
                if (f->isVisible())
                    f->reject(); // left without saving
            } else if (auto *b = qobject_cast<frmMsgBox *>(d)) {
                shown << MsgBox_Prompt;
                answerBox(b);
            } else {
                d->reject();
            }
        };
        emptying();
        QVERIFY(answer(beforeB));
        emptying();
        QVERIFY(handled);
        QCOMPARE(windows, 2);
        QCOMPARE(shown, prompts);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), qlonglong(queued));
        QCOMPARE(fake.settle(), requests);
        QCOMPARE(errorWindows, 0);
    }

    // The server's late "sent" for A comes during B's wait, and B's own a
    // second later, while the box of A's reply is still open: both are read,
    // in the order they came, the second ends B's wait (the two say the
    // same: both went), and nothing is left waiting in the socket.
    void repliesWhileAReplysBoxIsOpen()
    {
        FakeSmsServer fake;
        Winsock *wns = Load_frmLoad()->WNS;
        QVERIFY(aimAt(fake));
        fake.answer = [&](const QByteArray &) {
            if (fake.received.size() == 2) // B's request
                QTimer::singleShot(200, &fake, [&] { fake.reply(FakeSmsServer::Reply(42, 1, 5)); });
            return QByteArray();
        };
        const auto restore = realBoxes(300);
        QStringList shown;
        int windows = 0;
        bool secondGone = false;
        qint64 waitedB = -1;
        otherWindow = [&](QDialog *d) {
            if (auto *f = qobject_cast<frm_SMS_Send *>(d)) {
                if (++windows == 2)
                    SMS_Reply_Wait_Ms = 8000;
                QElapsedTimer waited;
                waited.start();
                f->cmdSend_Click();
                if (windows == 2)
                    waitedB = waited.elapsed();
                if (f->isVisible())
                    f->reject(); // left without saving
            } else if (auto *b = qobject_cast<frmMsgBox *>(d)) {
                shown << MsgBox_Prompt;
                if (MsgBox_Prompt == Msg_Sent_5 && !secondGone) {
                    secondGone = true;
                    QTimer::singleShot(1000, &fake, [&] { fake.reply(FakeSmsServer::Reply(42, 1, 5)); });
                    Pump_Events(1500); // the box stays open meanwhile
                }
                answerBox(b);
            } else {
                d->reject();
            }
        };
        emptying();
        emptying();
        QCOMPARE(windows, 2);
        QCOMPARE(shown, (QStringList{Ask_Send, Msg_SMS_No_Reply, Ask_Send, Msg_Sent_5, Msg_Unclear_5, Msg_Sent_5}));
        QVERIFY2(waitedB >= 0 && waitedB < 6000, qPrintable(QString::number(waitedB)));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.SMS_Send")), 0);
        QVERIFY(Wait_Handled(*wns, fake)); // the socket is read still
        QCOMPARE(fake.settle(), 2);
        QCOMPARE(errorWindows, 0);
    }

    // --- templates --------------------------------------------------------------------------

    void templatePickReplacesTheText()
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.SMS_Template (Name_Tmpl, Matn_Tmpl) VALUES "
                                        "('تشكر', 'سپاس @NAME عزيز')")));
        const long code = scalar(QStringLiteral("SELECT max(Code_Tmpl) FROM e_sumtara.SMS_Template")).toInt();
        Fake_Picker::pick = code;
        action = [](frm_SMS_Send *f) {
            f->cmd_Template_Click();
            f->cmdSave_Click();
        };
        emptying();
        QCOMPARE(Fake_Picker::shown, 1);
        QCOMPARE(Fake_Picker::given.value(QStringLiteral("Name_Fild")).toString(), QStringLiteral("SMS_Template"));
        QCOMPARE(Fake_Picker::given.value(QStringLiteral("Name_ID")).toString(), QStringLiteral("Code_Tmpl"));
        QCOMPARE(Fake_Picker::given.value(QStringLiteral("Name_Name")).toString(), QStringLiteral("Name_Tmpl"));
        QCOMPARE(Fake_Picker::given.value(QStringLiteral("me_Caption")).toString(), QStringLiteral("انتخاب الگو"));
        QCOMPARE(Fake_Picker::given.value(QStringLiteral("zCon")).toString(), Con.name);
        // The queued text is the template as stored, its placeholder unfilled.
        QCOMPARE(column(QStringLiteral("SELECT Matn_SMS FROM e_dorvik.SMS_Send")), QStringList{QStringLiteral("سپاس @NAME عزيز")});

        // Closing the picker without a pick leaves the text.
        Fake_Picker::pick = 0;
        action = [](frm_SMS_Send *f) { f->cmd_Template_Click(); };
        emptying();
        QCOMPARE(seen.textAfter, seen.text);
    }

    void templateEditor()
    {
        // New: the editor opens empty in edit mode; saving adds a row, trimmed, logged as new.
        Sel_Code_Tmpl = 0;
        IS_Save_Code = false;
        const long before = count(QStringLiteral("SELECT COALESCE(max(Code_Tmpl), 0) FROM e_sumtara.SMS_Template"));
        {
            frm_SMS_Template f;
            QCOMPARE(f.windowTitle(), QStringLiteral("تعريف الگوها"));
            QVERIFY(Array_Item(&f, QStringLiteral("TxT"), 0)->isEnabled());
            QVERIFY(!Form_Control(&f, QStringLiteral("cmdNew"))->isEnabled());
            QCOMPARE(boxText(&f, 0), QString());
            // An empty title: the shared message, nothing stored.
            setBox(&f, 1, QStringLiteral("متن"));
            f.cmdSave_Click();
            QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{Msg_Incomplete});
            QVERIFY(!IS_Save_Code);
            setBox(&f, 0, QStringLiteral("  يادآوري  "));
            setBox(&f, 1, QStringLiteral("  @ONVAN @NAME  "));
            f.cmdSave_Click();
            QVERIFY(IS_Save_Code);
            // Back in view mode, the boxes keep the saved text.
            QVERIFY(!Array_Item(&f, QStringLiteral("TxT"), 0)->isEnabled());
            QVERIFY(Form_Control(&f, QStringLiteral("cmdNew"))->isEnabled());
            QCOMPARE(boxText(&f, 0), QStringLiteral("  يادآوري  "));
        }
        const long added = count(QStringLiteral("SELECT max(Code_Tmpl) FROM e_sumtara.SMS_Template"));
        QVERIFY(added > before);
        QCOMPARE(column(QStringLiteral("SELECT Name_Tmpl || '|' || Matn_Tmpl FROM e_sumtara.SMS_Template WHERE Code_Tmpl = ")
                        + QString::number(added)),
                 QStringList{QStringLiteral("يادآوري|@ONVAN @NAME")});
        QCOMPARE(column(QStringLiteral("SELECT Noe_SU || '|' || Code_SU FROM e_sumtara.User_Opr")), QStringList{QStringLiteral("4|0")});

        // Edit: the same row changes, logged as an edit; closing forgets the code.
        Sel_Code_Tmpl = added;
        {
            frm_SMS_Template f;
            f.show();
            QCOMPARE(f.Code_Edited(), added);
            QCOMPARE(boxText(&f, 1), QStringLiteral("@ONVAN @NAME"));
            QVERIFY(Array_Item(&f, QStringLiteral("TxT"), 1)->isEnabled());
            setBox(&f, 1, QStringLiteral("@NAME"));
            f.cmdSave_Click();
            f.cmdExit_Click();
        }
        QCOMPARE(Sel_Code_Tmpl, 0);
        QCOMPARE(count(QStringLiteral("SELECT max(Code_Tmpl) FROM e_sumtara.SMS_Template")), added);
        QCOMPARE(scalar(QStringLiteral("SELECT Matn_Tmpl FROM e_sumtara.SMS_Template WHERE Code_Tmpl = ") + QString::number(added))
                     .toString(),
                 QStringLiteral("@NAME"));
        QCOMPARE(column(QStringLiteral("SELECT Noe_SU || '|' || Code_SU FROM e_sumtara.User_Opr ORDER BY ID_SU")),
                 (QStringList{QStringLiteral("4|0"), QStringLiteral("5|") + QString::number(added)}));

        // Cancel: back to view mode, nothing stored, the next save would add.
        Sel_Code_Tmpl = added;
        frm_SMS_Template f;
        setBox(&f, 1, QStringLiteral("تغيير"));
        f.cmdCancel_Click();
        QCOMPARE(f.Code_Edited(), 0);
        QVERIFY(!Array_Item(&f, QStringLiteral("TxT"), 1)->isEnabled());
        QCOMPARE(scalar(QStringLiteral("SELECT Matn_Tmpl FROM e_sumtara.SMS_Template WHERE Code_Tmpl = ") + QString::number(added))
                     .toString(),
                 QStringLiteral("@NAME"));
    }

    // The editor is reached by name, as the code-table picker opens it.
    void editorIsRegistered()
    {
        QVERIFY(Form_Registered(QStringLiteral("frm_SMS_Template")));
        Sel_Code_Tmpl = 0;
        std::unique_ptr<QWidget> f(Create_Registered_Form(QStringLiteral("frm_SMS_Template"), nullptr));
        QVERIFY(qobject_cast<frm_SMS_Template *>(f.get()));
    }
};

QTEST_MAIN(TestSmsMessage)
#include "tst_smsmessage.moc"
