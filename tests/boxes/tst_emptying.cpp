// The emptying window against a real server: a new emptying and what New
// keeps, the operation type and the amount, the one-month question, the
// required fields, the statistics, the box's serial, a posted emptying
// saved again, the save's one transaction, collecting a turn, a row changed
// at another workstation, the thank-you message and bad input.
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_takhlie.h"
#include "boxes/takhlie_lookup.h"
#include "controls/z_date.h"
#include "controls/z_digitbox.h"
#include "controls/z_price.h"
#include "controls/z_select.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "sms/frm_sms_send.h"
#include "support/boxfigures.h"
#include "support/dbfixture.h"
#include "support/sessionend.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/numformat.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

static bool Show_Active(QWidget *w)
{
    w->show();
    return QTest::qWaitForWindowActive(w);
}

class TestEmptying : public QObject, DbFixture
{
    Q_OBJECT

    int smsWindows = 0;
    QString smsText;

    QVariant cell(const char *column, const QString &where = QStringLiteral("true"))
    {
        return scalar(QStringLiteral("SELECT %1 FROM e_dorvik.s_takhlie WHERE %2 ORDER BY id_s_t DESC LIMIT 1")
                          .arg(QLatin1String(column), where));
    }
    int rows(const QString &where = QStringLiteral("true"))
    {
        return scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE %1").arg(where)).toInt();
    }
    int logged(int kind)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr WHERE noe_su = %1").arg(kind)).toInt();
    }
    qlonglong boxSerial(int code)
    {
        return scalar(QStringLiteral("SELECT code_ss FROM e_dorvik.s_dorvik WHERE code_s = %1").arg(code)).toLongLong();
    }
    // An emptying stored directly; its id.
    long insert(int box, double price, const QString &date, int state, int type = 1, int receipt = 0, int serial = 0)
    {
        return long(scalar(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, ghabz, bgn, "
                                          "id_noe_t, date_sabt, code_ss, matn) VALUES (%1, %2, '%3', 3, %4, %5, %6, '%3', %7, '') "
                                          "RETURNING id_s_t")
                               .arg(box).arg(price).arg(date).arg(receipt).arg(state).arg(type).arg(serial))
                        .toLongLong());
    }
    static bool editMode(Frm_S_Takhlie &f) { return f.Button(QStringLiteral("cmdSave"))->isEnabled(); }
    // Box, type, amount, receipt and collector of a new emptying.
    static void fill(Frm_S_Takhlie &f, int box, int type, double amount, const QString &receipt, int collector)
    {
        f.Box()->Set_z_ID(box);
        f.Type()->set_z_ID(type);
        f.Amount()->Set_Price(amount);
        f.Set_TxT_Text(Frm_S_Takhlie::T_Receipt, receipt);
        f.Collector()->Set_z_ID(collector);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.userLog = true, .upgrade = true}));
        Register_Boxes_Forms();
        QVERIFY(db->exec(QStringLiteral(
            "SET search_path TO e_dorvik, public;"
            "INSERT INTO AD_Mantaghe VALUES (1, 'مركز');"
            "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AM) VALUES (1, 'آزادي', 1);"
            "INSERT INTO S_Mantaghe VALUES (1, 'مسير يك');"
            "INSERT INTO S_Noe VALUES (1, 'فلزي') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;"
            "INSERT INTO S_Noe_M VALUES (1, 'منزل') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;"
            "INSERT INTO S_Tahsildar (Code_ST, Name_ST, BGN) VALUES (3, 'حسن كريمي', 1), (4, 'رضا', 2);")));
        const int street = scalar(QStringLiteral("SELECT ID_AKx FROM e_dorvik.ad_koche")).toInt();
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.S_Dorvik (Code_S, ID_S_M, ID_S_N, ID_S_NM, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, ID_K_Jazb, "
            "  ID_S_Senf, ID_S_Maharat, ID_G_Groh, Email, Father, Shift, Mobile, Tel, Jens, Code_SS, BGN) VALUES "
            "(5, 1, 1, 1, 'علي', 'احمدي', %1, 'كوچه 5', '7', 1, 1, 1, 1, '', '', 0, '', '', 2, 4411, 1),"
            "(6, 1, 1, 1, 'مريم', 'نوري', %1, 'كوچه 6', '8', 1, 1, 1, 1, '', '', 0, '', '', 1, NULL, 1),"
            "(7, 1, 1, 1, 'يحيي', 'باقري', %1, 'كوچه 7', '9', 1, 1, 1, 1, '', '', 0, '', '', 2, NULL, 2)")
                             .arg(street)));
    }
    void init()
    {
        clearRecords();
        msgs.answers.clear();
        msgs.answer = 6;
        IS_Super = true;
        ID_U_Active = 1;
        Code_U_Active = 100;
        Sel_ID_S_T = 0;
        IS_Vosol = false;
        STMX1.clear();
        Date_Today = QStringLiteral("1403/02/10");
        smsWindows = 0;
        otherWindow = [this](QDialog *d) {
            if (auto *f = qobject_cast<frm_SMS_Send *>(d)) {
                ++smsWindows;
                smsText = Ctl_Text(f->Item(QStringLiteral("TxT"), 1));
            }
            d->reject();
        };
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie; DELETE FROM e_sumtara.user_opr; "
                                        "UPDATE e_dorvik.s_dorvik SET code_ss = 4411, bgn = 1 WHERE code_s = 5; "
                                        "UPDATE e_dorvik.s_setting SET sms_s = 0, sms_matn_s = '' WHERE id_sh = 100")));
    }
    void cleanupTestCase() { finishDb(); }

    void registeredByName()
    {
        QVERIFY(Form_Registered(QStringLiteral("Frm_S_Takhlie")));
        std::unique_ptr<QWidget> w(Create_Registered_Form(QStringLiteral("Frm_S_Takhlie"), nullptr));
        QCOMPARE(w->windowTitle(), QStringLiteral("تخليه صندوقها"));
    }

    // A new emptying: the stored row and its log; the next receipt number;
    // New keeps receipt, collector and dates and clears the rest.
    void saveNewAndNew()
    {
        Frm_S_Takhlie f;
        QVERIFY(editMode(f));
        QCOMPARE(f.Date(0)->Text(), QStringLiteral("1403/02/10"));
        QCOMPARE(f.Date(1)->Text(), QStringLiteral("1403/02/10"));
        fill(f, 5, 1, 120000, QStringLiteral("7001"), 3);
        QCOMPARE(f.Box()->Text(), QStringLiteral("علي احمدي"));
        QCOMPARE(f.Collector()->Text(), QStringLiteral("حسن كريمي"));
        f.Set_TxT_Text(Frm_S_Takhlie::T_Matn, QStringLiteral("  O'Brien  "));
        f.cmdSave_Click();
        QCOMPARE(errorTexts, QStringList());
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(rows(), 1);
        QCOMPARE(cell("code_s").toInt(), 5);
        QCOMPARE(cell("price").toDouble(), 120000.0);
        QCOMPARE(cell("date_t").toString(), QStringLiteral("1403/02/10"));
        QCOMPARE(cell("date_sabt").toString(), QStringLiteral("1403/02/10"));
        QCOMPARE(cell("code_st").toInt(), 3);
        QCOMPARE(cell("ghabz").toInt(), 7001);
        QCOMPARE(cell("id_noe_t").toInt(), 1);
        QCOMPARE(cell("bgn").toInt(), 1);
        QCOMPARE(cell("id_sh").toInt(), 100);
        QCOMPARE(cell("id_u").toInt(), 100);
        QCOMPARE(cell("matn").toString(), QStringLiteral("O'Brien"));
        QCOMPARE(cell("code_ss").toInt(), 0);
        QVERIFY(cell("stmx1").isNull());   // no caption: the custom column untouched
        QCOMPARE(logged(4), 1);
        QCOMPARE(boxSerial(5), 4411LL);    // no serial given: the box keeps its own
        QVERIFY(IS_Save_Data);
        QVERIFY(!editMode(f));
        QVERIFY(!f.Amount()->Enabled());
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Receipt), QStringLiteral("7002"));
        QCOMPARE(f.Current_ID(), 0L);
        // each box's figures kept right
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());

        f.Date(0)->setText(QStringLiteral("1403/02/11"));
        f.cmdNew_Click();
        QVERIFY(editMode(f));
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Receipt), QStringLiteral("7002"));
        QCOMPARE(f.Collector()->z_ID(), 3.0);
        QCOMPARE(f.Date(0)->Text(), QStringLiteral("1403/02/11"));
        QCOMPARE(f.Date(1)->Text(), QStringLiteral("1403/02/10"));
        QCOMPARE(f.Box()->z_ID(), 0.0);
        QCOMPARE(f.Box()->Text(), QString());
        QCOMPARE(f.Type()->z_ID(), 0);
        QCOMPARE(f.Amount()->Price(), 0.0);
        QVERIFY(f.Amount()->Enabled());
        QCOMPARE(f.Serial_Now()->text(), QString());
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.Stat(i), QString());
    }

    // Enter on a type: type 3 sets the amount to 0 and disables it, the
    // receipt takes the focus; type 1 enables it again with the focus.
    void typeAndAmount()
    {
        Frm_S_Takhlie f;
        QVERIFY(Show_Active(&f));
        f.Box()->Set_z_ID(6);
        f.Amount()->Set_Price(5000);
        Z_DigitBox *code = f.Type()->Code_Box();
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("3"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(f.Amount()->Price(), 0.0);
        QVERIFY(!f.Amount()->Enabled());
        QCOMPARE(QApplication::focusWidget(), f.Item(QStringLiteral("TxT"), Frm_S_Takhlie::T_Receipt));
        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("1"));
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(f.Amount()->Enabled());
        QCOMPARE(f.Amount()->Price(), 0.0);
        QVERIFY(f.Amount()->isAncestorOf(QApplication::focusWidget()));
        // Type 3 again, stored with amount 0.
        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("3"));
        QTest::keyClick(code, Qt::Key_Return);
        f.Collector()->Set_z_ID(3);
        f.cmdSave_Click();
        QCOMPARE(rows(QStringLiteral("code_s = 6 AND id_noe_t = 3 AND price = 0")), 1);
    }

    // The question for an emptying of the same box dated after a month
    // before the new one's date, in any state.
    void oneMonth_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("asks");
        QTest::newRow("two weeks before") << "1403/02/10" << 1 << "1403/02/25" << true;
        QTest::newRow("a month before exactly") << "1403/02/10" << 1 << "1403/03/10" << false;
        QTest::newRow("back into the year before") << "1402/12/20" << 1 << "1403/01/05" << true;
        QTest::newRow("more than a month back") << "1402/12/04" << 1 << "1403/01/05" << false;
        QTest::newRow("a pending turn") << "1403/02/01" << 0 << "1403/02/15" << true;
        QTest::newRow("a posted one") << "1403/02/01" << 3 << "1403/02/15" << true;
        QTest::newRow("dated later") << "1403/04/01" << 1 << "1403/02/15" << true;
    }
    void oneMonth()
    {
        QFETCH(QString, earlier);
        QFETCH(int, state);
        QFETCH(QString, date);
        QFETCH(bool, asks);
        insert(5, 100, earlier, state);
        insert(6, 100, date, 1);   // another box's emptying never counts
        const QString question = QStringLiteral("اين صندوق در تاريخ ") + earlier
                                 + QStringLiteral(" تخليه شده است - آيا مايل به ثبت اين تخليه هستيد؟");
        for (const int answer : {7, 6}) {
            msgs.clear();
            msgs.answer = answer;
            Frm_S_Takhlie f;
            fill(f, 5, 1, 1000, QStringLiteral("5"), 3);
            f.Date(0)->setText(date);
            f.cmdSave_Click();
            QCOMPARE(msgs.prompts, asks ? QStringList{question} : QStringList());
            if (asks) {
                QCOMPARE(msgs.titles.value(0), QStringLiteral("امكان اشتباه در ثبت تخليه"));
                QCOMPARE(msgs.types.value(0), 2L);
            }
            const bool stored = !asks || answer == 6;
            QCOMPARE(rows(QStringLiteral("code_s = 5 AND ghabz = 5")), stored ? 1 : 0);
            QCOMPARE(editMode(f), !stored);
            if (stored)
                break;
        }
    }

    // Editing an emptying, or collecting a turn, never asks.
    void noQuestionForStored()
    {
        insert(5, 100, QStringLiteral("1403/02/01"), 1);
        Sel_ID_S_T = insert(5, 200, QStringLiteral("1403/02/05"), 1, 1, 40);
        Frm_S_Takhlie f;
        QCOMPARE(f.Current_ID(), long(cell("id_s_t", QStringLiteral("ghabz = 40")).toLongLong()));
        QCOMPARE(Sel_ID_S_T, 0L);
        f.Amount()->Set_Price(300);
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(cell("price", QStringLiteral("ghabz = 40")).toDouble(), 300.0);
        QCOMPARE(logged(5), 1);
        QCOMPARE(rows(), 2);
        // each box's figures kept right
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
    }

    // Box, type and collector are required; an archived box or collector
    // shows no name and counts as missing, also when it was archived at
    // another workstation after it was entered.
    void required_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("collector");
        QTest::addColumn<QString>("archiveMeanwhile");
        QTest::newRow("no box") << 0 << 1 << 3 << "";
        QTest::newRow("no type") << 5 << 0 << 3 << "";
        QTest::newRow("no collector") << 5 << 1 << 0 << "";
        QTest::newRow("archived collector") << 5 << 1 << 4 << "";
        QTest::newRow("archived box") << 7 << 1 << 3 << "";
        QTest::newRow("unknown type") << 5 << 9 << 3 << "";
        QTest::newRow("box archived meanwhile") << 5 << 1 << 3 << "UPDATE e_dorvik.s_dorvik SET bgn = 2 WHERE code_s = 5";
    }
    void required()
    {
        QFETCH(int, box);
        QFETCH(int, type);
        QFETCH(int, collector);
        QFETCH(QString, archiveMeanwhile);
        Frm_S_Takhlie f;
        fill(f, box, type, 1000, QStringLiteral("12"), collector);
        if (!archiveMeanwhile.isEmpty())
            QVERIFY(db->exec(archiveMeanwhile));
        f.cmdSave_Click();
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{Msg_Input_Empty});
        QCOMPARE(msgs.titles.value(0), QStringLiteral("تخليه صندوقها"));
        QCOMPARE(rows(), 0);
        QCOMPARE(logged(4), 0);
        QVERIFY(editMode(f));
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Receipt), QStringLiteral("12"));
    }

    // The statistics count collected and posted emptyings only.
    void statistics()
    {
        insert(6, 0, QStringLiteral("1403/01/01"), 0);
        Frm_S_Takhlie f;
        f.Box()->Set_z_ID(6);
        f.Load_Box_Stats();
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.Stat(i), QString());
        QCOMPARE(f.Serial_Now()->text(), QString());
        insert(6, 100000, QStringLiteral("1402/11/01"), 1, 1);
        insert(6, 0, QStringLiteral("1402/12/01"), 3, 2);
        f.Load_Box_Stats();
        const QStringList expected = {QStringLiteral("1402/12/01"), QString(), QStringLiteral("100,000"),
                                      QStringLiteral("100,000"), QStringLiteral("50,000"), QString()};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.Stat(i), expected[i]);
        f.Box()->Set_z_ID(5);
        f.Load_Box_Stats();
        QCOMPARE(f.Serial_Now()->text(), QStringLiteral("4411"));
    }

    // The box's serial is written only when one was given; an edit that
    // keeps the row's serial does not write it over a later one.
    void serial()
    {
        Frm_S_Takhlie f;
        fill(f, 5, 1, 1000, QString(), 3);
        f.Set_TxT_Text(Frm_S_Takhlie::T_Serial, QStringLiteral("5566"));
        f.cmdSave_Click();
        QCOMPARE(boxSerial(5), 5566LL);
        QCOMPARE(cell("code_ss").toInt(), 5566);
        QCOMPARE(cell("ghabz").toInt(), 0);
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Receipt), QString());   // 0 is not advanced
        f.cmdNew_Click();
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Serial), QString());
        fill(f, 5, 1, 1000, QString(), 3);
        f.Date(0)->setText(QStringLiteral("1403/04/10"));
        f.cmdSave_Click();
        QCOMPARE(boxSerial(5), 5566LL);
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET code_ss = 7788 WHERE code_s = 5")));
        Sel_ID_S_T = long(cell("id_s_t", QStringLiteral("code_ss = 5566")).toLongLong());
        Frm_S_Takhlie older;
        QCOMPARE(older.TxT_Text(Frm_S_Takhlie::T_Serial), QStringLiteral("5566"));
        older.Set_TxT_Text(Frm_S_Takhlie::T_Matn, QStringLiteral("x"));
        older.cmdSave_Click();
        QCOMPARE(boxSerial(5), 7788LL);
        QCOMPARE(cell("matn", QStringLiteral("code_ss = 5566")).toString(), QStringLiteral("x"));
    }

    // A posted emptying saved again stays posted; the description keeps
    // to its column; the custom field is stored when it has a caption.
    void postedDescriptionCustom()
    {
        STMX1 = QStringLiteral("كد رهگيري");
        Sel_ID_S_T = insert(5, 900, QStringLiteral("1403/01/01"), 3);
        Frm_S_Takhlie f;
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("SkinLabel1"))->text(), STMX1);
        auto *matn = qobject_cast<QLineEdit *>(f.Item(QStringLiteral("TxT"), Frm_S_Takhlie::T_Matn));
        QCOMPARE(matn->maxLength(), 50);
        matn->setText(QString(80, QChar(0x0627)));
        f.Set_TxT_Text(Frm_S_Takhlie::T_Custom, QStringLiteral("123"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(cell("bgn").toInt(), 3);
        QCOMPARE(cell("matn").toString().size(), 50);
        QCOMPARE(cell("stmx1").toString(), QStringLiteral("123"));
    }

    // The server session ended in the middle of the save (while it writes
    // the log after the emptying, or the box's serial): the
    // save fails as a whole and says so, nothing of it is stored, and the
    // next save goes through on a new link.
    void sessionEndedMidSave_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("writing the log") << QStringLiteral("LOCK TABLE e_sumtara.user_opr IN ACCESS EXCLUSIVE MODE");
        QTest::newRow("writing the serial") << QStringLiteral("SELECT 1 FROM e_dorvik.s_dorvik WHERE code_s = 5 FOR UPDATE");
    }
    void sessionEndedMidSave()
    {
        QFETCH(QString, lock);
        otherWindow = nullptr;   // the connecting window runs on its own
        Frm_S_Takhlie f;
        fill(f, 5, 1, 2500, QStringLiteral("51"), 3);
        f.Set_TxT_Text(Frm_S_Takhlie::T_Serial, QStringLiteral("4500"));
        QVERIFY(End_Session_When_Waiting(*db, Session_Of(Con_H), lock, [&] { f.cmdSave_Click(); }));
        QCOMPARE(errorWindows, 1);
        QVERIFY(errorTexts.value(0).startsWith(QStringLiteral("Connection failure")));
        QCOMPARE(rows(), 0);
        QCOMPARE(logged(4), 0);
        QCOMPARE(boxSerial(5), 4411LL);
        QVERIFY(!IS_Save_Data);
        f.cmdSave_Click();
        QCOMPARE(rows(), 1);
        QCOMPARE(boxSerial(5), 4500LL);
        QCOMPARE(errorWindows, 1);
    }

    // Row, serial and log are one transaction: a failed serial update
    // leaves no row, no log and the receipt number as typed.
    void oneTransaction()
    {
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_dorvik ADD CONSTRAINT ck_test_serial CHECK (code_ss < 900000) NOT VALID")));
        Frm_S_Takhlie f;
        fill(f, 5, 1, 1000, QStringLiteral("41"), 3);
        f.Set_TxT_Text(Frm_S_Takhlie::T_Serial, QStringLiteral("999999"));
        f.cmdSave_Click();
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_dorvik DROP CONSTRAINT ck_test_serial")));
        QCOMPARE(rows(), 0);
        QCOMPARE(logged(4), 0);
        QCOMPARE(boxSerial(5), 4411LL);
        QVERIFY(!IS_Save_Data);
        QVERIFY(editMode(f));
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Receipt), QStringLiteral("41"));
        QCOMPARE(smsWindows, 0);
        // Saved again once the fault is gone.
        f.Set_TxT_Text(Frm_S_Takhlie::T_Serial, QStringLiteral("123"));
        f.cmdSave_Click();
        QCOMPARE(rows(), 1);
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Receipt), QStringLiteral("42"));
    }

    // Another workstation holds the box's row while the save, having taken
    // the box's figures, waits for it, then reaches for those figures: the
    // server undoes the save to break the deadlock. The save runs once more
    // and goes through; undone again, the user is told that nothing was
    // saved, and nothing is.
    void deadlock_data() { Deadlock_Rounds_Data(); }
    void deadlock()
    {
        QFETCH(int, rounds);
        QFETCH(bool, stored);
        insert(5, 100, QStringLiteral("1402/01/01"), 1);   // the box's figures row is there to take
        Frm_S_Takhlie f;
        fill(f, 5, 1, 2500, QStringLiteral("51"), 3);
        f.Set_TxT_Text(Frm_S_Takhlie::T_Serial, QStringLiteral("4500"));
        const int made = Deadlocks_When_Waiting(
            *db, Con_H, QStringLiteral("SELECT 1 FROM e_dorvik.s_dorvik WHERE code_s = 5 FOR NO KEY UPDATE"),
            QStringLiteral("LOCK TABLE e_dorvik.s_takhlie_box IN EXCLUSIVE MODE"), rounds,
            [&] { f.cmdSave_Click(); });
        QCOMPARE(made, rounds);
        QCOMPARE(errorWindows, 0);
        QCOMPARE(msgs.prompts, stored ? QStringList() : QStringList{Msg_Save_Undone});
        QCOMPARE(rows(), stored ? 2 : 1);
        QCOMPARE(logged(4), stored ? 1 : 0);
        QCOMPARE(boxSerial(5), stored ? 4500LL : 4411LL);
        QCOMPARE(IS_Save_Data, stored);
        QCOMPARE(editMode(f), !stored);
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Receipt), stored ? QStringLiteral("52") : QStringLiteral("51"));
    }

    // Collecting a turn: the type starts at 1 with the amount in focus; a
    // save makes the turn collected and closes the window.
    void collecting()
    {
        insert(5, 100, QStringLiteral("1403/02/01"), 1);
        Sel_ID_S_T = insert(5, 0, QStringLiteral("1403/02/08"), 0, 2);
        IS_Vosol = true;
        auto *f = new Frm_S_Takhlie;
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(f->Type()->z_ID(), 1);
        QCOMPARE(f->Date(0)->Text(), QStringLiteral("1403/02/08"));
        QCOMPARE(f->Date(1)->Text(), QStringLiteral("1403/02/08"));
        QCOMPARE(f->TxT_Text(Frm_S_Takhlie::T_Receipt), QStringLiteral("0"));
        QVERIFY(f->Amount()->Enabled());
        QVERIFY(Show_Active(f));
        QTRY_VERIFY(f->Amount()->isAncestorOf(QApplication::focusWidget()));
        f->Amount()->Set_Price(75000);
        f->Set_TxT_Text(Frm_S_Takhlie::T_Receipt, QStringLiteral("88"));
        f->cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QTRY_VERIFY(!f->isVisible());
        QCOMPARE(rows(QStringLiteral("bgn = 1 AND price = 75000 AND ghabz = 88 AND id_noe_t = 1")), 1);
        QCOMPARE(rows(), 2);
        // each box's figures kept right
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
        delete f;
    }

    // An emptying changed at another workstation since it was opened is
    // not overwritten.
    void changedElsewhere()
    {
        Sel_ID_S_T = insert(5, 100, QStringLiteral("1403/01/01"), 1);
        Frm_S_Takhlie f;
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = 999")));
        f.Amount()->Set_Price(500);
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(cell("price").toDouble(), 999.0);
        QVERIFY(editMode(f));
        QCOMPARE(logged(5), 0);
    }

    // The thank-you message goes to a box with a template and a mobile.
    void thankYou()
    {
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_setting SET sms_s = 1, sms_matn_s = 'قبض @GHABZ مبلغ @PRICE' WHERE id_sh = 100; "
                                        "UPDATE e_dorvik.s_dorvik SET mobile = '09121234567' WHERE code_s = 5")));
        Frm_S_Takhlie f;
        fill(f, 5, 1, 120000, QStringLiteral("7001"), 3);
        f.cmdSave_Click();
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET mobile = '' WHERE code_s = 5")));
        QCOMPARE(smsWindows, 1);
        QCOMPARE(smsText, QStringLiteral("قبض 7001 مبلغ 120000"));
    }

    // Typed amounts keep to digits and 12 of them; an impossible date is
    // repaired before it is stored; a receipt number used before is stored
    // again.
    void badInput()
    {
        insert(6, 100, QStringLiteral("1400/01/01"), 1, 1, 7001);
        Frm_S_Takhlie f;
        QVERIFY(Show_Active(&f));
        fill(f, 5, 1, 0, QStringLiteral("7001"), 3);
        QLineEdit *amount = f.Amount()->TxT();
        amount->setFocus();
        QTest::keyClicks(amount, QStringLiteral("12a3b"));
        QCOMPARE(f.Amount()->Price(), 123.0);
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("1234567890123456"));
        QCOMPARE(f.Amount()->Price(), 123456789012.0);
        // An impossible month and day, typed, are repaired as they are typed
        // (a date set as it stands is a stored one and is kept as it is).
        f.Date(0)->TxT(0)->setFocus();
        f.Date(0)->TxT(0)->selectAll();
        for (QChar c : QStringLiteral("14031340"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QVERIFY(f.Date(0)->Text() != QStringLiteral("1403/13/40"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(cell("price", QStringLiteral("code_s = 5")).toDouble(), 123456789012.0);
        QCOMPARE(cell("date_t", QStringLiteral("code_s = 5")).toString(), f.Date(0)->Text());
        QCOMPARE(rows(QStringLiteral("ghabz = 7001")), 2);
        QCOMPARE(f.TxT_Text(Frm_S_Takhlie::T_Receipt), QStringLiteral("7002"));
    }

    // Cancel: view mode with the values shown, the amount off; Exit closes.
    void cancelAndExit()
    {
        Frm_S_Takhlie f;
        QVERIFY(Show_Active(&f));
        fill(f, 5, 3, 0, QStringLiteral("1"), 3);
        f.cmdCancel_Click();
        QVERIFY(!editMode(f));
        QVERIFY(!f.Amount()->Enabled());
        QVERIFY(!f.Box()->Enabled());
        QCOMPARE(f.Box()->z_ID(), 5.0);
        QCOMPARE(QApplication::focusWidget(), f.Button(QStringLiteral("cmdNew")));
        f.cmdSave_Click();
        QCOMPARE(rows(), 0);
        f.cmdNew_Click();
        QVERIFY(f.Amount()->Enabled());
        QVERIFY(f.Box()->Enabled());
        f.cmdCancel_Click();
        f.cmdExit_Click();
        QTRY_VERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TestEmptying)
#include "tst_emptying.moc"
