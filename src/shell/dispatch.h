// Opening what a menu entry or a shortcut button names: a form by its name,
// a list by its kind, or a data-safety action by its key.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

// The window that forms and lists are opened over (the main window while
// it lives).
inline QPointer<QWidget> Command_Owner;

// Shows the form registered under `name` modally over `owner` through the
// show-form routine, checking the user's right to it by its name unless
// told not to. False when no form is registered under the name (nothing is
// shown or reported) or when the right is refused (the show-form routine's
// message). The form is deleted when it closes.
bool Mdl_Show_Form_Name(const QString &name, QWidget *owner, bool checkRights = true);

// Opens list kind `kind` over `owner`: not for selecting, the save button
// hidden, no filter; the result is not used.
void Mdl_Open_List(QWidget *owner, long kind);

// The shortcut dispatcher: opens what a shortcut button's key names. Keys
// are compared exactly; any other key, the empty one included, does nothing.
void Mdl_Open_Command(const QString &key);

// Registers under their names the forms that the menus open and that this
// library, and the ones below it, already carry.
void Register_Shell_Forms();
