// The donors edition's order lists (service invoices and orders with their
// payments, wreath orders and their payments, sheep orders, their payments,
// slaughters and deliveries) over the sister editions' fixture: every kind
// walked empty and seeded with hostile searches, the amounts summed without
// fanning out, the payment lists opened for one order, and the deletes.
#include "lists/frm_z_bgn.h"
#include "sister_test_kit.h"
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

// Each test opens a list window by its kind number through Open_List and reads its grid MSH, where
// row 0 holds the captions and column 0 holds each record's key.
class TestSisterOrders : public QObject
{
    Q_OBJECT
    Lists_Fixture f;
    // Handed to Sister_Init before every test; nothing in this class assigns it after its
    // initializer.
    bool seeded = false;

    QVariant scalar(const QString &sql) { return f.scalar(sql); }
    // Scans header row 0 for an exact caption match and gives -1 when none matches, so a caption
    // with a changed spelling or spacing counts as missing.
    static int column(frm_Z_SH &w, const QString &caption)
    {
        for (int c = 0; c < w.MSH->Cols(); ++c)
            if (w.MSH->TextMatrix(0, c) == caption)
                return c;
        return -1;
    }
    // The text of a row's column by its caption.
    static QString cell(frm_Z_SH &w, long long key, const QString &caption)
    {
        // Column_Texts lists data rows only (searches() compares it straight to key lists), so +1
        // turns its index into a grid row below the header; a missing key gives indexOf -1, r 0,
        // and the text "(none)", which no expected value equals.
        const int r = Column_Texts(w.MSH, 0).indexOf(QString::number(key)) + 1;
        // Reads the cell without checking the column; amounts() checks the caption first, so
        // TextMatrix is not handed the -1 of an unknown caption there.
        return r > 0 ? w.MSH->TextMatrix(r, column(w, caption)) : QStringLiteral("(none)");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(Sister_Start(f, false)); }
    void cleanupTestCase()
    {
        // paymentsOfOneOrder points this global at Mdl_Show_List_Window; clearing it here and in
        // init() keeps that opener from reaching later tests.
        Show_List_Opener = nullptr;
        f.finish();
    }
    void init()
    {
        Sister_Init(f, seeded);
        Show_List_Opener = nullptr;
    }

    void everyKindOnAnEmptyFixture()
    {
        // Every order kind from List_Defs_Orders is walked on the empty fixture, and none of them
        // may raise a modal dialog.
        Sister_Every_Kind_Empty(f, List_Defs_Orders());
        QVERIFY(f.modals.isEmpty());
    }
    void everyKindEverySearchField() { Sister_Every_Search_Field(f, List_Defs_Orders()); }

    void searches_data()
    {
        // Kinds by the row names: 50 service invoices, 51 service orders, 52 their payments, 60
        // wreath orders, 61 wreath payments, 80 sheep orders, 81 sheep payments, 82 slaughters, 83
        // deliveries.
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // An empty caption skips the search in searches(), so rows like this one check the keys a
        // freshly opened list shows.
        QTest::newRow("invoices: with lines, above 0") << 50L << "" << "" << Key_Texts({1, 2, 4});
        // Invoice 1 totals 250 over its two lines (see amounts_data); finding only it by 250 shows
        // the search matches the summed amount, not a per-line value.
        QTest::newRow("invoices: summed amount") << 50L << "مبلغ كل" << "250" << Key_Texts({1});
        QTest::newRow("invoices: donor falls back") << 50L << "كد خير" << "15" << Key_Texts({2});
        QTest::newRow("orders: with lines") << 51L << "" << "" << Key_Texts({35, 36, 38});
        QTest::newRow("orders: committed") << 51L << "مبلغ كل" << "250" << Key_Texts({35});
        QTest::newRow("orders: left") << 51L << "باقيمانده" << "100" << Key_Texts({35});
        // Order 36 has no payments, so its remaining amount is its whole 500, and a search for 500
        // finds it alone.
        QTest::newRow("orders: nothing paid, all left") << 51L << "باقيمانده" << "500" << Key_Texts({36});
        QTest::newRow("service payments: current, cashier known") << 52L << "" << "" << Key_Texts({1, 2, 3});
        QTest::newRow("service payments: donor code as text") << 52L << "كد خير" << "2" << Key_Texts({1, 2});
        QTest::newRow("wreaths: current, kinds known") << 60L << "" << "" << Key_Texts({1, 2});
        QTest::newRow("wreaths: nothing paid, all left") << 60L << "باقيمانده" << "70000" << Key_Texts({2});
        QTest::newRow("wreaths: orderer") << 60L << "سفارش دهنده" << "كريمي" << Key_Texts({1});
        QTest::newRow("wreaths: address") << 60L << "آدرس" << "پلاك 9" << Key_Texts({1});
        QTest::newRow("wreath payments") << 61L << "" << "" << Key_Texts({1, 2, 5});
        QTest::newRow("sheep: current, kind known") << 80L << "" << "" << Key_Texts({1, 2, 4, 5, 7});
        QTest::newRow("sheep: description narrows the groups") << 80L << "توضيحات" << "نذر" << Key_Texts({1});
        // Balance is paid less pledged: sheep 1 pledges 30,000 (amounts_data), so a balance of
        // -15000 means 15000 has been paid.
        QTest::newRow("sheep: balance, paid less pledged") << 80L << "باقيمانده" << "-15000" << Key_Texts({1});
        QTest::newRow("sheep: pledged") << 80L << "مبلغ كل" << "35000" << Key_Texts({2});
        QTest::newRow("sheep: kind by name") << 80L << "نوع سفارش" << "گوسفند" << Key_Texts({1, 2, 4, 5, 7});
        // The slaughtered flag is searched as the text "1"; orders 1 and 7 are listed but not
        // slaughtered, so only 2, 4 and 5 remain.
        QTest::newRow("sheep: slaughtered flag") << 80L << "ذبح" << "1" << Key_Texts({2, 4, 5});
        QTest::newRow("sheep payments") << 81L << "" << "" << Key_Texts({1, 2, 5});
        QTest::newRow("slaughters: dated, butcher known, any state") << 82L << "" << "" << Key_Texts({2, 3});
        QTest::newRow("slaughters: tag") << 82L << "پلاك ذبح" << "17" << Key_Texts({2});
        QTest::newRow("deliveries") << 83L << "" << "" << Key_Texts({2});
        QTest::newRow("deliveries: receiver") << 83L << "تحويل گيرنده" << "حسن" << Key_Texts({2});
    }
    void searches()
    {
        QFETCH(long, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        auto w = Open_List(kind);
        if (!caption.isEmpty()) {
            // Combox0 lists the search fields by caption; QVERIFY2 names the caption when a list
            // lacks it, instead of searching with index -1.
            const int field = w->Combox0->findText(caption);
            QVERIFY2(field >= 0, qPrintable(caption));
            List_Search(*w, field, text);
        }
        // With no caption this compares the unfiltered list; either way the order of keys matters,
        // not only the set.
        QCOMPARE(Column_Texts(w->MSH, 0), found);
        QVERIFY(f.quiet());
    }

    // Committed and remaining amounts per order, never multiplied by the
    // join of lines with payments; nothing paid leaves the whole amount.
    void amounts_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<long long>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        // Values are compared as the grid shows them after trimming, so digit grouping is part of
        // each expectation: order and invoice lists show 250, wreath and sheep lists 300,000.
        QTest::newRow("invoice of two lines") << 50L << 1LL << "مبلغ كل/ريال" << "250";
        QTest::newRow("order committed") << 51L << 35LL << "مبلغ تعهد" << "250";
        QTest::newRow("order left") << 51L << 35LL << "باقيمانده" << "100";
        QTest::newRow("order without payments") << 51L << 36LL << "باقيمانده" << "500";
        QTest::newRow("order overpaid") << 51L << 38LL << "باقيمانده" << "-200";
        QTest::newRow("wreath left") << 60L << 1LL << "باقيمانده" << "300,000";
        QTest::newRow("wreath without payments") << 60L << 2LL << "باقيمانده" << "70,000";
        QTest::newRow("wreath without deceased") << 60L << 2LL << "مرحوم/مرحومه" << "";
        // Sheep 1 is priced by its ordered weight and sheep 2 by its slaughter weight of 35, which
        // gives 35,000.
        QTest::newRow("sheep by the ordered weight") << 80L << 1LL << "مبلغ تعهد" << "30,000";
        QTest::newRow("sheep balance, paid less pledged") << 80L << 1LL << "باقيمانده" << "-15,000";
        QTest::newRow("sheep by the slaughter weight") << 80L << 2LL << "مبلغ تعهد" << "35,000";
        // With nothing paid the balance is 0 less the 35,000 pledge, hence -35,000.
        QTest::newRow("sheep without payments: minus the pledge") << 80L << 2LL << "باقيمانده" << "-35,000";
        QTest::newRow("sheep weight") << 80L << 2LL << "وزن ذبح" << "35";
        QTest::newRow("sheep: participating donor") << 80L << 2LL << "نام خير" << "خير7 مشاركتي7";
        // Sheep 7 has no donor row, so the name cell is empty rather than "(none)", which would
        // mean the key was not listed.
        QTest::newRow("sheep: no donor row") << 80L << 7LL << "نام خير" << "";
        QTest::newRow("sheep payment's donor") << 81L << 1LL << "كد خير" << "12";
    }
    void amounts()
    {
        QFETCH(long, kind);
        QFETCH(long long, key);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        auto w = Open_List(kind);
        // Requiring a column above 0 rejects both a missing caption (-1) and the key column 0
        // before cell() reads the grid.
        QVERIFY2(column(*w, caption) > 0, qPrintable(caption));
        QCOMPARE(cell(*w, key, caption).trimmed(), value);
    }

    void layouts()
    {
        auto invoices = Open_List(50);
        QCOMPARE(invoices->windowTitle(), QStringLiteral("ثبت فاكتور خدمات"));
        // The invoice list hides CheBox0 and the SMS button but keeps printing.
        QVERIFY(invoices->CheBox0->isHidden() && invoices->cmdSMS->isHidden() && !invoices->cmdPrint->isHidden());
        auto orders = Open_List(51);
        QCOMPARE(orders->windowTitle(), QStringLiteral("ثبت سفارش خدمات"));
        QCOMPARE(orders->cmdDiabet->text(), QStringLiteral("پرداخت"));
        QVERIFY(!orders->cmdDiabet->isHidden() && orders->cmdBGN->isHidden());
        // The order list's last column carries no caption.
        QCOMPARE(orders->MSH->TextMatrix(0, orders->MSH->Cols() - 1), QString());
        QCOMPARE(orders->Combox2->count(), 3);
        // Running the search again must not add the three template entries in Combox2 a second
        // time.
        orders->cmdFind_Click();
        QCOMPARE(orders->Combox2->count(), 3);
        auto wreaths = Open_List(60);
        QCOMPARE(wreaths->windowTitle(), QStringLiteral("حذف و اصلاح سفارش تاج گل"));
        QCOMPARE(wreaths->cmdPeyvast->text(), QStringLiteral("بايگاني خودكار"));
        QVERIFY(!wreaths->cmdPeyvast->isHidden() && !wreaths->cmdSMS->isHidden());
        // The wreath list offers 13 search fields, the sheep list 14.
        QCOMPARE(wreaths->Combox0->count(), 13);
        // Opened with the third argument true, as the variable name picking says, the wreath list
        // hides the archive button.
        auto picking = Open_List(60, QString(), true);
        QVERIFY(picking->cmdPeyvast->isHidden());
        auto sheep = Open_List(80);
        QCOMPARE(sheep->windowTitle(), QStringLiteral("ثبت سفارش ذبح گوسفند"));
        QCOMPARE(sheep->cmdTahghigh->text(), QStringLiteral("ذبح"));
        QCOMPARE(sheep->cmdPeyvast->text(), QStringLiteral("تحويل"));
        QCOMPARE(sheep->Combox0->count(), 14);
        // Row 1 of the sheep list shows 1 in column 14.
        QCOMPARE(sheep->MSH->TextMatrix(1, 14), QStringLiteral("1"));
        // the print-template chooser without its caption
        auto slaughters = Open_List(82);
        auto deliveries = Open_List(83);
        for (frm_Z_SH *w : {orders.get(), sheep.get(), slaughters.get(), deliveries.get()}) {
            // Each of these four lists shows Combox2 with three templates and hides lblPrint; a
            // failure names the list by NoeForm.
            QVERIFY2(!w->Combox2->isHidden() && w->lblPrint->isHidden(), qPrintable(QString::number(w->NoeForm)));
            QCOMPARE(w->Combox2->count(), 3);
        }
        auto payments = Open_List(81);
        QCOMPARE(payments->windowTitle(), QStringLiteral("حذف و اصلاح "));
        // 13000 twips at 15 twips per pixel is 866.67, rounded to 867 pixels.
        QCOMPARE(payments->width(), 867); // 13000 twips
        QVERIFY(f.quiet());
    }

    // The payment button lists the current order's payments only, also
    // after a search there; the order list is read again when it closes;
    // the same list from the menu shows every order's.
    void paymentsOfOneOrder_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<long long>("order");
        QTest::addColumn<long>("payments");
        QTest::addColumn<QStringList>("ofOrder");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("otherOrders"); // the amount of another order's payment
        QTest::newRow("services") << 51L << 35LL << 52L << Key_Texts({1, 2}) << Key_Texts({1, 2, 3})
                                  << "UPDATE e_dorvik.KTH_Pardakht SET Price = 150 WHERE Code_TPH = 2" << "300";
        QTest::newRow("wreaths") << 60L << 1LL << 61L << Key_Texts({1, 2}) << Key_Texts({1, 2, 5})
                                 << "UPDATE e_dorvik.KT_Pardakht SET Price = 150000 WHERE Code_TP = 2" << "1000";
        QTest::newRow("sheep") << 80L << 1LL << 81L << Key_Texts({1, 2}) << Key_Texts({1, 2, 5})
                               << "UPDATE e_dorvik.BB_Pardakht SET Price = 15000 WHERE Code_BBP = 2" << "1000";
    }
    void paymentsOfOneOrder()
    {
        QFETCH(long, kind);
        QFETCH(long long, order);
        QFETCH(long, payments);
        QFETCH(QStringList, ofOrder);
        QFETCH(QStringList, all);
        QFETCH(QString, paid);
        QFETCH(QString, otherOrders);
        // With this opener set, the payment button shows the payment list as a modal dialog, which
        // f.onModal below receives.
        Show_List_Opener = Mdl_Show_List_Window;
        auto w = Open_List(kind);
        // The caption of column 1 is remembered so the same cell can be read before and after the
        // payment list closes.
        const QString left = w->MSH->TextMatrix(0, 1);
        QVERIFY(List_Select_Key(*w, order));
        const QString before = cell(*w, order, left);
        QStringList listed, searched;
        long kindShown = 0;
        f.onModal = [&](QDialog *d) {
            // The guard rejects the dialog however the handler ends, including an early return
            // from a failed QVERIFY, so cmdDiabet_Click always returns.
            auto close = qScopeGuard([d] { d->reject(); });
            auto *p = qobject_cast<frm_Z_SH *>(d);
            QVERIFY(p);
            kindShown = p->NoeForm;
            listed = Column_Texts(p->MSH, 0);
            // The search uses an amount that only another order's payment carries; an empty result
            // shows the search stays inside the current order.
            List_Search(*p, p->Combox0->findText(QStringLiteral("مبلغ")), otherOrders);
            searched = Column_Texts(p->MSH, 0);
            // a payment recorded meanwhile
            QVERIFY(f.db->exec(paid));
        };
        w->cmdDiabet_Click();
        f.onModal = nullptr;
        QCOMPARE(kindShown, payments);
        QCOMPARE(listed, ofOrder);
        QCOMPARE(searched, QStringList{}); // the search stays within the order
        // All three selected-order globals must be back to zero once the button returns, so a
        // later menu opening is not narrowed to this order.
        QCOMPARE(Sel_Code_KTH + Sel_Code_TJ + Sel_Code_BB, 0L);
        QVERIFY(cell(*w, order, left) != before); // read again
        // Opened from the menu with the selection cleared, the same kind lists every order's
        // payments.
        auto menu = Open_List(payments);
        QCOMPARE(Column_Texts(menu->MSH, 0), all);
        QVERIFY(f.quiet());
    }

    // Deleting a slaughter or a delivery clears only its own columns; an
    // order with payments stays; payments go.
    void deletes()
    {
        // concat_ws skips NULL arguments, so a cleared column disappears from the joined text
        // instead of leaving an empty field; that is how the expected strings below get shorter.
        const auto row = [this](int code) {
            return scalar(QStringLiteral(
                              "SELECT concat_ws('|', Zebh_Pelak, Zebh_Date, ID_BB_Ghasab, Zebh_Vazn, Zebh_Matn, Tahvil_Name, "
                              "Tahvil_Date, Tahvil_Vazn, Tahvil_Matn, T_IS_Jigar, Vazn, BGN) FROM e_dorvik.BB_Sefaresh WHERE Code_BB = %1")
                              .arg(code))
                .toString();
        };
        // All twelve columns are set for sheep order 2 before anything is deleted.
        QCOMPARE(row(2), QStringLiteral("17|1393/09/05|1|35|سالم|حسن|1393/09/06|34|تحويل شد|t|40|1"));
        auto deliveries = Open_List(83);
        QVERIFY(List_Select_Key(*deliveries, 2));
        deliveries->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("مايل به حذف فرم تحويل شماره 2 هستيد؟"));
        QCOMPARE(f.msgs.types.last(), 2);
        // Deleting the delivery clears the five delivery columns, from Tahvil_Name to T_IS_Jigar,
        // and keeps the slaughter columns, Vazn and BGN.
        QCOMPARE(row(2), QStringLiteral("17|1393/09/05|1|35|سالم|40|1"));
        // Rows() counts the header row, so 1 means the delivery list is now empty.
        QCOMPARE(deliveries->MSH->Rows(), 1);
        auto slaughters = Open_List(82);
        QVERIFY(List_Select_Key(*slaughters, 2));
        // Messages are cleared so the prompt checked next can only come from the slaughter delete.
        f.msgs.clear();
        slaughters->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("مايل به حذف فرم ذبح شماره 2 هستيد؟"));
        // Deleting the slaughter clears its own five columns; only Vazn and BGN remain, so the
        // order itself survives.
        QCOMPARE(row(2), QStringLiteral("40|1"));
        QCOMPARE(Column_Texts(slaughters->MSH, 0), Key_Texts({3}));
        // Two rows are counted in User_Opr for code '2' after record 2 was deleted as a delivery
        // and then as a slaughter.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr WHERE Noe_SU = 3 AND Code_SU = '2'")).toInt(), 2);

        // Order 35 has payments, so the delete is refused with the given message and its row must
        // still be counted.
        Sister_Delete_Kept(f, 51, 35, QStringLiteral("پرداخت ثبت شده است"),
                           QStringLiteral("SELECT count(*) FROM e_dorvik.KT_Khadamat WHERE Code_KTH = 35"));
        // Invoice 4 is refused with its own message, and the count query checks that its row is
        // kept.
        Sister_Delete_Kept(f, 50, 4, QStringLiteral("اين فرم توسط مديريت بسته شده است"),
                           QStringLiteral("SELECT count(*) FROM e_dorvik.KH_Khadamat WHERE Code_KH = 4"));
        auto orders = Open_List(51);
        QVERIFY(List_Select_Key(*orders, 36));
        orders->cmdDelete_Click();
        // Order 36 has no payments, so deleting it also removes its detail lines.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.KT_Khadamat_DTL WHERE Code_KTH = 36")).toInt(), 0);

        auto payments = Open_List(61);
        QVERIFY(List_Select_Key(*payments, 2));
        payments->cmdDelete_Click();
        // Wreath payment 2 leaves the list, which goes from 1, 2, 5 to 1, 5.
        QCOMPARE(Column_Texts(payments->MSH, 0), Key_Texts({1, 5}));
    }

    // Archive and reactivation of a wreath order.
    void wreathArchive()
    {
        auto w = Open_List(60);
        QVERIFY(List_Select_Key(*w, 2));
        // The handler saves the archive dialog when it is a Frm_Z_BGN, then rejects whatever
        // dialog was shown so the click returns.
        f.onModal = [](QDialog *d) {
            if (auto *dialog = qobject_cast<Frm_Z_BGN *>(d))
                dialog->cmdSave_Click();
            d->reject();
        };
        w->cmdBGN_Click();
        f.onModal = nullptr;
        // Archiving sets BGN to 2, and the current list drops wreath 2, leaving only 1.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.KT_Marasem WHERE Code_TJ = 2")).toInt(), 2);
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({1}));
        // CheBox0 switches the list to archived orders, 2 and 4.
        w->CheBox0->click();
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({2, 4}));
        QVERIFY(List_Select_Key(*w, 2));
        // Reactivating 2 takes it off the archived list, and the button stays visible for the
        // remaining order.
        w->cmdActive_Click();
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({4}));
        QVERIFY(!w->cmdActive->isHidden());
        QVERIFY(List_Select_Key(*w, 4));
        w->cmdActive_Click();
        // Reactivating 4 sets its BGN to 1; Rows() of 1 means only the header is left.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.KT_Marasem WHERE Code_TJ = 4")).toInt(), 1);
        QCOMPARE(w->MSH->Rows(), 1);
    }
};

QTEST_MAIN(TestSisterOrders)
#include "tst_sisterorders.moc"
