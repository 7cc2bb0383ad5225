// The aid-recipients edition's lists over the sister editions' fixture:
// every kind walked empty and seeded with hostile searches, the files with
// their members' run copy and working tables, the research records opened
// from files and requests, remittances with and without the archive, the
// service totals, the page size, deletes, reactivation, messages and
// printouts.
#include "controls/gridmodel.h"
#include "controls/zgrid.h"
#include "controls/zgridgroup.h"
#include "sister_test_kit.h"
#include <QLabel>
#include <QScopeGuard>

// One fixture serves every case: started unseeded in initTestCase, seeded by Sister_Init before
// the second case, and never reset between cases. QtTest runs the private slots in declaration
// order, so later cases see what earlier ones changed. For example, deletes removes file 150,
// which archiveAndReactivate has just archived and reactivated.
class TestSisterAid : public QObject
{
    Q_OBJECT
    Lists_Fixture f;
    // Stays false until Sister_Init seeds the rows, which it skips for everyKindOnAnEmptyFixture,
    // so seeding happens once, before the second case.
    bool seeded = false;
    QList<Sister_Opened> opened;
    QList<Sister_Sms> sms;

    // Reads through the fixture's own database connection.
    QVariant scalar(const QString &sql) { return f.scalar(sql); }
    // Reads through Con_H instead; the member file's diabet working table can be counted here but
    // is not found through scalar (see membersOfAFile).
    QVariant onCon(const QString &sql) { return MDL_Find_Data(Con_H, sql); }

private Q_SLOTS:
    // Both collectors are passed so every case can check opened lists and messages; the tables are
    // loaded but not seeded.
    void initTestCase()
    {
        QVERIFY(Sister_Start(f, false, &opened, &sms));
        // ID_Sys appears in the working table names, which are checked to start with
        // tmp_Diabet_7_.
        ID_Sys = 7;
        // ID_Sys_Tmp keys this run's copy of members in Tmp_Afrad; membersOfAFile briefly switches
        // it to 9999 to play another workstation.
        ID_Sys_Tmp = 4321;
    }
    void cleanupTestCase() { Sister_Finish(f); }
    void init()
    {
        Sister_Init(f, seeded, &opened, &sms);
        // Reset so that membersOfAFile's check that Enter sets it to 8 cannot pass on a leftover
        // value.
        Sel_Code_M = 0;
    }

    // Runs first and without rows; with no row selected, no button may open another list.
    void everyKindOnAnEmptyFixture()
    {
        Sister_Every_Kind_Empty(f, List_Defs_Aid());
        QVERIFY(opened.isEmpty());
    }

    // Every kind and the members both of this run and while picking.
    void everyKindEverySearchField()
    {
        // Copies file 8's members into this run's Tmp_Afrad rows, so the members list (kind 11)
        // has rows, which the walk requires of every kind.
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("SELECT Ins_Afrad(8, ?)"), true, {qlonglong(ID_Sys_Tmp)}));
        // Covers current and archived where the kind offers the box, and picking where the kind
        // has its own picking SQL.
        Sister_Every_Search_Field(f, List_Defs_Aid());
    }

    void searches_data()
    {
        // An empty caption means the list as it opens, with no search.
        Sister_Search_Columns();
        // The code text carries a letter and must still match file 12 only, not codes such as 112
        // that contain it.
        QTest::newRow("file code exactly") << 10L << "كد پرونده" << "12a" << Key_Texts({12});
        // The text is typed with the Persian yeh; the row's name says the stored head's name uses
        // the Arabic one.
        QTest::newRow("head, Persian yeh finds the Arabic") << 10L << "نام سرپرست" << "علی رضا" << Key_Texts({12});
        QTest::newRow("reason") << 10L << "علت تحت پوشش" << "بيماري" << Key_Texts({8});
        // A numeric field searched as text: "5" finds file 8 alone.
        QTest::newRow("family size as text") << 10L << "تعداد عائله" << "5" << Key_Texts({8});
        QTest::newRow("address") << 10L << "آدرس" << "پلاك 149" << Key_Texts({149});
        // A lone quote must find nothing and, as every row here, raise no prompt.
        QTest::newRow("a quote finds nothing") << 10L << "نام سرپرست" << "'" << QStringList{};
        QTest::newRow("researcher's mobile") << 12L << "همراه" << "0917123" << Key_Texts({1});
        QTest::newRow("research: researcher") << 20L << "نام محقق" << "دو" << Key_Texts({2});
        QTest::newRow("research: file") << 20L << "پرونده مددجو" << "12" << Key_Texts({4});
        // Research 3 is left out of the list as it opens.
        QTest::newRow("research: current, whole joins") << 20L << "" << "" << Key_Texts({1, 2, 4});
        QTest::newRow("credits: amount") << 26L << "مبلغ تخصيصي" << "500000" << Key_Texts({2});
        QTest::newRow("credits: current, whole joins") << 26L << "" << "" << Key_Texts({1, 2});
        QTest::newRow("services: total") << 27L << "مبلغ كل" << "50000" << Key_Texts({5001, 5005});
        QTest::newRow("services: recipient") << 27L << "نام مددجو" << "رضايي" << Key_Texts({5002});
        QTest::newRow("services: with lines and account") << 27L << "" << "" << Key_Texts({5001, 5002, 5005});
        QTest::newRow("cheques: amount") << 28L << "مبلغ" << "50000" << Key_Texts({5});
        QTest::newRow("cheques: file code as text") << 28L << "كد پرونده" << "112" << Key_Texts({112});
        QTest::newRow("cheques: serial") << 28L << "سريال چك" << "700007" << Key_Texts({7});
        QTest::newRow("cash aid") << 23L << "" << "" << Key_Texts({1001, 1002});
        QTest::newRow("cash aid: head") << 23L << "نام سرپرست" << "هشتي" << Key_Texts({1001});
        QTest::newRow("remittances: item count") << 21L << "تعداد اقلام" << "2" << Key_Texts({301});
        QTest::newRow("remittances: family size") << 21L << "عائله" << "5" << Key_Texts({301});
        // These two are current; 304 and 305 show only in list 33.
        QTest::newRow("remittances: with items") << 21L << "" << "" << Key_Texts({301, 302});
        // List 33 lists the remittances that are not current, as remittances shows through the
        // archive box.
        QTest::newRow("not current: item count") << 33L << "تعداد اقلام" << "1" << Key_Texts({304, 305});
        QTest::newRow("baskets") << 22L << "عنوان سبد" << "سبد" << Key_Texts({1, 2});
        QTest::newRow("requests: whole joins") << 29L << "" << "" << Key_Texts({1, 2});
        QTest::newRow("requests: result") << 29L << "نتيجه بررسي" << "رد" << Key_Texts({2});
        QTest::newRow("distributions: family size as text") << 32L << "عائله" << "5" << Key_Texts({1});
        QTest::newRow("distributions: head") << 32L << "نام سرپرست" << "علي" << Key_Texts({2});
    }
    // Opens the row's kind, searches, compares the keys, and requires no prompt.
    void searches() { Sister_Search_Row(f); }

    void files()
    {
        // The files list, kind 10.
        auto w = Open_List(10);
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح پرونده مددجويان"));
        const QStringList headers{"توضيحات", "آدرس", "عائله", "پرونده", "خدمات", "علت", "سهم", "نام سرپرست", "كد پرونده", "رديف"};
        // Eleven columns: column 0 holds the key that Column_Texts reads, and columns 1 to 10
        // carry the captions checked below.
        QCOMPARE(w->MSH->Cols(), 11);
        for (int c = 1; c <= 10; ++c)
            QCOMPARE(w->MSH->TextMatrix(0, c), headers[c - 1]);
        // current files whose code rows exist; the reason of 151 is missing
        QCOMPARE(w->MSH->Rows(), 151);
        // The rows run in code order, so row 8 is file 8, whose address ends in plate 8.
        QCOMPARE(w->MSH->TextMatrix(8, 2), QStringLiteral("منطقه يك - كوچه گل - پلاك 8"));
        QCOMPARE(w->MSH->TextMatrix(8, 3), QStringLiteral("5"));
        QCOMPARE(w->MSH->TextMatrix(8, 6), QStringLiteral("بيماري"));
        QCOMPARE(w->MSH->TextMatrix(8, 8), QStringLiteral("حسن هشتي"));
        // File 9 has no members; membersOfAFile relies on this too.
        QCOMPARE(w->MSH->TextMatrix(9, 8), QString()); // no members, no head
        // Column 10 numbers the rows, so the last of the 150 rows reads 150.
        QCOMPARE(w->MSH->TextMatrix(150, 10), QStringLiteral("150"));
        // The head's name column is drawn bold.
        QVERIFY(w->MSH->Table()->ColumnAt(8).font.bold());
        // the chooser: nine fields; custom fields wait for their captions
        QCOMPARE(w->Combox0->count(), 9);
        // Index 8 is the last of the nine: the description field.
        QCOMPARE(w->Combox0->itemText(8), QStringLiteral("توضيحات"));
        QVERIFY(!w->cmdSMS->isHidden() && !w->cmdPrint->isHidden() && !w->cmdTahghigh->isHidden());
        // The layout chooser stays hidden here; remittances show it with three layouts.
        QVERIFY(w->Combox2->isHidden());
        // archived files and the buttons the archive box swaps
        w->CheBox0->click();
        // Only files 201 and 202 are archived before archiveAndReactivate runs.
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({201, 202}));
        // In the archive the archive button gives way to the reactivate button.
        QVERIFY(w->cmdBGN->isHidden() && !w->cmdActive->isHidden());
        // the page size
        w->CheBox0->click();
        Sister_Choose_Page(*w, QStringLiteral("100"));
        // Rows() counts the header row, hence the minus one.
        QCOMPARE(w->MSH->Rows() - 1, 100);
        QVERIFY(f.quiet());
    }

    // A custom field's caption, once set, offers its field, which searches.
    void customFields()
    {
        // The surrounding spaces are dropped in the chooser, as the itemText check shows.
        MX1 = QStringLiteral(" گروه ويژه ");
        MXM1 = QStringLiteral("معرف");
        MXM2 = QStringLiteral("رشته");
        // Clears the captions however the case ends, so membersOfAFile, which runs next, still
        // sees ten fields for members.
        auto clear = qScopeGuard([] { MX1.clear(); MXM1.clear(); MXM2.clear(); });
        auto w = Open_List(10);
        // Two captions set for files take the chooser from 9 to 11 fields.
        QCOMPARE(w->Combox0->count(), 11);
        QCOMPARE(w->Combox0->itemText(9), QStringLiteral("گروه ويژه"));
        List_Search(*w, 9, QStringLiteral("ويژه"));
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({8}));
        List_Search(*w, 10, QStringLiteral("معرف"));
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({8}));
        // The members list while picking spans every file's members, so it needs no run copy.
        auto members = Open_List(11, QString(), true);
        QCOMPARE(members->Combox0->count(), 11);
        List_Search(*members, 10, QStringLiteral("دانش"));
        // Only member 80 matches the custom field searched at index 10.
        QCOMPARE(Column_Texts(members->MSH, 0), Key_Texts({80}));
        QVERIFY(f.quiet());
    }

    // Enter on a file: this run's copy of its members, the members' list
    // over it, and the session's working tables of the file.
    void membersOfAFile()
    {
        // another workstation's run, at the same time, on another file
        QVERIFY(f.db->exec(QStringLiteral("SELECT e_dorvik.Ins_Afrad(12, 9999)")));
        // Files list, with file 8 chosen; Enter opens its members.
        auto files = Open_List(10);
        QVERIFY(List_Select_Key(*files, 8));
        emit files->MSH->KeyPress(Qt::Key_Return);
        // Enter records the chosen file in Sel_Code_M before opening kind 11 with its save button.
        QCOMPARE(Sel_Code_M, 8L);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].kind, 11L);
        QVERIFY(opened[0].showSave);
        // in member code order; member 0 never shows
        QCOMPARE(opened[0].keys, Key_Texts({80, 81, 82, 83}));
        // The run copy also holds member 0, which the list hides: five rows against four keys.
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(Code_AM::text, ',' ORDER BY Code_AM) FROM e_dorvik.Tmp_Afrad "
                                       "WHERE ID_SYS = 4321")).toString(),
                 QStringLiteral("0,80,81,82,83"));
        // The other workstation's single row for file 12 is untouched by this run's copy.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.Tmp_Afrad WHERE ID_SYS = 9999")).toInt(), 1);

        auto w = Open_List(11);
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح مددجويان"));
        // At 15 twips a pixel, 13000 twips give 866.7, rounded to 867, and 7500 give 500.
        QCOMPARE(w->width(), 867);  // 13000 twips
        QCOMPARE(w->height(), 500); // 7500 twips
        QCOMPARE(w->MSH->TextMatrix(1, 9), QStringLiteral("مريم هشتي"));
        QCOMPARE(w->MSH->TextMatrix(1, 7), QStringLiteral("فرزند"));
        QCOMPARE(w->MSH->TextMatrix(2, 7), QStringLiteral("سرپرست"));
        // No archive box for members, but the diabet and attachment buttons show.
        QVERIFY(w->CheBox0->isHidden() && !w->cmdDiabet->isHidden() && !w->cmdPeyvast->isHidden());
        // Ten fields, now that customFields has cleared its captions.
        QCOMPARE(w->Combox0->count(), 10);
        // the working tables: this session's, filled from the file
        QVERIFY(Tmp_Diabet_Table.startsWith(QStringLiteral("tmp_Diabet_7_")));
        // "tmp_Peyvast" is 11 characters and "tmp_Diabet" 10, so both names share one suffix, for
        // example _7_ and what follows.
        QCOMPARE(Tmp_Peyvast_Table.mid(11), Tmp_Diabet_Table.mid(10));
        // File 8 brings two diabet rows and one attachment row.
        QCOMPARE(onCon(QStringLiteral("SELECT count(*) FROM ") + Tmp_Diabet_Table).toInt(), 2);
        QCOMPARE(onCon(QStringLiteral("SELECT count(*) FROM ") + Tmp_Peyvast_Table).toInt(), 1);
        // Through the fixture's connection the diabet table name resolves to nothing, while a
        // relation named like the attachment table exists; lower() is used because unquoted names
        // fold to lower case in PostgreSQL.
        QVERIFY(scalar(QStringLiteral("SELECT to_regclass('%1') IS NULL").arg(Tmp_Diabet_Table)).toBool());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = lower('%1')").arg(Tmp_Peyvast_Table))
                     .toInt(),
                 1);
        // made once per window: a search keeps them; a new window makes its own
        const QString first = Tmp_Diabet_Table;
        // A search inside the window keeps its tables.
        w->cmdFind_Click();
        QCOMPARE(Tmp_Diabet_Table, first);
        // A new window gets a new name, and the first window's table keeps its two rows.
        auto again = Open_List(11);
        QVERIFY(Tmp_Diabet_Table != first);
        QCOMPARE(onCon(QStringLiteral("SELECT count(*) FROM ") + first).toInt(), 2);

        // delete: from this run's copy only
        QVERIFY(List_Select_Key(*w, 83));
        w->cmdDelete_Click();
        // The question naming the member is the second prompt of the case.
        QCOMPARE(f.msgs.prompts.value(1), QStringLiteral("آيا مايل به حذف رضا هشتي هستيد؟"));
        // The row leaves the list and this run's copy, but M_Afrad keeps member 83 and the other
        // run keeps its row.
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({80, 81, 82}));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.M_Afrad WHERE Code_AM = 83")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.Tmp_Afrad WHERE ID_SYS = 9999")).toInt(), 1);
        // the other workstation sees its own run
        ID_Sys_Tmp = 9999;
        // ID_Sys_Tmp is restored right after opening, so the rest of the case works on this run
        // again.
        auto other = Open_List(11);
        ID_Sys_Tmp = 4321;
        // The other run's list shows its own member, 121 of file 12.
        QCOMPARE(Column_Texts(other->MSH, 0), Key_Texts({121}));

        // picking: every file's members, and delete does nothing
        f.msgs.clear();
        auto pick = Open_List(11, QString(), true);
        // Picking lists every member with a code above zero, across all files.
        QCOMPARE(pick->MSH->Rows() - 1, scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.M_Afrad WHERE Code_AM > 0")).toInt());
        QVERIFY(pick->MSH->Rows() - 1 > 150);
        QVERIFY(List_Select_Key(*pick, 82));
        pick->cmdDelete_Click();
        QVERIFY(f.quiet());
        // Four rows remain for this run: 0, 80, 81 and 82 after 83 was deleted, so the delete
        // while picking removed nothing.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.Tmp_Afrad WHERE ID_SYS = 4321")).toInt(), 4);

        // a file without members: an empty list, the working tables still made
        opened.clear();
        // File 9, which has no members.
        QVERIFY(List_Select_Key(*files, 9));
        emit files->MSH->KeyPress(Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].keys.isEmpty());
        // The new working tables exist but hold no rows for file 9.
        QCOMPARE(onCon(QStringLiteral("SELECT count(*) FROM ") + Tmp_Diabet_Table).toInt(), 0);
        QVERIFY(f.quiet());
    }

    // "تحقيقات" on a file and on a request: the file's current research.
    void researchOfAFile_data()
    {
        // The key is the row chosen in the list; the filter is the text the research list is
        // opened with.
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("found");
        // The filter starts with a space and AND, so it can be appended to the research list's
        // condition.
        QTest::newRow("file 8") << 10L << 8 << " AND M_Tahghigh.Code_M = 8" << Key_Texts({1, 2});
        QTest::newRow("file 9, none") << 10L << 9 << " AND M_Tahghigh.Code_M = 9" << QStringList{};
        // Request 1 belongs to file 8 and request 2 to file 12, as their filters show.
        QTest::newRow("request of file 8") << 29L << 1 << " AND M_Tahghigh.Code_M = 8" << Key_Texts({1, 2});
        QTest::newRow("request of file 12") << 29L << 2 << " AND M_Tahghigh.Code_M = 12" << Key_Texts({4});
    }
    void researchOfAFile()
    {
        QFETCH(long, kind);
        QFETCH(int, key);
        QFETCH(QString, filter);
        QFETCH(QStringList, found);
        auto w = Open_List(kind);
        QCOMPARE(w->cmdTahghigh->text(), QStringLiteral("تحقيقات"));
        QVERIFY(List_Select_Key(*w, key));
        // a request changed meanwhile shows when the research list closes
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.M_Darkhast SET Matn = 'تازه' WHERE Code_ED = 2")));
        w->cmdTahghigh_Click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].kind, 20L);
        QCOMPARE(opened[0].filter, filter);
        QCOMPARE(opened[0].keys, found);
        if (kind == 29)
            QCOMPARE(w->MSH->TextMatrix(2, 1), QStringLiteral("تازه"));
        QVERIFY(f.quiet());
    }

    void researchList()
    {
        // Research of file 8 only: records 1 and 2.
        auto w = Open_List(20, QStringLiteral(" AND M_Tahghigh.Code_M = 8"));
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح ثبت تحقيقات پرونده"));
        // 12000 twips at 15 a pixel.
        QCOMPARE(w->width(), 800); // 12000 twips
        QCOMPARE(w->MSH->TextMatrix(0, 5), QStringLiteral("نوع"));
        QCOMPARE(w->MSH->TextMatrix(1, 2), QStringLiteral("حسن هشتي"));
        QCOMPARE(w->MSH->TextMatrix(2, 8), QStringLiteral("2")); // numbered over the empty text
        // No archive box, no archive button and no print for research.
        QVERIFY(w->CheBox0->isHidden() && w->cmdBGN->isHidden() && w->cmdPrint->isHidden());
        QVERIFY(f.quiet());
    }

    // Remittances: the archive box lists the others, read only; list 33
    // shows only those, with no action at all.
    void remittances()
    {
        auto w = Open_List(21);
        QCOMPARE(w->width(), 867);
        // Three print layouts; prints uses each of them.
        QCOMPARE(w->Combox2->count(), 3);
        QVERIFY(!w->lblPrint->isHidden());
        // Remittance 301 has two items, as the item-count search finds.
        QCOMPARE(w->MSH->TextMatrix(1, 2), QStringLiteral("2"));
        QCOMPARE(w->MSH->TextMatrix(1, 5), QStringLiteral("حسن هشتي"));
        for (QPushButton *b : {w->cmdNew, w->cmdEdit, w->cmdDelete})
            QVERIFY(!b->isHidden());
        QVERIFY(w->cmdBGN->isHidden());
        // A layout is chosen before the archive box is ticked, to show that the box keeps it.
        w->Combox2->setCurrentIndex(2);
        w->CheBox0->click();
        // The archived remittances are read only: no new, edit or delete.
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({304, 305}));
        for (QPushButton *b : {w->cmdNew, w->cmdEdit, w->cmdDelete})
            QVERIFY(b->isHidden());
        // The reactivate button shows but is disabled, so clicking it leaves 304 archived with
        // state 2.
        QVERIFY(!w->cmdActive->isHidden() && !w->cmdActive->isEnabled());
        QCOMPARE(w->Combox2->currentIndex(), 2); // the chosen layout stays
        w->cmdActive_Click();
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.A_Faktor WHERE Code_F = 304")).toInt(), 2);
        // Back to current, where delete shows again.
        w->CheBox0->click();
        QVERIFY(!w->cmdDelete->isHidden());

        auto open = Open_List(33);
        // The caption ends after its prefix, with nothing following.
        QCOMPARE(open->windowTitle(), QStringLiteral("حذف و اصلاح "));
        QCOMPARE(Column_Texts(open->MSH, 0), Key_Texts({304, 305}));
        // The explicit initializer_list type is needed because the buttons, box and chooser are
        // different widget types.
        for (QWidget *b : std::initializer_list<QWidget *>{open->cmdNew, open->cmdEdit, open->cmdDelete, open->cmdPrint,
                                                           open->cmdBGN, open->cmdActive, open->CheBox0, open->Combox2,
                                                           open->cmdSMS})
            QVERIFY2(b->isHidden(), qPrintable(b->objectName()));
        QVERIFY(f.quiet());
    }

    void servicesAndCheques()
    {
        auto services = Open_List(27);
        QCOMPARE(services->windowTitle(), QStringLiteral("ثبت فاكتور خدمات"));
        // 14000 twips at 15 a pixel give 933.3, shown as 933.
        QCOMPARE(services->width(), 933); // 14000 twips
        const QStringList headers{"كد", "توضيحات", "تاريخ", "حساب", "مبلغ كل/ريال", "نام مددجو", "كد مددجو", "شماره رسيد", "رديف"};
        for (int c = 0; c < headers.size(); ++c)
            QCOMPARE(services->MSH->TextMatrix(0, c), headers[c]);
        // Amounts are shown with thousands separators.
        QCOMPARE(services->MSH->TextMatrix(1, 4), QStringLiteral("50,000"));
        // The last column numbers the rows.
        QCOMPARE(services->MSH->TextMatrix(3, 8), QStringLiteral("3"));
        QVERIFY(services->cmdPrint->isHidden() && services->CheBox0->isHidden());

        // the cheques obey the page size: current ones whose account exists
        auto cheques = Open_List(28);
        // Before a page size is chosen, all 120 current cheques show.
        QCOMPARE(cheques->MSH->Rows() - 1, 120);
        Sister_Choose_Page(*cheques, QStringLiteral("100"));
        QCOMPARE(cheques->MSH->Rows() - 1, 100);
        // Row 100 is cheque 100, since rows follow key order.
        QCOMPARE(cheques->MSH->TextMatrix(100, 0), QStringLiteral("100"));
        QCOMPARE(cheques->MSH->TextMatrix(12, 4), QStringLiteral("120,000"));
        // The account holder's name is read from the account the cheque points to.
        QCOMPARE(cheques->MSH->TextMatrix(13, 6), QStringLiteral("سرپرست13 خانواده13"));
        QVERIFY(cheques->CheBox0->isHidden());
        // lists without a row limit load every row
        auto researchers = Open_List(12);
        // The researchers list has no row limit, so page size 100 still shows all three.
        Sister_Choose_Page(*researchers, QStringLiteral("100"));
        QCOMPARE(Column_Texts(researchers->MSH, 0), Key_Texts({1, 2, 3}));
        // 10000 twips at 15 a pixel give 666.7, shown as 667.
        QCOMPARE(researchers->width(), 667);
        QVERIFY(researchers->cmdSMS->isHidden());
        QVERIFY(f.quiet());
    }

    // The message to a file's mobile, kind 13; a bad mobile is refused.
    void messages()
    {
        auto w = Open_List(10);
        QVERIFY(List_Select_Key(*w, 8));
        w->cmdSMS_Click();
        QCOMPARE(sms.size(), 1);
        // The file's mobile, with the file code and message kind 13.
        QCOMPARE(sms[0].mobile, QStringLiteral("09150000008"));
        QCOMPARE(sms[0].code, 8.0);
        QCOMPARE(sms[0].kind, 13);
        auto services = Open_List(27);
        // Service 5002's recipient is file 12, so the message goes to file 12's mobile and code.
        QVERIFY(List_Select_Key(*services, 5002));
        services->cmdSMS_Click();
        QCOMPARE(sms.size(), 2);
        QCOMPARE(sms[1].mobile, QStringLiteral("09150000012"));
        QCOMPARE(sms[1].code, 12.0);
        QVERIFY(f.quiet());
        // Too short a mobile for file 7.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.M_Halvo SET Mobile = '0915' WHERE Code_M = 7")));
        QVERIFY(List_Select_Key(*w, 7));
        w->cmdSMS_Click();
        // No message is handed on, and the only prompt of the case is the refusal, so the two
        // sends before it raised none.
        QCOMPARE(sms.size(), 2);
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("شماره همراه نا معتبر است")});
    }

    // Archive a file through the dialog; reactivation sets both states to 1.
    void archiveAndReactivate()
    {
        // Reads a file's two states as "BGN|BGM".
        const auto states = [&](int code) {
            return scalar(QStringLiteral("SELECT BGN || '|' || BGM FROM e_dorvik.M_Halvo WHERE Code_M = %1").arg(code)).toString();
        };
        auto w = Open_List(10);
        QVERIFY(List_Select_Key(*w, 150));
        // Presses save in the archive dialog, then rejects it through the guard so the dialog
        // closes even if save leaves it open.
        f.onModal = [](QDialog *d) {
            auto close = qScopeGuard([d] { d->reject(); });
            QMetaObject::invokeMethod(d, "cmdSave_Click");
        };
        w->cmdBGN_Click();
        f.onModal = nullptr;
        // Archiving sets BGN to 2 and leaves BGM at 1.
        QCOMPARE(states(150), QStringLiteral("2|1"));
        w->CheBox0->click();
        // File 150 now joins the archived files.
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({150, 201, 202}));
        QVERIFY(List_Select_Key(*w, 201));
        f.msgs.clear();
        w->cmdActive_Click();
        QCOMPARE(f.msgs.prompts.value(0), QStringLiteral("آيا مايل به فعال سازي مجدد  هستيد؟"));
        // Reactivating archived file 201 sets both states to 1.
        QCOMPARE(states(201), QStringLiteral("1|1"));
        QVERIFY(List_Select_Key(*w, 150));
        w->cmdActive_Click();
        QCOMPARE(states(150), QStringLiteral("1|1"));
        // After both are reactivated, only 202 stays archived.
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({202}));
        auto researchers = Open_List(12);
        researchers->CheBox0->click();
        QVERIFY(List_Select_Key(*researchers, 201));
        researchers->cmdActive_Click();
        // Researchers reactivate the same way: researcher 201's BGN becomes 1.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.M_Mohaghegh WHERE Code_MH = 201")).toInt(), 1);
    }

    // Each delete removes its own list's row and logs it.
    void deletes_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // File 150 is deleted only after archiveAndReactivate has brought it back among the
        // current files.
        QTest::newRow("file") << 10L << 150 << "M_Halvo" << "Code_M";
        QTest::newRow("researcher") << 12L << 3 << "M_Mohaghegh" << "Code_MH";
        QTest::newRow("research") << 20L << 4 << "M_Tahghigh" << "Code_MG";
        QTest::newRow("credit") << 26L << 2 << "M_Etebar" << "Code_ET";
        QTest::newRow("service") << 27L << 5005 << "KH_Khadamat" << "Code_KH";
        QTest::newRow("cheque") << 28L << 120 << "M_Check" << "Code_Ch";
        QTest::newRow("cash aid") << 23L << 1002 << "B_Naghd" << "Code_N";
        QTest::newRow("remittance") << 21L << 302 << "A_Faktor" << "Code_F";
        QTest::newRow("basket") << 22L << 2 << "A_Sabad" << "Code_Sb";
        QTest::newRow("request") << 29L << 2 << "M_Darkhast" << "Code_ED";
        QTest::newRow("distribution") << 32L << 2 << "A_Tozie" << "Code_TZ";
    }
    void deletes()
    {
        QFETCH(long, kind);
        QFETCH(int, key);
        QFETCH(QString, table);
        QFETCH(QString, column);
        auto w = Open_List(kind);
        // Checks the warning, the row gone from the table and the list, and one log entry of kind
        // 3 with the window's caption.
        Sister_Delete(f, *w, key, table, column);
    }

    // Each printout: the template the chooser picks, the selection of the
    // row's key, the record's rows read.
    void prints_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("key");
        // The index set in the layout chooser, which picks the template.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("rows");
        // The selection texts differ in spacing around "=" and are compared exactly.
        QTest::newRow("M_Kardex") << 10L << 8 << 0 << "M_Kardex" << "{V_tmp_Halvo.Code_M} =8" << 4;
        QTest::newRow("M_Faktor") << 21L << 301 << 0 << "M_Faktor" << "{V_A_Faktor.Code_F} = 301" << 2;
        QTest::newRow("M_Faktor1") << 21L << 301 << 1 << "M_Faktor1" << "{V_A_Faktor.Code_F} = 301" << 2;
        QTest::newRow("M_Faktor2") << 21L << 301 << 2 << "M_Faktor2" << "{V_A_Faktor.Code_F} = 301" << 2;
        QTest::newRow("M_R_Naghd") << 23L << 1001 << 0 << "M_R_Naghd" << "{B_Naghd.Code_N} =1001" << 1;
        QTest::newRow("M_R_Check") << 28L << 12 << 0 << "M_R_Check" << "{M_Check.Code_Ch} =12" << 1;
        QTest::newRow("M_Darkhast_R1") << 29L << 1 << 0 << "M_Darkhast_R1" << "{M_Darkhast.Code_ED} = 1" << 1;
        QTest::newRow("M_Darkhast_R2") << 29L << 1 << 1 << "M_Darkhast_R2" << "{M_Darkhast.Code_ED} = 1" << 1;
        QTest::newRow("M_Darkhast_R3") << 29L << 1 << 2 << "M_Darkhast_R3" << "{M_Darkhast.Code_ED} = 1" << 1;
        QTest::newRow("M_Tozie1") << 32L << 1 << 0 << "M_Tozie1" << "{A_Tozie.Code_TZ} = 1" << 1;
        QTest::newRow("M_Tozie2") << 32L << 1 << 1 << "M_Tozie2" << "{A_Tozie.Code_TZ} = 1" << 1;
    }
    void prints()
    {
        QFETCH(long, kind);
        QFETCH(int, key);
        QFETCH(int, layout);
        QFETCH(QString, name);
        QFETCH(QString, selection);
        QFETCH(int, rows);
        auto w = Open_List(kind);
        // The layout is chosen before the row, as a user would.
        w->Combox2->setCurrentIndex(layout);
        QVERIFY(List_Select_Key(*w, key));
        // Confirms the print dialog, checks the template, selection and rows read, then paints the
        // page into a PDF.
        Sister_Print(f, *w, name, selection, rows);
        if (kind == 10)
            QCOMPARE(CRP.Fields.value(QStringLiteral("Matn")), QStringLiteral("5"));
    }
};

// The moc include that follows is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSisterAid)
#include "tst_sisteraid.moc"
