// The donors edition's money and gift lists over the sister editions'
// fixture: every kind walked empty and seeded with hostile searches, the
// receipt books and the undoing of hand-overs and settlements, the cash
// documents, cheques, goods donations, and the pledges with their states.
#include "catalogue/sister_lists.h"
#include "lists/frm_z_sh.h"
#include "controls/gridmodel.h"
#include "controls/zgrid.h"
#include "controls/zgridgroup.h"
#include "controls/z_date.h"
#include "sister_test_kit.h"
#include "support/sisterfixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

// Drives the donation lists (receipt books, handed-over and settled receipts, cash documents,
// collector cash, cheques, goods and pledges) through Open_List against the shared Lists_Fixture,
// and checks grid cells, window captions and the database rows each action leaves. Each test opens
// its own list window, may run a quick search through List_Search, and reads the results from the
// MSH grid with Column_Texts or TextMatrix. Message boxes are captured in f.msgs: tests clear it
// before an action, queue answers, and compare the prompts and titles it recorded. Tests that
// change fixture rows put them back, by hand or through a scope guard, so later tests see the
// seeded values.
class TestSisterDonations : public QObject
{
    Q_OBJECT
    Lists_Fixture f;
    // Starts false and is handed to Sister_Init before every test, so whatever it carries is
    // shared by all tests of this class.
    bool seeded = false;

    // Shorthand for a single-value query on the fixture's database, used to read back the rows an
    // action changed.
    QVariant scalar(const QString &sql) { return f.scalar(sql); }

private Q_SLOTS:
    // Starts the fixture once for the whole class; a failed start fails the run before any test.
    void initTestCase() { QVERIFY(Sister_Start(f, false)); }
    void cleanupTestCase() { f.finish(); }
    void init()
    {
        Sister_Init(f, seeded);
    }

    // Both walks use the shared helpers over List_Defs_Donations, the donation kinds, instead of
    // looping by hand as the donor lists test does.
    void everyKindOnAnEmptyFixture() { Sister_Every_Kind_Empty(f, List_Defs_Donations()); }
    void everyKindEverySearchField() { Sister_Every_Search_Field(f, List_Defs_Donations()); }

    // Each row gives a list kind, the search field's caption as it appears in Combox0, the search
    // text, and the keys expected in grid column 0 in grid order. An empty caption skips the
    // search and checks the plain listing: kind 45 with no search lists books 1, 2 and 3, while
    // the last-serial caption with 99 narrows them to 1 and 3.
    void searches_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("books: no search") << 45L << "" << "" << Key_Texts({1, 2, 3});
        QTest::newRow("last serial by pattern") << 45L << "آخرين سريال" << "99" << Key_Texts({1, 3});
        QTest::newRow("first serial exactly") << 45L << "اولين سريال" << "99" << Key_Texts({2});
        // The listing order is not key order here: receipt 6 comes before receipt 2.
        QTest::newRow("handed over") << 56L << "" << "" << Key_Texts({6, 2});
        QTest::newRow("settled, with an account") << 57L << "" << "" << Key_Texts({3, 4});
        QTest::newRow("cash: current, cashier known") << 43L << "" << "" << Key_Texts({1, 2, 3, 5, 7, 8});
        // Searching donor code 15 finds documents 2 and 3; layouts shows that row 2 names a
        // participating donor and row 3 a plain donor for that code.
        QTest::newRow("cash: donor code falls back") << 43L << "كد خير" << "15" << Key_Texts({2, 3});
        QTest::newRow("collector cash") << 62L << "" << "" << Key_Texts({1});
        // The amount searched is the sum of the cheque's lines; layouts reads the same 600 in row
        // 1, column 2.
        QTest::newRow("cheques: lines summed") << 49L << "مبلغ" << "600" << Key_Texts({1, 3});
        QTest::newRow("cheques: description anywhere") << 49L << "توضيحات" << "برگ" << Key_Texts({1, 3});
        QTest::newRow("goods: total") << 41L << "مبلغ كل" << "2500" << Key_Texts({1});
        // The state is searched by its text, not its number, and only pledge 2 matches.
        QTest::newRow("pledges: state text") << 58L << "وضعيت" << "وصول" << Key_Texts({2});
        QTest::newRow("pledges: every state from 1") << 58L << "" << "" << Key_Texts({1, 2, 3, 4, 7});
    }
    void searches()
    {
        QFETCH(long, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        // The caption is looked up in Combox0 by text, so the test follows whatever field order
        // the kind's definition gives.
        auto w = Open_List(kind);
        if (!caption.isEmpty())
            List_Search(*w, w->Combox0->findText(caption), text);
        QCOMPARE(Column_Texts(w->MSH, 0), found);
        QVERIFY(f.quiet());
    }

    // Checks captions, button visibility and formatted cells of five lists in one pass. Serial
    // numbers are shown with thousands separators. In the cash list, a donor code whose row is
    // gone leaves the name column blank, while the code column still reads 999.
    void layouts()
    {
        auto books = Open_List(45);
        QCOMPARE(books->windowTitle(), QStringLiteral("حذف و اصلاح "));
        QCOMPARE(books->MSH->TextMatrix(1, 2), QStringLiteral("1,000,099"));
        QCOMPARE(books->MSH->TextMatrix(1, 3), QStringLiteral("1,000,001"));
        // The books list hides Edit and the archive box but keeps Print.
        QVERIFY(books->cmdEdit->isHidden() && !books->cmdPrint->isHidden() && books->CheBox0->isHidden());
        auto handed = Open_List(56);
        QCOMPARE(handed->windowTitle(), QStringLiteral("تسويه قبوض تحويلي"));
        QCOMPARE(handed->cmdEdit->text(), QStringLiteral("تسويه"));
        QVERIFY(handed->cmdNew->isHidden());
        auto cash = Open_List(43);
        QCOMPARE(cash->MSH->TextMatrix(2, 6), QStringLiteral("خير15 مشاركتي15"));
        QCOMPARE(cash->MSH->TextMatrix(3, 6), QStringLiteral("نام15 فاميل15"));
        QCOMPARE(cash->MSH->TextMatrix(5, 6), QString()); // the donor row is gone
        QCOMPARE(cash->MSH->TextMatrix(5, 7), QStringLiteral("999"));
        // The cash field chooser ends with a blank caption.
        QCOMPARE(cash->Combox0->itemText(cash->Combox0->count() - 1), QString());
        auto cheques = Open_List(49);
        QCOMPARE(cheques->MSH->TextMatrix(1, 2), QStringLiteral("600"));
        auto goods = Open_List(41);
        // every remittance, whatever the page size: the fixture's aid
        // remittances share the table, three of them current
        QCOMPARE(goods->MSH->Rows() - 1, 125);
        // The remittance chooser holds three entries both before and after a Find, so
        // cmdFind_Click must not add to it again.
        QCOMPARE(goods->Combox2->count(), 3);
        goods->cmdFind_Click();
        QCOMPARE(goods->Combox2->count(), 3);
        QVERIFY(f.quiet());
    }

    // Undo a hand-over and a settlement; a settlement a cash document stands
    // on, and a receipt changed elsewhere since the listing, stay as they are.
    void undoReceipts()
    {
        auto handed = Open_List(56);
        QVERIFY(List_Select_Key(*handed, 2));
        // Cleared right before the action, so the prompt list holds only what this delete shows.
        f.msgs.clear();
        handed->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts, QStringList{List_Delete_Warning}); // no question beyond the warning
        // Undoing the hand-over puts receipt 2 back in state 1 and empties the collector, date and
        // text columns. The concatenation therefore reads 1|---, because COALESCE turns each NULL
        // into '-'.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN || '|' || COALESCE(Code_KT::text, '-') || COALESCE(Date_T, '-') || "
                                       "COALESCE(Matn_T, '-') FROM e_dorvik.K_Ghabz WHERE ID_Ghabz = 2")).toString(),
                 QStringLiteral("1|---"));
        QVERIFY(!Column_Texts(handed->MSH, 0).contains(QStringLiteral("2")));

        auto settled = Open_List(57);
        QVERIFY(List_Select_Key(*settled, 3));
        f.msgs.clear();
        settled->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts, QStringList{List_Delete_Warning});
        // Undoing the settlement drops receipt 3 back to state 2, the state a handed-over receipt
        // has, and clears its account, price and settle date.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN || '|' || COALESCE(ID_K_SetN::text, '-') || COALESCE(Price::text, '-') "
                                       "|| COALESCE(Date_S, '-') FROM e_dorvik.K_Ghabz WHERE ID_Ghabz = 3")).toString(),
                 QStringLiteral("2|---"));
        f.msgs.clear();
        QVERIFY(List_Select_Key(*settled, 4));
        settled->cmdDelete_Click();
        // A cash document stands on receipt 4, so the delete is refused with a prompt naming
        // document 8, and the state stays 5.
        QVERIFY(f.msgs.prompts.last().contains(QStringLiteral("سند دريافت نقدي شماره 8")));
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.K_Ghabz WHERE ID_Ghabz = 4")).toInt(), 5);

        // changed at another workstation after the listing
        handed->SMA(false);
        QVERIFY(List_Select_Key(*handed, 6));
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.K_Ghabz SET BGN = 5 WHERE ID_Ghabz = 6")));
        f.msgs.clear();
        handed->cmdDelete_Click();
        // The delete notices the changed state and only reports the row as removed at another
        // station; BGN stays 5.
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است"));
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.K_Ghabz WHERE ID_Ghabz = 6")).toInt(), 5);
        // Returns receipt 6 to the handed-over state for later tests; it runs only if every check
        // above passed, since a failed check leaves the test early.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.K_Ghabz SET BGN = 2 WHERE ID_Ghabz = 6")));
    }

    void deleteBooksAndLevels()
    {
        auto books = Open_List(45);
        QVERIFY(List_Select_Key(*books, 2)); // its receipt 6 was handed out
        books->cmdDelete_Click();
        // A book with a handed-out receipt is kept: its row still counts 1.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.K_D_Ghabz WHERE ID_K_D_Ghabz = 2")).toInt(), 1);
        QVERIFY(List_Select_Key(*books, 3)); // only unused receipts: they go with it
        books->cmdDelete_Click();
        // Book 3's unused receipts are deleted along with it, leaving none that point at it.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.K_Ghabz WHERE ID_K_D_Ghabz = 3")).toInt(), 0);

        // above the user's level: the warning, then the access-level refusal
        // in its own box; the record is never offered for deletion
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.K_Check SET Noe_BG = 3 WHERE Code_Ch = 1")));
        auto cheques = Open_List(49);
        auto cash = Open_List(43);
        // The loop checks a cash document and a cheque the same way: exactly two prompts, the
        // delete warning first and then the refusal under its own title.
        for (const auto &[w, key] : {std::pair{cash.get(), 5}, std::pair{cheques.get(), 1}}) {
            QVERIFY(List_Select_Key(*w, key));
            f.msgs.clear();
            w->cmdDelete_Click();
            QCOMPARE(f.msgs.prompts.size(), 2);
            QCOMPARE(f.msgs.prompts.last(), QStringLiteral("اين فرم توسط مديريت بسته شده است"));
            QCOMPARE(f.msgs.titles.last(), QStringLiteral("سطح دسترسي"));
        }
        // The refused cheque is still there; its level is then lowered back to 0 for later tests.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.K_Check WHERE Code_Ch = 1")).toInt(), 1);
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.K_Check SET Noe_BG = 0 WHERE Code_Ch = 1")));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.B_Naghd WHERE Code_N = 5")).toInt(), 1);
        // With User_Level at 2, the cash document still selected from the loop, number 5, is
        // deleted without selecting it again.
        User_Level = 2;
        cash->cmdDelete_Click();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.B_Naghd WHERE Code_N = 5")).toInt(), 0);
    }

    // A pledge's state: confirmed, written with its date, logged, coloured.
    void pledgeStates_data()
    {
        // Each row gives a state number, the text the pledge list shows for it, and the background
        // of column 5.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("received") << 9 << "وصولي" << QColor(210, 223, 230);
        QTest::newRow("visit again") << 2 << "مراجعه مجدد" << QColor(100, 141, 145);
        QTest::newRow("not paid") << 10 << "عدم پرداخت" << QColor(0, 255, 0);
    }
    void pledgeStates()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        // The guard returns pledge 1 to state 1 however the test ends, because a failed check
        // leaves the function early.
        auto issued = qScopeGuard([this] { f.db->exec(QStringLiteral("UPDATE e_dorvik.K_Bedehi SET BGN = 1 WHERE Code_B = 1")); });
        // Only one answer is queued. The first call gets it, returns false and leaves BGN at 1;
        // the second call goes ahead and returns true.
        f.msgs.answers = {7};
        QVERIFY(!Set_K_Bedehi_BGN(1, state, QStringLiteral("1393/08/01")));
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.K_Bedehi WHERE Code_B = 1")).toInt(), 1);
        QVERIFY(Set_K_Bedehi_BGN(1, state, QStringLiteral("1393/08/01")));
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("عمليات انجام شود؟"));
        // For example, state 9 with the date 1393/08/01 reads back as 9|1393/08/01.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN || '|' || Date_V FROM e_dorvik.K_Bedehi WHERE Code_B = 1")).toString(),
                 QString::number(state) + QStringLiteral("|1393/08/01"));
        auto w = Open_List(58);
        // Row 1 of the pledge list is pledge 1 and shows the state's text and its colour in column
        // 5. Row 5 holds an issued pledge, whose cell keeps a different colour.
        QCOMPARE(w->MSH->TextMatrix(1, 1), text);
        QCOMPARE(w->MSH->Table()->CellBackColor(1, 5), colour);
        QCOMPARE(w->MSH->TextMatrix(5, 1), QStringLiteral("صدوري")); // an issued pledge keeps the grid's colour
        QVERIFY(w->MSH->Table()->CellBackColor(5, 5) != colour);
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.K_Bedehi SET BGN = 1 WHERE Code_B = 1")));
    }

    // The pledge list's three buttons: the date box holds today, the state
    // is written with the date the box holds after a Yes, logged, and the
    // list shows it in its colour; No, or no edit right, changes nothing.
    void pledgeButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("state");
        QTest::newRow("received") << "cmdBGN" << "اعلام وصول" << 9;
        QTest::newRow("visit again") << "cmdPeyvast" << "مراجعه مجدد" << 2;
        QTest::newRow("not paid") << "cmdDiabet" << "عدم پرداخت" << 10;
    }
    void pledgeButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(int, state);
        // Puts pledge 1 back to issued with no date and deletes the kind-5 log rows. It runs both
        // before the test and, through the guard, after it, so the log count below starts from
        // zero.
        const auto issue = [this] {
            return f.db->exec(QStringLiteral("UPDATE e_dorvik.K_Bedehi SET BGN = 1, Date_V = NULL WHERE Code_B = 1;"
                                             "DELETE FROM e_sumtara.User_Opr WHERE Noe_SU = 5"));
        };
        QVERIFY(issue());
        auto issued = qScopeGuard(issue);
        const auto row = [this] {
            return scalar(QStringLiteral("SELECT BGN || '|' || COALESCE(Date_V, '-') FROM e_dorvik.K_Bedehi WHERE Code_B = 1"))
                .toString();
        };
        // Date_Today is set before the list opens, so the date box must show it. The box is then
        // moved to a later date, so the written date can be told apart from today.
        Date_Today = QStringLiteral("1393/08/09");
        auto w = Open_List(58);
        QVERIFY(!w->Z_Date0->isHidden() && !w->lblDate->isHidden());
        QCOMPARE(w->Z_Date0->Text(), Date_Today);
        auto *b = w->findChild<QPushButton *>(button);
        QCOMPARE(b->text(), caption);
        QVERIFY(!b->isHidden());
        w->Z_Date0->setText(QStringLiteral("1393/08/20"));
        QVERIFY(List_Select_Key(*w, 1));
        // With No queued, the question is asked once and the row stays 1|-.
        f.msgs.answers = {7};
        b->click();
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("عمليات انجام شود؟")});
        QCOMPARE(row(), QStringLiteral("1|-"));
        // Clearing both Right_Edit and IS_Super blocks the button with the no-edit-right message
        // and no question.
        Right_Edit = false;
        IS_Super = false;
        f.msgs.clear();
        b->click();
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("شما اجازه اصلاح اطلاعات را نداريد")});
        QCOMPARE(row(), QStringLiteral("1|-"));
        // With Right_Edit back on and no answer queued, the click writes the state with the box's
        // date, for example 9|1393/08/20, and logs one kind-5 row keyed '1'.
        Right_Edit = true;
        f.msgs.clear();
        b->click();
        QCOMPARE(row(), QString::number(state) + QStringLiteral("|1393/08/20"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr WHERE Noe_SU = 5 AND Code_SU = '1'")).toInt(), 1);
        // listed again: the state's text and colour, and today in the box again
        QCOMPARE(w->Z_Date0->Text(), Date_Today);
        QVERIFY(List_Select_Key(*w, 1));
        // The expected text comes from e_dorvik.Noe_Ghabz for the state, so the grid and the
        // database function must agree; only state 9's colour is checked.
        QCOMPARE(w->MSH->TextMatrix(w->MSH->Row(), 1),
                 scalar(QStringLiteral("SELECT e_dorvik.Noe_Ghabz(%1)").arg(state)).toString());
        if (state == 9)
            QCOMPARE(w->MSH->Table()->CellBackColor(w->MSH->Row(), 5), QColor(210, 223, 230));
    }
};

QTEST_MAIN(TestSisterDonations)
#include "tst_sisterdonations.moc"
