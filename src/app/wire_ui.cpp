#include "app/wiring.h"
#include "core/errors.h"
#include "core/hooks.h"
#include "ui/corewindows.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/keys.h"
#include "ui/look.h"
#include "core/activity.h"
#include "ui/frmload.h"

void Wire_Ui()
{
    // The form framework: the look and keys of the forms below the ui
    // library; the windows of the core routines.
    Hooks::ApplyLook = [](QWidget *form, int skin) {
        Mdl_Form_Skin(form, skin);
        Form_Keys_Install(form);
    };
    Install_Core_Windows();
    Register_Ui_Forms();
    Load_Holder_Form = [] { Load_frmLoad(); };
}
