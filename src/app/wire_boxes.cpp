#include "app/wiring.h"
#include "boxes/frm_s_pol.h"

void Wire_Boxes()
{
    Register_Coin_Forms();
}
