// Pending turns changed in bulk against a real server: the operation-type
// dialog over a handed-over list, and the receipts-by-number window driven
// as a scanner drives it (digits, then Enter), its working table, the bulk
// type, removal, the reprint templates and bad input.
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_barcode.h"
#include "boxes/frm_s_changhe.h"
#include "controls/z_select.h"
#include "controls/zgrid.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "support/dbfixture.h"
#include "ui/formregistry.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include "ui/numformat.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {
// The refusal every edit action gives when Right_Edit is false; the tests compare prompts against
// it word for word.
const QString No_Right = QStringLiteral("شما اجازه اصلاح اطلاعات را نداريد");
// Four boxes; box 14 has no route.
const char *Seed[] = {
    "INSERT INTO e_dorvik.s_mantaghe VALUES (1, 'مسير شمال')",
    "INSERT INTO e_dorvik.s_noe VALUES (1, 'فلزي') ON CONFLICT (id_s_n) DO UPDATE SET name_s_n = EXCLUDED.name_s_n",
    "INSERT INTO e_dorvik.s_noe_m VALUES (1, 'منزل') ON CONFLICT (id_s_nm) DO UPDATE SET name_s_nm = EXCLUDED.name_s_nm",
    "INSERT INTO e_dorvik.ad_mantaghe VALUES (5, 'مركز')",
    "INSERT INTO e_dorvik.ad_koche (id_ak, name_ak, id_am) VALUES (3, 'كوچه بهار', 5)",
    "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, bgn) VALUES (4, 'حسين كريمي', 1)",
    "INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, modat, name_s, fame_s, tel, id_s_nm, id_akx, p_add, bgn, "
    "radif, id_s_senf, id_s_maharat, id_g_groh, id_k_jazb, jens, father, shift, email) "
    "SELECT c, r, 1, m, n, f, t, 1, (SELECT id_akx FROM e_dorvik.ad_koche), a, 1, 0, 1, 1, 1, 1, 2, '', 0, '' FROM (VALUES "
    "(10, 1, 3, 'علي', 'رضايي', '02155', 'پلاك 12'), (11, 1, 2, 'مريم', 'احمدي', NULL, ''),"
    "(12, 1, 1, 'حسن', 'كاظمي', '02166', 'پلاك 3'), (14, NULL, 1, 'بي', 'مسير', NULL, '')) v(c, r, m, n, f, t, a)",
};
// Turns 123, 124, 125 and 127 pending (127 of the box without a route),
// 200 collected, 300 posted; 1001..1050 pending for the bursts.
const char *Turns[] = {
    "DELETE FROM e_dorvik.s_takhlie",
    "DELETE FROM e_sumtara.user_opr",
    "INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, ghabz, bgn, id_noe_t, date_sabt) VALUES "
    "(123, 10, 0, '1402/05/01', 4, 0, 0, 2, '1402/05/01'), (124, 11, 0, '1402/05/01', 4, 0, 0, 2, '1402/05/01'),"
    "(125, 12, 0, '1402/05/02', 4, 0, 0, 2, '1402/05/02'), (127, 14, 0, '1402/05/02', 4, 0, 0, 2, '1402/05/02'),"
    "(200, 10, 50000, '1402/04/01', 4, 8001, 1, 1, '1402/04/01'), (300, 11, 70000, '1402/03/01', 4, 7001, 3, 1, '1402/03/01')",
    "INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, ghabz, bgn, id_noe_t, date_sabt) "
    "SELECT g, 10 + g % 3, 0, '1402/05/03', 4, 0, 0, 2, '1402/05/03' FROM generate_series(1001, 1050) g",
};
} // namespace

// Seed rows go in once for the whole run, while init reloads the turns and clears the log before
// each test. Because of that, a test that changes a box row must put it back. The scanner rows
// share one window, kept in scanner_, so a number accepted in one row is already listed in the
// next.
class TestReceipts : public QObject, DbFixture
{
    Q_OBJECT

    std::unique_ptr<frm_S_Barcode> scanner_; // the window the scanner rows share

    // Reads the first value of a one-value query as an int, e.g. count(*) or a single column of
    // one turn.
    int count(const QString &sql) { return scalar(sql).toInt(); }
    int typeOf(int turn) { return count(QStringLiteral("SELECT id_noe_t FROM e_dorvik.s_takhlie WHERE id_s_t = %1").arg(turn)); }
    // Each turn reads as id:type:bgn:price:ghabz. A pending turn 123 moved to type 3 reads
    // "123:3:0:0:0". ORDER BY makes the result independent of the order of the ids passed in, and
    // price::bigint keeps 9000 from reading with decimals.
    QStringList types(const QString &turns)
    {
        return column(QStringLiteral("SELECT id_s_t || ':' || id_noe_t || ':' || bgn || ':' || price::bigint || ':' || ghabz "
                                     "FROM e_dorvik.s_takhlie WHERE id_s_t IN (%1) ORDER BY id_s_t").arg(turns));
    }
    // Log rows with noe_su = 5, which the tests expect once per turn whose type was changed. init
    // empties user_opr, so the count covers only the current test.
    int logged() { return count(QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr WHERE noe_su = 5")); }
    // Row 0 is skipped as the header; column 0 holds the receipt number of each data row, read in
    // grid order.
    static QStringList gridKeys(const frm_S_Barcode &f)
    {
        QStringList out;
        for (int r = 1; r < f.Grid()->Rows(); ++r)
            out << f.Grid()->TextMatrix(r, 0);
        return out;
    }
    // Types the keys and then Enter, as a scanner sends them; with empty keys only Enter arrives.
    static void scan(frm_S_Barcode &f, const QString &keys)
    {
        QTest::keyClicks(f.Entry(), keys);
        QTest::keyClick(f.Entry(), Qt::Key_Return);
    }
    // A PDF of a template over a selection, kept in CB_TEST_OUT when set.
    QString toPdf(const Report_Request &asked)
    {
        // The old file is removed first, so a PDF left by an earlier data row cannot pass the
        // existence check below.
        const QString pdf = db->folder() + QStringLiteral("/") + asked.templateName + QStringLiteral(".pdf");
        QFile::remove(pdf);
        Current_Printer().name = Pdf_Printer_Name();
        // The hook answers the save dialog with the fixed path, so printing to the PDF printer
        // never waits on a user. It is reset right after the load so that later tests get the
        // normal dialog.
        Hooks::FileDialog = [pdf](const QString &, const QString &, const QString &, bool) { return pdf; };
        // A copy of the request is changed, so the caller's request stays as the window built it.
        Report_Request r = asked;
        r.direct = true;
        Mdl_Report_Load(nullptr, r);
        Hooks::FileDialog = nullptr;
        const QString keep = qEnvironmentVariable("CB_TEST_OUT");
        // The kept copy is made only when CB_TEST_OUT is set and a PDF was written. QFile::copy
        // does not overwrite an existing file, hence the remove before it.
        if (!keep.isEmpty() && QFile::exists(pdf)) {
            QFile::remove(keep + QStringLiteral("/") + asked.templateName + QStringLiteral(".pdf"));
            QFile::copy(pdf, keep + QStringLiteral("/") + asked.templateName + QStringLiteral(".pdf"));
        }
        // An empty string tells the caller that no PDF came out; the caller then shows
        // Err_Description.
        return QFile::exists(pdf) ? pdf : QString();
    }
    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        // The "-" argument makes pdftotext write to standard output. If the tool is missing or
        // runs past 30 seconds, the result is empty and reprintTemplates skips its text checks.
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000))
            return {};
        // NFKC folds Arabic presentation forms back to plain letters, so a search for a surname
        // matches however the PDF shaped it.
        QString s = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        // Strips the left-to-right and right-to-left marks and the embedding and override controls
        // (U+202A to U+202E) that can sit around right-to-left runs.
        s.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every question is answered with 6 unless a test sets msgs.answers; the tests decline
        // with 7.
        QVERIFY(startDb({.answer = 6, .userLog = true, .upgrade = true}));
        for (const char *sql : Seed)
            QVERIFY2(db->exec(QString::fromUtf8(sql)), sql);
        Register_Boxes_Forms();
    }
    void init()
    {
        msgs.restart(6);
        clearRecords();
        ID_U_Active = 1;
        Code_U_Active = 100;
        // Both rights start granted; single tests turn Right_Edit off to check the refusal.
        Right_Edit = Right_Report = true;
        // The handed-over list that frm_S_Changhe reads is cleared, so a list from the previous
        // test cannot carry over.
        Sel_ID_S_T_List.clear();
        for (const char *sql : Turns)
            QVERIFY2(db->exec(QString::fromUtf8(sql)), sql);
    }
    void cleanupTestCase()
    {
        // The shared window is destroyed while the database is still open.
        scanner_.reset();
        finishDb();
    }

    void registeredByName()
    {
        // Each name must be registered, and the form created from it must carry that name as its
        // objectName. The unique_ptr deletes each form at the end of its iteration.
        for (const char *name : {"frm_S_Changhe", "frm_S_Barcode"}) {
            QVERIFY2(Form_Registered(QLatin1String(name)), name);
            std::unique_ptr<QWidget> w(Create_Registered_Form(QLatin1String(name), nullptr));
            QCOMPARE(w->objectName(), QLatin1String(name));
        }
    }

    // --- the operation-type dialog ---

    void dialogSetsOnlyTheTypeOfPendingTurns()
    {
        // 124 is collected at another workstation after the list was made
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET bgn = 1, price = 9000, ghabz = 55 WHERE id_s_t = 124")));
        // The list is not in ascending order, and 124 in it is no longer pending.
        Sel_ID_S_T_List = QStringLiteral("125,124,123");
        frm_S_Changhe f;
        QCOMPARE(f.windowTitle(), QStringLiteral("تغيير وضعيت عمليات تخليه"));
        f.Type_Box()->set_z_ID(3);
        f.cmdSave_Click();
        // 123 and 125 take type 3. 124 keeps type 2 together with the bgn 1, price 9000 and
        // receipt 55 it was collected with.
        QCOMPARE(types(QStringLiteral("123,124,125")),
                 (QStringList{QStringLiteral("123:3:0:0:0"), QStringLiteral("124:2:1:9000:55"), QStringLiteral("125:3:0:0:0")}));
        QCOMPARE(msgs.prompts.size(), 1);
        // A single notice names the skipped turn at its end.
        QVERIFY2(msgs.prompts[0].endsWith(QLatin1String(": 124")), qPrintable(msgs.prompts[0]));
        QVERIFY(Sel_ID_S_T_List.isEmpty());
        // Only the two turns that changed are logged, with the turn number as code_su.
        QCOMPARE(logged(), 2);
        QCOMPARE(column(QStringLiteral("SELECT code_su FROM e_sumtara.user_opr ORDER BY code_su")),
                 (QStringList{QStringLiteral("123"), QStringLiteral("125")}));
    }

    void dialogRefusesWithoutTypeRightOrOnExit()
    {
        Sel_ID_S_T_List = QStringLiteral("125,123");
        const QStringList before = types(QStringLiteral("123,125"));
        {
            frm_S_Changhe f;
            // With no type chosen the save asks for input and writes nothing.
            f.cmdSave_Click(); // no type chosen
            QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{Msg_Input_Empty});
            f.Type_Box()->set_z_ID(2);
            // Leaving after a type is chosen still writes nothing and keeps the handed-over list.
            f.cmdExit_Click();
        }
        QCOMPARE(Sel_ID_S_T_List, QStringLiteral("125,123"));
        msgs.clear();
        // Without the edit right the save refuses with No_Right. The turns, the list and the log
        // stay as they were.
        Right_Edit = false;
        {
            frm_S_Changhe f;
            f.Type_Box()->set_z_ID(4);
            f.cmdSave_Click();
        }
        QCOMPARE(msgs.prompts, QStringList{No_Right});
        QCOMPARE(types(QStringLiteral("123,125")), before);
        QCOMPARE(Sel_ID_S_T_List, QStringLiteral("125,123"));
        QCOMPARE(logged(), 0);
    }

    // --- the receipts-by-number window ---

    void opensWithAnEmptyListAndTheTypesAbove1()
    {
        frm_S_Barcode f;
        // The working list exists as soon as the window is built, before it is shown.
        QVERIFY(f.List_Ready());
        QCOMPARE(f.windowTitle(), QStringLiteral("عمليات قبوض تخليه"));
        QCOMPARE(f.Data_Rows(), 0);
        QCOMPARE(f.Count_Label()->text(), QStringLiteral("تعداد: 0"));
        QStringList offered;
        // Collects the offered types in combo order; the first one is selected on open.
        for (int i = 0; i < f.Type_Box()->count(); ++i)
            offered << f.Type_Box()->itemText(i);
        QCOMPARE(offered, (QStringList{QStringLiteral("عدم حضور"), QStringLiteral("آدرس اشتباه"), QStringLiteral("سرقت"),
                                       QStringLiteral("مفقودي")}));
        QCOMPARE(f.Type_Box()->currentIndex(), 0);
        QCOMPARE(f.Print_Kind()->currentIndex(), 0);
        QVERIFY(f.Ctl(QStringLiteral("cmdDelete"))->isVisibleTo(&f));
        // nothing to act on: no question, nothing written
        f.cmdVosol_Click();
        f.cmdDelete_Click();
        f.cmdPrint_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(errorWindows, 0);
    }

    // The rows run in order on one window. "again" therefore finds the 123 that "leading zeros"
    // added, and each listed column carries every earlier accepted number.
    void scannerAddsPendingReceiptsOnce_data()
    {
        QTest::addColumn<QString>("keys");     // typed, then Enter
        QTest::addColumn<QString>("error");    // txtError afterwards; empty: hidden
        QTest::addColumn<QString>("listed");   // the grid's keys afterwards
        const QString missing = QStringLiteral("قبض شماره %1 وجود ندارد");
        // "00123" reads as 123.
        QTest::newRow("leading zeros") << "00123" << "" << "123";
        QTest::newRow("again") << "123" << QStringLiteral("قبض شماره 123 در ليست هست") << "123";
        QTest::newRow("no such receipt") << "999999" << missing.arg(999999) << "123";
        QTest::newRow("collected") << "200" << QStringLiteral("قبض شماره 200 وصول شده است") << "123";
        QTest::newRow("posted") << "300" << QStringLiteral("قبض شماره 300 در انتظار وصول نيست") << "123";
        // Non-digits are dropped, so "1a2b5" reads as 125. The grid then lists it after 123, in
        // ascending order.
        QTest::newRow("letters dropped") << "1a2b5" << "" << "123,125";
        // An empty entry reads as receipt 0 and is reported missing.
        QTest::newRow("empty entry") << "" << missing.arg(0) << "123,125";
        // 4294967419 is 2^32 + 123, so a 32-bit wrap would land on the listed 123. The message
        // shows the number in full and nothing is added.
        QTest::newRow("beyond 32 bits") << "4294967419" << missing.arg(QStringLiteral("4294967419")) << "123,125";
        QTest::newRow("beyond 64 bits") << "123456789012345678901234567890"
                                        << missing.arg(QStringLiteral("123456789012345678901234567890")) << "123,125";
        // pending, but its box has no route: listed, not shown
        QTest::newRow("hidden by its box") << "127" << "" << "123,125";
    }
    void scannerAddsPendingReceiptsOnce()
    {
        // one window through all rows
        std::unique_ptr<frm_S_Barcode> &f = scanner_;
        // Built and shown only for the first row; later rows reuse it.
        if (!f) {
            f = std::make_unique<frm_S_Barcode>();
            f->show();
        }
        QFETCH(QString, keys);
        QFETCH(QString, error);
        QFETCH(QString, listed);
        scan(*f, keys);
        // The entry is emptied after every Enter, whether or not the number was accepted.
        QCOMPARE(f->Entry()->text(), QString());
        QCOMPARE(f->Error_Label()->isVisibleTo(f.get()), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(f->Error_Label()->text(), error);
        QCOMPARE(gridKeys(*f).join(QLatin1Char(',')), listed);
        // The count label follows the number of grid rows.
        QCOMPARE(f->Count_Label()->text(), QStringLiteral("تعداد: %1").arg(gridKeys(*f).size()));
        QCOMPARE(errorWindows, 0);
        QVERIFY(msgs.prompts.isEmpty());
        // After the last row the window is dropped, so the next test does not find it in scanner_.
        if (QByteArray(QTest::currentDataTag()) == "hidden by its box")
            f.reset();
    }

    void pastedLettersReadTheLeadingNumber()
    {
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET modat = 13 WHERE code_s = 12")));
        frm_S_Barcode f;
        // setText followed by ADD_Ghabz adds a number as a paste would, without key presses;
        // "125xyz" reads as 125.
        f.Entry()->setText(QStringLiteral("125xyz"));
        f.ADD_Ghabz();
        QCOMPARE(gridKeys(f), QStringList{QStringLiteral("125")});
        // period 13 is "not stated"
        QCOMPARE(f.Grid()->TextMatrix(1, 7), QStringLiteral("نامشخص"));
        // Puts the seed period back, since box rows persist through the whole run.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET modat = 1 WHERE code_s = 12")));
        // Eastern Arabic digits read as 124. The grid shows it before 125 even though it was added
        // after.
        f.Entry()->setText(QStringLiteral("۱۲۴"));
        f.ADD_Ghabz();
        QCOMPARE(gridKeys(f), (QStringList{QStringLiteral("124"), QStringLiteral("125")}));
    }

    void burstOfFiftyNumbers()
    {
        frm_S_Barcode f;
        f.show();
        QStringList expected;
        for (int n = 1001; n <= 1050; ++n) {
            scan(f, QString::number(n));
            // Ghabz_Select lists the newest first, so the expected string runs "1050,1049,…,1001".
            expected.prepend(QString::number(n));
        }
        QCOMPARE(f.Data_Rows(), 50);
        QCOMPARE(f.Count_Label()->text(), QStringLiteral("تعداد: 50"));
        QCOMPARE(f.Ghabz_Select(), expected.join(QLatin1Char(',')));
        QVERIFY(!f.Error_Label()->isVisibleTo(&f));
        // the same burst again adds nothing
        for (int n = 1001; n <= 1050; ++n)
            scan(f, QString::number(n));
        QCOMPARE(f.Data_Rows(), 50);
        QCOMPARE(errorWindows, 0);
        if (qEnvironmentVariableIsSet("CB_TEST_OUT")) {
            f.resize(f.sizeHint());
            f.grab().save(qEnvironmentVariable("CB_TEST_OUT") + QStringLiteral("/frm_S_Barcode.png"));
        }
    }

    void theftOnThreeKeepsThemPending()
    {
        frm_S_Barcode f;
        for (const char *n : {"125", "123", "124"})
            scan(f, QLatin1String(n));
        // The type is chosen by its text, not by its index.
        f.Type_Box()->setCurrentText(QStringLiteral("سرقت"));
        f.cmdVosol_Click();
        // The question gives the count of listed receipts, and its title is the window title.
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("آيا مايل به تغيير وضعيت سرقت تعداد 3 عدد قبض هستيد؟")});
        QCOMPARE(msgs.titles, QStringList{f.windowTitle()});
        // 1001 is pending but was never scanned, so it keeps type 2.
        QCOMPARE(types(QStringLiteral("123,124,125,1001")),
                 (QStringList{QStringLiteral("123:4:0:0:0"), QStringLiteral("124:4:0:0:0"), QStringLiteral("125:4:0:0:0"),
                              QStringLiteral("1001:2:0:0:0")}));
        // After the change the list is emptied.
        QCOMPARE(f.Data_Rows(), 0);
        QCOMPARE(f.Count_Label()->text(), QStringLiteral("تعداد: 0"));
        QCOMPARE(logged(), 3);
    }

    void bulkTypeLeavesAloneWhatWasCollectedMeanwhile()
    {
        frm_S_Barcode f;
        for (const char *n : {"123", "124", "125"})
            scan(f, QLatin1String(n));
        // 124 is collected after it was listed, as another workstation would do.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET bgn = 1, price = 5000 WHERE id_s_t = 124")));
        f.Type_Box()->setCurrentText(QStringLiteral("مفقودي"));
        f.cmdVosol_Click();
        // The question first, then a notice naming the skipped 124.
        QCOMPARE(msgs.prompts.size(), 2);
        QVERIFY2(msgs.prompts[1].endsWith(QLatin1String(": 124")), qPrintable(msgs.prompts[1]));
        // ghabz stays 0 for 124 because the collection above set only bgn and price.
        QCOMPARE(types(QStringLiteral("123,124,125")),
                 (QStringList{QStringLiteral("123:5:0:0:0"), QStringLiteral("124:2:1:5000:0"), QStringLiteral("125:5:0:0:0")}));
        QCOMPARE(f.Data_Rows(), 0);
    }

    void bulkTypeDeclinedOrWithoutRight()
    {
        frm_S_Barcode f;
        for (const char *n : {"123", "125"})
            scan(f, QLatin1String(n));
        // The 7 declines the question, so nothing is written.
        msgs.answers = {7};
        f.cmdVosol_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        // Without the right the second click refuses at once, with no question before it.
        Right_Edit = false;
        f.cmdVosol_Click();
        QCOMPARE(msgs.prompts.last(), No_Right);
        QCOMPARE(msgs.prompts.size(), 2);
        QCOMPARE(types(QStringLiteral("123,125")), (QStringList{QStringLiteral("123:2:0:0:0"), QStringLiteral("125:2:0:0:0")}));
        // Neither a declined question nor a refusal clears the list.
        QCOMPARE(f.Data_Rows(), 2);
        QCOMPARE(logged(), 0);
    }

    void removeTheCurrentReceipt()
    {
        frm_S_Barcode f;
        for (const char *n : {"123", "124", "125"})
            scan(f, QLatin1String(n));
        // The grid is ascending, so data row 2 holds 124.
        f.Grid()->SetRow(2);
        msgs.answers = {7};
        // The first delete is declined and keeps all three rows. The second, once the declining
        // answer is used up, removes 124.
        f.cmdDelete_Click();
        QCOMPARE(f.Data_Rows(), 3);
        f.cmdDelete_Click();
        QCOMPARE(msgs.prompts, (QStringList{QStringLiteral("آيا مايل به حذف قبض \n124\n هستيد"),
                                            QStringLiteral("آيا مايل به حذف قبض \n124\n هستيد")}));
        QCOMPARE(gridKeys(f), (QStringList{QStringLiteral("123"), QStringLiteral("125")}));
        // Removing a number from the list leaves the turn itself unchanged.
        QCOMPARE(typeOf(124), 2); // the turn itself stays
    }

    // A working table left on the connection (by a window that never
    // unloaded) and a permanent table of the same name: the window starts
    // its own list, and closing drops only its own.
    void leftoverWorkingTable()
    {
        // A permanent table of the same name holds 125; if the window read it, a row would already
        // be listed.
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE e_dorvik.tmp_tkh (id_s_t integer); INSERT INTO e_dorvik.tmp_tkh VALUES (125)")));
        // A temporary table of the same name, with a different column, is left on the window's
        // connection.
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("CREATE TEMP TABLE TMP_TKH (junk text)"), true));
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO pg_temp.TMP_TKH VALUES ('x')"), true));
        {
            frm_S_Barcode f;
            QVERIFY(f.List_Ready());
            QCOMPARE(f.Data_Rows(), 0);
            scan(f, QStringLiteral("123"));
            QCOMPARE(gridKeys(f), QStringList{QStringLiteral("123")});
            f.cmdExit_Click();
            // to_regclass gives null once the temporary table is gone after exit.
            QVERIFY(MDL_Find_Data(Con_H, QStringLiteral("SELECT to_regclass('pg_temp.tmp_tkh')")).isNull());
        }
        // The permanent table keeps its row, and it is dropped afterwards so that later tests do
        // not meet it.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM e_dorvik.tmp_tkh")), 1);
        QVERIFY(db->exec(QStringLiteral("DROP TABLE e_dorvik.tmp_tkh")));
        QCOMPARE(errorWindows, 0);
    }

    void reprintTemplates_data()
    {
        // kind is the Print_Kind index; templ is the template it must choose.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("templ");
        QTest::newRow("collector's list") << 0 << "S_Takhlie_NG";
        QTest::newRow("notice 1") << 1 << "S_Takhlie_NGR";
        QTest::newRow("notice 2") << 2 << "S_Takhlie_NGR2";
    }
    void reprintTemplates()
    {
        QFETCH(int, kind);
        QFETCH(QString, templ);
        frm_S_Barcode f;
        for (const char *n : {"123", "125"})
            scan(f, QLatin1String(n));
        // 125 is collected before the reprint: not printed
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET bgn = 1 WHERE id_s_t = 125")));
        f.Print_Kind()->setCurrentIndex(kind);
        const Report_Request r = f.Reprint_Request();
        QCOMPARE(r.templateName, templ);
        // The filter keeps only pending turns, and the list runs newest first: 125 was scanned
        // after 123.
        QCOMPARE(r.selection, QStringLiteral("{S_Takhlie.BGN}= 0 AND {S_Takhlie.ID_S_T} in [125,123] "));
        QCOMPARE(r.title, f.windowTitle());
        QVERIFY(r.keepMargins);
        const QString pdf = toPdf(r);
        QVERIFY2(!pdf.isEmpty(), qPrintable(Err_Description));
        // Only 123 is printed, because 125 was collected before the reprint.
        QCOMPARE(CRP.Rows, 1);
        const QString text = pdfText(pdf);
        if (text.isEmpty())
            QSKIP("pdftotext is not usable here");
        QVERIFY2(text.contains(QLatin1String("123")), qPrintable(text));
        // 123 belongs to box 10, so its surname appears, while that of box 12, the owner of 125,
        // must not.
        QVERIFY2(text.contains(QStringLiteral("رضايي")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("كاظمي")), qPrintable(text));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
