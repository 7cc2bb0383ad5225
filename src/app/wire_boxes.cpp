/*
 * Registers the coin forms and then the boxes library's forms.
 */
#include "app/wiring.h"
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_pol.h"

void Wire_Boxes()
{
    Register_Coin_Forms();
    Register_Boxes_Forms();
}
