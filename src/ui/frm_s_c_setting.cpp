/*
 * Edits the report-header row of S_C_Setting: one address line from the field table plus a logo
 * picture. The constructor builds the group and then loads. L_Data fills the fields and the
 * picture and records the row's version. S_Data writes inside a transaction that first holds that
 * version, adds a log entry, and commits. Clicking the logo picks its file, and a successful save
 * closes the form.
 */
#include "ui/frm_s_c_setting.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "ui/picture.h"
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// S_Data writes this value as ID_St, so it must match the -10 in Header_Sql, or a save would
// create a row that loading never reads.
constexpr int Header_Row = -10;
const QString Header_Sql = QStringLiteral("Select * from S_C_Setting Where ID_St = -10");
const QString Picture_Filter = QStringLiteral("تصاوير (*.bmp *.jpg *.jpeg *.gif *.png *.ico)");
} // namespace

const Field_Table frm_S_C_Setting::Table = {
    {"Add_Company", ":آدرس موسسه", 250, Key_Filter::None, Field_Box::Line, Field_Value::Trimmed},
};

frm_S_C_Setting::frm_S_C_Setting(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_S_C_Setting"));
    setWindowTitle(QStringLiteral("تنظيمات چاپ گزارشات"));
    auto *top = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("تنظيمات گزارشات"), this);
    auto *rows = new QFormLayout(group);
    QWidget *address = New_Fields(Table, group).first();
    address->setMinimumWidth(420);
    Field_Rows(rows, 0, 0);
    // The frame and the logo are named as element 0 of control arrays, so Logo() finds the picture
    // by name rather than through a stored pointer.
    auto *frame = Set_Array(new QFrame(group), QStringLiteral("PicIF"), 0);
    frame->setFrameShape(QFrame::Box);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    auto *logo = Set_Array(new Picture_Box(frame), QStringLiteral("PicI"), 0);
    logo->setFixedSize(121, 81);   // 1815 by 1215 twips
    frameLayout->addWidget(logo);
    rows->addRow(QStringLiteral(":تصوير آرم موسسه"), frame);
    top->addWidget(group);

    QPushButton *save = Save_Exit_Row(top);
    // Enter in the address box moves focus to the save button.
    Enter_To(address, save);
    connect(logo, &Picture_Box::clicked, this, &frm_S_C_Setting::PicI_Click);

    Form_Load_Common();
    L_Data();
}

Picture_Box *frm_S_C_Setting::Logo() const
{
    return Array_As<Picture_Box>(this, QStringLiteral("PicI"), 0);
}

bool frm_S_C_Setting::L_Data()
{
    // The form is cleared before reading, so a missing row leaves it empty instead of showing the
    // previous values.
    Mdl_Clear_Form(this);
    Recordset rs;
    // The version is cleared before the read, so a failed or empty read leaves no stale version
    // for a later save to hold.
    Version().Clear();
    if (!MDL_Open_Recordset(rs, Con_H, Header_Sql, 0) || rs.EOF_())
        return false;
    // The version is taken from the same recordset the fields and the logo are shown from.
    // S_Data's Version_Hold then works against it.
    Version().Take(Con_H, Header_Sql, {}, rs);
    Fields_Show(rs);
    MDL_Load_Picture(rs, QStringLiteral("Pic_Logo"), QStringLiteral("Size_Logo"), Logo());
    return true;
}

void frm_S_C_Setting::PicI_Click()
{
    Picture_Box *logo = Logo();
    // The tooltip holds the last path chosen and is where the dialog starts. Anything shorter than
    // two characters, such as the empty tooltip left by a cancel, starts in the program folder
    // instead.
    QString start = logo->toolTip();
    if (start.size() < 2)
        start = Program_Folder();
    const QString path = Mdl_File_Dialog(this, QStringLiteral("انتخاب تصوير"), start, Picture_Filter, false);
    // The path is stored before it is checked, so a cancel also empties the tooltip.
    logo->setToolTip(path);
    // Cancelling the chooser leaves no picture: the way to take the logo off.
    if (path.isEmpty()) {
        logo->setPicture(QPixmap());
        return;
    }
    QByteArray bytes;
    QString error;
    // If reading fails, the error is shown and the picture already in the box stays.
    if (!Picture_File_Read(path, &bytes, &error)) {
        Mdl_MsgBox(error, 0, windowTitle());
        return;
    }
    logo->setPicture_Data(bytes);
}

bool frm_S_C_Setting::S_Data()
{
    return Save_Record(Con_H, [&] {
        Transaction_Guard tx(Con_H);
        if (!Version_Hold(tx))
            return false;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, Con_H, Header_Sql, 1))
            return false;
        // When row -10 does not exist yet, it is created, so the first save inserts it.
        if (rs.EOF_())
            rs.AddNew();
        rs.setField(QStringLiteral("ID_St"), Header_Row);
        Fields_Put(rs);
        // Every failing step returns false out of the lambda before tx.Commit() is reached.
        if (!MDL_Save_Picture(Logo(), rs, QStringLiteral("Pic_Logo"), QStringLiteral("Size_Logo")))
            return false;
        if (!MDL_Update_Recordset(rs, 0) || !Save_Log(Con_H, 5, 0))
            return false;
        Version_Written(Con_H, Header_Sql, {});
        return tx.Commit();
    });
}

void frm_S_C_Setting::cmdSave_Click()
{
    // A failed save keeps the form open, so the user can correct it and try again.
    if (S_Data())
        Mdl_Unload_Form(this);
}
