// The emptying-turns window against a real server: its two modes, the issue
// list over this station's overdue view, ticking and counting, searching,
// issuing with the receipts of exactly the new turns, two workstations
// issuing for one box at once, and collection mode's actions: collecting
// through the emptying window, deleting, the bulk operation type, the box
// register and the reprint.
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_changhe.h"
#include "boxes/frm_s_pr.h"
#include "boxes/frm_s_takhlie.h"
#include "boxes/turns.h"
#include "controls/gridmodel.h"
#include "controls/z_date.h"
#include "controls/z_price.h"
#include "controls/z_select.h"
#include "controls/z_sh.h"
#include "controls/zgrid.h"
#include "core/database.h"
#include "core/globals.h"
#include "lists/frm_z_sh.h"
#include "support/boxfigures.h"
#include "support/dbfixture.h"
#include "support/sessionend.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/mdlreport.h"
#include "ui/numformat.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
// Expected, compared exactly, whenever a save or a print finds no ticked row: in the second save
// of issuingTwiceIssuesOnlyWhatIsTicked, the "nothing ticked" refusal and the reprint with nothing
// ticked.
const QString Msg_None = QStringLiteral("هيچ قبضي انتخاب نشده است");
// The one question expected before issuing; the default answer 6 goes on to issue, while the
// answer 2 of the "cancelled" refusal leaves s_takhlie at its two seeded turns.
const QString Issue_Question =
    QStringLiteral("با اين عمل قبوض صادر شده و قابل اصلاح نمي باشدآيا مطمئن به ادامه كار هستيد؟");

// Routes, types, two collectors (6 archived), boxes 10-13 on route 1, box 14
// without a route, box 15 outside the overdue selection.
const char *Seed[] = {
    "INSERT INTO e_dorvik.s_mantaghe VALUES (1, 'مسير شمال')",
    "INSERT INTO e_dorvik.s_noe VALUES (1, 'فلزي') ON CONFLICT (id_s_n) DO UPDATE SET name_s_n = EXCLUDED.name_s_n",
    "INSERT INTO e_dorvik.s_noe_m VALUES (1, 'منزل') ON CONFLICT (id_s_nm) DO UPDATE SET name_s_nm = EXCLUDED.name_s_nm",
    "INSERT INTO e_dorvik.ad_mantaghe VALUES (5, 'مركز')",
    "INSERT INTO e_dorvik.ad_koche (id_ak, name_ak, id_am) VALUES (3, 'كوچه بهار', 5)",
    "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, bgn) VALUES (4, 'حسين كريمي', 1), (5, 'رضا نيكو', 1), "
    "(6, 'قديمي', 2)",
    "INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, modat, name_s, fame_s, tel, mobile, matn, id_s_nm, id_akx, "
    "p_add, bgn, radif, id_s_senf, id_s_maharat, id_g_groh, id_k_jazb, jens, father, shift, email, date_s, pelak) "
    "SELECT c, r, 1, m, n, f, t, mo, x, 1, (SELECT id_akx FROM e_dorvik.ad_koche), a, 1, 0, 1, 1, 1, 1, 2, '', 0, '', "
    "'1401/01/01', '' FROM (VALUES "
    "(10, 1, 3, 'علي', 'رضايي', '02155', '09121110000', 'درب آبي', 'پلاك 12'), "
    "(11, 1, 2, 'مريم', 'احمدي', NULL, NULL, '', ''), "
    "(12, 1, 1, 'حسن', 'كاظمي', '02166', '09125550000', '', 'پلاك 3'), "
    "(13, 1, 6, 'زهرا', 'کریمی', '02177', NULL, 'طبقه دوم', ''), "
    "(14, NULL, 1, 'بي', 'مسير', NULL, NULL, '', ''), "
    "(15, 1, 1, 'بيرون', 'ازگزارش', NULL, NULL, '', '')) v(c, r, m, n, f, t, mo, x, a)",
};
// Box 11 has a pending turn (121); box 10 was emptied (collected turn 100).
const char *Turns[] = {
    "DELETE FROM e_dorvik.s_takhlie",
    "DELETE FROM e_sumtara.user_opr",
    "INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, ghabz, bgn, id_noe_t, date_sabt, matn) "
    "VALUES (100, 10, 50000, '1402/01/05', 4, 8001, 1, 1, '1402/01/05', ''), "
    "(121, 11, 0, '1402/05/01', 4, 0, 0, 2, '1402/05/01', '')",
    "SELECT setval(pg_get_serial_sequence('e_dorvik.s_takhlie', 'id_s_t'), 130)",
};
// Pending turns of the collection list: 123-125 of collector 4, 126 of
// collector 5, 127 of the box without a route (not listed).
const char *Pending =
    "INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, ghabz, bgn, id_noe_t, date_sabt, matn) VALUES "
    "(123, 10, 0, '1402/05/01', 4, 0, 0, 2, '1402/05/01', ''), (124, 12, 0, '1402/05/01', 4, 0, 0, 2, '1402/05/01', ''),"
    "(125, 13, 0, '1402/05/02', 4, 0, 0, 2, '1402/05/02', ''), (126, 15, 0, '1402/05/03', 5, 0, 0, 3, '1402/05/03', ''),"
    "(127, 14, 0, '1402/05/02', 4, 0, 0, 2, '1402/05/02', '')";

// This station's overdue view as the overdue-boxes report makes it, over
// boxes 10 to 14.
QString Overdue_View()
{
    // The name carries ID_Sys, so initTestCase sets ID_Sys to 37 before building it, and
    // cleanupTestCase drops V_S_Takhlie_Not_37. BETWEEN 10 AND 14 keeps box 15 out, and the LEFT
    // OUTER JOIN keeps boxes without turns, with a null Date_Max. Being TEMP, the view exists only
    // in the session that made it, which is Con_H's.
    return QStringLiteral(
               "CREATE TEMP VIEW V_S_Takhlie_Not_%1 AS SELECT S.Code_S, DateNext(S.Code_S) AS Date_Next, "
               "MAX(T.Date_T) AS Date_Max, S.ID_S_M, S.ID_S_N, S.Modat, S.Date_S, S.Date_T, S.Name_S, S.Fame_S, "
               "S.ID_S_NM, S.Tel, S.Fax, S.Mobile, S.Matn, S.ID_AKx, S.P_ADD, S.ID_SH, S.BGN, S.BGN_Matn, S.ID_U, "
               "S.Code_Posti, S.ID_S_X1, S.S_SM1, S.Radif, S.Pelak, S.vPelak, S.ID_G_Groh, S.Jens, S.ID_K_Jazb, "
               "S.Code_SS, Jens(S.Jens) AS Onvan FROM S_Dorvik S LEFT OUTER JOIN S_Takhlie T ON S.Code_S = T.Code_S "
               "WHERE S.Code_S BETWEEN 10 AND 14 GROUP BY S.Code_S")
        .arg(ID_Sys);
}
} // namespace

// Each test builds frm_S_Pr over the seeded boxes and turns, drives its buttons and reads back the
// grid, the database and what was said or shown. init() restores the turns, the globals and the
// hook that answers every dialog; the Seed rows and the view are made once, so a test that changes
// a box puts it back itself.
class TestTurns : public QObject, DbFixture
{
    Q_OBJECT

    QStringList modals;            // the windows opened over the turns window
    // One entry per report window shown, holding CRP.Rows at that moment, so {3} means one
    // printout of three rows.
    QList<int> printedRows;        // rows of every receipt printout shown
    // The selection formula of each printout, in the same order as printedRows.
    QStringList printedSelections;
    // Asked only for dialogs other than frmPrint and frmRPT; when null those dialogs are rejected.
    // It is reset to null before each test.
    std::function<void(QDialog *)> onWindow; // a test's handling of the other windows

    // Used for count(*) queries and for single values such as a turn's bgn.
    int count(const QString &sql) { return scalar(sql).toInt(); }
    // One string per turn, ordered by box, with the fields joined by ':'. For example
    // "10:0:0:0:4:1:1403/03/01:1403/03/01:null::100:100" is box 10, bgn 0, price 0, ghabz 0,
    // collector 4, type 1, both dates, no code_ss, an empty matn, then id_u and id_sh. code_ss
    // goes through COALESCE because || with a NULL makes the whole string NULL. `where` is pasted
    // into the SQL as it is.
    QStringList turnRows(const QString &where)
    {
        return column(QStringLiteral("SELECT code_s || ':' || bgn || ':' || price::bigint || ':' || ghabz || ':' || "
                                     "code_st || ':' || id_noe_t || ':' || date_t || ':' || date_sabt || ':' || "
                                     "COALESCE(code_ss::text, 'null') || ':' || matn || ':' || id_u || ':' || id_sh "
                                     "FROM e_dorvik.s_takhlie WHERE %1 ORDER BY code_s").arg(where));
    }
    // Counts user_opr rows of one kind; in these tests issuing logs kind 4, with the turn ids as
    // code_su, and deleting logs kind 3.
    int logged(int kind) { return count(QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr WHERE noe_su = %1").arg(kind)); }
    // Reads one column of every data row in grid order, from row 1 because row 0 holds the
    // headers.
    static QStringList keys(const frm_S_Pr &f, int col = 0)
    {
        QStringList out;
        for (int r = 1; r < f.MSH()->Rows(); ++r)
            out << f.MSH()->TextMatrix(r, col);
        return out;
    }
    // Sorted for checks where the grid's own order is not the point.
    static QStringList sortedKeys(const frm_S_Pr &f)
    {
        QStringList k = keys(f);
        std::sort(k.begin(), k.end());
        return k;
    }
    // The user's tick of one row.
    static void tick(frm_S_Pr &f, const QString &key, bool on)
    {
        // indexOf gives -1 for a key that is not listed, so row becomes 0 and the QVERIFY fails
        // and returns from this helper.
        const int row = keys(f).indexOf(key) + 1;
        QVERIFY(row > 0);
        // The model has no header row, hence row - 1. Ticking through setData with CheckStateRole
        // is what makes the window's count label and selection follow, as a click would.
        GridTableModel *t = f.MSH()->Table();
        QVERIFY(t->setData(t->index(row - 1, f.Tick_Col()), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    // Ticks exactly the listed keys and unticks every other row; an empty list unticks them all.
    static void only(frm_S_Pr &f, const QStringList &ticked)
    {
        for (const QString &k : keys(f))
            tick(f, k, ticked.contains(k));
    }
    // A key that is not listed sets row 0, the header row.
    static void current(frm_S_Pr &f, const QString &key) { f.MSH()->SetRow(keys(f).indexOf(key) + 1); }
    // Built through the registry as the application builds it. The flag must be set before
    // Form_Load, since it picks issue mode; without it the window is in collection mode. The
    // unique_ptr owns the window.
    std::unique_ptr<frm_S_Pr> window(bool issue)
    {
        // The registered "frm_S_Pr" factory is assumed to build a frm_S_Pr.
        std::unique_ptr<frm_S_Pr> f(static_cast<frm_S_Pr *>(Create_Registered_Form(QStringLiteral("frm_S_Pr"), nullptr)));
        if (issue)
            f->setProperty("IS_List_Takhlie", true);
        f->Form_Load();
        return f;
    }
    // The entry is chosen in the field chooser, and Return in the text box starts the search.
    // Entry -1 leaves no field chosen.
    void search(frm_S_Pr &f, int entry, const QString &text)
    {
        f.Find_Field()->setCurrentIndex(entry);
        f.Find_Text()->setText(text);
        QTest::keyClick(f.Find_Text(), Qt::Key_Return);
    }

private Q_SLOTS:
    // Runs once: the seed data, the form registrations and this station's overdue view.
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .userLog = true, .upgrade = true}));
        // The failing statement is given as the message, so a seed error names its SQL.
        for (const char *sql : Seed)
            QVERIFY2(db->exec(QString::fromUtf8(sql)), sql);
        Register_Boxes_Forms();
        // Must be set before Overdue_View() formats the view name, and it must match the name
        // dropped in cleanupTestCase.
        ID_Sys = 37;
        // Made on Con_H, because a temp view is visible only to the session that created it.
        QVERIFY(MDL_Command_Recordset(Con_H, Overdue_View(), true));
    }
    // Runs before each test slot, so every slot starts from turns 100 and 121 with default rights
    // and answers.
    void init()
    {
        // the fixture's hooks stay: only the answers and the records start over
        msgs.answer = 6;
        // 6 is the default reply to every question; single tests set 2 or 7 to decline.
        msgs.answers.clear();
        clearRecords();
        ID_U_Active = 1;
        Code_U_Active = 100;
        IS_Super = false;
        // All rights are granted; a refusal test clears one and sets it back.
        Right_Edit = Right_Report = Right_Delete = true;
        // Fixes the default of the date control (1403/02/10 in the modes test) and the date of
        // turns issued without a typed date.
        Date_Today = QStringLiteral("1403/02/10");
        // Actions are expected to leave this list empty, which collectionListAndItsCollectorFilter
        // checks.
        Sel_ID_S_T_List.clear();
        modals.clear();
        printedRows.clear();
        printedSelections.clear();
        onWindow = nullptr;
        // the print setup confirmed, the report window noted and closed
        otherWindow = [this](QDialog *d) {
            modals << d->objectName();
            if (d->objectName() == QLatin1String("frmPrint")) {
                // Confirming the print setup is what lets printing go on to the report window.
                QMetaObject::invokeMethod(d, "cmdPrint_Click");
            } else if (d->objectName() == QLatin1String("frmRPT")) {
                // CRP is read while the report window is up, before it is rejected.
                printedRows << CRP.Rows;
                printedSelections << CRP.SelectionFormula;
                d->reject();
            } else if (onWindow) {
                onWindow(d);
            } else {
                d->reject();
            }
        };
        // The turns are rebuilt for each test. The setval puts the serial at 130, so turns issued
        // by the window get ids above the fixed 123 to 127 of Pending.
        for (const char *sql : Turns)
            QVERIFY2(db->exec(QString::fromUtf8(sql)), sql);
        // issuingAfterChangesElsewhere archives collector 4 (bgn 2); this gives each test an
        // active collector 4 again.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_tahsildar SET bgn = 1 WHERE code_st = 4")));
    }
    // The view is dropped on the same connection that created it, before the database is finished.
    void cleanupTestCase()
    {
        MDL_Command_Recordset(Con_H, QStringLiteral("DROP VIEW IF EXISTS V_S_Takhlie_Not_37"), true);
        finishDb();
    }

    // --- the two modes ---------------------------------------------------------------

    void modesFromTheOpenersFlag()
    {
        // A chosen value of -1 means no field is selected in the chooser.
        struct Case
        {
            bool issue;
            QString caption;
            QStringList chooser;
            int chosen;
            QStringList shown, hidden;
        };
        const QList<Case> cases = {
            {true, QStringLiteral("ثبت قبوض تخليه صادره"),
             {"كد صندوق", "نام", "آخرين تخليه", "موعد", "تلفن", "همراه", "مسير", "آدرس", "توضيحات", "مدت"}, -1,
             {"cmdSave", "cmdEdit", "cmdExit", "txtNUM", "Z_SH0", "Z_Select0", "Z_Date0"},
             {"cmdPrint", "cmdVosol", "cmdDelete", "cmd_CH", "Z_SH1"}},
            {false, QStringLiteral("وصول قبوض تخليه صادره"),
             {"كد", "كد صندوق", "نام امين صندوق", "مدت", "مسير", "مبلغ", "شماره قبض", "نام تحصيلدار", "تاريخ", "عمليات"}, 0,
             {"cmdVosol", "cmdDelete", "cmd_CH", "cmdEdit", "cmdPrint", "cmdExit", "Z_SH1", "Z_Date0"},
             {"cmdSave", "txtNUM", "Z_SH0", "Z_Select0"}},
        };
        // Each case gets a fresh window; the flag is set only for issue mode.
        for (const Case &c : cases) {
            // w owns the window; f is only a typed view of it.
            std::unique_ptr<QWidget> w(Create_Registered_Form(QStringLiteral("frm_S_Pr"), nullptr));
            auto *f = static_cast<frm_S_Pr *>(w.get());
            if (c.issue)
                f->setProperty("IS_List_Takhlie", true);
            // the caption follows the flag before the window loads
            QCOMPARE(f->windowTitle(), c.caption);
            f->show();
            QVERIFY(f->Issue_Mode() == c.issue);
            QCOMPARE(f->windowTitle(), c.caption);
            QStringList chooser;
            for (int i = 0; i < f->Find_Field()->count(); ++i)
                chooser << f->Find_Field()->itemText(i);
            QCOMPARE(chooser, c.chooser);
            QCOMPARE(f->Find_Field()->currentIndex(), c.chosen);
            // Both modes have 13 grid columns.
            QCOMPARE(f->MSH()->Cols(), 13);
            QCOMPARE(f->Print_Kind()->currentIndex(), 0);
            QCOMPARE(f->Date()->Text(), QStringLiteral("1403/02/10"));
            // "Z_" names address indexed control arrays: the last character is the index, so
            // "Z_SH1" is Item("Z_SH", 1). Only single-digit indices work this way. Other names go
            // through Ctl.
            auto widget = [f](const QString &name) -> QWidget * {
                if (name.startsWith(QLatin1String("Z_")))
                    return f->Item(name.left(name.size() - 1), name.right(1).toInt());
                return f->Ctl(name);
            };
            for (const QString &n : c.shown)
                QVERIFY2(widget(n) && widget(n)->isVisible(), qPrintable(n));
            for (const QString &n : c.hidden)
                QVERIFY2(widget(n) && !widget(n)->isVisible(), qPrintable(n));
            // A screenshot of each mode is saved only when CB_TEST_OUT names a folder.
            if (qEnvironmentVariableIsSet("CB_TEST_OUT"))
                f->grab().save(qEnvironmentVariable("CB_TEST_OUT") + QStringLiteral("/frm_S_Pr_%1.png").arg(c.issue));
            // Exit clears the flag, so the next opener gets collection mode unless it sets the
            // flag again.
            f->cmdExit_Click();
            QVERIFY(!f->property("IS_List_Takhlie").toBool());
        }
        // No error window was shown during any case.
        QCOMPARE(errorWindows, 0);
    }

    // --- the issue list ------------------------------------------------------------------

    void issueListTicksAndCounts()
    {
        // Opened in issue mode, so the list is this station's overdue view.
        auto f = window(true);
        // box 11 has a pending turn, box 14 no route, box 15 is not in the selection
        QCOMPARE(sortedKeys(*f), (QStringList{"10", "12", "13"}));
        QCOMPARE(f->MSH()->TextMatrix(0, 9), QStringLiteral("نام"));
        QCOMPARE(f->MSH()->TextMatrix(0, 12), QStringLiteral("رديف"));
        // Column 12 numbers the rows 1, 2, 3 in grid order.
        QCOMPARE(keys(*f, 12), (QStringList{"1", "2", "3"}));
        const int row10 = keys(*f).indexOf(QStringLiteral("10")) + 1;
        // Column 8 is box 10's last emptying, the date of collected turn 100; column 7,
        // 1402/04/05, is three months later, box 10's modat being 3.
        QCOMPARE(f->MSH()->TextMatrix(row10, 8), QStringLiteral("1402/01/05"));
        QCOMPARE(f->MSH()->TextMatrix(row10, 7), QStringLiteral("1402/04/05"));
        // The address joins the area, the street and p_add with " - ".
        QCOMPARE(f->MSH()->TextMatrix(row10, 3), QStringLiteral("مركز - كوچه بهار - پلاك 12"));
        QCOMPARE(f->Count_Label()->text(), QStringLiteral("تعداد صندوق انتخابي : 3"));
        // Column 0 holds the keys but is hidden.
        QVERIFY(!f->MSH()->ColVisible(0));

        // Unticking box 12 drops the count from 3 to 2.
        tick(*f, QStringLiteral("12"), false);
        QCOMPARE(f->Count_Label()->text(), QStringLiteral("تعداد صندوق انتخابي : 2"));
        // Selected_Codes lists the ticked keys in reverse grid order. With the grid 10, 12, 13 and
        // 12 unticked it is "13,10".
        QStringList ticked = keys(*f);
        ticked.removeAll(QStringLiteral("12"));
        std::reverse(ticked.begin(), ticked.end());
        QCOMPARE(f->Selected_Codes(), ticked.join(QLatin1Char(',')));

        // The handler is called by hand after the box is set, so the test does not depend on a
        // click.
        f->Tick_All()->setChecked(false);
        f->Check1_Click();
        QCOMPARE(f->Selected_Codes(), QString());
        QCOMPARE(f->Count_Label()->text(), QStringLiteral("تعداد صندوق انتخابي : 0"));
        f->Tick_All()->setChecked(true);
        f->Check1_Click();
        QCOMPARE(f->Count_Label()->text(), QStringLiteral("تعداد صندوق انتخابي : 3"));

        // every box with a pending turn: an empty list, the count 0
        QVERIFY(db->exec(QString::fromUtf8(Pending)));
        f->SMA();
        QCOMPARE(f->Data_Rows(), 0);
        QCOMPARE(f->Count_Label()->text(), QStringLiteral("تعداد صندوق انتخابي : 0"));
        QCOMPARE(errorWindows, 0);
    }

    // "found" holds the sorted keys joined by commas; empty means no row.
    void searchesBindWhatIsTyped_data()
    {
        QTest::addColumn<bool>("issue");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // sorted keys
        // With no field chosen the text is ignored and the whole list stays.
        QTest::newRow("issue: no entry chosen") << true << -1 << "xyz" << "10,12,13";
        QTest::newRow("issue: empty text") << true << 1 << "" << "10,12,13";
        QTest::newRow("issue: code") << true << 0 << "12" << "12";
        // Box 13's family name is seeded with other kaf and yeh letters than the text typed, and
        // it is still found.
        QTest::newRow("issue: name, either yeh and kaf") << true << 1 << "كريمي" << "13";
        QTest::newRow("issue: description") << true << 8 << "طبقه" << "13";
        QTest::newRow("issue: address") << true << 7 << "پلاك 3" << "12";
        // "3" matches only box 10, whose modat is 3; boxes 12 and 13 have 1 and 6.
        QTest::newRow("issue: period") << true << 9 << "3" << "10";
        // A quote and a percent sign are matched as plain letters: nothing is found and no error
        // is shown.
        QTest::newRow("issue: a quote") << true << 1 << "o'" << "";
        QTest::newRow("issue: percent is a letter") << true << 4 << "%" << "";
        // Digits followed by letters still find turn 124; letters alone find nothing.
        QTest::newRow("collect: turn, letters after") << false << 0 << "124abc" << "124";
        QTest::newRow("collect: letters only") << false << 0 << "abc" << "";
        // Box 13's only pending turn is 125.
        QTest::newRow("collect: box") << false << 1 << "13" << "125";
        QTest::newRow("collect: collector") << false << 7 << "نيكو" << "126";
        // Turn 127 is dated 05/02 too, but its box has no route, so only 125 is listed.
        QTest::newRow("collect: date") << false << 8 << "05/02" << "125";
        QTest::newRow("collect: type") << false << 9 << "آدرس" << "126";
        // SQL typed as a search finds nothing. The later checks show no error window and no
        // prompt.
        QTest::newRow("collect: a quote") << false << 2 << "'; drop table s_takhlie; --" << "";
    }
    void searchesBindWhatIsTyped()
    {
        QFETCH(bool, issue);
        QFETCH(int, entry);
        QFETCH(QString, text);
        QFETCH(QString, found);
        // Collection mode lists pending turns, so it needs Pending's rows.
        if (!issue)
            QVERIFY(db->exec(QString::fromUtf8(Pending)));
        auto f = window(issue);
        search(*f, entry, text);
        QCOMPARE(sortedKeys(*f).join(QLatin1Char(',')), found);
        // the clause stays for the next refill
        f->SMA();
        QCOMPARE(sortedKeys(*f).join(QLatin1Char(',')), found);
        QCOMPARE(errorWindows, 0);
        QVERIFY(msgs.prompts.isEmpty());
    }

    // --- issuing ----------------------------------------------------------------------------

    void issuingThreeTicked()
    {
        // a pending turn issued elsewhere with a higher number is not printed
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, ghabz, "
                                        "bgn, id_noe_t, date_sabt, matn) VALUES (900, 15, 0, '1403/01/01', 5, 0, 0, 2, "
                                        "'1403/01/01', '')")));
        // Turn 900 belongs to box 15, outside the list, and has a higher number than the new
        // turns; the printout must still hold only the three new ones.
        auto f = window(true);
        // Collector 4, type 1 and a typed date; every new turn carries them.
        f->Collector()->set_z_ID(4);
        f->Type()->set_z_ID(1);
        f->Date()->setText(QStringLiteral("1403/03/01"));
        f->cmdSave_Click();
        // The issue question is the only thing said.
        QCOMPARE(msgs.prompts, QStringList{Issue_Question});
        // Boxes 15 and 11 are left out because they already had pending turns before the save.
        QCOMPARE(turnRows(QStringLiteral("bgn = 0 AND code_s <> 15 AND code_s <> 11")),
                 (QStringList{"10:0:0:0:4:1:1403/03/01:1403/03/01:null::100:100",
                              "12:0:0:0:4:1:1403/03/01:1403/03/01:null::100:100",
                              "13:0:0:0:4:1:1403/03/01:1403/03/01:null::100:100"}));
        // The new turn ids in ascending order, which is the order Last_Issued gives.
        const QStringList issued = column(QStringLiteral(
            "SELECT id_s_t FROM e_dorvik.s_takhlie WHERE bgn = 0 AND code_s IN (10, 12, 13) ORDER BY id_s_t"));
        QStringList last;
        for (qint64 n : f->Last_Issued())
            last << QString::number(n);
        QCOMPARE(last, issued);
        // Each issued turn is logged once as kind 4, with its id as code_su.
        QCOMPARE(column(QStringLiteral("SELECT code_su FROM e_sumtara.user_opr WHERE noe_su = 4 ORDER BY code_su")), issued);
        // the receipts of exactly those three, then the refilled list
        QCOMPARE(modals, (QStringList{"frmPrint", "frmRPT"}));
        QCOMPARE(printedRows, QList<int>{3});
        // All three boxes now have a pending turn, so the refilled list is empty.
        QCOMPARE(f->Data_Rows(), 0);
        QCOMPARE(f->Count_Label()->text(), QStringLiteral("تعداد صندوق انتخابي : 0"));
        // what was chosen stays for the next batch
        QCOMPARE(f->Collector()->z_ID(), 4.0);
        QCOMPARE(f->Date()->Text(), QStringLiteral("1403/03/01"));
        QCOMPARE(errorWindows, 0);
        // each box's figures kept right
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
    }

    // After a batch the boxes left were never chosen: they come back
    // unticked, and "ذخيره" again issues nothing until the user ticks.
    void issuingTwiceIssuesOnlyWhatIsTicked()
    {
        auto f = window(true);
        f->Collector()->set_z_ID(4);
        f->Type()->set_z_ID(1);
        // Only box 12 is ticked out of 10, 12 and 13.
        only(*f, {QStringLiteral("12")});
        f->cmdSave_Click();
        QCOMPARE(column(QStringLiteral("SELECT code_s FROM e_dorvik.s_takhlie WHERE bgn = 0 AND code_s <> 11")),
                 QStringList{"12"});
        QCOMPARE(sortedKeys(*f), (QStringList{"10", "13"}));
        // The refill leaves the rest unticked and Tick_All cleared.
        QCOMPARE(f->Selected_Codes(), QString());
        QCOMPARE(f->Count_Label()->text(), QStringLiteral("تعداد صندوق انتخابي : 0"));
        QVERIFY(!f->Tick_All()->isChecked());

        msgs.clear();
        // With nothing ticked a save says Msg_None and asks nothing.
        f->cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_None});
        // a later refill (a search, a box saved) ticks nothing either
        f->SMA();
        QCOMPARE(f->Selected_Codes(), QString());
        f->cmdSave_Click();
        // Two pending turns: 121 from init and box 12's.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE bgn = 0")), 2);

        // what the user ticks is issued
        msgs.clear();
        // A tick of the user's own is what makes the next save ask and issue.
        tick(*f, QStringLiteral("13"), true);
        f->cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Issue_Question});
        QCOMPARE(column(QStringLiteral("SELECT code_s FROM e_dorvik.s_takhlie WHERE bgn = 0 AND code_s <> 11 ORDER BY 1")),
                 (QStringList{"12", "13"}));
        QCOMPARE(keys(*f), QStringList{"10"});
        QCOMPARE(errorWindows, 0);
    }

    // A collector or type of 0 is left unset; collector 6 is archived in Seed.
    void issuingRefusals_data()
    {
        QTest::addColumn<int>("collector");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ticks");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("typedDate"); // typed into the date control, as digits
        QTest::newRow("no collector") << 0 << 1 << true << 6 << Msg_Input_Empty << QString();
        QTest::newRow("archived collector") << 6 << 1 << true << 6 << Msg_Input_Empty << QString();
        QTest::newRow("no type") << 4 << 0 << true << 6 << Msg_Input_Empty << QString();
        QTest::newRow("nothing ticked") << 4 << 1 << false << 6 << Msg_None << QString();
        QTest::newRow("cancelled") << 4 << 1 << true << 2 << Issue_Question << QString();
        // The date is typed as digits, year then month then day.
        QTest::newRow("a day its month lacks") << 4 << 1 << true << 6 << Msg_Day_Not_In_Month << "14030731";
        QTest::newRow("the 30th of 12 in a common year") << 4 << 1 << true << 6 << Msg_Day_Not_In_Month << "14041230";
    }
    // Each row must be refused with its one message, writing, logging and printing nothing, and
    // leaving the list as it was.
    void issuingRefusals()
    {
        QFETCH(int, collector);
        QFETCH(int, type);
        QFETCH(bool, ticks);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QString, typedDate);
        auto f = window(true);
        // Typed as a user types: into the year box with its text selected, each full box passing
        // the caret on, without leaving the control.
        if (!typedDate.isEmpty()) {
            f->show();
            QVERIFY(QTest::qWaitForWindowActive(f.get()));
            f->Date()->TxT(0)->setFocus(Qt::TabFocusReason);
            f->Date()->TxT(0)->selectAll();
            for (QChar c : typedDate)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
        if (collector)
            f->Collector()->set_z_ID(collector);
        if (type)
            f->Type()->set_z_ID(type);
        // Unticking through Tick_All and its handler leaves no row ticked.
        if (!ticks) {
            f->Tick_All()->setChecked(false);
            f->Check1_Click();
        }
        // The answer is given to the issue question; 2 declines it.
        msgs.answer = answer;
        f->cmdSave_Click();
        // The sentence; a field named on the line after it is left out.
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(msgs.prompts[0].section(QLatin1Char('\n'), 0, 0), message);
        if (!typedDate.isEmpty())
            QVERIFY(f->Date()->isAncestorOf(QApplication::focusWidget()));
        // Only the seeded turns 100 and 121 remain.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie")), 2);
        QCOMPARE(logged(4), 0);
        QVERIFY(modals.isEmpty());
        // The three listed boxes are still there.
        QCOMPARE(f->Data_Rows(), 3);
    }

    // What changed since the list was filled: a collector archived, a box
    // given a turn elsewhere, a box that left the register.
    void issuingAfterChangesElsewhere()
    {
        // Type 2 is chosen and no date is typed, so any issued turn carries Date_Today.
        auto f = window(true);
        f->Collector()->set_z_ID(4);
        f->Type()->set_z_ID(2);
        // The collector is archived after the list was filled.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_tahsildar SET bgn = 2 WHERE code_st = 4")));
        f->cmdSave_Click();
        // The issue question, then the refusal naming the inactive collector.
        QCOMPARE(msgs.prompts.size(), 2);
        QCOMPARE(msgs.prompts[1], QStringLiteral("اين تحصيلدار فعال نيست؛ قبضي صادر نشد"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie")), 2);
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_tahsildar SET bgn = 1 WHERE code_st = 4")));

        msgs.clear();
        // Box 12 gets a pending turn from collector 5, and box 13 leaves the register under a new
        // code.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, ghabz, bgn, "
                                        "id_noe_t, date_sabt, matn) VALUES (12, 0, '1403/01/01', 5, 0, 0, 2, '1403/01/01', '');"
                                        "UPDATE e_dorvik.s_dorvik SET code_s = 1000013 WHERE code_s = 13")));
        f->cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 2);
        // The two skipped boxes are named at the end of the second prompt, in either order.
        QVERIFY2(msgs.prompts[1].endsWith(QLatin1String(": 13,12")) || msgs.prompts[1].endsWith(QLatin1String(": 12,13")),
                 qPrintable(msgs.prompts[1]));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE bgn = 0 AND code_s = 12")), 1);
        // Only box 10 is issued, with type 2 and Date_Today for both dates.
        QCOMPARE(turnRows(QStringLiteral("bgn = 0 AND code_st = 4 AND code_s = 10")),
                 QStringList{"10:0:0:0:4:2:1403/02/10:1403/02/10:null::100:100"});
        QCOMPARE(f->Last_Issued().size(), 1);
        QCOMPARE(printedRows, QList<int>{1});
        // Seed is not rerun per test, so box 13's code is put back here.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET code_s = 13 WHERE code_s = 1000013")));
    }

    // Two workstations issue for box 10 at once: the other one holds the
    // pending-turns lock and stores its turn while this one waits; this one
    // then finds the turn and issues none for that box.
    void twoWorkstationsIssueForOneBox()
    {
        // The result of the issue run started below.
        Turns_Issued done;
        // stores its turn once this workstation waits for the lock
        const Other_Station other = Commit_When_Waiting(
            *db, {Session_Of(Con_H)},
            {QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('S_Takhlie.BGN'))"),
             QStringLiteral("INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, ghabz, bgn, id_noe_t, date_sabt, matn) "
                            "VALUES (10, 0, '1403/01/01', 5, 0, 0, 2, '1403/01/01', '')")},
            [&] { done = Turns_Issue({10, 12}, Turn_Batch{QStringLiteral("1403/02/10"), 4, 1}, QStringLiteral("t")); });
        // The other session failed in nothing, was made to wait for this one, and the issue run
        // did run.
        QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
        QVERIFY(other.waited);
        QVERIFY(done.ran);
        // Only box 12 got a turn; box 10 is reported as skipped.
        QCOMPARE(done.turns.size(), 1);
        QCOMPARE(done.skipped, QList<qint64>{10});
        // Box 10 keeps a single pending turn, the other session's.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE bgn = 0 AND code_s = 10")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE bgn = 0 AND code_s = 12")), 1);
        // each box's figures kept right
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
    }

    // Checks the report formula built from turn ids.
    void selectionOfExactlyTheTurns()
    {
        const QString head = QStringLiteral("{S_Takhlie.BGN}= 0 AND (");
        // The ids are sorted; a run of consecutive ids becomes "a To b" and a lone id goes in
        // brackets. {7, 5, 6, 9} gives 5 To 7 and [9].
        QCOMPARE(Turns_Selection({7, 5, 6, 9}), head + QStringLiteral("{S_Takhlie.ID_S_T} in 5 To 7 Or {S_Takhlie.ID_S_T} in [9])"));
        QCOMPARE(Turns_Selection({12, 27}), head + QStringLiteral("{S_Takhlie.ID_S_T} in [12,27])"));
        // An empty set still gives a formula, with empty brackets.
        QCOMPARE(Turns_Selection({}), head + QStringLiteral("{S_Takhlie.ID_S_T} in [])"));
        // many runs: every number listed
        QList<qint64> spread;
        // 200 runs of three consecutive ids each.
        for (qint64 n = 0; n < 200; ++n)
            spread << n * 10 << n * 10 + 1 << n * 10 + 2;
        // With this many runs no range is used, and every id is listed.
        QVERIFY(!Turns_Selection(spread).contains(QLatin1String(" To ")));
    }

    // --- collection mode -------------------------------------------------------------------

    void collectionListAndItsCollectorFilter()
    {
        // The collection list needs Pending's turns.
        QVERIFY(db->exec(QString::fromUtf8(Pending)));
        auto f = window(false);
        // 121 and 123 to 126 are listed; 127's box has no route.
        QCOMPARE(keys(*f), (QStringList{"121", "123", "124", "125", "126"}));
        QCOMPARE(f->MSH()->TextMatrix(0, 9), QStringLiteral("كد صندوق"));
        QCOMPARE(f->MSH()->TextMatrix(1, 1), QStringLiteral("عدم حضور"));
        // Column 7 gives the period as text; box 11 has modat 2.
        QCOMPARE(f->MSH()->TextMatrix(1, 7), QStringLiteral("2ماهه"));
        // period 13 is "not stated"
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET modat = 13 WHERE code_s = 12")));
        // After the refill, modat 13 shows another text at row 3, box 12's row.
        f->SMA();
        QCOMPARE(f->MSH()->TextMatrix(3, 7), QStringLiteral("نامشخص"));
        // Box 12's period is put back for the tests that follow.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET modat = 1 WHERE code_s = 12")));
        // Every row comes ticked, listed in reverse grid order.
        QCOMPARE(f->Selected_Codes(), QStringLiteral("126,125,124,123,121"));
        // The filter is applied when KeyLost is emitted: only collector 5's turn 126 stays.
        f->Collector_Filter()->set_z_ID(5);
        emit f->Collector_Filter()->KeyLost();
        QCOMPARE(keys(*f), QStringList{"126"});
        // after an action's refill the filter still holds
        f->Collector_Filter()->set_z_ID(4);
        f->SMA();
        only(*f, {QStringLiteral("124")});
        // The change dialog saves type 4 for the ticked turn.
        onWindow = [](QDialog *d) {
            auto *c = qobject_cast<frm_S_Changhe *>(d);
            QVERIFY(c);
            c->Type_Box()->set_z_ID(4);
            c->cmdSave_Click();
        };
        // Changes the ticked turn, here only 124.
        f->cmd_CH_Click();
        QCOMPARE(modals, QStringList{"frm_S_Changhe"});
        // Turn 124 stays listed with its new type at row 3.
        QCOMPARE(keys(*f), (QStringList{"121", "123", "124", "125"}));
        QCOMPARE(f->MSH()->TextMatrix(3, 1), QStringLiteral("سرقت"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE id_noe_t = 4")), 1);
        // Turn 124 is still pending: its bgn is 0.
        QCOMPARE(count(QStringLiteral("SELECT bgn FROM e_dorvik.s_takhlie WHERE id_s_t = 124")), 0);
        QVERIFY(Sel_ID_S_T_List.isEmpty());
        // Exit from the dialog changes nothing
        onWindow = [](QDialog *d) { qobject_cast<frm_S_Changhe *>(d)->cmdExit_Click(); };
        f->cmd_CH_Click();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE id_noe_t = 4")), 1);
        QVERIFY(Sel_ID_S_T_List.isEmpty());
    }

    void collectingATurn()
    {
        QVERIFY(db->exec(QString::fromUtf8(Pending)));
        // IS_Super is set to true before collecting.
        IS_Super = true;
        auto f = window(false);
        // Collecting acts on the current row, turn 124.
        current(*f, QStringLiteral("124"));
        // closed without saving: still pending
        onWindow = [](QDialog *d) { d->reject(); };
        f->cmdVosol_Click();
        QCOMPARE(modals, QStringList{"Frm_S_Takhlie"});
        QCOMPARE(keys(*f).size(), 5);
        QCOMPARE(Sel_ID_S_T, 0L);
        QVERIFY(!IS_Vosol);
        // saved: collected, the row leaves the list
        long opened = 0;
        // Dialogs other than the emptying window are rejected.
        onWindow = [&opened](QDialog *d) {
            auto *t = qobject_cast<Frm_S_Takhlie *>(d);
            if (!t) {
                d->reject();
                return;
            }
            opened = t->Current_ID();
            // The emptying window opens with type 1, though Pending stored 124 with type 2.
            QCOMPARE(t->Type()->z_ID(), 1);
            t->Amount()->Set_Price(50000);
            t->Set_TxT_Text(Frm_S_Takhlie::T_Receipt, QStringLiteral("8001"));
            t->cmdSave_Click();
        };
        f->cmdVosol_Click();
        QCOMPARE(opened, 124L);
        // Saving collects the turn: bgn 1, with the price, receipt number and type entered.
        QCOMPARE(column(QStringLiteral("SELECT bgn || ':' || price::bigint || ':' || ghabz || ':' || id_noe_t "
                                       "FROM e_dorvik.s_takhlie WHERE id_s_t = 124")),
                 QStringList{"1:50000:8001:1"});
        // The collected turn leaves the list.
        QCOMPARE(keys(*f), (QStringList{"121", "123", "125", "126"}));
        QVERIFY(!IS_Vosol);
        QCOMPARE(errorWindows, 0);
        // each box's figures kept right
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
    }

    void deletingTickedTurns()
    {
        QVERIFY(db->exec(QString::fromUtf8(Pending)));
        auto f = window(false);
        // nothing ticked: the focus goes to the grid, nothing is asked
        only(*f, {});
        f->cmdDelete_Click();
        QVERIFY(msgs.prompts.isEmpty());
        // without the delete right: refused
        only(*f, {QStringLiteral("123"), QStringLiteral("125")});
        // Without the delete right, delete refuses with its message.
        Right_Delete = false;
        f->cmdDelete_Click();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه حذف اطلاعات را نداريد")});
        Right_Delete = true;
        // declined
        msgs.clear();
        // 7 declines; the question names the ticked turns in reverse order, and both stay.
        msgs.answer = 7;
        f->cmdDelete_Click();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("آيا مايل به حذف تخليه شماره 125,123 هستيد؟")});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE id_s_t IN (123, 125)")), 2);
        // 125 collected elsewhere meanwhile: left alone and named
        msgs.clear();
        msgs.answer = 6;
        // Turn 125 is collected by another session after the list was filled.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET bgn = 1, price = 7000 WHERE id_s_t = 125")));
        f->cmdDelete_Click();
        // The delete question, then a second prompt naming 125, which is kept while 123 is
        // deleted.
        QCOMPARE(msgs.prompts.size(), 2);
        QVERIFY2(msgs.prompts[1].endsWith(QLatin1String(": 125")), qPrintable(msgs.prompts[1]));
        QCOMPARE(column(QStringLiteral("SELECT id_s_t FROM e_dorvik.s_takhlie WHERE id_s_t IN (123, 125)")),
                 QStringList{"125"});
        // The deletion of 123 is logged once, as kind 3.
        QCOMPARE(column(QStringLiteral("SELECT code_su FROM e_sumtara.user_opr WHERE noe_su = 3")), QStringList{"123"});
        QCOMPARE(keys(*f), (QStringList{"121", "124", "126"}));
        // the hot key reaches the handler in issue mode too: nothing happens there
        auto g = window(true);
        msgs.clear();
        g->cmdDelete_Click();
        g->cmdPrint_Click();
        g->cmdVosol_Click();
        g->cmd_CH_Click();
        f->cmdSave_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(modals.isEmpty());
        QCOMPARE(errorWindows, 0);
        // each box's figures kept right
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
    }

    // The reprint follows Print_Kind and the ticked turns.
    void reprintOfTheTickedTurns()
    {
        QVERIFY(db->exec(QString::fromUtf8(Pending)));
        auto f = window(false);
        only(*f, {QStringLiteral("123"), QStringLiteral("124"), QStringLiteral("125")});
        // Print kind 2 gives the S_Takhlie_NGR2 template, titled as the window, margins kept.
        f->Print_Kind()->setCurrentIndex(2);
        const Report_Request r = f->Print_Request({125, 124, 123});
        QCOMPARE(r.templateName, QStringLiteral("S_Takhlie_NGR2"));
        QCOMPARE(r.title, f->windowTitle());
        QVERIFY(r.keepMargins);
        f->Print_Kind()->setCurrentIndex(0);
        // Kind 0 prints one report of three rows; ids 123 to 125 form a single range.
        f->cmdPrint_Click();
        QCOMPARE(printedRows, QList<int>{3});
        QCOMPARE(printedSelections, QStringList{"{S_Takhlie.BGN}= 0 AND ({S_Takhlie.ID_S_T} in 123 To 125)"});
        // nothing ticked: said, nothing printed
        only(*f, {});
        f->cmdPrint_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_None});
        QCOMPARE(printedRows.size(), 1);
        // without the report right: its message, no printout
        only(*f, {QStringLiteral("124")});
        // Without the report right, print gives its refusal and no printout.
        Right_Report = false;
        msgs.clear();
        f->cmdPrint_Click();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه گزارشگيري از اطلاعات را نداريد")});
        QCOMPARE(printedRows.size(), 1);
    }

    void boxRegisterOfTheCurrentRow()
    {
        // A stub replaces the box register form and records Sel_Code_S each time it is built.
        Unregister_Form(QStringLiteral("Frm_S_Dorvik"));
        QList<long long> asked;
        Register_Form(QStringLiteral("Frm_S_Dorvik"), [&asked](QWidget *owner) {
            asked << Sel_Code_S;
            auto *d = new QDialog(owner);
            d->setObjectName(QStringLiteral("Frm_S_Dorvik"));
            return d;
        });
        IS_Super = true;
        {
            auto issue = window(true);
            // Editing in issue mode opens the register on the current row's box.
            current(*issue, QStringLiteral("10"));
            issue->cmdEdit_Click();
            QVERIFY(db->exec(QString::fromUtf8(Pending)));
            auto collect = window(false);
            current(*collect, QStringLiteral("125"));
            // Double-clicking a turn in collection mode opens the register on its box: turn 125's
            // box is 13.
            emit collect->MSH()->DblClick();
        }
        QCOMPARE(asked, (QList<long long>{10, 13}));
        // Sel_Code_S is back to 0 once the windows are gone.
        QCOMPARE(Sel_Code_S, 0LL);
        Unregister_Form(QStringLiteral("Frm_S_Dorvik"));
        // The real registrations are restored for the tests that follow.
        Register_Boxes_Forms_Again();
    }

private:
    // The five names are removed first, so Register_Boxes_Forms registers them again from scratch.
    static void Register_Boxes_Forms_Again()
    {
        for (const QString &name : {QStringLiteral("frm_S_Changhe"), QStringLiteral("frm_S_Barcode"),
                                    QStringLiteral("Frm_S_Takhlie"), QStringLiteral("Frm_S_Tahsildar"),
                                    QStringLiteral("frm_S_Pr")})
            Unregister_Form(name);
        Register_Boxes_Forms();
    }
};

// Builds the application object and runs each private slot in declaration order, with init()
// before each.
QTEST_MAIN(TestTurns)
#include "tst_turns.moc"
