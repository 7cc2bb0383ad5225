// The aid-recipients edition's lists of the care of its recipients over
// the sister editions' fixture: every kind walked empty and seeded with
// hostile searches, the doctors' admissions left this month across month
// boundaries, referral letters printed with the name of the grid, loans with
// what was repaid, sponsors' messages, admissions with their initial
// research, and each delete on its own list's table.
#include "controls/zgrid.h"
#include "sister_test_kit.h"
#include <QScopeGuard>

namespace {
// The one prompt a message attempt leaves when the row's sponsor has no usable mobile;
// sponsorMessages compares the whole prompt list with it, so any other prompt fails those rows.
const QString kBadMobile = QStringLiteral("شماره همراه نا معتبر است");
} // namespace

class TestSisterCare : public QObject
{
    Q_OBJECT
    Lists_Fixture f;
    // Handed to Sister_Init before every test function; nothing in this class assigns it after its
    // false start.
    bool seeded = false;
    // Filled by the kit with each list a list's button opens; admissionResearch reads its kind,
    // filter and keys.
    QList<Sister_Opened> opened;
    // Collects each message cmdSMS sends; sponsorMessages expects exactly one, with its mobile,
    // sponsor code and kind.
    QList<Sister_Sms> sms;

    QVariant scalar(const QString &sql) { return f.scalar(sql); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(Sister_Start(f, false, &opened, &sms)); }
    void cleanupTestCase() { Sister_Finish(f); }
    void init()
    {
        // Today is set after Sister_Init, so columns that depend on the current month, such as the
        // doctors' admissions left, are fixed; doctorsThisMonth replaces the date per row.
        Sister_Init(f, seeded, &opened, &sms);
        Date_Today = QStringLiteral("1393/11/10");
    }

    void everyKindOnAnEmptyFixture()
    {
        Sister_Every_Kind_Empty(f, List_Defs_Care());
        // Walking every kind on an empty fixture must open no other list.
        QVERIFY(opened.isEmpty());
    }

    void everyKindEverySearchField() { Sister_Every_Search_Field(f, List_Defs_Care()); }

    void searches_data()
    {
        // Each row gives the list kind, the caption of the search field (empty means no search,
        // only what the list's own query keeps), the search text and the keys expected in column
        // 0.
        Sister_Search_Columns();
        // The match is on the whole value: doctor 3 shows 10, which contains "0", yet only doctors
        // 2 and 4, whose value is exactly 0, are returned.
        QTest::newRow("doctors: none left this month") << 30L << "تعداد پذيرش در ماه" << "0" << Key_Texts({2, 4});
        QTest::newRow("doctors: over-booked") << 30L << "تعداد پذيرش در ماه" << "-3" << Key_Texts({1});
        QTest::newRow("doctors: speciality") << 30L << "تخصص" << "اطفال" << Key_Texts({2, 3});
        QTest::newRow("institutions: whole joins") << 13L << "" << "" << Key_Texts({1, 2});
        QTest::newRow("institutions: field") << 13L << "زمينه همكاري" << "آموزش" << Key_Texts({2});
        // The leading apostrophe is a hostile search text; it must still find letter 108, whose
        // patient is printed in letters() with the apostrophe kept.
        QTest::newRow("letters: patient") << 31L << "نام بيمار" << "'علي" << Key_Texts({108});
        // The grid shows amounts grouped with commas, as with 100,000 in letters(), but the search
        // is typed as plain digits.
        QTest::newRow("letters: value") << 31L << "ارزش ريالي" << "70000" << Key_Texts({108});
        // With no search the referrals include one to an archived institution, so the query does
        // not drop archived institutions.
        QTest::newRow("referrals: archived institution too") << 14L << "" << "" << Key_Texts({1, 7, 8});
        QTest::newRow("referrals: number") << 14L << "كد معرفي" << "7" << Key_Texts({7});
        QTest::newRow("referrals: member's full name") << 14L << "نام مددجو" << "حسن هشتي" << Key_Texts({1});
        QTest::newRow("loans: second state 1, purpose and account known") << 15L << "" << "" << Key_Texts({1, 2, 4});
        QTest::newRow("loans: nothing paid") << 15L << "مبلغ پرداختي" << "0" << Key_Texts({2, 4});
        // Loan 1 shows 3,000,000 in the grid; the search text 3000000 still finds it.
        QTest::newRow("loans: paid") << 15L << "مبلغ پرداختي" << "3000000" << Key_Texts({1});
        QTest::newRow("loans: guarantor") << 15L << "ضامن" << "احمد ضامني" << Key_Texts({1});
        QTest::newRow("loans: file") << 15L << "كد پرونده" << "112" << Key_Texts({4});
        QTest::newRow("sponsors: job known") << 17L << "" << "" << Key_Texts({1, 2});
        QTest::newRow("links: file") << 18L << "پرونده مددجو" << "12" << Key_Texts({2});
        QTest::newRow("payments: link") << 19L << "كد ارتباط" << "1" << Key_Texts({1, 2});
        QTest::newRow("payments: sponsor") << 19L << "كد حامي" << "2" << Key_Texts({3});
        QTest::newRow("admissions: status 1, current") << 70L << "" << "" << Key_Texts({1, 2});
        QTest::newRow("admissions: certificate prefix") << 70L << "شماره شناسنامه" << "1234x" << Key_Texts({1});
        QTest::newRow("research: whole joins") << 71L << "" << "" << Key_Texts({1, 2, 3});
        QTest::newRow("deductions") << 75L << "" << "" << Key_Texts({1, 2});
        QTest::newRow("deductions: blocked") << 75L << "بلوكه" << "1" << Key_Texts({2});
        QTest::newRow("factors: state above -1") << 76L << "" << "" << Key_Texts({1, 2, 3});
        QTest::newRow("factors: family of four") << 76L << "تعداد عائله" << "4" << Key_Texts({1, 3});
        // A year alone as the from-date text matches factors 1 and 3.
        QTest::newRow("factors: from a year") << 76L << "از تاريخ" << "1393" << Key_Texts({1, 3});
    }
    // Every row of searches_data runs through the kit's Sister_Search_Row.
    void searches() { Sister_Search_Row(f); }

    // The admissions left to a doctor in today's month; the letters of the
    // months around it do not count.
    void doctorsThisMonth_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QStringList>("left");
        // Worked numbers: on 1393/11/10 doctors 1 to 4 have -3, 0, 10 and 0 left. Outside month 11
        // the letters of that month stop counting, so doctor 1 rises to 20 and doctor 2 to 4,
        // which makes 23 letters of doctor 1 in month 11.
        QTest::newRow("1393/11/10") << "1393/11/10" << QStringList{"-3", "0", "10", "0"};
        // Both edges of the month give the same values, so only dates inside month 11 count its
        // letters.
        QTest::newRow("last day before") << "1393/10/30" << QStringList{"20", "4", "10", "0"};
        QTest::newRow("first day after") << "1393/12/01" << QStringList{"20", "4", "10", "0"};
    }
    void doctorsThisMonth()
    {
        QFETCH(QString, today);
        QFETCH(QStringList, left);
        Date_Today = today;
        auto w = Open_List(30);
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح تعريف پزشكان"));
        QCOMPARE(w->MSH->TextMatrix(0, 4), QStringLiteral("پذيرش"));
        // All four doctors are listed whatever the date; only column 4 changes.
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({1, 2, 3, 4}));
        QCOMPARE(Column_Texts(w->MSH, 4), left);
        // The doctors' list hides the message button, unlike the sponsors' lists.
        QVERIFY(w->cmdSMS->isHidden());
        QVERIFY(f.quiet());
    }

    // Archived doctors: listed with the box ticked, made current again.
    void doctorsArchive()
    {
        auto w = Open_List(30);
        QCOMPARE(w->width(), 800);
        // Ticking the box switches the list to archived doctors, where 201 is the only one.
        w->CheBox0->click();
        QCOMPARE(Column_Texts(w->MSH, 0), Key_Texts({201}));
        QVERIFY(List_Select_Key(*w, 201));
        w->cmdActive_Click();
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.D_Doctor WHERE Code_D = 201")).toInt(), 1);
        // One row is only the header row, so 201 has left the archived list after it was made
        // current.
        QCOMPARE(w->MSH->Rows(), 1);
        // Returns 201 to BGN 2 once checked, so the change does not outlive this test.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.D_Doctor SET BGN = 2 WHERE Code_D = 201")));
    }

    // Letters by their doctor; a letter's printout names the patient of the
    // grid, an apostrophe and all.
    void letters_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("selection");
        // The selection formula expected for the report, and the Matn field expected on it; the
        // admission card carries an empty Matn.
        QTest::addColumn<QString>("matn");
        QTest::newRow("to a doctor") << 31L << 108 << "M_D_Chap" << "{D_Moarefi.Code_DM} =108" << "مريم ابن'علي";
        QTest::newRow("to an institution") << 14L << 1 << "M_M_Chap" << "{M_Moarefi.Code_MR} =1" << "حسن هشتي";
        QTest::newRow("admission card") << 70L << 1 << "MP_Kardex" << "{MP_Paziresh.Code_MP} =1" << "";
    }
    void letters()
    {
        QFETCH(long, kind);
        QFETCH(int, key);
        QFETCH(QString, name);
        QFETCH(QString, selection);
        QFETCH(QString, matn);
        auto w = Open_List(kind);
        if (kind == 31) {
            QStringList order;
            for (int k = 1; k <= 23; ++k)
                order << QString::number(k);
            for (int k = 101; k <= 108; ++k)
                order << QString::number(k);
            // Letters come in key order, 1 to 23 then 101 to 108.
            QCOMPARE(Column_Texts(w->MSH, 0), order);
            QCOMPARE(w->MSH->TextMatrix(1, 1), QStringLiteral("100,000"));
        }
        QVERIFY(List_Select_Key(*w, key));
        // Prints the selected row with the report name and selection formula of the data row; the
        // kit checks them, and Matn is then read from the report's fields.
        Sister_Print(f, *w, name, selection, 1);
        QCOMPARE(CRP.Fields.value(QStringLiteral("Matn")), matn);
    }

    void loans()
    {
        auto w = Open_List(15);
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح ثبت وام"));
        // Loans show 13 columns, amounts grouped with commas; a loan with nothing paid shows "0",
        // not an empty cell.
        QCOMPARE(w->MSH->Cols(), 13);
        QCOMPARE(w->MSH->TextMatrix(1, 1), QStringLiteral("3,000,000"));
        QCOMPARE(w->MSH->TextMatrix(2, 1), QStringLiteral("0"));
        QCOMPARE(w->MSH->TextMatrix(1, 2), QStringLiteral("1,000,000"));
        QCOMPARE(w->MSH->TextMatrix(1, 4), QStringLiteral("10,000,000"));
        QCOMPARE(w->MSH->TextMatrix(1, 6), QStringLiteral("احمد ضامني"));
        QCOMPARE(w->MSH->TextMatrix(1, 9), QStringLiteral("حسن هشتي"));
        QCOMPARE(w->MSH->TextMatrix(3, 12), QStringLiteral("3"));
        // The loans' list hides both the box and the print button.
        QVERIFY(w->CheBox0->isHidden() && w->cmdPrint->isHidden());
        QVERIFY(f.quiet());
    }

    // Sponsors' messages: kind 14 to the sponsor of the row.
    void sponsorMessages_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("sponsor");
        QTest::addColumn<QString>("mobile");
        // The message kind is 14 whatever the list kind; the sponsor code is compared as a double.
        QTest::newRow("sponsor") << 17L << 1 << 1.0 << "09191234567";
        QTest::newRow("link: its sponsor") << 18L << 1 << 1.0 << "09191234567";
        // Sponsor 2's mobile is rejected, so links to it are too, and a payment row carries no
        // mobile at all.
        QTest::newRow("sponsor with a short mobile") << 17L << 2 << 0.0 << "";
        QTest::newRow("link to that sponsor") << 18L << 2 << 0.0 << "";
        QTest::newRow("payment: no mobile") << 19L << 1 << 0.0 << "";
    }
    void sponsorMessages()
    {
        QFETCH(long, kind);
        QFETCH(int, key);
        QFETCH(double, sponsor);
        QFETCH(QString, mobile);
        auto w = Open_List(kind);
        QVERIFY(!w->cmdSMS->isHidden());
        QVERIFY(List_Select_Key(*w, key));
        w->cmdSMS_Click();
        // A refused message sends nothing and leaves only the bad-mobile prompt; the success
        // checks are skipped.
        if (mobile.isEmpty()) {
            QVERIFY(sms.isEmpty());
            QCOMPARE(f.msgs.prompts, QStringList{kBadMobile});
            return;
        }
        QCOMPARE(sms.size(), 1);
        QCOMPARE(sms[0].mobile, mobile);
        QCOMPARE(sms[0].code, sponsor);
        QCOMPARE(sms[0].kind, 14);
        QVERIFY(f.quiet());
    }

    // "تحقيقات اوليه": the initial research of all admissions, whichever
    // row is chosen, then the admissions again.
    void admissionResearch()
    {
        auto w = Open_List(70);
        // The title is compared with its trailing space.
        QCOMPARE(w->windowTitle(), QStringLiteral("حذف و اصلاح "));
        QCOMPARE(w->cmdDiabet->text(), QStringLiteral("تحقيقات اوليه"));
        QVERIFY(!w->cmdDiabet->isHidden() && !w->cmdPrint->isHidden() && w->CheBox0->isHidden());
        // Row 1 is selected, yet the research opened below lists all three records, with no
        // filter.
        QCOMPARE(w->MSH->TextMatrix(1, 1), QStringLiteral("1"));
        QVERIFY(List_Select_Key(*w, 1));
        // Changes admission 2 behind the list's back; the text seen in row 2 after the click shows
        // that the admissions are listed again.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.MP_Paziresh SET Matn_MP = 'تازه' WHERE Code_MP = 2")));
        w->cmdDiabet_Click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].kind, 71L);
        QCOMPARE(opened[0].filter, QString());
        QCOMPARE(opened[0].keys, Key_Texts({1, 2, 3}));
        QCOMPARE(w->MSH->TextMatrix(2, 2), QStringLiteral("تازه"));
        // an empty list opens nothing
        auto empty = Open_List(70, QStringLiteral(" AND Code_MP = 999"));
        empty->cmdDiabet_Click();
        QCOMPARE(opened.size(), 1);
        QVERIFY(f.quiet());
    }

    // A record that rows of other lists name stays: the refusal says which
    // rows, and nothing is deleted from either list.
    void deleteRefusedWhileNamed_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Only the start of the refusal is compared, up to the opening bracket of the count; the
        // doctor row gives the whole text, 23 letters, matching the count worked out in
        // doctorsThisMonth.
        QTest::addColumn<QString>("named"); // the rows naming it, with their count
        QTest::newRow("cashier") << 24L << 1 << "B_Dorvik" << "Code_SN" << "كمك نقدي (";
        QTest::newRow("collector") << 44L << 1 << "K_Tahsildar" << "Code_KT" << "قبض تحويلي (";
        QTest::newRow("donor") << 40L << 12 << "K_Nemar" << "Code_K" << "كمك نقدي (";
        QTest::newRow("researcher") << 12L << 1 << "M_Mohaghegh" << "Code_MH" << "تحقيقات پرونده (";
        QTest::newRow("institution") << 13L << 1 << "M_Moasese" << "Code_MM" << "معرفي به نهاد (";
        QTest::newRow("doctor") << 30L << 1 << "D_Doctor" << "Code_D" << "معرفي به پزشك (23)";
        QTest::newRow("sponsor") << 17L << 1 << "M_Hami" << "Code_MH" << "ايتام تحت پوشش (";
        QTest::newRow("sponsor's orphan") << 18L << 1 << "M_Hami_E" << "Code_MHE" << "پرداخت حامي (";
        QTest::newRow("admission") << 70L << 1 << "MP_Paziresh" << "Code_MP" << "تحقيقات اوليه (";
    }
    void deleteRefusedWhileNamed()
    {
        QFETCH(long, kind);
        QFETCH(int, key);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, named);
        // Count of the logged operations of type 3, read before and after the refused delete.
        const QString opr = QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr WHERE Noe_SU = 3");
        const int logged = scalar(opr).toInt();
        // The kit gets a count query on the record's own table, built from the table, column and
        // key of the row.
        Sister_Delete_Kept(f, kind, key, named,
                           QStringLiteral("SELECT count(*) FROM e_dorvik.%1 WHERE %2 = %3").arg(table, column).arg(key));
        // The refusal's last prompt opens with the fixed text that names where the record is used.
        QVERIFY(f.msgs.prompts.last().startsWith(QStringLiteral("اين اطلاعات در ")));
        // A refused delete logs nothing.
        QCOMPARE(scalar(opr).toInt(), logged);
    }

    // The question before a delete names the record as each kind does: a
    // word and the key, or the text of a grid column.
    void deleteQuestions_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("item");  // followed by the key
        QTest::addColumn<int>("column");    // or: this grid column's text
        QTest::newRow("referral") << 14L << " معرفي شماره " << -1;
        QTest::newRow("doctor's referral") << 31L << " معرفي شماره " << -1;
        QTest::newRow("research") << 20L << " تحقيقات شماره " << -1;
        QTest::newRow("cash aid") << 23L << " رسيد نقدي شماره " << -1;
        QTest::newRow("cash donation") << 43L << " رسيد نقدي شماره " << -1;
        QTest::newRow("distribution") << 32L << " رسيد شماره " << -1;
        QTest::newRow("deduction") << 75L << " رسيد شماره " << -1;
        QTest::newRow("sponsor's payment") << 19L << "" << 6;
        // every seeded link has payments, which keep it: one without
        QTest::newRow("sponsor's orphan") << 18L << "" << 6;
    }
    void deleteQuestions()
    {
        QFETCH(long, kind);
        QFETCH(QString, item);
        QFETCH(int, column);
        if (kind == 18)
            QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.M_Hami_E (Code_MHE, Code_MH, Code_AM, Code_M, Price, "
                                              "Matn, BGN) VALUES (50, 2, 121, 12, 1, 'بي پرداخت', 1)")));
        // The guard removes link 50 on every exit from the test, a failed check included.
        auto cleanup = qScopeGuard([this, kind] {
            if (kind == 18)
                f.db->exec(QStringLiteral("DELETE FROM e_dorvik.M_Hami_E WHERE Code_MHE = 50"));
        });
        auto w = Open_List(kind);
        QVERIFY2(w->MSH->Rows() > 1, "a seeded row");
        // Row 0 is the header, so the key's place in column 0 plus one is its grid row; a missing
        // key gives -1 + 1 = 0, which the next check rejects.
        const int row = kind == 18 ? int(Column_Texts(w->MSH, 0).indexOf(QStringLiteral("50"))) + 1 : 1;
        QVERIFY(row > 0);
        w->MSH->SetRow(row);
        // Either the word followed by the key in column 0, or the text of the given column, as
        // each kind names its record.
        const QString name = column >= 0 ? w->MSH->TextMatrix(row, column) : item + w->MSH->TextMatrix(row, 0);
        QVERIFY(!name.trimmed().isEmpty());
        // Two answers are queued, one for each expected prompt, and cleared after so nothing is
        // left queued.
        f.msgs.answers = {6, 7};
        w->cmdDelete_Click();
        f.msgs.answers.clear();
        // Exactly two prompts: the general warning first, then the question naming the record.
        QCOMPARE(f.msgs.prompts,
                 (QStringList{List_Delete_Warning, QStringLiteral("آيا مايل به حذف ") + name + QStringLiteral(" هستيد؟")}));
    }

    // Each delete removes its own list's row and logs it; a row gone
    // meanwhile is said, and nothing is logged.
    void deletes_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("doctor") << 30L << 4 << "D_Doctor" << "Code_D";
        QTest::newRow("letter") << 31L << 107 << "D_Moarefi" << "Code_DM";
        QTest::newRow("referral") << 14L << 7 << "M_Moarefi" << "Code_MR";
        QTest::newRow("institution") << 13L << 2 << "M_Moasese" << "Code_MM";
        QTest::newRow("loan") << 15L << 4 << "G_Vam" << "Code_V";
        // what a list shows through an inner join goes before the row it joins
        QTest::newRow("payment") << 19L << 3 << "M_Hami_D" << "Code_MHD";
        QTest::newRow("link") << 18L << 2 << "M_Hami_E" << "Code_MHE";
        QTest::newRow("sponsor") << 17L << 2 << "M_Hami" << "Code_MH";
        QTest::newRow("initial research") << 71L << 3 << "MP_Tahghigh" << "Code_MPT";
        QTest::newRow("admission") << 70L << 2 << "MP_Paziresh" << "Code_MP";
        QTest::newRow("deduction") << 75L << 2 << "M_HG_Kasr" << "Code_HGK";
        QTest::newRow("payment factor") << 76L << 1 << "M_HG_Avamel" << "Code_HGA";
    }
    void deletes()
    {
        QFETCH(long, kind);
        QFETCH(int, key);
        QFETCH(QString, table);
        QFETCH(QString, column);
        // Counted before the delete to show that no row's delete reaches the files' research
        // records.
        const int research = scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.M_Tahghigh")).toInt();
        auto w = Open_List(kind);
        Sister_Delete(f, *w, key, table, column);
        // the research records of the files are another list's
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.M_Tahghigh")).toInt(), research);

    }

    // A row deleted at another workstation since the list was read: said,
    // listed again, and nothing logged.
    void deleteGoneElsewhere_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("gone");
        QTest::newRow("payment factor") << 76L << "DELETE FROM e_dorvik.M_HG_Avamel WHERE Code_HGA = %1";
        QTest::newRow("initial research") << 71L << "DELETE FROM e_dorvik.MP_Tahghigh WHERE Code_MPT = %1";
    }
    void deleteGoneElsewhere()
    {
        QFETCH(long, kind);
        QFETCH(QString, gone);
        auto w = Open_List(kind);
        // The first key the list shows is taken as the row that will go.
        const QString key = Column_Texts(w->MSH, 0).value(0);
        QVERIFY(List_Select_Key(*w, key.toLongLong()));
        const QString logs = QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr WHERE Noe_SU = 3");
        const int before = scalar(logs).toInt();
        // Deletes the row directly in the database after the list was read, as another workstation
        // would.
        QVERIFY(f.db->exec(gone.arg(key)));
        w->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است"));
        QCOMPARE(scalar(logs).toInt(), before);
        // After the message the list is read again and the gone key is no longer shown.
        QVERIFY(!Column_Texts(w->MSH, 0).contains(key));
    }
};

QTEST_MAIN(TestSisterCare)
#include "tst_sistercare.moc"
