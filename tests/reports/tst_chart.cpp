// The chart window against a real server: the station's chart rows, the
// bars and their legends, groupings by month, stations apart, the report
// right, refused filters, saving and printing, and every chart kind.
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "reports/chart_kinds.h"
#include "reports/gfrmchart.h"
#include "support/dbfixture.h"
#include "ui/mdlreport.h"
#include "ui/show_seams.h"
#include <QBarSet>
#include <QChart>
#include <QAbstractButton>
#include <QComboBox>
#include <QImageReader>
#include <QLegend>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

// Test fixture for the chart window over a live database. DbFixture supplies db, scalar, column,
// clearRecords, msgs and errorWindows. The helpers seed boxes and read back the chart table and
// the built bars.
class TestChart : public QObject, DbFixture
{
    Q_OBJECT

    // A box of type `type` (1 A, 2 B), with the columns given set as well.
    void addBox(int code, int type, const QString &columns = {}, const QString &values = {})
    {
        // The arguments fill the placeholders in order: extra column names, code, type, the street
        // id read in initTestCase, then extra values. So the columns and values strings must each
        // begin with a comma.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, modat, fame_s, id_s_nm, "
                                        "id_akx, p_add, bgn, radif, id_s_senf, id_s_maharat, id_g_groh, id_k_jazb, jens, father, shift, "
                                        "email%1) VALUES (%2, 3, %3, 1, 'ثابت', 1, %4, '', 1, 0, 1, 1, 1, 1, 2, '', 0, ''%5)")
                             .arg(columns).arg(code).arg(type).arg(street).arg(values)));
    }
    // Codes run from 1 to a+b. The first a boxes get type 1 and the rest type 2. For example,
    // addBoxes(6, 4) gives codes 1–6 of type A and 7–10 of type B.
    void addBoxes(int a, int b)
    {
        for (int i = 1; i <= a + b; ++i)
            addBox(i, i <= a ? 1 : 2);
    }
    int stationRows(int station)
    {
        // Counts only the given station's rows in e_sumtara.chart, so rows left by another id_sys
        // never affect the result.
        return scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.chart WHERE id_sys = %1").arg(station)).toInt();
    }
    static QStringList legends(const GfrmChart &f)
    {
        QStringList out;
        // Collects the label of every bar set in drawing order, so comparisons also check the
        // order of the bars.
        for (QBarSet *s : f.Bars())
            out << s->label();
        return out;
    }
    // The grouping selector is the first "Combox" item, cast to a combo box.
    static QComboBox *groupings(GfrmChart &f) { return qobject_cast<QComboBox *>(f.Item(QStringLiteral("Combox"), 0)); }
    // Picks grouping i as the user does.
    static void pick(GfrmChart &f, int i)
    {
        groupings(f)->setCurrentIndex(i);
        // setCurrentIndex does not emit activated in Qt. Emitting it by hand is what makes the
        // window rebuild, just as a user's choice would.
        emit groupings(f)->activated(i);
    }
    static int indexOf(const Chart_Kind_Def &k, const char *caption)
    {
        // Matches the caption exactly and returns -1 when no grouping has it.
        for (int i = 0; i < k.groupings.size(); ++i)
            if (k.groupings[i].caption == QString::fromUtf8(caption))
                return i;
        return -1;
    }

    // The id_akx of the single street row inserted in initTestCase. Every box added by addBox
    // points at it.
    qlonglong street = 0;
    // Object names of the dialogs passed to otherWindow, in the order they were shown. init clears
    // it before each test.
    QStringList modals;
    void restoreHooks()
    {
        // The default dialog hook records each dialog. It runs the print dialog's print action and
        // rejects every other dialog so that no exec blocks. Tests that replace otherWindow call
        // this again afterwards.
        otherWindow = [this](QDialog *d) {
            modals << d->objectName();
            if (d->objectName() == QLatin1String("frmPrint"))
                QMetaObject::invokeMethod(d, "cmdPrint_Click");
            else
                d->reject();
        };
    }


private Q_SLOTS:
    void initTestCase()
    {
        // userLog and upgrade are passed to the fixture's startDb, and the test run stops here if
        // the database cannot start.
        QVERIFY(startDb({.userLog = true, .upgrade = true}));
        // Installs the chart window before any test opens one through Mdl_Show_Chart.
        Install_Chart_Window();
        // The expected titles in several tests end with this institution name.
        Company_Name = QStringLiteral("موسسه");
        // Seeds the lookup rows the chart joins need. The ON CONFLICT clauses overwrite the names
        // of types 1 and 2 with A and B, so legends can be compared as literal text. The overdue
        // view is dropped and rebuilt with the recruiter and group columns.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_mantaghe VALUES (3, 'مسير سه'); "
            "INSERT INTO e_dorvik.s_noe VALUES (1, 'A'), (2, 'B') ON CONFLICT (id_s_n) DO UPDATE SET name_s_n = EXCLUDED.name_s_n; "
            "INSERT INTO e_dorvik.s_noe_m VALUES (1, 'منزل') ON CONFLICT (id_s_nm) DO UPDATE SET name_s_nm = EXCLUDED.name_s_nm; "
            "INSERT INTO e_dorvik.ad_mantaghe VALUES (5, 'مركز'); "
            "INSERT INTO e_dorvik.ad_koche (id_ak, name_ak, id_am) VALUES (3, 'بهار', 5); "
            "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'تحصيلدار'); "
            // the views the emptyings and financial reports build before they chart
            "CREATE VIEW e_dorvik.v_tmp_takhlie AS SELECT * FROM e_dorvik.s_takhlie WHERE bgn > 0; "
            "CREATE VIEW e_dorvik.v_tmp_maly AS SELECT t.code_s, t.code_st, count(*) AS c_price, sum(t.price) AS price, "
            "s.id_k_jazb, s.id_g_groh FROM e_dorvik.s_takhlie t JOIN e_dorvik.s_dorvik s ON s.code_s = t.code_s "
            "GROUP BY t.code_s, t.code_st, s.id_k_jazb, s.id_g_groh; "
            // and the overdue boxes as the overdue report leaves them, with the recruiter and the group
            "DROP VIEW e_dorvik.v_s_takhlie_not; "
            "CREATE VIEW e_dorvik.v_s_takhlie_not AS SELECT s.code_s, e_dorvik.datenext(s.code_s) AS date_next, "
            "max(t.date_t) AS date_max, s.id_s_m, s.id_s_n, s.id_s_nm, s.modat, s.id_akx, s.id_k_jazb, s.id_g_groh "
            "FROM e_dorvik.s_dorvik s LEFT JOIN e_dorvik.s_takhlie t ON s.code_s = t.code_s "
            "GROUP BY s.code_s, s.id_s_m, s.id_s_n, s.id_s_nm, s.modat, s.id_akx, s.id_k_jazb, s.id_g_groh")));
        // Reads the street id back from the database rather than assuming a value.
        street = scalar(QStringLiteral("SELECT id_akx FROM e_dorvik.ad_koche")).toLongLong();
        restoreHooks();
    }
    void init()
    {
        // Resets the globals the window reads at construction: the report right, the station, any
        // extra filter, and a fixed today. A fixed today keeps the year arithmetic at 1402.
        clearRecords();
        modals.clear();
        Right_Report = true;
        ID_Sys = 1;
        Chart_SQL.clear();
        Date_Today = QStringLiteral("1402/06/01");
        // Empties the emptyings, the boxes and every station's chart rows, so each test starts
        // with no groups.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie; DELETE FROM e_dorvik.s_dorvik; "
                                        "DELETE FROM e_sumtara.chart")));
    }
    void cleanupTestCase() { finishDb(); }

    // Kind 3 by box type through the opener: two bars with their legends,
    // exactly two rows for this station; another station's rows untouched.
    void boxesByType()
    {
        addBoxes(6, 4);
        // A row for station 2 that must survive station 1's rebuild.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.chart (jame, onvan, vahed, id_sys) VALUES (9, 'x', 'y', 2)")));
        GfrmChart *shown = nullptr;
        // The assertions run inside the hook, while the window is still alive and before
        // Mdl_Show_Chart returns. The dialog is rejected first, so later steps do not wait on it.
        otherWindow = [&](QDialog *d) {
            modals << d->objectName();
            shown = qobject_cast<GfrmChart *>(d);
            d->reject();
            QVERIFY(shown);
            QCOMPARE(legends(*shown), (QStringList{QStringLiteral("A : 6 صندوق"), QStringLiteral("B : 4 صندوق")}));
            QCOMPARE(d->windowTitle(), QStringLiteral("گزارش آماري موسسه"));
            QCOMPARE(shown->TxT_Text(0), QStringLiteral(" گزارش آماري نوع صندوق در موسسه"));
            QCOMPARE(shown->TxT_Text(2), QStringLiteral("نوع صندوق"));
            // The number of groupings offered for kind 3.
            QCOMPARE(groupings(*shown)->count(), 13);
            QVERIFY(shown->Chart()->legend()->isVisible());
        };
        // Goes through the opener rather than constructing the window, which also checks that the
        // opener sets Chart_Kind.
        Mdl_Show_Chart(nullptr, 3, QString());

        QCOMPARE(modals, QStringList{QStringLiteral("GfrmChart")});
        QCOMPARE(Chart_Kind, 3);
        QCOMPARE(stationRows(1), 2);
        // With no month grouping, cdate is empty. The unit text carries a leading space, so the
        // rows read like "A|6|6|| …".
        QCOMPARE(column(QStringLiteral("SELECT onvan || '|' || jame || '|' || cjame || '|' || cdate || '|' || vahed "
                                       "FROM e_sumtara.chart WHERE id_sys = 1 ORDER BY onvan")),
                 (QStringList{QStringLiteral("A|6|6|| صندوق"), QStringLiteral("B|4|4|| صندوق")}));
        // Station 2's single seeded row is still present.
        QCOMPARE(stationRows(2), 1);
        // Puts the default hook back, because the lambda captured locals that go out of scope
        // here.
        restoreHooks();
    }
    // The filter text follows the source; a quote inside a value is the
    // caller's literal.
    void filterAndQuotes()
    {
        // The type name holds both kinds of quote. Its single quote is doubled in the SQL text.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_noe SET name_s_n = 'O''Brien \"x\"' WHERE id_s_n = 2")));
        addBoxes(2, 3);
        Chart_Kind = 3;
        // Chart_SQL is appended to the query as given, which is why the caller doubles the quote.
        // Only the three type-B boxes pass the filter.
        Chart_SQL = QStringLiteral(" And Name_S_N = 'O''Brien \"x\"'");
        GfrmChart f;
        QCOMPARE(legends(f), QStringList{QStringLiteral("O'Brien \"x\" : 3 صندوق")});
        QCOMPARE(column(QStringLiteral("SELECT onvan FROM e_sumtara.chart")), QStringList{QStringLiteral("O'Brien \"x\"")});
        // Restores the type name, since init does not reset s_noe.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_noe SET name_s_n = 'B' WHERE id_s_n = 2")));
    }

    // Months in month order, named by the year and month in brackets and
    // the month's name; boxes without the date are left out.
    void byMonth()
    {
        addBox(1, 1, QStringLiteral(", date_s"), QStringLiteral(", '1402/05/10'"));
        addBox(2, 1, QStringLiteral(", date_s"), QStringLiteral(", '1402/05/28'"));
        addBox(3, 2, QStringLiteral(", date_s"), QStringLiteral(", '1401/12/01'"));
        // Box 4 has no date_s, so it falls outside every month group.
        addBox(4, 2);
        Chart_Kind = 3;
        GfrmChart f;
        pick(f, indexOf(Chart_Kind_Find(3), "تاريخ تحويل"));
        // Three dated boxes make two groups. 1401/12 holds box 3 and comes first; 1402/05 holds
        // boxes 1 and 2.
        QCOMPARE(legends(f), (QStringList{QStringLiteral("(1401/12) اسفند1401 : 1 صندوق"),
                                          QStringLiteral("(1402/05) مرداد1402 : 2 صندوق")}));
        QCOMPARE(column(QStringLiteral("SELECT cdate FROM e_sumtara.chart ORDER BY cdate")),
                 (QStringList{QStringLiteral("1401/12"), QStringLiteral("1402/05")}));
        QCOMPARE(f.TxT_Text(2), QStringLiteral("تاريخ تحويل"));

        // NULL for every box: an empty chart and no rows
        pick(f, indexOf(Chart_Kind_Find(3), "تاريخ تولد"));
        // The grouping picked here reads a column no box sets, so the rebuild yields no bars,
        // removes the station's old rows and raises no error window.
        QCOMPARE(f.Bars().size(), 0);
        QCOMPARE(stationRows(1), 0);
        QCOMPARE(errorWindows, 0);
    }

    // Each station replaces only its own rows.
    void stationsApart()
    {
        addBoxes(3, 1);
        Chart_Kind = 3;
        ID_Sys = 1;
        // Each window takes ID_Sys when it is constructed and again when it rebuilds, so the
        // global is set before each construction and before each pick.
        GfrmChart one;
        ID_Sys = 2;
        GfrmChart two;
        // Every box has id_s_m 3, so station 2 gets the single group named by s_mantaghe row 3.
        pick(two, indexOf(Chart_Kind_Find(3), "منطقه"));
        QCOMPARE(stationRows(1), 2);
        QCOMPARE(stationRows(2), 1);
        ID_Sys = 1;
        // Every box shares the same value for this grouping, so station 1's two type rows become
        // one row, while station 2's row stays as it was.
        pick(one, indexOf(Chart_Kind_Find(3), "جذب كننده"));
        QCOMPARE(stationRows(1), 1);
        QCOMPARE(stationRows(2), 1);
        QCOMPARE(column(QStringLiteral("SELECT onvan FROM e_sumtara.chart WHERE id_sys = 2")),
                 QStringList{QStringLiteral("مسير سه")});
    }

    // Without the report right: the message, no window, the rows untouched.
    void noReportRight()
    {
        addBoxes(1, 1);
        // An existing row that a refused opening must leave in place.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.chart (jame, onvan, vahed, id_sys) VALUES (5, 'old', ' صندوق', 1)")));
        Right_Report = false;
        Chart_Kind = 0;
        Mdl_Show_Chart(nullptr, 3, QString());
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه گزارشگيري از اطلاعات را نداريد")});
        QCOMPARE(modals, QStringList());
        // The opener returns before setting the chart kind.
        QCOMPARE(Chart_Kind, 0);
        QCOMPARE(column(QStringLiteral("SELECT onvan FROM e_sumtara.chart WHERE id_sys = 1")), QStringList{QStringLiteral("old")});
    }

    // A filter the database refuses, a source view that is missing, or a
    // group name too long for a row: reported, rows and picture kept.
    void refusedRebuild()
    {
        addBoxes(2, 1);
        Chart_Kind = 3;
        GfrmChart f;
        const QStringList before = legends(f);
        QCOMPARE(before.size(), 2);
        // The filter names a column the database lacks, so the query fails when it runs.
        Chart_SQL = QStringLiteral(" And No_Such_Column = 1");
        // Build_Chart returns false on failure. The error window count rises by one, while the
        // bars, the station's two rows and the caption under the bars stay as they were.
        QVERIFY(!f.Build_Chart(2));
        QCOMPARE(errorWindows, 1);
        QCOMPARE(legends(f), before);
        QCOMPARE(stationRows(1), 2);
        QCOMPARE(f.TxT_Text(2), QStringLiteral("نوع صندوق"));

        Chart_SQL.clear();

        // a sister edition's kind: its views are not in this database
        Chart_Kind = 4;
        GfrmChart sister;
        QCOMPARE(errorWindows, 2);
        QCOMPARE(sister.Bars().size(), 0);
        QCOMPARE(groupings(sister)->count(), 7);
        QCOMPARE(stationRows(1), 2);

        // a kind without a source prepares nothing
        Chart_Kind = 0;
        GfrmChart none;
        QCOMPARE(groupings(none)->count(), 0);
        QCOMPARE(none.windowTitle(), QString());
        Chart_Kind = 27;
        GfrmChart empty;
        QCOMPARE(groupings(empty)->count(), 0);
        QCOMPARE(errorWindows, 2);
    }

    // Texts: the title, the caption under the bars, a bar's legend (only
    // once a bar is selected); a rebuild resets them but the footnote.
    void editingTexts()
    {
        addBoxes(2, 1);
        Chart_Kind = 3;
        GfrmChart f;
        // Before any bar is selected, writing text 3 changes no legend.
        f.Set_TxT_Text(3, QStringLiteral("هيچ"));
        QCOMPARE(legends(f), (QStringList{QStringLiteral("A : 2 صندوق"), QStringLiteral("B : 1 صندوق")}));
        f.Set_TxT_Text(0, QStringLiteral("عنوان"));
        QCOMPARE(f.Chart()->title(), QStringLiteral("عنوان"));
        f.Set_TxT_Text(1, QStringLiteral("پانويس"));
        // Bars are numbered from 1 here. Selecting bar 2 loads the second legend into text 3, and
        // editing text 3 rewrites that legend.
        f.Select_Bar(2);
        QCOMPARE(f.SeriesID(), 2);
        QCOMPARE(f.TxT_Text(3), QStringLiteral("B : 1 صندوق"));
        f.Set_TxT_Text(3, QStringLiteral("دومي"));
        QCOMPARE(legends(f).value(1), QStringLiteral("دومي"));
        // the look changes, the edited legend stays
        qobject_cast<QAbstractButton *>(f.Item(QStringLiteral("CheBox"), 2))->click();
        qobject_cast<QAbstractButton *>(f.Item(QStringLiteral("CheBox"), 0))->click();
        QCOMPARE(legends(f).value(1), QStringLiteral("دومي"));
        qobject_cast<QAbstractButton *>(f.Item(QStringLiteral("CheBox"), 1))->click();
        QVERIFY(!f.Chart()->legend()->isVisible());
        // A rebuild restores the computed legends, clears the selection and resets the title. The
        // footnote in text 1 is kept.
        pick(f, 0);
        QCOMPARE(legends(f).value(1), QStringLiteral("B : 1 صندوق"));
        QCOMPARE(f.SeriesID(), 0);
        QCOMPARE(f.TxT_Text(0), QStringLiteral(" گزارش آماري نوع صندوق در موسسه"));
        QCOMPARE(f.TxT_Text(1), QStringLiteral("پانويس"));
    }

    // Without an institution's name the title ends with the grouping.
    void titleWithoutInstitution()
    {
        addBoxes(2, 1);
        Chart_Kind = 3;
        // The name is restored right after construction, which shows the title is composed only
        // when the window is built.
        const QString company = Company_Name;
        Company_Name.clear();
        GfrmChart f;
        Company_Name = company;
        QCOMPARE(f.TxT_Text(0), QStringLiteral(" گزارش آماري نوع صندوق"));
    }

    // The value axis ticks on whole numbers a whole step apart: small
    // counts do not repeat a label, large sums keep few ticks.
    void valueTicks_data()
    {
        // Each row gives the lowest and highest value drawn, followed by the axis minimum, maximum
        // and step that are expected.
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");
        QTest::addColumn<QList<qint64>>("ticks"); // the first, the last and the step
        QTest::newRow("nothing") << qint64(0) << qint64(0) << QList<qint64>{0, 1, 1};
        QTest::newRow("one") << qint64(0) << qint64(1) << QList<qint64>{0, 1, 1};
        QTest::newRow("two") << qint64(0) << qint64(2) << QList<qint64>{0, 2, 1};
        QTest::newRow("seven") << qint64(0) << qint64(7) << QList<qint64>{0, 7, 1};
        // The range 0–13 rounds up to 14 with step 2, which gives 8 ticks. The negative row runs
        // -10 to 15 with step 5, which gives 6 ticks. The large sum runs 0 to 1.4e9 with step 2e8,
        // which gives 8 ticks.
        QTest::newRow("thirteen") << qint64(0) << qint64(13) << QList<qint64>{0, 14, 2};
        QTest::newRow("negative") << qint64(-7) << qint64(13) << QList<qint64>{-10, 15, 5};
        QTest::newRow("large sum") << qint64(150000) << qint64(1234567990) << QList<qint64>{0, 1400000000, 200000000};
    }
    void valueTicks()
    {
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        QFETCH(QList<qint64>, ticks);
        QValueAxis axis;
        Chart_Value_Ticks(&axis, low, high);
        QCOMPARE(qint64(axis.min()), ticks[0]);
        QCOMPARE(qint64(axis.max()), ticks[1]);
        // The tick count must equal the span divided by the step, plus one. This ties the count to
        // the expected step, so labels fall on whole steps.
        QCOMPARE(axis.tickCount(), int((ticks[1] - ticks[0]) / ticks[2]) + 1);
        QVERIFY(axis.tickCount() <= 11);
    }

    // Saving writes a bitmap; a cancelled dialog writes nothing.
    void savePicture()
    {
        addBoxes(2, 2);
        Chart_Kind = 3;
        GfrmChart f;
        QTemporaryDir dir;
        QString asked;
        const QString file = dir.filePath(QStringLiteral("chart"));
        // The hook records the dialog title, the suggested name and the save flag. It returns a
        // path with no extension, and the window adds ".BMP".
        Hooks::FileDialog = [&](const QString &title, const QString &start, const QString &, bool save) {
            asked = title + QLatin1Char('|') + start + QLatin1Char('|') + QString::number(save);
            return file;
        };
        f.cmdSave_Click();
        QCOMPARE(asked, QStringLiteral("ذخيره گزارش آماري|گزارش آماري نوع صندوق در موسسه|1"));
        QImageReader reader(file + QStringLiteral(".BMP"));
        // The format is read from the file's content rather than from its name.
        QCOMPARE(reader.format(), QByteArray("bmp"));
        const QImage image = reader.read();
        QVERIFY(image.width() > 300 && image.height() > 200);

        // An empty answer stands for a cancelled dialog. The folder still holds only the earlier
        // bitmap.
        Hooks::FileDialog = [](const QString &, const QString &, const QString &, bool) { return QString(); };
        f.cmdSave_Click();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        // Clears the hook so later tests fall back to the default file dialog.
        Hooks::FileDialog = nullptr;
    }

    // Print previews "Chart" over this station's rows; the report button "ChartP".
    void printing()
    {
        addBoxes(3, 2);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.chart (jame, onvan, vahed, id_sys) VALUES (9, 'x', 'y', 2)")));
        Chart_Kind = 3;
        GfrmChart f;
        // The default hook runs frmPrint's print action, which opens frmRPT, and that report
        // window is rejected.
        f.cmdPrint_Click();
        QCOMPARE(modals, (QStringList{QStringLiteral("frmPrint"), QStringLiteral("frmRPT")}));
        QVERIFY(CRP.ReportFileName.endsWith(QLatin1String("/Report/Chart.rep")));
        // The selection formula limits the report to station 1. So Rows is 2, and station 2's
        // seeded row is left out.
        QCOMPARE(CRP.SelectionFormula, QStringLiteral("{Chart.ID_Sys} = 1"));
        QCOMPARE(CRP.SortFields, (QStringList{QStringLiteral("+{Chart.CDate}"), QStringLiteral("+{Chart.Jame}")}));
        QCOMPARE(CRP.Rows, 2);
        QCOMPARE(CRP.ReportTitle, QStringLiteral(" گزارش آماري نوع صندوق در موسسه"));
        modals.clear();
        // The report button opens the ChartP layout over the same two rows.
        f.cmdReport_Click();
        QVERIFY(CRP.ReportFileName.endsWith(QLatin1String("/Report/ChartP.rep")));
        QCOMPARE(CRP.Rows, 2);
        QCOMPARE(errorWindows, 0);
    }

    // Emptyings summed in rials, negative amounts and zero sums included;
    // every grouping of kinds 3, 5, 6 and 7 runs over the fixture.
    void everyBoxesKind()
    {
        addBoxes(2, 2);
        // Each box is emptied once: box 1 for 1,250,000, box 2 for -250,000, and boxes 3 and 4 for
        // zero.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, id_noe_t, date_sabt) VALUES "
            "(1, 1250000, '1402/01/05', 1, 1, ''), (2, -250000, '1402/02/05', 1, 1, ''), (3, 0, '1402/02/09', 1, 1, ''), "
            "(4, 0, '1402/02/10', 1, 1, '')")));
        Chart_Kind = 5;
        GfrmChart f;
        // Type A sums 1,250,000 and -250,000 to 1,000,000. Type B sums to zero, which is shown
        // with no digits at all.
        QCOMPARE(legends(f), (QStringList{QStringLiteral("A : 1,000,000 ريال"), QStringLiteral("B :  ريال")}));
        pick(f, indexOf(Chart_Kind_Find(5), "تاريخ تخليه"));
        // Month 1402/02 sums -250,000 + 0 + 0 for boxes 2, 3 and 4.
        QCOMPARE(legends(f), (QStringList{QStringLiteral("(1402/01) فروردين1402 : 1,250,000 ريال"),
                                          QStringLiteral("(1402/02) ارديبهشت1402 : -250,000 ريال")}));
        // Builds every grouping of each kind against the fixture data. Each failure names the kind
        // and the caption, and no error window may appear.
        for (int kind : {3, 5, 6, 7}) {
            const Chart_Kind_Def k = Chart_Kind_Find(kind);
            Chart_Kind = kind;
            GfrmChart w;
            for (int i = 0; i < k.groupings.size(); ++i)
                QVERIFY2(w.Build_Chart(i), qPrintable(QStringLiteral("kind %1, %2").arg(kind).arg(k.groupings[i].caption)));
            QCOMPARE(errorWindows, 0);
        }
        // kind 7 counts a box once for each collector who emptied it
        Chart_Kind = 7;
        GfrmChart money;
        // v_tmp_maly groups by box and collector, so each of the four boxes has a count of 1 and
        // they all fall into one group.
        pick(money, indexOf(Chart_Kind_Find(7), "تعداد تخليه"));
        QCOMPARE(legends(money), QStringList{QStringLiteral("1مرتبه : 4 صندوق")});
    }

    // Thousands of groups: every row is kept, the largest are drawn and
    // the chart says so.
    void thousandsOfGroups()
    {
        // Makes 1,500 regions, each with one street and one box. The ten extra boxes go on street
        // 1700, whose region is numbered 700, which brings that region to 11.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.ad_mantaghe SELECT 1000 + g, 'ناحيه ' || g FROM generate_series(1, 1500) g; "
            "INSERT INTO e_dorvik.ad_koche (id_ak, name_ak, id_am) SELECT 1000 + g, 'ك', 1000 + g FROM generate_series(1, 1500) g; "
            "INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, modat, fame_s, id_s_nm, id_akx, p_add, bgn, radif, "
            "id_s_senf, id_s_maharat, id_g_groh, id_k_jazb, jens, father, shift, email) "
            "SELECT g, 3, 1, 1, 'ث', 1, k.id_akx, '', 1, 0, 1, 1, 1, 1, 2, '', 0, '' FROM generate_series(1, 1500) g "
            "JOIN e_dorvik.ad_koche k ON k.id_ak = 1000 + g; "
            // one region holds ten more boxes: the largest bar
            "INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, modat, fame_s, id_s_nm, id_akx, p_add, bgn, radif, "
            "id_s_senf, id_s_maharat, id_g_groh, id_k_jazb, jens, father, shift, email) "
            "SELECT 2000 + g, 3, 1, 1, 'ث', 1, (SELECT id_akx FROM e_dorvik.ad_koche WHERE id_ak = 1700), '', 1, 0, 1, 1, 1, 1, "
            "2, '', 0, '' "
            "FROM generate_series(1, 10) g")));
        Chart_Kind = 3;
        GfrmChart f;
        pick(f, indexOf(Chart_Kind_Find(3), "خيابان"));
        // Every group is stored as a row, though only Chart_Max_Bars bars are drawn.
        QCOMPARE(stationRows(1), 1500);
        QCOMPARE(f.Bars().size(), Chart_Max_Bars);
        QVERIFY(legends(f).contains(QStringLiteral("ناحيه 700 : 11 صندوق")));
        // The note gives the number of groups drawn against the total.
        QCOMPARE(f.Note(), QStringLiteral("40 گروه بزرگتر از 1500 گروه نمايش داده شده است"));
        pick(f, 0);
        // A grouping with few groups clears the note.
        QCOMPARE(f.Note(), QString());
        // Removes the extra regions and streets, which init does not clear.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_dorvik; DELETE FROM e_dorvik.ad_koche WHERE id_ak > 1000; "
                                        "DELETE FROM e_dorvik.ad_mantaghe WHERE id_am > 1000")));
    }

    // The sister editions' kinds: every caption has its expression; the
    // year groupings key by their own text; the per-station views carry
    // the station number.
    void sisterKinds()
    {
        const QList<Chart_Kind_Def> kinds = Chart_Kinds();
        QList<int> numbers;
        for (const Chart_Kind_Def &k : kinds) {
            numbers << k.kind;
            QVERIFY(!k.source.isEmpty());
            QVERIFY(!k.groupings.isEmpty());
            for (const Chart_Grouping &g : k.groupings)
                QVERIFY2(!g.group.isEmpty(), qPrintable(QStringLiteral("kind %1, %2").arg(k.kind).arg(g.caption)));
        }
        QList<int> expected;
        // Kinds are listed in ascending order from 1 to 30, with 27 and 28 absent.
        for (int i = 1; i <= 30; ++i)
            if (i != 27 && i != 28)
                expected << i;
        QCOMPARE(numbers, expected);
        QCOMPARE(Chart_Kind_Find(15).groupings.size(), 6);
        QCOMPARE(Chart_Kind_Find(2).groupings.size(), 12);
        const Chart_Grouping year = Chart_Kind_Find(1).groupings[indexOf(Chart_Kind_Find(1), "سال پوشش")];
        // The year grouping uses its date expression as its group key.
        QCOMPARE(year.group, year.date);
        // The station number is written into the per-station view name, so ID_Sys 7 selects
        // V_tmp_Halvo7.
        ID_Sys = 7;
        const QString sql = Chart_Select_Sql(Chart_Kind_Find(2), Chart_Kind_Find(2).groupings[11], QString());
        QVERIFY(sql.contains(QLatin1String("V_tmp_Halvo7 AS M")));
        // The age expression subtracts the year of the record's date from the year of the fixed
        // today, 1402.
        QVERIFY2(sql.contains(QStringLiteral("'ساله' || left((1402 - CAST(left(M_Afrad.Date_T, 4) AS integer))::text, 15)")),
                 qPrintable(sql));
        QVERIFY(Chart_Select_Sql(Chart_Kind_Find(24), Chart_Kind_Find(24).groupings[2], QString())
                    .contains(QLatin1String("e_sumtara.Get_BGN(K_Nemar.BGN)")));
        QVERIFY(Chart_Kind_Find(21).source.contains(
            QLatin1String("V_tmp_Khadamat AS KTT INNER JOIN KT_Marasem AS KT ON KTT.Code_TJ = KT.Code_TJ "
                          "INNER JOIN AD_Koche ON KT.ID_AKx = AD_Koche.ID_AKx")));
        QVERIFY(Chart_Kind_Find(14).source.contains(QLatin1String(" LEFT JOIN K_X1 ON K_Nemar.ID_K_X1 = K_X1.ID_K_X1 WHERE V_tmp_Naghd.Code_K > -1 ")));
    }
};

// Generates main, which runs every private slot as a test in declaration order, between
// initTestCase and cleanupTestCase.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
