// Running the rows of the command table (core/catalogue.h): a menu entry or
// a shortcut button opens a form by its name, a list by its kind, or runs
// an action by its name.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

struct Command;

// The window that forms and lists are opened over (the main window while
// it lives).
inline QPointer<QWidget> Command_Owner;

// Opens what a row of the command table opens, over `owner`.
void Run_Command(const Command &command, QWidget *owner);

// Whether an action of the command table goes by this name.
bool Command_Action_Known(const QString &name);

// Opens list kind `kind` over `owner`: not for selecting, the save button
// hidden, no filter; the result is not used.
void Mdl_Open_List(QWidget *owner, long kind);

// The shortcut dispatcher: runs the catalogue command whose key a shortcut
// button carries, over Command_Owner. Keys are compared exactly; any other
// key, the empty one included, does nothing.
void Mdl_Open_Command(const QString &key);

// Registers under their names the forms of this library that the menus and
// the shortcut buttons open.
void Register_Shell_Forms();
