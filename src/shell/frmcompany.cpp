/*
 * Edits the institution's name kept in the Setting table. L_Data shows the first row's
 * Name_Company, and S_Data writes the trimmed name back under the row version taken at load, then
 * makes it this run's Company_Name. Both go through Rows_Sql, so the version taken and the version
 * written are keyed alike.
 */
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

namespace {
const QString Rows_Sql = QStringLiteral("Select * From Setting Order By ID_Setting");
}

bool frmCompany::L_Data()
{
    Mdl_Clear_Form(this);
    Version().Clear();
    Recordset rs;
    // False when the table can't be read; an empty table leaves the box clear and no version
    // taken.
    if (!MDL_Open_Recordset(rs, Con, Rows_Sql, 0))
        return false;
    if (!rs.EOF_()) {
        Version().Take(Con, Rows_Sql, {}, rs);
        Field_Show(0, rs.Fields(QStringLiteral("Name_Company")));
    }
    return true;
}

bool frmCompany::S_Data()
{
    if (!Fields_Check())
        return false;
    const QVariantList values = Fields_Values();   // the name trimmed, the empty text rather than Null
    const bool stored = Save_Record(Con, [&] {
        Transaction_Guard tx(Con);
        if (!Version_Hold(tx))
            return false;
        // The institution row is made at start; a table left empty gets it here.
        const QVariant rows = MDL_Find_Data(Con, QStringLiteral("Select count(*) From Setting"));
        // An empty count result gives up the transaction.
        if (Is_Empty(rows))
            return false;
        if (rows.toLongLong() == 0 && !Mdl_Company_Setting())
            return false;
        // One update for the whole table, writing the name into every row.
        if (!MDL_Command_Recordset(Con, Sql_Update(QStringLiteral("Setting"), Fields_Columns()), true, values))
            return false;
        Version_Written(Con, Rows_Sql, {});
        return tx.Commit();
    });
    if (!stored)
        return false;
    Company_Name = values.first().toString();
    return true;
}

void frmCompany::cmdSave_Click()
{
    // The form closes only when the save went through; otherwise it stays open with the text as
    // typed.
    if (S_Data())
        Mdl_Unload_Form(this);
}
