#include "ui/frm_s_rsetting.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/session.h"
#include "ui/frm_s_setting.h"
#include "ui/numformat.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

const QStringList frm_S_RSetting::Columns = {
    QStringLiteral("Besm"), QStringLiteral("Aye"), QStringLiteral("Hozor"), QStringLiteral("Matn"),
    QStringLiteral("Emza1"), QStringLiteral("Emza2"), QStringLiteral("Emza3"), QStringLiteral("ADD_Kh"),
    QStringLiteral("ZirNevis")};

static int tw(int twips) { return twips / 15; }

static QString selectRow()
{
    return QStringLiteral("Select * from S_RSetting Where ID_SH = ") + QString::number(ID_SH);
}

// The column names at positions 1..9 of the row as the table stores them.
static QStringList columnsOf(const Recordset &rs)
{
    if (rs.FieldCount() < frm_S_RSetting::Columns.size() + 1)
        return frm_S_RSetting::Columns;
    QStringList out;
    for (int i = 1; i <= frm_S_RSetting::Columns.size(); ++i)
        out << rs.FieldName(i);
    return out;
}

frm_S_RSetting::frm_S_RSetting(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_S_RSetting"));
    setWindowTitle(QStringLiteral("تنظيمات چاپ كاركرد صندوق"));
    setFixedSize(tw(10095), tw(7215));

    // (left, top, width, height, max length, lines) in twips, as on the page.
    const struct { int l, t, w, h, max; bool lines; } boxes[9] = {
        {3960, 120, 2175, 315, 50, false},  {120, 1200, 9855, 495, 250, true},
        {6840, 1800, 3135, 315, 50, false}, {120, 2760, 9855, 1185, 250, true},
        {1200, 4080, 1815, 975, 100, true}, {4155, 4080, 1815, 975, 100, true},
        {7080, 4080, 1815, 975, 100, true}, {120, 5160, 9855, 315, 250, false},
        {120, 5640, 9855, 315, 250, false}};
    QWidget *w[9];
    for (int i = 0; i < 9; ++i) {
        const auto &b = boxes[i];
        if (b.lines)
            w[i] = New_TxT_Lines(i, this, b.max);
        else
            w[i] = New_TxT(i, this, b.max);
        w[i]->setGeometry(tw(b.l), tw(b.t), tw(b.w), tw(b.h));
    }
    QPushButton *save = New_Button(QStringLiteral("cmdSave"), QStringLiteral("ذخيره"));
    QPushButton *exit = New_Button(QStringLiteral("cmdExit"), QStringLiteral("خروج"));
    save->setGeometry(tw(8160), tw(6360), tw(1335), tw(495));
    exit->setGeometry(tw(600), tw(6360), tw(1335), tw(495));
    Set_Cancel_Button(this, exit);
    Enter_To(w[0], w[1]);
    Enter_To(w[2], w[3]);
    Enter_To(w[7], w[8]);
    Enter_To(w[8], save);

    Form_Load_Common();
    L_Data(qlonglong(ID_SH));
}

bool frm_S_RSetting::L_Data(const QVariant &)
{
    Mdl_Clear_Form(this);
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, selectRow(), 0) || rs.EOF_())
        return false;
    for (int i = 0; i < Columns.size(); ++i)
        Setting_Box_Show(Item(QStringLiteral("TxT"), i), rs.Fields(i + 1));
    return true;
}

bool frm_S_RSetting::S_Data(const QVariant &key)
{
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, selectRow(), 0))
        return false;
    const bool exists = !rs.EOF_();
    const QStringList columns = columnsOf(rs);
    rs.Close();
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i)
        values << TxT_Text(i);   // an empty box stores the empty text
    if (!Setting_Row_Write(Con_H, QStringLiteral("S_RSetting"), exists, columns, values))
        return false;
    Mdl_User_Opr_Log(5, key, windowTitle());
    return true;
}

void frm_S_RSetting::cmdSave_Click()
{
    if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), 0), 0))
        return;
    if (S_Data(qlonglong(ID_SH)))
        Mdl_Unload_Form(this);
}
