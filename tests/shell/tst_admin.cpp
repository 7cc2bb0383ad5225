// The workstations register and the institution details against a real
// server: enciphered names that the start-up check finds, hours and names
// refused with nothing stored, deleting after the question, and the
// institution's name reaching the next report of the run.
#include "core/cipher.h"
#include "core/database.h"
#include "core/rowversion.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/version.h"
#include "core/workstation.h"
#include "shell/frmcompany.h"
#include "shell/frmsubsystem.h"
#include "support/dbfixture.h"
#include "ui/mdlreport.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QHeaderView>
#include <QtTest>

// Tests run against the fixture's real server: `rows` counts a table of `e_sumtara` (a trailing
// `WHERE` may ride in the name), and `init` empties `sysclient` and `user_opr` before each test,
// so every count starts at 0.
class TestAdmin : public QObject, DbFixture
{
    Q_OBJECT

    int rows(const QString &table) { return db->scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.") + table).toInt(); }
    // The form counts as editing while its Save button is enabled; `cmdNew` and `cmdEdit` turn it
    // on, and a successful save or a cancel turns it off.
    bool editing(QWidget *f) { return Form_Control(f, QStringLiteral("cmdSave"))->isEnabled(); }
    // Reads one grid row as text, column by column, so a whole row can be compared at once.
    QStringList gridRow(frmSubsystem &f, int row)
    {
        QStringList out;
        // A cell with no item reads as an empty string, so the list always has one entry per
        // column.
        for (int c = 0; c < f.Grid()->columnCount(); ++c)
            out << (f.Grid()->item(row, c) ? f.Grid()->item(row, c)->text() : QString());
        return out;
    }
    // Fills the four boxes in order: name, unit, first hour, last hour.
    void typeWorkstation(frmSubsystem &f, const QString &name, const QString &unit, const QString &from,
                         const QString &to)
    {
        f.Set_TxT_Text(0, name);
        f.Set_TxT_Text(1, unit);
        f.Set_TxT_Text(2, from);
        f.Set_TxT_Text(3, to);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Opens the test database with user logging on, so the `user_opr` rows the forms write can
        // be checked.
        QVERIFY(startDb({.userLog = true}));
        // The workstation register and the settings row must exist before any form opens.
        QVERIFY(Mdl_Create_Sysclient());
        QVERIFY(Mdl_Company_Setting());
    }
    void init()
    {
        msgs.restart(6);
        IS_Super = true;   // the forms' own rights checks pass
        Right_Delete = true;
        // Active user 1: the forms log their saves under this user.
        ID_U_Active = 1;
        // A fixed date keeps the run the same on any day.
        Date_Today = QStringLiteral("1402/05/07");
        // Both the register and the log start empty, so counts of 0 and a single log row mean only
        // this test's actions.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.sysclient; DELETE FROM e_sumtara.user_opr")));
    }
    void cleanupTestCase() { finishDb(); }

    // --- workstations ----------------------------------------------------------------

    void nameIsStoredEncipheredAndListedPlain()
    {
        frmSubsystem f;
        // The grid starts empty because `init` cleared `sysclient`; with no row there is nothing
        // to edit.
        QCOMPARE(f.windowTitle(), QStringLiteral("تعريف زير سيستمهاي شبكه"));
        QCOMPARE(f.Grid()->rowCount(), 0);
        QVERIFY(!editing(&f));
        f.cmdNew_Click();
        QVERIFY(editing(&f));
        // The name has surrounding blanks and is lower case; the unit also has blanks. Both should
        // be trimmed, and the name upper-cased, before saving.
        typeWorkstation(f, QStringLiteral(" ws1 "), QStringLiteral(" حسابداري "), QStringLiteral("8"),
                        QStringLiteral("16"));
        f.cmdSave_Click();
        // Any prompt here would be a refusal; its text is joined into the failure message.
        QVERIFY2(msgs.prompts.isEmpty(), qPrintable(msgs.prompts.join(QLatin1Char('\n'))));
        QVERIFY(!editing(&f));

        const QString stored = db->scalar(QStringLiteral("SELECT syscom FROM e_sumtara.sysclient")).toString();
        // The stored name is the enciphered, trimmed, upper-case name ("WS1"), never the typed
        // text.
        QCOMPARE(stored, Mdl_Encipher(QStringLiteral("WS1"), Key_Computer_Names()));
        // One query joins unit and hours, so a single compare checks all three; the unit is stored
        // trimmed.
        QCOMPARE(db->scalar(QStringLiteral("SELECT vahed || '/' || timemin || '/' || timemax FROM e_sumtara.sysclient"))
                     .toString(),
                 QStringLiteral("حسابداري/8/16"));
        const QString id = db->scalar(QStringLiteral("SELECT sysid FROM e_sumtara.sysclient")).toString();
        QCOMPARE(f.Grid()->rowCount(), 1);
        // Columns: row number, hidden id, plain name, unit, first and last hour.
        QCOMPARE(gridRow(f, 0), (QStringList{"1", id, "WS1", "حسابداري", "8", "16"}));
        QVERIFY(f.Grid()->isColumnHidden(1));
        // After the save the boxes show the first row and `Current` holds its id.
        QCOMPARE(f.TxT_Text(0), QStringLiteral("WS1"));
        QCOMPARE(f.Current(), id.toLong());
        // A new workstation is logged as type 4 with code 0; an edit is logged as type 5 with the
        // row's id (see the edit test).
        QCOMPARE(db->scalar(QStringLiteral("SELECT noe_su || '/' || code_su FROM e_sumtara.user_opr")).toString(),
                 QStringLiteral("4/0"));

        // The start-up check of that computer finds it under its own name.
        Mdl_Client_Access(Mdl_Encipher(QStringLiteral("ws1").toUpper(), Key_Computer_Names()));
        // `Mdl_Client_Access` sets `ID_Sys` to the row whose enciphered name matches, so the saved
        // row must be found by the same cipher.
        QCOMPARE(ID_Sys, id.toLong());
    }

    void editingChangesTheChosenRow()
    {
        // Two rows go in directly; the lower-case "pc-a" is shown upper case by the form.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.sysclient (syscom, vahed, timemin, timemax) VALUES "
                                        "('%1', 'الف', 1, 24), ('%2', 'ب', 2, 3)")
                             .arg(Workstation_Name_Cipher(QStringLiteral("pc-a")), Workstation_Name_Cipher(QStringLiteral("PC-B")))));
        frmSubsystem f;
        QCOMPARE(f.Grid()->rowCount(), 2);
        QCOMPARE(f.TxT_Text(0), QStringLiteral("PC-A"));
        // Choosing a cell in the second row loads that row into the boxes.
        f.Grid()->setCurrentCell(1, 2);
        QCOMPARE(f.TxT_Text(0), QStringLiteral("PC-B"));
        const long second = f.Current();
        f.cmdEdit_Click();
        QVERIFY(editing(&f));
        // The last hour is typed in Persian digits and stored as the integer 20.
        f.Set_TxT_Text(3, QStringLiteral("۲۰"));
        f.cmdSave_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(db->scalar(QStringLiteral("SELECT timemax FROM e_sumtara.sysclient WHERE sysid = %1").arg(second)).toInt(), 20);
        QCOMPARE(rows(QStringLiteral("sysclient")), 2);
        // The edit's log row carries the id of the edited row.
        QCOMPARE(db->scalar(QStringLiteral("SELECT noe_su || '/' || code_su FROM e_sumtara.user_opr")).toString(),
                 QStringLiteral("5/%1").arg(second));
        QCOMPARE(f.TxT_Text(0), QStringLiteral("PC-A"));   // the register is shown again from its first row
    }

    // A workstation changed or deleted elsewhere after the register loaded
    // it is neither written over nor made again.
    void changedOrDeletedElsewhereIsNotWritten_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("message");
        // Each case runs its statement after the form loaded the row for editing, then expects one
        // message and a row count.
        QTest::newRow("changed") << "UPDATE e_sumtara.sysclient SET timemin = 0" << 1 << Msg_Row_Changed_Reload;
        QTest::newRow("deleted") << "DELETE FROM e_sumtara.sysclient" << 0 << Msg_Row_Deleted;
    }
    void changedOrDeletedElsewhereIsNotWritten()
    {
        QFETCH(QString, elsewhere);
        QFETCH(int, rowsAfter);
        QFETCH(QString, message);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.sysclient (syscom, vahed, timemin, timemax) VALUES ('%1', 'الف', 1, 24)")
                             .arg(Workstation_Name_Cipher(QStringLiteral("pc-a")))));
        frmSubsystem f;
        f.cmdEdit_Click();
        // The change made elsewhere lands between `cmdEdit` and `cmdSave`, so the save must notice
        // the row no longer matches what it loaded.
        QVERIFY(db->exec(elsewhere));
        f.Set_TxT_Text(1, QStringLiteral("ب"));
        f.cmdSave_Click();
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{message});
        QCOMPARE(rows(QStringLiteral("sysclient")), rowsAfter);
        // The new unit "ب" reaches no row, and nothing is logged.
        QCOMPARE(rows(QStringLiteral("sysclient WHERE vahed = 'ب'")), 0);
        QCOMPARE(rows(QStringLiteral("user_opr")), 0);
    }

    void refusedInput_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        // Each case expects exactly one message and no row written.
        const QString missing = QStringLiteral("لطفاً اطلاعات را كامل كنيد");
        const QString below = QStringLiteral("مقدار ورودي شما كمتر از حد مجاز است");
        const QString range = QStringLiteral("ساعت مجاز بايد عددي صحيح از 1 تا 24 باشد");
        QTest::newRow("no name") << QStringList{"", "واحد", "8", "16"} << missing;
        QTest::newRow("name of blanks") << QStringList{"   ", "واحد", "8", "16"} << missing;
        QTest::newRow("no unit") << QStringList{"PC", "", "8", "16"} << missing;
        QTest::newRow("first hour 0") << QStringList{"PC", "واحد", "0", "16"} << below;
        QTest::newRow("last hour 0") << QStringList{"PC", "واحد", "8", "0"} << below;
        // Empty or letter-only hours get the "below the limit" message, while an hour that starts
        // with digits and has other characters gets the range message.
        QTest::newRow("hour empty") << QStringList{"PC", "واحد", "", "16"} << below;
        QTest::newRow("hour letters") << QStringList{"PC", "واحد", "ab", "16"} << below;
        // An hour of 25 or 99 falls outside 1 to 24.
        QTest::newRow("hour 25") << QStringList{"PC", "واحد", "8", "25"} << range;
        QTest::newRow("hour 99") << QStringList{"PC", "واحد", "99", "16"} << range;
        QTest::newRow("hour with a letter") << QStringList{"PC", "واحد", "8a", "16"} << range;
        QTest::newRow("hour with a point") << QStringList{"PC", "واحد", "8.", "16"} << range;
        const QString order = QStringLiteral("ساعت شروع نبايد بعد از ساعت پايان باشد");
        // A first hour after the last is refused, including 24 then 1.
        QTest::newRow("first hour after the last") << QStringList{"PC", "واحد", "17", "16"} << order;
        QTest::newRow("first hour 24, last 1") << QStringList{"PC", "واحد", "24", "1"} << order;
    }
    void refusedInput()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        frmSubsystem f;
        f.cmdNew_Click();
        typeWorkstation(f, fields[0], fields[1], fields[2], fields[3]);
        f.cmdSave_Click();
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{message});
        QCOMPARE(rows(QStringLiteral("sysclient")), 0);
        QCOMPARE(rows(QStringLiteral("user_opr")), 0);
        // After a refusal the form stays in the edit state and keeps what was typed, so the user
        // can correct it.
        QVERIFY(editing(&f));
        QCOMPARE(f.TxT_Text(1), fields[1]);
    }

    void overlongNamesAreCutToTheirBoxes()
    {
        frmSubsystem f;
        f.cmdNew_Click();
        // A 70-character name, a 60-character unit and a three-digit last hour test the box
        // limits.
        typeWorkstation(f, QString(70, QChar(0x0633)), QString(60, QLatin1Char('u')), QStringLiteral("1"),
                        QStringLiteral("245"));
        // The name box holds at most 50 characters, and the hour box takes "245" only as "24".
        QCOMPARE(f.TxT_Text(0).size(), 50);
        QCOMPARE(f.TxT_Text(3), QStringLiteral("24"));
        f.cmdSave_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(gridRow(f, 0).value(2), QString(50, QChar(0x0633)));
        // The unit is also cut to 50 before storing.
        QCOMPARE(db->scalar(QStringLiteral("SELECT length(vahed) FROM e_sumtara.sysclient")).toInt(), 50);
    }

    void deleteAsksFirst()
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.sysclient (syscom, vahed, timemin, timemax) VALUES "
                                        "('%1', 'الف', 1, 24)").arg(Workstation_Name_Cipher(QStringLiteral("WS9")))));
        frmSubsystem f;
        // Answer 7 leaves the row in place; answer 6, given below, deletes it.
        msgs.answer = 7;
        f.cmdDelete_Click();
        // The question names the workstation by its plain name.
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("آيا مايل به حذف WS9 هستيد؟")});
        QCOMPARE(rows(QStringLiteral("sysclient")), 1);
        QCOMPARE(f.Grid()->rowCount(), 1);

        msgs.clear();
        msgs.answer = 6;
        f.cmdDelete_Click();
        // The second attempt asks once more before deleting.
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(rows(QStringLiteral("sysclient")), 0);
        QCOMPARE(f.Grid()->rowCount(), 0);
        QCOMPARE(rows(QStringLiteral("user_opr")), 0);   // a deletion is not logged

        // An empty register: Edit and Delete do nothing.
        msgs.clear();
        // With no rows, neither button prompts nor enters the edit state.
        f.cmdEdit_Click();
        f.cmdDelete_Click();
        QVERIFY(!editing(&f));
        QVERIFY(msgs.prompts.isEmpty());
    }

    void deleteNeedsTheRight()
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.sysclient (syscom, vahed, timemin, timemax) VALUES "
                                        "('%1', 'الف', 1, 24)").arg(Workstation_Name_Cipher(QStringLiteral("WS9")))));
        // Without the delete right the form refuses before asking, and the row stays.
        Right_Delete = false;
        frmSubsystem f;
        f.cmdDelete_Click();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه حذف اطلاعات را نداريد")});
        QCOMPARE(rows(QStringLiteral("sysclient")), 1);
    }

    void cancelShowsTheFirstRowAgain()
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.sysclient (syscom, vahed, timemin, timemax) VALUES "
                                        "('%1', 'الف', 1, 24)").arg(Workstation_Name_Cipher(QStringLiteral("WS7")))));
        frmSubsystem f;
        f.cmdNew_Click();
        // New clears the current id to 0 and empties the boxes.
        QCOMPARE(f.Current(), 0L);
        QCOMPARE(f.TxT_Text(0), QString());
        f.cmdCancel_Click();
        QVERIFY(!editing(&f));
        // Cancel reloads the register and shows its first row again.
        QVERIFY(f.Current() > 0);
        QCOMPARE(f.TxT_Text(0), QStringLiteral("WS7"));
    }

    // Edit and Delete wait for a row; every heading fits its column.
    void rowButtonsFollowTheGridAndHeadingsFit()
    {
        frmSubsystem f;
        auto enabled = [&f](const char *name) { return f.Button(QLatin1String(name))->isEnabled(); };
        QVERIFY(enabled("cmdNew"));
        QVERIFY(!enabled("cmdEdit"));
        QVERIFY(!enabled("cmdDelete"));
        f.cmdNew_Click();   // into the edit state and back: still nothing to edit
        // In the edit state Edit and Delete stay off even when rows exist; Cancel turns them back
        // on.
        QVERIFY(!enabled("cmdEdit") && !enabled("cmdDelete"));
        typeWorkstation(f, QStringLiteral("WS8"), QStringLiteral("ب"), QStringLiteral("8"), QStringLiteral("17"));
        f.cmdSave_Click();
        QCOMPARE(f.Grid()->rowCount(), 1);
        QVERIFY(enabled("cmdEdit"));
        QVERIFY(enabled("cmdDelete"));
        f.cmdNew_Click();
        QVERIFY(!enabled("cmdEdit") && !enabled("cmdDelete"));
        f.cmdCancel_Click();
        QVERIFY(enabled("cmdEdit") && enabled("cmdDelete"));

        const QHeaderView *h = f.Grid()->horizontalHeader();
        // Hidden columns, such as the id, are skipped; every visible column must be at least as
        // wide as its heading wants.
        for (int c = 0; c < f.Grid()->columnCount(); ++c)
            if (!f.Grid()->isColumnHidden(c))
                QVERIFY2(f.Grid()->columnWidth(c) >= h->sectionSizeHint(c), qPrintable(QString::number(c)));
    }

    // --- institution details -----------------------------------------------------------------

    void companyNameReachesTheNextReport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("موسسه خيريه نمونه");
        // Quotes and statement-like text must be stored as plain text, character for character.
        QTest::newRow("apostrophe") << QStringLiteral("O'Neil's \"Trust\"");
        QTest::newRow("statement text") << QStringLiteral("x'; DROP TABLE Setting; --");
    }
    void companyNameReachesTheNextReport()
    {
        QFETCH(QString, name);
        {
            // The inner scope destroys the form before the checks, so what is checked is what
            // remains after it closes.
            frmCompany f;
            QCOMPARE(f.objectName(), QStringLiteral("frmCompany"));
            // Blanks around the name are trimmed before it is saved.
            f.Set_TxT_Text(0, QStringLiteral("  ") + name + QStringLiteral(" "));
            QVERIFY(f.S_Data());
        }
        QVERIFY(msgs.prompts.isEmpty());
        // The global name changes along with the stored row, so later reports see it without a
        // restart.
        QCOMPARE(Company_Name, name);
        QCOMPARE(db->scalar(QStringLiteral("SELECT name_company FROM e_sumtara.setting")).toString(), name);
        // Saving updates the single settings row and never adds another.
        QCOMPARE(rows(QStringLiteral("setting")), 1);

        frmCompany again;
        QCOMPARE(again.TxT_Text(0), name);

        // The next report of this run carries the new name.
        Hooks::Modal = [](QDialog *d) { d->reject(); };
        Report_Request report{.templateName = QStringLiteral("User_Op"), .title = QStringLiteral("گزارش"),
                              .keepMargins = false, .connection = Report_Connection::Main};
        Mdl_Report_Load(nullptr, report);
        // The loaded report's `Company` field already holds the new name.
        QCOMPARE(CRP.Fields.value(QStringLiteral("Company")), name);
        Report_Run run;
        long number = 0;
        QString error;
        // On failure the prepare's error text becomes the failure message.
        QVERIFY2(Report_Prepare(run, report, &number, &error), qPrintable(error));
        QCOMPARE(run.fields.value(QStringLiteral("company")), name);
    }

    void companyNameIsCutToItsColumnAndExitKeepsTheOldName()
    {
        // The old name is set both in the global and in the table, so a change to either shows.
        Company_Name = QStringLiteral("قديم");
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.setting SET name_company = 'قديم'")));
        {
            frmCompany f;
            // 80 characters are cut to the 50 the box allows.
            f.Set_TxT_Text(0, QString(80, QChar(0x0645)));
            QCOMPARE(f.TxT_Text(0).size(), 50);
            // Exit closes without saving, so the global keeps the old name.
            f.cmdExit_Click();
        }
        QCOMPARE(Company_Name, QStringLiteral("قديم"));
        frmCompany f;
        f.Set_TxT_Text(0, QString(80, QChar(0x0645)));
        QVERIFY(f.S_Data());
        // Saving stores exactly the 50 characters the box kept.
        QCOMPARE(db->scalar(QStringLiteral("SELECT name_company FROM e_sumtara.setting")).toString(), QString(50, QChar(0x0645)));
    }

    void companyRowIsMadeWhenMissing()
    {
        // Without a settings row the form opens empty, and saving has to create the row.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.setting")));
        frmCompany f;
        QCOMPARE(f.TxT_Text(0), QString());
        f.Set_TxT_Text(0, QStringLiteral("تازه"));
        QVERIFY(f.S_Data());
        // `string_agg` over all rows shows that exactly one row holds the name.
        QCOMPARE(db->scalar(QStringLiteral("SELECT string_agg(name_company, ',') FROM e_sumtara.setting")).toString(),
                 QStringLiteral("تازه"));
    }

    void failedSaveKeepsTheNameAndTheForm()
    {
        Company_Name = QStringLiteral("قديم");
        // The constraint makes the database refuse a save of the name "x", so the save fails on
        // the server.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_sumtara.setting ADD CONSTRAINT no_x CHECK (name_company <> 'x')")));
        frmCompany f;
        bool open = false;
        int errorWindows = 0;
        // For the company form the hook types "x", presses Save and records whether the form is
        // still open; any other dialog is rejected.
        Hooks::Modal = [&](QDialog *d) {
            if (d != &f) {   // the error handler's window
                ++errorWindows;
                d->reject();
                return;
            }
            Ctl_Set_Text(Array_Item(d, QStringLiteral("TxT"), 0), QStringLiteral("x"));
            Form_Press(d, QStringLiteral("cmdSave"));
            open = d->isVisible();
            d->reject();
        };
        Show_Modal(&f);
        // The constraint is dropped before the checks, so a failed check cannot leave it behind
        // for later tests.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_sumtara.setting DROP CONSTRAINT no_x")));
        // The failed save leaves the form open.
        QVERIFY(open);
        // A refused save does not change the global name.
        QCOMPARE(Company_Name, QStringLiteral("قديم"));
        QVERIFY(!msgs.prompts.isEmpty() || errorWindows > 0);   // the failure was reported
    }
};

// Runs every private slot as a test, with `init` before each and `cleanupTestCase` at the end.
QTEST_MAIN(TestAdmin)
#include "tst_admin.moc"
