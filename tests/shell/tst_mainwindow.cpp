// The main window: the edition's menus, what each entry opens under the
// rights check, the status bar, the skin and background picture choices,
// the exit sequence with its logs, and a backup file dropped on it.
#include "support/mainwindowfixture.h"
#include "core/edition.h"
#include "core/startup.h"
#include "shell/shortcut.h"
#include "sms/smslink.h"
#include "ui/frmload.h"
#include "ui/frmmsgbox.h"
#include "core/winsock.h"
#include "ui/look.h"
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QUdpSocket>
#include <QUrl>

// Text the rights check shows when a form is refused. formUnderTheRight compares the recorded
// prompts against it, so it must match the program's text character for character.
static const QString No_Right = QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد");
// Text of the exit question. The exit tests compare prompts with it, and
// exitWithTheServerDownSaysSoOnce uses it to tell this question apart from other message windows
// and to answer only this one.
static const QString Ask_Exit = QStringLiteral("آيا مايل به خروج از برنامه هستيد؟");

// Each test logs in through the shared fixture and sets the globals it varies (edition, server
// computer, service mode, skin). Only then does it call newWindow, so the window is built under
// those values.
class TestMainWindow : public QObject
{
    Q_OBJECT
    Main_Window_Fixture fx;

    // Only the title menus 0, 1, 2, 3, 7 and 9 are inspected, in that order. The result is
    // therefore ascending, and each expected list in editionMenus_data must be written ascending
    // for QCOMPARE to match.
    static QList<int> visibleMenus(const MDIMainForm &w)
    {
        QList<int> out;
        for (int i : {0, 1, 2, 3, 7, 9})
            if (w.MNU_Titr(i)->menuAction()->isVisible())
                out << i;
        return out;
    }
    // Makes a file in the fixture database's folder. With valid set, it writes a 40x30 PNG;
    // backgroundPicture checks Background() against that size. Otherwise it writes plain text,
    // which no image reader accepts. The path is returned in both cases.
    QString picturePath(const QString &name, bool valid)
    {
        const QString path = fx.db->folder() + QLatin1Char('/') + name;
        if (valid) {
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(Qt::darkCyan);
            img.save(path, "PNG");
        } else {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("not a picture");
        }
        return path;
    }
    // Counts the rows of a table that match a WHERE text, on the fixture's database. The exit
    // tests use it to compare the two log tables before and after an exit.
    int rows(const QString &table, const QString &where) { return Row_Count(*fx.db, table, where); }

private Q_SLOTS:
    // The fixture is set up once for the whole run; every test below relies on it.
    void initTestCase() { QVERIFY(fx.setUp()); }
    void cleanupTestCase() { fx.tearDown(); }
    // Runs before every test and every data row. sknForm is zeroed so that a skin chosen in one
    // test does not carry into the next window.
    void init()
    {
        fx.resetCase();
        sknForm = 0;
    }

    // Each row gives a Noe_Pr value and the title menus expected to be visible. Menus 7 and 9
    // appear in every row, so an edition number the window does not know shows only those two.
    void editionMenus_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QList<int>>("visible");
        QTest::newRow("boxes") << 1 << QList<int>{0, 7, 9};
        QTest::newRow("aid recipients") << 2 << QList<int>{1, 2, 7, 9};
        QTest::newRow("donors") << 3 << QList<int>{3, 7, 9};
        QTest::newRow("edition 4") << 4 << QList<int>{1, 7, 9};
        QTest::newRow("unknown edition") << 9 << QList<int>{7, 9};
    }
    void editionMenus()
    {
        QFETCH(int, edition);
        QFETCH(QList<int>, visible);
        // Logs in with an empty rights list. Noe_Pr is then set after the login and before the
        // window is made.
        QVERIFY(fx.loginAs({}));
        Noe_Pr = edition;
        auto w = fx.newWindow();
        QCOMPARE(visibleMenus(*w), visible);
    }

    // The sub-systems entry shows only on the server computer or in the service mode.
    void subsystemsEntry_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("super");
        QTest::newRow("workstation") << false << false;
        QTest::newRow("server computer") << true << false;
        QTest::newRow("service mode") << false << true;
    }
    // The entry must be visible exactly when server || super holds. With both false (the
    // workstation row), it must be hidden while keeping its caption.
    void subsystemsEntry()
    {
        QFETCH(bool, server);
        QFETCH(bool, super);
        QVERIFY(fx.loginAs({}));
        IS_Server = server;
        IS_Super = super;
        auto w = fx.newWindow();
        QCOMPARE(w->MNU(QStringLiteral("MNU_Modir"), 7)->isVisible(), server || super);
        QCOMPARE(w->MNU(QStringLiteral("MNU_Modir"), 7)->text(), QStringLiteral("زير سيستمها"));
    }

    // Company_Name is set before the window is made because the caption is expected to be
    // Program_Title, " - ", then that name. Panel 2 is only checked for being non-empty.
    void statusBarAndCaption()
    {
        QVERIFY(fx.loginAs({}));
        Company_Name = QStringLiteral("موسسه نمونه");
        auto w = fx.newWindow();
        QCOMPARE(w->windowTitle(), Program_Title + QStringLiteral(" - ") + Company_Name);
        QCOMPARE(w->Panel(1)->text(), Date_Today);
        QVERIFY(!w->Panel(2)->text().isEmpty());
        // Panel 3's text starts with a tab and a space before the user label and the active user's
        // name.
        QCOMPARE(w->Panel(3)->text(), QStringLiteral("\t كاربر: ") + Name_U_Active);
        QCOMPARE(w->Panel(4)->text(), Date_Today_Text);
        QCOMPARE(w->Panel(5)->text(), QStringLiteral("انتخاب پوسته"));
        QCOMPARE(w->Panel(6)->text(), QStringLiteral("نسخه نرم افزار 3.2.113"));
        QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(w->statusBar()->objectName(), QStringLiteral("StatusBar1"));
    }

    // The note that the SMS reply port could not be had stands beside the
    // status bar's panels: every panel keeps its place and its text whole.
    void smsPortNoteStandsBesideThePanels()
    {
        QVERIFY(fx.loginAs({}));
        auto w = fx.newWindow();
        // A fixed size and a real show give the status bar real geometry. The overlap and cut-off
        // checks below need that; hidden or unlaid widgets would have no usable rectangles.
        w->resize(1366, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Binding to port 0 lets the system pick a free port, and DontShareAddress keeps it held.
        // Written as the reply port, it is a port the program cannot get, which is the case under
        // test.
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
        FakeSmsServer sms;
        QFile file(fx.db->folder() + QStringLiteral("/SMS_Server.Inf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file's three lines are the host, the held port and the fake SMS server's port. The
        // held port is the one the note's tooltip must name.
        file.write("127.0.0.1\r\n " + QByteArray::number(holder.localPort()) + " \r\n " + QByteArray::number(sms.port())
                   + " \r\n");
        file.close();
        Mdl_SMS_Socket_Open();
        QStatusBar *bar = w->statusBar();
        QLabel *note = nullptr;
        // Polls until a label named Status_Note exists under the bar and is visible. The
        // assignment inside the condition keeps the pointer for the checks below.
        QTRY_VERIFY((note = bar->findChild<QLabel *>(QStringLiteral("Status_Note"))) && note->isVisible());
        // Lets pending layout events run so the geometry read below is the settled one.
        QCoreApplication::processEvents();
        QVERIFY(note->toolTip().contains(QString::number(holder.localPort())));
        // No temporary status message is shown; the note is its own widget beside the panels.
        QCOMPARE(bar->currentMessage(), QString());
        // Panel 5 is checked through its parent widget, with the note and the other five panels
        // beside it. Every part must be visible, and no two rectangles may intersect.
        QList<QWidget *> parts{note, w->Panel(5)->parentWidget()};
        for (int i : {1, 2, 3, 4, 6})
            parts << w->Panel(i);
        QStringList wrong;
        // Every failure is collected rather than stopping at the first. The final message then
        // lists every hidden part and every overlapping pair at once.
        for (int i = 0; i < parts.size(); ++i) {
            if (!parts[i]->isVisible())
                wrong << parts[i]->objectName() + QStringLiteral(" hidden");
            for (int j = i + 1; j < parts.size(); ++j)
                if (parts[i]->geometry().intersects(parts[j]->geometry()))
                    wrong << parts[i]->objectName() + QStringLiteral(" / ") + parts[j]->objectName();
        }
        // A panel counts as cut when its text, trimmed, is wider in its own font than its contents
        // rectangle. The trimming means panel 3's leading tab and space do not count.
        for (int i : {1, 2, 3, 4, 5, 6}) {
            QLabel *p = w->Panel(i);
            if (p->contentsRect().width() < p->fontMetrics().horizontalAdvance(p->text().trimmed()))
                wrong << QStringLiteral("panel %1 cut").arg(i);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // Reached only when every check above has passed, since a failing QVERIFY returns from the
        // test first.
        Load_frmLoad()->WNS->Close();
    }

    // Every entry of the menus opens its form or list kind (service mode:
    // every right is held).
    void entriesOpenTheirTargets_data()
    {
        // Each row names a menu array and an entry index. It gives either the object name of the
        // form expected to open (with kind 0) or the list kind expected to open (with an empty
        // form).
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("form");
        QTest::addColumn<long>("kind");
        // Row names read as array(index), for example "MNU_S_TT(0)", so a failing row points
        // straight at its entry.
        auto form = [](const char *array, int index, const char *name) {
            QTest::addRow("%s(%d)", array, index) << QString::fromLatin1(array) << index << QString::fromLatin1(name) << 0L;
        };
        auto list = [](const char *array, int index, long kind) {
            QTest::addRow("%s(%d)", array, index) << QString::fromLatin1(array) << index << QString() << kind;
        };
        list("MNU_S_T", 0, 1);
        list("MNU_S_T", 2, 3);
        form("MNU_S_TT", 0, "Frm_S_Takhlie");
        list("MNU_S_TT", 2, 2);
        list("MNU_S_TT", 4, 4);
        list("MNU_S_TT", 5, 5);
        form("MNU_S_TT", 11, "frm_S_Pr");
        form("MNU_S_TT", 13, "frm_S_Barcode");
        form("MNU_S_G", 0, "Frm_S_G_Dorvik");
        form("MNU_S_G", 2, "Frm_S_G_Pol");
        form("MNU_S_S", 0, "Frm_S_Setting");
        form("MNU_S_S", 1, "frm_S_RSetting");
        form("MNU_S_S", 2, "frm_S_C_Setting");
        form("MNU_S_S", 10, "frm_SMS_Setting_S");
        form("MNU_S_S", 20, "Frm_S_Sanad");
        form("MNU_Modir", 3, "frmSQL");
        list("MNU_Modir", 5, 98);
        form("MNU_Modir", 7, "frmSubsystem");
        form("MNU_Modir", 9, "frmCompany");
        form("MNU_Modir", 21, "frm_Z_GUsers");
        list("MNU_M_Tarif", 0, 10);
        list("MNU_M_Kala", 32, 32);
        list("MNU_HG", 9, 76);
        list("MNU_K_Tarif", 1, 42);
        list("MNU_K_KT", 11, 52);
        list("MNU_BB", 6, 83);
        // An empty name with kind 0: this entry must open no form and no list, ask nothing and not
        // end the program.
        form("MNU_Exit", 0, "");
    }
    void entriesOpenTheirTargets()
    {
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QString, form);
        QFETCH(long, kind);
        QVERIFY(fx.loginAs({}));
        // Service mode: every right is held, so no entry here is refused.
        IS_Super = true;
        auto w = fx.newWindow();
        QAction *a = w->MNU(array, index);
        QVERIFY(a);
        a->trigger();
        // Exactly one form or none; a second opening would fail the comparison as well.
        QCOMPARE(fx.opened.forms, form.isEmpty() ? QStringList() : QStringList{form});
        QCOMPARE(fx.opened.lists, kind ? QList<long>{kind} : QList<long>());
        QVERIFY(fx.msgs.prompts.isEmpty());
        QCOMPARE(fx.ended, 0);
    }

    // Refused: the message and nothing opens, nothing sent. Granted: the
    // form opens and the datagram of kind 1 carries its caption.
    void formUnderTheRight()
    {
        // Rights 1 and 3 lack the one MNU_S_TT(0) checks. The later login with right 2 holds it.
        QVERIFY(fx.loginAs({1, 3}));
        auto w = fx.newWindow();
        // Cleared so that settle() counts only datagrams caused by the refused trigger.
        fx.server->received.clear();
        w->MNU(QStringLiteral("MNU_S_TT"), 0)->trigger();
        QCOMPARE(fx.msgs.prompts, QStringList{No_Right});
        QVERIFY(fx.opened.forms.isEmpty());
        // settle() returning 0 means no activity datagram was sent for the refused entry.
        QCOMPARE(fx.server->settle(), 0);

        // The print-settings entry of reports has no rights check.
        w->MNU(QStringLiteral("MNU_S_S"), 2)->trigger();
        QCOMPARE(fx.opened.forms, QStringList{QStringLiteral("frm_S_C_Setting")});

        // The same window is reused after the new login. The rights apply at the time the entry is
        // triggered, without rebuilding the window.
        fx.opened.clear();
        fx.msgs.clear();
        QVERIFY(fx.loginAs({2}));
        fx.server->received.clear();
        w->MNU(QStringLiteral("MNU_S_TT"), 0)->trigger();
        QCOMPARE(fx.opened.forms, QStringList{QStringLiteral("Frm_S_Takhlie")});
        QVERIFY(fx.msgs.prompts.isEmpty());
        // Waits for one datagram. The last one, decoded with Ansi_Text, must be the form activity
        // message carrying the form's caption.
        QVERIFY(fx.server->waitFor(1));
        const QString sent = Ansi_Text(fx.server->received.last().data);
        QCOMPARE(sent, Activity_Message(Activity_Form, Main_Window_Fixture::Caption_Of(QStringLiteral("Frm_S_Takhlie"))));
    }

    // A target no library has registered yet opens nothing and reports nothing.
    void unregisteredTargetDoesNothing()
    {
        QVERIFY(fx.loginAs({}));
        auto w = fx.newWindow();
        // The form is unregistered and the list opener nulled, so that neither target of the two
        // triggers below exists.
        Unregister_Form(QStringLiteral("Frm_S_G_Pol"));
        const List_Opener opener = Show_List_Opener;
        Show_List_Opener = nullptr;
        const QString errorLog = fx.db->folder() + QStringLiteral("/Error/Error.log");
        // Snapshot of the error log; it must read the same afterwards, so nothing was logged.
        const QString before = Read_Text(errorLog);
        w->MNU(QStringLiteral("MNU_S_G"), 2)->trigger();
        w->MNU(QStringLiteral("MNU_S_T"), 0)->trigger();
        // Both are restored before the checks run, so that a failing check does not leave later
        // tests without the form or the opener. The re-registered form is a plain dialog with the
        // same object name.
        Show_List_Opener = opener;
        Register_Form(QStringLiteral("Frm_S_G_Pol"), [](QWidget *o) {
            auto *d = new QDialog(o);
            d->setObjectName(QStringLiteral("Frm_S_G_Pol"));
            return d;
        });
        QVERIFY(fx.opened.forms.isEmpty());
        QVERIFY(fx.msgs.prompts.isEmpty());
        QCOMPARE(Read_Text(errorLog), before);
    }

    // The management menu's backup acts on the edition database.
    void managementBackupTakesTheEditionDatabase()
    {
        QVERIFY(fx.loginAs({}));
        IS_Super = true;
        auto w = fx.newWindow();
        // Entry 0 of the management menu must raise exactly one file dialog. The recorded dialog
        // text must contain DB_Name_H, the edition database's name.
        w->MNU(QStringLiteral("MNU_Modir"), 0)->trigger();
        QCOMPARE(fx.opened.fileDialogs.size(), 1);
        QVERIFY2(fx.opened.fileDialogs.first().contains(DB_Name_H), qPrintable(fx.opened.fileDialogs.first()));
    }

    void exitNoKeepsTheProgram()
    {
        const long id = fx.loginAs({});
        QVERIFY(id);
        auto w = fx.newWindow();
        w->show();
        // Counts of exit log rows (User_Opr with Noe_SU 1, sysUse with Noe 2) before the question.
        // Declining must leave both unchanged.
        const int opr = rows(QStringLiteral("User_Opr"), QStringLiteral("Noe_SU = 1")),
                  use = rows(QStringLiteral("sysUse"), QStringLiteral("Noe = 2"));
        // 7 is the declining answer here: the window stays, nothing ends and no log row is added.
        fx.msgs.answer = 7;
        w->MNU(QStringLiteral("MNU_Exit"), 1)->trigger();
        QCOMPARE(fx.msgs.prompts, QStringList{Ask_Exit});
        // The question is asked once, as type 2, titled with the window's caption.
        QCOMPARE(fx.msgs.types, QList<long>{2});
        QCOMPARE(fx.msgs.titles, QStringList{w->windowTitle()});
        QVERIFY(w->isVisible());
        QCOMPARE(fx.ended, 0);
        QCOMPARE(rows(QStringLiteral("User_Opr"), QStringLiteral("Noe_SU = 1")), opr);
        QCOMPARE(rows(QStringLiteral("sysUse"), QStringLiteral("Noe = 2")), use);
    }

    void exitYesLogsAndEnds()
    {
        const long id = fx.loginAs({});
        QVERIFY(id);
        auto w = fx.newWindow();
        w->show();
        fx.server->received.clear();
        fx.msgs.answer = 6;
        // Answered 6, close() returns true and the program ends once.
        QVERIFY(w->close());
        QCOMPARE(fx.msgs.prompts, QStringList{Ask_Exit});
        QCOMPARE(fx.ended, 1);
        const QString mine = QStringLiteral("ID_U = ") + QString::number(id);
        // One User_Opr row with Noe_SU 1 and a null or empty Matn_SU, and one sysUse row with Noe
        // 2, both for this user.
        QCOMPARE(rows(QStringLiteral("User_Opr"), mine + QStringLiteral(" AND Noe_SU = 1 AND coalesce(Matn_SU, '') = ''")), 1);
        QCOMPARE(rows(QStringLiteral("sysUse"), mine + QStringLiteral(" AND Noe = 2")), 1);
        QVERIFY(fx.server->waitFor(1));
        // The exit datagram carries Activity_Exit and the active user's name.
        QCOMPARE(Ansi_Text(fx.server->received.last().data), Activity_Message(Activity_Exit, Name_U_Active));
    }

    // The server went away and came back while the program stood idle: its
    // links died with it. The exit's logs find the main database's link
    // dead and make it again: they are written, and no error window shows.
    void exitAfterAnOutageIsClean()
    {
        const long id = fx.loginAs({});
        QVERIFY(id);
        auto w = fx.newWindow();
        w->show();
        // the connecting window runs; an error window would be recorded
        fx.onModal = [](QDialog *d) {
            if (d->objectName() == QLatin1String("frm_ST_DataOpen"))
                d->exec();
            else
                d->reject();
        };
        // the server the links are made again on (the fixture names only
        // its host, for the activity datagrams)
        const QString host = Con_Server;
        // The reconnection needs the real server text. The scope guard puts the fixture's host
        // back on every way out of the test, failed checks included.
        Con_Server = fx.db->serverText();
        const auto restore = qScopeGuard([host] { Con_Server = host; });
        QStringList pids;
        // Backend pids are collected only from links that are open. At least one must be found, or
        // the outage below would touch nothing.
        for (DbConn *c : {&Con, &Con_H})
            if (c->isOpen())
                pids << MDL_Find_Data(*c, QStringLiteral("SELECT pg_backend_pid()")).toString();
        QVERIFY(!pids.isEmpty());
        const QString list = pids.join(QLatin1Char(','));
        // The server ends those backends. Polling for up to 10000 ms waits until none of the pids
        // is listed any more.
        QVERIFY(fx.db->exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid IN (%1)").arg(list)));
        QTRY_COMPARE_WITH_TIMEOUT(
            fx.db->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid IN (%1)").arg(list)).toInt(), 0, 10000);
        // a read on the edition's link makes that one again; the main
        // database's link is left as the outage left it
        if (Con_H.isOpen())
            QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT 1")).toInt(), 1);
        fx.msgs.answer = 6;
        QVERIFY(w->close());
        // On failure, the fixture's log is printed to show what the error window said.
        QVERIFY2(!fx.opened.forms.contains(QStringLiteral("frmError")), qPrintable(fx.log()));
        QCOMPARE(fx.ended, 1);
        const QString mine = QStringLiteral("ID_U = ") + QString::number(id);
        QCOMPARE(rows(QStringLiteral("User_Opr"), mine + QStringLiteral(" AND Noe_SU = 1 AND coalesce(Matn_SU, '') = ''")), 1);
        QCOMPARE(rows(QStringLiteral("sysUse"), mine + QStringLiteral(" AND Noe = 2")), 1);
    }

    // The server is gone: the main database's link was ended and no server
    // answers on the address any more. The exit says once that it was not
    // recorded, and the program ends: no question for another server, no
    // error window. The message boxes are the program's own windows.
    void exitWithTheServerDownSaysSoOnce()
    {
        const long id = fx.loginAs({});
        QVERIFY(id);
        auto w = fx.newWindow();
        w->show();
        QStringList shown; // each message window: its text, or the error window's description
        // Message windows record their prompt. Only the exit question is accepted, through
        // cmdSelect_Click, and any other message is rejected. The error window records its
        // description and is accepted. The connecting window is left to close itself.
        fx.onModal = [&shown](QDialog *d) {
            if (qobject_cast<frmMsgBox *>(d)) {
                shown << MsgBox_Prompt;
                if (MsgBox_Prompt == Ask_Exit)
                    qobject_cast<frmMsgBox *>(d)->cmdSelect_Click();
                else
                    d->reject();
            } else if (d->objectName() == QLatin1String("frmError")) {
                shown << QStringLiteral("frmError: ") + Err_Description;
                d->accept();
            } else if (d->objectName() != QLatin1String("frm_ST_DataOpen")) { // (that one closes itself)
                d->reject();
            }
        };
        // With the message hook cleared, the program's own message windows appear and pass through
        // onModal. fx.msgs.install() in the guard puts the hook back.
        Hooks::MsgBox = nullptr;
        // A port nobody listens on.
        quint16 closed = 0;
        {
            // The probe listens on a free local port and is destroyed at the end of the block.
            // That leaves a port number with nothing listening on it.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closed = probe.serverPort();
        }
        const QString host = Con_Server, server = fx.db->serverText();
        // The order matters. The recorder comes back first, Con is reopened while Con_Server is
        // the real server, and only then is the fixture's host restored.
        const auto restore = qScopeGuard([&] {
            fx.msgs.install();
            Con_Server = server;
            MDL_Open_Connection(Con, DB_Name, true);
            Con_Server = host;
        });
        Con_Server = QStringLiteral("127.0.0.1:%1\\").arg(closed) + server.section(QLatin1Char('\\'), 1);
        // The pid is read while Con is still alive, then its backend is ended. The poll confirms
        // it is gone before the exit starts.
        const QString pid = MDL_Find_Data(Con, QStringLiteral("SELECT pg_backend_pid()")).toString();
        QVERIFY(!pid.isEmpty());
        QVERIFY(fx.db->exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
        QTRY_COMPARE_WITH_TIMEOUT(
            fx.db->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)).toInt(), 0, 10000);
        QVERIFY(w->close());
        // Exactly two message windows, in this order. A question for another server or an error
        // window would add an entry and fail the comparison.
        QCOMPARE(shown, (QStringList{Ask_Exit, Msg_Exit_Not_Logged}));
        QCOMPARE(fx.ended, 1);
        const QString mine = QStringLiteral("ID_U = ") + QString::number(id);
        // Neither exit log row was written for this user.
        QCOMPARE(rows(QStringLiteral("User_Opr"), mine + QStringLiteral(" AND Noe_SU = 1")), 0);
        QCOMPARE(rows(QStringLiteral("sysUse"), mine + QStringLiteral(" AND Noe = 2")), 0);
        // what went wrong is in the error log
        QVERIFY(fx.log("Error.log").contains(QLatin1String("port ") + QString::number(closed)));
    }

    void serviceModeClosesWithoutQuestion()
    {
        const long id = fx.loginAs({});
        QVERIFY(id);
        IS_Super = true;
        auto w = fx.newWindow();
        w->show();
        fx.server->received.clear();
        const QString mine = QStringLiteral("ID_U = ") + QString::number(id);
        // In service mode the window closes without the question, ends the program once, writes no
        // exit log rows and sends no datagram.
        QVERIFY(w->close());
        QVERIFY(fx.msgs.prompts.isEmpty());
        QCOMPARE(fx.ended, 1);
        QCOMPARE(rows(QStringLiteral("User_Opr"), mine + QStringLiteral(" AND Noe_SU = 1")), 0);
        QCOMPARE(rows(QStringLiteral("sysUse"), mine + QStringLiteral(" AND Noe = 2")), 0);
        QCOMPARE(fx.server->settle(), 0);
    }

    void skinChoice_data()
    {
        // Each answer is what the input box returns; an invalid QVariant stands for a cancelled
        // box. The skin column is the expected sknForm, starting from 5. "3" gives 2 and the
        // Persian digit for 4 gives 3, so the typed number is one more than the stored value.
        // Empty, cancelled, zero, negative, non-numeric and "300" all leave 5. "13" gives 12 even
        // though no such skin exists.
        QTest::addColumn<QVariant>("answer"); // invalid: the box is cancelled
        QTest::addColumn<int>("skin");
        QTest::newRow("3") << QVariant(QStringLiteral("3")) << 2;
        QTest::newRow("Persian digit 4") << QVariant(QStringLiteral("۴")) << 3;
        QTest::newRow("empty") << QVariant(QString()) << 5;
        QTest::newRow("cancel") << QVariant() << 5;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << 5;
        QTest::newRow("-4") << QVariant(QStringLiteral("-4")) << 5;
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << 5;
        QTest::newRow("13: no such skin") << QVariant(QStringLiteral("13")) << 12;
        QTest::newRow("300 does not fit") << QVariant(QStringLiteral("300")) << 5;
    }
    void skinChoice()
    {
        QFETCH(QVariant, answer);
        QFETCH(int, skin);
        QVERIFY(fx.loginAs({}));
        sknForm = 5;
        auto w = fx.newWindow();
        QString shownDefault;
        Hooks::InputBox = [&](const QString &, const QString &, const QString &def) -> std::optional<QString> {
            shownDefault = def;
            if (!answer.isValid())
                return std::nullopt;
            return answer.toString();
        };
        w->MNU(QStringLiteral("MNU_Exit"), 3)->trigger();
        Hooks::InputBox = nullptr;
        // The box's default is the current sknForm plus one: 5 shows "6".
        QCOMPARE(shownDefault, QStringLiteral("6"));
        QCOMPARE(sknForm, skin);
        // The setting is written even when the choice was refused, holding the value sknForm ended
        // with.
        QCOMPARE(User_Setting_Read(QStringLiteral("sknForm"), QString()), QString::number(skin));
        // A value at or beyond Skin_Count is kept in sknForm, but the window is left without a
        // skin (-1).
        QCOMPARE(Form_Skin(w.get()), skin < Skin_Count ? skin : -1);
    }

    // Stored settings that cannot be used: the window opens with the plain
    // look and without a picture; the stored path stays.
    void badStoredSettings_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<QString>("picture");
        // The missing file is an absolute path. "bad.jpg" is turned into a non-picture file by
        // picturePath. Skin 200 has no sheet. An empty picture stores no path.
        QTest::newRow("missing picture file") << 0 << QStringLiteral("/no/such/Back.jpg");
        QTest::newRow("file that is no picture") << 0 << QStringLiteral("bad.jpg");
        QTest::newRow("skin without a sheet") << 200 << QString();
    }
    void badStoredSettings()
    {
        QFETCH(int, skin);
        QFETCH(QString, picture);
        QVERIFY(fx.loginAs({}));
        // Paths starting with '/' and empty ones are stored as given. Any other name becomes a
        // text file in the fixture folder.
        const QString path = picture.startsWith(QLatin1Char('/')) || picture.isEmpty() ? picture
                                                                                        : picturePath(picture, false);
        User_Setting_Write(QStringLiteral("PicBack1"), path);
        sknForm = skin;
        auto w = fx.newWindow();
        w->show();
        QVERIFY(!w->Picture1->isVisible());
        QVERIFY(w->Background().isNull());
        QCOMPARE(Form_Skin(w.get()), skin < Skin_Count ? skin : -1);
        // The unusable path is still stored as it was; the window does not rewrite it.
        QCOMPARE(User_Setting_Read(QStringLiteral("PicBack1"), QString()), path);
        QVERIFY(fx.msgs.prompts.isEmpty());
    }

    void backgroundPicture()
    {
        QVERIFY(fx.loginAs({}));
        const QString good = picturePath(QStringLiteral("back.png"), true);
        User_Setting_Write(QStringLiteral("PicBack1"), good);
        auto w = fx.newWindow();
        w->show();
        QVERIFY(w->Picture1->isVisible());
        // 40x30 is the size picturePath writes.
        QCOMPARE(w->Background().size(), QSize(40, 30));

        // Cancelled dialog, and a chosen file that is no picture: nothing changes.
        QString answer;
        // Records each dialog as title|start, with |save added for save dialogs, and returns
        // answer. An empty answer stands for a cancelled dialog.
        Hooks::FileDialog = [&](const QString &title, const QString &start, const QString &, bool save) {
            fx.opened.fileDialogs << title + QLatin1Char('|') + start + (save ? QStringLiteral("|save") : QString());
            return answer;
        };
        w->MNU(QStringLiteral("MNU_Exit"), 4)->trigger();
        // The dialog opens at the current picture's path.
        QCOMPARE(fx.opened.fileDialogs, QStringList{QStringLiteral("تصوير زمينه|") + good});
        // A chosen file that is no picture leaves the stored path and the shown box as they were.
        answer = picturePath(QStringLiteral("bad.png"), false);
        w->MNU(QStringLiteral("MNU_Exit"), 4)->trigger();
        QCOMPARE(User_Setting_Read(QStringLiteral("PicBack1"), QString()), good);
        QVERIFY(w->Picture1->isVisible());

        // Removing stores an empty path and hides the box; choosing one shows it again.
        w->MNU(QStringLiteral("MNU_Exit"), 5)->trigger();
        // The default "x" would come back if the key were absent. An empty string shows that an
        // empty path was stored.
        QCOMPARE(User_Setting_Read(QStringLiteral("PicBack1"), QStringLiteral("x")), QString());
        QVERIFY(!w->Picture1->isVisible());
        answer = good;
        w->MNU(QStringLiteral("MNU_Exit"), 4)->trigger();
        QCOMPARE(User_Setting_Read(QStringLiteral("PicBack1"), QString()), good);
        QVERIFY(w->Picture1->isVisible());
        // Replaces the hook with one that captures nothing local, since the hook above holds
        // answer by reference. It cancels every dialog after this test ends.
        Hooks::FileDialog = [this](const QString &title, const QString &start, const QString &, bool) {
            fx.opened.fileDialogs << title + QLatin1Char('|') + start;
            return QString();
        };
    }

    // Only the first dropped file counts, and only when it is a backup file.
    void droppedFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("restore");
        // restore is whether the restore question appears. A lower-case extension counts. With a
        // text file first, the later .BAK files are ignored.
        QTest::newRow("backup") << QStringList{QStringLiteral("E_Dorvik.BAK")} << true;
        QTest::newRow("lower-case bak") << QStringList{QStringLiteral("E_Dorvik.bak")} << true;
        QTest::newRow("text file first") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.BAK"),
                                                        QStringLiteral("c.BAK")}
                                         << false;
    }
    void droppedFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, restore);
        QVERIFY(fx.loginAs({}));
        IS_Super = true;
        auto w = fx.newWindow();
        w->show();
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &f : files)
            urls << QUrl::fromLocalFile(fx.db->folder() + QLatin1Char('/') + f);
        data.setUrls(urls);
        // Declining keeps the restore from running, so only the question's presence is tested.
        fx.msgs.answer = 7; // the restore question is declined
        w->MDIForm_OLEDragDrop(&data);
        QCOMPARE(!fx.msgs.prompts.isEmpty(), restore);
        QVERIFY(fx.opened.forms.isEmpty());
        QCOMPARE(fx.ended, 0);
        // The window must accept drops at all for the handler above to be reachable in use.
        QVERIFY(w->acceptDrops());
    }

    // The start-up's last step shows one window, and shows it again later.
    void startUpShowsTheWindowOnce()
    {
        QVERIFY(fx.loginAs({}));
        // The first call makes and shows the window. After it is hidden, a second call shows the
        // same object rather than a new one.
        Show_MDIMainForm();
        MDIMainForm *w = MDI_Main_Form();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        w->hide();
        Show_MDIMainForm();
        QCOMPARE(MDI_Main_Form(), w);
        QVERIFY(w->isVisible());
        // Service mode closes without the question. MDI_Main_Form is polled because it becomes
        // null only after the close has gone through.
        IS_Super = true;
        w->close();
        QTRY_VERIFY(!MDI_Main_Form());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
