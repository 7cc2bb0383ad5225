// The list window against a seeded boxes edition: the catalogue, every
// definition walked, the boxes, emptyings, coin and users lists, the quick
// search with hostile input, picking, nesting, export and preview.
#include "controls/zgrid.h"
#include "controls/zgridgroup.h"
#include "lists_fixture.h"
#include "ui/mdlmsh.h"
#include "ui/report_engine.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>

// Each test opens list windows through Open_List against the fixture's seeded database; init runs
// f.reset() before every test function and every data row, and the fixture's record of prompts,
// modal dialogs and errors is what f.quiet() checks, so a step expected to raise nothing is
// followed by QVERIFY(f.quiet()).
class TestLists : public QObject
{
    Q_OBJECT
    Lists_Fixture f;

    // Picks the search field by its visible caption rather than by index, then types the text and
    // runs the search as the Find button does. A failed QVERIFY here returns from this helper
    // alone, so the calling test goes on and its own checks then fail as well.
    static void search(frm_Z_SH &w, const QString &caption, const QString &text)
    {
        // findText matches the whole caption exactly and case-sensitively, so a caption that
        // differs even by one letter form (Arabic yeh against Persian yeh) gives -1.
        const int i = w.Combox0->findText(caption);
        QVERIFY2(i >= 0, qPrintable(caption));
        w.Combox0->setCurrentIndex(i);
        w.TxT0->setText(text);
        w.cmdFind_Click();
    }

private Q_SLOTS:
    // The fixture is started once for the whole class; a failure here stops every test in it.
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase() { f.finish(); }
    void init() { f.reset(); }

    // Each row pairs a list kind with the title and rights name the catalogue should give; an
    // empty string means the catalogue gives none. Kind 44 shares its title with kind 3 but keeps
    // its own rights name, and kind 99 lies outside the catalogue, so both lookups give empty
    // text.
    void catalogue_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("right");
        QTest::newRow("boxes") << 1L << "تعريف صندوقها" << "zn_S_Dorvik";
        QTest::newRow("emptyings") << 2L << "تخليه صندوقها" << "zn_S_Takhlie";
        QTest::newRow("collectors") << 3L << "تعريف تحصيلداران" << "zn_S_Tahsildar";
        QTest::newRow("coin entry") << 4L << "" << "zn_S_Pol_Vorod";
        QTest::newRow("coin exit") << 5L << "" << "zn_S_Pol_Exit";
        QTest::newRow("users") << 98L << "" << "frmTUser";
        QTest::newRow("family members") << 11L << "مددجويان" << "";
        QTest::newRow("donors' collectors share a title") << 44L << "تعريف تحصيلداران" << "zn_K_Tahsildar";
        QTest::newRow("rights name only") << 25L << "" << "zn_A_Havale_ALL";
        QTest::newRow("outside the catalogue") << 99L << "" << "";
    }
    void catalogue()
    {
        QFETCH(long, kind);
        QFETCH(QString, title);
        QFETCH(QString, right);
        QCOMPARE(Mdl_Form_Title(kind), title);
        QCOMPARE(List_Kind_Right_Name(kind), right);
        // Both lookups must agree for every row, including the empty ones.
        QCOMPARE(Mdl_Form_Right_Name(kind), right); // the rights check reads the same catalogue
    }

    // Every definition: its query current and archived, and a search by
    // every one of its search fields, with a text and a number.
    void everyDefinitionRuns()
    {
        // These settings are non-blank so that every definition offers its optional search fields
        // too, as searchFieldsFollowTheSettings shows a non-blank setting adds a field; STMX1 adds
        // the description field to the emptyings list.
        SXM1 = QStringLiteral(" ورودي ");
        SX1 = QStringLiteral("ويژه");
        STMX1 = QStringLiteral("شرح");
        const auto defs = List_Defs();
        // The walk is only meaningful if the edition registers at least six definitions.
        QVERIFY(defs.size() >= 6);
        for (const List_Def *d : defs) {
            const QString kind = QString::number(d->kind);
            auto w = Open_List(d->kind);
            QVERIFY2(f.quiet(), qPrintable(kind + f.msgs.prompts.join(QLatin1Char('|'))));
            // Row 0 holds the headers, so more than one row means the query returned at least one
            // data row.
            QVERIFY2(w->MSH->Rows() > 1, qPrintable(kind));
            // One chooser entry per search field, so chooser index i searches Fild_List[i] in the
            // loop below.
            QCOMPARE(w->Combox0->count(), w->Fild_List.size());
            for (bool archived : {false, true}) {
                // The archived pass is made only for definitions whose archiveToggle is set.
                if (archived && !d->archiveToggle)
                    continue;
                w->CheBox0->setChecked(archived);
                // Called here to read the list again in the newly checked state before searching
                // it.
                w->SMA(false);
                QVERIFY2(f.quiet(), qPrintable(kind));
                for (int i = 0; i < w->Fild_List.size(); ++i)
                    for (const QString &text : {QStringLiteral("1"), QStringLiteral("ي'%_\\")}) {
                        w->Combox0->setCurrentIndex(i);
                        w->TxT0->setText(text);
                        w->cmdFind_Click();
                        QVERIFY2(f.quiet(), qPrintable(kind + QLatin1Char(' ') + w->Fild_List[i].Fild + QLatin1Char(' ')
                                                       + f.msgs.prompts.join(QLatin1Char('|'))));
                    }
                // Clears the search text before the next state so the archived pass starts
                // unfiltered.
                w->TxT0->clear();
            }
        }
    }

    void boxesList()
    {
        auto w = Open_List(1);
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح تعريف صندوقها"));
        // The default page is 200 rows, so 201 grid rows: the header row plus 200 data rows,
        // numbered 1 to 200 in the last column.
        QCOMPARE(TOP_Select, 200L);
        QCOMPARE(w->Combox1->currentText(), QStringLiteral("200"));
        QCOMPARE(w->MSH->Rows(), 201);
        const int last = w->MSH->Cols() - 1;
        QCOMPARE(last, 9);
        QCOMPARE(w->MSH->TextMatrix(0, last), QString()); // an unnamed constant column
        QCOMPARE(w->MSH->TextMatrix(0, 1), QStringLiteral("آدرس"));
        QStringList numbers;
        for (int r = 1; r <= 200; ++r)
            numbers << QString::number(r);
        QCOMPARE(Column_Texts(w->MSH, last), numbers);
        QCOMPARE(w->MSH->TextMatrix(7, 4), QStringLiteral("نامشخص"));
        QCOMPARE(w->MSH->TextMatrix(8, 4), QStringLiteral("6ماهه"));
        QCOMPARE(w->MSH->TextMatrix(1, 4), QStringLiteral("3ماهه"));
        QCOMPARE(w->MSH->TextMatrix(9, 7), QStringLiteral("علي كريمي"));
        QCOMPARE(w->MSH->TextMatrix(1, 1), QStringLiteral("منطقه يك - كوچه گل - پلاك 1"));
        QVERIFY(!w->MSH->ColVisible(0));
        QVERIFY(!w->cmdSMS->isHidden());
        QVERIFY(!w->CheBox0->isHidden());
        QVERIFY(!w->cmdBGN->isHidden());
        QVERIFY(w->cmdActive->isHidden());
        // a larger page
        w->Combox1->setCurrentIndex(3);
        emit w->Combox1->activated(3);
        QCOMPARE(w->Top_Select, 1000L);
        // With a page of 1000 the grid holds every active box of the seed: 250 data rows plus the
        // header.
        QCOMPARE(w->MSH->Rows(), 251);
        // archived boxes, in code order; the buttons swap
        w->CheBox0->click();
        // Checking the box shows archived boxes only; clicking it again restores the 250 active
        // ones.
        QCOMPARE(Column_Texts(w->MSH, 0), (QStringList{"301", "302", "303"}));
        QVERIFY(w->cmdBGN->isHidden());
        QVERIFY(!w->cmdActive->isHidden());
        w->CheBox0->click();
        QCOMPARE(w->MSH->Rows(), 251);
        QVERIFY(!w->cmdBGN->isHidden());
        // resizing re-lays the columns from the new width, rows kept
        w->resize(1200, 700);
        QCOMPARE(w->MSH->Rows(), 251);
        // Column 1 takes 0.338 of the group's inner width (its width less 2), truncated by the int
        // conversion; e.g. an inner width of 1000 gives 338.
        QCOMPARE(int(w->MSH->ColWidth(1)), int(0.338 * (w->zGridGroup1->width() - 2)));
        QVERIFY(f.quiet());
    }

    // With IS_Super off and EN_List empty the user has no right to the boxes list: the call
    // returns an invalid QVariant, shows one prompt of type 4, opens no dialog and leaves
    // Code_Return at 0.
    void noRightNoWindow()
    {
        IS_Super = false;
        EN_List.clear();
        const QVariant r = Mdl_Show_List_Window(nullptr, 1, true, false, QString());
        QVERIFY(!r.isValid());
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد")});
        QCOMPARE(f.msgs.types, QList<long>{4});
        QVERIFY(f.modals.isEmpty());
        QCOMPARE(Code_Return.toLongLong(), 0LL);
    }

    // Each row gives the two settings and the last two chooser captions expected. Settings are
    // judged after trimming, so "  ويژه " counts as set.
    void searchFieldsFollowTheSettings_data()
    {
        QTest::addColumn<QString>("sxm1");
        QTest::addColumn<QString>("sx1");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("none") << "" << "" << QStringList{"همراه", "كد مسير"};
        QTest::newRow("choice list only") << "" << "  ويژه " << QStringList{"كد مسير", "ويژه"};
        QTest::newRow("both") << "ورودي" << "ويژه" << QStringList{"ورودي", "ويژه"};
    }
    void searchFieldsFollowTheSettings()
    {
        QFETCH(QString, sxm1);
        QFETCH(QString, sx1);
        QFETCH(QStringList, tail);
        SXM1 = sxm1;
        SX1 = sx1;
        auto w = Open_List(1);
        // 13 fixed fields plus one per non-blank setting: "none" gives 13 with the tail at 11 and
        // 12, "both" gives 15 with the tail at 13 and 14.
        const int count = 13 + !sxm1.trimmed().isEmpty() + !sx1.trimmed().isEmpty();
        QCOMPARE(w->Combox0->count(), count);
        QCOMPARE(w->Combox0->itemText(count - 2), tail[0]);
        QCOMPARE(w->Combox0->itemText(count - 1), tail[1]);
        QCOMPARE(w->Combox0->itemText(0), QStringLiteral("كد صندوق"));
        if (!sx1.trimmed().isEmpty()) {
            // Searching the field that the SX1 setting adds finds only box 10.
            search(*w, QStringLiteral("ويژه"), QStringLiteral("ويژه"));
            QCOMPARE(Column_Texts(w->MSH, 0), QStringList{"10"});
        }
    }

    // Expected box codes per search. Persian digits and a leading number both read as 12; a text
    // with no number searches 0, which matches no box. "نام19 " keeps its trailing blank, so it
    // matches box 19 but not 190 to 199, whose names continue with a digit. Percent, underscore
    // and backslash match only themselves, and the injected quote finds nothing.
    void quickSearch_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("code") << "كد صندوق" << "12" << QStringList{"12"};
        QTest::newRow("code in Persian digits") << "كد صندوق" << "۱۲" << QStringList{"12"};
        QTest::newRow("code, leading number") << "كد صندوق" << "12ab" << QStringList{"12"};
        QTest::newRow("not a number searches 0") << "كد صندوق" << "abc" << QStringList{};
        QTest::newRow("injection") << "نام امين صندوق" << "x' OR '1'='1" << QStringList{};
        QTest::newRow("Persian yeh finds the Arabic one") << "نام امين صندوق" << "علی کریمی" << QStringList{"9"};
        QTest::newRow("Arabic yeh finds itself") << "نام امين صندوق" << "علي" << QStringList{"9"};
        QTest::newRow("blanks kept") << "نام امين صندوق" << "نام19 " << QStringList{"19"};
        QTest::newRow("percent is a character") << "نام امين صندوق" << "%" << QStringList{};
        QTest::newRow("underscore is a character") << "تلفن" << "0_1" << QStringList{};
        QTest::newRow("backslash") << "تلفن" << "\\" << QStringList{};
        QTest::newRow("a long text") << "آدرس" << QString(300, QChar(0x0628)) << QStringList{};
        QTest::newRow("place type") << "محل" << "مغازه" << QStringList{"10"};
        QTest::newRow("period as text") << "مدت" << "13" << QStringList{"7"};
        QTest::newRow("route code") << "كد مسير" << "2" << QStringList{}; // checked by count below
        QTest::newRow("blank text adds nothing") << "نام امين صندوق" << "   " << QStringList{};
    }
    void quickSearch()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        auto w = Open_List(1);
        // The largest page of the first ones is used so that all 250 boxes are reachable by the
        // search.
        w->Combox1->setCurrentIndex(3);
        emit w->Combox1->activated(3);
        search(*w, field, text);
        QVERIFY2(f.quiet(), qPrintable(f.msgs.prompts.join(QLatin1Char('|'))));
        const QString tag = QTest::currentDataTag();
        // Two rows are judged by count: the route-code search matches 125 of the 250 boxes, and a
        // blank text leaves all 250.
        if (tag == QLatin1String("route code"))
            QCOMPARE(w->MSH->Rows() - 1, 125);
        else if (tag == QLatin1String("blank text adds nothing"))
            QCOMPARE(w->MSH->Rows() - 1, 250);
        else
            QCOMPARE(Column_Texts(w->MSH, 0), keys);
    }

    void enterSearchesAndFocusesTheGrid()
    {
        auto w = Open_List(1);
        w->show();
        // Key events reach the widget only once the window is exposed and active.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        w->Combox0->setCurrentIndex(0);
        w->TxT0->setFocus();
        w->TxT0->setText(QStringLiteral("5"));
        QTest::keyClick(w->TxT0, Qt::Key_Return);
        QCOMPARE(Column_Texts(w->MSH, 0), QStringList{"5"});
        // QTRY_VERIFY polls, because focus may move to the grid only after the key event has been
        // handled.
        QTRY_VERIFY(w->MSH->hasFocus());
        // a typed character in the chooser goes to the search text
        w->Combox0->setFocus();
        QTest::keyClick(w->Combox0, Qt::Key_A);
        QTRY_VERIFY(w->TxT0->hasFocus());
    }

    void emptyingsList()
    {
        STMX1 = QStringLiteral("شرح");
        auto w = Open_List(2);
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح تخليه صندوقها"));
        // The state column lists only emptyings in states 1 and 9.
        QCOMPARE(Column_Texts(w->MSH, 9), (QStringList{"1", "9"})); // states 0 and 3 never show
        QVERIFY(w->CheBox0->isHidden());
        QVERIFY(!w->cmdPrint->isHidden());
        // Only two receipt layouts are offered on this list, the first selected by default.
        QCOMPARE(w->Combox2->count(), 2);
        QCOMPARE(w->Combox2->currentText(), QStringLiteral("رسيد نوع 1"));
        // Amounts are shown with thousands grouping.
        QCOMPARE(w->MSH->TextMatrix(2, 5), QStringLiteral("1,250,000"));
        // With STMX1 set the emptyings list has 13 search fields, the description field last.
        QCOMPARE(w->Fild_List.size(), 13);
        QCOMPARE(w->Fild_List.last().Caption, QStringLiteral("شرح"));
        search(*w, QStringLiteral("شرح"), QStringLiteral("ويژه"));
        QCOMPARE(Column_Texts(w->MSH, 9), QStringList{"9"});
        search(*w, QStringLiteral("مبلغ"), QStringLiteral("150000"));
        QCOMPARE(Column_Texts(w->MSH, 9), QStringList{"1"});
        QVERIFY(f.quiet());
    }

    // The largest page holds every row: more rows than are read between two
    // repaints, each numbered, keyed and priced as the server has it; a
    // refresh and a smaller page after it hold their rows right.
    void everyRowPage()
    {
        // 66000 emptyings: box codes cycle through 1 to 250, each price is g*1000 plus g mod 3,
        // and every tenth row is in state 3, so only nine in ten of them are expected in the list
        // beside the seeded ones.
        QVERIFY(f.db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.S_Takhlie (Code_S, Price, Date_T, Date_Sabt, Code_ST, Ghabz, BGN, ID_Noe_T, Code_SS, STMX1) "
            "SELECT 1 + g % 250, g * 1000 + g % 3, '1399/01/01', '1399/01/01', 1, g, CASE WHEN g % 10 = 0 THEN 3 ELSE 1 END, "
            "1, 0, '' FROM generate_series(1, 66000) g")));
        // The expected keys and prices are read straight from the server in key order, the same
        // order the list must show.
        const QStringList keys = f.column(QStringLiteral("SELECT ID_S_T FROM e_dorvik.S_Takhlie WHERE BGN = 1 ORDER BY ID_S_T"));
        QStringList prices, numbers;
        for (const QString &p : f.column(QStringLiteral("SELECT Price FROM e_dorvik.S_Takhlie WHERE BGN = 1 ORDER BY ID_S_T")))
            prices << List_Amount_Text(p.toDouble());
        for (int r = 1; r <= keys.size(); ++r)
            numbers << QString::number(r);
        // Well over 50000 rows, enough to need more than one read between two repaints.
        QVERIFY(keys.size() > 50000);
        auto w = Open_List(2);
        const int all = w->Combox1->findText(QStringLiteral("100000000"));
        // The "100000000" page is the eighth entry of the page chooser.
        QCOMPARE(all, 7);
        w->Combox1->setCurrentIndex(all);
        emit w->Combox1->activated(all);
        QCOMPARE(w->Top_Select, 100000000L);
        // The second round checks the same content after a refresh through cmdFind_Click.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(w->MSH->Rows() - 1, keys.size());
            QCOMPARE(w->MSH->model()->rowCount(), keys.size()); // the rows the grid shows
            const int last = w->MSH->Cols() - 1;
            QCOMPARE(Column_Texts(w->MSH, last), numbers);
            QCOMPARE(Column_Texts(w->MSH, 0), keys);
            QCOMPARE(Column_Texts(w->MSH, 5), prices);
            QCOMPARE(w->MSH->TextMatrix(0, 5), QStringLiteral("مبلغ"));
            // The last listed emptying is g = 65999, since g = 66000 is in state 3; its box is
            // 65999 mod 250 + 1 = 250, so the name column reads "نام250 فاميل250".
            QCOMPARE(w->MSH->TextMatrix(keys.size(), 8), QStringLiteral("نام%1 فاميل%1").arg(65999 % 250 + 1));
            w->cmdFind_Click();
        }
        // Going back to the 200-row page must keep the first 200 rows, numbered 1 to 200 again.
        w->Combox1->setCurrentIndex(1);
        emit w->Combox1->activated(1);
        QCOMPARE(w->MSH->Rows(), 201);
        QCOMPARE(Column_Texts(w->MSH, w->MSH->Cols() - 1), numbers.mid(0, 200));
        QCOMPARE(Column_Texts(w->MSH, 0), keys.mid(0, 200));
        QVERIFY(f.quiet());
        // Removes the emptyings this test inserted, leaving keys up to 4.
        QVERIFY(f.db->exec(QStringLiteral("DELETE FROM e_dorvik.S_Takhlie WHERE ID_S_T > 4")));
    }

    void coinLists()
    {
        // Kind 4 lists entry vouchers; the archived check box then shows voucher 4 alone.
        auto in = Open_List(4);
        QCOMPARE(in->windowTitle(), QStringLiteral("ثبت مسكوكات"));
        QCOMPARE(Column_Texts(in->MSH, 0), QStringList{"1"}); // exit vouchers and a voucher without lines stay out
        QCOMPARE(in->MSH->TextMatrix(1, 1), QStringLiteral("5,000"));
        QCOMPARE(in->MSH->TextMatrix(1, 7), QStringLiteral("1"));
        search(*in, QStringLiteral("مبلغ كل"), QStringLiteral("5000"));
        QCOMPARE(Column_Texts(in->MSH, 0), QStringList{"1"});
        search(*in, QStringLiteral("مبلغ كل"), QStringLiteral("4999"));
        // A total of 4999 matches nothing, leaving only the header row.
        QCOMPARE(in->MSH->Rows(), 1);
        in->TxT0->clear();
        in->CheBox0->click();
        QCOMPARE(Column_Texts(in->MSH, 0), QStringList{"4"});
        auto out = Open_List(5);
        QCOMPARE(Column_Texts(out->MSH, 0), QStringList{"2"});
        QCOMPARE(out->MSH->TextMatrix(1, 4), QString()); // no collector
        // The exit voucher without a collector is found by searching collector code 0.
        search(*out, QStringLiteral("كد تحصيلدار"), QStringLiteral("0"));
        QCOMPARE(Column_Texts(out->MSH, 0), QStringList{"2"});
        QVERIFY(f.quiet());
    }

    void collectorsList()
    {
        auto w = Open_List(3);
        QCOMPARE(Column_Texts(w->MSH, 0), QStringList{"1"});
        QVERIFY(w->CheBox0->isHidden());
        // The window width is 10000 / 15 = 666.67, rounded to 667.
        QCOMPARE(w->width(), int(std::lround(10000 / 15.0)));
        QCOMPARE(Column_Texts(w->MSH, 5), QStringList{"1"});
        // an empty result: the header row alone, nothing numbered
        auto none = Open_List(3, QStringLiteral(" AND Code_ST < 0"));
        QCOMPARE(none->MSH->Rows(), 1);
        QCOMPARE(none->MSH->TextMatrix(0, 3), QStringLiteral("نام تحصيلدار"));
        QCOMPARE(none->Code_Row, 0LL);
        QVERIFY(f.quiet());
    }

    void usersList()
    {
        // a fixed filter that tries to widen the list still never shows codes <= 0
        auto w = Open_List(98, QStringLiteral(" AND 1 = 1 OR Code_U <= 0"), true);
        // Kind 98 has no catalogue title, so the title is the fixed prefix with its trailing
        // blank.
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح "));
        QCOMPARE(Column_Texts(w->MSH, 2), (QStringList{"100", "200"}));
        QVERIFY(w->cmdSMS->isHidden());
        w->CheBox0->click();
        QCOMPARE(Column_Texts(w->MSH, 2), QStringList{"300"});
        w->CheBox0->click();
        search(*w, QStringLiteral("نام كاربر"), QStringLiteral("دوم"));
        QCOMPARE(Column_Texts(w->MSH, 2), QStringList{"200"});
        // a pick returns the user code
        w->MSH->SetRow(1);
        // After the search the single data row is user 200, and picking it returns the user code
        // from column 2.
        w->cmdSelect_Click();
        QCOMPARE(w->Picked, 200LL);
        QVERIFY(f.quiet());
    }

    // Select in the opener's window: the key of the current row, 64 bits
    // wide; closing without a pick gives 0; browsing gives Empty.
    void openerPicks()
    {
        // A definition registered under a spare kind whose key exceeds 32 bits; ORDER BY k DESC
        // puts 1100000000123 in row 1.
        List_Def big;
        big.kind = 9001;
        big.conn = [] { return &Con_H; };
        big.sql = QStringLiteral("SELECT k, k AS \"كد\", 0 FROM (VALUES (1100000000123::bigint), (5::bigint)) v(k) "
                                 "WHERE TRUE {filter} ORDER BY k DESC");
        big.search = {{QStringLiteral("k"), QStringLiteral("كد"), true}};
        Register_List_Defs({big});
        f.onModal = [](QDialog *d) {
            auto *w = qobject_cast<frm_Z_SH *>(d);
            QVERIFY(w && !w->cmdSelect->isHidden());
            w->MSH->SetRow(1);
            QCOMPARE(w->Code_Row, 1100000000123LL);
            w->cmdSelect_Click();
        };
        // Routes Mdl_Show_List to the real window so that the modal hook sees it; reset to nullptr
        // at the end.
        Show_List_Opener = Mdl_Show_List_Window;
        QCOMPARE(Mdl_Show_List(nullptr, 9001, true, false).toLongLong(), 1100000000123LL);
        QCOMPARE(Code_Return.toLongLong(), 1100000000123LL);
        f.onModal = nullptr; // closed without a pick
        QCOMPARE(Mdl_Show_List(nullptr, 9001, true, false).toLongLong(), 0LL);
        // With the third argument false the window is opened for browsing, and the call returns an
        // invalid QVariant instead of a code.
        QVERIFY(!Mdl_Show_List(nullptr, 9001, false, false).isValid());
        // showSave shows the Save button
        bool saveShown = false;
        f.onModal = [&saveShown](QDialog *d) {
            saveShown = !qobject_cast<frm_Z_SH *>(d)->cmdSave->isHidden();
            d->reject();
        };
        Mdl_Show_List(nullptr, 1, false, true);
        QVERIFY(saveShown);
        Show_List_Opener = nullptr;
    }

    // A window opened inside another keeps the outer one's page size and
    // what the outer pick returns.
    void nestedWindowLeavesTheOuterAlone()
    {
        Show_List_Opener = Mdl_Show_List_Window;
        int depth = 0;
        f.onModal = [&depth](QDialog *d) {
            auto *w = qobject_cast<frm_Z_SH *>(d);
            if (++depth == 1) {
                w->Combox1->setCurrentIndex(3);
                emit w->Combox1->activated(3);
                // The inner window picks its row 1, collector 1, and must not touch the outer
                // window's page size.
                QCOMPARE(Mdl_Show_List(w, 3, true, false).toLongLong(), 1LL); // the nested pick
                QCOMPARE(w->Top_Select, 1000L);
                // The outer window reads its list again with its own page of 1000, so all 250
                // boxes plus the header.
                w->SMA(false);
                QCOMPARE(w->MSH->Rows(), 251);
                w->reject(); // the outer closes without a pick
            } else {
                w->MSH->SetRow(1);
                w->cmdSelect_Click();
            }
        };
        // The outer window was rejected, so the outer call returns 0, not the inner pick.
        QCOMPARE(Mdl_Show_List(nullptr, 1, true, false).toLongLong(), 0LL);
        QCOMPARE(depth, 2);
        Show_List_Opener = nullptr;
    }

    // A failing query leaves no rows that look like its result.
    void failedQueryEmptiesTheGrid()
    {
        List_Def bad;
        bad.kind = 9002;
        bad.conn = [] { return &Con_H; };
        // {state} and {filter} are filled in by the window; the single search field names a column
        // the table lacks.
        bad.sql = QStringLiteral("SELECT Code_ST, Name_ST AS \"نام\", 0 FROM S_Tahsildar WHERE BGN {state}{filter}");
        bad.search = {{QStringLiteral("no_such_column"), QStringLiteral("خراب"), false}};
        Register_List_Defs({bad});
        auto w = Open_List(9002);
        // Before the search the query runs normally: one collector plus the header.
        QCOMPARE(w->MSH->Rows(), 2);
        search(*w, QStringLiteral("خراب"), QStringLiteral("x"));
        // The failed search leaves only the header row rather than the previous rows.
        QCOMPARE(w->MSH->Rows(), 1);
        QVERIFY(!f.quiet()); // reported
    }

    // Cells as the grid shows them, whatever their kind, exactly as the
    // access layer gives them (a date column sends the whole statement
    // through it): texts beyond the basic plane and longer than a short
    // length holds, whole and real numbers, money grouped and rounded,
    // null, truth values; values bound to marks, a quoted mark left alone.
    void cellsOfEveryKind()
    {
        // 9000 repeats of a three-character text, one of them outside the basic plane.
        const QString longText = QString(QStringLiteral("ی𝄞a")).repeated(9000);
        struct Case
        {
            // A null string marks a form that is not checked for that case; money is the text
            // expected when the column is treated as money.
            QString expr, plain, money; // null: as the access layer gives it
        };
        const QList<Case> cases = {
            {"'نام ک 𝄞'", "نام ک 𝄞", "نام ک 𝄞"},
            {"''", "", ""},
            {"NULL::int", "", ""},
            {"NULL::numeric", "", ""},
            {"-1234567::int4", "-1234567", "-1,234,567"},
            {"9000000000::int8", "9000000000", "9,000,000,000"},
            {"7::int2", "7", "7"},
            {"12.5::numeric", "12.5", "13"},
            {"-2.5::numeric", "-2.5", "-3"},
            {"3.0::float8", "3", "3"},
            {"0.1::float4", "0.1", "0"},
            {"1.5e15::float8", "1500000000000000", "1,500,000,000,000,000"},
            {"1e20::float8", "1e+20", {}},
            {"'NaN'::float8", {}, {}},
            {"'-Infinity'::float8", {}, {}},
            {"true", "true", "true"},
            {"'1'::text", "1", "1"},
            {"'" + longText + "'", longText, longText},
        };
        QString columns;
        for (const Case &c : cases)
            columns += c.expr + QStringLiteral(", ") + c.expr + QStringLiteral(", ");
        // Fills a fresh grid with one query; def.blue is the column index treated as money, -1 for
        // none. A failed fill gives the single text "failed".
        auto fill = [&](const QString &sql, const QVariantList &binds, int money) {
            zGrid g;
            List_Fill_Def def;
            def.blue = money;
            if (!List_Grid_Fill(&g, Con_H, sql, binds, def, false))
                return QStringList{QStringLiteral("failed")};
            QStringList out;
            for (int r = 1; r < g.Rows(); ++r)
                for (int c = 0; c < g.Cols(); ++c)
                    out << g.TextMatrix(r, c);
            return out;
        };
        // For case i, def.blue = 2*i makes the first copy of its value money and leaves the second
        // plain; e.g. 12.5 shows "13" as money and "12.5" plain, -2.5 shows "-3".
        for (int i = 0; i < int(cases.size()); ++i) {
            // each value twice: the first as money, the second plain
            const QStringList got = fill(QStringLiteral("SELECT ") + columns + QStringLiteral("'x'"), {}, 2 * i);
            // The same query with a date in the last column; the other cells must come out
            // identical, and the date shows as 2024-01-05.
            const QStringList layer = fill(QStringLiteral("SELECT ") + columns + QStringLiteral("DATE '2024-01-05'"), {}, 2 * i);
            // One data row: two cells per case plus the closing column.
            QCOMPARE(got.size(), 2 * cases.size() + 1);
            QCOMPARE(layer.last(), QStringLiteral("2024-01-05"));
            QCOMPARE(got.mid(0, got.size() - 1), layer.mid(0, layer.size() - 1));
            if (!cases[i].money.isNull())
                QCOMPARE(got[2 * i], cases[i].money);
            if (!cases[i].plain.isNull())
                QCOMPARE(got[2 * i + 1], cases[i].plain);
        }
        // The quoted '?' is a literal, not a mark, so only the four bare marks are bound, in
        // order: "abcdef" and 3 to left, 1 to Code_ST, "%" to LIKE.
        const QString bound = QStringLiteral("SELECT Name_ST, '?', left(?, ?), %1 FROM S_Tahsildar WHERE Code_ST = ? AND Name_ST LIKE ?");
        const QVariantList binds{QStringLiteral("abcdef"), 3, 1, QStringLiteral("%")};
        const QStringList got = fill(bound.arg(QStringLiteral("'x'")), binds, -1);
        // After the collector's name: the literal "?", "abc" from left("abcdef", 3), and "x".
        QCOMPARE(got.mid(1), (QStringList{QStringLiteral("?"), QStringLiteral("abc"), QStringLiteral("x")}));
        QCOMPARE(got.mid(0, 3), fill(bound.arg(QStringLiteral("DATE '2024-01-05'")), binds, -1).mid(0, 3));
        QVERIFY(f.quiet());
        // a refused statement: reported, no rows
        QCOMPARE(fill(QStringLiteral("SELECT no_such_column FROM S_Tahsildar WHERE Code_ST = ?"), {1}, -1),
                 QStringList{QStringLiteral("failed")});
        QVERIFY(!f.quiet());
    }

    void exportAndPreview()
    {
        auto w = Open_List(3);
        const QString file = f.db->folder() + QStringLiteral("/collectors.xlsx");
        // The file dialog hook returns a fixed path so the export runs without a dialog; it is
        // cleared right after.
        Hooks::FileDialog = [file](const QString &, const QString &, const QString &, bool) { return file; };
        w->Picture1_Click();
        Hooks::FileDialog = nullptr;
        QVERIFY(QFile::exists(file));
        QProcess p;
        // unzip -p prints the sheet's XML to standard output, where the header and cell texts are
        // looked for.
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(p.waitForFinished(20000));
        const QString xml = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString &cell : {QStringLiteral("نام تحصيلدار"), QStringLiteral("تحصيلدار يك"), QStringLiteral("09121"),
                                    QStringLiteral("كد تحصيلدار")})
            QVERIFY2(xml.contains(cell), qPrintable(cell));
        Report_Run run;
        Grid_Report(w->MSH, w->MSH->model(), w->windowTitle(), true, run);
        QCOMPARE(run.tpl.pageHeader.rows.value(0).center, Company_Name);
        // Five report columns, as the grid shows five, the key column hidden.
        QCOMPARE(run.tpl.columns.size(), 5); // the key column stays hidden
        QCOMPARE(run.rows.value(0).cells.value(2), QStringLiteral("تحصيلدار يك"));
    }

    // The grid's printout and its spreadsheet are the grid on screen: the
    // columns shown, with their headers, in the order they stand, read from
    // the right; the hidden key column is left out.
    void printAndExportAsShown()
    {
        auto w = Open_List(3);
        zGrid *g = w->MSH;
        QVERIFY(!g->ColVisible(0));
        // the headers of the columns shown, from the screen's right edge
        QList<int> shown;
        // A column counts as shown only if it is visible and has a width above zero.
        for (int c = 0; c < g->Cols(); ++c)
            if (g->ColVisible(c) && g->ColWidth(c) > 0)
                shown << c;
        // Sorted by left edge, largest first, so the rightmost column on screen comes first.
        std::sort(shown.begin(), shown.end(), [g](int a, int b) { return g->ColLeft(a) > g->ColLeft(b); });
        QStringList headers;
        for (int c : shown)
            headers << g->TextMatrix(0, c);
        QCOMPARE(headers, (QStringList{QStringLiteral("رديف"), QStringLiteral("كد تحصيلدار"), QStringLiteral("نام تحصيلدار"),
                                       QStringLiteral("تلفن"), QStringLiteral("همراه")}));
        const QString key = g->TextMatrix(0, 0);
        QVERIFY(!key.isEmpty());

        // the printout: each heading where the screen has it, right to left
        const QString pdf = qEnvironmentVariable("CB_REPORT_PDF", f.db->folder()) + QStringLiteral("/grid.pdf");
        {
            Report_Run run;
            Grid_Report(g, g->model(), w->windowTitle(), true, run);
            QPdfWriter writer(pdf);
            QVERIFY(Report_Paint(run, &writer) > 0);
        }
        // The glyphs of the page by their place; a line read from its right
        // end gives the Persian texts in their order, each glyph where it stands.
        QProcess p;
        // -bbox prints each word of the page with its box, from which the position and text of
        // every word are read.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString bbox = QString::fromUtf8(p.readAllStandardOutput());
        struct Glyph { double x, y; QString text; };
        QList<Glyph> glyphs;
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        for (auto it = word.globalMatch(bbox); it.hasNext();) {
            const auto m = it.next();
            // NFKC turns Arabic presentation forms back into the base letters, so the page's words
            // compare with the grid's headers.
            glyphs << Glyph{m.captured(1).toDouble(), m.captured(2).toDouble(),
                            m.captured(3).normalized(QString::NormalizationForm_KC)};
        }
        // Words on the same line (same rounded y) are ordered from right to left by x.
        std::sort(glyphs.begin(), glyphs.end(), [](const Glyph &a, const Glyph &b) {
            return qRound(a.y) != qRound(b.y) ? a.y < b.y : a.x > b.x;
        });
        // the line of the headings: its text from the right, and each character's glyph
        QString line;
        QList<double> at;
        // Groups consecutive words with the same rounded y into one line; i running up to
        // glyphs.size() flushes the last group. Every character of a word is given that word's x.
        for (qsizetype i = 0, start = 0; i <= glyphs.size(); ++i) {
            if (i < glyphs.size() && qRound(glyphs[i].y) == qRound(glyphs[start].y))
                continue;
            QString text;
            QList<double> xs;
            for (qsizetype j = start; j < i; ++j)
                for (QChar ch : glyphs[j].text) {
                    text += ch;
                    xs << glyphs[j].x;
                }
            if (text.contains(QStringLiteral("رديف"))) {
                line = text;
                at = xs;
                break;
            }
            start = i;
        }
        QVERIFY2(!line.isEmpty(), qPrintable(bbox.left(2000)));
        double previous = 1e9;
        for (const QString &h : headers) {
            // Words of a line are joined without blanks, so blanks are removed from the header
            // before searching.
            const qsizetype i = line.indexOf(QString(h).remove(QLatin1Char(' ')));
            QVERIFY2(i >= 0, qPrintable(h + QLatin1String(" in ") + line));
            // Each following header must start further left than the one before it, i.e. the order
            // runs right to left.
            QVERIFY2(at[i] < previous, qPrintable(QStringLiteral("%1 stands right of the column before it: %2").arg(h, line)));
            previous = at[i];
        }
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        // The hidden key column's header must not appear anywhere on the printed page.
        QVERIFY2(!QString::fromUtf8(p.readAllStandardOutput()).contains(key, Qt::CaseInsensitive), qPrintable(key));

        // the spreadsheet: a right-to-left sheet, column A the screen's rightmost
        const QString file = f.db->folder() + QStringLiteral("/shown.xlsx");
        Hooks::FileDialog = [file](const QString &, const QString &, const QString &, bool) { return file; };
        w->Picture1_Click();
        Hooks::FileDialog = nullptr;
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(unzip.waitForFinished(20000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        // The sheet must be marked right-to-left, so column A stands on the right as on screen.
        QVERIFY2(xml.contains(QLatin1String("rightToLeft=\"1\"")), qPrintable(xml.left(400)));
        QStringList row1;
        // Captures each row-1 cell's column letters and its text.
        static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+)1\"[^>]*>.*?<t[^>]*>([^<]*)</t>"));
        for (auto it = cell.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            row1 << m.captured(1) + QLatin1Char('=') + m.captured(2);
        }
        QStringList expected;
        // Headers in screen order map to columns A, B, C and so on; five columns here.
        for (int i = 0; i < headers.size(); ++i)
            expected << QString(QChar(u'A' + i)) + QLatin1Char('=') + headers[i];
        QCOMPARE(row1, expected);
        QVERIFY2(!xml.contains(key, Qt::CaseInsensitive), qPrintable(key));
        // the first collector's row, in the same order
        const int first = 1;
        QStringList cells;
        for (int c : shown)
            cells << g->TextMatrix(first, c);
        // Row 2 is the first collector's row in the sheet.
        int from = xml.indexOf(QLatin1String("<row r=\"2\""));
        QVERIFY(from > 0);
        // Each non-empty cell text must appear after the previous one, so the row keeps the
        // screen's order; empty cells leave no text to find and are skipped.
        for (const QString &text : cells) {
            if (text.isEmpty())
                continue;
            const int at = xml.indexOf(QLatin1Char('>') + text + QLatin1Char('<'), from);
            QVERIFY2(at > 0, qPrintable(text));
            from = at + 1;
        }
    }

    // Quick-search conditions as texts: the numeric form and the bound text.
    void searchConditions()
    {
        // The third argument marks a field as numeric (Code_S) or text (Tel), and the condition
        // forms below differ accordingly.
        ZSH_Fild num, text;
        Mdl_Set_Fild(num, QStringLiteral("Code_S"), QStringLiteral("كد"), true);
        Mdl_Set_Fild(text, QStringLiteral("Tel"), QStringLiteral("تلفن"), false);
        QCOMPARE(Quick_Search_Condition(num, QStringLiteral("12")).text, QStringLiteral(" AND Code_S =12"));
        // A negative number is enclosed in parentheses, and a blank text gives no condition at
        // all.
        QCOMPARE(Quick_Search_Condition(num, QStringLiteral("-3")).text, QStringLiteral(" AND Code_S =(-3)"));
        QCOMPARE(Quick_Search_Condition(num, QStringLiteral("  ")).text, QString());
        const Sql_Cond c = Quick_Search_Condition(text, QStringLiteral(" a_b "));
        QVERIFY(c.text.endsWith(QStringLiteral(" LIKE ?")));
        // The text is bound, not pasted into the SQL: its blanks are kept, the underscore is
        // escaped with a backslash, and a percent sign is added at each end.
        QCOMPARE(c.binds, QVariantList{QStringLiteral("% a\\_b %")});
    }
};

QTEST_MAIN(TestLists)
#include "tst_lists.moc"
