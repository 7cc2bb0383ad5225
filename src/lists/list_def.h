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
#include <QVariantList>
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
    bool keepBlank = false; // offered even when its setting is blank (a blank item)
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
    // Reads the level a user needs to delete the record (the key bound to
    // its "?"); a lower user is refused by the access-level check.
    QString levelSql{};
    // A refusal the database would not make: the message, or empty to go on.
    std::function<QString(long long key)> deleteRefusal{};
    std::function<QVariantList()> deleteBinds{}; // values bound after the key, read at the delete
    bool pickKeeps = false;                     // nothing is deleted while the window picks
    // The confirmation of the delete: a question of the kind's own (an
    // error box, untitled), followed by the key and " هستيد؟"; or, with
    // askItem false and no question, none beyond the warning; else the
    // question naming deleteItem.
    QString deleteQuestion{};
    bool askItem = true;

    // The archive dialog can save: the archive button is offered.
    bool canArchive() const { return archiveBox || !archiveSql.isEmpty(); }
};

// What the print button prints for a kind: a report template run on the
// current row's key, with the template chosen by the print-template chooser
// where the kind offers several layouts.
struct List_Print_Def
{
    enum class Routine { None, Show, Emza }; // Show: the print setup first; Emza: with the signatures
    Routine routine = Routine::None;
    QStringList templates;  // by the chooser's index (one entry: the chooser is ignored); an empty entry prints nothing
    QString title;
    QString selection;      // the selection literal; the key's shortest decimal form follows it
    QString matnSql;        // the parameter Matn: the statement's value, the key bound to its "?"
    int matnColumn = -1;    // or: the text of this grid column
    // A one-record view the template reads, made again at every print as a
    // view of this workstation's session: the name, and the SELECT with
    // {key} where the key goes.
    QString view;
    QString viewSql;
    QString existsSql;      // finds the record (the key bound to its "?"); none: it was deleted elsewhere
    // The edition's own printout instead of a template (the window, the key).
    std::function<void(class frm_Z_SH *, double)> hook{};
    bool prints() const { return routine != Routine::None || bool(hook); }
};

// Where the SMS button finds the mobile of the row's person.
struct List_Sms_Def
{
    int codeColumn = 0;     // the grid column whose number is the record code handed to the composer
    int mobileColumn = -1;  // the mobile is the text of this grid column
    QString mobileSql;      // or: this statement's value, the number of lookupColumn bound to its "?"
    int lookupColumn = 0;
    std::function<QString(double code)> mobileOf{}; // or: found by this routine from the code
    bool price = false;     // the record offers an amount and a date to the composer
    bool finds() const { return mobileColumn >= 0 || !mobileSql.isEmpty() || bool(mobileOf); }
};

// What an extra button (cmdTahghigh, cmdDiabet, cmdPeyvast) does for a kind;
// an entry for cmdBGN takes the place of the archive dialog.
struct List_Extra_Def
{
    QString button;           // the button's name
    bool needsRow = false;    // with fewer than two grid rows, or the button hidden, nothing happens
    int keyColumn = 0;        // the grid column whose number is the key
    QString handOver;         // the global set to the key (as a whole number) before the list or form opens
    bool clearHandOver = true; // ... and set back to 0 after it closed
    long list = 0;            // opens this list kind (not picking)
    QString listFilter;       // its fixed filter; the key follows it (empty: no filter)
    QString form;             // or opens this form (by its registered name)
    bool formRight = true;    // through the show-form routine with the rights check
    bool formDirect = false;  // shown at once, without the show-form routine
    int pledgeState = 0;      // or writes this state of the donor pledge with the date of Z_Date(0)
    enum class Requery { Never, Always, IfSaved, IfDone };
    Requery requery = Requery::Never;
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
    bool printLabel = true;      // its caption lblPrint is shown beside it
    List_Record_Def record;
    int smsKind = 0;             // the SMS composer's kind for a message to the row's person; 0: none
    List_Print_Def print{};      // the print button's action
    List_Sms_Def sms{};          // the mobile for the SMS button; none found: the button is not offered
    QVector<List_Extra_Def> extraButtons{}; // the extra buttons' actions
    bool receiptDate = false;    // Z_Date(0) and lblDate shown, today's date at every call
    // A condition read afresh at every call (a hand-over global), put before
    // the filter: its text beginning with " AND ", its values appended to binds.
    std::function<QString(QVariantList &binds)> handedOver{};
    // Behaviour the data cannot say, run after the definition was applied
    // (the window, the call's Is_Refresh).
    std::function<void(class frm_Z_SH *, bool)> extra;
    QString pickSql{};           // the query while the window picks, when it differs (same marks)
    // Values bound to the query's own "?" marks, before the filter's (the
    // argument: the window picks), read at every query.
    std::function<QVariantList(bool pick)> queryBinds{};
    int windowHeight = 0;        // twips, set when the window is not maximised; 0 keeps it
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
