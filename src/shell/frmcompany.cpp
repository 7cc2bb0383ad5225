#include "shell/frmcompany.h"
#include "core/database.h"
#include "core/edition.h"
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Setting.Name_Company holds 50 characters.
const Field_Table frmCompany::Table = {
    {"Name_Company", ":نام موسسه", 50, Key_Filter::None, Field_Box::Line, Field_Value::Trimmed, false, true},
};

frmCompany::frmCompany(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral("مشخصات موسسه"));
    auto *top = new QVBoxLayout(this);
    auto *rows = new QFormLayout;
    QWidget *name = New_Fields(Table).first();
    name->setMinimumWidth(320);
    Field_Rows(rows, 0, 0);
    top->addLayout(rows);
    QPushButton *save = Save_Exit_Row(top);
    Enter_To(name, save);

    Form_Load_Common();
    L_Data();
}

bool frmCompany::L_Data()
{
    Mdl_Clear_Form(this);
    const QVariant name = MDL_Find_Data(Con, QStringLiteral("Select Name_Company From Setting Order By ID_Setting"));
    Field_Show(0, name);
    return true;
}

bool frmCompany::S_Data()
{
    if (!Fields_Check())
        return false;
    const QVariantList values = Fields_Values();   // the name trimmed, the empty text rather than Null
    // The institution row is made at start; a table left empty gets it here.
    const QVariant rows = MDL_Find_Data(Con, QStringLiteral("Select count(*) From Setting"));
    if (Is_Empty(rows))
        return false;
    if (rows.toLongLong() == 0 && !Mdl_Company_Setting())
        return false;
    if (!MDL_Command_Recordset(Con, Sql_Update(QStringLiteral("Setting"), Fields_Columns()), true, values))
        return false;
    Company_Name = values.first().toString();
    return true;
}

void frmCompany::cmdSave_Click()
{
    if (S_Data())
        Mdl_Unload_Form(this);
}
