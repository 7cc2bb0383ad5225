#include "app/wiring.h"

void Wire_Boxes()
{
}
