// The emptyings report and the financial report against a real server,
// over the box report's selection: the views and what each row selects,
// the layouts handed to the runner, the notice form over the selection
// only, the chart and SMS hand-overs, failed and refused input, and every
// template rendered to PDF.
#include "controls/z_date.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "reports/chart_kinds.h"
#include "reports/filter_rows.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_maly.h"
#include "reports/frm_s_g_takhlie.h"
#include "reports/report_hooks.h"
#include "reports/reports_forms.h"
#include "support/dbfixture.h"
#include "support/filterinput.h"
#include "support/reportoutput.h"
#include "ui/form.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include "ui/show_seams.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtTest>

// Each slot runs against one database seeded once in initTestCase. init then points the report,
// chart and SMS hand-overs into the three lists, so every slot can check what would have been
// shown without opening a window.
class TestEmptyingReports : public QObject, DbFixture
{
    Q_OBJECT

    QList<Report_Request> reports;
    // One entry per chart hand-over: the chart kind and the SQL passed with it. The slots here
    // always see an empty SQL string.
    QList<std::pair<int, QString>> charts;
    // One entry per SMS group hand-over: the kind as an int and the price flag.
    QList<std::pair<int, bool>> sms;

    // Ticks the rows and types the texts ("TxT index=text").
    static void fill(QWidget *f, const QList<int> &ticked, const QStringList &texts)
    {
        // Rows are ticked before any text is typed, so each input belongs to a row that is already
        // on.
        for (int r : ticked)
            Filter_Tick(f, r);
        // Each text is split at its first '='. The left part is the TxT index and the rest is
        // typed as it stands, so "4=1x" types "1x" into TxT 4.
        for (const QString &t : texts)
            Filter_Type(f, t.section(QLatin1Char('='), 0, 0).toInt(), t.section(QLatin1Char('='), 1));
    }
    // The rows of a statement, each its columns joined by ":"; a refused
    // statement fails the test.
    QStringList rows(const QString &sql, std::source_location where = std::source_location::current())
    {
        // An empty list stands both for a statement with no rows and for a refused one; only the
        // recorded failure tells them apart.
        QStringList out;
        // Reads through Con_H rather than the admin connection that the seeds use.
        QSqlQuery q(Con_H.db());
        // The caller's source location is passed down, so a refused statement is reported where
        // rows() was called and not inside this helper.
        if (!Test_Exec(q, sql, where))
            return out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            // Dates contain '/' but never ':', so joined cells stay readable, for example
            // "12:1402/01/05".
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
    // The emptying numbers left in the emptyings view, in ascending order.
    QStringList emptyings() { return rows(QStringLiteral("SELECT ID_S_T FROM V_tmp_Takhlie ORDER BY ID_S_T")); }
    // Per row: box, count, sum, smallest, largest, average and latest date. Box 2's type-1
    // emptyings of 100, 200 and 300 give "2:3:600:100:300:200:1401/03/10".
    QStringList figures()
    {
        // The sums are cast to bigint so they compare as whole numbers. Date_Max is the second
        // sort key because one box can have one row per operation type.
        return rows(QStringLiteral("SELECT Code_S, C_Price, S_Price::bigint, N_Price::bigint, X_Price::bigint, A_Price::bigint, "
                                   "Date_Max FROM V_tmp_Maly ORDER BY Code_S, Date_Max"));
    }
    // The box report's selection of this station: every current box.
    static void selectBoxes(const QString &routes = QString())
    {
        // With no route given, nothing is ticked, so every current box is selected; the archived
        // box 4 stays out.
        Frm_S_G_Dorvik d;
        // A route ticks row 20 and types the route into TxT 11. "99" matches no box and so empties
        // every view built on the selection.
        if (!routes.isEmpty()) {
            Filter_Tick(&d, 20);
            Filter_Type(&d, 11, routes);
        }
        // S_Data(0) rebuilds the box view that the emptyings and financial views read from.
        QVERIFY(d.S_Data(0));
    }
    // The first cell of each row the runner would produce for the request.
    static QStringList rowsOf(const Report_Request &r) { return Report_First_Cells(r); }
    // A report into a PDF file (kept in CB_REPORT_PDF when set); its text.
    QString pdfOf(const Report_Request &r)
    {
        // Falls back to an "out" folder under the database folder when CB_REPORT_PDF is unset.
        const QString dir = qEnvironmentVariable("CB_REPORT_PDF", db->folder() + QStringLiteral("/out"));
        // mkpath also makes any missing parents and succeeds if the folder already exists.
        QDir().mkpath(dir);
        // The file is named after the template, so each run of a template overwrites that
        // template's earlier PDF.
        return Report_Pdf_Text(r, dir + QLatin1Char('/') + r.templateName + QStringLiteral(".pdf"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Starts the database with upgrade on and the same answer that init later restores before
        // every slot.
        QVERIFY(startDb({.answer = 6, .upgrade = true}));
        // The shipped templates are copied into the database folder, which pdfOf also uses as its
        // default output base.
        QVERIFY(Copy_Shipped_Templates(db->folder()));
        // Box 1: three emptyings, the second a pending turn. Box 2: three of
        // type 1 and two of type 2 by two collectors. Box 3: one negative
        // amount. Box 4 is archived, outside the box report's selection,
        // with a pending turn of its own.
        const QString seed = QStringLiteral(
            "SET search_path TO e_dorvik;"
            "INSERT INTO AD_Mantaghe VALUES (1, 'منطقه يك');"
            "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AKx, ID_AM) VALUES (1, 'خيابان اول', 1, 1);"
            "INSERT INTO S_Mantaghe VALUES (25, 'مسير 25'), (26, 'مسير 26');"
            "INSERT INTO S_Noe VALUES (1, 'فلزي') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;"
            "INSERT INTO S_Noe_M VALUES (1, 'منزل') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;"
            "INSERT INTO S_Tahsildar (Code_ST, Name_ST, BGN) VALUES (4, 'حسين كريمي', 1), (5, 'علي رضايي', 1);"
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, BGN, Jens, Mobile, Tel, Radif, "
            "ID_S_N, ID_S_NM, ID_S_Senf, ID_S_Maharat, Modat, Email, Father, Shift, ID_G_Groh, ID_K_Jazb, Code_SS) "
            "SELECT v.*, 1, 1, 1, 1, 1, '', '', 0, 1, 1, 0 FROM (VALUES"
            " (1, 25, 'علي', 'احمدي', 1, 'پلاك اول', '7', 1, 2, '09121111111', '0211', 3),"
            " (2, 26, 'زهرا', 'كريمي', 1, 'روبروي پارك', '12', 1, 1, '09122222222', NULL, 1),"
            " (3, 25, 'رضا', 'نوري', 1, '', '', 1, 2, NULL, NULL, 2),"
            " (4, 26, 'مريم', 'يزداني', 1, '', '', 2, 1, NULL, NULL, 4)) v;"
            "INSERT INTO S_Takhlie (ID_S_T, Code_S, Price, Date_T, Code_ST, BGN, ID_Noe_T, Ghabz, Date_Sabt, STMX1) VALUES"
            " (11, 1, 50000, '1402/01/05', 4, 1, 1, 501, '1402/01/06', '17'),"
            " (12, 1, 0, '1402/03/01', 4, 0, 1, 0, '1402/03/01', 'x9'),"
            " (13, 1, 20000, '1402/05/07', 5, 1, 2, 503, '1402/05/07', NULL),"
            " (21, 2, 100, '1401/01/10', 4, 1, 1, 601, '1401/01/10', NULL),"
            " (22, 2, 200, '1401/02/10', 4, 1, 1, 602, '1401/02/10', NULL),"
            " (23, 2, 300, '1401/03/10', 5, 1, 1, 603, '1401/03/10', NULL),"
            " (24, 2, 400, '1401/04/10', 5, 1, 2, 604, '1401/04/10', NULL),"
            " (25, 2, 500, '1401/05/10', 5, 1, 2, 605, '1401/05/10', NULL),"
            " (31, 3, -10, '1402/02/02', 4, 1, 1, 701, '1402/02/02', NULL),"
            " (32, 3, 100, '1402/02/03', 4, 1, 1, 702, '1402/02/03', NULL),"
            " (41, 4, 0, '1402/04/04', 4, 0, 1, 0, '1402/04/04', NULL)");
        // Seeding runs on the admin connection. The leading SET search_path is a session setting,
        // so it holds for every statement that follows on this connection.
        QSqlQuery q(db->admin());
        // Splitting on ';' means no seeded literal may contain a semicolon. The seed has no
        // trailing ';', so no empty statement is run.
        for (const QString &statement : seed.split(QLatin1Char(';')))
            QVERIFY2(q.exec(statement), qPrintable(statement + QLatin1Char(' ') + q.lastError().text()));
        // The filter forms are registered once for the whole run, after the data exists.
        Register_Report_Filter_Forms();
    }
    // Releases what startDb set up, after the last slot.
    void cleanupTestCase() { finishDb(); }

    // Runs before every slot, so globals one slot changes, such as the cleared STMX1 in
    // emptyingLayouts, do not carry into the next.
    void init()
    {
        clearRecords();
        // The same answer value that startDb was given.
        msgs.answer = 6;
        // openedByTheBoxReport sets a lambda that captures its local list by reference. Clearing
        // it here keeps later slots from calling into a finished slot's stack.
        otherWindow = nullptr;
        // The SMS views are read as V_tmp_SMS_43, named with this number.
        ID_Sys = 43;
        // Emptying 13 falls on this date, so a date row left as it opens selects just that
        // emptying. The financial selection's date range also ends here.
        Date_Today = QStringLiteral("1402/05/07");
        IS_Super = true;
        Company_Name = QStringLiteral("موسسه خيريه نمونه");
        // emptyingLayouts expects this text as row 7's caption and as the extra sort item.
        STMX1 = QStringLiteral("شماره پرونده");
        Emza1 = QStringLiteral("Signer-One");
        Emza2 = QStringLiteral("Signer-Two");
        // everyTemplateRenders looks for this name in the text of each PDF printed with
        // parameters.
        Name_U_Active = QStringLiteral("User-Seven");
        reports.clear();
        charts.clear();
        sms.clear();
        // Records the request instead of showing it, so a slot can compare its template,
        // selection, parameters and sort fields.
        Report_Hooks::Show_Report = [this](QWidget *, Report_Request &r) { reports << r; };
        Show_Seams::Chart = [this](QWidget *, int kind, const QString &sql) { charts << std::pair{kind, sql}; };
        Show_Seams::SMS_Group = [this](QWidget *, qint32 kind, bool price) { sms << std::pair{int(kind), price}; };
        // Every slot starts from the selection of all current boxes. failedAndEmpty drops this
        // view on purpose to see both forms fail.
        selectBoxes();
    }

    // --- the emptyings report ----------------------------------------------------------------

    // Nothing ticked: every emptying of the selected boxes, each with the
    // date of the box's emptying before it (none for the first).
    void emptyingsView()
    {
        // S_Data(99) builds the view but hands nothing to the runner, as the empty lists checked
        // at the end of this slot show.
        Frm_S_G_Takhlie f;
        QVERIFY(f.S_Data(99));
        // Box 1: emptying 11 has no earlier emptying, 12 gets 11's date and 13 gets 12's date.
        // Pending turn 12 is listed like any other.
        QCOMPARE(rows(QStringLiteral("SELECT ID_S_T, Last_Date FROM V_tmp_Takhlie WHERE Code_S = 1 ORDER BY ID_S_T")),
                 QStringList({"11:null", "12:1402/01/05", "13:1402/03/01"}));
        // 41 is missing because box 4 is archived. 31 is listed even though its amount is
        // negative.
        QCOMPARE(emptyings(), QStringList({"11", "12", "13", "21", "22", "23", "24", "25", "31", "32"}));
        // Every row's date is checked against the database function. IS DISTINCT FROM treats two
        // NULLs as equal, so a first emptying's missing date also counts as a match.
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM V_tmp_Takhlie "
                                     "WHERE Last_Date IS DISTINCT FROM FN_PreLast_Takhlie(Code_S, ID_S_T)")),
                 QStringList({"0"}));
        QVERIFY(reports.isEmpty() && charts.isEmpty() && sms.isEmpty());
        QCOMPARE(errorWindows, 0);
    }

    // The previous date on a route of its own: numbers out of date order,
    // equal dates, two boxes' numbers interleaved, an emptying numbered
    // below 0 (never listed, yet earlier than the box's first listed one),
    // a box's first emptying. Every emptying listed, all of them through a
    // ticked row, and some of them.
    void previousDates()
    {
        // Box 5 has numbers out of date order, two equal dates (52 and 53), one pending turn (53)
        // and emptying -5. Box 6's numbers lie among box 5's.
        const QString seed = QStringLiteral(
            "SET search_path TO e_dorvik;"
            "INSERT INTO S_Mantaghe VALUES (27, 'مسير 27');"
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, BGN, Jens, Mobile, Tel, Radif, "
            "ID_S_N, ID_S_NM, ID_S_Senf, ID_S_Maharat, Modat, Email, Father, Shift, ID_G_Groh, ID_K_Jazb, Code_SS) "
            "SELECT v.*, 1, 1, 1, 1, 1, '', '', 0, 1, 1, 0 FROM (VALUES"
            " (5, 27, 'حسن', 'صالحي', 1, '', '', 1, 2, NULL, NULL, 1),"
            " (6, 27, 'سارا', 'صالحي', 1, '', '', 1, 1, NULL, NULL, 2)) v;"
            "INSERT INTO S_Takhlie (ID_S_T, Code_S, Price, Date_T, Code_ST, BGN, ID_Noe_T, Ghabz, Date_Sabt) VALUES"
            " (-5, 5, 100, '1400/06/01', 4, 1, 1, 0, '1400/06/01'),"
            " (51, 5, 100, '1400/01/01', 4, 1, 1, 0, '1400/01/01'),"
            " (52, 5, 100, '1400/03/01', 4, 1, 1, 0, '1400/03/01'),"
            " (53, 5, 100, '1400/03/01', 4, 0, 1, 0, '1400/03/01'),"
            " (54, 6, 100, '1399/01/01', 4, 1, 1, 0, '1399/01/01'),"
            " (55, 5, 100, '1400/09/09', 4, 1, 1, 0, '1400/09/09'),"
            " (56, 5, 100, '1400/02/02', 4, 1, 1, 0, '1400/02/02'),"
            " (57, 6, 100, '1399/01/01', 4, 1, 1, 0, '1399/01/01'),"
            " (58, 6, 100, '1398/12/29', 4, 1, 1, 0, '1398/12/29')");
        QSqlQuery q(db->admin());
        // The guard removes the extra boxes, their emptyings and route 27 even when a QVERIFY
        // leaves the slot early, so later slots see only the shared seed.
        const auto unseed = qScopeGuard([&q] {
            q.exec(QStringLiteral("DELETE FROM e_dorvik.S_Takhlie WHERE Code_S IN (5, 6)"));
            q.exec(QStringLiteral("DELETE FROM e_dorvik.S_Dorvik WHERE Code_S IN (5, 6)"));
            q.exec(QStringLiteral("DELETE FROM e_dorvik.S_Mantaghe WHERE ID_S_M = 27"));
        });
        for (const QString &statement : seed.split(QLatin1Char(';')))
            QVERIFY2(q.exec(statement), qPrintable(statement + QLatin1Char(' ') + q.lastError().text()));
        // Only route 27 is selected, so the views hold boxes 5 and 6 alone.
        selectBoxes(QStringLiteral("27"));

        // The values follow the latest date among the same box's lower-numbered emptyings, -5
        // included. For 52 that is max(-5: 1400/06/01, 51: 1400/01/01) = 1400/06/01. For 56 it is
        // 55's 1400/09/09.
        const QStringList every{"51:1400/06/01", "52:1400/06/01", "53:1400/06/01", "54:null",
                                "55:1400/06/01", "56:1400/09/09", "57:1399/01/01", "58:1399/01/01"};
        const struct
        {
            QList<int> ticked;
            QStringList texts;
            QStringList expected;
        } cases[] = {
            {{}, {}, every},
            {{2}, {"4=0", "5=1000"}, every},
            {{0}, {"0=53", "1=56"}, {"53:1400/06/01", "54:null", "55:1400/06/01", "56:1400/09/09"}},
        };
        // Each case gets a fresh form, so ticks and texts from one case never reach the next.
        for (const auto &c : cases) {
            Frm_S_G_Takhlie f;
            fill(&f, c.ticked, c.texts);
            QVERIFY(f.S_Data(99));
            // Case three lists 53 to 56 only, yet their previous dates still come from the
            // filtered-out -5, 51 and 52. The date is taken over all of the box's emptyings, not
            // just the listed ones.
            QCOMPARE(rows(QStringLiteral("SELECT ID_S_T, Last_Date FROM V_tmp_Takhlie ORDER BY ID_S_T")), c.expected);
            QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM V_tmp_Takhlie "
                                         "WHERE Last_Date IS DISTINCT FROM FN_PreLast_Takhlie(Code_S, ID_S_T)")),
                     QStringList({"0"}));
        }
        QCOMPARE(errorWindows, 0);
    }

    void emptyingRows_data()
    {
        // Each row ticks filter rows, types TxT texts and gives the emptying numbers expected in
        // the view.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("texts");   // TxT index=text
        QTest::addColumn<QStringList>("expected");
        // Row 3 with its inputs as they open matches Date_Today, so only emptying 13 is listed.
        QTest::newRow("date row as it opens: today") << QList<int>{3} << QStringList{} << QStringList{"13"};
        // The range 200..20000 keeps 13 and 22 to 25, and drops 11 (50000), 12 (0), 21 (100) and
        // both of box 3's emptyings.
        QTest::newRow("amount") << QList<int>{2} << QStringList{"4=200", "5=20000"}
                                << QStringList{"13", "22", "23", "24", "25"};
        // Only the two 100s pass; 0 and 200 do not. That fits a range of 1 to 150, which is what
        // remains once the trailing letters are dropped.
        QTest::newRow("amount with letters") << QList<int>{2} << QStringList{"4=1x", "5=150abc"}
                                             << QStringList{"21", "32"};
        // A number range with an empty upper bound lets nothing through.
        QTest::newRow("number, empty to") << QList<int>{0} << QStringList{"0=1"} << QStringList{};
        // A reversed receipt range is not swapped, so nothing passes.
        QTest::newRow("receipt reversed") << QList<int>{1} << QStringList{"2=700", "3=500"} << QStringList{};
        // Both rows must hold. Numbers 12..30 and receipts 600..700 leave box 2's 21 to 25
        // (receipts 601 to 605). 12 and 13 are out on their receipts, 31 and 32 on their numbers.
        QTest::newRow("receipt and number") << QList<int>{0, 1} << QStringList{"0=12", "1=30", "2=600", "3=700"}
                                            << QStringList{"21", "22", "23", "24", "25"};
        // 11's custom value '17' falls within 1..20. 12's 'x9' and 13's NULL do not pass.
        QTest::newRow("custom field, numbers only") << QList<int>{7} << QStringList{"6=1", "7=20"} << QStringList{"11"};
    }
    void emptyingRows()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        Frm_S_G_Takhlie f;
        fill(&f, ticked, texts);
        // S_Data(0) builds the view and hands exactly one request to the runner.
        QVERIFY(f.S_Data(0));
        QCOMPARE(emptyings(), expected);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(errorWindows, 0);
    }

    // The pickers' rows: a collector range, and an operation type left
    // empty compares with 0.
    void emptyingPickers()
    {
        Frm_S_G_Takhlie f;
        // Row 4 is the collector range, set through both pickers. Collector 5 emptied 13, 23, 24
        // and 25.
        Filter_Tick(&f, 4);
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_SH"), 0), "z_ID", 5.0);
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_SH"), 1), "z_ID", 5.0);
        QVERIFY(f.S_Data(99));
        QCOMPARE(emptyings(), QStringList({"13", "23", "24", "25"}));
        // Row 5 is added on the same form with its pickers untouched; both read as 0, and no
        // emptying has type 0.
        Filter_Tick(&f, 5);
        QVERIFY(f.S_Data(99));
        QCOMPARE(emptyings(), QStringList());
        // The range becomes 0..1, which leaves collector 5's only type-1 emptying, 23.
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_Select"), 1), "z_ID", 1);
        QVERIFY(f.S_Data(99));
        QCOMPARE(emptyings(), QStringList({"23"}));
    }

    // The layouts: template, selection, parameters, margins; the notice
    // form reads the selection, so it prints the pending turns of the
    // selected boxes only.
    void emptyingLayouts()
    {
        Frm_S_G_Takhlie f;
        // Row 7's caption is the custom field's caption taken from STMX1.
        QCOMPARE(f.Panel()->Check(7)->text(), STMX1);
        // 18 sort items while a custom caption exists, 17 without one, as the end of this slot
        // shows.
        QCOMPARE(Array_As<QComboBox>(&f, QStringLiteral("Combox"), 0)->count(), 18);
        QCOMPARE(Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 2)->Text(), QStringLiteral("1386/01/01"));
        QCOMPARE(Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 3)->Text(), QStringLiteral("1386/01/01"));
        // Sort item 15 gives the four sortFields checked in the loop, the same for every layout.
        Filter_Choose(&f, 0, 15);
        const Report_Parameters signatures = {{QStringLiteral("Emza1"), Emza1},
                                              {QStringLiteral("Emza2"), Emza2},
                                              {QStringLiteral("Name_User"), Name_U_Active}};
        Report_Parameters custom = signatures;
        custom[QStringLiteral("STMX")] = STMX1;
        struct Case { const char *templ; QString selection; Report_Parameters params; bool keep; };
        // Indexed by layout. The selections are compared exactly, spaces included. Only the notice
        // form (layout 3) selects BGN = 0 and carries no parameters.
        const Case cases[] = {
            {"S_Takhlie", QStringLiteral(" {S_Takhlie.BGN} >= 0"), signatures, false},
            {"S_Takhlie2", QStringLiteral(" {S_Takhlie.BGN} >= 0"), signatures, false},
            {"S_Takhlie_Ghabz", QStringLiteral(" {S_Takhlie.BGN} >= 0"), signatures, true},
            {"S_Takhlie_NG", QStringLiteral("{S_Takhlie.BGN}= 0 "), {}, true},
            {"S_Takhlie_Filde", QStringLiteral(" {S_Takhlie.BGN} >= 0"), custom, false},
        };
        Report_Request notice;
        for (int layout = 0; layout < 5; ++layout) {
            reports.clear();
            Filter_Choose(&f, 1, layout);
            // cmdSelect_Click hands one request for the layout chosen in Combox 1.
            f.cmdSelect_Click();
            QCOMPARE(reports.size(), 1);
            const Report_Request &r = reports.first();
            QCOMPARE(r.templateName, QString::fromLatin1(cases[layout].templ));
            QCOMPARE(r.title, QStringLiteral("گزارش تخليه صندوقها"));
            QCOMPARE(r.selection, cases[layout].selection);
            QCOMPARE(r.parameters, cases[layout].params);
            QCOMPARE(r.keepMargins, cases[layout].keep);
            QCOMPARE(r.sortFields, QStringList({"{AD_Mantaghe.Name_AM}", "{AD_Koche.Name_Ak}", "{S_DORVIK.P_ADD}",
                                                "{S_DORVIK.Radif}"}));
            QCOMPARE(r.groupSortFields, QStringList({"", ""}));
            // The notice request is kept for the source and row checks after the loop.
            if (layout == 3)
                notice = r;
        }
        QCOMPARE(notice.source, QStringLiteral("V_tmp_Takhlie"));
        // Of the two pending turns, only 12 belongs to a selected box; 41 is on archived box 4.
        QCOMPARE(rowsOf(notice), QStringList({"12"}));   // box 4's pending turn is not selected
        Filter_Choose(&f, 0, 17);
        // Item 17 sorts on the custom field, and the rest of the four-entry list is left empty.
        QCOMPARE(f.Sort_Fields(), QStringList({"{S_Takhlie.STMX1}", "", "", ""}));

        // the receipts windows still read the table through the same template
        const Report_Request table{.templateName = QStringLiteral("S_Takhlie_NG"),
                                   .selection = QStringLiteral("{S_Takhlie.BGN}= 0 "),
                                   .sortFields = {QString()}};
        // Without a source the same template and selection read the whole table, so box 4's 41
        // appears next to 12.
        QCOMPARE(rowsOf(table), QStringList({"12", "41"}));
        QCOMPARE(errorWindows, 0);

        // with no custom caption the row has none and the sort list ends at item 16
        STMX1.clear();
        Frm_S_G_Takhlie plain;
        QCOMPARE(plain.Panel()->Check(7)->text(), QString());
        QCOMPARE(Array_As<QComboBox>(&plain, QStringLiteral("Combox"), 0)->count(), 17);
    }

    // SMS: one recipient per emptying, keyed by its number, with its
    // amount and date; the chart: kind 5 over the view.
    void emptyingSmsAndChart()
    {
        Frm_S_G_Takhlie f;
        // One hand-over: kind 12 with prices.
        f.cmdSMS_Click();
        QCOMPARE(sms, (QList<std::pair<int, bool>>{{12, true}}));
        // In this view Code_S holds the emptying number and Code_SS holds the box, so box 1 gives
        // three recipients, pending turn 12 at amount 0 among them.
        QCOMPARE(rows(QStringLiteral("SELECT Code_S, Code_SS, Price::bigint, Date_S, Name_S, Onvan FROM V_tmp_SMS_43 "
                                     "WHERE Code_SS = 1 ORDER BY Code_S")),
                 QStringList({"11:1:50000:1402/01/05:علي احمدي:جناب آقاي", "12:1:0:1402/03/01:علي احمدي:جناب آقاي",
                              "13:1:20000:1402/05/07:علي احمدي:جناب آقاي"}));
        // Chart kind 5 is handed over with an empty SQL string.
        f.cmdChart_Click();
        QCOMPARE(charts, (QList<std::pair<int, QString>>{{5, QString()}}));
        const Chart_Kind_Def kind = Chart_Kind_Find(5);
        // The grouping at index 4 of kind 5, run over the view, yields one row per collector: two
        // here.
        QCOMPARE(rows(Chart_Select_Sql(kind, kind.groupings[4], QString())).size(), 2);   // two collectors
        QVERIFY(reports.isEmpty());
        QCOMPARE(errorWindows, 0);
    }

    // Without the box view the emptyings view cannot be made: one error
    // message and nothing opens. A selection of no boxes gives empty views.
    void failedAndEmpty()
    {
        // Dropping the box report's view leaves both reports nothing to build on.
        MDL_Command_Recordset(Con_H, Filter_Drop_View_Sql(Frm_S_G_Dorvik::View_Name()), true);
        // Each of the four calls below fails whatever its argument and raises one error window,
        // four in all, and nothing is handed over.
        Frm_S_G_Takhlie t;
        QVERIFY(!t.S_Data(0));
        QVERIFY(!t.S_Data(-2));
        Frm_S_G_Maly m;
        QVERIFY(!m.S_Data(1));
        QVERIFY(!m.S_Data(-1));
        QCOMPARE(errorWindows, 4);
        QVERIFY(reports.isEmpty() && charts.isEmpty() && sms.isEmpty());

        // Only the error count is reset; t and m are reused once the box view is rebuilt.
        errorWindows = 0;
        // Route 99 matches no box, so the box view exists again but is empty.
        selectBoxes(QStringLiteral("99"));
        QVERIFY(t.S_Data(0));
        QVERIFY(m.S_Data(1));
        QCOMPARE(emptyings(), QStringList());
        QCOMPARE(figures(), QStringList());
        // Empty views still succeed and hand one request each to the runner.
        QCOMPARE(reports.size(), 2);
        QCOMPARE(errorWindows, 0);
    }

    // --- the financial report -----------------------------------------------------------------

    void finances_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        // Box 3 is missing because its group holds the -10 amount. Box 1's type-1 row counts the 0
        // of pending turn 12, so its smallest value is 0.
        const QStringList all{"1:2:50000:0:50000:25000:1402/03/01", "1:1:20000:20000:20000:20000:1402/05/07",
                              "2:3:600:100:300:200:1401/03/10", "2:2:900:400:500:450:1401/05/10"};
        QTest::newRow("nothing ticked") << QList<int>{} << QStringList{} << all;
        // Row 6 is the count range, TxT 10 to 11. Only box 2's type-1 group has three emptyings.
        QTest::newRow("count 3..5") << QList<int>{6} << QStringList{"10=3", "11=5"}
                                    << QStringList{"2:3:600:100:300:200:1401/03/10"};
        QTest::newRow("count 3..3") << QList<int>{6} << QStringList{"10=3", "11=3"}
                                    << QStringList{"2:3:600:100:300:200:1401/03/10"};
        QTest::newRow("count 2..2") << QList<int>{6} << QStringList{"10=2", "11=2"}
                                    << QStringList{"1:2:50000:0:50000:25000:1402/03/01", "2:2:900:400:500:450:1401/05/10"};
        QTest::newRow("count 4..5") << QList<int>{6} << QStringList{"10=4", "11=5"} << QStringList{};
        // Only amounts of 200..400 are summed. Box 2 type 1 keeps 22 and 23 (500, average 250) and
        // type 2 keeps 24 (400). Box 1 keeps none.
        QTest::newRow("amount narrows before summing")
            << QList<int>{1} << QStringList{"0=200", "1=400"}
            << QStringList{"2:2:500:200:300:250:1401/03/10", "2:1:400:400:400:400:1401/04/10"};
        // A total of 500..1000 and an average of 1..300 both hold only for box 2 type 1 (600,
        // average 200). Its type-2 row has an average of 450.
        QTest::newRow("total and average") << QList<int>{2, 5} << QStringList{"2=500", "3=1000", "8=1", "9=300"}
                                           << QStringList{"2:3:600:100:300:200:1401/03/10"};
        // A reversed range lets no group through.
        QTest::newRow("smallest, largest reversed") << QList<int>{3} << QStringList{"4=500", "5=100"} << QStringList{};
        // The date row as it opens restricts nothing.
        QTest::newRow("emptying date as it opens") << QList<int>{9} << QStringList{} << all;
    }
    // One row per box and operation type, the ranges on the figures
    // tested per row; a group with a negative amount is never listed.
    void finances()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        Frm_S_G_Maly f;
        fill(&f, ticked, texts);
        // S_Data(0) builds V_tmp_Maly for the figures check.
        QVERIFY(f.S_Data(0));
        QCOMPARE(figures(), expected);
        QCOMPARE(errorWindows, 0);
    }

    // The layouts; the work report prints the emptyings that the ticked
    // emptying rows let through, by emptying date first.
    void financeLayouts()
    {
        // The printed rows as "emptying date/emptying number". If preparation fails, the error
        // text is the single entry, so the comparison shows it.
        const auto printedOf = [](const Report_Request &r) {
            Report_Run run;
            long number = 0;
            QString error;
            if (!Report_Prepare(run, r, &number, &error))
                return QStringList{error};
            QStringList printed;
            for (const Report_Row &row : run.rows)
                printed << row.cells.value(0) + QLatin1Char('/') + row.cells.value(4);
            return printed;
        };
        Frm_S_G_Maly f;
        // Sort item 11 gives the ADD_S and Radif sortFields checked in the loop, except the work
        // report, which sorts by emptying date first.
        Filter_Choose(&f, 0, 11);
        struct Case { const char *templ; QString title; bool keep; };
        const Case cases[] = {{"S_Maly", QStringLiteral("گزارش مالي صندوقها"), false},
                              {"S_Report", QStringLiteral("گزارش كاركرد صندوق"), true},
                              {"S_MalyAdd", QStringLiteral("گزارش مالي صندوقها"), false},
                              {"S_MalyAdd2", QStringLiteral("گزارش مالي صندوقها"), false}};
        // Four layouts. Only the work report (layout 1) keeps margins and has its own title.
        for (int layout = 0; layout < 4; ++layout) {
            reports.clear();
            Filter_Choose(&f, 1, layout);
            f.cmdSelect_Click();
            QCOMPARE(reports.size(), 1);
            const Report_Request &r = reports.first();
            QCOMPARE(r.templateName, QString::fromLatin1(cases[layout].templ));
            QCOMPARE(r.title, cases[layout].title);
            QCOMPARE(r.keepMargins, cases[layout].keep);
            QCOMPARE(r.selection, QStringLiteral(" {V_tmp_Maly.Code_S} > 0 "));
            QCOMPARE(r.parameters, Report_Parameters());
            QCOMPARE(r.sortFields, QStringList({layout == 1 ? "{S_Takhlie.Date_T}" : "{V_tmp_Maly.ADD_S}",
                                                "{V_tmp_Maly.Radif}", ""}));
        }
        // Nothing ticked: a box with two operation types has two rows; the
        // work report still prints each of its emptyings once.
        Filter_Choose(&f, 1, 1);
        f.cmdSelect_Click();
        // Box 1 has type-1 and type-2 rows, yet 11, 12 and 13 are each printed once, all in date
        // order. Box 3 has no row, so 31 and 32 are not printed.
        QCOMPARE(printedOf(reports.last()),
                 QStringList({"1401/01/10/21", "1401/02/10/22", "1401/03/10/23", "1401/04/10/24", "1401/05/10/25",
                              "1402/01/05/11", "1402/03/01/12", "1402/05/07/13"}));

        reports.clear();
        Filter_Choose(&f, 0, 0);
        // Collector 4 only, amounts of 100..50000, and dates from 1401/01/01 to Date_Today.
        Filter_Tick(&f, 0);   // the collector range narrows the sums, not the printed rows
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_SH"), 0), "z_ID", 4.0);
        Ctl_Set(Array_Item(&f, QStringLiteral("Z_SH"), 1), "z_ID", 4.0);
        Filter_Tick(&f, 1);
        Filter_Type(&f, 0, QStringLiteral("100"));
        Filter_Type(&f, 1, QStringLiteral("50000"));
        Filter_Tick(&f, 9);
        Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 0)->setText(QStringLiteral("1401/01/01"));
        f.cmdSelect_Click();
        QCOMPARE(reports.size(), 1);
        // The amount and date rows are added to the selection; the collector range is not.
        QCOMPARE(reports[0].selection, QStringLiteral(" {V_tmp_Maly.Code_S} > 0  And {S_Takhlie.Price} In 100 To 50000 "
                                                      "And {S_Takhlie.Date_T} In '1401/01/01' To '1402/05/07'"));
        // Box 1 keeps 11 alone, since 12's 0 is below the amount range. Box 2 keeps 21 and 22. Box
        // 3 is listed now that the amount range leaves out its -10, which leaves 32.
        QCOMPARE(figures(), QStringList({"1:1:50000:50000:50000:50000:1402/01/05", "2:2:300:100:200:150:1401/02/10",
                                         "3:1:100:100:100:100:1402/02/03"}));
        // The type-2 rows of boxes 1 and 2 were not listed: their
        // emptyings are not printed either.
        QCOMPARE(printedOf(reports[0]), QStringList({"1401/01/10/21", "1401/02/10/22", "1401/03/10/23", "1402/01/05/11", "1402/02/03/32"}));
    }

    // Over all of the boxes' emptyings the figures come from the kept sums
    // (per box, operation type and collector); a row on single emptyings
    // makes them read the emptyings. Both give the same rows, columns and
    // types, in the report's form and the chart's.
    void financesFromTheSums_data()
    {
        // Each row: filter rows, texts, a collector and an operation type for both pickers, and
        // the report form's expected figures.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("collector");   // 0: the row's inputs left as they open
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing ticked") << QList<int>{} << QStringList{} << 0 << 0
                                        << QStringList{"1:2:50000:0:50000:25000:1402/03/01", "1:1:20000:20000:20000:20000:1402/05/07",
                                                       "2:3:600:100:300:200:1401/03/10", "2:2:900:400:500:450:1401/05/10"};
        // Collector 5: box 1's 13 (type 2), box 2's 23 (type 1), and 24 and 25 (type 2).
        QTest::newRow("collector 5") << QList<int>{0} << QStringList{} << 5 << 0
                                     << QStringList{"1:1:20000:20000:20000:20000:1402/05/07", "2:1:300:300:300:300:1401/03/10",
                                                    "2:2:900:400:500:450:1401/05/10"};
        QTest::newRow("operation type 2") << QList<int>{11} << QStringList{} << 0 << 2
                                          << QStringList{"1:1:20000:20000:20000:20000:1402/05/07", "2:2:900:400:500:450:1401/05/10"};
        // Box 3 has 31 and 32 by collector 4, but its -10 keeps the group out even from the sums.
        QTest::newRow("collector 4, at least two, a negative amount left out")
            << QList<int>{0, 6} << QStringList{"10=2", "11=5"} << 4 << 0
            << QStringList{"1:2:50000:0:50000:25000:1402/03/01", "2:2:300:100:200:150:1401/02/10"};
        // Total 600..900, smallest 100..400, largest 300..500 and average 200..450 all hold only
        // for box 2's two groups.
        QTest::newRow("total, smallest, largest and average")
            << QList<int>{2, 3, 4, 5} << QStringList{"2=600", "3=900", "4=100", "5=400", "6=300", "7=500", "8=200", "9=450"} << 0 << 0
            << QStringList{"2:3:600:100:300:200:1401/03/10", "2:2:900:400:500:450:1401/05/10"};
    }
    void financesFromTheSums()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, texts);
        QFETCH(int, collector);
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        Frm_S_G_Maly f;
        fill(&f, ticked, texts);
        // 0 leaves the pickers as they open.
        if (collector) {
            Ctl_Set(Array_Item(&f, QStringLiteral("Z_SH"), 0), "z_ID", double(collector));
            Ctl_Set(Array_Item(&f, QStringLiteral("Z_SH"), 1), "z_ID", double(collector));
        }
        if (type) {
            Ctl_Set(Array_Item(&f, QStringLiteral("Z_Select"), 0), "z_ID", type);
            Ctl_Set(Array_Item(&f, QStringLiteral("Z_Select"), 1), "z_ID", type);
        }
        // Every column in a fixed order, so the view built from the sums and the one built from
        // the emptyings can be compared cell by cell.
        const QString whole = QStringLiteral("SELECT * FROM V_tmp_Maly ORDER BY Code_S, Date_Max, S_Price");
        // The name and declared type of each view column, in column order. to_regclass resolves
        // the view name by the search path.
        const QString types = QStringLiteral("SELECT attname || ' ' || format_type(atttypid, atttypmod) FROM pg_attribute "
                                             "WHERE attrelid = to_regclass('V_tmp_Maly') AND attnum > 0 ORDER BY attnum");
        QStringList summed[2], read[2], summedTypes[2], readTypes[2];
        // Form 0 is the report's form through S_Data(0) and form 1 the chart's through S_Data(-1).
        // Both are built from the same ticked rows.
        for (int form : {0, 1}) {
            QVERIFY(f.S_Data(form == 0 ? 0 : -1));
            // Only the report's form is checked against the expected figures.
            if (form == 0)
                QCOMPARE(figures(), expected);
            // pg_get_viewdef prints the folded, lower-case name, so the view must read
            // s_takhlie_sum here.
            QVERIFY(rows(QStringLiteral("SELECT pg_get_viewdef(to_regclass('V_tmp_Maly'))")).value(0).contains(QLatin1String("s_takhlie_sum")));
            summed[form] = rows(whole);
            summedTypes[form] = rows(types);
        }
        // the emptying date as the row opens lets every emptying through
        Filter_Tick(&f, 9);
        for (int form : {0, 1}) {
            QVERIFY(f.S_Data(form == 0 ? 0 : -1));
            QVERIFY(!rows(QStringLiteral("SELECT pg_get_viewdef(to_regclass('V_tmp_Maly'))")).value(0).contains(QLatin1String("s_takhlie_sum")));
            read[form] = rows(whole);
            readTypes[form] = rows(types);
            // Both sources must give the same rows and the same column types, per form.
            QCOMPARE(summed[form], read[form]);
            QCOMPARE(summedTypes[form], readTypes[form]);
        }
        // If the view were missing, to_regclass would give no rows and the comparisons would pass
        // with both sides empty.
        QVERIFY(!summedTypes[0].isEmpty() && !summedTypes[1].isEmpty());
        QCOMPARE(errorWindows, 0);
    }

    // The chart form: per box and collector, so a box emptied by two
    // collectors is counted once for each; SMS: one recipient per box and
    // operation type.
    void financeChartAndSms()
    {
        Frm_S_G_Maly f;
        f.cmdChart_Click();
        // Chart kind 7 is handed over with an empty SQL string.
        QCOMPARE(charts, (QList<std::pair<int, QString>>{{7, QString()}}));
        // The operation types are merged per collector. Box 2's collector 5 sums 300 + 400 + 500 =
        // 1200 over three emptyings. Box 3 is missing because of its -10.
        QCOMPARE(rows(QStringLiteral("SELECT Code_S, Code_ST, C_Price, S_Price::bigint FROM V_tmp_Maly ORDER BY 1, 2")),
                 QStringList({"1:4:2:50000", "1:5:1:20000", "2:4:2:300", "2:5:3:1200"}));
        const Chart_Kind_Def kind = Chart_Kind_Find(7);
        // At grouping index 4 each of the two collectors gets one row, having emptied two boxes
        // each.
        QCOMPARE(rows(Chart_Select_Sql(kind, kind.groupings[4], QString())),   // by collector
                 QStringList({"حسين كريمي:2:2:", "علي رضايي:2:2:"}));

        f.cmdSMS_Click();
        // One hand-over: kind 12 with prices.
        QCOMPARE(sms, (QList<std::pair<int, bool>>{{12, true}}));
        // One recipient per box and operation type, each carrying its sum and latest date. Box 1's
        // type 1 gives 50000 on 1402/03/01, the date of pending turn 12.
        QCOMPARE(rows(QStringLiteral("SELECT Code_S, Code_SS, Price::bigint, Date_S, P_ADD IS NOT NULL FROM V_tmp_SMS_43 "
                                     "ORDER BY Code_S, Price")),
                 QStringList({"1:1:20000:1402/05/07:true", "1:1:50000:1402/03/01:true", "2:2:600:1401/03/10:true",
                              "2:2:900:1401/05/10:true"}));
        QVERIFY(reports.isEmpty());
        QCOMPARE(errorWindows, 0);
    }

    // The box report's follow-on buttons open the two windows over its selection.
    void openedByTheBoxReport()
    {
        QStringList shown;
        // Receives each window the box report opens, records its name, builds the financial views
        // for the figures check, then rejects it so the click returns.
        otherWindow = [&](QDialog *d) {
            shown << d->objectName();
            if (auto *m = qobject_cast<Frm_S_G_Maly *>(d))
                m->S_Data(0);
            d->reject();
        };
        Frm_S_G_Dorvik d;
        // Route 26 holds boxes 2 and 4, and box 4 is archived, so only box 2 reaches the follow-on
        // windows.
        Filter_Tick(&d, 20);
        Filter_Type(&d, 11, QStringLiteral("26"));
        // Argument 0 opens the emptyings window and argument 2 the financial one.
        d.cmdReport_Click(0);
        d.cmdReport_Click(2);
        QCOMPARE(shown, QStringList({"Frm_S_G_Takhlie", "Frm_S_G_Maly"}));
        // Only box 2's two groups appear, proving the financial window read the box report's
        // selection.
        QCOMPARE(figures(), QStringList({"2:3:600:100:300:200:1401/03/10", "2:2:900:400:500:450:1401/05/10"}));
    }

    // Enter from the last row goes to the sort choice, then to the layout
    // choice (the financial report: straight to تائيد) and to تائيد.
    void enterChain()
    {
        Frm_S_G_Takhlie t;
        Frm_S_G_Maly m;
        // Both forms go through the same Enter chain, one at a time.
        for (Form_Base *f : {static_cast<Form_Base *>(&t), static_cast<Form_Base *>(&m)}) {
            f->show();
            // Focus checks need the form to be the active window.
            QVERIFY(QTest::qWaitForWindowActive(f));
            QWidget *sort = f->Item(QStringLiteral("Combox"), 0);
            // The last filter row's check box is row 7 in the emptyings report and row 11 in the
            // financial one.
            QWidget *last = f == &t ? t.Panel()->Check(7) : m.Panel()->Check(11);
            last->setFocus();
            QTest::keyClick(last, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), sort);
            QTest::keyClick(sort, Qt::Key_Return);
            // Only the emptyings report stops at the layout choice, Combox 1.
            if (f == &t) {
                QCOMPARE(QApplication::focusWidget(), f->Item(QStringLiteral("Combox"), 1));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(QApplication::focusWidget(), f->Button(QStringLiteral("cmdSelect")));
            // Hidden so the other form can become the active window.
            f->hide();
        }
        // the emptyings report: from the second registration date and from
        // the custom field's second input to the sort choice
        t.show();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        // Ticking rows 6 and 7 turns on the second registration date and the custom field's
        // inputs.
        for (int row : {6, 7})
            Filter_Tick(&t, row);
        // Emitting KeyLost stands in for leaving the date input. Focus may land on a child of the
        // next date control, so either is accepted.
        emit Array_As<Z_Date>(&t, QStringLiteral("Z_Date"), 2)->KeyLost();
        QWidget *to = t.Item(QStringLiteral("Z_Date"), 3);
        QVERIFY(to->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == to);
        emit Array_As<Z_Date>(&t, QStringLiteral("Z_Date"), 3)->KeyLost();
        QCOMPARE(QApplication::focusWidget(), t.Item(QStringLiteral("Combox"), 0));
        QWidget *custom = t.Item(QStringLiteral("TxT"), 7);
        custom->setFocus();
        // Return in the custom field's second input goes straight to the sort choice.
        QTest::keyClick(custom, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), t.Item(QStringLiteral("Combox"), 0));
        // Moving through the chain never hands over a report.
        QVERIFY(reports.isEmpty());
    }

    // Every template runs and prints.
    void everyTemplateRenders()
    {
        Frm_S_G_Takhlie t;
        Frm_S_G_Maly m;
        // Layouts 0 to 4 are the emptyings report's S_Data(0..4), and 5 to 8 are the financial
        // report's S_Data(1..4).
        for (int layout = 0; layout < 9; ++layout) {
            reports.clear();
            QVERIFY(layout < 5 ? t.S_Data(layout) : m.S_Data(layout - 4));
            QCOMPARE(reports.size(), 1);
            const QString text = pdfOf(reports[0]);
            // An empty text fails, naming the template and listing every recorded error text.
            QVERIFY2(!text.isEmpty(), qPrintable(reports[0].templateName + QLatin1Char(' ') + errorTexts.join(QLatin1Char('\n'))));
            // CRP.Rows must be positive, so a template that renders no rows fails even though its
            // PDF exists.
            QVERIFY2(CRP.Rows > 0, qPrintable(reports[0].templateName));
            // Templates printed with parameters must show the active user's name somewhere in
            // their text.
            if (!reports[0].parameters.isEmpty())
                QVERIFY2(text.contains(Name_U_Active), qPrintable(reports[0].templateName));
        }
        QCOMPARE(errorWindows, 0);
    }
};

// QTEST_MAIN creates the application the forms and focus checks need, then runs the slots in
// order.
QTEST_MAIN(TestEmptyingReports)
#include "tst_emptyingreports.moc"
