#include "app/wiring.h"
#include "core/startup.h"
#include "core/catalogue.h"
#include "shell/backup.h"
#include "shell/frmcompany.h"
#include "shell/frmsubsystem.h"
#include "shell/frmtuser.h"
#include "ui/frm_s_c_setting.h"
#include "shell/mainwindow.h"

void Wire_Shell()
{
    // A backup file named on the command line is restored after the login.
    Startup::Restore_Run = Mdl_Restore_Start;
    // The administration forms the menus and shortcut buttons open by name.
    Register_Form(QStringLiteral("frmTUser"), [](QWidget *owner) { return new frmTUser(owner); });
    Register_Form(QStringLiteral("frmSubsystem"), [](QWidget *owner) { return new frmSubsystem(owner); });
    Register_Form(QStringLiteral("frmCompany"), [](QWidget *owner) { return new frmCompany(owner); });
    Register_Form(QStringLiteral("frm_S_C_Setting"), [](QWidget *owner) { return new frm_S_C_Setting(owner); });
    // The main window, the forms its menus open by name, and the shortcut bar.
    Wire_Main_Window();
}

bool Command_Shell(const QStringList &, int *)
{
    return false;
}
