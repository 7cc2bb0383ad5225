#include "app/wiring.h"
#include "catalogue/sister_lists.h"
#include "core/catalogue.h"
#include "lists/code_tables.h"
#include "lists/frm_g_tree.h"
#include "lists/frm_z_sh.h"
#include "lists/list_kinds.h"

void Wire_Lists()
{
    Register_Group_Forms();
    Form_Right_Name_Source = List_Kind_Right_Name;
    Show_List_Opener = Mdl_Show_List_Window;
    // The code tables: their list and picker and the item editors.
    Register_Code_Table_Forms();
    // The sister editions' lists, opened through the same list window.
    Register_Sister_Lists();
}
