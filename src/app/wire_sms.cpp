#include "app/wiring.h"
#include "core/startup.h"
#include "sms/smslink.h"
#include "ui/frmload.h"

void Wire_Sms()
{
    Startup::SMS_Socket_Open = Mdl_SMS_Socket_Open;
    frmLoad::SMS_Result = Mdl_SMS_Socket_Result;
}
