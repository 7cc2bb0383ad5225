/*
 * Adds opening the SMS socket to the start-up steps, and connects the SMS routines to the holder
 * form's result, the form registry, the show seams and the main window's birthday hook.
 */
#include "app/wiring.h"
#include "core/startup.h"
#include "shell/mdimainform.h"
#include "sms/frm_sms.h"
#include "sms/smsforms.h"
#include "sms/smslink.h"
#include "ui/frmload.h"
#include "ui/show_seams.h"

void Startup_Sms(Startup_Steps &steps)
{
    steps.SMS_Socket_Open = Mdl_SMS_Socket_Open;
}

void Wire_Sms()
{
    frmLoad::SMS_Result = Mdl_SMS_Socket_Result;
    Register_Sms_Forms();
    // The seam passes no first argument, so SMS_Show_Group is given nullptr for it.
    Show_Seams::SMS_Group = [](QWidget *owner, qint32 kind, bool price) { SMS_Show_Group(nullptr, owner, kind, price); };
    Show_Seams::SMS_Fori = [](QWidget *owner, const QString &mobile, double code, qint32 kind, bool price) {
        SMS_Show_Fori(owner, mobile, code, kind, price);
    };
    MDI_Hooks::Birthday_SMS = [](QWidget *owner) { Mdl_Birthday_SMS(owner); };
}
