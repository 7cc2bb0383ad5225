// Forms by name. The menus and the shortcut buttons open forms by their
// names, so a form built by any library can be reached: its library
// registers a factory that makes a new instance (owned by the caller, who
// shows it modally through the show-form routine). Each library registers
// its own forms once, from its Register_<Area>_Forms(), which the program's
// wiring calls once.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

using Form_Factory = std::function<QWidget *(QWidget *owner)>;

// Registers `factory` under `name`. A name registered already, an empty name
// or an empty factory is a programming error: it is reported, the earlier
// registration stays, and the result is false.
bool Register_Form(const QString &name, Form_Factory factory);
// Forgets the form registered under `name` (tests put their own in its place).
void Unregister_Form(const QString &name);
bool Form_Registered(const QString &name);
// The registered names, sorted.
QStringList Registered_Forms();
// A new instance of the form registered under `name`, or nullptr.
QWidget *Create_Registered_Form(const QString &name, QWidget *owner);

// Shows the form registered under `name` modally over `owner` through the
// show-form routine, checking the user's right to it by its name unless
// told not to. False when no form is registered under the name (nothing is
// shown or reported) or when the right is refused (the show-form routine's
// message). The form is deleted when it closes.
bool Mdl_Show_Form_Name(const QString &name, QWidget *owner, bool checkRights = true);

// The forms of this library: the settings forms.
void Register_Ui_Forms();
