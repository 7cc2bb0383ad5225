/*
 * Registers the six forms of the boxes library under their names. Each factory builds a new form
 * with the owner it is given.
 */
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_barcode.h"
#include "boxes/frm_s_changhe.h"
#include "boxes/frm_s_dorvik.h"
#include "boxes/frm_s_pr.h"
#include "boxes/frm_s_tahsildar.h"
#include "boxes/frm_s_takhlie.h"
#include "ui/formregistry.h"

void Register_Boxes_Forms()
{
    // The names are registered exactly as written, including their mixed Frm_ and frm_ capitals.
    Register_Form(QStringLiteral("Frm_S_Dorvik"), [](QWidget *owner) { return new Frm_S_Dorvik(owner); });
    Register_Form(QStringLiteral("frm_S_Changhe"), [](QWidget *owner) { return new frm_S_Changhe(owner); });
    Register_Form(QStringLiteral("frm_S_Barcode"), [](QWidget *owner) { return new frm_S_Barcode(owner); });
    Register_Form(QStringLiteral("Frm_S_Takhlie"), [](QWidget *owner) { return new Frm_S_Takhlie(owner); });
    Register_Form(QStringLiteral("Frm_S_Tahsildar"), [](QWidget *owner) { return new Frm_S_Tahsildar(owner); });
    Register_Form(QStringLiteral("frm_S_Pr"), [](QWidget *owner) { return new frm_S_Pr(owner); });
}
