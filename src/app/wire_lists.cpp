#include "app/wiring.h"
#include "lists/frm_g_tree.h"

void Wire_Lists()
{
    Register_Group_Forms();
}
