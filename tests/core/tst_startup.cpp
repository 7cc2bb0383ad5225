// The start-up sequence against a real server: the settings file, the
// server dialog, attaching the schemas and the early exits.
#include "ui/frmerror.h"
#include "core/cipher.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/serversettings.h"
#include "core/startup.h"
#include "support/dbfixture.h"
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Runs the program's Main start-up against a live database and checks how it treats the settings
// file, the server dialog, the two schemas and each early exit, along with the helpers behind it:
// setting-field and server-line parsing, the cipher, program paths and Random_Station. Each test
// reaches Main through runMain, which resets the counters, flags and globals that the asserts
// read. Before each test, init deletes the settings file, so every test begins as a first start
// unless it writes its own file. Dialogs reach the test through the otherWindow callback that
// initTestCase sets once; the server dialog goes to onServerDialog when a test sets it, and is
// otherwise left through cmdExit.
class TestStartup : public QObject, DbFixture
{
    Q_OBJECT
    QStringList modalNames; // the windows other than the error window
    // A test sets this to drive the server dialog. init clears it, so a test that leaves it null
    // gets the default exit from the dialog.
    std::function<void(QDialog *)> onServerDialog;

    QString settingPath() { return db->folder() + QStringLiteral("/Setting.Inf"); }
    QString logText(const char *f) { return log(f); }
    void writeRaw(const QByteArray &content)
    {
        QFile f(settingPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    int schemaCount()
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname IN ('e_sumtara','e_dorvik')")).toInt();
    }
    // Resets the counts, flags and server text left by an earlier Main run, so that ended,
    // errorWindows, modalNames and Main_Window_Shown reflect this run alone.
    void runMain()
    {
        closeConnections();
        ended = 0;
        errorWindows = 0;
        modalNames.clear();
        Program_Ending = false;
        Startup::Main_Window_Shown = false;
        IS_Restore = false;
        Con_Server.clear();
        Main();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.connect = false, .answer = 6}));
        // Records the name of every dialog except the error window. The server dialog alone is
        // then acted on, so a test can later check whether it was opened at all.
        otherWindow = [this](QDialog *d) {
            modalNames << d->objectName();
            if (d->objectName() == QLatin1String("frmZ_Server")) {
                if (onServerDialog)
                    onServerDialog(d);
                else
                    d->findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
            }
        };
    }
    // Qt Test calls this before each test. It restores the answer of 6 that a test may have
    // changed and deletes Setting.Inf, so Main finds no settings file.
    void init()
    {
        clearLogs();
        msgs.answer = 6;
        QFile::remove(settingPath());
        onServerDialog = nullptr;
    }
    void cleanupTestCase() { finishDb(); }

    void firstStartExitEndsAndWritesNothing()
    {
        // Save with an empty server keeps the dialog; its exit ends the program.
        int saves = 0;
        onServerDialog = [&](QDialog *d) {
            // Clearing both the edit text and the list means the dialog has no server to offer
            // when cmdSave is clicked.
            auto *server = d->findChild<QComboBox *>(QStringLiteral("Combox"));
            server->setEditText(QString());
            server->clear();
            d->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
            ++saves;
            // A save with no server must leave the dialog open. Only the later exit ends the
            // program.
            QVERIFY(d->isVisible());
            d->findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
        };
        runMain();
        QCOMPARE(saves, 1);
        QCOMPARE(ended, 1);
        QVERIFY(!QFile::exists(settingPath()));
        QVERIFY(!Startup::Main_Window_Shown);
        QCOMPARE(schemaCount(), 0);
    }

    void firstStartSavesAndAttaches()
    {
        onServerDialog = [&](QDialog *d) {
            auto *server = d->findChild<QComboBox *>(QStringLiteral("Combox"));
            server->setEditText(db->serverText());
            // The three text boxes share one object name and are told apart by their Index
            // property: 0 is the user, 1 the password and 2 the data folder.
            auto boxes = d->findChildren<QLineEdit *>(QStringLiteral("TxT"));
            for (QLineEdit *e : boxes) {
                const int i = e->property("Index").toInt();
                if (i == 0) e->setText(TestDb::pgUser());
                if (i == 1) e->setText(TestDb::pgPassword());
                if (i == 2) e->setText(db->folder() + QStringLiteral("/Data/"));
            }
            d->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        };
        runMain();
        QCOMPARE(ended, 0);
        QVERIFY(Startup::Main_Window_Shown);
        const QStringList lines = Read_Text(settingPath()).split(QStringLiteral("\r\n"));
        // Splitting four CR LF-ended lines gives five parts, the last of them empty.
        QCOMPARE(lines.size(), 5); // four lines, each ended by CR LF
        QCOMPARE(lines[0], db->serverText());
        // The third line holds the password, enciphered rather than plain, and it must decipher
        // with Key_Settings_File.
        QVERIFY(!lines[2].contains(TestDb::pgPassword()));
        QString plain;
        QVERIFY(Mdl_Decipher(lines[2], Key_Settings_File(), &plain));
        QCOMPARE(plain, TestDb::pgPassword());
        QCOMPARE(schemaCount(), 2);
        // The success prompt is expected once for each of the two schemas, which is why the count
        // is 2.
        QCOMPARE(msgs.prompts.count(QStringLiteral("بانك اطلاعاتي با موفقيت متصل شد")), 2);
        QCOMPARE(Con.schema(), QStringLiteral("e_sumtara"));
        QCOMPARE(Con_H.schema(), QStringLiteral("e_dorvik"));

        // A second start attaches nothing.
        msgs.clear();
        // With a valid file now in place, Main must skip the server dialog and attach no schema a
        // second time.
        runMain();
        QVERIFY(Startup::Main_Window_Shown);
        QCOMPARE(msgs.prompts.count(QStringLiteral("بانك اطلاعاتي با موفقيت متصل شد")), 0);
        QVERIFY(!modalNames.contains(QStringLiteral("frmZ_Server")));
    }

    // A damaged file is not filled in with a login of the program's choosing:
    // the server dialog asks, and its exit leaves the file as it was.
    void damagedFileAsksForTheServer()
    {
        // The third line is not cipher text, so the file cannot be used as it stands.
        const QByteArray damaged = db->serverText().toUtf8() + "\r\nsomeone\r\nnot-a-cipher\r\n";
        writeRaw(damaged);
        runMain();
        QVERIFY(modalNames.contains(QStringLiteral("frmZ_Server")));
        QCOMPARE(ended, 1);
        QFile f(settingPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes are compared exactly, so any rewrite, even one with the same text, would fail
        // this check.
        QCOMPARE(f.readAll(), damaged);
    }

    // The settings file and its key are readable by their owner only; the
    // password is enciphered with this installation's own key, not the
    // shared one, and a file of the shared key is read and written anew.
    void settingsFileIsPrivate()
    {
        QVERIFY(Write_Setting_File(db->serverText(), TestDb::pgUser(), TestDb::pgPassword(), db->folder() + QStringLiteral("/Data/")));
        // None of the group or other read and write bits may be set on either file.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                                | QFileDevice::WriteOther;
        for (const char *name : {"Setting.Inf", "Setting.Key"})
            QCOMPARE(QFile::permissions(db->folder() + QLatin1Char('/') + QLatin1String(name)) & others, QFileDevice::Permissions());
        QStringList lines = Read_Text(settingPath()).split(QStringLiteral("\r\n"));
        QString plain;
        // A password written by Write_Setting_File must not decipher with "Morlen".
        QVERIFY(!Mdl_Decipher(lines[2], QStringLiteral("Morlen"), &plain));
        QVERIFY(Key_Settings_File() != Key_Settings_File_Shared());

        // This writes a file whose password is enciphered with "Morlen". Mdl_Server_Setting must
        // still read it and then rewrite it under Key_Settings_File, keeping the permissions
        // closed.
        writeRaw((db->serverText() + QStringLiteral("\r\n") + TestDb::pgUser() + QStringLiteral("\r\n")
                  + Mdl_Encipher(TestDb::pgPassword(), QStringLiteral("Morlen")) + QStringLiteral("\r\n/tmp/\r\n"))
                     .toUtf8());
        Con_Pass.clear();
        QVERIFY(Mdl_Server_Setting());
        QCOMPARE(Con_Pass, TestDb::pgPassword());
        lines = Read_Text(settingPath()).split(QStringLiteral("\r\n"));
        QVERIFY(Mdl_Decipher(lines[2], Key_Settings_File(), &plain));
        QCOMPARE(plain, TestDb::pgPassword());
        QCOMPARE(QFile::permissions(settingPath()) & others, QFileDevice::Permissions());
    }

    void settingFields_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("lines") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << QStringList{"a", "b", "c", "d"};
        // An unquoted comma ends a field just as a line end does, so "a,b" gives two fields.
        QTest::newRow("comma ends a field") << QByteArray("a,b\r\nc\r\nd\r\n") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("quotes keep commas") << QByteArray("\"a,b\"\r\n  c\r\n") << QStringList{"a,b", "c"};
        // A bare LF also ends a line, and the backslash is kept as an ordinary character.
        QTest::newRow("leading blanks skipped") << QByteArray("   srv\\x\n") << QStringList{"srv\\x"};
        QTest::newRow("empty line is an empty field") << QByteArray("a\r\n\r\nc\r\n") << QStringList{"a", "", "c"};
    }
    void settingFields()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, fields);
        QCOMPARE(Read_Setting_Fields(content), fields);
    }

    void serverLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        // The line has the form machine[:port][\database]. The port defaults to 5432 and the
        // database to the instance name in lower case, so PARDEL gives pardel; a named database
        // such as Charity is also lowered to charity.
        QTest::newRow("host only") << "srv" << "srv" << "srv" << 5432 << "pardel";
        QTest::newRow("port and instance") << "srv:5433\\Charity" << "srv" << "srv" << 5433 << "charity";
        // "." and "(Local)" become localhost as the host, while machine keeps the text as written.
        QTest::newRow("dot is this computer") << ".\\cb" << "." << "localhost" << 5432 << "cb";
        QTest::newRow("(local)") << "(Local):6000" << "(Local)" << "localhost" << 6000 << "pardel";
        // The brackets separate an IPv6 address from its port. A bare address with several colons
        // is read without a port, so it gets 5432.
        QTest::newRow("bracketed v6 with port") << "[::1]:5434\\x" << "::1" << "::1" << 5434 << "x";
        QTest::newRow("bare v6") << "fe80::1" << "fe80::1" << "fe80::1" << 5432 << "pardel";
        QTest::newRow("blanks around the machine") << "  srv \\db" << "srv" << "srv" << 5432 << "db";
        QTest::newRow("empty machine") << "\\db" << "" << "" << 5432 << "db";
    }
    void serverLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, machine);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        const ServerAddress a = Parse_Server_Line(line, QStringLiteral("PARDEL"));
        QCOMPARE(a.machine, machine);
        QCOMPARE(a.host, host);
        QCOMPARE(a.port, port);
        QCOMPARE(a.database, database);
        // The settings' value follows the line it was parsed from.
        const QString keepServer = Con_Server, keepInstance = Con_Instance;
        // Server_Address takes its input from the globals Con_Server and Con_Instance. The earlier
        // values are restored afterwards so later tests keep them.
        Con_Server = line;
        Con_Instance = QStringLiteral("PARDEL");
        QCOMPARE(Server_Address().host, host);
        QCOMPARE(Server_Address().port, port);
        Con_Server = keepServer;
        Con_Instance = keepInstance;
    }

    void undecipherablePasswordIsReported()
    {
        // The quotes make "garbage,line" a single password field, which then fails to decipher.
        writeRaw(db->serverText().toUtf8() + "\r\nSA\r\n\"garbage,line\"\r\n/tmp/\r\n");
        runMain();
        QCOMPARE(ended, 1);
        // Mdl_Server_Setting reports the failure through exactly one error window and names itself
        // in Log.log.
        QCOMPARE(errorWindows, 1);
        QVERIFY(logText("Log.log").contains(QStringLiteral("Mdl_Server_Setting")));
    }

    void emptyServerLineIsReported()
    {
        QVERIFY(Write_Setting_File(QString(), QStringLiteral("SA"), QStringLiteral("x"), QStringLiteral("/tmp/")));
        runMain();
        QCOMPARE(ended, 1);
        QVERIFY(logText("Log.log").contains(QStringLiteral("Mdl_Server_Setting")));
    }

    void wrongPasswordEndsWithErrorWindow()
    {
        QVERIFY(Write_Setting_File(db->serverText(), TestDb::pgUser(), QStringLiteral("wrong-secret-pw"),
                                   db->folder() + QStringLiteral("/Data/")));
        runMain();
        QCOMPARE(ended, 1);
        QCOMPARE(errorWindows, 1);
        // Each log gains exactly one CR LF-ended entry for the failed connection.
        QCOMPARE(logText("Log.log").count(QStringLiteral("\r\n")), 1);
        QCOMPARE(logText("Error.log").count(QStringLiteral("\r\n")), 1);
        QVERIFY(logText("Log.log").contains(QStringLiteral("MDL_Open_Connection")));
        // No password in the logs.
        QVERIFY(!logText("Log.log").contains(QStringLiteral("wrong-secret-pw")));
        QVERIFY(!logText("Error.log").contains(QStringLiteral("wrong-secret-pw")));
    }

    void unreachableServerAsks()
    {
        // Port 1 on the loopback address gives a server that the connection attempt cannot reach.
        QVERIFY(Write_Setting_File(QStringLiteral("127.0.0.1:1\\") + db->databaseName(), TestDb::pgUser(),
                                   TestDb::pgPassword(), db->folder() + QStringLiteral("/Data/")));
        msgs.answer = 7;
        runMain();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("اتصال به سرور قطع شده است، مايل به تغيير سرور هستيد؟")});
        // Exactly one prompt is shown, with type 5, and answering 7 ends the program without an
        // error window.
        QCOMPARE(msgs.types.value(0), 5L);
        QCOMPARE(ended, 1);
        QCOMPARE(errorWindows, 0);
    }

    void unreachableServerYesTakesNewServer()
    {
        QVERIFY(Write_Setting_File(QStringLiteral("127.0.0.1:1\\") + db->databaseName(), TestDb::pgUser(),
                                   TestDb::pgPassword(), db->folder() + QStringLiteral("/Data/")));
        // The first prompt is answered with 6. The server dialog then saves the reachable server,
        // and Main goes on to the main window.
        msgs.answers = {6};
        onServerDialog = [&](QDialog *d) {
            d->findChild<QComboBox *>(QStringLiteral("Combox"))->setEditText(db->serverText());
            d->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        };
        runMain();
        QCOMPARE(ended, 0);
        QVERIFY(Startup::Main_Window_Shown);
        QVERIFY(Read_Text(settingPath()).startsWith(db->serverText()));
    }

    void damagedDisplaySettingKeepsTheStart()
    {
        QVERIFY(db->writeSettings());
        // A user id of 0 is set here before the settings are written, and the next test sets it
        // the same way.
        ID_U_Active = 0;
        User_Setting_Write(QStringLiteral("sknForm"), QStringLiteral("abc"));
        // "abc" is not a number and 300 is not kept. The start must still succeed, with sknForm
        // falling back to 0 and MDI_Skin to 10, and Log.log must name the bad setting.
        User_Setting_Write(QStringLiteral("MDI_Skin"), QStringLiteral("300"));
        runMain();
        QVERIFY(Startup::Main_Window_Shown);
        QCOMPARE(sknForm, 0);
        QCOMPARE(MDI_Skin, 10);
        QVERIFY(logText("Log.log").contains(QStringLiteral("display setting sknForm")));
        // Valid stored values are read back unchanged on the next start.
        User_Setting_Write(QStringLiteral("sknForm"), QStringLiteral("3"));
        User_Setting_Write(QStringLiteral("MDI_Skin"), QStringLiteral("4"));
        runMain();
        QCOMPARE(sknForm, 3);
        QCOMPARE(MDI_Skin, 4);
    }

    // Two program folders of one user keep their display settings apart.
    void displaySettingsBelongToTheProgramFolder()
    {
        const QByteArray home = qgetenv("CHARITYBOX_HOME");
        QTemporaryDir other;
        ID_U_Active = 0;
        User_Setting_Write(QStringLiteral("PicBack1"), QStringLiteral("/here/Back.jpg"));
        // CHARITYBOX_HOME selects the program folder. Under a different folder the value written
        // above is not found, so the default "none" is returned.
        qputenv("CHARITYBOX_HOME", other.path().toUtf8());
        QCOMPARE(User_Setting_Read(QStringLiteral("PicBack1"), QStringLiteral("none")), QStringLiteral("none"));
        User_Setting_Write(QStringLiteral("PicBack1"), QStringLiteral("/there/Back.jpg"));
        // With the first folder restored, its own value comes back, unaffected by the write made
        // under the other folder.
        qputenv("CHARITYBOX_HOME", home);
        QCOMPARE(User_Setting_Read(QStringLiteral("PicBack1"), QString()), QStringLiteral("/here/Back.jpg"));
    }

    // A program folder without the program's own files finds them beside
    // the executable; its own settings files stay in it.
    void programFilesBesideTheExecutable()
    {
        const QByteArray home = qgetenv("CHARITYBOX_HOME");
        QTemporaryDir bare;
        qputenv("CHARITYBOX_HOME", bare.path().toUtf8());
        const QDir exe(QCoreApplication::applicationDirPath());
        QVERIFY(exe.exists(QStringLiteral("Data/e_sumtara.sql")));
        // The empty folder lacks Data/e_sumtara.sql, so Program_Path falls back to the
        // executable's folder.
        QCOMPARE(Program_Path(QStringLiteral("Data/e_sumtara.sql")), exe.filePath(QStringLiteral("Data/e_sumtara.sql")));
        // Setting.Inf is missing from the empty folder too, yet its path stays inside that folder
        // and does not fall back to the executable's.
        QCOMPARE(Program_Path(QStringLiteral("Setting.Inf")), QDir(bare.path()).filePath(QStringLiteral("Setting.Inf")));
        qputenv("CHARITYBOX_HOME", home);
        QCOMPARE(Program_Path(QStringLiteral("Data")), QDir(QString::fromUtf8(home)).filePath(QStringLiteral("Data")));
    }

    void cipherIsDeterministic()
    {
        // The same text and key must always give the same cipher text, while different texts must
        // give different ones.
        QCOMPARE(Mdl_Encipher(QStringLiteral("63057"), QStringLiteral("Morlen")),
                 Mdl_Encipher(QStringLiteral("63057"), QStringLiteral("Morlen")));
        QVERIFY(Mdl_Encipher(QStringLiteral("a"), QStringLiteral("Morlen")) != Mdl_Encipher(QStringLiteral("b"), QStringLiteral("Morlen")));
        QString out;
        QVERIFY(Mdl_Decipher(Mdl_Encipher(QStringLiteral("رمز عبور"), QStringLiteral("Pavlon")), QStringLiteral("Pavlon"), &out));
        QCOMPARE(out, QStringLiteral("رمز عبور"));
        // Mdl_Decipher returns false both for the wrong key and for text that is not cipher
        // output.
        QVERIFY(!Mdl_Decipher(Mdl_Encipher(QStringLiteral("x"), QStringLiteral("Pavlon")), QStringLiteral("Morlen"), &out));
        QVERIFY(!Mdl_Decipher(QStringLiteral("%%%"), QStringLiteral("Morlen"), &out));
    }

    void randomStationRange()
    {
        // The cases fit the input times 10000 being rounded, not cut off. For example, 0.999999
        // gives 9999.99, expected as 10000; 0.00025 gives 2.5, expected as 2; and 0.00005 gives
        // 0.5, expected as 0.
        QCOMPARE(Random_Station(0.00005), 0L);
        QCOMPARE(Random_Station(0.00025), 2L);
        QCOMPARE(Random_Station(0.99994), 9999L);
        QCOMPARE(Random_Station(0.999999), 10000L);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
