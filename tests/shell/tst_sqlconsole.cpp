// The SQL console on a real server: queries fill the grid, anything else
// asks first, failures are listed, a loaded file is never run, and a user
// without the console's right is refused.
#include "ui/frmerror.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include "shell/frmsql.h"
#include "support/dbfixture.h"
#include "ui/mdlmsh.h"
#include "ui/keys.h"
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Drives the SQL console window, frmSQL, against a live database through Qt Test. Each test puts
// text in txtSQL and clicks the run button, then checks four things: the grid, the message list,
// the export button and the rows left in tst_sql. initTestCase reroutes Hooks::FileDialog and
// otherWindow. The first records every file dialog call and returns a chosen path; the second lets
// a test act on a modal window. msgs holds the prompts raised and the answer they get. init
// rebuilds tst_sql with three rows before every test, so the counts checked below start from that
// known state.
static const QString Warning = QStringLiteral("اين فرمان اجرايي است و ممكن است اطلاعات شما را حذف و يا تغيير دهد آيا مطمئن به ادامه هستيد؟");
// Done is the single list line after any successful run, query or not; Caption is both the prompt
// title and the file dialog title.
static const QString Done = QStringLiteral("فرمان با موفقيت اجرا شد");
static const QString Caption = QStringLiteral("SQL پردازشگر فرامين");

class TestSqlConsole : public QObject, DbFixture
{
    Q_OBJECT
    QStringList dialogTitles, dialogStarts, dialogFilters;
    // Returned by the file dialog hook as the chosen path; left empty it means the dialog was
    // cancelled, which aLoadedFileIsNotRun relies on.
    QString dialogAnswer;
    // Set by a test that must act on a modal window; otherWindow forwards to it only when it is
    // set, and init clears it.
    std::function<void(QDialog *)> onModal;

    // Counts tst_sql rows matching a raw SQL condition pasted after WHERE; the default true counts
    // every row, so a fresh table gives 3.
    int boxes(const QString &where = QStringLiteral("true")) const
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.tst_sql WHERE ") + where).toInt();
    }
    // Waits until the window is exposed because later checks use isVisible on its children; a
    // failing QVERIFY here only returns from this helper.
    void openConsole(frmSQL &f)
    {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }
    // click() emits the run button's signals at once, so the checks after run see the outcome of
    // the handler.
    void run(frmSQL &f, const QString &sql)
    {
        f.txtSQL->setPlainText(sql);
        f.cmdSave->click();
    }
    // Copies every list item's text in display order, so comparing with QStringList{Done} also
    // proves there is exactly one line.
    static QStringList listLines(const frmSQL &f)
    {
        QStringList l;
        for (int i = 0; i < f.ListError->count(); ++i)
            l << f.ListError->item(i)->text();
        return l;
    }

private Q_SLOTS:
    // Runs once: starts the database with menus and installs both hooks; the lambdas capture this,
    // so they read the per-test fields that init resets.
    void initTestCase()
    {
        QVERIFY(startDb({.menus = true}));
        otherWindow = [this](QDialog *d) {
            if (onModal)
                onModal(d);
        };
        // The hook ignores its bool argument and returns dialogAnswer after logging title, start
        // path and filter.
        Hooks::FileDialog = [this](const QString &title, const QString &start, const QString &filter, bool) {
            dialogTitles << title;
            dialogStarts << start;
            dialogFilters << filter;
            return dialogAnswer;
        };
    }
    // Runs before each test: resets answers, recorded dialogs and the modal hook, then rebuilds
    // tst_sql with codes 1, 2 and 3, the third with a NULL name and price.
    void init()
    {
        clearRecords();
        msgs.answers.clear();
        msgs.answer = 2;
        dialogTitles.clear();
        dialogStarts.clear();
        dialogFilters.clear();
        dialogAnswer.clear();
        onModal = nullptr;
        // Every test but aUserWithoutTheRightIsRefused needs the console's right; that test turns
        // IS_Super off itself.
        IS_Super = true;
        ID_U_Active = 1;
        QVERIFY(db->exec(QStringLiteral("DROP TABLE IF EXISTS e_dorvik.tst_sql; "
                                        "CREATE TABLE e_dorvik.tst_sql (code int PRIMARY KEY, name text, price numeric(19,4)); "
                                        "INSERT INTO e_dorvik.tst_sql VALUES (1, 'صندوق', 1000), (2, 'box', 25000), (3, NULL, NULL)")));
    }
    void cleanupTestCase() { finishDb(); }

    // Each row gives a query, the row count the model must report and the text expected in cell
    // (0,0).
    void queryFillsTheGrid_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstHeader");
        QTest::newRow("lower case, blanks before") << "   select code, name from tst_sql order by code  " << 3 << "code";
        // A quoted Persian alias must come back unchanged as the header even when no rows match.
        QTest::newRow("no rows") << "SELECT name AS \"نام\" FROM tst_sql WHERE code < 0" << 0 << "نام";
        // Mixed-case keyword with an explicit schema; count(*) always yields one row.
        QTest::newRow("named schema") << "SeLeCt count(*) AS n FROM e_dorvik.tst_sql" << 1 << "n";
    }
    // A query must run without any prompt, show the grid, hide the list, still list Done and leave
    // export enabled.
    void queryFillsTheGrid()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        QFETCH(QString, firstHeader);
        frmSQL f;
        openConsole(f);
        run(f, sql);
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(f.MSH->model()->rowCount(), rows);
        QCOMPARE(Grid_Text(f.MSH->model(), 0, 0), firstHeader);
        QVERIFY(f.MSH->isVisible());
        QVERIFY(!f.ListError->isVisible());
        QCOMPARE(listLines(f), QStringList{Done});
        QVERIFY(f.cmdExport->isEnabled());
    }

    // One window is reused for every step, so each step starts from what the previous one left:
    // the first query fills the grid with 3 rows so the later drop to 0 shows.
    void otherStatementsAskFirst()
    {
        frmSQL f;
        openConsole(f);
        run(f, QStringLiteral("select code from tst_sql"));
        QCOMPARE(f.MSH->model()->rowCount(), 3);

        // No: nothing runs, the grid keeps only its header row.
        msgs.answer = 7;
        run(f, QStringLiteral("UPDATE tst_sql SET name = 'x'"));
        QCOMPARE(msgs.prompts, QStringList{Warning});
        QCOMPARE(msgs.types, QList<long>{5});
        QCOMPARE(msgs.titles, QStringList{Caption});
        QCOMPARE(boxes(QStringLiteral("name = 'x'")), 0);
        QCOMPARE(f.MSH->model()->rowCount(), 0);
        // Declining leaves export enabled, unlike the accepted run below.
        QVERIFY(f.cmdExport->isEnabled());

        // Yes: it runs; the list says so and the grid is hidden.
        msgs.clear();
        msgs.answer = 6;
        // The WHERE clause limits the change to code 2, so exactly one row then has name x.
        run(f, QStringLiteral("  update tst_sql set name = 'x' where code = 2"));
        QCOMPARE(msgs.prompts, QStringList{Warning});
        QCOMPARE(boxes(QStringLiteral("name = 'x'")), 1);
        QCOMPARE(listLines(f), QStringList{Done});
        // After a non-query run the grid is hidden and export disabled, although the earlier query
        // had filled the grid.
        QVERIFY(!f.MSH->isVisible());
        QVERIFY(f.ListError->isVisible());
        QVERIFY(!f.cmdExport->isEnabled());

        // Only blanks are trimmed: a line break before SELECT asks too.
        msgs.clear();
        msgs.answer = 7;
        run(f, QStringLiteral("\nSELECT 1"));
        QCOMPARE(msgs.prompts, QStringList{Warning});

        // An empty box: the run button does nothing.
        msgs.clear();
        // Cleared by hand so the empty-box check can prove that nothing new was listed.
        f.ListError->clear();
        run(f, QString());
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(listLines(f).isEmpty());
    }

    // answer is the reply given if a prompt appears; serverText says whether the list line must
    // also carry the server's ERROR text, false for the blanks-only case.
    void failuresAreListed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("serverText");
        QTest::newRow("no such table") << "SELECT * FROM tst_nothing" << 2 << true;
        // The console works on the edition database: the main database's tables need their schema.
        QTest::newRow("main database table") << "select * from tst_main_only" << 2 << true;
        // DELETE without FROM is confirmed first and then fails at the server.
        QTest::newRow("syntax") << "DELETE tst_sql" << 6 << true;
        QTest::newRow("blanks only") << "   " << 6 << false;
    }
    void failuresAreListed()
    {
        QFETCH(QString, sql);
        QFETCH(int, answer);
        QFETCH(bool, serverText);
        // The table sits in the e_sumtara schema, out of reach without naming it; IF NOT EXISTS
        // lets every data row repeat this.
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS e_sumtara.tst_main_only (x int)")));
        frmSQL f;
        openConsole(f);
        msgs.answer = answer;
        run(f, sql);
        const QStringList l = listLines(f);
        QCOMPARE(l.size(), 1);
        // The line must start with Error, the ERR_DB_COMMAND number and a colon; the line itself
        // is printed when the check fails.
        QVERIFY2(l[0].startsWith(QStringLiteral("Error ") + QString::number(ERR_DB_COMMAND) + QStringLiteral(" : ")), qPrintable(l[0]));
        if (serverText)
            QVERIFY(l[0].contains(QLatin1String("ERROR")));
        QCOMPARE(errorWindows, 1);
        QVERIFY(!f.MSH->isVisible());
        QVERIFY(f.ListError->isVisible());
        // No failure may change tst_sql: all three rows remain.
        QCOMPARE(boxes(), 3);
        // The window stays usable.
        run(f, QStringLiteral("SELECT code FROM tst_sql"));
        QCOMPARE(f.MSH->model()->rowCount(), 3);
        QVERIFY(f.MSH->isVisible());
        // Naming the main database's schema reaches its tables.
        run(f, QStringLiteral("select * from e_sumtara.tst_main_only"));
        // A lone Done after the earlier error line shows the list is cleared at the start of each
        // run rather than appended to.
        QCOMPARE(listLines(f), QStringList{Done});
    }

    // Writes a DELETE script with a Persian file name into the database folder, then loads it
    // through cmdOpen.
    void aLoadedFileIsNotRun()
    {
        const QString file = db->folder() + QStringLiteral("/حذف.SQL");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Written as UTF-8 with CRLF endings; the box must show the same text with plain LF
        // endings.
        const QString text = QStringLiteral("DELETE FROM tst_sql\r\nWHERE name = 'صندوق';\r\n");
        out.write(text.toUtf8());
        out.close();
        frmSQL f;
        openConsole(f);
        f.txtSQL->setPlainText(QStringLiteral("select 1"));
        dialogAnswer = file;
        f.cmdOpen->click();
        QCOMPARE(f.txtSQL->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(boxes(), 3);
        QCOMPARE(dialogTitles, QStringList{Caption});
        // The dialog starts at Program_Folder with the *.SQL pattern, not in the folder the file
        // came from.
        QCOMPARE(dialogStarts, QStringList{Program_Folder() + QStringLiteral("/*.SQL")});
        QVERIFY(dialogFilters.value(0).contains(QLatin1String("*.SQL")));
        // Cancelled: the box keeps its text.
        dialogAnswer.clear();
        f.cmdOpen->click();
        QVERIFY(f.txtSQL->toPlainText().startsWith(QLatin1String("DELETE")));
        // Running it is the operator's own step, with the warning.
        msgs.answer = 6;
        // Confirming through cmdSave runs the loaded DELETE, which removes the one row named in
        // it: 3 rows become 2.
        f.cmdSave->click();
        QCOMPARE(msgs.prompts, QStringList{Warning});
        QCOMPARE(boxes(), 2);
    }

    // A non-super user whose EN_List holds only 100 gets the access refusal when the window is
    // shown, and the window then hides itself within the timeout.
    void aUserWithoutTheRightIsRefused()
    {
        IS_Super = false;
        EN_List = QStringList{QStringLiteral("100")};
        frmSQL f;
        f.show();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد")});
        QTRY_VERIFY_WITH_TIMEOUT(!f.isVisible(), 10000);
        msgs.answer = 6;
        f.txtSQL->setPlainText(QStringLiteral("DELETE FROM tst_sql"));
        // Even with the prompt answered as in the Yes step, calling SMA on the refused window must
        // leave all three rows.
        f.SMA();
        QCOMPARE(boxes(), 3);

        // The opener refuses before the window appears; with the right it opens
        // the window with the English keyboard and switches back to Persian.
        msgs.clear();
        // With the same list the opener must raise one prompt and open nothing.
        Mdl_Show_SQL();
        QCOMPARE(msgs.prompts.size(), 1);
        // With 102 in EN_List the opener shows the window; onModal records the layout while the
        // window is up, then closes it through its exit button.
        EN_List = QStringList{QStringLiteral("102")};
        QString layoutInside;
        onModal = [&](QDialog *d) {
            if (d->objectName() == QLatin1String("frmSQL")) {
                layoutInside = Keyboard_Layout;
                static_cast<frmSQL *>(d)->cmdExit->click();
            }
        };
        Mdl_Show_SQL();
        QCOMPARE(layoutInside, QStringLiteral("00000409"));
        QCOMPARE(Keyboard_Layout, QStringLiteral("00000429"));
    }
};

QTEST_MAIN(TestSqlConsole)
#include "tst_sqlconsole.moc"
