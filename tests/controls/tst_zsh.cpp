// The code lookup by list kind Z_SH on a host form against the seeded boxes
// edition: the picker is the real list window in pick mode; the state
// filter; the right to the list; codes beyond 32 bits; keys and settings.
#include "controls/z_digitbox.h"
#include "controls/z_sh.h"
#include "controls/zgrid.h"
#include "lists/lists_fixture.h"
#include "ui/form.h"
#include <QLineEdit>
#include <QPushButton>

class Host : public Form_Base
{
    Q_OBJECT
public:
    Host()
    {
        box = Set_Array(new Z_SH(this), QStringLiteral("Z_SH"), 0);
        box->set_z_Filde_Name(QStringLiteral("S_Dorvik"));
        box->set_z_ID_Name(QStringLiteral("Code_S"));
        box->set_z_Name_Name(QStringLiteral("Name_S || ' ' || Fame_S"));
        box->set_z_Noe(1);
        collector = Set_Array(new Z_SH(this), QStringLiteral("Z_SH"), 1);
        collector->set_z_Filde_Name(QStringLiteral("S_Tahsildar"));
        collector->set_z_ID_Name(QStringLiteral("Code_ST"));
        collector->set_z_Name_Name(QStringLiteral("Name_ST"));
        collector->set_z_Noe(3);
        collector->move(0, 50);
        exitButton = New_Button(QStringLiteral("cmdExit"), QStringLiteral("خروج"));
        exitButton->move(0, 100);
        for (Z_SH *z : {box, collector})
            connect(z, &Z_SH::KeyLost, this, [this] { ++keyLost; });
    }
    Z_SH *box, *collector;
    QPushButton *exitButton;
    int keyLost = 0;
    int exits = 0;
public Q_SLOTS:
    void cmdExit_Click() override { ++exits; }
};

class TestZSH : public QObject
{
    Q_OBJECT
    Lists_Fixture f;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.start());
        Show_List_Opener = Mdl_Show_List_Window;
    }
    void cleanupTestCase()
    {
        Show_List_Opener = nullptr;
        f.finish();
    }
    void init() { f.reset(); }

    // "..." opens the boxes list in pick mode; a pick fills code and name
    // and raises KeyLost once; closing without a pick changes nothing.
    void pickFromTheList()
    {
        Host h;
        long kind = 0;
        bool pickMode = false, saveShown = true;
        f.onModal = [&](QDialog *d) {
            auto *w = qobject_cast<frm_Z_SH *>(d);
            QVERIFY(w);
            kind = w->NoeForm;
            pickMode = w->IS_Select && !w->cmdSelect->isHidden();
            saveShown = !w->cmdSave->isHidden();
            w->MSH->SetRow(9);
            w->cmdSelect_Click();
        };
        h.box->Find_Button()->click();
        QCOMPARE(kind, 1L);
        QVERIFY(pickMode);
        QVERIFY(!saveShown);
        QCOMPARE(h.box->z_ID(), 9.0);
        QCOMPARE(h.box->Text(), QStringLiteral("علي كريمي"));
        QCOMPARE(h.keyLost, 1);

        f.onModal = nullptr; // closed without a pick
        h.box->Open_Picker();
        QCOMPARE(h.box->Code_Text(), QStringLiteral("9"));
        QCOMPARE(h.box->Text(), QStringLiteral("علي كريمي"));
        QCOMPARE(h.keyLost, 1);
        QCOMPARE(f.modals, (QStringList{QStringLiteral("frm_Z_SH"), QStringLiteral("frm_Z_SH")}));
        QVERIFY(f.quiet());
    }

    // Only current records have a name, unless the state filter is off.
    void stateFilter()
    {
        Host h;
        h.box->set_z_ID(301);
        QCOMPARE(h.box->Code_Text(), QStringLiteral("301"));
        QCOMPARE(h.box->Text(), QString());
        h.box->set_z_BGN(-1);
        h.box->set_z_ID(301);
        QCOMPARE(h.box->Text(), QStringLiteral("بايگاني سرقت"));
        h.box->set_z_BGN(2);
        h.box->Lookup();
        QCOMPARE(h.box->Text(), QStringLiteral("بايگاني سرقت"));
        h.collector->set_z_ID(2);
        QCOMPARE(h.collector->Text(), QString());
        h.collector->set_z_ID(1);
        QCOMPARE(h.collector->Text(), QStringLiteral("تحصيلدار يك"));
        h.collector->set_z_ID(0);
        QCOMPARE(h.collector->Code_Text(), QString());
        QCOMPARE(h.collector->z_ID(), 0.0);
        QCOMPARE(h.keyLost, 0);
        QVERIFY(f.quiet());
    }

    // Without the right to the collectors' list the picker is refused and
    // the control stays as it was.
    void pickerRefusedWithoutTheRight()
    {
        Host h;
        h.collector->set_z_ID(1);
        IS_Super = false;
        EN_List.clear();
        h.collector->Open_Picker();
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد")});
        QVERIFY(f.modals.isEmpty());
        QCOMPARE(h.collector->z_ID(), 1.0);
        QCOMPARE(h.collector->Text(), QStringLiteral("تحصيلدار يك"));
        QCOMPARE(h.keyLost, 0);
    }

    // Eleven digits are looked up whole, beyond the 32-bit range.
    void elevenDigits()
    {
        QVERIFY(f.db->exec(QStringLiteral("CREATE TABLE e_dorvik.big_codes (k bigint, n text, bgn integer)")));
        QVERIFY(f.db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.big_codes VALUES (12345678901, 'بزرگ', 1), (2345678901, 'كوتاه', 1)")));
        Host h;
        h.box->set_z_Filde_Name(QStringLiteral("big_codes"));
        h.box->set_z_ID_Name(QStringLiteral("k"));
        h.box->set_z_Name_Name(QStringLiteral("n"));
        h.box->set_z_ID(12345678901.0);
        QCOMPARE(h.box->Code_Text(), QStringLiteral("12345678901"));
        QCOMPARE(h.box->z_ID(), 12345678901.0);
        QCOMPARE(h.box->Text(), QStringLiteral("بزرگ"));
        // a box code column of 32 bits finds nothing, without an error
        h.collector->set_z_ID(99999999999.0);
        QCOMPARE(h.collector->Text(), QString());
        QVERIFY(f.quiet());
    }

    // Enter in a filled box raises KeyLost; letters are refused; Esc goes to
    // the host's exit button; typing and leaving looks the name up.
    void keys()
    {
        Host h;
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        h.box->Code_Box()->setFocus();
        QTest::keyClicks(h.box->Code_Box(), QStringLiteral("1a0"));
        QCOMPARE(h.box->Code_Text(), QStringLiteral("10"));
        QTest::keyClick(h.box->Code_Box(), Qt::Key_Return);
        QCOMPARE(h.keyLost, 1);
        h.collector->Code_Box()->setFocus();
        QCOMPARE(h.box->Text(), QStringLiteral("نام10 فاميل10"));
        QTest::keyClick(h.collector->Code_Box(), Qt::Key_Escape);
        QCOMPARE(h.exits, 1);
        QTest::keyClicks(h.box->Code_Box(), QStringLiteral("123456789012345"));
        QCOMPARE(h.box->Code_Text().size(), 11);
        QVERIFY(f.quiet());
    }

    void storedSettings()
    {
        Host h;
        QVariantMap stored = h.box->Write_Properties();
        QCOMPARE(stored.value(QStringLiteral("z_Noe")).toInt(), 1);
        QVERIFY(!stored.contains(QStringLiteral("z_BGN")));
        Z_SH other;
        other.Read_Properties({{QStringLiteral("Z_NOE"), 3}, {QStringLiteral("z_bgn"), -1},
                               {QStringLiteral("z_ID"), QStringLiteral("7")}, {QStringLiteral("Text"), QStringLiteral("x")}});
        QCOMPARE(other.z_Noe(), 3);
        QCOMPARE(other.z_BGN(), -1);
        QCOMPARE(other.Code_Text(), QStringLiteral("7"));
        QCOMPARE(other.Text(), QStringLiteral("x")); // shown as stored, no lookup
        QCOMPARE(other.Write_Properties().value(QStringLiteral("z_BGN")).toInt(), -1);
    }
};

QTEST_MAIN(TestZSH)
#include "tst_zsh.moc"
