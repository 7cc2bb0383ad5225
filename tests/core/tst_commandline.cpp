// The command line: the split into tokens and each option against a real
// server.
#include "core/commandline.h"
#include "core/errors.h"
#include "support/testusers.h"
#include <QMessageBox>
#include <QtTest>
#include <stdexcept>

class TestCommandLine : public QObject, DbFixture
{
    Q_OBJECT
    QStringList helpTexts;
    long userId = 0;

    QString logText() { return log(); }
    int logins() { return Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("noe_su = 0")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.edition = false, .markEnd = true, .sessionTables = true, .computer = QStringLiteral("WS-CMD")}));
        otherWindow = [this](QDialog *d) {
            if (auto *box = qobject_cast<QMessageBox *>(d)) {
                helpTexts << box->text();
                box->accept();
            }
        };
        userId = Add_User(*db, {55, QStringLiteral("كاربر سريع"), QStringLiteral("pa ss"), Rights_Text({1})});
        QVERIFY(userId > 0);
    }
    void init()
    {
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
        QStringList got{QStringLiteral("old")};
        QCOMPARE(Mdl_Command_Split(line, got), int(tokens.size()));
        QCOMPARE(got, tokens);
    }

    void fastLoginWithTheRightPair()
    {
        const int before = logins();
        // Blanks around the commas: the option and its arguments are trimmed.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/u"), QStringLiteral(","), QStringLiteral("055"),
                                  QStringLiteral(","), QStringLiteral("pa"), QStringLiteral("ss")}));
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
        QTest::newRow("unknown code") << "-U,56,pa ss";
        QTest::newRow("quote in password") << "/U,55,' or ''='";
        QTest::newRow("overlong password") << QStringLiteral("/U,55,") + QString(300, QLatin1Char('p'));
    }
    void fastLoginWithAWrongPairEndsSilently()
    {
        QFETCH(QString, line);
        const int before = logins();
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
        QTest::newRow("empty code") << "/U,,x,pa ss";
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
        QTest::newRow("/?") << " /? ";
    }
    void helpEndsTheProgram()
    {
        QFETCH(QString, option);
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
        QTest::newRow("right code") << Service_Code() << true;
        QTest::newRow("right code with blanks") << QStringLiteral(" ") + Service_Code() + QStringLiteral(" ") << true;
        QTest::newRow("wrong code") << "12345" << false;
        QTest::newRow("code with quote") << "63057'" << false;
    }
    void serviceMode()
    {
        QFETCH(QString, code);
        QFETCH(bool, super);
        QVERIFY(Mdl_Command_Line({QStringLiteral("/X,") + code}));
        QCOMPARE(IS_Super, super);
        QCOMPARE(ID_U_Active, super ? 1L : 0L); // a wrong code leaves the login window to follow
        QCOMPARE(Right_Delete && Right_Archive && Right_Edit && Right_Add && Right_SC && Right_Report, super);
        QCOMPARE(ended, 0);
    }

    void statementRuns()
    {
        QVERIFY(Mdl_Command_Line({QStringLiteral("/S,CREATE TABLE cmd_made (n int)")}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'cmd_made'")).toInt(), 1);
    }

    void failingStatementIsReportedAndTheStartGoesOn()
    {
        QVERIFY(Mdl_Command_Line({QStringLiteral("/S,Select * From No_Such_Table"), QStringLiteral(",/X,") + Service_Code()}));
        QCOMPARE(ended, 0);
        QVERIFY(logText().contains(QLatin1String("MDL_Command_Recordset")));
        QVERIFY(IS_Super); // the options after it still run
        errorTexts.clear();
    }

    void backupFileArgument_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("file");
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
        Command_Hooks::Show_Restore = [&] { ++shown; };
        QVERIFY(Mdl_Command_Line({QStringLiteral("/R, Other_DB , /tmp/f.dump")}));
        QCOMPARE(shown, 1);
        QVERIFY(Restore_Start);
        QCOMPARE(Restore_DB, QStringLiteral("Other_DB"));
        QCOMPARE(Restore_File, QStringLiteral("/tmp/f.dump"));
        // A file ending in .BAK also meets the backup-file rule: the edition database wins.
        QVERIFY(Mdl_Command_Line({QStringLiteral("/R,Other_DB,/tmp/f.BAK")}));
        QCOMPARE(Restore_DB, DB_Name_H);
        Command_Hooks::Show_Restore = nullptr;
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
