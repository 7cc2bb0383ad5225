// A list kind as data: what the one list window (frm_Z_SH) shows for a
// kind. The window interprets the definition; the definitions themselves
// are kept together, one file per edition (list_defs_boxes.cpp).
//
// The query is one text with three marks that the window fills:
//   {limit}   " LIMIT n" with the page size where the list is limited,
//             else nothing
//   {state}   "=1 " for current records, "<> 1" for archived ones (the
//             archive toggle)
//   {filter}  the quick search, the fixed filter and the advanced search,
//             each beginning with " AND "; its place says where every
//             condition applies (after the state test, or after HAVING
//             when the searchable expressions are aggregates)
// Column 0 of the result is the record key; the column aliases are the
// grid's headers.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct DbConn;

// A column's look. Width is a fraction of the grid's width (column 0 is
// hidden whatever its width says).
struct List_Col_Def
{
    double width = 0;
    QString family;       // a font family ("H_Traffic", "H_Titr"); empty: the grid's
    int size = 0;         // points; 0: the grid's
    bool bold = false;
    int fontOf = -1;      // takes the font of that column as the fill left it; List_Last_Col: the last
};
constexpr int List_Last_Col = -2;

// One search field; a field whose caption comes from a setting is offered
// only when that setting is not blank (its caption is the trimmed setting).
struct List_Search_Def
{
    QString fild;
    QString caption;
    bool isNum = false;
    const QString *captionSetting = nullptr;
};

// A button of the window the list shows (with an optional caption of its
// own) or hides; buttons not named keep the window's design.
struct List_Button_Def
{
    QString name;
    bool visible = true;
    QString caption;
};

// Settings of the grid fill: tint, money columns (blue, red), the trailing
// columns in the digits font, and the grey last column.
struct List_Fill_Def
{
    bool tint = true;
    int blue = -1;
    int red = -1;
    int trailing = 2;
    bool markLast = true;
};

// What the record buttons need of a kind. Statements bind the key to their "?".
struct List_Record_Def
{
    QString editForm;     // the edit form New and Edit open (by its registered name)
    QString handOver;     // the global that tells it which record (0: a new one)
    QString deleteSql;    // the delete statement
    QString deleteItem;   // the item named in the confirmation, followed by the key
    int deleteItemColumn = -1; // or: the text of this grid column names it
    bool formRight = false;    // the user's right to the edit form is tested as it opens
    bool editArchived = false; // Edit opens archived records too
    int voucherDirection = -1; // Sel_Noe_SP before the form opens: 1 entry, 0 exit; -1 untouched
    QString archiveText{}; // the record as the archive dialog names it
    QString archiveSql{};  // archives the record
    bool archiveBox = false; // the dialog asks a reason, a date and a description and moves the code
    QString activateSql{}; // makes an archived record current again
    // A refusal the database would not make: the message, or empty to go on.
    std::function<QString(long long key)> deleteRefusal{};

    // The archive dialog can save: the archive button is offered.
    bool canArchive() const { return archiveBox || !archiveSql.isEmpty(); }
};

struct List_Def
{
    long kind = 0;
    DbConn *(*conn)() = nullptr; // the connection the list runs on
    QString sql;                 // with {limit}, {state} and {filter}
    bool limited = false;        // the page size applies
    bool archiveToggle = false;  // CheBox(0) "بايگاني" is shown
    QString caption;             // a caption of the list's own (replaces the title's)
    int windowWidth = 0;         // twips, set when the window is not maximised; 0 keeps it
    List_Fill_Def fill;
    bool numberRows = true;      // the last column gets 1, 2, 3 ...
    int pickColumn = 0;          // the column a pick returns
    QVector<List_Col_Def> columns;
    QVector<List_Search_Def> search;
    QVector<List_Button_Def> buttons;
    QStringList printTemplates;  // items of the print-template chooser Combox(2); empty: hidden
    List_Record_Def record;
    int smsKind = 0;             // the SMS composer's kind for a message to the row's person; 0: none
    // Behaviour the data cannot say, run after the definition was applied
    // (the window, the call's Is_Refresh).
    std::function<void(class frm_Z_SH *, bool)> extra;
};

// The definition of a kind, or nullptr when the kind has no list.
const List_Def *Find_List_Def(long noeForm);
// Every definition the program carries (the boxes edition's, then the
// registered ones).
QVector<const List_Def *> List_Defs();
// Adds the definitions of another edition; a kind defined again replaces
// the earlier definition.
void Register_List_Defs(const QVector<List_Def> &defs);

// The boxes edition's definitions (list_defs_boxes.cpp).
const QVector<List_Def> &List_Defs_Boxes();
