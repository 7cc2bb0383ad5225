// The report filter machinery and its first two windows against a real
// server: the rows' values and clauses, the station's views, the box
// report's rows, layouts, chart and SMS hand-overs, the coin voucher
// report, every template rendered to PDF, refused input, and two
// workstations printing their own selections at once.
#include "controls/z_date.h"
#include "controls/z_select.h"
#include "boxes/coin_pick.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "reports/filter_rows.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_pol.h"
#include "reports/report_hooks.h"
#include "support/dbfixture.h"
#include "support/filterinput.h"
#include "support/reportoutput.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include "ui/show_seams.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// Each slot drives the box window or the coin voucher window against the seeded database. The
// report runner is replaced by a hook that records requests in `reports`, so a test can inspect
// what a window would print without printing it.
class TestFilterReports : public QObject, DbFixture
{
    Q_OBJECT

    QList<Report_Request> reports;   // what the windows handed to the runner

    // Reads Code_S from the named view on the given connection, by default the station's
    // connection Con_H, in Code_S order. An empty list means either no rows or a failed query; the
    // two are not told apart here.
    QStringList codes(const QString &view, DbConn &c = Con_H)
    {
        QStringList out;
        QSqlQuery q(c.db());
        // The view name is spliced into the SQL text, so only names the test itself or the windows
        // produce are passed in.
        if (!Test_Exec(q, QStringLiteral("SELECT Code_S FROM %1 ORDER BY Code_S").arg(view)))
            return out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // The view the box window builds for the current station.
    QStringList boxes() { return codes(Frm_S_G_Dorvik::View_Name()); }
    // Gives each voucher as "code:total", with the total cast to bigint so it compares as a whole
    // number. For example, voucher 1 has details 1000×10 and 500×4, which gives "1:12000".
    QStringList vouchers()
    {
        QStringList out;
        QSqlQuery q(Con_H.db());
        if (!Test_Exec(q, QStringLiteral("SELECT Code_SP || ':' || Sum_Price::bigint FROM V_tmp_Pol ORDER BY Code_SP")))
            return out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A report straight into a PDF file; its text (empty when none was written).
    QString pdfOf(const Report_Request &r, const QString &name)
    {
        // PDFs are written under an "out" folder inside the fixture's folder, which mkpath creates
        // on first use and accepts when it already exists.
        const QString dir = db->folder() + QStringLiteral("/out");
        QDir().mkpath(dir);
        return Report_Pdf_Text(r, dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    }
    // The first cell of each row the request would print, read on whatever connection Con_H names
    // at the moment of the call.
    static QStringList rowsOf(const Report_Request &r) { return Report_First_Cells(r); }

private Q_SLOTS:
    // Seeds the data every test relies on and registers the follow-on window.
    void initTestCase()
    {
        // The message-box answer starts at 6, the same value init restores before each test.
        QVERIFY(startDb({.answer = 6, .upgrade = true}));
        QVERIFY(Copy_Shipped_Templates(db->folder()));   // the shipped templates in the program folder
        // The seed has two regions, two streets and five routes. Boxes 1, 2, 3 and 6 are current
        // and have a street. Box 4 has BGN 2 and is what the archive choice brings in. Box 1 has a
        // later zero-amount emptying with BGN 0. There are four coin vouchers, and voucher 4 has
        // no detail rows.
        const QString seed = QStringLiteral(
            "SET search_path TO e_dorvik;"
            "INSERT INTO AD_Mantaghe VALUES (1, 'منطقه يك'), (2, 'منطقه دو');"
            "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AKx, ID_AM) VALUES (1, 'خيابان اول', 1, 1), (1, 'كوچه دوم', 2, 2);"
            "INSERT INTO S_Mantaghe VALUES (1, 'مسير 1'), (25, 'مسير 25'), (26, 'مسير 26'), (30, 'مسير 30'), (68, 'مسير 68');"
            "INSERT INTO S_Tahsildar (Code_ST, Name_ST, BGN) VALUES (4, 'حسين كريمي', 1), (5, 'علي رضايي', 1);"
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, BGN, Date_TV, Jens, Mobile, Tel, "
            "Email, Father, Shift, ID_G_Groh, ID_K_Jazb, Code_SS) SELECT v.*, '', '', 0, 1, 1, 0 FROM (VALUES"
            " (1, 25, 'علي', 'احمدي', 1, 'پلاك اول', '7', 1, '1360/02/10', 2, '09121111111', '0211'),"
            " (2, 26, 'زهرا', 'كريمي', 2, 'روبروي پارك', '12', 1, '1370/11/05', 1, '09122222222', NULL),"
            " (3, 68, 'رضا', NULL, 1, '', '', 1, '1300/12/31', 2, NULL, NULL),"
            " (4, 30, 'مريم', 'نوري', 1, '', '', 2, '1300/12/31', 1, NULL, NULL),"
            " (6, 1, 'كاظم', 'يزداني', 2, 'كوچه ي''قديمي', '3', 1, '1350/05/07', 2, '09126666666', NULL)) v;"
            "SET session_replication_role = replica;"   // a box whose street is gone
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, Name_S, ID_AKx, BGN, P_ADD, Email, Father, Shift, ID_G_Groh, ID_K_Jazb, Code_SS) "
            "VALUES (5, 25, 'بي آدرس', 999, 1, '', '', '', 0, 1, 1, 0);"
            "SET session_replication_role = DEFAULT;"
            "INSERT INTO S_Takhlie (Code_S, Price, Date_T, Code_ST, BGN, ID_Noe_T, Date_Sabt) VALUES"
            " (1, 50000, '1402/01/05', 4, 1, 1, ''), (1, 0, '1402/03/01', 4, 0, 1, ''), (2, 70000, '1401/10/10', 4, 1, 1, '');"
            "INSERT INTO SP_Sharh VALUES (1, 'اسكناس هزار ريالي'), (2, 'سكه پانصد ريالي');"
            "INSERT INTO SP_Pol (Code_SP, Date_SP, Code_ST, Babat, ID_U, ID_SH, Noe_SP, BGN) VALUES"
            " (1, '1402/01/10', 4, 'ورود اول', 7, 100, 1, 1), (2, '1402/02/10', NULL, 'خروج اول', 7, 100, 0, 1),"
            " (3, '1402/03/10', 5, 'بايگاني', 7, 100, 0, 2), (4, '1402/04/10', NULL, 'بي سطر', 7, 100, 1, 1);"
            "INSERT INTO SP_Pol_Dtl (Code_SP, Code_STH, Price, Num) VALUES"
            " (1, 1, 1000, 10), (1, 2, 500, 4), (2, 1, 1000, 3), (3, 2, 500, 100)");
        // one statement at a time on one connection: the search path and the replication role carry over
        QSqlQuery q(db->admin());
        // Statements run one by one on the admin connection. This only works because no literal
        // contains a semicolon and the text has no trailing semicolon, so the split yields no
        // empty piece.
        for (const QString &statement : seed.split(QLatin1Char(';')))
            QVERIFY2(q.exec(statement), qPrintable(statement + QLatin1Char(' ') + q.lastError().text()));
        // Registers a bare dialog under the name Frm_S_G_Takhlie, so the follow-on button has a
        // window to open and followOn can recognise it by its object name.
        Register_Form(QStringLiteral("Frm_S_G_Takhlie"), [](QWidget *owner) {
            auto *d = new QDialog(owner);
            d->setObjectName(QStringLiteral("Frm_S_G_Takhlie"));
            return d;
        });
    }
    void cleanupTestCase() { finishDb(); }

    // Runs before every test, because the windows read these globals. ID_Sys 41 is the station
    // number that suffixes the per-station views, as seen in V_tmp_Dorvik_41 and V_tmp_SMS_41 in
    // chartAndSms. Date_Today fixes "today" for rows that run up to today.
    void init()
    {
        clearRecords();
        msgs.answer = 6;
        otherWindow = nullptr;
        ID_Sys = 41;
        Date_Today = QStringLiteral("1402/05/07");
        IS_Super = true;
        Company_Name = QStringLiteral("موسسه خيريه نمونه");
        Kartex = QStringLiteral("متن كارتكس");
        SXM1 = QStringLiteral("شماره پرونده");
        SX1 = QString();
        Emza1 = QStringLiteral("Signer-One");
        Emza2 = QStringLiteral("Signer-Two");
        Name_U_Active = QStringLiteral("User-Seven");
        reports.clear();
        // Every report a window would show is recorded instead of shown. cancelledPrint clears
        // this hook so that the print dialog path runs.
        Report_Hooks::Show_Report = [this](QWidget *, Report_Request &r) { reports << r; };
        Report_Hooks::Record_Picker = nullptr;
        Show_Seams::Chart = nullptr;
        Show_Seams::SMS_Group = nullptr;
    }

    // --- the engine ----------------------------------------------------------------------

    void numberLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("numbers");
        QTest::newRow("plain") << "25,26,68" << true << "25 26 68";
        // Persian digits and surrounding blanks are accepted, so " ۲۵ , 26 " reads as 25 and 26.
        QTest::newRow("blanks and Persian digits") << " ۲۵ , 26 " << true << "25 26";
        QTest::newRow("one") << "7" << true << "7";
        QTest::newRow("a word") << "25,abc" << false << "";
        QTest::newRow("empty") << "" << false << "";
        // A single empty item refuses the whole list rather than being skipped.
        QTest::newRow("empty item") << "25,,26" << false << "";
        // Text that would close a parenthesis and add SQL is not a number list, so it is refused.
        QTest::newRow("sql") << "1) OR (1=1" << false << "";
        QTest::newRow("several lines") << "25,\n26" << true << "25 26";
    }
    void numberLists()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, numbers);
        QList<qint64> got;
        // The numbers are only compared when parsing succeeds; on failure, nothing is said here
        // about the contents of got.
        QCOMPARE(Filter_Number_List(text, &got), ok);
        if (ok) {
            QStringList s;
            for (qint64 n : got)
                s << QString::number(n);
            QCOMPARE(s.join(QLatin1Char(' ')), numbers);
        }
    }

    // Values become literals only through the checked conversions; a "?"
    // inside a quoted text of the template stays.
    void inlining()
    {
        // The placeholders are filled left to right: 5, then -2, then the text, quoted with its
        // single quote doubled. The fourth "?" sits inside the template's own quotes and is left
        // untouched.
        QCOMPARE(Filter_Inline(QStringLiteral("a Between ? AND ? And b like ? And c = '?'"),
                               {qlonglong(5), qlonglong(-2), QStringLiteral("%x'); DROP TABLE t; --%")}),
                 QStringLiteral("a Between 5 AND -2 And b like '%x''); DROP TABLE t; --%' And c = '?'"));
        // Only leading digits count, so "12ab" gives 12, empty text gives 0, and Persian digits
        // are read as ordinary numbers.
        QCOMPARE(Filter_Leading_Number(QStringLiteral("12ab")), 12);
        QCOMPARE(Filter_Leading_Number(QString()), 0);
        QCOMPARE(Filter_Leading_Number(QStringLiteral("۴۲")), 42);
        // A view name carrying other characters produces no DROP statement at all.
        QVERIFY(Filter_Drop_View_Sql(QStringLiteral("v; drop table x")).isEmpty());
    }

    // --- the box report --------------------------------------------------------------------

    // Nothing ticked: the current boxes with a street and a region; the
    // archive choice "all" adds the archived; the box without a street never.
    void defaultSelection()
    {
        // S_Data(0) only builds the station's view; reports stays empty at the end of this test.
        // The nonzero layouts used elsewhere also hand a request to the runner.
        Frm_S_G_Dorvik f;
        QVERIFY(f.S_Data(0));
        // Box 4 (archived) and box 5 (street missing) are absent.
        QCOMPARE(boxes(), QStringList({"1", "2", "3", "6"}));
        // the last emptying of any state, issued turns included
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT Max_Date || ' ' || Max_Price::bigint FROM V_tmp_Dorvik "
                                                     "WHERE Code_S = 1")).toString(),
                 QStringLiteral("1402/03/01 0"));

        // Cross-checks the view against a direct count of current boxes joined to their street and
        // region.
        QCOMPARE(boxes().size(),
                 scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_dorvik S JOIN e_dorvik.ad_koche K ON K.id_akx = S.id_akx "
                                       "JOIN e_dorvik.ad_mantaghe M ON M.id_am = K.id_am WHERE S.bgn = 1"))
                     .toInt());
        // Archive choice 0 adds box 4; choice 2 leaves box 4 alone.
        Filter_Choose(&f, 3, 0);
        QVERIFY(f.S_Data(0));
        QCOMPARE(boxes(), QStringList({"1", "2", "3", "4", "6"}));
        Filter_Choose(&f, 3, 2);
        QVERIFY(f.S_Data(0));
        QCOMPARE(boxes(), QStringList({"4"}));
        QVERIFY(reports.isEmpty());
    }

    // Each box's last emptying: a pending turn after a collection counts;
    // among emptyings of the same date the one recorded last; a box never
    // emptied has neither date nor amount.
    void lastEmptying()
    {
        // The scope guard removes box 6's added emptyings even when a check returns early, so
        // later tests see only the seed.
        QSqlQuery q(db->admin());
        const auto removeAdded = qScopeGuard([&] {
            q.exec(QStringLiteral("DELETE FROM e_dorvik.S_Takhlie WHERE Code_S = 6"));
        });
        // Box 6 gets two emptyings on 1402/02/02 (40000, then 90000) and an earlier one. The
        // expected result keeps 90000, the one inserted last on the latest date.
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO e_dorvik.S_Takhlie (Code_S, Price, Date_T, Code_ST, BGN, ID_Noe_T, Date_Sabt) "
                                       "VALUES (6, 40000, '1402/02/02', 4, 1, 1, ''), (6, 90000, '1402/02/02', 5, 1, 1, ''), "
                                       "(6, 20000, '1401/12/28', 4, 1, 1, '')")),
                 qPrintable(q.lastError().text()));
        Frm_S_G_Dorvik f;
        QVERIFY(f.S_Data(0));
        QStringList got;
        QSqlQuery v(Con_H.db()); // the station's views live on its own connection
        QVERIFY2(v.exec(QStringLiteral("SELECT Code_S || ':' || COALESCE(Max_Date, '-') || ':' || "
                                       "COALESCE(Max_Price::bigint::text, '-') FROM V_tmp_Dorvik ORDER BY Code_S")),
                 qPrintable(v.lastError().text()));
        while (v.next())
            got << v.value(0).toString();
        // Box 1's zero-amount turn on 1402/03/01 beats its earlier 50000 collection. Box 3 was
        // never emptied, so it shows "-" for both date and amount.
        QCOMPARE(got, QStringList({"1:1402/03/01:0", "2:1401/10/10:70000", "3:-:-", "6:1402/02/02:90000"}));
    }

    // Rows, one at a time and together: what each selects.
    void rows_data()
    {
        // Row indexes to tick; each is ticked before any text is typed.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("texts");   // TxT index=text
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("route list") << QList<int>{20} << QStringList{"11=25,26,68"} << QStringList{"1", "2", "3"};
        // Box 6's stored address contains a single quote, and typing it still matches without a
        // database error.
        QTest::newRow("quote in the address") << QList<int>{19} << QStringList{"10=ي'ق"} << QStringList{"6"};
        // The typed text ends in a different yeh letter from the one stored in box 2's address,
        // yet box 2 is found.
        QTest::newRow("address, either yeh") << QList<int>{19} << QStringList{"10=روبروی"} << QStringList{"2"};
        QTest::newRow("text range 5..10") << QList<int>{11} << QStringList{"4=5", "5=10"} << QStringList{};
        QTest::newRow("number range, empty to") << QList<int>{10} << QStringList{"2=1"} << QStringList{};
        // With today fixed at 1402/05/07, box 1 (born on 02/10) and box 6 (05/07, today itself)
        // are in; box 2 (11/05) and box 3 (12/31) are out.
        QTest::newRow("birthday to today") << QList<int>{21} << QStringList{} << QStringList{"1", "6"};
        // Routes 26 and 68 alone would give boxes 2 and 3, but neither passes the birthday row, so
        // ticked rows combine as all-must-hold.
        QTest::newRow("route list and birthday") << QList<int>{20, 21} << QStringList{"11=26,68"} << QStringList{};
    }
    void rows()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        Frm_S_G_Dorvik f;
        for (int r : ticked)
            Filter_Tick(&f, r);
        for (const QString &t : texts)
            Filter_Type(&f, t.section(QLatin1Char('='), 0, 0).toInt(), t.section(QLatin1Char('='), 1));
        QVERIFY(f.S_Data(0));
        QCOMPARE(boxes(), expected);
        // No database error window appeared while the view was built.
        QCOMPARE(errorWindows, 0);
    }

    // A bound typed with a day its month lacks stays as typed, and nothing
    // refuses it: compared as text, the 31st of the eleventh month reaches
    // to the month's end (box 2's birthday on the 5th is in; a bound
    // repaired to the 1st would leave it out).
    void typedDayBounds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<bool>("box2");
        QTest::newRow("the 31st of month 11") << "13701131" << "1370/11/31" << true;
        QTest::newRow("the 30th of month 12, a common year") << "13701230" << "1370/12/30" << true;
        QTest::newRow("the 1st of month 11") << "13701101" << "1370/11/01" << false;
    }
    // The digits are typed as real key presses into the "to" date of row 8, and Tab leaves the
    // field so it shows its formatted text. Box 2 was born on 1370/11/05, which is at or below
    // "1370/11/31" as text but above "1370/11/01".
    void typedDayBounds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, bound);
        QFETCH(bool, box2);
        Frm_S_G_Dorvik f;
        // The window must be shown and active for the key clicks to reach the focused field.
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Filter_Tick(&f, 8);
        auto *to = Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 5);
        to->TxT(0)->setFocus(Qt::TabFocusReason);
        to->TxT(0)->selectAll();
        // Only ASCII digits are typed, so toLatin1 keeps each character.
        for (QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(to->Text(), bound);
        QVERIFY(f.S_Data(0));
        // No prompt means the impossible day was accepted rather than refused.
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(boxes().contains(QStringLiteral("2")), box2);
        QVERIFY(boxes().contains(QStringLiteral("1")));
    }

    // A route list that is not a list of numbers is refused with a message:
    // no view is made, nothing opens, and the window goes on working.
    void badRouteList()
    {
        // Each bad value must make S_Data(1) fail with exactly one prompt that shows the expected
        // format. The messages are cleared per value so each one is counted alone.
        Frm_S_G_Dorvik f;
        QVERIFY(f.S_Data(0));
        Filter_Tick(&f, 20);
        for (const QString &bad : {QStringLiteral("25,abc"), QString(), QStringLiteral("1);drop view x;--")}) {
            msgs.clear();
            Filter_Type(&f, 11, bad);
            QVERIFY(!f.S_Data(1));
            QCOMPARE(msgs.prompts.size(), 1);
            QVERIFY(msgs.prompts.first().contains(QStringLiteral("25,26,68")));
        }
        QVERIFY(reports.isEmpty());
        QCOMPARE(errorWindows, 0);
        // A valid route after the refusals still builds the view and hands over one report, which
        // shows the window keeps working after an error.
        Filter_Type(&f, 11, QStringLiteral("68"));
        QVERIFY(f.S_Data(1));
        QCOMPARE(boxes(), QStringList({"3"}));
        QCOMPARE(reports.size(), 1);
    }

    // Unticking keeps the values and ignores them; every row ticked at
    // once, reversed ranges and impossible dates give no database error.
    void badInput()
    {
        // The route typed while row 20 was ticked then unticked is ignored, leaving the four
        // default boxes.
        Frm_S_G_Dorvik f;
        Filter_Type(&f, 11, QStringLiteral("25"));
        Filter_Tick(&f, 20);
        Filter_Tick(&f, 20, false);
        QVERIFY(f.S_Data(0));
        QCOMPARE(boxes().size(), 4);
        // Ticks every row from 0 to 21, then adds sixty copies of one letter, an impossible "from"
        // date and a "to" date before it. The result is no rows but no error, and the request
        // still goes out.
        for (int r = 0; r <= 21; ++r)
            Filter_Tick(&f, r);
        Filter_Type(&f, 10, QString(60, QChar(0x0627)));
        Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 0)->setText(QStringLiteral("1403/13/40"));
        Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 1)->setText(QStringLiteral("1300/01/01"));
        QVERIFY(f.S_Data(1));
        QCOMPARE(boxes(), QStringList());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(reports.size(), 1);
    }

    // The layouts: template, title, parameters, selection and sort fields.
    void layouts()
    {
        // Sort choice 8 is the address sort, used for every layout below. Each case's layout
        // number maps to combo index layout - 1.
        Frm_S_G_Dorvik f;
        Filter_Choose(&f, 0, 8);   // address
        struct Case { int layout; const char *templ; QString title; Report_Parameters params; };
        const Case cases[] = {
            {1, "S_Dorvik", QStringLiteral("گزارش صندوقها"), {}},
            {2, "S_Kartex", Company_Name, {{QStringLiteral("Matn"), Kartex}}},
            {4, "S_Dorvik3", QStringLiteral("گزارش پيگيري صندوقها"), {{QStringLiteral("SXM1"), SXM1}, {QStringLiteral("SX1"), QString()}}},
            {13, "S_Dorvik9", QStringLiteral("گزارش پيگيري صندوقها"), {{QStringLiteral("SXM1"), SXM1}, {QStringLiteral("SX1"), QString()}}},
        };
        for (const Case &c : cases) {
            reports.clear();
            Filter_Choose(&f, 1, c.layout - 1);
            f.cmdSelect_Click();
            QCOMPARE(reports.size(), 1);
            const Report_Request &r = reports.first();
            QCOMPARE(r.templateName, QString::fromLatin1(c.templ));
            QCOMPARE(r.title, c.title);
            QCOMPARE(r.parameters, c.params);
            // Every layout carries the same catch-all selection. The narrowing comes from the
            // station's view, as twoStations shows when two stations print different rows.
            QCOMPARE(r.selection, QStringLiteral(" {S_DORVIK.Code_S} > -1 "));
            // The address sort gives four fields and a trailing empty slot.
            QCOMPARE(r.sortFields, QStringList({"{AD_Mantaghe.Name_AM}", "{AD_Koche.Name_Ak}", "{S_DORVIK.P_ADD}",
                                                "{S_DORVIK.vPelak}", ""}));
            QVERIFY(!r.keepMargins);
        }
        // the custom caption's sort item
        QCOMPARE(Array_As<QComboBox>(&f, QStringLiteral("Combox"), 0)->count(), 14);
        Filter_Choose(&f, 0, 13);
        QCOMPARE(f.Sort_Fields().first(), QStringLiteral("{S_DORVIK.S_SM1}"));
        QCOMPARE(f.Panel()->Check(13)->text(), SXM1);
    }

    // The print dialog left with Cancel prints nothing.
    void cancelledPrint()
    {
        // With the hook cleared and Right_Report set, S_Data(1) goes to the print dialog.
        // otherWindow records each dialog's name and rejects it; Right_Report is reset at the end.
        Report_Hooks::Show_Report = nullptr;
        Right_Report = true;
        QStringList shown;
        otherWindow = [&shown](QDialog *d) {
            shown << d->objectName();
            d->reject();
        };
        Frm_S_G_Dorvik f;
        QVERIFY(f.S_Data(1));
        QCOMPARE(shown, QStringList({"frmPrint"}));
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(errorWindows, 0);
        Right_Report = false;
    }

    // The chart gets kind 3 and a filter over this station's view; the
    // SMS composer kind 12 without amounts over V_tmp_SMS_<n>.
    void chartAndSms()
    {
        // The seams capture the chart and SMS calls with their arguments instead of opening
        // windows.
        QList<std::pair<int, QString>> charts;
        QList<std::pair<int, bool>> sms;
        Show_Seams::Chart = [&](QWidget *, int kind, const QString &sql) { charts << std::pair{kind, sql}; };
        Show_Seams::SMS_Group = [&](QWidget *, qint32 kind, bool price) {
            sms << std::pair{int(kind), price};
        };
        Frm_S_G_Dorvik f;
        Filter_Tick(&f, 20);
        Filter_Type(&f, 11, QStringLiteral("25,26"));
        f.cmdChart_Click();
        QCOMPARE(charts.size(), 1);
        QCOMPARE(charts[0].first, 3);
        QCOMPARE(charts[0].second, QStringLiteral(" And S_Dorvik.Code_S IN (Select Code_S From V_tmp_Dorvik_41)"));
        // The chart's filter is appended after "WHERE true" to a box/street query and selects
        // boxes 1 and 2. Box 5, also on route 25, has no street and drops out of the inner join.
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT count(*) FROM S_Dorvik INNER JOIN AD_Koche ON "
                                                     "S_Dorvik.ID_AKx = AD_Koche.ID_AKx WHERE true")
                                          + charts[0].second)
                     .toInt(),
                 2);
        // The SMS view for station 41 holds the same two boxes.
        f.cmdSMS_Click();
        QCOMPARE(sms, (QList<std::pair<int, bool>>{{12, false}}));
        QCOMPARE(codes(QStringLiteral("V_tmp_SMS_41")), QStringList({"1", "2"}));
        // Onvan and the composed address come from the database: P_ADD equals what Get_Add returns
        // for street 1, address text and plate "7".
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT Name_S || '|' || Onvan || '|' || P_ADD FROM V_tmp_SMS_41 "
                                                     "WHERE Code_SS = 1")).toString(),
                 QStringLiteral("علي احمدي|جناب آقاي|") + MDL_Find_Data(Con_H, QStringLiteral("SELECT Get_Add(1, 'پلاك اول', '7')")).toString());
        QVERIFY(reports.isEmpty());
    }

    // A follow-on button rebuilds the station's view and opens its window.
    void followOn()
    {
        QStringList shown;
        // The box view is read at the moment the dialog opens, which proves the view was rebuilt
        // before the window was shown.
        otherWindow = [&](QDialog *d) {
            shown << d->objectName() + QLatin1Char(':') + boxes().join(QLatin1Char(','));
            d->reject();
        };
        Frm_S_G_Dorvik f;
        Filter_Tick(&f, 20);
        Filter_Type(&f, 11, QStringLiteral("68"));
        f.cmdReport_Click(0);
        QCOMPARE(shown, QStringList({"Frm_S_G_Takhlie:3"}));
        msgs.clear();
        // A route that is not a number stops the follow-on: no second window opens, and one prompt
        // appears.
        Filter_Type(&f, 11, QStringLiteral("x"));
        f.cmdReport_Click(0);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(msgs.prompts.size(), 1);
    }

    // Two workstations, each on its own connection with its own filter,
    // print at the same time: each report reads its own selection.
    void twoStations()
    {
        // Clones the station connection under a second name and sets its search path. The block
        // ends the local handle before the later removeDatabase call.
        const QString other = QStringLiteral("Con_H_station_b");
        {
            QSqlDatabase b = QSqlDatabase::cloneDatabase(Con_H.db(), other);
            QVERIFY(b.open());
            QSqlQuery(b).exec(QStringLiteral("SET search_path TO e_dorvik, public"));
        }
        const QString home = Con_H.name;
        // Pointing Con_H at a connection and setting ID_Sys makes the window build that station's
        // view there. The name is restored right after the request is recorded.
        auto station = [&](const QString &conn, long id, const QString &routes) {
            Con_H.name = conn;
            ID_Sys = id;
            Frm_S_G_Dorvik f;
            Filter_Tick(&f, 20);
            Filter_Type(&f, 11, routes);
            QVERIFY(f.S_Data(1));
            Con_H.name = home;
        };
        // Both requests are recorded before either is read, so the two views exist side by side.
        station(home, 11, QStringLiteral("25"));
        station(other, 12, QStringLiteral("26,68"));
        QCOMPARE(reports.size(), 2);
        // Station b's rows and PDF are read with Con_H pointed at b's connection, and station a's
        // with the home connection.
        Con_H.name = other;
        const QStringList b = rowsOf(reports[1]);
        QVERIFY(!pdfOf(reports[1], QStringLiteral("station_b")).isEmpty());
        Con_H.name = home;
        // Route 25 gives only box 1, since box 5 lacks a street; routes 26 and 68 give boxes 2 and
        // 3.
        QCOMPARE(rowsOf(reports[0]), QStringList({"1"}));
        QCOMPARE(b, QStringList({"2", "3"}));
        QSqlDatabase::removeDatabase(other);
    }

    // Every template of the two windows runs and prints.
    void everyTemplateRenders()
    {
        // The archive choice "all" gives five boxes (1, 2, 3, 4, 6), which is why each rendered
        // run must report five rows.
        Frm_S_G_Dorvik boxes;
        Filter_Choose(&boxes, 3, 0);
        for (int layout = 1; layout <= 13; ++layout) {
            reports.clear();
            QVERIFY(boxes.S_Data(layout));
            QCOMPARE(reports.size(), 1);
            const QString text = pdfOf(reports[0], reports[0].templateName);
            // A PDF with no text fails the test and shows the collected error texts.
            QVERIFY2(!text.isEmpty(), qPrintable(reports[0].templateName + QLatin1Char(' ') + errorTexts.join(QLatin1Char('\n'))));
            QVERIFY2(CRP.Pages > 0, qPrintable(reports[0].templateName));
            QCOMPARE(CRP.Rows, 5);
            // the texts joined from several fields survive a missing field
            const QHash<QString, QList<int>> joined = {{QStringLiteral("S_Dorvik"), {1, 3}},
                                                       {QStringLiteral("S_Kartex"), {1, 2}},
                                                       {QStringLiteral("S_Pakat"), {0, 1}}};
            // For the listed templates, the given columns of every prepared row must be non-blank,
            // even for box 3, whose family name is NULL.
            for (int column : joined.value(reports[0].templateName)) {
                Report_Run run;
                long number = 0;
                QString error;
                QVERIFY(Report_Prepare(run, reports[0], &number, &error));
                for (const Report_Row &row : run.rows)
                    QVERIFY2(!row.cells.value(column).trimmed().isEmpty(), qPrintable(reports[0].templateName));
            }
        }
        // Both coin layouts must print the two signer names and the active user set in init.
        Frm_S_G_Pol coins;
        for (int layout = 0; layout <= 1; ++layout) {
            reports.clear();
            QVERIFY(coins.S_Data(layout));
            const QString text = pdfOf(reports[0], reports[0].templateName);
            QVERIFY2(!text.isEmpty(), qPrintable(reports[0].templateName + errorTexts.join(QLatin1Char('\n'))));
            for (const QString &s : {Emza1, Emza2, Name_U_Active})
                QVERIFY2(text.contains(s), qPrintable(reports[0].templateName + QLatin1Char(' ') + s));
        }
        QCOMPARE(errorWindows, 0);
    }


    // --- the coin voucher report ------------------------------------------------------------

    void coins_data()
    {
        // Each row gives the ticked rows, the "index=text" pairs, the operation-kind choice and
        // the expected "code:total" list.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("kind");        // the operation-kind choice
        QTest::addColumn<QStringList>("expected");
        // Voucher 4 has no detail rows and is absent even with nothing ticked. Voucher 3, though
        // archived, is present.
        QTest::newRow("nothing ticked") << QList<int>{} << QStringList{} << 0 << QStringList{"1:12000", "2:3000", "3:50000"};
        // Kind choice 0 keeps vouchers 2 and 3, choice 1 keeps voucher 1.
        QTest::newRow("exit, the first choice") << QList<int>{5} << QStringList{} << 0 << QStringList{"2:3000", "3:50000"};
        QTest::newRow("entry") << QList<int>{5} << QStringList{} << 1 << QStringList{"1:12000"};
        // A total between 3000 and 12000 includes both ends (vouchers 2 and 1) and leaves out
        // voucher 3's 50000.
        QTest::newRow("total") << QList<int>{1} << QStringList{"2=3000", "3=12000"} << 0 << QStringList{"1:12000", "2:3000"};
        QTest::newRow("number, empty to") << QList<int>{0} << QStringList{"0=1"} << 0 << QStringList{};
        QTest::newRow("date from 1391 to today") << QList<int>{2} << QStringList{} << 0
                                                 << QStringList{"1:12000", "2:3000", "3:50000"};
    }
    void coins()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, texts);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        Frm_S_G_Pol f;
        for (int r : ticked)
            Filter_Tick(&f, r);
        for (const QString &t : texts)
            Filter_Type(&f, t.section(QLatin1Char('='), 0, 0).toInt(), t.section(QLatin1Char('='), 1));
        Filter_Choose(&f, 2, kind);
        // S_Data(-1) builds V_tmp_Pol without handing over a report.
        QVERIFY(f.S_Data(-1));
        QCOMPARE(vouchers(), expected);
        QVERIFY(reports.isEmpty());
    }

    // The kind of coin narrows each voucher's total, and the total row
    // then applies to the narrowed total; vouchers without a collector
    // drop out once the collector row is ticked.
    void coinKindsAndCollectors()
    {
        // With coin kind 2 at both ends, voucher 1 narrows to 500×4 = 2000 and voucher 3 stays at
        // 500×100 = 50000. Voucher 2, which only has kind 1, drops out.
        Frm_S_G_Pol f;
        Filter_Tick(&f, 4);
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_Select"), 0), "z_ID", 2);
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_Select"), 1), "z_ID", 2);
        QVERIFY(f.S_Data(-1));
        QCOMPARE(vouchers(), QStringList({"1:2000", "3:50000"}));
        // The total range 1..2000 is checked against the narrowed totals, so voucher 3's 50000
        // fails it.
        Filter_Tick(&f, 1);
        Filter_Type(&f, 2, QStringLiteral("1"));
        Filter_Type(&f, 3, QStringLiteral("2000"));
        QVERIFY(f.S_Data(-1));
        QCOMPARE(vouchers(), QStringList({"1:2000"}));
        Filter_Tick(&f, 1, false);
        Filter_Tick(&f, 4, false);
        // A collector range of 0..9 keeps vouchers 1 (collector 4) and 3 (collector 5) with their
        // full totals. Voucher 2 has no collector and drops out.
        Filter_Tick(&f, 3);
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_SH"), 0), "z_ID", 0.0);
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_SH"), 1), "z_ID", 9.0);
        QVERIFY(f.S_Data(-1));
        QCOMPARE(vouchers(), QStringList({"1:12000", "3:50000"}));

        // the layouts: title, selection, sort and signatures
        Filter_Choose(&f, 0, 1);
        Filter_Choose(&f, 1, 1);
        f.cmdSelect_Click();
        QCOMPARE(reports.size(), 1);
        const Report_Request &r = reports.first();
        QCOMPARE(r.templateName, QStringLiteral("S_Pol_G"));
        QCOMPARE(r.title, QStringLiteral("گزارش ورود و خروج مسكوكات"));
        QCOMPARE(r.selection, QStringLiteral(" {V_tmp_Pol.BGN} > 0"));
        QCOMPARE(r.sortFields, QStringList({"{V_tmp_Pol.Date_SP}", "", "", ""}));
        QCOMPARE(r.parameters.value(QStringLiteral("Name_User")), Name_U_Active);
        QCOMPARE(r.parameters.value(QStringLiteral("Emza2")), Emza2);
    }

    // The rows' inputs follow their check box, and Enter walks the chain.
    void tickingAndEnter()
    {
        // The window is shown and active so that Enter really moves focus between widgets.
        Frm_S_G_Pol f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto *from = Array_As<QLineEdit>(&f, QStringLiteral("TxT"), 0);
        // Row 0's inputs are disabled until its check box is ticked and disabled again once it is
        // unticked.
        QVERIFY(!from->isEnabled());
        Filter_Tick(&f, 0);
        QVERIFY(from->isEnabled());
        QVERIFY(Array_Item(&f, QStringLiteral("SKnAz"), 0)->isEnabled());
        f.Panel()->Check(0)->setFocus();
        // Enter on a ticked check goes to its first input, then its second, then the next row's
        // check. On an unticked check, Enter skips straight to the following row.
        QTest::keyClick(f.Panel()->Check(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), from);
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Array_Item(&f, QStringLiteral("TxT"), 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.Panel()->Check(1));
        QTest::keyClick(f.Panel()->Check(1), Qt::Key_Return);   // unticked: the next row
        QCOMPARE(QApplication::focusWidget(), f.Panel()->Check(2));
        Filter_Tick(&f, 0, false);
        QVERIFY(!from->isEnabled());
    }
};

// QTEST_MAIN creates the QApplication the widget tests need and runs every private slot in order.
QTEST_MAIN(TestFilterReports)
#include "tst_filterreports.moc"
