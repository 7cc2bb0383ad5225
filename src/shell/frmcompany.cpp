#include "shell/frmcompany.h"
#include "core/database.h"
#include "core/edition.h"
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Setting.Name_Company holds 50 characters.
static constexpr int Company_Name_Max = 50;

frmCompany::frmCompany(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral("مشخصات موسسه"));
    auto *top = new QVBoxLayout(this);
    auto *rows = new QFormLayout;
    QLineEdit *name = New_TxT(0, this, Company_Name_Max, Key_Filter::None, true);
    name->setMinimumWidth(320);
    rows->addRow(QStringLiteral(":نام موسسه"), name);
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
    Set_TxT_Text(0, MDL_Null_Empty(name).toString());
    return true;
}

bool frmCompany::S_Data()
{
    QString name = TxT_Text(0).trimmed().left(Company_Name_Max);
    if (name.isNull())
        name = QStringLiteral("");   // the empty text, not Null
    // The institution row is made at start; a table left empty gets it here.
    const QVariant rows = MDL_Find_Data(Con, QStringLiteral("Select count(*) From Setting"));
    if (Is_Empty(rows))
        return false;
    if (rows.toLongLong() == 0 && !Mdl_Company_Setting())
        return false;
    if (!MDL_Command_Recordset(Con, QStringLiteral("Update Setting Set Name_Company = ?"), true, {name}))
        return false;
    Company_Name = name;
    return true;
}

void frmCompany::cmdSave_Click()
{
    if (S_Data())
        Mdl_Unload_Form(this);
}
