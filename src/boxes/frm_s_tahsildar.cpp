/*
 * Edits one collector row of S_Tahsildar through the seven boxes New_Fields builds from Table,
 * laid out in column order, with the commission box given a fixed width and a percent sign beside
 * it. The window starts in view mode, with every box and Save and Cancel disabled. The constructor
 * then either loads the collector Sel_Code_ST names and switches mode, or goes straight into
 * cmdNew_Click. L_Data reads the row and takes a version snapshot of it; cmdSave_Click validates
 * and hands over to S_Data, which stores through Register_Save and switches back. current_ holds
 * the loaded code, and both S_Data and Version_Reload key on it.
 */
#include "boxes/frm_s_tahsildar.h"
#include "boxes/boxform.h"
#include "core/globals.h"
#include "core/session.h"
#include "ui/numformat.h"
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using enum Field_Value;
constexpr Key_Filter Digits = Key_Filter::Digits;
constexpr Field_Box Line = Field_Box::Line;
const QString Table_Name = QStringLiteral("S_Tahsildar");
const QString Key_Column = QStringLiteral("Code_ST");
} // namespace

const Field_Table Frm_S_Tahsildar::Table = {
    {"Code_ST", ":كد تحصيلدار", 6, Digits, Line, Number},
    {"Name_ST", ":نام و نام  خانوادگي", 50, Key_Filter::None, Line, Trimmed},
    {"Tel", ":تلفن", 10, Digits, Line, Trimmed},
    {"Mobile", ":همراه", 11, Digits, Line, Trimmed},
    {"Darsad", ":درصد پورسانت", 2, Digits, Line, Number},
    {"Code_H", ":كد حسابداري", 20, Digits, Line, Trimmed},
    {"Code_SF", ":سرفصل", 20, Digits, Line, Trimmed},
};

Frm_S_Tahsildar::Frm_S_Tahsildar(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_Tahsildar"));
    setWindowTitle(QStringLiteral("تحصيلداران"));
    auto *top = new QVBoxLayout(this);
    auto *rows = new QFormLayout;
    const QList<QWidget *> boxes = New_Fields(Table);
    for (QWidget *b : boxes)
        b->setMinimumWidth(240);
    // The code box is capped at Code_Max (32767), the largest collector code the header allows.
    Limit_Value(qobject_cast<QLineEdit *>(boxes[0]), Code_Max);
    Field_Rows(rows, 0, 3);
    // The commission with its sign beside it.
    auto *percent = new QHBoxLayout;
    boxes[4]->setMinimumWidth(0);
    boxes[4]->setFixedWidth(48);
    percent->addWidget(boxes[4]);
    percent->addWidget(new QLabel(QStringLiteral("%"), this));
    percent->addStretch();
    rows->addRow(QString::fromUtf8(Table[4].caption), percent);
    Field_Rows(rows, 5, 6);
    top->addLayout(rows);
    Button_Row({"cmdSave", "cmdNew", "cmdCancel", Row_Gap, "cmdExit"}, top);

    // Enter: the code and the name move on only when filled; the heading
    // goes to Save.
    for (int i = 0; i < 6; ++i) {
        // Boxes 0 to 5 each chain to the next one. Only the code (0) and the name (1) keep the
        // focus while they are empty, so Enter on an empty code stays where it is.
        QWidget *from = boxes[i], *to = boxes[i + 1];
        if (i < 2)
            Enter_Run(from, [from, to] {
                if (!Ctl_Text(from).isEmpty())
                    Ctl_Focus(to);
            });
        else
            Enter_To(from, to);
    }
    Enter_To(boxes[6], Button(QStringLiteral("cmdSave")));

    // Designed in view mode.
    for (QWidget *b : boxes)
        Ctl_Set_Enabled(b, false);
    Button(QStringLiteral("cmdSave"))->setEnabled(false);
    Button(QStringLiteral("cmdCancel"))->setEnabled(false);

    Form_Load_Common();
    IS_Save_Data = false;
    // A positive Sel_Code_ST opens that collector; 0 or a negative value starts a new one.
    if (Sel_Code_ST > 0) {
        current_ = Sel_Code_ST;
        L_Data(current_);
        Mdl_Change_Mode(this);
    } else {
        cmdNew_Click();
    }
}

bool Frm_S_Tahsildar::L_Data(long code)
{
    // The form and the snapshot are cleared before the read, so a missing code leaves an empty
    // form with no snapshot, and the caller gets false.
    Mdl_Clear_Form(this);
    Version().Clear();
    const QString sql = Register_Row_Sql(Table_Name, Key_Column);
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, sql, 0, {qlonglong(code)}) || rs.EOF_())
        return false;
    // The snapshot is tied to the same query and key as the read, so Version_Reload reopens this
    // same row.
    Version().Take(Con_H, sql, {qlonglong(code)}, rs);
    Fields_Show(rs);
    return true;
}

bool Frm_S_Tahsildar::S_Data(long code)
{
    const QVariantList values = Fields_Values();
    const QStringList columns = Fields_Columns();
    // code is the key the row was opened with (0 for a new one), and values[0] is the code typed
    // in box 0. The callback therefore starts at column 1 and adds the user, BGN 1 and ID_SH
    // stamps.
    const bool stored = Register_Save(this, Con_H, Table_Name, Key_Column, code, values[0].toLongLong(), true,
                                      [&](Recordset &rs) {
                                          for (int i = 1; i < columns.size(); ++i)
                                              rs.setField(columns[i], values[i]);
                                          rs.setField(QStringLiteral("ID_U"), qlonglong(Code_U_Active));
                                          rs.setField(QStringLiteral("BGN"), 1);
                                          rs.setField(QStringLiteral("ID_SH"), qlonglong(ID_SH));
                                      });
    // On failure the window stays in its mode and IS_Save_Data keeps its value.
    if (!stored)
        return false;
    IS_Save_Data = true;
    Mdl_Change_Mode(this);
    return true;
}

void Frm_S_Tahsildar::cmdNew_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdNew"))))
        return;
    current_ = 0;
    Version().Clear();
    Mdl_Change_Mode(this);
    Mdl_Clear_Form(this);
    // The proposed code comes from MDL_Max_Data on Code_ST. When it yields no valid value, the
    // code box is left empty for the user.
    const QVariant next = MDL_Max_Data(Con_H, Key_Column, Table_Name, 1);
    if (next.isValid())
        Set_TxT_Text(0, next.toString());
}

void Frm_S_Tahsildar::cmdSave_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdSave"))))
        return;
    // A name of blanks alone would be stored empty: it counts as none.
    if (TxT_Text(1).trimmed().isEmpty())
        Set_TxT_Text(1, QString());
    if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), 0), 1) || !Mdl_Check_Input(Item(QStringLiteral("TxT"), 1), 0))
        return;
    // Fields_Check runs only after both inputs pass. With current_ 0, S_Data stores a new
    // collector.
    if (!Fields_Check())
        return;
    S_Data(current_);
}

void Frm_S_Tahsildar::cmdCancel_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdCancel"))))
        return;
    // Cancel does not reload the row. It returns to the other mode and drops current_ and the
    // snapshot, so a later Version_Reload reads code 0.
    Mdl_Change_Mode(this);
    current_ = 0;
    Version().Clear();
    Ctl_Focus(Button(QStringLiteral("cmdNew")));
}

void Frm_S_Tahsildar::closeEvent(QCloseEvent *e)
{
    // current_ is dropped before the base close, so a reload after closing asks for code 0 and not
    // the last collector.
    current_ = 0;
    Form_Base::closeEvent(e);
}
