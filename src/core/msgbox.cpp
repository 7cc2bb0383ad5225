/*
 * Asks the program's message box: the prompt, type and title go into globals that the installed
 * window reads, and its answer returns through MsgBox_Result, or straight from the test hook.
 */
#include "core/msgbox.h"
#include "core/globals.h"
#include "core/hooks.h"

static bool g_boxOpen = false;

bool MsgBox_Open()
{
    return g_boxOpen;
}

long Mdl_MsgBox(const QVariant &prompt, long type, const QVariant &title)
{
    const QString t = title.isNull() ? App_Title() : title.toString();
    // Reset first, so a box closed without an answer, or one never shown, yields 2.
    MsgBox_Result = 2;
    MsgBox_Prompt = prompt.toString();
    MsgBox_Type = type;
    MsgBox_Title = t;
    if (Hooks::MsgBox) {
        MsgBox_Result = Hooks::MsgBox(MsgBox_Prompt, MsgBox_Type, MsgBox_Title);
        return MsgBox_Result;
    }
    if (g_boxOpen || !Core_Windows::MsgBox)
        return 2;
    // The flag refuses a nested box while this one is open.
    g_boxOpen = true;
    Core_Windows::MsgBox();
    g_boxOpen = false;
    return MsgBox_Result;
}
