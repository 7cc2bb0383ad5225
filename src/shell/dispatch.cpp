/*
 * Runs the command table's rows: a form by its registered name, a list by its kind, or an action
 * looked up by name in the fixed Actions table. Run_Command picks the path from the row's Open
 * value, and Mdl_Open_Command finds the row for a shortcut key and runs it over Command_Owner.
 * Command_Action_Known and Run_Command share one action lookup. Register_Shell_Forms gives the
 * form registry a maker for each of five form names.
 */
#include "shell/dispatch.h"
#include "core/catalogue.h"
#include "core/globals.h"
#include "shell/backup.h"
#include "shell/frm_z_gusers.h"
#include "shell/frmcompany.h"
#include "shell/frmsql.h"
#include "shell/frmsubsystem.h"
#include "shell/frmtuser.h"
#include "shell/mdimainform.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/keys.h"

// The actions of the command table by name. Backup and restore of a
// shortcut act on the main database, those of the management menu on the
// edition database; the rest belong to the main window.
struct Command_Action
{
    // Compared exactly, case included, with the row's Target read as Latin-1 text.
    const char *name;
    void (*run)(QWidget *owner);
};

// Does nothing when owner is null or is not the main window, so these actions are silent over any
// other window.
static void onMainWindow(QWidget *owner, void (MDIMainForm::*step)())
{
    if (auto *w = qobject_cast<MDIMainForm *>(owner))
        (w->*step)();
}

static const Command_Action Actions[] = {
    {"MD_Back_Data", [](QWidget *owner) { Mdl_BackUp(DB_Name, owner); }},
    {"MD_Restore_Data", [](QWidget *owner) { Mdl_Restore(DB_Name, owner); }},
    {"MD_Back_Data_H", [](QWidget *owner) { Mdl_BackUp(DB_Name_H, owner); }},
    {"MD_Restore_Data_H", [](QWidget *owner) { Mdl_Restore(DB_Name_H, owner); }},
    {"Exit_Program", [](QWidget *owner) { Mdl_Unload_Form(owner); }},
    {"Form_Skin", [](QWidget *owner) { onMainWindow(owner, &MDIMainForm::Choose_Form_Skin); }},
    {"Background_Picture", [](QWidget *owner) { onMainWindow(owner, &MDIMainForm::Choose_Background); }},
    {"Remove_Background_Picture", [](QWidget *owner) { onMainWindow(owner, &MDIMainForm::Remove_Background); }},
};

// A linear scan over Actions; the first match wins, and any name not in the table gives null.
static const Command_Action *actionNamed(const QString &name)
{
    for (const Command_Action &a : Actions)
        if (name == QLatin1String(a.name))
            return &a;
    return nullptr;
}

bool Command_Action_Known(const QString &name)
{
    return actionNamed(name) != nullptr;
}

void Mdl_Open_List(QWidget *owner, long kind)
{
    Mdl_Show_List(owner, kind, false, false, QVariant(), QString());
}

void Run_Command(const Command &command, QWidget *owner)
{
    switch (command.Open) {
    case Opens::Form:
        // The keyboard is switched to layout 2 for the form's opening and back to 1 afterwards,
        // only for rows that ask for Latin input.
        if (command.Latin_Keyboard)
            Mdl_Keyboard(2);
        // The rights check is skipped only where the row says so.
        Mdl_Show_Form_Name(QString::fromLatin1(command.Target), owner, !command.No_Rights_Check);
        if (command.Latin_Keyboard)
            Mdl_Keyboard(1);
        break;
    case Opens::List:
        Mdl_Open_List(owner, command.List);
        break;
    case Opens::Action:
        // An unknown action name does nothing.
        if (const Command_Action *a = actionNamed(QString::fromLatin1(command.Target)))
            a->run(owner);
        break;
    default:
        break;
    }
}

void Mdl_Open_Command(const QString &key)
{
    // Command_Owner is null once the main window is gone; it is passed on as it is.
    if (const Command *c = Command_Of_Key(key))
        Run_Command(*c, Command_Owner);
}

void Register_Shell_Forms()
{
    Register_Form(QStringLiteral("frmSQL"), [](QWidget *owner) { return new frmSQL(owner); });
    Register_Form(QStringLiteral("frm_Z_GUsers"), [](QWidget *owner) { return new frm_Z_GUsers(owner); });
    Register_Form(QStringLiteral("frmTUser"), [](QWidget *owner) { return new frmTUser(owner); });
    Register_Form(QStringLiteral("frmSubsystem"), [](QWidget *owner) { return new frmSubsystem(owner); });
    Register_Form(QStringLiteral("frmCompany"), [](QWidget *owner) { return new frmCompany(owner); });
}
