// The forms of the SMS library, by name.
#pragma once

// Registers the SMS forms: frm_SMS_Send, frm_SMS_Template and frm_SMS_Setting_S.
void Register_Sms_Forms();
