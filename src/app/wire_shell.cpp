#include "app/wiring.h"
#include "core/startup.h"
#include "shell/backup.h"

void Wire_Shell()
{
    // A backup file named on the command line is restored after the login.
    Startup::Restore_Run = Mdl_Restore_Start;
}

bool Command_Shell(const QStringList &, int *)
{
    return false;
}
