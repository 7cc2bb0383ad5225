// The collectors' register against a real server: the next code, the
// checks, the stored values, renumbering with the coin vouchers following,
// a code or a row taken by another workstation meanwhile, and the keys.
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_tahsildar.h"
#include "core/database.h"
#include "core/globals.h"
#include "support/dbfixture.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/numformat.h"
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

static bool Show_Active(QWidget *w)
{
    w->show();
    return QTest::qWaitForWindowActive(w);
}

// Types a text key by key, Persian characters included.
static void Type_Text(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

class TestCollectors : public QObject, DbFixture
{
    Q_OBJECT

    QVariant cell(long code, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM e_dorvik.s_tahsildar WHERE code_st = %2").arg(QLatin1String(column)).arg(code));
    }
    int logged(int kind)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr WHERE noe_su = %1").arg(kind)).toInt();
    }
    static QLineEdit *box(Frm_S_Tahsildar &f, int i) { return qobject_cast<QLineEdit *>(f.Item(QStringLiteral("TxT"), i)); }
    static bool editMode(Frm_S_Tahsildar &f) { return f.Button(QStringLiteral("cmdSave"))->isEnabled(); }
    // Fills the boxes after the code: name, tel, mobile, commission, code, heading.
    static void fill(Frm_S_Tahsildar &f, const QStringList &v)
    {
        for (int i = 0; i < v.size(); ++i)
            f.Set_TxT_Text(i + 1, v[i]);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.userLog = true, .upgrade = true}));
        Register_Boxes_Forms();
    }
    void init()
    {
        msgs.restart(6);
        clearRecords();
        ID_U_Active = 1;
        Code_U_Active = 100;
        Sel_Code_ST = 0;
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.sp_pol; DELETE FROM e_dorvik.s_takhlie; "
                                        "DELETE FROM e_dorvik.s_tahsildar; DELETE FROM e_sumtara.user_opr")));
    }
    void cleanupTestCase() { finishDb(); }

    void registeredByName()
    {
        QVERIFY(Form_Registered(QStringLiteral("Frm_S_Tahsildar")));
        std::unique_ptr<QWidget> w(Create_Registered_Form(QStringLiteral("Frm_S_Tahsildar"), nullptr));
        QCOMPARE(w->windowTitle(), QStringLiteral("تحصيلداران"));
    }

    // The next code counts archived collectors; an empty table gives 1.
    void nextCode()
    {
        {
            Frm_S_Tahsildar f;
            QCOMPARE(f.TxT_Text(0), QStringLiteral("1"));
            QVERIFY(editMode(f));
            QCOMPARE(f.Current_Code(), 0L);
            QVERIFY(!IS_Save_Data);
        }
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, bgn) VALUES (3, 'الف', 1), (8, 'ب', 2)")));
        Frm_S_Tahsildar f;
        QCOMPARE(f.TxT_Text(0), QStringLiteral("9"));
    }

    // A new collector: the name stored trimmed, an empty commission 0, the
    // stamps, the log, view mode afterwards.
    void saveNew()
    {
        Frm_S_Tahsildar f;
        fill(f, {QStringLiteral("  علي رضائي  "), QStringLiteral("0215551234"), QStringLiteral("09121234567"), QString(),
                 QStringLiteral("1101"), QStringLiteral("11")});
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(cell(1, "name_st").toString(), QStringLiteral("علي رضائي"));
        QCOMPARE(cell(1, "darsad").toInt(), 0);
        QVERIFY(!cell(1, "darsad").isNull());
        QCOMPARE(cell(1, "mobile").toString(), QStringLiteral("09121234567"));
        QCOMPARE(cell(1, "code_h").toString(), QStringLiteral("1101"));
        QCOMPARE(cell(1, "code_sf").toString(), QStringLiteral("11"));
        QCOMPARE(cell(1, "bgn").toInt(), 1);
        QCOMPARE(cell(1, "id_u").toInt(), 100);
        QCOMPARE(cell(1, "id_sh").toInt(), 100);
        QCOMPARE(logged(4), 1);
        QVERIFY(IS_Save_Data);
        QVERIFY(!editMode(f));
        QCOMPARE(f.TxT_Text(1), QStringLiteral("  علي رضائي  "));   // the values stay shown
        // New again proposes the next code; a typed commission is kept.
        f.cmdNew_Click();
        QCOMPARE(f.TxT_Text(0), QStringLiteral("2"));
        QCOMPARE(f.TxT_Text(1), QString());
        fill(f, {QStringLiteral("O'Brien \"x\""), QString(), QString(), QStringLiteral("7")});
        f.cmdSave_Click();
        QCOMPARE(cell(2, "darsad").toInt(), 7);
        QCOMPARE(cell(2, "name_st").toString(), QStringLiteral("O'Brien \"x\""));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("empty name") << "1" << "" << Msg_Input_Empty << 1;
        QTest::newRow("blank name") << "1" << "   " << Msg_Input_Empty << 1;
        QTest::newRow("empty code") << "" << "x" << Msg_Input_Below << 0;
        QTest::newRow("zero code") << "0" << "x" << Msg_Input_Below << 0;
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, focus);
        Frm_S_Tahsildar f;
        QVERIFY(Show_Active(&f));
        f.Set_TxT_Text(0, code);
        f.Set_TxT_Text(1, name);
        f.cmdSave_Click();
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{message});
        QCOMPARE(msgs.titles.value(0), QStringLiteral("تحصيلداران"));
        QTRY_COMPARE(QApplication::focusWidget(), box(f, focus));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar")).toInt(), 0);
        QVERIFY(editMode(f));
        QCOMPARE(logged(4) + logged(5), 0);
    }

    // Opening a stored collector, renumbering it: the coin vouchers and the
    // emptyings follow; a code another collector has is refused.
    void renumber()
    {
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, tel, mobile, darsad, code_h, code_sf, bgn) VALUES "
            "(12, 'حسن', '021', '0912', 5, '1101', '7', 2), (30, 'حسين', NULL, NULL, NULL, NULL, NULL, 1); "
            "INSERT INTO e_dorvik.sp_pol (code_sp, date_sp, code_st, babat, id_u, id_sh, bgn, noe_sp) VALUES "
            "(1, '1393/01/01', 12, '', 1, 100, 1, 1), (2, '1393/01/02', 12, '', 1, 100, 1, 0), (3, '1393/01/03', 30, '', 1, 100, 1, 1)")));
        Sel_Code_ST = 12;
        Frm_S_Tahsildar f;
        QCOMPARE(f.Current_Code(), 12L);
        QVERIFY(editMode(f));
        QCOMPARE(f.TxT_Text(0), QStringLiteral("12"));
        QCOMPARE(f.TxT_Text(1), QStringLiteral("حسن"));
        QCOMPARE(f.TxT_Text(4), QStringLiteral("5"));
        QCOMPARE(f.TxT_Text(6), QStringLiteral("7"));

        // To a code another collector has: refused, nothing changed or logged.
        f.Set_TxT_Text(0, QStringLiteral("30"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("اين كد تكراري است")});
        QVERIFY(editMode(f));
        QCOMPARE(cell(12, "name_st").toString(), QStringLiteral("حسن"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.sp_pol WHERE code_st = 12")).toInt(), 2);
        QCOMPARE(logged(4) + logged(5), 0);

        // To a free code: the row and its vouchers move; saving makes it current.
        msgs.clear();
        f.Set_TxT_Text(0, QStringLiteral("21"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QVERIFY(cell(12, "name_st").isNull());
        QCOMPARE(cell(21, "name_st").toString(), QStringLiteral("حسن"));
        QCOMPARE(cell(21, "bgn").toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.sp_pol WHERE code_st = 21")).toInt(), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.sp_pol WHERE code_st = 30")).toInt(), 1);
        QCOMPARE(logged(5), 1);
        QCOMPARE(f.Current_Code(), 12L);   // saving keeps the code the window was opened with
    }

    // Another workstation meanwhile: a code it took after the proposal is
    // reported, a row it changed after the load is not overwritten.
    void twoWorkstations()
    {
        {
            Frm_S_Tahsildar f;
            QCOMPARE(f.TxT_Text(0), QStringLiteral("1"));
            QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'ديگري')")));
            f.Set_TxT_Text(1, QStringLiteral("من"));
            f.cmdSave_Click();
            QCOMPARE(msgs.prompts, QStringList{QStringLiteral("اين كد تكراري است")});
            QCOMPARE(cell(1, "name_st").toString(), QStringLiteral("ديگري"));
            QVERIFY(editMode(f));
        }
        msgs.clear();
        Sel_Code_ST = 1;
        Frm_S_Tahsildar f;
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_tahsildar SET name_st = 'سوم' WHERE code_st = 1")));
        f.Set_TxT_Text(1, QStringLiteral("من"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(msgs.prompts[0].contains(QStringLiteral("ايستگاه ديگري")));
        QCOMPARE(cell(1, "name_st").toString(), QStringLiteral("سوم"));
        QVERIFY(editMode(f));
        QCOMPARE(logged(5), 0);
    }

    // The code box: digits only, Persian digits as ASCII, never above the
    // range the coin vouchers hold; the commission two digits.
    void codeBoxEntry()
    {
        Frm_S_Tahsildar f;
        QVERIFY(Show_Active(&f));
        QLineEdit *code = box(f, 0);
        code->clear();
        code->setFocus();
        Type_Text(code, QStringLiteral("۳۲a7"));
        QCOMPARE(code->text(), QStringLiteral("327"));
        QTest::keyClicks(code, QStringLiteral("679"));
        QCOMPARE(code->text(), QStringLiteral("32767"));
        code->clear();
        QTest::keyClicks(code, QStringLiteral("40000"));
        QCOMPARE(code->text(), QStringLiteral("4000"));
        QCOMPARE(box(f, 4)->maxLength(), 2);
        QCOMPARE(box(f, 5)->maxLength(), 20);
        QCOMPARE(box(f, 6)->maxLength(), 20);
    }

    // Enter: the code and the name move on only when filled; the heading
    // reaches Save. Cancel goes to view mode with the values shown.
    void keys()
    {
        Frm_S_Tahsildar f;
        QVERIFY(Show_Active(&f));
        box(f, 0)->clear();
        box(f, 0)->setFocus();
        QTest::keyClick(box(f, 0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(f, 0));
        f.Set_TxT_Text(0, QStringLiteral("4"));
        QTest::keyClick(box(f, 0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(f, 1));
        QTest::keyClick(box(f, 1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(f, 1));
        f.Set_TxT_Text(1, QStringLiteral("x"));
        for (int i = 1; i <= 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), box(f, i + 1));
        }
        QTest::keyClick(box(f, 6), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.Button(QStringLiteral("cmdSave")));

        f.cmdCancel_Click();
        QVERIFY(!editMode(f));
        QCOMPARE(f.TxT_Text(1), QStringLiteral("x"));
        QCOMPARE(QApplication::focusWidget(), f.Button(QStringLiteral("cmdNew")));
        f.cmdSave_Click();   // hidden from view mode: nothing happens
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar")).toInt(), 0);
    }
};

QTEST_MAIN(TestCollectors)
#include "tst_collectors.moc"
