#include "app/wiring.h"
#include "core/errors.h"
#include "core/hooks.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/keys.h"
#include "ui/look.h"
#include "core/activity.h"
#include "ui/frmload.h"

void Wire_Ui()
{
    // The form framework: the look and keys of the forms below the ui
    // library, and the closing routine of the error handler.
    Hooks::ApplyLook = [](QWidget *form, int skin) {
        Mdl_Form_Skin(form, skin);
        Form_Keys_Install(form);
    };
    Error_Unload_Form = [](QWidget *form) { Mdl_Unload_Form(form); };
    Register_Ui_Forms();
    Load_Holder_Form = [] { Load_frmLoad(); };
}
