// The access layer against a real server: values, errors, codes, lost links.
#include "ui/frmerror.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/fillcombox.h"
#include "support/dbfixture.h"
#include "support/sessionend.h"
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QSqlQuery>
#include <QtTest>

// Exercises the access layer on a live server through DbFixture. The slots depend on running in
// declaration order, because rows written or changed by earlier tests (such as the name of
// t_parent row 2 and the t_route codes) are still there when later tests read them.
class TestAccess : public QObject, DbFixture
{
    Q_OBJECT

    QString logText(const char *file) { return Read_Text(db->folder() + QStringLiteral("/Error/") + QLatin1String(file)); }
    // Counts CRLF pairs, so an entry is counted only once its line ending is written. Tests take a
    // count before a step and compare it afterwards to see how many entries that step added to
    // each log.
    int logLines(const char *file) { return logText(file).count(QStringLiteral("\r\n")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6}));
        // One batch of statements sets up every case below. Code 10 is already taken, for the
        // unique-key test; parent 1 is referenced by child 1, for the in-use test; parent 2 starts
        // with a NULL name; t_route starts empty, for maxData.
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral(
            "CREATE TABLE t_parent (id int PRIMARY KEY, code int UNIQUE, name varchar(20));"
            "CREATE TABLE t_child (id int PRIMARY KEY, parent int REFERENCES t_parent(id));"
            "INSERT INTO t_parent VALUES (1, 10, 'a'), (2, 20, NULL);"
            "INSERT INTO t_child VALUES (1, 1);"
            "CREATE TABLE t_route (code_s int, id_s_m int)"), true));
    }
    // Clears the prompts between tests, so each check of msgs.prompts sees only the messages
    // raised by its own test.
    void init() { msgs.clear(); }
    void cleanupTestCase() { finishDb(); }

    // The tables were created without a schema name through Con_H and are found in e_dorvik, so
    // that connection's unqualified statements land in that schema.
    void schemasAreSeparate()
    {
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname IN ('e_sumtara','e_dorvik')")).toInt(), 2);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema='e_dorvik' AND table_name='t_parent'")).toInt(), 1);
    }

    void findDataValues()
    {
        // The maximum over an empty table is Empty, not Null.
        QVERIFY(Is_Empty(MDL_Find_Data(Con_H, QStringLiteral("SELECT max(id) FROM t_child WHERE id < 0"))));
        // The "?" is bound from the list, one value per marker in order.
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT name FROM t_parent WHERE id = ?"), {1}).toString(), QStringLiteral("a"));
        // A NULL column value reads back as Empty, the same as the empty maximum above.
        QVERIFY(Is_Empty(MDL_Find_Data(Con_H, QStringLiteral("SELECT name FROM t_parent WHERE id = 2"))));
        // An UPDATE yields Empty and has run.
        QVERIFY(Is_Empty(MDL_Find_Data(Con_H, QStringLiteral("UPDATE t_parent SET name = 'b' WHERE id = 2"))));
        // Checked through the fixture's own connection with a schema-qualified name, so the result
        // does not depend on Con_H's search path.
        QCOMPARE(db->scalar(QStringLiteral("SELECT name FROM e_dorvik.t_parent WHERE id = 2")).toString(), QStringLiteral("b"));
        QVariant o1, o2 = QStringLiteral("kept"), o3, o4, o5;
        // The first column is returned and the second goes to o1. Outputs past the selected
        // columns keep what they held, which is why o2 is still "kept".
        const QVariant v = MDL_Find_DualData(Con_H, QStringLiteral("SELECT id, code FROM t_parent WHERE id = 1"), o1, o2, o3, o4, o5);
        QCOMPARE(v.toInt(), 1);
        QCOMPARE(o1.toInt(), 10);
        QCOMPARE(o2.toString(), QStringLiteral("kept"));
    }

    void emptyNullRules()
    {
        QVERIFY(Is_Null(MDL_Empty_Null(QVariant(0))));
        QVERIFY(Is_Null(MDL_Empty_Null(QVariant(0.0))));
        QVERIFY(Is_Null(MDL_Empty_Null(QVariant())));
        QVERIFY(Is_Null(MDL_Empty_Null(QString())));
        // The text "0" is not turned into Null; only the numeric zeros, the invalid variant and
        // the null string are.
        QCOMPARE(MDL_Empty_Null(QStringLiteral("0")).toString(), QStringLiteral("0"));
        QVERIFY(Is_Null(MDL_Empty_Null(Null())));
        QCOMPARE(MDL_Empty_Null(5).toInt(), 5);
        QVERIFY(Is_Empty(MDL_Null_Empty(Null())));
        QCOMPARE(MDL_Null_Empty(7).toInt(), 7);
    }

    void duplicateKeyGivesPersianMessage()
    {
        const int errLines = logLines("Error.log");
        const int logBefore = logLines("Log.log");
        // With the report flag true, the unique violation on code 10 becomes a Persian prompt, one
        // Log.log line and ERR_DB_INTEGRITY, but no Error.log entry.
        QVERIFY(!MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO t_parent VALUES (3, 10, 'dup')"), true));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("اين كد تكراري است")});
        QCOMPARE(logLines("Error.log"), errLines);
        QCOMPARE(logLines("Log.log"), logBefore + 1);
        QCOMPARE(Err_Number, ERR_DB_INTEGRITY);
    }

    void referencedRowGivesInUseMessage()
    {
        // Parent 1 is still referenced by child 1, so the delete is refused with the "in use"
        // message.
        QVERIFY(!MDL_Command_Recordset(Con_H, QStringLiteral("DELETE FROM t_parent WHERE id = 1"), true));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("اين حساب مورد استفاده قرار گرفته و قابل حذف نمي باشد")});
        // Cleared so the next comparison holds only the foreign-key message for parent 99.
        msgs.clear();
        QVERIFY(!MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO t_child VALUES (9, 99)"), true));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("كد ورودي شما در بانك اطلاعاتي موجود نمي باشد")});
    }

    void failingStatementWithoutReport()
    {
        const int logBefore = logLines("Log.log");
        // With the report flag false, the failure only returns false: there is no prompt and no
        // Log.log line.
        QVERIFY(!MDL_Command_Recordset(Con_H, QStringLiteral("SELECT * FROM no_such_table"), false));
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(logLines("Log.log"), logBefore);
    }

    void unexpectedErrorShowsWindowAndLogs()
    {
        // An unexpected failure opens the error window (closed by the test) and
        // writes both logs.
        int windows = 0;
        QString title;
        // Catches the modal error window and closes it through its OK handler, so the test does
        // not block waiting for a click.
        Hooks::Modal = [&](QDialog *d) {
            if (auto *e = qobject_cast<frmError *>(d)) {
                ++windows;
                title = e->lblTitle->text();
                e->cmdOK_Click();
            }
        };
        const int errLines = logLines("Error.log");
        Recordset rs;
        QVERIFY(!MDL_Open_Recordset(rs, Con_H, QStringLiteral("SELECT nonsense FROM t_parent")));
        // The hook captures locals by reference, so it must be cleared before they go out of scope
        // and before later tests open dialogs.
        Hooks::Modal = nullptr;
        QCOMPARE(windows, 1);
        QVERIFY(title.startsWith(QStringLiteral("خطاي شماره ")));
        QCOMPARE(logLines("Error.log"), errLines + 1);
        // The Error.log entry names the function that failed.
        QVERIFY(logText("Error.log").contains(QStringLiteral("MDL_Open_Recordset")));
    }

    // Output 1 of a one-column row is missing: reported, Empty, outputs kept.
    void dualDataOverOneColumnReportsEmpty()
    {
        int windows = 0;
        Hooks::Modal = [&](QDialog *d) {
            if (auto *e = qobject_cast<frmError *>(d)) {
                ++windows;
                e->cmdOK_Click();
            }
        };
        const int errLines = logLines("Error.log");
        QVariant o1 = QStringLiteral("kept"), o2, o3, o4, o5;
        // Only one column is selected but output 1 needs a second, so the call reports
        // ERR_ITEM_NOT_FOUND, returns Empty and leaves o1 as it was.
        const QVariant v = MDL_Find_DualData(Con_H, QStringLiteral("SELECT id FROM t_parent WHERE id = 1"), o1, o2, o3, o4, o5);
        Hooks::Modal = nullptr;
        QVERIFY(Is_Empty(v));
        QCOMPARE(o1.toString(), QStringLiteral("kept"));
        QCOMPARE(windows, 1);
        QCOMPARE(Err_Number, ERR_ITEM_NOT_FOUND);
        QCOMPARE(logLines("Error.log"), errLines + 1);
        QVERIFY(logText("Error.log").contains(QStringLiteral("MDL_Find_DualData")));
    }

    void deleteAsksFirst()
    {
        // Queues the answer 7 for the confirmation prompt. With that answer the delete does not
        // run and t_child keeps its one row.
        msgs.answers = {7};
        QVERIFY(!MDL_Delete_Recordset(Con_H, QStringLiteral("x"), QStringLiteral("DELETE FROM t_child")));
        QCOMPARE(msgs.prompts.value(0), QStringLiteral("آيا مايل به حذف x هستيد؟"));
        QCOMPARE(msgs.types.value(0), 3L);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.t_child")).toInt(), 1);
    }

    void maxData_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("expected");
        // The rows share t_route and run in order, so rows inserted by one row's setup are still
        // there for the next. The first row finds the table empty and gets the default 100.
        QTest::newRow("empty table gives the default") << "" << "t_route" << 100;
        // The maximum is 100, so the next code is 101.
        QTest::newRow("next after the maximum") << "INSERT INTO t_route VALUES (100, 1), (5, 2)" << "t_route" << 101;
        // The table argument can carry a WHERE clause. Route 2 holds only code 5, so the result is
        // 6.
        QTest::newRow("a where clause limits the route") << "" << "t_route WHERE id_s_m = 2" << 6;
        // Route 9 has no rows, so the default 100 comes back rather than 1.
        QTest::newRow("an empty route gives the default") << "" << "t_route WHERE id_s_m = 9" << 100;
        QTest::newRow("the route's own maximum") << "INSERT INTO t_route VALUES (300, 3)" << "t_route WHERE id_s_m = 3" << 301;
    }
    void maxData()
    {
        QFETCH(QString, setup);
        QFETCH(QString, table);
        QFETCH(int, expected);
        // Runs setup only when the row has some, so an empty setup string is never executed.
        if (!setup.isEmpty())
            QVERIFY(MDL_Command_Recordset(Con_H, setup, true));
        QCOMPARE(MDL_Max_Data(Con_H, QStringLiteral("code_s"), table, 100).toInt(), expected);
    }

    void splitWhere()
    {
        QVariantList parts{QStringLiteral("untouched")};
        // Empty text gives an empty condition and leaves the output list as it was, here still
        // "untouched".
        QCOMPARE(Mdl_Split_Where(parts, QString(), QString(), QStringLiteral("\\"), QStringLiteral(" AND "), 0), QString());
        QCOMPARE(parts, QVariantList{QStringLiteral("untouched")});
        // Without a column name the text is only split on the separator into the list, and no
        // condition is built.
        Mdl_Split_Where(parts, QStringLiteral("a\\b"), QString(), QStringLiteral("\\"), QStringLiteral(" AND "), 0);
        QCOMPARE(parts, (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
        // Each part becomes one "Code_S=?" marker with its value in the list, and the markers are
        // joined by " OR ". The spacing of the result differs with the last argument, as the two
        // expected strings show.
        const QString cond = Mdl_Split_Where(parts, QStringLiteral("1,2"), QStringLiteral("Code_S"), QStringLiteral(","),
                                             QStringLiteral(" OR "), 1);
        QCOMPARE(cond, QStringLiteral(" Code_S=? OR Code_S=?"));
        QCOMPARE(parts.value(0).toInt(), 1);
        QCOMPARE(parts.value(1).toInt(), 2);
        // A single part gives a single marker, with no joiner.
        QCOMPARE(Mdl_Split_Where(parts, QStringLiteral("X"), QStringLiteral("c"), QStringLiteral(","), QStringLiteral(" AND "), 0),
                 QStringLiteral(" c=? "));
        // A quote in a part stays a value; a column that is not a plain name gives nothing.
        const QString hostile = QStringLiteral("x' OR '1'='1");
        const QString where = Mdl_Split_Where(parts, hostile + QStringLiteral(",2"), QStringLiteral("Code_S"), QStringLiteral(","),
                                              QStringLiteral(" OR "), 0);
        // The quote in the hostile part stays in the bound list, and the condition text holds only
        // markers.
        QCOMPARE(where, QStringLiteral(" Code_S=?  OR Code_S=? "));
        QCOMPARE(parts, (QVariantList{hostile, QStringLiteral("2")}));
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("CREATE TEMP TABLE split_where (code_s text)"), true));
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO split_where VALUES ('2'), ('3')"), true));
        // Running the built condition against the rows '2' and '3' counts 1: only the '2' part
        // matches, and the hostile part matches nothing.
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT count(*) FROM split_where WHERE") + where, parts).toInt(), 1);
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("DROP TABLE split_where"), true));
        // A column that is not a plain name, here "c=1 OR c", yields an empty condition instead of
        // being pasted into the SQL.
        QCOMPARE(Mdl_Split_Where(parts, QStringLiteral("1"), QStringLiteral("c=1 OR c"), QStringLiteral(","), QStringLiteral(" OR "), 1),
                 QString());
    }

    void fillCombo()
    {
        QComboBox cbo;
        QVERIFY(MDL_Fill_Combox(&cbo, Con_H, 1, QStringLiteral("SELECT name FROM t_parent ORDER BY id"), {}, true));
        // The count is 3: the "all items" header plus the two t_parent names. The header is placed
        // first and selected.
        QCOMPARE(cbo.count(), 3);
        QCOMPARE(cbo.itemText(0), QStringLiteral("همه موارد"));
        QCOMPARE(cbo.currentIndex(), 0);
    }

    void editableRecordsetIsOptimistic()
    {
        Recordset rs;
        // Mode 1 opens the record set for editing.
        QVERIFY(MDL_Open_Recordset(rs, Con_H, QStringLiteral("SELECT * FROM t_parent WHERE id = 1"), 1));
        QVERIFY(!rs.EOF_());
        // Another workstation changes the row after it was read.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.t_parent SET name = 'other' WHERE id = 1")));
        rs.setField(QStringLiteral("name"), QStringLiteral("mine"));
        // The write is refused because the row no longer matches what was read. The other value
        // stays and one prompt is raised.
        QVERIFY(!MDL_Update_Recordset(rs, 0));
        QCOMPARE(db->scalar(QStringLiteral("SELECT name FROM e_dorvik.t_parent WHERE id = 1")).toString(), QStringLiteral("other"));
        QCOMPARE(msgs.prompts.size(), 1);
        // Read again, the change goes through; a new row comes back with its values.
        QVERIFY(MDL_Open_Recordset(rs, Con_H, QStringLiteral("SELECT * FROM t_parent WHERE id = 1"), 1));
        rs.setField(QStringLiteral("name"), QStringLiteral("it's"));
        // After a fresh read the same kind of edit goes through, and the apostrophe is stored as
        // typed.
        QVERIFY(MDL_Update_Recordset(rs, 0));
        QCOMPARE(db->scalar(QStringLiteral("SELECT name FROM e_dorvik.t_parent WHERE id = 1")).toString(), QStringLiteral("it's"));
        // A row added to the record set is inserted on the next update.
        rs.AddNew();
        rs.setField(QStringLiteral("id"), 7);
        rs.setField(QStringLiteral("code"), 70);
        QVERIFY(MDL_Update_Recordset(rs, 0));
        QCOMPARE(db->scalar(QStringLiteral("SELECT code FROM e_dorvik.t_parent WHERE id = 7")).toInt(), 70);
    }

    // Rows keep what was read until they are written: a changed key finds its
    // row by the old key, a batch writes only the edited rows among many,
    // and a row deleted after a write goes by the key it was written with.
    void recordsetWritesByTheKeyRead()
    {
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral(
            "CREATE TABLE t_batch (id int PRIMARY KEY, name text);"
            "INSERT INTO t_batch SELECT g, 'n' || g FROM generate_series(1, 5) g"), true));
        auto table = [&] {
            return column(QStringLiteral("SELECT id || ':' || name FROM e_dorvik.t_batch ORDER BY id"));
        };
        Recordset rs;
        QVERIFY(MDL_Open_Recordset(rs, Con_H, QStringLiteral("SELECT * FROM t_batch ORDER BY id"), 1));
        QCOMPARE(rs.RecordCount(), 5);
        // Positions count from zero: position 2 is id 3 and position 4 is id 5.
        rs.setPosition(2);
        QVERIFY(rs.setField(QStringLiteral("id"), 30));
        QVERIFY(rs.setField(QStringLiteral("name"), QStringLiteral("c")));
        rs.setPosition(4);
        QVERIFY(rs.setField(QStringLiteral("name"), QStringLiteral("e")));
        // Writes only the two edited rows. Id 3 is found by its old key and becomes 30, and id 5
        // gets its new name.
        QVERIFY(MDL_Update_Recordset(rs, 1));
        QCOMPARE(table(), (QStringList{"1:n1", "2:n2", "4:n4", "5:e", "30:c"}));
        rs.setPosition(1); // never edited
        QCOMPARE(rs.Fields(QStringLiteral("id")).toInt(), 2);
        // Deleting the never-edited id 2 moves the current row to the next one in read order,
        // which is the former id 3, now 30.
        QVERIFY(rs.Delete());
        QCOMPARE(rs.Fields(QStringLiteral("id")).toInt(), 30);
        // This row is deleted by the key it was written with (30), not the key it was read with
        // (3).
        QVERIFY(rs.Delete());
        QCOMPARE(table(), (QStringList{"1:n1", "4:n4", "5:e"}));

        // Read-only: an edit stays in memory and is never written; the rows
        // can be taken out whole, which closes the record set.
        QVERIFY(MDL_Open_Recordset(rs, Con_H, QStringLiteral("SELECT id, name FROM t_batch ORDER BY id"), 0));
        QVERIFY(rs.setField(QStringLiteral("name"), QStringLiteral("x")));
        QCOMPARE(rs.Fields(1).toString(), QStringLiteral("x"));
        QVERIFY(!rs.Update());
        // Taking the rows out closes the record set and leaves it with no rows. The rows carry the
        // in-memory "x", while the table keeps "n1".
        const QVector<QVector<QVariant>> rows = rs.TakeRows();
        QVERIFY(!rs.isOpen());
        QCOMPARE(rs.RecordCount(), 0);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QVector<QVariant>{1, QStringLiteral("x")}));
        QCOMPARE(rows[2], (QVector<QVariant>{5, QStringLiteral("e")}));
        QCOMPARE(table(), (QStringList{"1:n1", "4:n4", "5:e"}));
    }

    void boundValuesStayValues()
    {
        const QString hostile = QStringLiteral("x'); DROP TABLE t_child; --");
        // The hostile text is cut to 20 characters to fit name varchar(20), and it goes in as a
        // bound value.
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO t_parent (id, name) VALUES (?, ?)"), true, {50, hostile.left(20)}));
        // Quoted with Sql_Text, the same text matches as a literal, so it reads back whole.
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT name FROM t_parent WHERE name = ") + Sql_Text(hostile.left(20))).toString(),
                 hostile.left(20));
        // Text that is not a number becomes "0" through Sql_Num.
        QCOMPARE(Sql_Num(QStringLiteral("1; DROP TABLE x")), QStringLiteral("0"));
        // t_child still holds its row, so none of the hostile text ran as SQL.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.t_child")).toInt(), 1);
    }

    void transactionGuard()
    {
        // Counts through the fixture's connection, which sees only committed rows.
        auto rows = [&] { return db->scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.t_parent WHERE id BETWEEN 60 AND 69")).toInt(); };
        // Left without a commit, the scope's statements are undone.
        {
            Transaction_Guard t(Con_H);
            QVERIFY(t.ok());
            QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO t_parent (id) VALUES (60)"), true));
            // Inside the guard, Con_H sees its own uncommitted insert.
            QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT count(*) FROM t_parent WHERE id = 60")).toInt(), 1);
            QCOMPARE(rows(), 0); // not seen outside before the commit
        }
        QCOMPARE(rows(), 0);
        // A failing statement inside: the guard still rolls back what went before.
        {
            Transaction_Guard t(Con_H);
            QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO t_parent (id) VALUES (61)"), false));
            // Inserting id 61 a second time breaks the primary key, so the commit that follows
            // fails and the first insert is rolled back as well.
            QVERIFY(!MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO t_parent (id) VALUES (61)"), false));
            QVERIFY(!t.Commit());
        }
        QCOMPARE(rows(), 0);
        // Committed, the rows stay; a second commit has nothing to do.
        {
            Transaction_Guard t(Con_H);
            QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO t_parent (id) VALUES (62), (63)"), true));
            QVERIFY(t.Commit());
            // The first commit ended the transaction, so a second commit returns false.
            QVERIFY(!t.Commit());
        }
        QCOMPARE(rows(), 2);
        // The connection works on outside a transaction afterwards.
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("DELETE FROM t_parent WHERE id BETWEEN 60 AND 69"), true));
        QCOMPARE(rows(), 0);
        // No guard on a closed connection.
        DbConn closed{QStringLiteral("tst_closed"), {}};
        // The connection is named but never opened, so the guard does not start, and both ok() and
        // Commit() return false without prompting.
        Transaction_Guard none(closed);
        QVERIFY(!none.ok());
        QVERIFY(!none.Commit());
        QVERIFY(msgs.prompts.isEmpty());
    }

    void lostLinkReconnects()
    {
        const int errLines = logLines("Error.log");
        // Takes the server process of Con_H's session, so the fixture's connection can end exactly
        // that session.
        const QVariant pid = MDL_Find_Data(Con_H, QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(db->exec(QStringLiteral("SELECT pg_terminate_backend(") + pid.toString() + QLatin1Char(')')));
        // Waits up to 10 seconds for the server to drop the process before testing the reconnect.
        QTRY_COMPARE_WITH_TIMEOUT(db->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ")
                                             + pid.toString()).toInt(), 0, 10000);
        Recordset rs;
        // The next use of Con_H makes a new link and succeeds. It logs one "Connection failure"
        // entry and shows no prompt.
        QVERIFY(MDL_Open_Recordset(rs, Con_H, QStringLiteral("SELECT count(*) FROM t_parent")));
        QVERIFY(rs.Fields(0).toInt() > 0);
        QCOMPARE(logLines("Error.log"), errLines + 1);
        QVERIFY(logText("Error.log").contains(QStringLiteral("Connection failure")));
        // The reconnected link keeps its schema.
        QVERIFY(MDL_Find_Data(Con_H, QStringLiteral("SELECT current_schema()")).toString() == QStringLiteral("e_dorvik"));
        QVERIFY(msgs.prompts.isEmpty());
    }

    // The link lost inside a transaction: what follows fails without a new
    // link, the user is told once, the commit fails and nothing of the
    // transaction is stored. Between transactions the link is made again:
    // for a new transaction, for a reading, and then for any statement.
    void lostLinkInsideTransaction()
    {
        clearRecords();
        // Counts error windows by object name and keeps Err_Description for each one, then accepts
        // the dialog so the test goes on.
        Hooks::Modal = [this](QDialog *d) {
            if (d->objectName() == QLatin1String("frmError")) {
                ++errorWindows;
                errorTexts << Err_Description;
                d->accept();
            }
        };
        // Lists the stored ids 70–79 through the fixture's connection, joined by spaces.
        const auto stored = [&] {
            return column(QStringLiteral("SELECT id FROM e_dorvik.t_parent WHERE id BETWEEN 70 AND 79 ORDER BY id")).join(' ');
        };
        const auto insert = [](int id) {
            return MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO t_parent (id) VALUES (?)"), true, {id});
        };
        {
            Transaction_Guard t(Con_H);
            QVERIFY(t.ok());
            QVERIFY(insert(70));
            // Ends Con_H's server session in the middle of the transaction, after id 70 was
            // inserted.
            QVERIFY(End_Session(*db, Session_Of(Con_H)));
            Recordset rs;
            // Inside the transaction there is no reconnect: the read, the insert and the value
            // lookup all fail, and the lookup returns Empty.
            QVERIFY(!MDL_Open_Recordset(rs, Con_H, QStringLiteral("SELECT count(*) FROM t_parent")));
            QVERIFY(!insert(71));
            QVERIFY(Is_Empty(MDL_Find_Data(Con_H, QStringLiteral("SELECT 1"))));
            QVERIFY(!t.Commit());
        }
        // Only one error window appears for the whole lost transaction, and its text begins with
        // the connection failure.
        QCOMPARE(errorWindows, 1);
        QVERIFY(errorTexts.value(0).startsWith(QStringLiteral("Connection failure")));
        QCOMPARE(stored(), QString());

        // A new transaction begins on a new link; so does a statement alone.
        QVERIFY(End_Session(*db, Session_Of(Con_H)));
        {
            // The session was ended before this guard, so beginning a new transaction makes a new
            // link.
            Transaction_Guard t(Con_H);
            QVERIFY(t.ok());
            QVERIFY(insert(72));
            QVERIFY(t.Commit());
        }
        QVERIFY(End_Session(*db, Session_Of(Con_H)));
        // A reading reconnects on its own, and so does the insert after it. Ids 72 and 73 are
        // stored.
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT count(*) FROM t_parent WHERE id = 72")).toInt(), 1);
        QVERIFY(insert(73));
        QCOMPARE(stored(), QStringLiteral("72 73"));

        // A guard inside another joins it: undone, the whole transaction fails.
        {
            Transaction_Guard outer(Con_H);
            QVERIFY(insert(74));
            {
                // An inner guard joins the outer transaction instead of starting its own. Leaving
                // it without a commit undoes the whole transaction.
                Transaction_Guard inner(Con_H);
                QVERIFY(inner.ok());
                QVERIFY(insert(75));
            }
            // The outer commit fails because the inner guard rolled back. Neither 74 nor 75 is
            // stored, and no error window is added.
            QVERIFY(!outer.Commit());
        }
        QCOMPARE(stored(), QStringLiteral("72 73"));
        QCOMPARE(errorWindows, 1);
        // Cleared because the hook captures this test object and would otherwise keep handling
        // dialogs after the test ends.
        Hooks::Modal = nullptr;
    }
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
