#include "app/wiring.h"
#include "core/activity.h"
#include "ui/frmload.h"

void Wire_Ui()
{
    Load_Holder_Form = [] { Load_frmLoad(); };
}
