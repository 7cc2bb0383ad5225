// The command table and the command catalogue of the edition.
//
// Every menu entry of the main window and every command a user can be
// granted or put on a shortcut button is one row of one table (Commands()):
// where it stands on the menus, its caption and keys, what it opens, and its
// number and key in the catalogue. The main window builds its menus from the
// table, Load_MNU_Array fills the catalogue from it, and the shortcut
// dispatcher runs what its rows open.
#pragma once
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <span>

class QWidget;

// What a row opens.
enum class Opens
{
    Nothing,   // the entry does nothing
    Form,      // the form registered under Target (ui/formregistry.h)
    List,      // list kind List, through Mdl_Show_List
    Action,    // the action named Target (shell/dispatch.h)
    Menu,      // a menu holding the entries of the arrays that Target names
    Separator, // a separator line of its menu
};

struct Command
{
    // The menu array of its entry ("MNU_S_TT"; "MNU_Titr" for the menus of
    // the menu bar) and its index there; no array for a row off the menus.
    const char *Array = nullptr;
    int Index = 0;
    // The entry's caption; also the catalogue's caption unless Title differs.
    const char *Caption = nullptr;
    // The entry's keys in portable text ("Ctrl+F5"), or none.
    const char *Keys = nullptr;
    Opens Open = Opens::Nothing;
    // Form: its registered name. Action: its name. Menu: the arrays it holds,
    // separated by spaces (a separator line between two arrays).
    const char *Target = nullptr;
    long List = 0; // List: the list kind
    // The catalogue: the command's number (0 for a row outside it), its key
    // (form name, list rights name zn_, action name MD_) and, where it
    // differs from the entry's, its caption. The shortcut dispatcher runs
    // the first row whose key is the button's.
    int Number = 0;
    const char *Key = nullptr;
    const char *Title = nullptr;
    // A form shown without the rights check; a form typed in with the
    // English keyboard layout.
    bool No_Rights_Check = false;
    bool Latin_Keyboard = false;
};

// Every row, in menu order.
std::span<const Command> Commands();
// The row of a menu entry, or nullptr.
const Command *Command_Entry(const QString &array, int index);
// The first catalogue row with this key (exact comparison), or nullptr.
const Command *Command_Of_Key(const QString &key);
// The caption the catalogue shows for a row.
QString Command_Title(const Command &c);

struct MNU_Item
{
    QString Key;      // form name, list rights name (zn_) or action name (MD_)
    QString Caption;  // Persian caption
    int Number = 0;   // the command number; 0 in a slot that is not filled
};

// 251 slots indexed by the command number; slot 0 is never filled.
constexpr int MNU_Slots = 251;
inline std::array<MNU_Item, MNU_Slots> MNU_Array;

// Fills the slots of the boxes edition's catalogue rows (and nothing else).
void Load_MNU_Array();

// The catalogue key that guards a list kind; empty for a kind without one.
// The list library's catalogue answers (installed by its wiring); empty
// while none is installed.
inline std::function<QString(long noeForm)> Form_Right_Name_Source;
QString Mdl_Form_Right_Name(long noeForm);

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
