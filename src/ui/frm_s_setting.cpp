#include "ui/frm_s_setting.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "ui/numformat.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool Setting_Row_Write(DbConn &c, const QString &table, bool exists, const QStringList &columns,
                       const QVariantList &values)
{
    QVariantList binds = values;
    QString sql;
    if (exists) {
        QStringList sets;
        for (const QString &col : columns)
            sets << col + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
              + QStringLiteral(" WHERE ID_SH = ?");
    } else {
        QStringList marks;
        for (int i = 0; i <= columns.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
              + QStringLiteral(", ID_SH) VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    binds << qlonglong(ID_SH);
    return MDL_Command_Recordset(c, sql, true, binds);
}

void Setting_Box_Show(QWidget *box, const QVariant &value)
{
    Ctl_Set_Text(box, value.isValid() && !value.isNull() ? value.toString() : QString());
}

const QStringList Frm_S_Setting::Columns = {
    QStringLiteral("Code_H"), QStringLiteral("Code_SF"), QStringLiteral("Code_Pr"), QStringLiteral("Code_Hz"),
    QStringLiteral("SHarh_Sabt"), QStringLiteral("TOP_Select"), QStringLiteral("BackDir"), QStringLiteral("Emza1"),
    QStringLiteral("Emza2"), QStringLiteral("Kartex"), QStringLiteral("SXM1"), QStringLiteral("SX1"),
    QStringLiteral("STMX1")};

// Boxes that take digits only; 1, 2, 3 and 5 are stored as numbers.
static bool digitBox(int i) { return i <= 3 || i == 5; }
static bool numberBox(int i) { return (i >= 1 && i <= 3) || i == 5; }

static const QString Msg_Digits_Only = QStringLiteral("لطفاً در اين قسمت فقط عدد وارد كنيد");

Frm_S_Setting::Frm_S_Setting(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_Setting"));
    setWindowTitle(QStringLiteral("تنظيمات صندوقها"));
    auto *top = new QVBoxLayout(this);

    const int lengths[13] = {25, 5, 5, 5, 80, 5, 100, 50, 50, 95, 50, 50, 50};
    const char *labels[13] = {":كد حساب", ":كد سرفصل", ":كد پروژه", ":كد مركز هزينه", ":شرح ثبت حسابداري",
                              ":تعداد نمايش", ":مسير پشتيبانگيري خودكار", "امضاء مسئول", "مدير عامل",
                              "متن زير كارتكس", ":اطلاعات متني", ":اطلاعات انتخابي", ":اطلاعات متني"};
    auto *account = new QGroupBox(QStringLiteral("ارتباط با حسابداري/ درآمد تخليه صندوقها"), this);
    auto *boxOwn = new QGroupBox(QStringLiteral("اطلاعات اختصاصي تعريف صندوق"), this);
    auto *emptyOwn = new QGroupBox(QStringLiteral("اطلاعات اختصاصي تخليه صندوق"), this);
    auto *accountRows = new QFormLayout(account);
    auto *plainRows = new QFormLayout;
    auto *boxRows = new QFormLayout(boxOwn);
    auto *emptyRows = new QFormLayout(emptyOwn);

    QWidget *boxes[13];
    for (int i = 0; i < 13; ++i) {
        QFormLayout *rows = i <= 3 ? accountRows : i <= 9 ? plainRows : i <= 11 ? boxRows : emptyRows;
        QWidget *parent = rows->parentWidget() ? rows->parentWidget() : this;
        if (i >= 7 && i <= 9) {
            auto *e = New_TxT_Lines(i, parent, lengths[i]);
            e->setFixedHeight(52);
            boxes[i] = e;
        } else {
            boxes[i] = New_TxT(i, parent, lengths[i], digitBox(i) ? Key_Filter::Digits : Key_Filter::None);
        }
        rows->addRow(QString::fromUtf8(labels[i]), boxes[i]);
    }
    top->addWidget(account);
    top->addLayout(plainRows);
    top->addWidget(boxOwn);
    top->addWidget(emptyOwn);

    QPushButton *save = Save_Exit_Row(top);

    for (int i = 0; i < 13; ++i)
        Enter_To(boxes[i], i == 5 || i == 12 ? static_cast<QWidget *>(save) : boxes[i + 1]);

    Form_Load_Common();
    L_Data(qlonglong(ID_SH));
}

bool Frm_S_Setting::L_Data(const QVariant &)
{
    Mdl_Clear_Form(this);
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, QStringLiteral("Select * from S_Setting Where ID_SH = ") + QString::number(ID_SH), 0))
        return false;
    if (rs.EOF_())
        return false;
    for (int i = 0; i < Columns.size(); ++i)
        Setting_Box_Show(Item(QStringLiteral("TxT"), i), rs.Fields(Columns[i]));
    return true;
}

bool Frm_S_Setting::S_Data(const QVariant &key)
{
    // Digits typed in Persian or pasted past the key filter are checked here.
    for (int i = 0; i < Columns.size(); ++i) {
        if (!digitBox(i))
            continue;
        const QString t = Ascii_Digits(TxT_Text(i));
        if (!Is_Digits(t)) {
            Mdl_MsgBox(Msg_Digits_Only, 0, windowTitle());
            Ctl_Focus(Item(QStringLiteral("TxT"), i));
            return false;
        }
        if (t != TxT_Text(i))
            Set_TxT_Text(i, t);
    }
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, QStringLiteral("Select * from S_Setting Where ID_SH = ") + QString::number(ID_SH), 0))
        return false;
    const bool exists = !rs.EOF_();
    rs.Close();

    QVariantList values;
    for (int i = 0; i < Columns.size(); ++i) {
        const QString t = TxT_Text(i);
        if (i == 0)
            values << (t.isEmpty() ? Null() : QVariant(t));
        else if (numberBox(i))
            values << qlonglong(t.toLongLong());
        else if (i == 4 || i == 6)
            values << t.trimmed();
        else
            values << t;
    }
    QStringList columns = Columns;
    columns << QStringLiteral("ID_U");
    values << qlonglong(Code_U_Active);
    if (!Setting_Row_Write(Con_H, QStringLiteral("S_Setting"), exists, columns, values))
        return false;

    Mdl_User_Opr_Log(5, key, windowTitle());
    TOP_Select = TxT_Text(5).toLong();
    Back_Dir = TxT_Text(6).trimmed();
    Emza1 = TxT_Text(7);
    Emza2 = TxT_Text(8);
    Kartex = TxT_Text(9);
    SXM1 = TxT_Text(10);
    SX1 = TxT_Text(11);
    STMX1 = TxT_Text(12);
    return true;
}

void Frm_S_Setting::cmdSave_Click()
{
    if (S_Data(qlonglong(ID_SH)))
        Mdl_Unload_Form(this);
}
