// The form framework: every data form is driven by the names of its
// controls, so one set of routines switches any form between its view and
// edit state, clears it, shows it under a rights check and closes it.
//
// Naming contract (see core/formnames.h for the arrays):
//   buttons      cmdSave, cmdNew, cmdEdit, cmdDelete, cmdCancel, cmdExit,
//                cmdPrint, cmdSelect, cmdOK, cmdNO, cmdBGN, cmdFind,
//                cmdKardex, cmdPer, cmdSNew, cmdSEdit, cmdSDelete, ...
//                found by objectName; their Click handlers are public slots
//                (or Q_INVOKABLE) of the form named "<button>_Click".
//   arrays       TxT, Combox, CheBox, ChBox, PicI, FrameMNU, CmdFindB,
//                Z_Date, Z_Select, Z_SH, Z_Add, Z_Price, Z_Meli, Z_Hesab...
//                objectName = array name, int property "Index" = index.
//   singles      MSH (the grid), Z_Groh1, ...
// A name the form does not carry, a member a control lacks, or an operation
// the control refuses is skipped without a word.
//
// The program's own input controls (Z_Date, Z_Select, Z_SH, Z_Add, Z_Groh,
// Z_Price, Z_Meli, Z_Hesab) are reached only through Qt's meta-object
// system, never through their headers. The framework uses, where the
// control declares them:
//   Q_PROPERTY  Enabled  (bool)  read: the state of its main inner box;
//                                written: every inner box, button and the
//                                control itself
//   Q_PROPERTY  Text     (QString or QVariant) read and written; an invalid
//                                QVariant written means "empty"
//   Q_INVOKABLE Clear()           empties its code and name boxes
// and, when clearing, any of Code_H, Name_H, ID_SFH, Code_SF, ID_Pr,
// Code_Hz, ID_HT, ID_HV, ID_K that a control declares. A grid may declare
// an int property "BottomRow" (negative when it shows no row); a plain
// QAbstractItemView counts as having rows when its model has any.
#pragma once
#include "core/database.h"
#include "core/rowversion.h"
#include "ui/formnames.h"
#include "ui/keys.h"
#include <QDialog>
#include <QPointer>
#include <QList>
#include <QVariant>
#include <functional>

struct DbConn;
class Recordset;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QFormLayout;

class QLabel;

// --- captions ----------------------------------------------------------------------
// A caption's text as a right-to-left window shows it. A caption kept with
// its colon first (":مبلغ", as left-to-right labels drew it, the colon at
// the left after the word) shows the colon after the word: "مبلغ:", which a
// right-to-left label draws at the word's left. Any other text is unchanged.
QString Caption_Shown(const QString &caption);
// Every caption of a window, labels and group-box titles, shown by that rule
// (the look of a window applies it when the window is made up).
void Captions_Arrange(QWidget *window);
// The least width, in pixels, that shows a label's text whole in its font.
int Caption_Width(QLabel *label);

// A caption beside an input or a combo box, right-aligned as the window reads,
// never narrower than its text; `name`, when given, is its object name.
QLabel *Caption_Label(const QString &text, QWidget *parent, const QString &name = QString());
// The caption a control goes by, as its window shows it without the colon:
// its own caption (a declared "z_Caption" that is not empty), else the
// label that names it as its buddy, else the label or tick box just before
// it in its layout (its form row's label, the grid cell before it, the item
// before it in a row), else the title of the frame it sits in. Empty when
// nothing names it.
QString Ctl_Caption(const QWidget *ctl);

// --- control access by member name ------------------------------------------------
// True when the control declares the property `member` itself (no dynamic
// properties are ever created).
bool Ctl_Has(const QObject *ctl, const char *member);
// Reads / writes a declared property; an undeclared one gives an invalid
// QVariant / false.
QVariant Ctl_Get(const QObject *ctl, const char *member);
bool Ctl_Set(QObject *ctl, const char *member, const QVariant &value);
// Calls an invokable member without arguments; false when there is none.
bool Ctl_Call(QObject *ctl, const char *method);

// Enabled as the control sees it: its declared "Enabled" property, else the
// widget's own flag (a button inside a disabled frame keeps its own True).
bool Ctl_Enabled(const QWidget *ctl);
bool Ctl_Set_Enabled(QWidget *ctl, bool on);
// True when the button is there and can be pressed now.
bool Ctl_Can_Press(const QWidget *ctl);
// The control's text: declared "Text", else the text of an edit box, combo
// box (its current text), button or label. Empty for anything else.
QString Ctl_Text(const QWidget *ctl);
// Writes the text; false when refused (a list-only combo box, a control
// without text). An invalid QVariant means the empty text.
bool Ctl_Set_Text(QWidget *ctl, const QVariant &text);
// Gives the focus; false when the control cannot take it now.
bool Ctl_Focus(QWidget *ctl);
// Calls `name` + "_Click" on the form; false when the form has no such member.
bool Form_Press(QWidget *form, const QString &button);

// Walks an array by index from 0 to its count minus one; a missing index
// is skipped, so an element beyond a gap is never reached.
void Array_Walk(const QWidget *form, const QString &name, const std::function<void(QWidget *)> &fn);

// --- the Esc button -----------------------------------------------------------------
// A form has one Cancel button, pressed by Esc; naming one takes it from the
// others. The flag is the button's bool property "Cancel".
void Set_Cancel_Button(QWidget *form, QWidget *button);
QAbstractButton *Cancel_Button(const QWidget *form);

// --- the framework routines -----------------------------------------------------------
// Inverts Enabled of every conventional control and moves Esc between
// cmdCancel and cmdExit; then TxT(0) takes the focus. Keeps no state.
void Mdl_Change_Mode(QWidget *form);
// Empties the form's inputs; date controls get today's date.
void Mdl_Clear_Form(QWidget *form);
// The check of the form's dates before a record is saved: the first
// element of its Z_Date array whose typed day its month does not have (the
// control's "Day_In_Month" is false) is refused with Msg_Day_Not_In_Month
// and its caption, titled with the form's caption, and takes the focus;
// false then. Dates shown as read, or as set, always pass. Report filters
// do not call it: a bound of the 31st there reaches to the month's end.
extern const QString Msg_Day_Not_In_Month;
bool Mdl_Check_Dates(QWidget *form);
// Closes the form; a form whose close handler refuses stays open.
void Mdl_Unload_Form(QWidget *form);
// Shows a form after its rights check (Mdl_User_Form_Access by the form's
// objectName, with its message): false when refused (nothing shown, nothing
// sent; a form marked delete-on-close is deleted). Modal forms return when they close. The owner and the last
// argument are accepted and not read.
bool Mdl_Show_Form(QWidget *form, QWidget *owner = nullptr, bool modal = true, bool checkRights = true,
                   const QVariant &unused = QVariant());
// A form's activation: Form_Active, refocus, then the grid MSH when it has rows.
void Mdl_Form_Activate(QWidget *form, QWidget *control = nullptr);

// --- statements of a form's row -------------------------------------------------------
// "UPDATE table SET a = ?, b = ?" and "INSERT INTO table (a, b) VALUES (?, ?)",
// the values bound in the order of `columns`.
QString Sql_Update(const QString &table, const QStringList &columns);
QString Sql_Insert(const QString &table, const QStringList &columns);
// Writes the row of `table` whose `keyColumn` is `key` in one statement: an
// update of `columns` when the row is there (`exists`), else an insert of
// them with the key. Errors are reported by the access layer; nothing is
// half-written.
bool Mdl_Row_Write(DbConn &c, const QString &table, const QString &keyColumn, const QVariant &key, bool exists,
                   const QStringList &columns, const QVariantList &values);

// --- field tables -------------------------------------------------------------------------
// A data form declares its fields once, in a table: the column a field
// edits, the caption beside its box, the box's length (0: no limit), the key
// filter, the kind of box, and how its text is stored. Form_Base builds the
// boxes from the table and loads, stores, clears and checks them.
enum class Field_Box {
    Line,    // a one-line TxT box
    Lines,   // a TxT box of several lines
};
enum class Field_Value {
    Text,           // as typed; an empty box is the empty text, never Null
    Trimmed,        // blanks around removed; never Null
    Number,         // a whole number; an empty box is 0
    Text_Or_Null,   // as typed; an empty box is Null
};
struct Form_Field
{
    const char *column;    // the column, as the statements name it
    const char *caption;   // UTF-8; "" when the form shows none
    int length = 0;
    Key_Filter filter = Key_Filter::None;   // a Digits box is checked again before saving
    Field_Box box = Field_Box::Line;
    Field_Value value = Field_Value::Text;
    bool required = false;   // an empty box refuses the save
    bool bold = false;       // the focus tint writes bold
};
using Field_Table = QList<Form_Field>;

namespace Form_Hooks {
// Gives the focus to the main window's shortcut bar after a form was shown
// (set by the main window).
inline std::function<void()> Focus_Shortcut_Bar;
} // namespace Form_Hooks

// --- the button row ------------------------------------------------------------------------
// The caption of a conventional button: cmdSave "ذخيره", cmdNew "جديد",
// cmdEdit "اصلاح", cmdDelete "حذف", cmdCancel "انصراف", cmdExit "خروج",
// cmdPrint "چاپ", cmdSelect and cmdOK "تائيد"; empty for any other name.
QString Button_Caption(const QString &name);
// One place of a button row: a button by name, with its conventional caption
// unless one is given; an empty name is a gap that pushes the buttons after
// it to the far end.
struct Row_Button
{
    Row_Button() = default;
    Row_Button(const char *name) : name(QLatin1String(name)) {}
    Row_Button(const char *name, const QString &caption) : name(QLatin1String(name)), caption(caption) {}
    QString name;
    QString caption;
};
inline const Row_Button Row_Gap;

// A push button named `name` under `parent` (default: the form), with the
// caption given or else its conventional one, never pressed by Enter unless
// it has the focus; a click runs the form's "<name>_Click".
QPushButton *Form_Button(QWidget *form, const QString &name, const QString &caption = QString(),
                         QWidget *parent = nullptr);
// The property of such a button holding the form its click calls.
inline constexpr char Click_Form_Property[] = "Click_Form";
// The buttons of a row, in order (gaps are skipped); cmdExit, when there,
// becomes the Esc button.
QList<QPushButton *> Form_Buttons(QWidget *form, const QList<Row_Button> &buttons);
// The same buttons in a row, the first at the right of a right-to-left form,
// added to `layout` when one is given.
QHBoxLayout *Form_Button_Row(QWidget *form, const QList<Row_Button> &buttons, QBoxLayout *layout = nullptr);

// --- a base for data forms --------------------------------------------------------------
// Right-to-left QDialog with helpers that create controls under their
// conventional names and wire them to the framework: buttons call the
// form's "<name>_Click" member when clicked; TxT boxes get the focus tint,
// their key filter and their length limit. A form with a field table gets
// its boxes, loading, storing, clearing and checks from the table.
class Form_Base : public QDialog
{
    Q_OBJECT
public:
    explicit Form_Base(QWidget *parent = nullptr);

    QWidget *Ctl(const QString &name) const { return Form_Control(this, name); }
    QWidget *Item(const QString &array, int index) const { return Array_Item(this, array, index); }
    QString TxT_Text(int index) const { return Ctl_Text(Item(QStringLiteral("TxT"), index)); }
    void Set_TxT_Text(int index, const QString &text) { Ctl_Set_Text(Item(QStringLiteral("TxT"), index), text); }
    // A button of the form by name; null when it has none.
    QPushButton *Button(const QString &name) const;

    // --- the field table ---
    const Field_Table &Fields() const { return fields_; }
    // The box of field i (in table order), or of the field editing `column`
    // (case-insensitive); null when there is none.
    QWidget *Field_Widget(int i) const;
    QWidget *Field_Widget(const QString &column) const;
    QStringList Fields_Columns() const;
    // A value read from the database into the box of field i; Null shows empty.
    void Field_Show(int i, const QVariant &value);
    // The current row of `rs` into the boxes, by column name.
    void Fields_Show(const Recordset &rs);
    // The boxes' values into the current row of `rs` (an editable record set),
    // by column name, for forms that write through a record set.
    void Fields_Put(Recordset &rs) const;
    // Empties every field box.
    void Fields_Clear();
    // The checks before a save, in table order: a required box must not be
    // empty; a digit box must hold digits only (Persian and Arabic-Indic
    // digits are rewritten as ASCII in the box). The first failure shows its
    // message titled with the form's caption, takes the focus to the box and
    // gives false.
    bool Fields_Check();
    // The boxes as the values of one statement, in table order, each bound as
    // its field says.
    QVariantList Fields_Values() const;
    // Reads the row of `table` keyed by `keyColumn` = key into the boxes (the
    // form is cleared first); false when there is no such row.
    bool Fields_Load(DbConn &c, const QString &table, const QString &keyColumn, const QVariant &key);
    // Checks the boxes, then writes them to that row, inserting it when it is
    // not there yet; `extraColumns` / `extraValues` are written beside them.
    // The row Fields_Load read is held as the form's version (Version_Hold).
    // False when a check failed or nothing was written.
    // A `logKind` of 0 or more adds the save's operation-log row (Save_Log)
    // of that kind and `logCode`.
    bool Fields_Save(DbConn &c, const QString &table, const QString &keyColumn, const QVariant &key,
                     const QStringList &extraColumns = {}, const QVariantList &extraValues = {}, long logKind = -1,
                     const QVariant &logCode = QVariant());

    // --- the save ---
    // The save of the record shown, as one transaction on `c` (Db_Save,
    // titled with the form's caption): `save` begins it, holds the version
    // (Version_Hold), writes, adds its log row (Save_Log) and gives the
    // commit's outcome. Undone by the server to break a deadlock, it runs
    // once more from the start. A run that fails after the version was held
    // leaves the version as it was held.
    bool Save_Record(DbConn &c, const std::function<bool()> &save);
    // The save's operation-log row (Mdl_User_Opr_Log_On with the form's
    // caption), written on the save's own connection inside its
    // transaction, so that it is stored exactly when the save is.
    bool Save_Log(DbConn &c, long kind, const QVariant &code);
    // The same for a new record logged under the code it was stored with
    // (Mdl_User_Opr_Log_New).
    bool Save_Log_New(DbConn &c, const QVariant &code);

    // --- the version of the record shown ---
    // What the form read of its record. Reading a record (or New) replaces
    // it; a save renews it inside its transaction once it has written; a
    // refused save leaves it as it was, so saving again is refused again.
    Row_Version &Version() { return version_; }
    // Inside the save's transaction, before anything is written: true when
    // the record still is as the form read it (always, for a new record).
    // Otherwise `rollback` ends the transaction, then the user is told: a
    // record deleted since is said to be so; a changed one is offered to be
    // read again (Version_Reload). Nothing is written then.
    bool Version_Hold(const std::function<void()> &rollback);
    // The same for a save's transaction guard: false, with the transaction
    // rolled back, when it did not begin or the record changed meanwhile.
    bool Version_Hold(Transaction_Guard &tx) { return tx.ok() && Version_Hold([&tx] { tx.Rollback(); }); }
    // Inside the save's transaction, after the write: the version becomes
    // what was written. The parts read are read again, with `binds` as their
    // binds; a record that was new is read by `sql` with `binds`.
    void Version_Written(DbConn &c, const QString &sql, const QVariantList &binds);

public Q_SLOTS:
    // The common close button: closes through the framework.
    virtual void cmdExit_Click();

protected:
    QPushButton *New_Button(const QString &name, const QString &caption, QWidget *parent = nullptr);
    // A one-line TxT box; maxLength 0 = no limit.
    QLineEdit *New_TxT(int index, QWidget *parent, int maxLength, Key_Filter keys = Key_Filter::None, bool bold = false);
    // A TxT box of several lines, limited to maxLength characters.
    QPlainTextEdit *New_TxT_Lines(int index, QWidget *parent, int maxLength, bool bold = false);
    // Form_Buttons and Form_Button_Row of this form.
    QList<QPushButton *> New_Buttons(const QList<Row_Button> &buttons) { return Form_Buttons(this, buttons); }
    QHBoxLayout *Button_Row(const QList<Row_Button> &buttons, QBoxLayout *layout = nullptr)
    {
        return Form_Button_Row(this, buttons, layout);
    }
    // The row of a settings form: cmdSave at the right, cmdExit at the left.
    // Returns cmdSave.
    QPushButton *Save_Exit_Row(QBoxLayout *layout);
    // Makes the boxes of a field table, under `parent` (default: the form),
    // named TxT(0), TxT(1)... in table order, with their length, key filter
    // and tint. Returns the boxes in table order.
    QList<QWidget *> New_Fields(const Field_Table &fields, QWidget *parent = nullptr);
    // Adds the fields first..last with their captions to `rows`.
    void Field_Rows(QFormLayout *rows, int first, int last);
    // Enter in `from` moves the focus to `to`.
    void Enter_To(QWidget *from, QWidget *to);
    // The common Load work: the look with sknForm, hot keys, activation.
    void Form_Load_Common();
    // Reads the record shown again, after a save refused because another
    // workstation changed it; the form's own reading (L_Data). Does nothing
    // by default.
    virtual void Version_Reload() {}

private:
    Field_Table fields_;
    QList<QPointer<QWidget>> fieldBoxes_;
    Row_Version version_;
    // The version as the running save held it (Save_Record).
    Row_Version heldVersion_;
    bool held_ = false;
};
