// The address entry and the account entry: lookups against a real server,
// the display text, the street id both ways, the pickers they open and
// their keys.
#include "controls/z_add.h"
#include "controls/z_digitbox.h"
#include "controls/z_hesab.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "core/globals.h"
#include "support/dbfixture.h"
#include "ui/form.h"
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A host form with the conventional exit and cancel buttons.
class Address_Host : public Form_Base
{
    Q_OBJECT
public:
    // The tests look up the two buttons by the names cmdExit and cmdCancel; addressKeys checks
    // that Esc pressed in the address entry reaches the click slots below.
    explicit Address_Host(QWidget *parent = nullptr) : Form_Base(parent)
    {
        add = new Z_Add(this);
        hesab = new Z_Hesab(this);
        hesab->move(0, 60);
        New_Button(QStringLiteral("cmdExit"), QString())->move(0, 120);
        New_Button(QStringLiteral("cmdCancel"), QString())->move(100, 120);
        resize(720, 160);
    }
    Z_Add *add;
    Z_Hesab *hesab;
    // The slots append to this list in the order they run, so one comparison checks both which
    // buttons were pressed and in what order.
    QStringList pressed;
public Q_SLOTS:
    void cmdExit_Click() override { pressed << QStringLiteral("exit"); }
    void cmdCancel_Click() { pressed << QStringLiteral("cancel"); }
};

class TestAddress : public QObject, DbFixture
{
    Q_OBJECT
    QList<Code_Table_Request> requests;
    long answer = 0;   // the code the picker answers; 0: closed without a pick

    // Streets are keyed by region and street code together, since street code 3 exists under
    // region 5 and under region 6. The query returns the id_akx of that pair, so streetId(5, 3)
    // and streetId(6, 3) name different rows.
    qlonglong streetId(int region, int street)
    {
        return scalar(QStringLiteral("SELECT id_akx FROM e_dorvik.ad_koche WHERE id_am = %1 AND id_ak = %2")
                          .arg(region).arg(street)).toLongLong();
    }

    // Each character goes out as a click whose key code is the upper-cased character and whose
    // text is the character itself. A Persian digit therefore reaches the box as text: in
    // addressKeys, "۵a" leaves "5" and the letter is dropped.
    static void typeText(QWidget *w, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb());
        // Both tables are emptied before seeding, so the codes the tests use are exact. Regions 5
        // and 6 exist; streets 3 and 4 belong to region 5, and street 3 also belongs to region 6.
        QVERIFY(db->exec(QStringLiteral(
            "DELETE FROM e_dorvik.ad_koche; DELETE FROM e_dorvik.ad_mantaghe; "
            "INSERT INTO e_dorvik.ad_mantaghe VALUES (5, 'مركز'), (6, 'شمال'); "
            "INSERT INTO e_dorvik.ad_koche (id_ak, name_ak, id_am) VALUES (3, 'بهار', 5), (4, 'ياس', 5), (3, 'نرگس', 6)")));
        // Every request is recorded, and the hook answers with the current value of answer. A
        // return of false when answer is 0 acts as a picker closed without a pick.
        Set_Code_Table_Picker([this](QWidget *, const Code_Table_Request &r, long *code) {
            requests << r;
            *code = answer;
            return answer > 0;
        });
    }
    // Runs before each test, so no test sees another's recorded requests or a leftover code for
    // the picker to answer.
    void init()
    {
        msgs.restart(6);
        clearRecords();
        requests.clear();
        answer = 0;
    }
    void cleanupTestCase()
    {
        // Clears the hook, whose lambda captures this test object, before the database is closed.
        Set_Code_Table_Picker({});
        finishDb();
    }

    void displayText_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("free");
        QTest::addColumn<QString>("text");
        // The display text joins the region name, the street name and the untrimmed free text with
        // " - ", which gives the double space here; Free_Text reads back trimmed. A missing
        // street, a street outside the region or an unknown region each give an empty text.
        QTest::newRow("all three") << "5" << "3" << " پلاك ۲ " << "مركز - بهار -  پلاك ۲ ";
        QTest::newRow("no free text") << "5" << "3" << "" << "مركز - بهار";
        QTest::newRow("region alone") << "5" << "" << "x" << "";
        QTest::newRow("street of another region") << "6" << "4" << "x" << "";
        QTest::newRow("region too large for the table") << "99999" << "3" << "" << "";
    }
    void displayText()
    {
        QFETCH(QString, region);
        QFETCH(QString, street);
        QFETCH(QString, free);
        QFETCH(QString, text);
        Z_Add z;
        z.z_Fill(region, street);
        z.Set_Free_Text(free);
        QCOMPARE(z.Text(), text);
        QCOMPARE(z.Free_Text(), free.trimmed());
        // The key is valid exactly when the display text was built, that is, when both the region
        // and the street were found.
        QCOMPARE(z.z_ID().isValid(), !text.isEmpty());
        QCOMPARE(errorWindows, 0);
    }

    void streetIdBothWays()
    {
        Z_Add z;
        z.Set_Free_Text(QStringLiteral("كوچه ۲"));
        // Set_z_ID works back from the row key to the region and street codes and their names. The
        // free text set just before stays in the joined text.
        z.Set_z_ID(streetId(6, 3));
        QCOMPARE(z.TxT(0)->text(), QStringLiteral("6"));
        QCOMPARE(z.TxT(1)->text(), QStringLiteral("3"));
        QCOMPARE(z.Text(), QStringLiteral("شمال - نرگس - كوچه ۲"));
        QCOMPARE(z.z_ID().toLongLong(), streetId(6, 3));
        // An unknown id empties region and street and keeps the free text.
        z.Set_z_ID(987654);
        QCOMPARE(z.TxT(0)->text(), QString());
        QCOMPARE(z.TxThesab(0)->text(), QString());
        QCOMPARE(z.TxThesab(1)->text(), QString());
        QCOMPARE(z.Free_Text(), QStringLiteral("كوچه ۲"));
        QVERIFY(!z.z_ID().isValid());
        // Null empties all.
        z.Set_z_ID(streetId(5, 4));
        // Unlike the unknown id above, Null also empties the free text.
        z.Set_z_ID(Null());
        QCOMPARE(z.Free_Box()->text(), QString());
        QCOMPARE(z.TxT(1)->text(), QString());
    }

    // A new region looks the street up again: the name shown always
    // belongs to the key that z_ID gives.
    void changingTheRegionFindsTheStreetAgain()
    {
        Z_Add z;
        z.z_Fill(5, 3);
        QCOMPARE(z.TxThesab(1)->text(), QStringLiteral("بهار"));
        // Put_Text only changes the region box. Find_Part(Region) must then be called to look the
        // street code up again. Code 3 under region 6 names a different street, and z_ID moves to
        // that row.
        z.TxT(0)->Put_Text(QStringLiteral("6"));
        z.Find_Part(Z_Add::Region);
        QCOMPARE(z.TxThesab(1)->text(), QStringLiteral("نرگس"));
        QCOMPARE(z.z_ID().toLongLong(), streetId(6, 3));
        // Region 7 has no row, so the street name is emptied and z_ID becomes invalid.
        z.TxT(0)->Put_Text(QStringLiteral("7"));
        z.Find_Part(Z_Add::Region);
        QCOMPARE(z.TxThesab(1)->text(), QString());
        QVERIFY(!z.z_ID().isValid());
    }

    void streetPickerWaitsForARegion()
    {
        Address_Host host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        Z_Add *z = host.add;
        answer = 4;
        // No region has been entered yet, so the hook is never asked even though answer is set.
        z->Open_Picker(Z_Add::Street);
        QVERIFY(requests.isEmpty());
        // The region picker, then the street picker limited to region 5.
        answer = 5;
        // Picking region 5 through the region button fills the region name and moves the focus to
        // the street box.
        z->CmdFindB(Z_Add::Region)->click();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].Name_Fild, QStringLiteral("AD_Mantaghe"));
        QCOMPARE(requests[0].me_Caption, QStringLiteral("منطقه"));
        QCOMPARE(z->TxThesab(0)->text(), QStringLiteral("مركز"));
        QCOMPARE(QApplication::focusWidget(), z->TxT(1));
        answer = 4;
        z->CmdFindB(Z_Add::Street)->click();
        QCOMPARE(requests.size(), 2);
        const Code_Table_Request &s = requests[1];
        QCOMPARE(s.Name_Fild, QStringLiteral("AD_Koche"));
        QCOMPARE(s.Name_ID, QStringLiteral("ID_AK"));
        QCOMPARE(s.Name_Name, QStringLiteral("Name_AK"));
        QCOMPARE(s.me_Caption, QStringLiteral("خيابان"));
        // The street request carries the table, key and name columns and the caption. Its filter "
        // And ID_AM = 5" and its ID_AM are built from the region just picked.
        QCOMPARE(s.SQL_Plus, QStringLiteral(" And ID_AM = 5"));
        QCOMPARE(s.ID_AM, 5);
        QCOMPARE(s.zCon, QStringLiteral("Con_H"));
        QCOMPARE(z->Text(), QStringLiteral("مركز - ياس"));
        QCOMPARE(QApplication::focusWidget(), z->Free_Box());
        // Closed without a pick: nothing changes.
        answer = 0;
        // With answer 0 the hook returns false, so street code 4 from the earlier pick stays.
        z->Open_Picker(Z_Add::Street);
        QCOMPARE(z->TxT(1)->text(), QStringLiteral("4"));
    }

    void addressKeys()
    {
        Address_Host host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        Z_Add *z = host.add;
        QSignalSpy lost(z, &Z_Add::KeyLost);
        z->TxT(0)->setFocus();
        // The Persian digit is kept as "5", and the Latin letter is refused.
        typeText(z->TxT(0), QStringLiteral("۵a"));
        QCOMPARE(z->TxT(0)->text(), QStringLiteral("5"));
        QTest::keyClick(z->TxT(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), z->TxT(1));
        QCOMPARE(z->TxThesab(0)->text(), QStringLiteral("مركز"));
        // F4 in the street box opens the region picker.
        QTest::keyClick(z->TxT(1), Qt::Key_F4);
        // value(0) gives an empty request when no picker was opened, so the comparison fails
        // instead of indexing past the list.
        QCOMPARE(requests.value(0).Name_Fild, QStringLiteral("AD_Mantaghe"));
        // Enter in the empty street box opens the street picker.
        QTest::keyClick(z->TxT(1), Qt::Key_Return);
        QCOMPARE(requests.value(1).Name_Fild, QStringLiteral("AD_Koche"));
        QTest::keyClicks(z->TxT(1), QStringLiteral("3"));
        QTest::keyClick(z->TxT(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), z->Free_Box());
        QTest::keyClick(z->Free_Box(), Qt::Key_Tab);   // nothing beyond the last box
        QCOMPARE(QApplication::focusWidget(), z->Free_Box());
        // Enter in the free-text box ends the entry: one KeyLost is raised, and region 5 with
        // street 3 is shown.
        QTest::keyClick(z->Free_Box(), Qt::Key_Return);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(z->Text(), QStringLiteral("مركز - بهار"));
        // Esc: the exit while it is enabled, else the cancel.
        QTest::keyClick(z->Free_Box(), Qt::Key_Escape);
        // The first Esc went to the enabled exit button. With exit disabled, the second Esc
        // reaches cancel.
        host.Button(QStringLiteral("cmdExit"))->setEnabled(false);
        QTest::keyClick(z->Free_Box(), Qt::Key_Escape);
        QCOMPARE(host.pressed, (QStringList{QStringLiteral("exit"), QStringLiteral("cancel")}));
    }

    void accountEntry()
    {
        Address_Host host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        Z_Hesab *h = host.hesab;
        h->Set_z_ID_H(QStringLiteral("1001"));
        h->Set_z_ID_SFH(QStringLiteral("12"));
        QCOMPARE(h->z_ID_H(), QStringLiteral("1001"));
        QCOMPARE(h->z_ID_SFH(), QStringLiteral("12"));
        // The codes are stored and read back as given, but the text stays empty because no
        // Name_Finder is set yet.
        QCOMPARE(h->Text(), QString());
        h->Clear();
        QCOMPARE(h->z_ID_H() + h->z_ID_SFH(), QString());
        // Without an account name the heading's "..." takes nothing.
        Select_OK = true;
        Code_Return = 44;
        // With Select_OK true and Code_Return 44, the picker reports code 44.
        h->Open_Picker(Z_Hesab::Heading);
        QCOMPARE(h->z_ID_SFH(), QString());
        // With names found by the host, a reported pick is taken.
        h->Name_Finder = [](int part, const QString &code) {
            return (part == Z_Hesab::Account ? QStringLiteral("صندوق ") : QStringLiteral("سرفصل ")) + code;
        };
        // Name_Finder builds its names from the part and the code. Account 44 and heading 44
        // therefore give the joined text checked below. Picking the account also moves the focus
        // to the heading box.
        h->Open_Picker(Z_Hesab::Account);
        QCOMPARE(h->z_ID_H(), QStringLiteral("44"));
        QCOMPARE(QApplication::focusWidget(), h->TxT(Z_Hesab::Heading));
        h->Open_Picker(Z_Hesab::Heading);
        QCOMPARE(h->Text(), QStringLiteral("صندوق 44 - سرفصل 44"));
        // Both are reset so that no later picker sees a pending pick.
        Select_OK = false;
        Code_Return = 0;
        // Keys: Enter moves to the heading, then raises KeyLost.
        QSignalSpy lost(h, &Z_Hesab::KeyLost);
        h->TxT(0)->setFocus();
        QTest::keyClick(h->TxT(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), h->TxT(1));
        QTest::keyClick(h->TxT(1), Qt::Key_Return);
        QCOMPARE(lost.count(), 1);
        // Null empties both codes, and with them the text.
        h->Set_z_ID(Null());
        QCOMPARE(h->Text(), QString());
    }
};

// Creates the application object that the widgets and windows need, then runs every private slot
// in order.
QTEST_MAIN(TestAddress)
#include "tst_address.moc"
