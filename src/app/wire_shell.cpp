#include "app/wiring.h"
#include "core/commandline.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/serversettings.h"
#include "core/session.h"
#include "core/startup.h"
#include "core/workstation.h"
#include "shell/backup.h"
#include "shell/dispatch.h"
#include "shell/login.h"
#include "ui/frmload.h"
#include "shell/mdimainform.h"
#include <QDialog>
#include <QWidget>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

void Startup_Shell(Startup_Steps &steps)
{
    steps.Login = Mdl_Login_Run;
    // A backup file named on the command line is restored after the login.
    steps.Restore_Run = Mdl_Restore_Start;
    steps.Restore_Left_Over = Restore_Left_Over;
    steps.Show_Main_Window = Show_MDIMainForm;
}

void Wire_Shell()
{
    // A form refused by its load guard is unloaded by the holder form's timer.
    Session_Hooks::Unload_Form = [](QObject *form) {
        frmLoad *holder = Load_frmLoad();
        holder->FrmUnload = qobject_cast<QWidget *>(form);
        holder->timUnload->start();
    };
    // The forms of this library the menus and shortcut buttons open by name.
    Register_Shell_Forms();
    // The main window and the shortcut bar.
    Wire_Main_Window();
}

// charitybox --set-admin-password < password
// Sets the first password of the administrator (user code 100) of the
// database that Setting.Inf names, while no user has a password yet. The
// password comes on standard input so that it never appears in a process list.
static int setAdminPassword()
{
    std::string line;
    std::getline(std::cin, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    const QString password = QString::fromStdString(line);
    if (password.isEmpty() || password.size() > User_Password_Max) {
        std::fprintf(stderr, "usage: charitybox --set-admin-password < password (1 to %d characters)\n",
                     User_Password_Max);
        return 2;
    }
    // No window here: messages go to the error stream, dialogs close at once.
    Hooks::MsgBox = [](const QString &prompt, long, const QString &) {
        std::fprintf(stderr, "%s\n", qPrintable(prompt));
        return 2;
    };
    Hooks::Modal = [](QDialog *d) { d->reject(); };
    Hooks::EndProgram = [](int) {};
    Mdl_Edition_Setting();
    Mdl_Set_Defaults();
    if (!QFile::exists(Program_Path(QStringLiteral("Setting.Inf")))) {
        std::fprintf(stderr, "Setting.Inf is missing in %s: write it first (--write-settings)\n",
                     qPrintable(Program_Folder()));
        return 1;
    }
    if (!Mdl_Server_Setting())
        return 1;
    if (!MDL_Open_Connection(Con, DB_Name, true)) {
        std::fprintf(stderr, "The main database cannot be opened\n");
        return 1;
    }
    if (!Admin_Needs_Password()) {
        std::fprintf(stderr, "The administrator (user code %ld) is missing, or a user already has a password; "
                             "change passwords in the users window\n",
                     Admin_Code);
        return 1;
    }
    if (!Admin_Set_Password(password)) {
        std::fprintf(stderr, "The administrator password could not be set\n");
        return 1;
    }
    std::fprintf(stdout, "The administrator password is set (user code %ld)\n", Admin_Code);
    return 0;
}

bool Command_Shell(const QStringList &args, int *rc)
{
    if (args.contains(QStringLiteral("--set-admin-password"))) {
        *rc = setAdminPassword();
        return true;
    }
    return false;
}
