// The donors edition's lists (donors, participating donors, cashiers,
// collectors) in the one list window, over the sister editions' fixture:
// every kind walked empty and seeded, the layouts, the quick search with
// hostile input, the page size, the record actions and the SMS data.
#include "catalogue/sister_lists.h"
#include "controls/zgrid.h"
#include "controls/zgridgroup.h"
#include "lists/frm_z_bgn.h"
#include "sister_test_kit.h"
#include "support/sisterfixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

// Exercises the donor-side lists (donors, participating donors, cashiers, collectors) through
// Open_List on the shared Lists_Fixture, reading results from the MSH grid and the Combox0 field
// chooser. Each test opens a fresh window for a kind number, may search through List_Search or set
// a page size through choosePage, and then checks grid texts, column widths, button visibility and
// the rows left in the e_dorvik tables. Message boxes go through f.msgs with answers queued
// beforehand, and modal dialogs go through f.onModal. Tests that add rows or swap the list opener
// restore them through scope guards. The first test expects every kind to list nothing, so it
// relies on running before any seeded check.
class TestSisterLists : public QObject
{
    Q_OBJECT
    Lists_Fixture f;
    // Starts false and is handed to Sister_Init before every test, so its state is shared by all
    // tests of this class.
    bool seeded = false;

    QVariant scalar(const QString &sql) { return f.scalar(sql); }

    // Picks the page size by its caption and emits activated by hand, because setCurrentIndex
    // alone raises currentIndexChanged and not activated, the signal a user's pick raises.
    static void choosePage(frm_Z_SH &w, const QString &size)
    {
        const int i = w.Combox1->findText(size);
        w.Combox1->setCurrentIndex(i);
        emit w.Combox1->activated(i);
    }

private Q_SLOTS:
    // Starts the fixture once for the whole class; a failed start fails the run before any test.
    void initTestCase() { QVERIFY(Sister_Start(f, false)); }
    void cleanupTestCase() { f.finish(); }
    void init()
    {
        Sister_Init(f, seeded);
    }

    // Before the rows: every kind opens, lists nothing and searches quietly.
    void everyKindOnAnEmptyFixture()
    {
        // Delete and reactivate with nothing selected must raise no message either; the kind and
        // any prompts go into the failure text.
        for (const List_Def &d : List_Defs_Donors()) {
            auto w = Open_List(d.kind);
            QVERIFY2(f.quiet(), qPrintable(QString::number(d.kind)));
            QCOMPARE(w->MSH->Rows(), 1);
            List_Search(*w, 0, QStringLiteral("1"));
            w->cmdDelete_Click();
            w->cmdActive_Click();
            QVERIFY2(f.quiet(), qPrintable(QString::number(d.kind) + f.msgs.prompts.join(QLatin1Char('|'))));
        }
    }

    // Every kind: current and archived, a search by every field with a
    // number, a number with letters, and hostile text.
    void everyKindEverySearchField()
    {
        for (const List_Def &d : List_Defs_Donors()) {
            const QString kind = QString::number(d.kind);
            auto w = Open_List(d.kind);
            QVERIFY2(f.quiet(), qPrintable(kind + f.msgs.prompts.join(QLatin1Char('|'))));
            QVERIFY2(w->MSH->Rows() > 1, qPrintable(kind));
            // The chooser holds exactly one entry per Fild_List field, so index i in the search
            // loop addresses field i.
            QCOMPARE(w->Combox0->count(), w->Fild_List.size());
            for (bool archived : {false, true}) {
                // The list is refreshed after the archive box is set, so each pass searches either
                // the current rows or the archived ones.
                w->CheBox0->setChecked(archived);
                w->SMA(false);
                QVERIFY2(w->MSH->Rows() > 1, qPrintable(kind));
                for (int i = 0; i < w->Fild_List.size(); ++i)
                    for (const QString &text : {QStringLiteral("1"), QStringLiteral("12a"), QStringLiteral("ي'%_\\"),
                                                QStringLiteral("'")}) {
                        List_Search(*w, i, text);
                        QVERIFY2(f.quiet(), qPrintable(kind + QLatin1Char(' ') + w->Fild_List[i].Fild + QLatin1Char(' ')
                                                       + f.msgs.prompts.join(QLatin1Char('|'))));
                    }
                // Clears the search text before the next pass, so the archived listing is not
                // narrowed by the last search.
                w->TxT0->clear();
            }
        }
    }

    void donors()
    {
        auto w = Open_List(40);
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح تعريف خيرين"));
        // The headers run from column 1 to 9; column 0 holds the key and is hidden.
        const QStringList headers{"توضيحات", "همراه", "فاكس", "تلفن", "شغل خير", "تاريخ شروع", "نام خير", "كد خير", "رديف"};
        QCOMPARE(w->MSH->Cols(), 10);
        for (int c = 1; c <= 9; ++c)
            QCOMPARE(w->MSH->TextMatrix(0, c), headers[c - 1]);
        QVERIFY(!w->MSH->ColVisible(0));
        // current donors whose job is known, numbered in code order
        QCOMPARE(w->MSH->Rows(), 151);
        const QStringList codes = Column_Texts(w->MSH, 0);
        QVERIFY(!codes.contains(QStringLiteral("151")) && !codes.contains(QStringLiteral("201")));
        // Column 8 repeats the keys of column 0, and column 9 numbers the rows 1 to 150 in order.
        QCOMPARE(Column_Texts(w->MSH, 8), codes);
        QStringList numbers;
        for (int r = 1; r <= 150; ++r)
            numbers << QString::number(r);
        QCOMPARE(Column_Texts(w->MSH, 9), numbers);
        // Row 12 is donor 12, the row the quick searches find.
        QCOMPARE(w->MSH->TextMatrix(12, 7), QStringLiteral("علي احمدي"));
        QCOMPARE(w->MSH->TextMatrix(12, 5), QStringLiteral("آزاد"));
        // the chooser: twelve fields, the two custom fields blank
        QCOMPARE(w->Combox0->count(), 12);
        QCOMPARE(w->Combox0->itemText(0), QStringLiteral("كد خير"));
        // Positions 8 and 9 are the custom fields, which have blank captions in the fixture.
        QCOMPARE(w->Combox0->itemText(8), QString());
        QCOMPARE(w->Combox0->itemText(9), QString());
        QCOMPARE(w->Combox0->itemText(11), QStringLiteral("كد شناسه بانك ملي"));
        // the archive box lists every state but 1 and swaps the buttons
        QVERIFY(!w->CheBox0->isHidden());
        QVERIFY(!w->cmdBGN->isHidden());
        QVERIFY(w->cmdActive->isHidden());
        // A click relists at once: archived donors 201 and 202, numbered from 1, with Archive
        // hidden and Reactivate shown. A second click brings back the 150 current rows.
        w->CheBox0->click();
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({201, 202}));
        QCOMPARE(Column_Texts(w->MSH, 9), Key_Texts({1, 2}));
        QVERIFY(w->cmdBGN->isHidden());
        QVERIFY(!w->cmdActive->isHidden());
        w->CheBox0->click();
        QCOMPARE(w->MSH->Rows(), 151);
        QVERIFY(f.quiet());
    }

    void participatingDonors()
    {
        auto w = Open_List(42);
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح تعريف خيرين مشاركتي"));
        QCOMPARE(w->width(), 1000); // 15000 twips
        QCOMPARE(w->MSH->Cols(), 11);
        // Columns 3 and 10 share the same heading: column 3 holds the place on the route and
        // column 10 the row number.
        QCOMPARE(w->MSH->TextMatrix(0, 3), QStringLiteral("رديف"));
        QCOMPARE(w->MSH->TextMatrix(0, 10), QStringLiteral("رديف"));
        // without a route or an account row a donor is not listed
        const QStringList codes = Column_Texts(w->MSH, 0);
        QCOMPARE(codes.size(), 150);
        QVERIFY(!codes.contains(QStringLiteral("151")) && !codes.contains(QStringLiteral("152")));
        // r is donor 12's grid row: indexOf counts data rows from 0, and grid row 0 is the header.
        const int r = codes.indexOf(QStringLiteral("12")) + 1;
        QCOMPARE(w->MSH->TextMatrix(r, 1), QStringLiteral("منطقه يك - كوچه گل - پلاك 12"));
        QCOMPARE(w->MSH->TextMatrix(r, 2), QStringLiteral("مسير شمال"));
        QCOMPARE(w->MSH->TextMatrix(r, 3), QStringLiteral("12")); // the place on the route
        QCOMPARE(w->MSH->TextMatrix(r, 4), QStringLiteral("3 ماهه"));
        QCOMPARE(w->MSH->TextMatrix(r, 5), QStringLiteral("12,000")); // amounts grouped
        QCOMPARE(w->MSH->TextMatrix(r, 10), QString::number(r));
        QCOMPARE(w->MSH->TextMatrix(7, 4), QStringLiteral("6 ماهه"));
        // Fifteen chooser fields, of which positions 11 and 12 are the blank custom ones.
        QCOMPARE(w->Combox0->count(), 15);
        QCOMPARE(w->Combox0->itemText(11), QString());
        QCOMPARE(w->Combox0->itemText(12), QString());
        // a maximised window keeps its size; the columns follow its grid: the
        // address takes its quarter of it, less what the headings widened
        // beyond the grid takes back, and every column stays in view
        const int before = int(w->MSH->ColWidth(1));
        w->showMaximized();
        // The list is refreshed after maximising, so the column widths are worked out again from
        // the new grid size.
        w->SMA(true);
        // The quarter is taken of the group's width less 2; a 1602-pixel group, for example, gives
        // 400.
        const int quarter = int(0.25 * (w->zGridGroup1->width() - 2));
        QVERIFY2(w->MSH->ColWidth(1) > before && w->MSH->ColWidth(1) <= quarter,
                 qPrintable(QStringLiteral("%1 → %2 of %3").arg(before).arg(w->MSH->ColWidth(1)).arg(quarter)));
        // Column 0 is hidden, so the sum starts at column 1, and all visible columns together must
        // fit inside the group's width.
        int shown = 0;
        for (int c = 1; c < w->MSH->Cols(); ++c)
            shown += int(w->MSH->ColWidth(c));
        QVERIFY2(shown <= w->zGridGroup1->width(), qPrintable(QString::number(shown)));
        QVERIFY(f.quiet());
    }

    void cashiersAndCollectors_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("cashiers") << 24L << "حذف و اصلاح تعريف صندوقداران"
                                  << QStringList{"سرفصل حسابداري", "كد حسابداري", "نام و نام خانوادگي", "كد صندوقدار", "رديف"};
        QTest::newRow("collectors") << 44L << "حذف و اصلاح تعريف تحصيلداران"
                                    << QStringList{"همراه", "تلفن", "نام تحصيلدار", "كد تحصيلدار", "رديف"};
    }
    void cashiersAndCollectors()
    {
        // Both kinds share one window width, five headers, four chooser fields, no SMS button and
        // a single archived row, 201.
        QFETCH(long, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, headers);
        auto w = Open_List(kind);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->width(), 667); // 10000 twips
        for (int c = 1; c <= headers.size(); ++c)
            QCOMPARE(w->MSH->TextMatrix(0, c), headers[c - 1]);
        QCOMPARE(w->MSH->Rows(), 151);
        // Row 150 carries the number 150 in column 5, so the last row is numbered without a gap.
        QCOMPARE(w->MSH->TextMatrix(150, 5), QStringLiteral("150"));
        QCOMPARE(w->Combox0->count(), 4);
        QVERIFY(w->cmdSMS->isHidden());
        w->CheBox0->click();
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({201}));
        QVERIFY(f.quiet());
    }

    // The page size limits the donors' lists only.
    void pageSize_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("rows");
        QTest::newRow("donors") << 40L << 100;
        QTest::newRow("participating donors") << 42L << 100;
        QTest::newRow("cashiers") << 24L << 150;
        QTest::newRow("collectors") << 44L << 150;
    }
    void pageSize()
    {
        QFETCH(long, kind);
        QFETCH(int, rows);
        auto w = Open_List(kind);
        // Choosing 100 cuts only the two donor kinds to 100 rows, while cashiers and collectors
        // still list all 150; choosing 200 shows all 150 in every kind.
        choosePage(*w, QStringLiteral("100"));
        QCOMPARE(w->MSH->Rows() - 1, rows);
        choosePage(*w, QStringLiteral("200"));
        QCOMPARE(w->MSH->Rows() - 1, 150);
    }

    void quickSearch_data()
    {
        // The field is an index into Combox0, so it depends on each kind's field order. The
        // expected keys are column 0 in grid order, empty when nothing matches.
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // A code with trailing letters is searched by its number, 12.
        QTest::newRow("code with letters") << 40L << 0 << "12a" << Key_Texts({12});
        QTest::newRow("name anywhere") << 40L << 1 << "حمد" << Key_Texts({12});
        QTest::newRow("Persian yeh finds the Arabic one") << 40L << 1 << "علی" << Key_Texts({12});
        QTest::newRow("job") << 40L << 3 << "آزاد" << Key_Texts({12});
        QTest::newRow("description") << 40L << 7 << "قدي" << Key_Texts({12});
        QTest::newRow("custom text") << 40L << 8 << "معرف" << Key_Texts({12});
        QTest::newRow("custom choice") << 40L << 9 << "ويژه" << Key_Texts({12});
        // A quote and a percent sign are matched literally, so neither finds a name nor breaks the
        // query.
        QTest::newRow("a quote finds nothing") << 40L << 1 << "'" << QStringList{};
        QTest::newRow("LIKE signs are literal") << 40L << 1 << "%" << QStringList{};
        QTest::newRow("payment id over a broken mobile") << 40L << 11 << "5" << QStringList{};
        QTest::newRow("months") << 42L << 5 << "6" << Key_Texts({7});
        QTest::newRow("pledge") << 42L << 4 << "5000" << Key_Texts({5});
        QTest::newRow("place on the route") << 42L << 6 << "9" << Key_Texts({9});
        QTest::newRow("address") << 42L << 8 << "پلاك 149" << Key_Texts({149});
        QTest::newRow("custom choice of 42") << 42L << 12 << "ماهانه" << Key_Texts({7});
        // Only the numeric prefix of 1012x, that is 1012, is compared, which finds cashier 12.
        QTest::newRow("accounting code, numeric prefix") << 24L << 2 << "1012x" << Key_Texts({12});
        QTest::newRow("no number is 0") << 24L << 3 << "abc" << QStringList{};
        QTest::newRow("collector's mobile") << 44L << 3 << "09130000149" << Key_Texts({149});
    }
    void quickSearch()
    {
        QFETCH(long, kind);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        auto w = Open_List(kind);
        List_Search(*w, field, text);
        QCOMPARE(Column_Texts(w->MSH, 0), found);
        // The fixture must stay quiet; any prompts are shown in the failure message.
        QVERIFY2(f.quiet(), qPrintable(f.msgs.prompts.join(QLatin1Char('|'))));
    }

    // The bank payment identifier the donor's number gives.
    void paymentIdSearch_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("code");
        QTest::newRow("donor") << 40L << "PaymentId_Meli(10, Mobile, Tel) FROM e_dorvik.K_Nemar WHERE Code_K = 7" << 7;
        QTest::newRow("participating donor")
            << 42L << "PaymentId_Meli(11, Mobile, Tel) FROM e_dorvik.K_Nemar_M WHERE Code_KM = 7" << 7;
    }
    void paymentIdSearch()
    {
        QFETCH(long, kind);
        QFETCH(QString, function);
        QFETCH(int, code);
        // The database function computes the identifier from donor 7's row, so the expected value
        // never has to be written out. Its first argument, 10 or 11, is the same number as the
        // kind's smsKind in smsData.
        const QString id = scalar(QStringLiteral("SELECT e_dorvik.") + function).toString();
        // Rejects an empty or very short result, which would make the search below prove nothing.
        QVERIFY(id.size() > 4);
        auto w = Open_List(kind);
        // For both kinds the payment identifier is the last chooser field.
        List_Search(*w, w->Fild_List.size() - 1, id);
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({code}));
        QVERIFY(f.quiet());
    }

    // The SMS data: the message kind and the grid column of the mobile,
    // beside the key; a kind without them shows no SMS button.
    void smsData_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("smsKind");
        QTest::addColumn<QString>("mobile");
        QTest::newRow("donor") << 40L << 10 << "09120000007";
        QTest::newRow("participating donor") << 42L << 11 << "09350000007";
        QTest::newRow("cashier") << 24L << 0 << "";
        QTest::newRow("collector") << 44L << 0 << "";
    }
    void smsData()
    {
        QFETCH(long, kind);
        QFETCH(int, smsKind);
        QFETCH(QString, mobile);
        // Find_List_Def returns null for an unknown kind, so the pointer is checked before use.
        const List_Def *d = Find_List_Def(kind);
        QVERIFY(d);
        QCOMPARE(d->smsKind, smsKind);
        auto w = Open_List(kind);
        // The button is hidden exactly when the definition has no SMS kind; for the other kinds,
        // donor 7's mobile must sit in the column the definition names.
        QCOMPARE(w->cmdSMS->isHidden(), smsKind == 0);
        if (smsKind == 0)
            return;
        QVERIFY(List_Select_Key(*w, 7));
        QCOMPARE(w->MSH->TextMatrix(w->MSH->Row(), d->sms.mobileColumn), mobile);
    }
    void everySmsButtonHasARecipient()
    {
        for (const List_Def &d : List_Defs_Donors()) {
            // For every donor kind, a visible cmdSMS button in the definition must come with both
            // a message kind and a mobile column above 0, and there must be no visible button
            // without them.
            const bool shown = std::any_of(d.buttons.begin(), d.buttons.end(), [](const List_Button_Def &b) {
                return b.name == QLatin1String("cmdSMS") && b.visible;
            });
            QCOMPARE(shown, d.smsKind > 0 && d.sms.mobileColumn > 0);
        }
    }

    // Delete asks twice, removes the row and logs it; reactivation sets state 1.
    void deleteArchiveReactivate_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("donor") << 40L << "K_Nemar" << "Code_K" << "نام150 فاميل150";
        QTest::newRow("participating donor") << 42L << "K_Nemar_M" << "Code_KM" << "خير150 مشاركتي150";
        QTest::newRow("cashier") << 24L << "B_Dorvik" << "Code_SN" << "صندوقدار150 فاميل150";
        QTest::newRow("collector") << 44L << "K_Tahsildar" << "Code_KT" << "تحصيلدار150";
    }
    void deleteArchiveReactivate()
    {
        QFETCH(long, kind);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, name);
        // Reads the BGN state of one code in the row's table; a deleted row yields an invalid
        // QVariant.
        const auto state = [&](int code) {
            return scalar(QStringLiteral("SELECT BGN FROM e_dorvik.%1 WHERE %2 = %3").arg(table, key).arg(code));
        };
        auto w = Open_List(kind);
        // a No at the second question keeps the row
        QVERIFY(List_Select_Key(*w, 150));
        // 6 answers the warning and 7 the question, so the second answer refuses: both prompts
        // appear, and 150 keeps state 1.
        f.msgs.answers = {6, 7};
        w->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts, (QStringList{List_Delete_Warning, QStringLiteral("آيا مايل به حذف ") + name + QStringLiteral(" هستيد؟")}));
        QCOMPARE(state(150).toInt(), 1);
        // With no answers queued the delete goes through: the row leaves the table and the grid,
        // and one kind-3 log row records key '150' with the window's title as its text.
        f.msgs.answers.clear();
        w->cmdDelete_Click();
        QVERIFY(!state(150).isValid());
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("150")));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr WHERE Noe_SU = 3 AND Code_SU = '150' "
                                       "AND Matn_SU = '%1'").arg(w->windowTitle()))
                     .toInt(),
                 1);
        // archive 149 through the dialog, then reactivate it
        QVERIFY(List_Select_Key(*w, 149));
        // The hook saves the archive dialog and then rejects it through the guard, so the dialog
        // closes even when the cast check fails.
        f.onModal = [](QDialog *d) {
            auto close = qScopeGuard([d] { d->reject(); });
            auto *dialog = qobject_cast<Frm_Z_BGN *>(d);
            QVERIFY(dialog);
            dialog->cmdSave_Click();
        };
        w->cmdBGN_Click();
        // Cleared at once, so no later modal in this test is answered by the hook.
        f.onModal = nullptr;
        // The dialog's save moves 149 to state 2 and out of the current list.
        QCOMPARE(state(149).toInt(), 2);
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("149")));
        w->CheBox0->click();
        QVERIFY(List_Select_Key(*w, 149));
        f.msgs.clear();
        w->cmdActive_Click();
        // Reactivation asks with 149's name, built here from 150's name by replacing the number;
        // it then returns 149 to state 1, which drops it from the archived list.
        QCOMPARE(f.msgs.prompts.first(), QStringLiteral("آيا مايل به فعال سازي مجدد ")
                                             + QString(name).replace(QStringLiteral("150"), QStringLiteral("149"))
                                             + QStringLiteral(" هستيد؟"));
        QCOMPARE(state(149).toInt(), 1);
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("149")));
    }

    // More rows than a 16-bit counter holds are numbered on.
    void rowNumbersPast32767()
    {
        // Inserts 33001 extra cashiers, codes 1000 through 34000, so the list passes 32767 rows;
        // the guard deletes them whatever the outcome.
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.B_Dorvik (Code_SN, Name_SN, Fame_SN, Code_H, Code_SFH, BGN) "
                                          "SELECT g, 'ص', 'ف', 0, 0, 1 FROM generate_series(1000, 34000) g")));
        auto cleanup = qScopeGuard([this] { f.db->exec(QStringLiteral("DELETE FROM e_dorvik.B_Dorvik WHERE Code_SN >= 1000")); });
        auto w = Open_List(24);
        const int rows = w->MSH->Rows() - 1;
        QVERIFY(rows > 33000);
        // The last row's number equals its position, for example 33151 with the 150 seeded
        // cashiers, so the counter did not wrap.
        QCOMPARE(w->MSH->TextMatrix(rows, 5), QString::number(rows));
    }

    // A kind without a definition opens nothing, quietly.
    void kindWithoutDefinition()
    {
        QVERIFY(!Find_List_Def(46));
        // Installs the real window opener for this check; the guard resets it to null afterwards.
        Show_List_Opener = Mdl_Show_List_Window;
        auto restore = qScopeGuard([] { Show_List_Opener = nullptr; });
        // Without a definition, the non-modal call returns an invalid value and the modal call
        // returns 0, and no modal dialog opens.
        QVERIFY(!Mdl_Show_List(nullptr, 46, false, false).isValid());
        QCOMPARE(Mdl_Show_List(nullptr, 46, true, false).toLongLong(), 0LL);
        QVERIFY(f.modals.isEmpty());
        QVERIFY(f.quiet());
        // and a window made for one anyway stays empty
        auto w = Open_List(46);
        QCOMPARE(w->Combox0->count(), 0);
        w->cmdDelete_Click();
        QVERIFY(f.quiet());
    }
};

QTEST_MAIN(TestSisterLists)
#include "tst_sisterlists.moc"
