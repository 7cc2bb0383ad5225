// What the lookup controls share: the boxes they are made of, the Esc rule,
// the connection a control names, and the pickers they open.
//
// The pickers live in libraries above the controls, so a control reaches
// them by name: the code-table picker is the form registered as
// "frm_Z_Sel_HPS", the group tree the form registered as "frm_G_Tree". Each
// is made fresh, given its description through its declared properties and
// shown modally; the answer comes back through Select_OK and Code_Return
// (the code-table picker) or the tree's G_Code_G. Tests, and a library that
// wants another picker, put a function of their own in place.
#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Z_DigitBox;
struct DbConn;

// Lengths of the design, in twips, as pixels (15 twips a pixel).
constexpr int Twips(double t) { return int(t / 15.0 + (t >= 0 ? 0.5 : -0.5)); }
constexpr double To_Twips(int px) { return px * 15.0; }

// A code box: right-aligned, right to left, white, digits only, at most
// `limit` characters; tinted in bold while it has the focus.
Z_DigitBox *Lookup_Code_Box(QWidget *parent, const QString &name, int limit);
// A name box: shows only.
QLineEdit *Lookup_Name_Box(QWidget *parent, const QString &name);
// A "..." button; it opens its picker on a click, never by Enter of the form.
QPushButton *Lookup_Find_Button(QWidget *parent, const QString &name);
// A caption: right-aligned, transparent, bold.
QLabel *Lookup_Caption(QWidget *parent, const QString &name, const QString &caption);

// The design layout of a code-and-name lookup, in twips: the button at the
// left, then the name box, the code box a fifth of what is left, the caption
// flush right. A code box narrower than 20 twips takes the name box's room.
void Lookup_Place(QWidget *control, QLabel *caption, QWidget *code, QWidget *name, QWidget *find);
// A stored design setting: the value under `name` (any case), else `def`.
QVariant Lookup_Stored(const QVariantMap &stored, const char *name, const QVariant &def);

// Esc in a control: the host's cmdExit_Click when its cmdExit is enabled,
// else its cmdCancel_Click when its cmdCancel is enabled; nothing otherwise.
void Host_Escape(QWidget *control);

// The connection a control's z_Con names: "Con_H", "ConH" or "Con" (any
// case); nullptr for any other name.
DbConn *Lookup_Connection(const QString &name);
// The numeric value of a code box's text as a whole number (0 when empty).
long Lookup_Value(const QString &text);

// --- the code-table picker ------------------------------------------------------
struct Code_Table_Request
{
    QString Name_Fild;   // the table
    QString Name_ID;     // its code column
    QString Name_Name;   // its title column
    QString me_Caption;  // the picker's caption
    QString SQL_Plus;    // " And ..." limiting the rows
    long ID_AM = 0;      // parent code handed to new rows (the region of a street)
    QString zCon;        // the connection's name ("Con_H")
};
// Shows the picker modally; true with the picked code when a row was picked.
using Code_Table_Picker = std::function<bool(QWidget *owner, const Code_Table_Request &, long *code)>;
// Puts a picker in place of the registered form; an empty function restores it.
void Set_Code_Table_Picker(Code_Table_Picker picker);
// Opens the code-table picker: Select_OK and Code_Return are cleared before
// and Code_Return again after.
bool Pick_From_Code_Table(QWidget *owner, const Code_Table_Request &request, long *code);

// --- the group tree ------------------------------------------------------------------
// Shows the group tree with `current` preselected; the group picked, or
// `current` when the tree was closed without a pick. `rightName` is the
// form whose right the tree's editing asks for.
using Group_Tree_Picker = std::function<long(QWidget *owner, long current, const QString &rightName)>;
void Set_Group_Tree_Picker(Group_Tree_Picker picker);
long Pick_From_Group_Tree(QWidget *owner, long current, const QString &rightName);

// --- statements of the lookups and the code-table windows --------------------------
// Joins a design-time condition fragment (" AND ...") to a statement so that
// it never glues to the number or name before it. Codes are bound as
// "code column = CAST(? AS bigint)": a typed code beyond the column's range
// then finds nothing instead of failing.
QString Sql_Plus_Join(const QString &statement, const QString &fragment);
// The connection a name stands for, or for any other name a connection that
// is never open: the statements run on it fail through the access layer's
// error handling.
DbConn &Connection_Used(const QString &name);
