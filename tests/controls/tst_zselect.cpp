// The code lookup Z_Select on a host form against a real server: the name
// found on leaving the code box, on writing z_ID and after a pick; the
// design-time condition joined to the statement; Enter, F4 and Esc; the
// stored settings; the layout.
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "controls/z_select.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/session.h"
#include "lists/code_tables.h"
#include "lists/frm_z_sel.h"
#include "support/dbfixture.h"
#include "ui/form.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// A host form with the lookup, a next box and the two closing buttons.
class Host : public Form_Base
{
    Q_OBJECT
public:
    Host()
    {
        sel = Set_Array(new Z_Select(this), QStringLiteral("Z_Select"), 0);
        sel->setGeometry(0, 0, 314, 45);
        next = new QLineEdit(this);
        next->setGeometry(0, 50, 100, 25);
        exitButton = New_Button(QStringLiteral("cmdExit"), QStringLiteral("خروج"));
        cancelButton = New_Button(QStringLiteral("cmdCancel"), QStringLiteral("انصراف"));
        exitButton->setGeometry(0, 80, 60, 25);
        cancelButton->setGeometry(70, 80, 60, 25);
        connect(sel, &Z_Select::KeyLost, this, [this] { ++keyLost; });
    }
    Z_Select *sel;
    QLineEdit *next;
    QPushButton *exitButton, *cancelButton;
    int keyLost = 0;
    QStringList pressed;
public Q_SLOTS:
    void cmdExit_Click() override { pressed << QStringLiteral("exit"); }
    void cmdCancel_Click() { pressed << QStringLiteral("cancel"); }
};

class TestZSelect : public QObject, DbFixture
{
    Q_OBJECT

    static void bindStates(Z_Select *s)
    {
        s->set_z_Filde_Name(QStringLiteral("K_BGN"));
        s->set_z_ID_Name(QStringLiteral("ID_K_BGN"));
        s->set_z_Name_Name(QStringLiteral("Name_K_BGN"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.sessionTables = true, .upgrade = true}));
        Register_Code_Table_Forms();
    }
    void init()
    {
        msgs.clear();
        errorWindows = 0;
        otherWindow = nullptr;
        Select_OK = false;
        Code_Return = 0;
    }
    void cleanupTestCase() { finishDb(); }

    // Writing z_ID looks the name up; the condition follows the number
    // whether or not it begins with a blank; leading zeros stay in the box.
    void lookupByWritingTheCode()
    {
        Host h;
        bindStates(h.sel);
        struct Case
        {
            const char *plus;
            QString typed;
            QString code, name;
        };
        const Case cases[] = {
            {" AND ID_K_BGN > 1", QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("سرقت")},
            {" AND ID_K_BGN > 1", QStringLiteral("1"), QStringLiteral("1"), QString()},
            {"AND ID_K_BGN > 1", QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("سرقت")},
            {"", QStringLiteral("007"), QStringLiteral("007"), QString()},
            {"", QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("مفقودي")},
            {"", QStringLiteral("0"), QString(), QString()},
            {"", QStringLiteral("9999999"), QStringLiteral("9999999"), QString()},
        };
        for (const Case &c : cases) {
            h.sel->set_z_SQL_Plus(QLatin1String(c.plus));
            h.sel->Set_Code(c.typed);
            QCOMPARE(h.sel->Code_Text(), c.code);
            QCOMPARE(h.sel->Text(), c.name);
        }
        QVERIFY2(errorWindows == 0, qPrintable(errorTexts.join('\n')));
        QVERIFY(msgs.prompts.isEmpty());
        h.sel->set_z_ID(3);
        QCOMPARE(h.sel->Text(), QStringLiteral("انصراف"));
        QCOMPARE(h.sel->z_ID(), 3);
        h.sel->set_z_ID(0);
        QCOMPARE(h.sel->Code_Text(), QString());
        QCOMPARE(h.sel->z_ID(), 0);
        QCOMPARE(h.keyLost, 0);
        // "007" reads as 7 (no such state, but no error either).
        h.sel->Set_Code(QStringLiteral("002"));
        QCOMPARE(h.sel->z_ID(), 2);
        QCOMPARE(h.sel->Text(), QStringLiteral("سرقت"));
    }

    // Typing: digits only, Enter raises KeyLost and leaving looks up; a
    // connection that is not one of the three fails through the access layer.
    void typingEnterAndLeaving()
    {
        Host h;
        bindStates(h.sel);
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        h.activateWindow();
        Z_DigitBox *box = h.sel->Code_Box();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("a2b'"));
        QCOMPARE(box->text(), QStringLiteral("2"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(h.keyLost, 1);
        QCOMPARE(h.sel->Text(), QString());   // not yet: the name shows on leaving
        h.next->setFocus();
        QCOMPARE(h.sel->Text(), QStringLiteral("سرقت"));

        h.sel->Clear();
        QCOMPARE(h.sel->Code_Text(), QString());
        QCOMPARE(h.sel->Text(), QString());

        h.sel->set_z_Con(QStringLiteral("Nowhere"));
        h.sel->set_z_ID(2);
        QCOMPARE(h.sel->Text(), QString());
        QCOMPARE(errorWindows + msgs.prompts.size() > 0, true);
    }

    // Esc: the host's exit button when it can be pressed, else its cancel button.
    void escapeGoesToTheHost()
    {
        Host h;
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QTest::keyClick(h.sel->Code_Box(), Qt::Key_Escape);
        h.exitButton->setEnabled(false);
        QTest::keyClick(h.sel->Code_Box(), Qt::Key_Escape);
        h.cancelButton->setEnabled(false);
        QTest::keyClick(h.sel->Code_Box(), Qt::Key_Escape);
        QCOMPARE(h.pressed, (QStringList{QStringLiteral("exit"), QStringLiteral("cancel")}));
    }

    // The picker: F4 and Enter on an empty box open it with the control's
    // description; a pick fills the code and name and raises KeyLost once;
    // Select over an empty list changes nothing.
    void pickingFromTheCodeTable()
    {
        Host h;
        bindStates(h.sel);
        h.sel->set_z_Caption(QStringLiteral(":وضعيت"));
        h.sel->set_z_SQL_Plus(QStringLiteral(" AND ID_K_BGN > 1"));
        QStringList seen;
        otherWindow = [&seen](QDialog *d) {
            auto *p = qobject_cast<frm_Z_Sel_HPS *>(d);
            QVERIFY(p);
            seen << p->windowTitle();
            for (int r = 0; r < p->Data_Rows(); ++r)
                seen << p->Row_Code(r);
            p->Grid()->setCurrentCell(1, 1);
            p->cmdSelect_Click();
        };
        QTest::keyClick(h.sel->Code_Box(), Qt::Key_F4);
        QCOMPARE(seen, (QStringList{QStringLiteral("وضعيت"), "2", "3", "4"}));
        QCOMPARE(h.sel->Code_Text(), QStringLiteral("3"));
        QCOMPARE(h.sel->Text(), QStringLiteral("انصراف"));
        QCOMPARE(h.keyLost, 1);
        QCOMPARE(Code_Return.toLongLong(), 0);

        // Over an empty list: closes, the control unchanged, no KeyLost.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_mantaghe")));
        h.sel->set_z_Filde_Name(QStringLiteral("S_Mantaghe"));
        h.sel->set_z_ID_Name(QStringLiteral("ID_S_M"));
        h.sel->set_z_Name_Name(QStringLiteral("Name_S_M"));
        h.sel->set_z_SQL_Plus(QString());
        otherWindow = [](QDialog *d) { qobject_cast<frm_Z_Sel_HPS *>(d)->cmdSelect_Click(); };
        h.sel->Code_Box()->Put_Text(QString());
        QTest::keyClick(h.sel->Code_Box(), Qt::Key_Return);
        QCOMPARE(h.sel->Code_Text(), QString());
        QCOMPARE(h.keyLost, 1);
        QVERIFY(!Select_OK);
    }

    // Stored settings: defaults left out, names read in any case; a stored
    // code and name show as stored, without a query.
    void storedSettings()
    {
        Z_Select s;
        QCOMPARE(s.Write_Properties(), QVariantMap());
        QCOMPARE(s.z_Caption(), QStringLiteral(":كد پروژه"));
        s.Read_Properties({{QStringLiteral("Z_FILDE_NAME"), QStringLiteral("K_BGN")},
                           {QStringLiteral("z_caption"), QStringLiteral(":وضعيت")},
                           {QStringLiteral("z_ID"), QStringLiteral("2")},
                           {QStringLiteral("Text"), QStringLiteral("نام ذخيره")},
                           {QStringLiteral("z_con"), QStringLiteral("Con")}});
        QCOMPARE(s.z_Filde_Name(), QStringLiteral("K_BGN"));
        QCOMPARE(s.Text(), QStringLiteral("نام ذخيره"));
        QCOMPARE(s.z_Con(), QStringLiteral("Con"));
        const QVariantMap back = s.Write_Properties();
        QCOMPARE(back.value(QStringLiteral("z_Caption")).toString(), QStringLiteral(":وضعيت"));
        QCOMPARE(back.value(QStringLiteral("z_ID")).toString(), QStringLiteral("2"));
        QVERIFY(!back.contains(QStringLiteral("Enabled")));
        s.setProperty("Enabled", false);
        QVERIFY(!s.Find_Button()->isEnabled());
        QVERIFY(!s.property("Enabled").toBool());
    }

    // The layout: the name box disappears when the code box would be
    // narrower than 20 twips.
    void narrowControl()
    {
        Z_Select s;
        s.show();
        s.resize(314, 45);
        QVERIFY(s.Name_Box()->isVisibleTo(&s));
        QVERIFY(s.Code_Box()->x() > s.Name_Box()->x());
        s.resize(90, 45);
        QVERIFY(!s.Name_Box()->isVisibleTo(&s));
        QCOMPARE(s.Code_Box()->x(), Twips(41));
    }
};

QTEST_MAIN(TestZSelect)
#include "tst_zselect.moc"
