/*
 * Mdl_SMS_Select_Template opens the registered picker over SMS_Template, reads the chosen code
 * from Code_Return, and copies that template's text into the given box. frm_SMS_Template edits one
 * template row. It starts from the global Sel_Code_Tmpl, where a code of 0 or less opens an empty
 * new template. Its title and text are read and written by column position 1 and 2, with the key
 * at position 0. Saves run in a transaction behind a version check. Closing resets both code_ and
 * Sel_Code_Tmpl.
 */
#include "sms/frm_sms_template.h"
#include "sms/mdl_sms_receipt.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/session.h"
#include "ui/formregistry.h"
#include "ui/numformat.h"
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Template_Sql = QStringLiteral("Select * from SMS_Template Where Code_Tmpl = ?");
}

void Mdl_SMS_Select_Template(QWidget *box)
{
    if (!box)
        return;
    // Parented to the box's window. When no form is registered under this name, nothing happens.
    QWidget *picker = Create_Registered_Form(QStringLiteral("frm_Z_Sel_HPS"), box->window());
    if (!picker)
        return;
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setProperty("Name_Fild", QStringLiteral("SMS_Template"));
    picker->setProperty("Name_ID", QStringLiteral("Code_Tmpl"));
    picker->setProperty("me_Caption", QStringLiteral("انتخاب الگو"));
    picker->setProperty("Name_Name", QStringLiteral("Name_Tmpl"));
    picker->setProperty("SQL_Plus", QString());
    picker->setProperty("zCon", Con.name);
    // Zeroed before the picker opens, so a picker closed without a choice leaves 0 and the box
    // keeps its text.
    Code_Return = 0;
    Mdl_Show_Form(picker, box->window(), true, false);
    const long code = Code_Return.toLongLong();
    if (code <= 0)
        return;
    // A template deleted meanwhile gives the empty text.
    Ctl_Set_Text(box, MDL_Find_Data(Con, QStringLiteral("Select Matn_Tmpl From SMS_Template Where Code_Tmpl = ?"),
                                    {qlonglong(code)})
                          .toString());
}

frm_SMS_Template::frm_SMS_Template(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_SMS_Template"));
    setWindowTitle(QStringLiteral("تعريف الگوها"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    auto *top = new QVBoxLayout(this);
    auto *rows = new QFormLayout;
    QLineEdit *title = New_TxT(0, this, 50);
    QPlainTextEdit *text = New_TxT_Lines(1, this, SMS_Max_Text);
    text->setMinimumSize(520, 300);
    rows->addRow(QStringLiteral(":عنوان الگو"), title);
    rows->addRow(QStringLiteral(":متن الگو"), text);
    top->addLayout(rows);
    Button_Row({"cmdSave", "cmdNew", "cmdCancel", Row_Gap, "cmdExit"}, top);
    Enter_To(title, text);
    Enter_To(text, Button(QStringLiteral("cmdSave")));

    // View mode: only a new template or leaving.
    for (QWidget *w : {static_cast<QWidget *>(title), static_cast<QWidget *>(text),
                       static_cast<QWidget *>(Button(QStringLiteral("cmdSave"))),
                       static_cast<QWidget *>(Button(QStringLiteral("cmdCancel")))})
        w->setEnabled(false);

    IS_Save_Data = false;
    Form_Load_Common();
    // A code of 0 or less opens an empty new template, otherwise the stored row is loaded.
    code_ = Sel_Code_Tmpl;
    if (code_ <= 0) {
        cmdNew_Click();
    } else {
        L_Data(code_);
        Mdl_Change_Mode(this);
    }
}

void frm_SMS_Template::L_Data(long code)
{
    Mdl_Clear_Form(this);
    Version().Clear();
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con, Template_Sql, 0, {qlonglong(code)}) || rs.EOF_())
        return;
    Version().Take(Con, Template_Sql, {qlonglong(code)}, rs);
    // Select * is read by position, so the table's column order must stay key, title, text.
    Set_TxT_Text(0, rs.Fields(1).toString());
    Set_TxT_Text(1, rs.Fields(2).toString());
}

bool frm_SMS_Template::S_Data(long code)
{
    const bool stored = Save_Record(Con, [&] {
        Transaction_Guard tx(Con);
        if (!Version_Hold(tx))
            return false;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, Con, Template_Sql, 1, {qlonglong(code)}))
            return false;
        // No row (code 0, or a row deleted meanwhile) means a new row is added instead of updating
        // one.
        if (rs.EOF_())
            rs.AddNew();
        rs.setField(rs.FieldName(1), TxT_Text(0).trimmed());
        rs.setField(rs.FieldName(2), TxT_Text(1).trimmed());
        if (!MDL_Update_Recordset(rs, 0) || !Save_Log(Con, 4, qlonglong(code)))
            return false;
        // The key is read back from the written row, so a new row's version is recorded under its
        // own key.
        Version_Written(Con, Template_Sql, {rs.Fields(0)});
        return tx.Commit();
    });
    if (!stored)
        return false;
    // Set only after the transaction has committed.
    IS_Save_Code = true;
    Mdl_Change_Mode(this);
    return true;
}

void frm_SMS_Template::cmdNew_Click()
{
    // With code_ 0 and no version, the next save adds a row and skips the check against the
    // previous template.
    code_ = 0;
    Version().Clear();
    Mdl_Change_Mode(this);
    Mdl_Clear_Form(this);
}

void frm_SMS_Template::cmdSave_Click()
{
    // Both title and text must be filled before saving.
    if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), 0), 0) || !Mdl_Check_Input(Item(QStringLiteral("TxT"), 1), 0))
        return;
    S_Data(code_);
}

void frm_SMS_Template::cmdCancel_Click()
{
    Mdl_Change_Mode(this);
    if (QPushButton *b = Button(QStringLiteral("cmdNew")); b && b->isEnabled())
        b->setFocus();
    // Reset after the mode change, so a later save adds a new row rather than writing over the
    // template shown before.
    code_ = 0;
}

void frm_SMS_Template::done(int r)
{
    // The next opening from the picker's new button starts empty.
    code_ = 0;
    Sel_Code_Tmpl = 0;
    Form_Base::done(r);
}
