/*
 * Registers four SMS form classes under their class names, each with a factory that builds the
 * form over the given owner, so other code can open them by name.
 */
#include "sms/smsforms.h"
#include "sms/frm_sms.h"
#include "sms/frm_sms_send.h"
#include "sms/frm_sms_setting_s.h"
#include "sms/frm_sms_template.h"
#include "ui/formregistry.h"

void Register_Sms_Forms()
{
    Register_Form(QStringLiteral("frm_SMS"), [](QWidget *owner) { return new frm_SMS(owner); });
    Register_Form(QStringLiteral("frm_SMS_Send"), [](QWidget *owner) { return new frm_SMS_Send(owner); });
    Register_Form(QStringLiteral("frm_SMS_Template"), [](QWidget *owner) { return new frm_SMS_Template(owner); });
    Register_Form(QStringLiteral("frm_SMS_Setting_S"), [](QWidget *owner) { return new frm_SMS_Setting_S(owner); });
}
