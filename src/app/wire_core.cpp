/*
 * Gives the core area an empty wiring step and a command handler that never handles a command.
 */
#include "app/wiring.h"

void Wire_Core()
{
}

bool Command_Core(const QStringList &, int *)
{
    return false;
}
