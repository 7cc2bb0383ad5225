#include "app/wiring.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/hooks.h"
#include "ui/form.h"
#include "ui/frm_s_rsetting.h"
#include "ui/frm_s_setting.h"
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
    Register_Form(QStringLiteral("Frm_S_Setting"), [](QWidget *owner) { return new Frm_S_Setting(owner); });
    Register_Form(QStringLiteral("frm_S_RSetting"), [](QWidget *owner) { return new frm_S_RSetting(owner); });
    Load_Holder_Form = [] { Load_frmLoad(); };
}
