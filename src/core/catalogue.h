// The command catalogue of the edition: the commands a user can be granted
// and that a shortcut button can carry, each with its number, key and caption.
#pragma once
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

class QWidget;

struct MNU_Item
{
    QString Key;      // form name, list rights name (zn_) or action name (MD_)
    QString Caption;  // Persian caption
    int Number = 0;   // the command number; 0 in a slot that is not filled
};

// 251 slots indexed by the command number; slot 0 is never filled.
constexpr int MNU_Slots = 251;
inline std::array<MNU_Item, MNU_Slots> MNU_Array;

// Fills the slots of the boxes edition (and nothing else).
void Load_MNU_Array();

// The catalogue key that guards a list kind; empty for a kind without one.
QString Mdl_Form_Right_Name(long noeForm);

// --- forms and lists by name --------------------------------------------------
// The menus and the shortcut buttons open forms by their names, so a form
// built by any library can be reached: its library registers a factory that
// makes a new instance (owned by the caller, who shows it modally through
// the show-form routine). A later registration under the same name replaces
// the earlier one.
using Form_Factory = std::function<QWidget *(QWidget *owner)>;
void Register_Form(const QString &name, Form_Factory factory);
bool Form_Registered(const QString &name);
// A new instance of the form registered under `name`, or nullptr.
QWidget *Create_Registered_Form(const QString &name, QWidget *owner);

// The list opener: the whole routine of the list form's opener (clear
// Code_Return, check the user's right to the kind with Mdl_User_Kind_Access,
// show a new list form modally with the filter, the kind and the select
// flag, return Code_Return in select mode and Empty otherwise). Installed by
// the list library's wiring.
using List_Opener = std::function<QVariant(QWidget *owner, long noeForm, bool isSelect, bool showSave,
                                           const QString &filter)>;
inline List_Opener Show_List_Opener;
// Opens a list through the installed opener; does nothing and gives Empty
// while no opener is installed. The spare value is accepted and not read.
QVariant Mdl_Show_List(QWidget *owner, long noeForm, bool isSelect, bool showSave,
                       const QVariant &spare = QVariant(), const QString &filter = QString());
