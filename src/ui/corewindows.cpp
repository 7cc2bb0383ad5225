/*
 * Points each hook of Core_Windows at this program's own windows, so that the message box, error
 * window, server dialog, connecting window, help, window caption, form unloading and active window
 * that core routines ask for come from here.
 */
#include "ui/corewindows.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/form.h"
#include "ui/frm_st_dataopen.h"
#include "ui/frmerror.h"
#include "ui/frmmsgbox.h"
#include "ui/frmz_server.h"
#include "ui/modal.h"
#include <QApplication>
#include <QMessageBox>

// Command-line help is shown in a plain information box titled with the program's title, opened
// through Show_Modal.
static void showHelp(const QString &text)
{
    QMessageBox box(QMessageBox::Information, App_Title(), text, QMessageBox::Ok);
    Show_Modal(&box);
}

void Install_Core_Windows()
{
    Core_Windows::MsgBox = Show_frmMsgBox;
    Core_Windows::Error = Show_frmError;
    Core_Windows::Server = Show_frmZ_Server;
    Core_Windows::Connecting = Show_frm_ST_DataOpen;
    Core_Windows::Help = showHelp;
    Core_Windows::Caption = [](QWidget *w) { return w->windowTitle(); };
    Core_Windows::Unload_Form = [](QWidget *form) { Mdl_Unload_Form(form); };
    Core_Windows::Active_Window = [] { return QApplication::activeWindow(); };
}
