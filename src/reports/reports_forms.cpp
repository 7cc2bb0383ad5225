/*
 * Registers each report filter window under its class name, with a factory that builds it for a
 * given owner, so the menus and the shortcut bar can open any of these windows by name alone.
 * Register_Report_Filter_Forms must run before any of these names is looked up.
 */
#include "reports/reports_forms.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_pol.h"
#include "reports/frm_s_sanad.h"
#include "reports/frm_s_g_tnot.h"
#include "reports/frm_s_g_takhlie.h"
#include "reports/frm_s_g_maly.h"
#include "ui/formregistry.h"

void Register_Report_Filter_Forms()
{
    Register_Form(QStringLiteral("Frm_S_G_Dorvik"), [](QWidget *owner) { return new Frm_S_G_Dorvik(owner); });
    Register_Form(QStringLiteral("Frm_S_G_Pol"), [](QWidget *owner) { return new Frm_S_G_Pol(owner); });
    Register_Form(QStringLiteral("Frm_S_Sanad"), [](QWidget *owner) { return new Frm_S_Sanad(owner); });
    Register_Form(QStringLiteral("Frm_S_G_TNot"), [](QWidget *owner) { return new Frm_S_G_TNot(owner); });
    Register_Form(QStringLiteral("Frm_S_G_Takhlie"), [](QWidget *owner) { return new Frm_S_G_Takhlie(owner); });
    Register_Form(QStringLiteral("Frm_S_G_Maly"), [](QWidget *owner) { return new Frm_S_G_Maly(owner); });
}
