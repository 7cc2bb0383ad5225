// Whether this computer is the database server, and the activity datagrams
// that go to the server computer over real UDP on loopback.
#include "core/activity.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/winsock.h"
#include "support/fakesms.h"
#include "support/testdb.h"
#include <QDialog>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSettings>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

// Each slot sets globals such as Con_Server and Name_Com, then calls Mdl_Server_Host before it
// looks at Server_Host or Activity_Socket, because serverHost shows that this call sets the host,
// the name and both ports.
class TestActivity : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // The slots check that this recorder holds no prompts, which shows that failures and arrivals
    // never ask the user anything.
    MsgRecorder msgs;

    // The ports go into the machine-wide store, which initTestCase points at the temporary folder;
    // sync writes them out before the code under test reads its settings.
    static void setPorts(int local, int remote)
    {
        QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), QStringLiteral("CharityBox"));
        s.setValue(QStringLiteral("Activity/LocalPort"), local);
        s.setValue(QStringLiteral("Activity/RemotePort"), remote);
        s.sync();
    }
    // Returns the first IPv4 address that is not loopback, or an empty string when there is none.
    static QString ownAddress()
    {
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
                return a.toString();
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Machine-wide settings of this test only.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.path());
        // Both formats are redirected, so machine-wide settings of either format stay inside dir.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir.path());
        qputenv("CHARITYBOX_HOME", dir.path().toUtf8());
        Path_Error = dir.path() + QStringLiteral("/Error/");
        // The recorder is installed before any slot runs, so it catches the prompts of the whole
        // run.
        msgs.install();
    }
    void cleanupTestCase() { Reset_Test_Hooks(); }

    void serverHost_data()
    {
        // Every spelling of this machine, in any letter case, expects this name as the host; an
        // instance after a backslash and a port after a colon are cut off.
        const QString local = QHostInfo::localHostName();
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("isServer");
        QTest::addColumn<QString>("host");
        QTest::newRow("(local) with instance") << "(local)\\SQLEXPRESS" << true << local;
        QTest::newRow("(Local)") << "(Local)" << true << local;
        QTest::newRow("dot") << "." << true << local;
        QTest::newRow("localhost with port") << "localhost:5432\\cb" << true << local;
        QTest::newRow("LOCALHOST") << "LOCALHOST" << true << local;
        QTest::newRow("loopback address") << "127.0.0.1:5432" << true << local;
        QTest::newRow("v6 loopback with port") << "[::1]:5432\\cb" << true << local;
        // This machine's own name keeps the case it was written in, unlike the other local
        // spellings.
        QTest::newRow("own name in capitals") << local.toUpper() + "\\INST" << true << local.toUpper();
        // Other hosts come out as written, without instance or port, and are not the server.
        QTest::newRow("another host") << "SRV\\INST" << false << "SRV";
        QTest::newRow("another host with port") << "otherhost:5433" << false << "otherhost";
        QTest::newRow("another address") << "10.255.255.1" << false << "10.255.255.1";
        // Machines without a non-loopback IPv4 address leave this row out.
        if (!ownAddress().isEmpty())
            QTest::newRow("own address") << ownAddress() << true << local;
    }
    void serverHost()
    {
        QFETCH(QString, server);
        QFETCH(bool, isServer);
        QFETCH(QString, host);
        // Two different ports show that the local and the remote port each come from their own
        // settings key.
        setPorts(10, 11);
        Con_Server = server;
        // The stale value shows that Mdl_Server_Host sets Name_Com again from the host name.
        Name_Com = QStringLiteral("STALE");
        QCOMPARE(Mdl_Server_Host(), isServer);
        QCOMPARE(Server_Host, host);
        QCOMPARE(Name_Com, QHostInfo::localHostName());
        QCOMPARE(Activity_Socket().RemoteHost(), host);
        QCOMPARE(Activity_Socket().LocalPort(), 10);
        QCOMPARE(Activity_Socket().RemotePort(), 11);
    }

    void holderFormLoadedByServerHost()
    {
        int loads = 0;
        // The hook must run exactly once when this machine is the server.
        Load_Holder_Form = [&] { ++loads; };
        Con_Server = QStringLiteral(".");
        Mdl_Server_Host();
        QCOMPARE(loads, 1);
        // The lambda refers to a local by reference, so the hook must be cleared before the local
        // goes away.
        Load_Holder_Form = nullptr;
    }

    void messageText()
    {
        // The message is the kind, then computer and user in parentheses joined by a backslash,
        // two spaces after the colon, the date, and the text in brackets.
        Name_Com = QStringLiteral("WS1");
        Name_U_Active = QStringLiteral("U");
        Date_Today = QStringLiteral("1393/01/02");
        QCOMPARE(Activity_Message(2, QStringLiteral("5 {Main}: D")),
                 QStringLiteral("2(WS1\\U) :  Date = 1393/01/02 [5 {Main}: D]"));
    }

    // An unexpected error sends the kind-2 datagram, Persian text in the
    // ANSI code page.
    void errorReachesListener()
    {
        FakeSmsServer listener;
        QVERIFY(listener.isListening());
        setPorts(10, listener.port());
        Con_Server = QStringLiteral("localhost\\cb");
        QVERIFY(Mdl_Server_Host());
        Name_U_Active = QStringLiteral("مدير");
        Date_Today = QStringLiteral("1393/01/02");
        int windows = 0;
        // The window is rejected at once, so Mdl_Error returns without a user, and the counter
        // shows that exactly one window appeared.
        Hooks::Modal = [&](QDialog *d) { ++windows; d->reject(); };
        Mdl_Error(nullptr, 5, QStringLiteral("D"), QStringLiteral("Main"));
        Hooks::Modal = nullptr;
        QCOMPARE(windows, 1);
        QVERIFY(listener.waitFor(1));
        // Only the user part carries non-Latin bytes; the computer name is taken as Latin-1.
        const QByteArray expected = "2(" + QHostInfo::localHostName().toLatin1() + "\\\xE3\xCF\xED\xD1) :  Date = 1393/01/02 [5 {Main}: D]";
        QCOMPARE(listener.received.first().data, expected);
        // Decoding with Ansi_Text gives back exactly the text that Activity_Message builds.
        QCOMPARE(Ansi_Text(listener.received.first().data), Activity_Message(2, QStringLiteral("5 {Main}: D")));
        QVERIFY(msgs.prompts.isEmpty());
    }

    // A local port held by another program: the datagrams still go out,
    // from some other port.
    void heldLocalPortStillSends()
    {
        QUdpSocket holder;
        // Binding port 0 without sharing takes some free port exclusively, and that port then
        // becomes the configured local port.
        QVERIFY(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
        FakeSmsServer listener;
        // The socket is closed so that the next send binds again and meets the held port.
        Activity_Socket().Close();
        setPorts(holder.localPort(), listener.port());
        Con_Server = QStringLiteral("127.0.0.1");
        Mdl_Server_Host();
        Mdl_Send_Server(Activity_Login, QStringLiteral("U"));
        QVERIFY(listener.waitFor(1));
        QVERIFY(listener.received.first().senderPort != holder.localPort());
        // Activity_Login datagrams start with kind 3.
        QVERIFY(listener.received.first().data.startsWith("3("));
    }

    // Unreachable hosts and bad ports are silent: nothing shown, nothing thrown.
    void failuresAreSilent_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("remotePort");
        // Names under .invalid never resolve.
        QTest::newRow("unresolvable host") << "no-such-host.invalid" << 11;
        QTest::newRow("remote port 0") << "localhost" << 0;
    }
    void failuresAreSilent()
    {
        QFETCH(QString, server);
        QFETCH(int, remotePort);
        setPorts(0, 11);
        Con_Server = server;
        Mdl_Server_Host();
        // The port is set after Mdl_Server_Host, because that call sets the remote port from the
        // settings.
        Activity_Socket().setRemotePort(remotePort);
        msgs.clear();
        Mdl_Send_Server(Activity_Form, QStringLiteral("frm"));
        // The failure is only kept in Error_Number; it is neither shown nor thrown.
        QVERIFY(Activity_Socket().Error_Number() != 0);
        QVERIFY(msgs.prompts.isEmpty());
    }

    // Whatever arrives on the activity socket is read and dropped.
    void arrivalsAreDropped()
    {
        // Local port 0 lets the system choose, and BoundPort reports the port that was taken.
        setPorts(0, 11);
        Con_Server = QStringLiteral("localhost");
        Mdl_Server_Host();
        QVERIFY(Activity_Socket().Bind());
        FakeSmsServer sender;
        for (int i = 0; i < 50; ++i)
            sender.sendTo(QByteArray(i * 97 % 2000, char(i)), QHostAddress::LocalHost, Activity_Socket().BoundPort());
        QVERIFY(Wait_Handled(Activity_Socket(), sender));
        // Odd sizes, empty ones included, raise no prompt.
        QVERIFY(msgs.prompts.isEmpty());
    }
};

QTEST_MAIN(TestActivity)
#include "tst_activity.moc"
