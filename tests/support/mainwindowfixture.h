// The main window against a real server: the users and log tables, forms
// registered under the catalogue's names that record being shown, a list
// opener that records the kinds it is asked for, and a listener for the
// activity datagrams.
#pragma once
#include "core/activity.h"
#include "core/catalogue.h"
#include "support/testusers.h"
#include "core/winsock.h"
#include "shell/dispatch.h"
#include "shell/mdimainform.h"
#include "ui/formregistry.h"
#include "support/fakesms.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

// Everything the main window opens, as the tests see it.
struct Opened
{
    QStringList forms;       // object names of the modal windows shown
    QStringList titles;      // their captions
    QList<long> lists;       // list kinds asked for
    QStringList fileDialogs; // (title | start) of the file dialogs
    void clear()
    {
        forms.clear();
        titles.clear();
        lists.clear();
        fileDialogs.clear();
    }
};

class Main_Window_Fixture : public DbFixture
{
public:
    Opened opened;
    std::unique_ptr<FakeSmsServer> server; // stands for the server computer
    // Runs on every modal window after it is recorded; unset, the window is rejected.
    std::function<void(QDialog *)> onModal;

    // The catalogue's form names, registered as plain dialogs captioned
    // "caption of <name>".
    static QStringList Form_Names()
    {
        return {QStringLiteral("Frm_S_Takhlie"),  QStringLiteral("frm_S_Pr"),          QStringLiteral("frm_S_Barcode"),
                QStringLiteral("Frm_S_G_Dorvik"), QStringLiteral("Frm_S_G_Pol"),       QStringLiteral("Frm_S_Setting"),
                QStringLiteral("frm_S_RSetting"), QStringLiteral("frm_S_C_Setting"),   QStringLiteral("frm_SMS_Setting_S"),
                QStringLiteral("Frm_S_Sanad"),    QStringLiteral("frmSQL"),            QStringLiteral("frmSubsystem"),
                QStringLiteral("frmCompany"),     QStringLiteral("frm_Z_GUsers"),      QStringLiteral("frmTUser")};
    }
    static QString Caption_Of(const QString &name) { return QStringLiteral("caption of ") + name; }

    bool setUp()
    {
        if (!startDb({.edition = false, .skins = true, .sessionTables = true}))
            return false;
        Name_Com = QStringLiteral("WS-MAIN");
        Date_Today = QStringLiteral("1393/01/02");
        Date_Today_Text = QStringLiteral("شنبه 2 فروردين 1393");
        Program_Title = QStringLiteral("صندوق");
        Hooks::Modal = [this](QDialog *d) {
            opened.forms << d->objectName();
            opened.titles << d->windowTitle();
            if (onModal)
                onModal(d);
            else
                d->reject();
        };
        Hooks::FileDialog = [this](const QString &title, const QString &start, const QString &, bool) {
            opened.fileDialogs << title + QLatin1Char('|') + start;
            return QString();
        };
        // The program's own wiring, and recording forms under the names.
        Wire_Main_Window();
        for (const QString &name : Form_Names())
            Register_Form(name, [name](QWidget *owner) {
                auto *d = new QDialog(owner);
                d->setObjectName(name);
                d->setWindowTitle(Caption_Of(name));
                return d;
            });
        Show_List_Opener = [this](QWidget *, long kind, bool, bool, const QString &) {
            opened.lists << kind;
            return QVariant();
        };
        // The activity datagrams go to a listener on loopback.
        server.reset(new FakeSmsServer);
        QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), QStringLiteral("CharityBox"));
        s.setValue(QStringLiteral("Activity/LocalPort"), 0);
        s.setValue(QStringLiteral("Activity/RemotePort"), server->port());
        s.sync();
        Con_Server = QStringLiteral("127.0.0.1");
        Mdl_Server_Host();
        Load_MNU_Array();
        return true;
    }

    // The state every test case starts from.
    void resetCase()
    {
        msgs.clear();
        msgs.answer = 2;
        msgs.answers.clear();
        opened.clear();
        onModal = nullptr;
        ended = 0;
        Program_Ending = false;
        Noe_Pr = 1;
        IS_Server = IS_Super = false;
    }

    // A logged-in user with these rights and operation flags.
    long loginAs(const QList<int> &rights, const QString &flags = QStringLiteral("000000    "))
    {
        static long code = 500;
        Reset_Session();
        ++code;
        const long id = Add_User(*db, Test_User(code, QStringLiteral("کاربر ") + QString::number(code),
                                                 QStringLiteral("pw"), Rights_Text(rights), flags));
        Program_Ending = false;
        ID_U_Active = id;
        Code_U_Active = code;
        const int sent = server->received.size();
        if (!Mdl_User_Login(id))
            return 0;
        // The login datagram is out of the way before the test looks.
        server->waitFor(sent + 1);
        server->received.clear();
        return id;
    }

    // A loaded main window (not shown), the one of this test.
    std::unique_ptr<MDIMainForm> newWindow()
    {
        auto w = std::make_unique<MDIMainForm>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->MDIForm_Load();
        return w;
    }

    // The activity datagrams received so far, as texts.
    QStringList datagrams()
    {
        server->settle();
        QStringList out;
        for (const auto &d : server->received)
            out << Ansi_Text(d.data);
        return out;
    }

    void tearDown()
    {
        Show_List_Opener = nullptr;
        for (const QString &name : Form_Names())
            Unregister_Form(name);
        server.reset();
        finishDb();
    }
};
