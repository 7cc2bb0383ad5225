// Filter rows of the report windows, as data.
//
// A report window is a panel of optional filter rows, a few combo boxes and
// buttons; pressing a button turns the ticked rows into SQL clauses, makes
// the window's views again on the edition connection and hands the result
// to a report template, the chart window or the group SMS composer. The
// rows differ only in data, so a window declares them in a table of
// Filter_Row entries and this engine does the rest:
//
//   static const Filter_Row Rows[] = {
//       {.index = 0, .caption = "شماره رسيد", .kind = Row_Kind::Number_Range,
//        .clause = " And SP_Pol.Code_SP Between ? AND ?", .first = 0, .length = 5},
//       {.index = 1, .caption = "مبلغ كل", .kind = Row_Kind::Number_Range,
//        .clause = "Sum(SP_Pol_Dtl.Price*NUM) Between ? And ?", .first = 2, .length = 9,
//        .place = Clause_Place::Having},
//       ...};
//   Filter_Panel panel(this, Rows, {{0, 1, 2}});   // rows by index, per column
//   ...
//   Filter_Clauses c;
//   if (!panel.Clauses(c)) return false;           // refused input: message shown
//   View_Step v{"V_tmp_Pol", "Select ... Where SP_Pol.Code_SP > 0 " + c.where.sql + ..., c.where.binds + ...};
//   if (!Filter_Make_Views(Con_H, {v})) return false;
//
// A clause is a template in which every "?" stands for one value of the
// row; typed values never become SQL text of their own: numbers are read
// as numbers, a list row as a list of numbers (anything else is refused
// with a message), texts, dates and patterns stay values. For a plain
// statement the values are bound; a view cannot hold parameters, so when
// a view is made each value is written into its text by the checked number
// conversion or the one text-quoting helper (Sql_Num, Sql_Text).
//
// Views are session-temporary (CREATE TEMP VIEW): each workstation's
// connection sees only its own, also under the shared names the templates
// read (V_tmp_Dorvik, V_tmp_Pol...), so two stations never print each
// other's selection.
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <span>

struct DbConn;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;

// What a row offers the user, and what values its clause receives.
enum class Row_Kind {
    Number_Range, // TxT(first), TxT(first+1), digits: the numbers their leading digits form (0 when empty)
    Text_Range,   // TxT(first), TxT(first+1): the texts as typed (they compare as text)
    Date_Range,   // Z_Date(first), Z_Date(first+1): the dates
    Day_Range,    // Z_Date(first), Z_Date(first+1) without the year: month and day ("MM/DD")
    Code_Range,   // Z_Select(first), Z_Select(first+1): the codes (0 when none)
    Record_Range, // Z_SH(first), Z_SH(first+1): records of a list kind, the codes (0 when none)
    Code,         // Z_Select(first): the code
    Pattern,      // TxT(first), any text: "%text%", yeh and kaf folded
    Number_List,  // TxT(first), any text: a comma-separated list of whole numbers, one "?" in the clause per number
    Choice,       // Combox(first): the clause of the chosen item (choiceClauses), "?" the item's index
    Flag,         // no input: the clause as it is
};

// Where a clause goes: after the window's fixed WHERE (clauses start with
// " And "), or into the HAVING part (joined with " AND " after " HAVING ").
enum class Clause_Place { Where, Having };

// A picker's table: code-table pickers (Z_Select) and record pickers (Z_SH).
struct Row_Source
{
    const char *table = nullptr;
    const char *id = nullptr;
    const char *name = nullptr;   // SQL expression of the name shown
    int listKind = 0;             // record pickers: the list kind the "..." button opens
};

struct Filter_Row
{
    int index = 0;                // the check box CheBox(index)
    const char *caption = "";     // UTF-8; a custom caption is set by the window
    Row_Kind kind = Row_Kind::Flag;
    const char *clause = "";      // template, one "?" per value
    int first = 0;                // index of the first input in its array
    int length = 0;               // text boxes: most characters
    Row_Source source{};
    const char *from = nullptr;   // date ranges: the "from" entry's starting date ("to" starts today)
    QStringList choices{};        // Choice: the combo's items
    QStringList choiceClauses{};  // Choice: the clause of each item ("" adds nothing)
    bool always = false;          // Choice: no check box; the combo always applies
    int label = -1;               // the index of the range labels SKnAz / SKnTa; -1 none
    Clause_Place place = Clause_Place::Where;
    int startChoice = 0;          // Choice: the item selected when the window opens
    const char *hint = nullptr;   // a text shown beside the input
    bool lookup = false;          // Record_Range: the list-kind lookup Z_SH (any state) in place of the code entry
};

// A piece of SQL with its values, one per "?".
struct Sql_Clause
{
    QString sql;
    QVariantList binds;
    void append(const Sql_Clause &c)
    {
        sql += c.sql;
        binds += c.binds;
    }
};

struct Filter_Clauses
{
    Sql_Clause where;    // " And ..." pieces, in the rows' order
    Sql_Clause having;   // " HAVING a AND b", or empty
};

// The clause of one row from its values; false with *error when a value is
// refused (only list rows refuse).
bool Filter_Row_Clause(const Filter_Row &row, const QVariantList &values, Sql_Clause &out, QString *error);
// A list of whole numbers separated by commas (blanks and Persian digits
// allowed); false for an empty text or anything else.
bool Filter_Number_List(const QString &text, QList<qint64> *numbers);
// The number that the leading digits of a text form (Persian digits read
// as ASCII); 0 when it starts with no digit.
qint64 Filter_Leading_Number(const QString &text);

// The SQL text with every "?" outside quotes replaced by its value written
// as a literal: numbers by the checked conversion, everything else quoted.
QString Filter_Inline(const QString &sql, const QVariantList &binds);

// One view of a window: its name (letters, digits, underscores) and its
// SELECT with values.
struct View_Step
{
    QString name;
    QString select;
    QVariantList binds;
};
// Drops the views (and whatever this session built over them) and makes
// them again as temporary views of the connection, in order. A failed
// create is reported by the access layer and ends with false.
bool Filter_Make_Views(DbConn &c, const QList<View_Step> &views);
// The statement that drops a temporary view of the session with its
// dependants; empty for a name that is not a plain name.
QString Filter_Drop_View_Sql(const QString &name);


// A sort choice of a report window: its item and the report fields it
// sorts by.
struct Sort_Choice
{
    const char *item;
    QStringList fields;
};
// The items of a window's choices (sorts, layouts), in order.
template <class Choice, std::size_t N>
QStringList Choice_Items(const Choice (&choices)[N])
{
    QStringList out;
    for (const Choice &c : choices)
        out << QString::fromUtf8(c.item);
    return out;
}
// The fields of the sort at `index`, or `beyond` for an index past the
// table, filled up with empty fields to `count`.
QStringList Sort_Choice_Fields(std::span<const Sort_Choice> sorts, int index, int count, const QStringList &beyond = {});
// A window's layout to the report runner (Mdl_Report_Show), or to the test
// seam Report_Hooks::Show_Report when one is set.
struct Report_Request;
void Filter_Report_Show(QWidget *form, Report_Request &request);

// The panel of a window's filter rows: builds the check boxes, inputs and
// range labels under the window's conventional names, enables inputs by
// their check box, runs the chain of Enter keys, and reads the clauses.
class Filter_Panel : public QObject
{
    Q_OBJECT
public:
    // `columns`: the rows' indexes as the panel shows them, each list one
    // column, the first at the right; the Enter chain follows this order.
    Filter_Panel(QWidget *form, std::span<const Filter_Row> rows, const QList<QList<int>> &columns);

    // The grid of each column, to be placed by the window.
    QList<QGridLayout *> Columns() const { return grids_; }
    // The always-applying combos' places: the combo and its caption label.
    const Filter_Row *Row(int index) const;
    QCheckBox *Check(int index) const;
    // Sets a row's caption (custom captions).
    void Set_Caption(int index, const QString &caption);
    // Where the chain goes after the last row: from its check box, and from
    // its last input.
    void Set_Chain_End(QWidget *fromCheck, QWidget *fromInput);
    // Where the chain goes from the last input of row `index`, in place of
    // the next row's check box.
    void Set_Row_Exit(int index, QWidget *to);

    // The values of a row as its clause takes them.
    QVariantList Values(const Filter_Row &row) const;
    // The clauses of the ticked rows and the always-applying combos, in the
    // table's order. A refused value shows its message, takes the focus to
    // the input and gives false.
    bool Clauses(Filter_Clauses &out) const;
    // The same, with each ticked row's clause taken from `worded`, the
    // panel's rows (by position) worded for another source.
    bool Clauses(Filter_Clauses &out, std::span<const Filter_Row> worded) const;

    // The rows' inputs.
    QList<QWidget *> Inputs(const Filter_Row &row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void Build_Row(const Filter_Row &row, QGridLayout *grid, int line);
    void Row_Toggled(int index, bool on);
    // Input k of a row accepted (Enter, or a picker's pick): the next input
    // of the row, else the next row.
    void Input_Accepted(int index, int k);
    void Next_From(int index, bool fromInput);

    QWidget *form_;
    std::span<const Filter_Row> rows_;
    QList<int> chain_;
    QList<QGridLayout *> grids_;
    QWidget *endCheck_ = nullptr, *endInput_ = nullptr;
    QHash<int, QWidget *> rowExits_;
};
