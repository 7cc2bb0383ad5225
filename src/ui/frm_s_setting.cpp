/*
 * Edits the settings row ID_SH of S_Setting in four groups: accounting codes (entries 0–3), plain
 * rows (4–9), the box's own fields (10–11) and the emptying's own field (12). The position of an
 * entry in Table is the index used by Field_Rows, by the Enter chain and by TxT_Text in S_Data.
 * After a successful save, several program-wide values are refreshed from the boxes.
 */
#include "ui/frm_s_setting.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/session.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using enum Field_Box;
using enum Field_Value;
constexpr Key_Filter Digits = Key_Filter::Digits;
} // namespace

// Entries 10 to 12 give only a name, a label and a length, so they take the table's defaults for
// everything else.
const Field_Table Frm_S_Setting::Table = {
    // the accounting hand-over
    {"Code_H", ":كد حساب", 25, Digits, Line, Text_Or_Null},
    {"Code_SF", ":كد سرفصل", 5, Digits, Line, Number},
    {"Code_Pr", ":كد پروژه", 5, Digits, Line, Number},
    {"Code_Hz", ":كد مركز هزينه", 5, Digits, Line, Number},
    // plain rows
    {"SHarh_Sabt", ":شرح ثبت حسابداري", 80, Key_Filter::None, Line, Trimmed},
    {"TOP_Select", ":تعداد نمايش", 5, Digits, Line, Number},
    {"BackDir", ":مسير پشتيبانگيري خودكار", 100, Key_Filter::None, Line, Trimmed},
    {"Emza1", "امضاء مسئول", 50, Key_Filter::None, Lines},
    {"Emza2", "مدير عامل", 50, Key_Filter::None, Lines},
    {"Kartex", "متن زير كارتكس", 95, Key_Filter::None, Lines},
    // the box's own fields
    {"SXM1", ":اطلاعات متني", 50},
    {"SX1", ":اطلاعات انتخابي", 50},
    // the emptying's own field
    {"STMX1", ":اطلاعات متني", 50},
};

Frm_S_Setting::Frm_S_Setting(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_Setting"));
    setWindowTitle(QStringLiteral("تنظيمات صندوقها"));
    auto *top = new QVBoxLayout(this);

    auto *account = new QGroupBox(QStringLiteral("ارتباط با حسابداري/ درآمد تخليه صندوقها"), this);
    auto *boxOwn = new QGroupBox(QStringLiteral("اطلاعات اختصاصي تعريف صندوق"), this);
    auto *emptyOwn = new QGroupBox(QStringLiteral("اطلاعات اختصاصي تخليه صندوق"), this);
    auto *plainRows = new QFormLayout;
    const QList<QWidget *> boxes = New_Fields(Table);
    // Entries 7 to 9 are the multi-line boxes and get a fixed height of 52.
    for (int i = 7; i <= 9; ++i)
        boxes[i]->setFixedHeight(52);
    // Field_Rows ranges include both ends: 0..3 gives four rows, and 12..12 gives one.
    Field_Rows(new QFormLayout(account), 0, 3);
    Field_Rows(plainRows, 4, 9);
    Field_Rows(new QFormLayout(boxOwn), 10, 11);
    Field_Rows(new QFormLayout(emptyOwn), 12, 12);
    top->addWidget(account);
    top->addLayout(plainRows);
    top->addWidget(boxOwn);
    top->addWidget(emptyOwn);

    QPushButton *save = Save_Exit_Row(top);

    // Enter moves each box to the next one, except boxes 5 and 12, which lead to save. Index 12
    // never reads boxes[13], but this holds only while Table has 13 entries.
    for (int i = 0; i < boxes.size(); ++i)
        Enter_To(boxes[i], i == 5 || i == 12 ? static_cast<QWidget *>(save) : boxes[i + 1]);

    Form_Load_Common();
    L_Data(qlonglong(ID_SH));
}

bool Frm_S_Setting::L_Data(const QVariant &)
{
    return Fields_Load(Con_H, QStringLiteral("S_Setting"), QStringLiteral("ID_SH"), qlonglong(ID_SH));
}

bool Frm_S_Setting::S_Data(const QVariant &key)
{
    // ID_U is written with the active user's code alongside the field values.
    if (!Fields_Save(Con_H, QStringLiteral("S_Setting"), QStringLiteral("ID_SH"), qlonglong(ID_SH),
                     {QStringLiteral("ID_U")}, {qlonglong(Code_U_Active)}, 5, key))
        return false;
    // The globals change only after the row is stored, so a failed save leaves them as they were.
    // toLong gives 0 for text that is not a number.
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
