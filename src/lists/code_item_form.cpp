/*
 * Provides the shared base for the code-table item editors: a code box, a title box, room for an
 * editor's own boxes, and a save row. Nothing loads until the window is first shown. Load then
 * sets the caption and either reads the item's row (Code_Data above 0) or proposes a new code.
 * cmdSave_Click runs Check_Input and then S_Data, which writes the row in a transaction guarded by
 * the row's version and logs the operation. A save that succeeds sets IS_Save_Code and closes the
 * form. Enter moves focus between boxes through this form's own event filter.
 */
#include "lists/code_item_form.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "lists/code_tables.h"
#include "ui/numformat.h"
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shown when the code does not fit in a qlonglong or exceeds the largest value the code column's
// type holds.
static const QString Msg_Input_Above = QStringLiteral("مقدار ورودي شما بيشتر از حد مجاز است");

Code_Item_Form::Code_Item_Form(QWidget *parent, int codeLength, bool bold) : Form_Base(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto *top = new QVBoxLayout(this);
    auto *rows = new QFormLayout;
    code_ = New_TxT(0, this, codeLength, Key_Filter::Digits, bold);
    title_ = New_TxT(1, this, 50, Key_Filter::None, bold);
    auto *codeLabel = Set_Array(new QLabel(QStringLiteral(":كد"), this), QStringLiteral("SkinLabel1"), 0);
    auto *titleLabel = Set_Array(new QLabel(QStringLiteral(":عنوان"), this), QStringLiteral("SkinLabel1"), 1);
    rows->addRow(codeLabel, code_);
    rows->addRow(titleLabel, title_);
    top->addLayout(rows);
    extra_ = new QVBoxLayout;
    top->addLayout(extra_);
    save_ = Save_Exit_Row(top);
    // Enter in the code box goes to the title, and Enter in the title goes to save; both require
    // the box to hold text.
    Enter_Next(code_, title_, true);
    Enter_Next(title_, save_, true);
}

Code_Item_Form::~Code_Item_Form()
{
    // Clears the global active-form pointer if it still points here, so it never points to a
    // destroyed form.
    if (Form_Active == this)
        Form_Active = nullptr;
}

void Code_Item_Form::Enter_Next(QWidget *from, QWidget *to, bool whenFilled)
{
    // A second call for the same source replaces its target. The filter is installed only on the
    // first call, so the source is not filtered twice.
    for (auto &en : enters_)
        if (en.first == from) {
            en.second = {to, whenFilled};
            return;
        }
    enters_.append({from, {to, whenFilled}});
    from->installEventFilter(this);
}

bool Code_Item_Form::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Only a bare Return or Enter counts; with any modifier held the key passes on to the base
        // filter.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            for (const auto &en : enters_) {
                if (en.first != o)
                    continue;
                // When the target requires text and the box is empty, focus stays put, but the key
                // is still consumed.
                if (!en.second.second || !Ctl_Text(en.first).isEmpty())
                    Ctl_Focus(en.second.first);
                return true;
            }
        }
    }
    return Form_Base::eventFilter(o, e);
}

void Code_Item_Form::showEvent(QShowEvent *e)
{
    // Load runs on the first show only, after the caller has set the description properties by
    // name.
    if (!loaded_)
        Load();
    Form_Base::showEvent(e);
}

DbConn &Code_Item_Form::Conn() const
{
    // The connection is chosen by the name in zCon, which defaults to "Con_H".
    return Connection_Used(zCon);
}

QString Code_Item_Form::Row_Sql() const
{
    // Reads one row by its code, with the key cast to bigint and SQL_Plus joined on. For example,
    // Name_Fild "S_Noe" and Name_ID "ID_S_N" give "Select * from S_Noe Where ID_S_N = CAST(? AS
    // bigint)".
    return Sql_Plus_Join(QStringLiteral("Select * from ") + Name_Fild + QStringLiteral(" Where ") + Name_ID
                             + QStringLiteral(" = CAST(? AS bigint)"),
                         SQL_Plus);
}

void Code_Item_Form::Load()
{
    loaded_ = true;
    setWindowTitle(Caption_Text());
    Load_Layout();
    Form_Load_Common();
    // An existing item is read by its code, and no code is proposed.
    if (Code_Data > 0) {
        L_Data(Code_Data);
        return;
    }
    // For a new item, the proposal comes from MDL_Max_Data over the rows with a positive id.
    const QString from = Sql_Plus_Join(Name_Fild + QStringLiteral(" Where ") + Name_ID + QStringLiteral("  > 0 "), SQL_Plus);
    code_->setText(MDL_Max_Data(Conn(), Name_ID, from, 1).toString());
}

bool Code_Item_Form::L_Data(qlonglong code)
{
    // The form and the version are cleared first, so a failed read or a missing row leaves empty
    // boxes and returns false.
    Mdl_Clear_Form(this);
    Version().Clear();
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Conn(), Row_Sql(), 0, {code}) || rs.EOF_())
        return false;
    // Takes the row's version using the same statement and key that read it.
    Version().Take(Conn(), Row_Sql(), {code}, rs);
    code_->setText(MDL_Null_Empty(rs.Fields(0)).toString());
    title_->setText(MDL_Null_Empty(rs.Fields(1)).toString());
    Show_Extra(rs);
    return true;
}

bool Code_Item_Form::Check_Input()
{
    save_->setFocus();
    // Converts the digits to ASCII before the digit check.
    Set_TxT_Text(0, Ascii_Digits(code_->text()));
    if (!Is_Digits(code_->text())) {
        Mdl_MsgBox(Msg_Input_Digits, 0, windowTitle());
        Ctl_Focus(code_);
        return false;
    }
    if (!Mdl_Check_Input(code_, 1))
        return false;
    // A result of 0, meaning the type is unknown, turns off the type check and leaves only the
    // overflow check. On a smallint column, a code of 40000 is above 32767 and is refused.
    const qlonglong most = Code_Column_Max(Conn(), Name_Fild, Name_ID);
    bool fits = false;
    const qlonglong code = code_->text().toLongLong(&fits);
    if (!fits || (most > 0 && code > most)) {
        Mdl_MsgBox(Msg_Input_Above, 0, windowTitle());
        Ctl_Focus(code_);
        return false;
    }
    // A title of only spaces is cleared, so Mdl_Check_Input sees it as empty.
    if (title_->text().trimmed().isEmpty()) {
        title_->clear();
        return Mdl_Check_Input(title_, 0);
    }
    return true;
}

void Code_Item_Form::cmdSave_Click()
{
    // The form closes only when both the checks and the write succeed.
    if (Check_Input() && S_Data(Code_Data))
        Mdl_Unload_Form(this);
}

bool Code_Item_Form::S_Data(qlonglong key)
{
    const bool stored = Save_Record(Conn(), [&] {
        Transaction_Guard tx(Conn());
        if (!Version_Hold(tx))
            return false;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, Conn(), Row_Sql(), 0, {key}))
            return false;
        // Whether the key's row exists decides between update and insert.
        const bool exists = !rs.EOF_();
        const qlonglong code = code_->text().toLongLong();

        QList<QPair<int, QVariant>> values{{0, code}, {1, title_->text().trimmed()}};
        values += Extra_Values();
        QStringList columns;
        QVariantList binds;
        // A position past the row's field count is skipped. Column names are taken from the row
        // read, so the values follow the table's column order.
        for (const auto &v : values) {
            if (v.first >= rs.FieldCount())
                continue;
            columns << rs.FieldName(v.first);
            binds << v.second;
        }
        // The reading recordset is closed before the write.
        rs.Close();
        QString sql;
        if (exists) {
            sql = Sql_Plus_Join(Sql_Update(Name_Fild, columns) + QStringLiteral(" Where ") + Name_ID + QStringLiteral(" = CAST(? AS bigint)"),
                                SQL_Plus);
            // The key is bound last, matching the final placeholder of the Where clause.
            binds << key;
        } else {
            sql = Sql_Insert(Name_Fild, columns);
        }
        // An update logs operation 4 with the old key, and an insert logs with the new code. A
        // failure in either returns false, leaving the transaction uncommitted.
        if (!MDL_Command_Recordset(Conn(), sql, true, binds)
            || !(exists ? Save_Log(Conn(), 4, key) : Save_Log_New(Conn(), code)))
            return false;
        // The version is recorded under the code just written, which may differ from the key.
        Version_Written(Conn(), Row_Sql(), {code});
        return tx.Commit();
    });
    if (!stored)
        return false;
    // IS_Save_Code is how the caller learns that an item was stored.
    IS_Save_Code = true;
    return true;
}
