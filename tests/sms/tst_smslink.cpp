// The SMS link over real UDP on loopback: the SMS-server file, the start-up
// datagrams, the request datagram and the replies, against a fake server.
#include "ui/frmerror.h"
#include "core/activity.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/persiandate.h"
#include "core/startup.h"
#include "core/winsock.h"
#include "sms/smslink.h"
#include "support/fakesms.h"
#include "support/dbfixture.h"
#include "ui/frmload.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QUdpSocket>
#include <QtTest>

// Each private slot below is a test function; init runs before every one of them and resets the
// records, the recorded questions, the error log and the server file, so tests do not see each
// other's state.
class TestSmsLink : public QObject, DbFixture
{
    Q_OBJECT
    bool mainShown = false;
    // Filled by the InputBox hook in the order the program asks; init clears them, so each test
    // sees only its own prompts, titles and default answers.
    QStringList askedPrompts, askedTitles, askedDefaults;
    // What the InputBox hook returns: left empty it stands for a cancelled box, while an empty
    // QString stands for an answer with no text; these are the two rows of
    // missingFileNoAnswerEnds.
    std::optional<QString> answer;

    QString serverFile() { return db->folder() + QStringLiteral("/SMS_Server.Inf"); }
    QString logText() { return log(); }
    // Writes the server file with exactly the given bytes, so the reader can be fed well-formed,
    // malformed or binary content.
    void writeFile(const QByteArray &content)
    {
        QFile::remove(serverFile());
        // A folder of that name is removed as well as a file, because badSettingsDoNotStopTheStart
        // puts a folder at this path; with it still there the open for writing below would fail.
        QDir(serverFile()).removeRecursively();
        QFile f(serverFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Clears the host and both ports and closes the socket, so SMS_Setting and Mdl_SMS_Socket_Open
    // start from nothing rather than from an earlier test's values.
    static void resetLink()
    {
        SMS_Host.clear();
        SMS_Local_Port = 0;
        SMS_Remote_Port = 0;
        Load_frmLoad()->WNS->Close();
    }
    // Puts back the ending count, the main-window flags and the restore flag, and closes
    // connections, so each call to Main in this one process starts from the same state.
    void runMain()
    {
        closeConnections();
        ended = 0;
        mainShown = false;
        Program_Ending = false;
        Startup::Main_Window_Shown = false;
        IS_Restore = false;
        resetLink();
        // Main runs the start-up steps wired in initTestCase; reaching Show_Main_Window only sets
        // mainShown.
        Main();
    }
    // Points the link at a fake server through a written file and opens it.
    void openAt(const FakeSmsServer &fake)
    {
        // The host line, then local port 0 and the fake's port, each padded with blanks and ended
        // by CRLF, as the "as written" row of fileReading reads; with 0 the reply port is only
        // known afterwards through BoundPort.
        writeFile("127.0.0.1\r\n 0 \r\n " + QByteArray::number(fake.port()) + " \r\n");
        resetLink();
        // Reads the file and binds the socket; the two start-up datagrams are sent here, which
        // callers then wait for with fake.waitFor(2).
        Mdl_SMS_Socket_Open();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.connect = false, .settingsFile = true}));
        // Every input box the program asks for is recorded and answered from `answer`, so no
        // dialog blocks the run.
        Hooks::InputBox = [this](const QString &p, const QString &t, const QString &def) {
            askedPrompts << p;
            askedTitles << t;
            askedDefaults << def;
            return answer;
        };
        // What the program's wiring does.
        Load_Holder_Form = [] { Load_frmLoad(); };
        // Replies read by the holder form go to the real result handler, and start-up's socket
        // step is the real opener, so Main drives the real link.
        frmLoad::SMS_Result = Mdl_SMS_Socket_Result;
        Startup_Current_Steps().SMS_Socket_Open = Mdl_SMS_Socket_Open;
        // Update_Version always succeeds, so a start that gets past the SMS step reaches
        // Show_Main_Window and sets mainShown.
        Startup_Current_Steps().Update_Version = [] { return true; };
        Startup_Current_Steps().Show_Main_Window = [this] { mainShown = true; };
    }
    void init()
    {
        clearRecords();
        askedPrompts.clear();
        askedTitles.clear();
        askedDefaults.clear();
        answer.reset();
        Program_Ending = false;
        // The error log is removed so that logText holds only this test's entries.
        QFile::remove(db->folder() + QStringLiteral("/Error/Log.log"));
        QFile::remove(serverFile());
        QDir(serverFile()).removeRecursively();
    }
    void cleanupTestCase() { finishDb(); }

    // No file and no answer: the program ends before the main window and
    // writes nothing.
    void missingFileNoAnswerEnds_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("empty answer") << false;
    }
    void missingFileNoAnswerEnds()
    {
        QFETCH(bool, cancel);
        // The "cancel" row keeps `answer` empty; the other row answers with an empty text. Both
        // must end the start.
        if (!cancel)
            answer = QString();
        runMain();
        // Exactly one ending: the program stops once, before the main window.
        QCOMPARE(ended, 1);
        QVERIFY(!mainShown);
        QVERIFY(!Startup::Main_Window_Shown);
        QVERIFY(!QFile::exists(serverFile()));
        QCOMPARE(askedPrompts, QStringList{QStringLiteral("لطفاً نام اس ام اس سرور را وارد نماييد (سيستمي كه مودم به آن متصل است)")});
        QCOMPARE(askedTitles.value(0), App_Title());
        // The default answer is the database server computer's host.
        QCOMPARE(askedDefaults.value(0), Load_frmLoad()->Winsock1->RemoteHost());
        // Checked non-empty so that the comparison above cannot pass with two empty hosts.
        QVERIFY(!askedDefaults.value(0).isEmpty());
    }

    // An answer is written with the two default ports and read back; the
    // start goes on to the main window.
    void missingFileAnswerWritesFile()
    {
        answer = QStringLiteral("127.0.0.1");
        // Port 1003 may be refused to an unprivileged process; the datagram checks below then run
        // only when the fake is listening.
        FakeSmsServer fake(QHostAddress(QHostAddress::LocalHost), 1003); // may need privileges
        // With station 0 the first start-up datagram is four zero bytes.
        ID_Sys = 0;
        runMain();
        QCOMPARE(ended, 0);
        QVERIFY(mainShown);
        QCOMPARE(askedPrompts.size(), 1);
        // The rest of the start: the date, the server computer, the rows.
        QCOMPARE(Date_Today, Persian_Date(QDate::currentDate()));
        QVERIFY(Date_Today_Text.contains(QStringLiteral(" سال ")));
        QVERIFY(IS_Server);
        QCOMPARE(Noe_Pr, 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.Setting")).toInt(), 1);
        QFile f(serverFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The written file: the answered host, then the two default ports 1002 and 1003, each
        // between blanks, each line ended by CRLF.
        QCOMPARE(f.readAll(), QByteArray("127.0.0.1\r\n 1002 \r\n 1003 \r\n"));
        QCOMPARE(SMS_Host, QStringLiteral("127.0.0.1"));
        QCOMPARE(SMS_Local_Port, 1002);
        QCOMPARE(SMS_Remote_Port, 1003);
        Winsock *wns = Load_frmLoad()->WNS;
        QCOMPARE(wns->RemoteHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(wns->LocalPort(), 1002);
        QCOMPARE(wns->RemotePort(), 1003);
        QVERIFY(wns->isBound());
        if (fake.isListening()) {
            QVERIFY(fake.waitFor(2));
            QByteArray station(4, '\0');
            // The station number as a 32-bit little-endian value, built here the same way the link
            // is expected to send it.
            qToLittleEndian(qint32(ID_Sys), station.data());
            QCOMPARE(fake.received[0].data, station);
            QCOMPARE(fake.received[1].data, QByteArray());
        }
    }

    // The start-up datagrams: the station number in 4 little-endian bytes,
    // then an empty one, both from the port replies will come to.
    void helloDatagrams()
    {
        FakeSmsServer fake;
        // Four distinct bytes show the order: 0x01020304 sent little-endian is 04 03 02 01, the
        // bytes compared below.
        ID_Sys = 0x01020304;
        openAt(fake);
        QVERIFY(fake.waitFor(2));
        QCOMPARE(fake.received.size(), 2);
        QCOMPARE(fake.received[0].data, QByteArray("\x04\x03\x02\x01", 4));
        QCOMPARE(fake.received[1].data, QByteArray());
        // Both datagrams leave from the bound reply port, so the server can answer to the sender's
        // port.
        QCOMPARE(fake.received[0].senderPort, Load_frmLoad()->WNS->BoundPort());
        QCOMPARE(fake.received[1].senderPort, Load_frmLoad()->WNS->BoundPort());
        QCOMPARE(errorWindows, 0);
    }

    // A reply port that cannot be had is said once, with how to mend it,
    // and the link still starts on another port.
    void unboundReplyPortIsReportedOnce()
    {
        QUdpSocket holder;
        // DontShareAddress holds the port exclusively, so the link cannot bind it too; port 0 lets
        // the system pick any free port.
        QVERIFY(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
        const quint16 taken = holder.localPort();
        FakeSmsServer fake;
        // Two opens with the same held port: the log must name it once, not once per attempt.
        for (int i = 0; i < 2; ++i) {
            writeFile("127.0.0.1\r\n " + QByteArray::number(taken) + " \r\n " + QByteArray::number(fake.port()) + " \r\n");
            resetLink();
            Mdl_SMS_Socket_Open();
            // The link falls back to another port instead of failing.
            QVERIFY(Load_frmLoad()->WNS->BoundPort() != taken);
        }
        QCOMPARE(logText().count(QStringLiteral("The SMS reply port %1 cannot be bound").arg(taken)), 1);
        QVERIFY(logText().contains(QLatin1String("1024 or above")));
        QCOMPARE(errorWindows, 0);
        QVERIFY(fake.waitFor(2)); // the start-up datagrams still go out
    }

    void fileReading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("local");
        QTest::addColumn<int>("remote");
        QTest::newRow("as written") << QByteArray("srv\r\n 1002 \r\n 1003 \r\n") << true << "srv" << 1002 << 1003;
        QTest::newRow("one line with commas") << QByteArray("srv, 5, 6") << true << "srv" << 5 << 6;
        // A quoted host may contain commas; once three items are read, the text after the first
        // line is ignored.
        QTest::newRow("quoted host keeps commas") << QByteArray("\"a,b\",7,8\r\nignored") << true << "a,b" << 7 << 8;
        QTest::newRow("host line only") << QByteArray("srv\r\n") << false << "srv" << 0 << 0;
        // Items already read are kept when reading fails: here the host and the first port 1002
        // stay, and the remote port stays 0.
        QTest::newRow("two items") << QByteArray("srv\r\n1002\r\n") << false << "srv" << 1002 << 0;
        QTest::newRow("empty file") << QByteArray() << false << "" << 0 << 0;
        QTest::newRow("port not a number") << QByteArray("srv\r\nabc\r\n1003\r\n") << false << "srv" << 0 << 0;
        // 99999999999 does not fit a port, so reading fails and both ports stay 0.
        QTest::newRow("port too large") << QByteArray("srv\r\n99999999999\r\n1003\r\n") << false << "srv" << 0 << 0;
        // The host is the bytes before the first comma, decoded as UTF-8; the ports that follow
        // are not numbers.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe,\x01\x02", 6) << false << QString::fromUtf8(QByteArray("\x00\xff\xfe", 3)) << 0 << 0;
    }
    void fileReading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ok);
        QFETCH(QString, host);
        QFETCH(int, local);
        QFETCH(int, remote);
        writeFile(content);
        resetLink();
        // SMS_Setting alone reads the file and never asks a question, whatever the content.
        QCOMPARE(SMS_Setting(), ok);
        QCOMPARE(SMS_Host, host);
        QCOMPARE(SMS_Local_Port, local);
        QCOMPARE(SMS_Remote_Port, remote);
        QVERIFY(askedPrompts.isEmpty());
        // A failed read is logged under SMS_Setting and shows exactly one error window; a good one
        // does neither.
        QCOMPARE(logText().contains(QStringLiteral("SMS_Setting")), !ok);
        QCOMPARE(errorWindows, ok ? 0 : 1);
    }

    // A file that cannot be read, or a host that cannot be found: reported
    // or ignored, and the start goes on.
    void badSettingsDoNotStopTheStart()
    {
        // A folder at the file's path makes the read fail without the file being missing, so no
        // question is asked.
        QVERIFY(QDir().mkpath(serverFile())); // a folder where the file should be
        resetLink();
        Mdl_SMS_Socket_Open();
        QVERIFY(!Program_Ending);
        QVERIFY(askedPrompts.isEmpty());
        QVERIFY(logText().contains(QStringLiteral("SMS_Setting")));
        QDir(serverFile()).removeRecursively();

        // The reserved ".invalid" domain never resolves.
        writeFile("no-such-host.invalid\r\n 0 \r\n 1003 \r\n");
        resetLink();
        // Reset so that the count below covers only the open and the send to this host.
        errorWindows = 0;
        Mdl_SMS_Socket_Open();
        QVERIFY(!Program_Ending);
        QCOMPARE(errorWindows, 0);
        QVERIFY(msgs.prompts.isEmpty());
        // A request to it fails and is reported.
        QVERIFY(!Mdl_SMS_Socket_Send(QStringLiteral("09123456789"), QStringLiteral("x"), 5, SMS_Kind_Box));
        QCOMPARE(errorWindows, 1);
        QVERIFY(logText().contains(QStringLiteral("Mdl_SMS_Socket_Send")));
    }

    void requestText_data()
    {
        QTest::addColumn<long>("station");
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("user");
        QTest::addColumn<double>("code");
        QTest::addColumn<QString>("text");
        // A worked header: station 7 as "007", kind 12 as "012", user 100 as "00100" and code 5 as
        // 15 digits, 26 characters before the mobile and text.
        QTest::newRow("box") << 7L << 12 << 100L << 5.0 << "00701200100000000000000005";
        // Values wider than their places are not cut: "1000", "100", "123456" and the 16 digits of
        // 1e15 give 29 characters.
        QTest::newRow("wide values") << 1000L << 100 << 123456L << 1e15 << "10001001234561000000000000000";
        // The code is rounded: 2.5 becomes 3, and the fraction row takes 7.4 to 7.
        QTest::newRow("half rounds away") << 0L << 10 << 1L << 2.5 << "00001000001000000000000003";
        QTest::newRow("fraction") << 12L << 13 << 0L << 7.4 << "01201300000000000000000007";
    }
    void requestText()
    {
        QFETCH(long, station);
        QFETCH(int, kind);
        QFETCH(long, user);
        QFETCH(double, code);
        QFETCH(QString, text);
        ID_Sys = station;
        Code_U_Active = user;
        QString out;
        QVERIFY(SMS_Request_Text(QStringLiteral("09120000000"), QStringLiteral("m"), code, kind, &out));
        QCOMPARE(out, text + QStringLiteral("09120000000m"));
        // With an empty mobile and text and a NaN code, no request text is made.
        QVERIFY(!SMS_Request_Text(QString(), QString(), qQNaN(), kind, &out));
    }

    // The request datagram's bytes, Persian text in Windows-1256.
    void requestDatagramBytes()
    {
        FakeSmsServer fake;
        ID_Sys = 7;
        Code_U_Active = 100;
        openAt(fake);
        QVERIFY(fake.waitFor(2));
        QVERIFY(Mdl_SMS_Socket_Send(QStringLiteral("09123456789"), QStringLiteral("سلام\r\nيك كد"), 5, SMS_Kind_Box));
        QVERIFY(fake.waitFor(3));
        // The 26-character header, then the mobile, then the text in Windows-1256 with its CRLF
        // kept as two bytes.
        QCOMPARE(fake.received[2].data,
                 QByteArray("007" "012" "00100" "000000000000005" "09123456789" "\xD3\xE1\xC7\xE3\r\n\xED\xDF \xDF\xCF"));
        // The Persian kaf has a byte of its own in the code page (0x98) and
        // keeps it; the Persian yeh, which has none, goes as the Arabic one.
        QVERIFY(Mdl_SMS_Socket_Send(QStringLiteral("09123456789"), QStringLiteral("یک کد"), 5, SMS_Kind_Box));
        QVERIFY(fake.waitFor(4));
        QCOMPARE(fake.received[3].data,
                 QByteArray("007" "012" "00100" "000000000000005" "09123456789" "\xED\x98 \x98\xCF"));
    }

    // Replies: only a 19-character one for this station, from the SMS
    // server computer, with status 1 or 2 shows a box.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("otherHost");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<long>("type");
        QTest::addColumn<QString>("title");
        // A well-formed 19-character reply built by the fake; the rows below change its length,
        // station, status, content or sender.
        const QByteArray ok = FakeSmsServer::Reply(7, 1, 123);
        QTest::newRow("sent") << ok << false << QStringLiteral(" پيامك شما به كد 123 با موفقيت ارسال شد") << 0L
                              << QStringLiteral("ارسال پيامك فوري");
        QTest::newRow("not sent") << FakeSmsServer::Reply(7, 2, 4567) << false
                                  << QStringLiteral(" پيامك شما به كد 4567 ارسال نشده است") << 4L
                                  << QStringLiteral("خطا در ارسال پيامك فوري");
        QTest::newRow("18 characters") << ok.left(18) << false << QString() << 0L << QString();
        QTest::newRow("20 characters") << ok + "0" << false << QString() << 0L << QString();
        QTest::newRow("another station") << FakeSmsServer::Reply(8, 1, 123) << false << QString() << 0L << QString();
        QTest::newRow("status 3") << FakeSmsServer::Reply(7, 3, 123) << false << QString() << 0L << QString();
        QTest::newRow("status not a digit") << QByteArray("007x000000000000123") << false << QString() << 0L << QString();
        QTest::newRow("binary noise") << QByteArray("\xff\x00\x01\x02\x80\x90\xa0\xb0\xc0\xd0\xe0\xf0\x10\x20\x30\x40\x50\x60\x70", 19)
                                      << false << QString() << 0L << QString();
        QTest::newRow("station then noise") << QByteArray("007\xff\x00\x01\x02\x80\x90\xa0\xb0\xc0\xd0\xe0\xf0\x10\x20\x30\x40", 19)
                                            << false << QString() << 0L << QString();
        QTest::newRow("empty") << QByteArray() << false << QString() << 0L << QString();
        QTest::newRow("valid, from another host") << ok << true << QString() << 0L << QString();
    }
    void replies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, otherHost);
        QFETCH(QString, prompt);
        QFETCH(long, type);
        QFETCH(QString, title);
        FakeSmsServer fake;
        FakeSmsServer other(QHostAddress(QStringLiteral("127.0.0.2")));
        if (otherHost && !other.isListening())
            QSKIP("no second loopback address to send from");
        ID_Sys = 7;
        openAt(fake);
        QVERIFY(fake.waitFor(2));
        msgs.clear();
        const quint16 port = Load_frmLoad()->WNS->BoundPort();
        // Replies are aimed at the link's bound reply port, either from the fake server itself or
        // from the second address.
        QVERIFY(otherHost ? other.sendTo(reply, QHostAddress::LocalHost, port) : fake.reply(reply));
        // Must succeed before the boxes are checked, so an empty prompt list means the reply was
        // dropped, not still unread.
        QVERIFY(Wait_Handled(*Load_frmLoad()->WNS, fake));
        if (prompt.isEmpty()) {
            QVERIFY(msgs.prompts.isEmpty());
        } else {
            QCOMPARE(msgs.prompts, QStringList{prompt});
            // The box type is 0 for "sent" and 4 for "not sent", as the data rows give it.
            QCOMPARE(msgs.types, QList<long>{type});
            QCOMPARE(msgs.titles, QStringList{title});
        }
    }

    // A flood of hostile datagrams is dropped and the link still answers.
    void floodLeavesTheLinkResponsive()
    {
        FakeSmsServer fake;
        FakeSmsServer other(QHostAddress(QStringLiteral("127.0.0.2")));
        ID_Sys = 7;
        openAt(fake);
        QVERIFY(fake.waitFor(2));
        msgs.clear();
        const quint16 port = Load_frmLoad()->WNS->BoundPort();
        for (int i = 0; i < 500; ++i) {
            // At i = 0 the datagram is 60000 bytes; later ones are (i*37) % 300 bytes, for example
            // 37 at i = 1 and 33 at i = 9, each filled with the byte i*13.
            QByteArray junk(i % 60000 == 0 ? 60000 : (i * 37) % 300, char(i * 13));
            fake.reply(junk);
            if (other.isListening())
                other.sendTo(FakeSmsServer::Reply(7, 1, i), QHostAddress::LocalHost, port);
        }
        QVERIFY(Wait_Handled(*Load_frmLoad()->WNS, fake));
        QVERIFY(msgs.prompts.isEmpty());
        // After the flood, one good reply from the server still gives exactly one box within ten
        // seconds.
        QVERIFY(fake.reply(FakeSmsServer::Reply(7, 1, 99)));
        QTRY_COMPARE_WITH_TIMEOUT(msgs.prompts, QStringList{QStringLiteral(" پيامك شما به كد 99 با موفقيت ارسال شد")}, 10000);
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSmsLink)
#include "tst_smslink.moc"
