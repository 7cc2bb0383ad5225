// The code tables: tables whose first column is a numeric code and whose
// second is a title. Each is described once, as data; one list window
// (frm_Z_Sel_HPS) and two item editors (frm_Z_Sel_New, frm_Z_Noe) serve
// them all, and the lookup control Z_Select looks their names up.
#pragma once
#include <QList>
#include <QString>

class QWidget;
struct DbConn;

// Which editor adds and changes a table's items.
enum class Code_Editor {
    Item,         // frm_Z_Sel_New: code and title (and a parent, for a child table)
    Accounting,   // frm_Z_Noe: code, title and the accounting codes
    Sms_Template, // the SMS template editor (frm_SMS_Template)
};

struct Code_Table
{
    const char *table;   // as the statements name it
    const char *id;      // the code column (the table's first)
    const char *name;    // the title column (the table's second)
    const char *caption; // UTF-8; the list's title
    const char *con;     // "Con_H", "ConH" or "Con"
    Code_Editor editor = Code_Editor::Item;
    const char *parent = nullptr; // the parent's code column of a child table
};

// Every code table, in one place.
const QList<Code_Table> &Code_Tables();
// The description of a table (exact name), or nullptr.
const Code_Table *Code_Table_Of(const QString &table);
// The editor of a table: its description's, Item for a table not described.
Code_Editor Code_Editor_Of(const QString &table);

// The longest code a code column holds (its SQL type: smallint 32767,
// integer 2147483647, ...); 0 when it cannot be told.
qlonglong Code_Column_Max(DbConn &c, const QString &table, const QString &column);

// The forms of the code tables, registered by name.
void Register_Code_Table_Forms();
