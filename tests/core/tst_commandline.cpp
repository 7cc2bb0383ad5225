// The command line: the split into tokens and each option against a real
// server.
#include "core/commandline.h"
#include "core/errors.h"
#include "support/testusers.h"
#include <QFile>
#include <QMessageBox>
#include <QtTest>
#include <stdexcept>

// Tests Mdl_Command_Split and Mdl_Command_Line against a started database by reading what each
// call leaves in shared session state (ended, ID_U_Active, IS_Super, the Restore_ globals) and in
// the user_opr table.
class TestCommandLine : public QObject, DbFixture
{
    Q_OBJECT
    QStringList helpTexts;
    // The id that Add_User returns for code 55, which is the user the fast-login tests expect to
    // become active.
    long userId = 0;

    QString logText() { return log(); }
    // Counts user_opr rows with noe_su = 0. The login tests compare this before and after a call:
    // an accepted pair must add one row and a rejected pair none.
    int logins() { return Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("noe_su = 0")); }
    // Service_Code_Set receives this code padded with blanks, yet serviceMode accepts it both bare
    // and padded, so blanks around the code do not count.
    static QString serviceCode() { return QStringLiteral("Svc-Code 1"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.edition = false, .markEnd = true, .sessionTables = true, .computer = QStringLiteral("WS-CMD")}));
        // Stands in for modal dialogs: each message box's text is recorded and the box is
        // accepted, so the help option finishes without anyone clicking.
        otherWindow = [this](QDialog *d) {
            if (auto *box = qobject_cast<QMessageBox *>(d)) {
                helpTexts << box->text();
                box->accept();
            }
        };
        // User 55 gets right 1 only and user 56 gets rights 1 and 102. Of the two, only 56 may run
        // /S in statementNeedsServiceModeOrTheRight.
        userId = Add_User(*db, {55, QStringLiteral("كاربر سريع"), QStringLiteral("pa ss"), Rights_Text({1})});
        QVERIFY(userId > 0);
        QVERIFY(Add_User(*db, {56, QStringLiteral("كاربر SQL"), QStringLiteral("sql pw"), Rights_Text({1, 102})}) > 0);
        // noServiceCodeNoServiceMode finds the stored code in Service.Inf under Program_Path and
        // checks that file's permissions.
        QVERIFY(Service_Code_Set(QStringLiteral(" Svc-Code 1 ")));
    }
    void init()
    {
        // Every option writes these shared globals and the tests check them absolutely (for
        // example ended == 1), so each test starts logged out, with no records and no restore
        // request.
        Reset_Session();
        clearRecords();
        helpTexts.clear();
        Restore_Start = false;
        Restore_DB.clear();
        Restore_File.clear();
    }
    void cleanupTestCase() { finishDb(); }

    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tokens");
        // Commas and tabs separate tokens, and runs of them give no empty tokens. Blanks and
        // quotes stay inside tokens, and only the first ten tokens are kept.
        QTest::newRow("commas") << "/U,100,pw" << QStringList{"/U", "100", "pw"};
        QTest::newRow("tabs and runs") << ",\t,/H,,\t/S" << QStringList{"/H", "/S"};
        QTest::newRow("blanks belong to tokens") << "/U 100, pw " << QStringList{"/U 100", " pw "};
        QTest::newRow("quotes belong to tokens") << "\"a,b\"" << QStringList{"\"a", "b\""};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("eleven tokens") << "1,2,3,4,5,6,7,8,9,10,11,12"
                                       << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, tokens);
        // got starts non-empty to show that the split replaces the list rather than appending to
        // it. The return value must equal the token count.
        QStringList got{QStringLiteral("old")};
        QCOMPARE(Mdl_Command_Split(line, got), int(tokens.size()));
        QCOMPARE(got, tokens);
    }

    void fastLoginWithTheRightPair()
    {
        const int before = logins();
        // Blanks around the commas of one word: the option and its arguments are trimmed.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/u , 055 , pa ss")}));
        // The pair "055" and "pa ss" is accepted because the code's leading zero does not matter.
        // The call returns true, leaves ended at 0, fills the active user's id, code and name, and
        // asks nothing.
        QCOMPARE(ended, 0);
        QCOMPARE(ID_U_Active, userId);
        QCOMPARE(Code_U_Active, 55L);
        QVERIFY(IS_Login);
        QCOMPARE(Name_U_Active, QStringLiteral("كاربر سريع"));
        QCOMPARE(logins(), before + 1);
        QVERIFY(msgs.prompts.isEmpty());
    }

    void fastLoginWithAWrongPairEndsSilently_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("wrong password") << "/U,55,wrong";
        // The "-" prefix works like "/" for /U as well.
        QTest::newRow("unknown code") << "-U,57,pa ss";
        QTest::newRow("quote in password") << "/U,55,' or ''='";
        QTest::newRow("overlong password") << QStringLiteral("/U,55,") + QString(300, QLatin1Char('p'));
    }
    void fastLoginWithAWrongPairEndsSilently()
    {
        QFETCH(QString, line);
        const int before = logins();
        // A rejected pair makes the call return false and set ended to 1. It writes no login row,
        // prompt or error text, whatever the password holds.
        QVERIFY(!Mdl_Command_Line({line}));
        QCOMPARE(ended, 1);
        QCOMPARE(ID_U_Active, 0L);
        QVERIFY(!IS_Login);
        QCOMPARE(logins(), before);
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(errorTexts.isEmpty());
    }

    void badOptionArgumentsAreStartupFailures_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("code with letters") << "/U,abc,pa ss";
        // The split drops the empty token, so this line hands "x" to /U as the code, which fails
        // like a code with letters.
        QTest::newRow("empty code") << "/U,,x,pa ss";
        // Eleven digits are refused just like letters. Here, and when /U, /X or /S lacks its
        // arguments, the call throws std::runtime_error instead of ending.
        QTest::newRow("code too large") << "/U,99999999999,pa ss";
        QTest::newRow("missing password") << "/U,55";
        QTest::newRow("missing code") << "/U";
        QTest::newRow("missing service code") << "/X";
        QTest::newRow("missing statement") << "/S";
    }
    void badOptionArgumentsAreStartupFailures()
    {
        QFETCH(QString, line);
        bool thrown = false;
        try {
            Mdl_Command_Line({line});
        } catch (const std::runtime_error &e) {
            thrown = true;
            // The exception text must not contain the password that was given on the line.
            QVERIFY(!QString::fromUtf8(e.what()).contains(QLatin1String("pa ss")));
        }
        QVERIFY(thrown);
        QVERIFY(!IS_Login);
    }

    void helpEndsTheProgram_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("/H") << "/H";
        QTest::newRow("-h") << "-h";
        // Help is accepted with either prefix, in either letter case, and with blanks around the
        // token.
        QTest::newRow("/?") << " /? ";
    }
    void helpEndsTheProgram()
    {
        QFETCH(QString, option);
        // Help shows exactly one box with Command_Help_Text, returns false and sets ended to 1.
        // The next checks pin lines of that text as written, each ending in CRLF.
        QVERIFY(!Mdl_Command_Line({option}));
        QCOMPARE(ended, 1);
        QCOMPARE(helpTexts.size(), 1);
        QCOMPARE(helpTexts[0], Command_Help_Text());
        QVERIFY(helpTexts[0].contains(QLatin1String("   /U, Username, Pasword                       (Fast User Mode)\r\n")));
        QVERIFY(helpTexts[0].endsWith(QLatin1String("(Restore Databae From Back Up File)\r\n")));
    }

    void serviceMode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("super");
        QTest::newRow("right code") << serviceCode() << true;
        QTest::newRow("right code with blanks") << QStringLiteral(" ") + serviceCode() + QStringLiteral(" ") << true;
        // Only the installed code enters service mode; other numbers, and the right code followed
        // by a quote, are refused.
        QTest::newRow("wrong code") << "12345" << false;
        QTest::newRow("the old built-in code") << "63057" << false;
        QTest::newRow("code with quote") << "Svc-Code 1'" << false;
    }
    void serviceMode()
    {
        QFETCH(QString, code);
        QFETCH(bool, super);
        // Counts the user_opr rows whose code_su is '/X'; entering service mode adds one.
        const int entries = Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("code_su = '/X'"));
        QVERIFY(Mdl_Command_Line({QStringLiteral("/X,") + code}));
        // The right code sets IS_Super, makes 1 the active id and turns on all six rights. A wrong
        // code leaves all of them off, yet the call still returns true with ended at 0.
        QCOMPARE(IS_Super, super);
        QCOMPARE(ID_U_Active, super ? 1L : 0L); // a wrong code leaves the login window to follow
        QCOMPARE(Right_Delete && Right_Archive && Right_Edit && Right_Add && Right_SC && Right_Report, super);
        QCOMPARE(ended, 0);
        // Entering service mode is logged; a wrong code is noted without the code.
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("code_su = '/X'")), entries + (super ? 1 : 0));
        if (!super)
            QVERIFY(logText().contains(QLatin1String("wrong service code")) && !logText().contains(code.trimmed()));
    }

    // With no service code set for the installation there is no service mode.
    void noServiceCodeNoServiceMode()
    {
        const QString file = Program_Path(QStringLiteral("Service.Inf"));
        // The file is renamed back before any check can leave the test early, so a failed check
        // does not leave the service code missing for later tests.
        QVERIFY(QFile::rename(file, file + QStringLiteral(".away")));
        const bool ran = Mdl_Command_Line({QStringLiteral("/X,") + serviceCode()});
        QVERIFY(QFile::rename(file + QStringLiteral(".away"), file));
        QVERIFY(ran);
        QVERIFY(!IS_Super);
        QCOMPARE(ID_U_Active, 0L);
        // Service_Code_Set refuses a code made only of blanks.
        QVERIFY(!Service_Code_Set(QStringLiteral("  ")));
        // The hash is readable by its owner only.
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    void statementRuns()
    {
        // The service mode set by the first word still holds for the second. The leading comma
        // gives no empty token, and pg_tables confirms that the CREATE ran.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/X,") + serviceCode(), QStringLiteral(",/S,CREATE TABLE cmd_made (n int)")}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'cmd_made'")).toInt(), 1);
    }

    // "/S" before anyone logs in, or for a user without the SQL console's
    // right, runs nothing; with the right, or in service mode, it runs and
    // is logged.
    void statementNeedsServiceModeOrTheRight_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("runs");
        // The before text and "/S," share one word; the empty case puts /S at the start of the
        // line.
        QTest::newRow("nobody logged in") << "" << false;
        QTest::newRow("wrong service code") << "/X,63057," << false;
        QTest::newRow("user without the right") << "/U,55,pa ss," << false;
        QTest::newRow("user with the right") << "/U,56,sql pw," << true;
        QTest::newRow("service mode") << QStringLiteral("/X,") + serviceCode() + QStringLiteral(",") << true;
    }
    void statementNeedsServiceModeOrTheRight()
    {
        QFETCH(QString, before);
        QFETCH(bool, runs);
        // The statement clears id_s for user 55, so a NULL id_s afterwards shows that it ran.
        const QString statement = QStringLiteral("UPDATE e_sumtara.puser SET id_s = NULL WHERE code_u = 55");
        // An /S that runs adds a user_opr row with noe_su = 6 and code_su '/S'. An /S that is
        // refused adds a "/S needs" log line instead.
        const int logged = Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("noe_su = 6 AND code_su = '/S'"));
        QVERIFY(Mdl_Command_Line({before + QStringLiteral("/S,") + statement}));
        const bool cleared = db->scalar(QStringLiteral("SELECT id_s IS NULL FROM e_sumtara.puser WHERE code_u = 55")).toBool();
        QCOMPARE(cleared, runs);
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("noe_su = 6 AND code_su = '/S'")), logged + (runs ? 1 : 0));
        if (!runs)
            QVERIFY(logText().contains(QLatin1String("/S needs")));
        if (cleared)
            QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET id_s = '") + Mdl_User_Crypt(QStringLiteral("pa ss"), 0)
                             + QStringLiteral("' WHERE code_u = 55")));
        clearLogs();
    }

    void failingStatementIsReportedAndTheStartGoesOn()
    {
        // The statement fails on a missing table, yet the start goes on: ended stays 0, the error
        // is logged under MDL_Command_Recordset, and the /R that follows still sets Restore_Start.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/X,") + serviceCode(), QStringLiteral(",/S,Select * From No_Such_Table"),
                                  QStringLiteral(",/R,E_Dorvik,x.BAK")}));
        QCOMPARE(ended, 0);
        QVERIFY(logText().contains(QLatin1String("MDL_Command_Recordset")));
        QVERIFY(Restore_Start); // the options after it still run
        errorTexts.clear();
    }

    // "/U,code,-": the password comes from standard input.
    void fastLoginPasswordFromStandardInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("in");
        QTest::newRow("right") << "pa ss" << true;
        // A typed "-" is taken as the password itself, so the pair is wrong.
        QTest::newRow("wrong") << "-" << false;
    }
    void fastLoginPasswordFromStandardInput()
    {
        QFETCH(QString, typed);
        QFETCH(bool, in);
        // The hook stands in for standard input. It is cleared before the comparisons, so a
        // failing check cannot leave it set for later tests.
        Command_Hooks::Read_Password = [typed] { return typed; };
        const bool going = Mdl_Command_Line({QStringLiteral("/U,55,-")});
        Command_Hooks::Read_Password = nullptr;
        QCOMPARE(going, in);
        QCOMPARE(ID_U_Active, in ? userId : 0L);
        QCOMPARE(ended, in ? 0 : 1);
    }

    // Each word of the command line is split on its own: a word ends its
    // last token, and "-" reads the next line of standard input.
    void wordsAreOptionsOfTheirOwn()
    {
        QStringList lines{QStringLiteral("pa ss"), serviceCode()};
        // Each read takes the next queued line, and an empty queue reads as an empty string.
        Command_Hooks::Read_Password = [&lines] { return lines.isEmpty() ? QString() : lines.takeFirst(); };
        // /U reads "pa ss" while /R reads nothing, so one line stays queued.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/U,55,-"), QStringLiteral("/R,E_Dorvik,/tmp/f.BAK")}));
        QCOMPARE(ID_U_Active, userId);
        QVERIFY(Restore_Start);
        QCOMPARE(Restore_File, QStringLiteral("/tmp/f.BAK"));
        QCOMPARE(lines.size(), 1);

        // "/X,-": the service code from standard input, after the password.
        Reset_Session();
        lines = {QStringLiteral("pa ss"), serviceCode()};
        QVERIFY(Mdl_Command_Line({QStringLiteral("/U,55,-"), QStringLiteral("/X,-")}));
        QVERIFY(IS_Super);
        QVERIFY(lines.isEmpty());
        Reset_Session();
        lines = {QStringLiteral("wrong code")};
        // "/X" and "-" arrive as separate words, and the "-" word becomes the code read from
        // input. A wrong code leaves IS_Super off but does not end the program.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/X"), QStringLiteral("-")}));
        QVERIFY(!IS_Super);
        Command_Hooks::Read_Password = nullptr;

        // An option and its arguments as separate words; a password with a
        // blank stays one word.
        Reset_Session();
        // Arguments given as separate words still belong to the preceding option.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/U"), QStringLiteral("55"), QStringLiteral("pa ss")}));
        QCOMPARE(ID_U_Active, userId);

        // Ten tokens in all, counted across the words: "/H" as the eleventh is ignored.
        Reset_Session();
        // These words give 4 + 5 + 1 = 10 tokens, so /H is the eleventh and is dropped: no help
        // box appears and ended stays 0.
        QVERIFY(Mdl_Command_Line({QStringLiteral("1,2,3,4"), QStringLiteral("5,6,7,8,9"), QStringLiteral("10"),
                                  QStringLiteral("/H")}));
        QVERIFY(helpTexts.isEmpty());
        QCOMPARE(ended, 0);
    }

    void backupFileArgument_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("file");
        // A lone path ending in .BAK, in either letter case, asks for a restore into DB_Name_H
        // with its quotes removed. "a.BAK" and other endings leave Restore_DB empty.
        QTest::newRow("quoted path") << "\"/data/box 1.BAK\"" << "/data/box 1.BAK";
        QTest::newRow("small letters") << "/data/x.bak" << "/data/x.bak";
        QTest::newRow("short name") << "a.BAK" << "";
        QTest::newRow("other file") << "/data/x.txt" << "";
    }
    void backupFileArgument()
    {
        QFETCH(QString, line);
        QFETCH(QString, file);
        QVERIFY(Mdl_Command_Line({line}));
        QCOMPARE(Restore_Start, !file.isEmpty());
        QCOMPARE(Restore_File, file);
        QCOMPARE(Restore_DB, file.isEmpty() ? QString() : DB_Name_H);
    }

    void restoreOptionNamesDatabaseAndFile()
    {
        int shown = 0;
        // Counts calls to the restore hook; /R calls it once, with its database name and file
        // trimmed.
        Command_Hooks::Show_Restore = [&] { ++shown; };
        QVERIFY(Mdl_Command_Line({QStringLiteral("/R, Other_DB , /tmp/f.dump")}));
        QCOMPARE(shown, 1);
        QVERIFY(Restore_Start);
        QCOMPARE(Restore_DB, QStringLiteral("Other_DB"));
        QCOMPARE(Restore_File, QStringLiteral("/tmp/f.dump"));
        // A file ending in .BAK also meets the backup-file rule: the edition database wins.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/R,Other_DB,/tmp/f.BAK")}));
        // The .BAK rule overrides the database named after /R.
        QCOMPARE(Restore_DB, DB_Name_H);
        Command_Hooks::Show_Restore = nullptr;
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test: initTestCase first,
// init before every test, and cleanupTestCase last.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
