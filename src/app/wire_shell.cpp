#include "app/wiring.h"

void Wire_Shell()
{
}

bool Command_Shell(const QStringList &, int *)
{
    return false;
}
