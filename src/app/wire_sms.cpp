#include "app/wiring.h"
#include "core/startup.h"
#include "sms/smsforms.h"
#include "sms/smslink.h"
#include "ui/frmload.h"

void Startup_Sms(Startup_Steps &steps)
{
    steps.SMS_Socket_Open = Mdl_SMS_Socket_Open;
}

void Wire_Sms()
{
    frmLoad::SMS_Result = Mdl_SMS_Socket_Result;
    Register_Sms_Forms();
}
