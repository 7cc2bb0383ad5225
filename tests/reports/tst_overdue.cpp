// The overdue-boxes report against a real server: which boxes its rows
// select from the box report's selection, the due and last emptying dates
// and largest amounts, its layouts, chart, SMS and emptying-turns
// hand-overs, the station's view around the turns window, a missing box
// view, and its five templates rendered to PDF.
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "controls/z_date.h"
#include "reports/chart_kinds.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_tnot.h"
#include "reports/report_hooks.h"
#include "support/dbfixture.h"
#include "support/filterinput.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include "ui/show_seams.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

class TestOverdue : public QObject, DbFixture
{
    Q_OBJECT

    QList<Report_Request> reports;

    // A column of a view (or query) by Code_S; a refused statement fails the test.
    static QStringList column(const QString &from, const QString &expr = QStringLiteral("Code_S"),
                              std::source_location where = std::source_location::current())
    {
        QSqlQuery q(Con_H.db());
        QStringList out;
        if (!Test_Exec(q, QStringLiteral("SELECT %1 FROM %2 ORDER BY Code_S").arg(expr, from), where))
            return out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static bool stationViewExists()
    {
        return MDL_Find_Data(Con_H, QStringLiteral("SELECT to_regclass('pg_temp.v_s_takhlie_not_41') IS NOT NULL")).toBool();
    }
    // The box report's selection of this station, as its follow-on button leaves it.
    static void selectBoxes(int archive = 1)
    {
        Frm_S_G_Dorvik boxes;
        Filter_Choose(&boxes, 3, archive);
        QVERIFY(boxes.S_Data(0));
    }

    // The text of a PDF file, or of one of its pages.
    static QString pdfText(const QString &pdf, int page = 0)
    {
        QStringList args{QStringLiteral("-layout")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .upgrade = true}));
        const QString source = qEnvironmentVariable("CB_SOURCE_DIR");
        QDir().mkpath(db->folder() + QStringLiteral("/Report"));
        for (const QString &f : QDir(source + QStringLiteral("/Report")).entryList({QStringLiteral("*.rep")})) {
            QFile::remove(db->folder() + QStringLiteral("/Report/") + f);
            QVERIFY(QFile::copy(source + QStringLiteral("/Report/") + f, db->folder() + QStringLiteral("/Report/") + f));
        }
        // Box 1: emptied, then a pending turn (the latest date); box 2 emptied,
        // not due for a year; box 3 never emptied and no period (no due date);
        // box 4 archived; box 6 never emptied, due since 1402/04/01.
        QVERIFY(db->exec(QStringLiteral(
            "SET search_path TO e_dorvik;"
            "INSERT INTO AD_Mantaghe VALUES (1, 'منطقه يك'), (2, 'منطقه دو');"
            "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AKx, ID_AM) VALUES (1, 'خيابان اول', 1, 1), (1, 'كوچه دوم', 2, 2);"
            "INSERT INTO S_Mantaghe VALUES (25, 'مسير 25'), (26, 'مسير 26'), (30, 'مسير 30'), (68, 'مسير 68');"
            "INSERT INTO S_Noe VALUES (1, 'فلزي') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;"
            "INSERT INTO S_Noe_M VALUES (1, 'منزل') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;"
            "INSERT INTO S_Tahsildar (Code_ST, Name_ST, BGN) VALUES (4, 'حسين كريمي', 1);"
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, BGN, Jens, Mobile, Tel, Modat, Date_S,"
            " Radif, Matn, ID_S_N, ID_S_NM, Email, Father, Shift, ID_G_Groh, ID_K_Jazb, Code_SS) SELECT v.*, 1, 1, '', '', 0, 1, 1, 0"
            " FROM (VALUES"
            " (1, 25, 'علي', 'احمدي', 1, 'پلاك اول', '7', 1, 2, '09121111111', '0211', 1, '1400/01/01', 3, 'كنار در'),"
            " (2, 26, 'زهرا', 'كريمي', 2, 'روبروي پارك', '12', 1, 1, '09122222222', NULL, 12, '1400/01/01', 1, NULL),"
            " (3, 68, 'رضا', 'صالحي', 1, '', '', 1, 2, NULL, NULL, 13, '1400/01/01', 2, NULL),"
            " (4, 30, 'مريم', 'نوري', 1, '', '', 2, 1, NULL, NULL, 2, '1400/01/01', 4, NULL),"
            " (6, 25, 'كاظم', 'يزداني', 2, 'كوچه قديمي', '3', 1, 2, '09126666666', NULL, 3, '1402/01/01', 1, NULL)) v;"
            "INSERT INTO S_Takhlie (Code_S, Price, Date_T, Code_ST, BGN, ID_Noe_T, Date_Sabt) VALUES"
            " (1, 50000, '1402/01/05', 4, 1, 1, ''), (1, 0, '1402/03/01', 4, 0, 1, ''), (1, 20000, '1401/07/01', 4, 3, 1, ''),"
            " (2, 70000, '1401/10/10', 4, 1, 1, '');")));
    }
    void cleanupTestCase() { finishDb(); }

    void init()
    {
        clearRecords();
        msgs.answer = 6;
        otherWindow = nullptr;
        ID_Sys = 41;
        Date_Today = QStringLiteral("1402/05/07");
        IS_Super = true;
        Company_Name = QStringLiteral("موسسه خيريه نمونه");
        reports.clear();
        Report_Hooks::Show_Report = [this](QWidget *, Report_Request &r) { reports << r; };
        Show_Seams::Chart = nullptr;
        Show_Seams::SMS_Group = nullptr;
        selectBoxes();
    }

    // What the rows select, in both views alike; a pending turn counts as an
    // emptying, the due date counts collected emptyings only.
    void rows_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("dates");   // Z_Date index=date
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing ticked") << QList<int>{} << QStringList{} << QStringList{"1", "2", "3", "6"};
        QTest::newRow("never emptied") << QList<int>{2} << QStringList{} << QStringList{"3", "6"};
        QTest::newRow("never emptied and a last emptying") << QList<int>{0, 2} << QStringList{} << QStringList{};
        QTest::newRow("due by today") << QList<int>{1} << QStringList{} << QStringList{"1", "6"};
        QTest::newRow("last emptying, a pending turn's date")
            << QList<int>{0} << QStringList{"0=1402/02/01", "1=1402/04/01"} << QStringList{"1"};
        QTest::newRow("last emptying last year") << QList<int>{0} << QStringList{"0=1401/01/01", "1=1401/12/29"}
                                                 << QStringList{"2"};
        QTest::newRow("due, reversed range") << QList<int>{1} << QStringList{"2=1402/12/01", "3=1402/01/01"}
                                             << QStringList{};
        QTest::newRow("a quote in a date") << QList<int>{0} << QStringList{"0=1402/05/08'"} << QStringList{};
    }
    void rows()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, expected);
        Frm_S_G_TNot f;
        for (int r : ticked)
            Filter_Tick(&f, r);
        for (const QString &d : dates)
            Filter_Date(&f, d.section(QLatin1Char('='), 0, 0).toInt(), d.section(QLatin1Char('='), 1));
        QVERIFY(f.S_Data(99));
        QCOMPARE(column(QStringLiteral("V_S_Takhlie_Not")), expected);
        QCOMPARE(column(Frm_S_G_TNot::Station_View()), expected);
        QCOMPARE(errorWindows, 0);
        QVERIFY(reports.isEmpty());
    }

    // Each box's due date, last emptying date and largest amount; the
    // never-emptied row picks exactly the boxes without an emptying row.
    void dueDatesAndAmounts()
    {
        Frm_S_G_TNot f;
        QVERIFY(f.S_Data(99));
        const QString row = QStringLiteral("Code_S || ':' || coalesce(Date_Next, '-') || ':' || coalesce(Date_Max, '-') || ':' "
                                           "|| coalesce(Price_Sum::bigint::text, '-') || ':' || Onvan");
        QCOMPARE(column(QStringLiteral("V_S_Takhlie_Not"), row),
                 QStringList({"1:1402/02/05:1402/03/01:50000:جناب آقاي", "2:1402/10/10:1401/10/10:70000:سركار خانم",
                              "3:-:-:-:جناب آقاي", "6:1402/04/01:-:-:جناب آقاي"}));
        // the views' due dates, worked out for all boxes at once, are the one-box function's
        QCOMPARE(column(QStringLiteral("V_S_Takhlie_Not"), QStringLiteral("coalesce(Date_Next, '-')")),
                 column(QStringLiteral("V_S_Takhlie_Not"), QStringLiteral("coalesce(DateNext(Code_S), '-')")));
        // the station's view has the same rows without the amount
        {
            QSqlQuery q(Con_H.db());
            QVERIFY(!q.exec(QStringLiteral("SELECT Price_Sum FROM ") + Frm_S_G_TNot::Station_View()));
            QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("42703"));   // no such column
        }
        QCOMPARE(column(Frm_S_G_TNot::Station_View(), QStringLiteral("Date_Next || Date_Max")).value(0),
                 QStringLiteral("1402/02/051402/03/01"));

        Filter_Tick(&f, 2);
        QVERIFY(f.S_Data(99));
        QCOMPARE(column(QStringLiteral("V_S_Takhlie_Not")),
                 column(Frm_S_G_Dorvik::View_Name() + QStringLiteral(" S WHERE NOT EXISTS (SELECT 1 FROM S_Takhlie T "
                                                                      "WHERE T.Code_S = S.Code_S)")));
    }

    // The views' figures, and their types, are those worked out from the
    // emptyings directly; so are the box report's last date and amount.
    void figuresAsFromTheEmptyings()
    {
        Frm_S_G_TNot f;
        QVERIFY(f.S_Data(99));
        const QString probe = QStringLiteral("(Select %1 From S_Takhlie T Where T.Code_S = S.Code_S%2)");
        const QString direct =
            QStringLiteral("(Select S.Code_S, Date_Due(COALESCE(%1, S.Date_S), S.Modat) AS Date_Next, %2 AS Date_Max, %3 AS Price_Sum From ")
                .arg(probe.arg(QStringLiteral("max(T.Date_T)"), QStringLiteral(" And T.BGN > 0")),
                     probe.arg(QStringLiteral("max(T.Date_T)"), QString()), probe.arg(QStringLiteral("max(T.Price)"), QString()))
            + Frm_S_G_Dorvik::View_Name() + QStringLiteral(" S) X");
        const QString figures = QStringLiteral("Code_S || ':' || coalesce(Date_Next, '-') || ':' || coalesce(Date_Max, '-') || ':' "
                                               "|| coalesce(Price_Sum::text, '-') || ':' || pg_typeof(Date_Max) || ':' || "
                                               "pg_typeof(Price_Sum)");
        QCOMPARE(column(QStringLiteral("V_S_Takhlie_Not"), figures), column(direct, figures));
        QCOMPARE(column(QStringLiteral("V_S_Takhlie_Not"), QStringLiteral("pg_typeof(Date_Max)::text")).value(0), QStringLiteral("text"));

        const QString last = QStringLiteral("Code_S || ':' || coalesce(Max_Date, '-') || ':' || coalesce(Max_Price::text, '-')");
        QCOMPARE(column(QStringLiteral("V_tmp_Dorvik"), last),
                 column(QStringLiteral("(Select S.Code_S, L.Date_T AS Max_Date, L.Price AS Max_Price From ") + Frm_S_G_Dorvik::View_Name()
                            + QStringLiteral(" S LEFT JOIN LATERAL (Select T.Date_T, T.Price From S_Takhlie T Where T.Code_S = S.Code_S "
                                             "Order By T.Date_T Desc, T.ID_S_T Desc Limit 1) L ON true) X"),
                        last));
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT string_agg(format_type(atttypid, atttypmod), ',' ORDER BY attnum) "
                                                     "FROM pg_attribute WHERE attrelid = 'v_tmp_dorvik'::regclass "
                                                     "AND attname IN ('max_date', 'max_price')"))
                     .toString(),
                 QStringLiteral("character varying(10),numeric(19,4)"));
    }

    // The layouts: template, title, selection, sort fields; the archived
    // box is in the views and left out of every report.
    void layouts()
    {
        selectBoxes(0);
        Frm_S_G_TNot f;
        Filter_Choose(&f, 0, 10);   // address and row
        const char *templates[] = {"S_Takhlie_Not", "S_Takhlie_Not2", "S_Takhlie_Not3", "S_Takhlie_Not4", "S_Takhlie_Not_R"};
        for (int layout = 0; layout < 5; ++layout) {
            reports.clear();
            Filter_Choose(&f, 1, layout);
            f.cmdSelect_Click();
            QCOMPARE(reports.size(), 1);
            const Report_Request &r = reports.first();
            QCOMPARE(r.templateName, QString::fromLatin1(templates[layout]));
            QCOMPARE(r.title, layout == 4 ? QStringLiteral("ابلاغيه تخليه صندوق صدقات") : QStringLiteral("گزارش صندوقهاي تخليه نشده"));
            QCOMPARE(r.selection, QStringLiteral(" {V_S_Takhlie_Not.BGN} < 2 "));
            QCOMPARE(r.sortFields, QStringList({"{AD_Mantaghe.Name_AM}", "{AD_Koche.Name_Ak}", "{V_S_Takhlie_Not.P_ADD}",
                                                "{V_S_Takhlie_Not.VPelak}", "{V_S_Takhlie_Not.Radif}"}));
            QCOMPARE(r.groupSortFields, QStringList({QString(), QString()}));
            QVERIFY(r.parameters.isEmpty());
            QVERIFY(!r.keepMargins);
        }
        QCOMPARE(column(QStringLiteral("V_S_Takhlie_Not")), QStringList({"1", "2", "3", "4", "6"}));
        Filter_Choose(&f, 0, 5);
        QCOMPARE(f.Sort_Fields(), QStringList({"{V_S_Takhlie_Not.Date_Max}", "", "", "", ""}));
        QCOMPARE(Array_As<QComboBox>(&f, QStringLiteral("Combox"), 0)->count(), 13);
    }

    // Chart kind 6 with no filter text, its groupings running over this
    // station's view; the SMS composer kind 12 with amounts, its view
    // holding the largest amount and the last emptying date.
    void chartAndSms()
    {
        QList<std::pair<int, QString>> charts;
        QList<std::pair<int, bool>> sms;
        Show_Seams::Chart = [&](QWidget *, int kind, const QString &sql) { charts << std::pair{kind, sql}; };
        Show_Seams::SMS_Group = [&](QWidget *, qint32 kind, bool price) { sms << std::pair{int(kind), price}; };
        Frm_S_G_TNot f;
        Filter_Tick(&f, 1);
        f.cmdChart_Click();
        QCOMPARE(charts, (QList<std::pair<int, QString>>{{6, QString()}}));
        const Chart_Kind_Def kind = Chart_Kind_Find(6);
        for (const Chart_Grouping &g : kind.groupings) {
            QSqlQuery q(Con_H.db());
            QVERIFY2(q.exec(Chart_Select_Sql(kind, g, QString())), qPrintable(g.caption + q.lastError().text()));
        }
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT count(*) FROM ") + kind.source).toInt(), 2);

        f.cmdSMS_Click();
        QCOMPARE(sms, (QList<std::pair<int, bool>>{{12, true}}));
        QCOMPARE(column(QStringLiteral("V_tmp_SMS_41"), QStringLiteral("Code_SS || ':' || Name_S || ':' || Onvan || ':' || "
                                                                       "coalesce(Price::bigint::text, '-') || ':' || "
                                                                       "coalesce(Date_S, '-')")),
                 QStringList({"1:علي احمدي:جناب آقاي:50000:1402/03/01", "6:كاظم يزداني:جناب آقاي:-:-"}));
        QCOMPARE(column(QStringLiteral("V_tmp_SMS_41"), QStringLiteral("P_ADD")).value(0),
                 MDL_Find_Data(Con_H, QStringLiteral("SELECT Get_Add(1, 'پلاك اول', '7')")).toString());
        QVERIFY(reports.isEmpty());
    }

    // "تعيين تحصيلدار": the turns window gets the issue flag and reads the
    // station's view while it is open; afterwards the view is gone and a
    // report builds it again. Without a turns window only the view is made
    // and dropped.
    void turnsWindow()
    {
        QStringList seen;
        Unregister_Form(QStringLiteral("frm_S_Pr"));
        QVERIFY(Register_Form(QStringLiteral("frm_S_Pr"), [](QWidget *owner) {
            auto *d = new QDialog(owner);
            d->setObjectName(QStringLiteral("frm_S_Pr"));
            return d;
        }));
        otherWindow = [&seen](QDialog *d) {
            seen << d->objectName() + QLatin1Char(':') + d->property("IS_List_Takhlie").toString() + QLatin1Char(':')
                        + column(Frm_S_G_TNot::Station_View()).join(QLatin1Char(','));
            d->reject();
        };
        Right_Report = false;   // the turns window is shown without a right check
        Frm_S_G_TNot f;
        Filter_Tick(&f, 1);
        f.Button(QStringLiteral("cmdTakhlie"))->click();
        QCOMPARE(seen, QStringList({"frm_S_Pr:true:1,6"}));
        QVERIFY(!stationViewExists());
        QCOMPARE(msgs.prompts, QStringList());
        QVERIFY(f.S_Data(0));
        QVERIFY(stationViewExists());
        QCOMPARE(reports.size(), 1);

        Unregister_Form(QStringLiteral("frm_S_Pr"));
        f.Button(QStringLiteral("cmdTakhlie"))->click();
        QCOMPARE(seen.size(), 1);
        QVERIFY(!stationViewExists());
        QCOMPARE(errorWindows, 0);
    }

    // Without the box report's view nothing is built or opened; the
    // access layer reports it once, and the turns button still leaves no
    // station view behind.
    void missingBoxView()
    {
        int shown = 0;
        Unregister_Form(QStringLiteral("frm_S_Pr"));
        Register_Form(QStringLiteral("frm_S_Pr"), [](QWidget *owner) { return new QDialog(owner); });
        otherWindow = [&shown](QDialog *d) {
            ++shown;
            d->reject();
        };
        Frm_S_G_TNot f;
        QVERIFY(f.S_Data(99));
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("DROP VIEW pg_temp.") + Frm_S_G_Dorvik::View_Name() + QStringLiteral(" CASCADE"), true));
        QVERIFY(!f.S_Data(0));
        QCOMPARE(errorWindows, 1);
        QVERIFY(reports.isEmpty());
        f.Button(QStringLiteral("cmdTakhlie"))->click();
        QCOMPARE(shown, 0);
        QVERIFY(!stationViewExists());
        Unregister_Form(QStringLiteral("frm_S_Pr"));
    }

    // Every template renders to PDF with its rows; the notices follow the
    // chosen sort, one to a box, the archived box left out.
    void everyTemplateRenders()
    {
        selectBoxes(0);
        Frm_S_G_TNot f;
        Filter_Choose(&f, 0, 1);   // by surname
        const QString dir = db->folder() + QStringLiteral("/out");
        QDir().mkpath(dir);
        Current_Printer().name = Pdf_Printer_Name();
        for (int layout = 0; layout < 5; ++layout) {
            reports.clear();
            QVERIFY(f.S_Data(layout));
            Report_Request r = reports.value(0);
            const QString pdf = dir + QLatin1Char('/') + r.templateName + QStringLiteral(".pdf");
            QFile::remove(pdf);
            Hooks::FileDialog = [pdf](const QString &, const QString &, const QString &, bool) { return pdf; };
            r.direct = true;
            r.askPrint = false;
            Mdl_Report_Load(nullptr, r);
            Hooks::FileDialog = nullptr;
            QVERIFY2(QFile::exists(pdf), qPrintable(r.templateName + errorTexts.join(QLatin1Char('\n'))));
            QCOMPARE(CRP.Rows, 4);
            QVERIFY2(pdfText(pdf).contains(QStringLiteral("1402/04/01")), qPrintable(r.templateName));
            if (layout == 4) {
                Report_Run run;
                long number = 0;
                QString error;
                QVERIFY2(Report_Prepare(run, r, &number, &error), qPrintable(error));
                QStringList boxes;
                for (const Report_Row &row : run.rows)
                    boxes << row.groups.value(0);
                QCOMPARE(boxes, QStringList({"1", "3", "2", "6"}));   // احمدي، صالحي، كريمي، يزداني
                // no notice is split over two pages
                QVERIFY(CRP.Pages > 1);
                for (int page = 1; page <= CRP.Pages; ++page) {
                    const QString text = pdfText(pdf, page);
                    QCOMPARE(text.count(QStringLiteral("امضاء تحصيلدار")), text.count(QStringLiteral("كد صندوق")));
                }
            }
        }
        QCOMPARE(errorWindows, 0);
    }

    // Enter walks the rows, then the sort and layout choices.
    void enterChain()
    {
        Frm_S_G_TNot f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto check = [&](int i) { return f.Panel()->Check(i); };
        check(0)->setFocus();
        QTest::keyClick(check(0), Qt::Key_Return);   // unticked: the next row
        QCOMPARE(QApplication::focusWidget(), check(1));
        QTest::keyClick(check(1), Qt::Key_Return);   // unticked: past the flag row to the sort choice
        QCOMPARE(QApplication::focusWidget(), Array_Item(&f, QStringLiteral("Combox"), 0));
        Filter_Tick(&f, 1);
        check(1)->setFocus();
        QTest::keyClick(check(1), Qt::Key_Return);
        QVERIFY(Array_Item(&f, QStringLiteral("Z_Date"), 2)->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == Array_Item(&f, QStringLiteral("Z_Date"), 2));
        emit Array_As<Z_Date>(&f, QStringLiteral("Z_Date"), 3)->KeyLost();
        QCOMPARE(QApplication::focusWidget(), Array_Item(&f, QStringLiteral("Combox"), 0));
        check(2)->setFocus();
        QTest::keyClick(check(2), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), check(2));
        QVERIFY(!Array_Item(&f, QStringLiteral("Z_Date"), 0)->isEnabled());
    }
};

QTEST_MAIN(TestOverdue)
#include "tst_overdue.moc"
