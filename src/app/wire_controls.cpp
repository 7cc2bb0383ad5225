#include "app/wiring.h"

bool Command_Controls(const QStringList &, int *)
{
    return false;
}
