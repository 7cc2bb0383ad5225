/*
 * Edits one line of a coin voucher and writes it into the owning frm_S_Pol's grid. The sum field
 * follows the count and the unit value on every change, and the unit value is also shown in words.
 * On save the line's inputs are checked; then the line overwrites the voucher's current row in
 * edit mode or is appended otherwise. After that the voucher total is recomputed and the fields
 * are cleared for the next line.
 */
#include "boxes/frm_s_pol_dtl.h"
#include "boxes/frm_s_pol.h"
#include "controls/z_select.h"
#include "controls/z_price.h"
#include "core/msgbox.h"
#include "ui/numformat.h"
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Msg_Count_Above = QStringLiteral("مقدار ورودي شما بيشتر از حد مجاز است");
} // namespace

frm_S_Pol_Dtl::frm_S_Pol_Dtl(frm_S_Pol *voucher, QWidget *parent) : Form_Base(parent), voucher_(voucher)
{
    setObjectName(QStringLiteral("frm_S_Pol_Dtl"));
    setWindowTitle(QString());

    kind_ = Set_Array(new Z_Select(this), QStringLiteral("Z_Select"), 0);
    kind_->set_z_Caption(QStringLiteral("نوع پول"));
    kind_->set_z_Filde_Name(QStringLiteral("SP_Sharh"));
    kind_->set_z_ID_Name(QStringLiteral("Code_STH"));
    kind_->set_z_Name_Name(QStringLiteral("Name_STH"));
    kind_->set_z_Con(QStringLiteral("Con_H"));
    count_ = New_TxT(0, this, 5, Key_Filter::Digits, true);
    count_->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    unit_ = Set_Array(new Z_Price(this), QStringLiteral("Z_Price"), 0);
    unit_->Set_Enabled(true);
    unit_->Set_IS_Empty(false);
    sum_ = Set_Array(new Z_Price(this), QStringLiteral("Z_Price"), 1);
    sum_->Set_Enabled(false);
    words_ = new QLabel(this);
    words_->setObjectName(QStringLiteral("LblPrice"));
    words_->setWordWrap(true);
    words_->setMinimumHeight(45);

    auto *top = new QVBoxLayout(this);
    top->addWidget(kind_);
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral(":تعداد"), count_);
    rows->addRow(QStringLiteral(":مبلغ جزء"), unit_);
    rows->addRow(QStringLiteral(":جمع"), sum_);
    top->addLayout(rows);
    top->addWidget(words_);
    QPushButton *save = Save_Exit_Row(top);

    setTabOrder(kind_, count_);
    setTabOrder(count_, unit_);
    setTabOrder(unit_, save);
    connect(kind_, &Z_Select::KeyLost, this, [this] { Ctl_Focus(count_); });
    connect(count_, &QLineEdit::returnPressed, this, [this] {
        // A count that is empty or 0 keeps the focus on the count field.
        if (Ascii_Digits(count_->text()).toLongLong() != 0)
            Ctl_Focus(unit_);
    });
    connect(unit_, &Z_Price::KeyLost, this, [save] { Ctl_Focus(save); });
    connect(count_, &QLineEdit::textChanged, this, &frm_S_Pol_Dtl::Refresh_Sum);
    connect(unit_, &Z_Price::Change, this, [this] {
        Refresh_Sum();
        words_->setText(unit_->Horof());
    });

    Form_Load_Common();
}

void frm_S_Pol_Dtl::Refresh_Sum()
{
    // Example: a unit value of 2500 and a count of 4 show 10000; an empty count counts as 0.
    sum_->Set_Price(unit_->Price() * double(Ascii_Digits(count_->text()).toLongLong()));
}

void frm_S_Pol_Dtl::cmdSave_Click()
{
    if (!Mdl_Check_Input(count_, 0))
        return;
    const qint64 count = Ascii_Digits(count_->text()).toLongLong();
    // Counts above MAX_COUNT (32767) are refused, and the focus returns to the count.
    if (count > MAX_COUNT) {
        Mdl_MsgBox(Msg_Count_Above, 0, windowTitle());
        Ctl_Focus(count_);
        return;
    }
    if (!Mdl_Check_Input(unit_, 1))
        return;
    // voucher_ is a QPointer, so it reads null when the voucher window is gone or when the owner
    // was not a frm_S_Pol.
    if (!voucher_)
        return;

    const Coin_Line line{long(kind_->z_ID()), kind_->Text(), Mdl_Round_Number(unit_->Price()), count};
    // Edit mode with no current row in the voucher falls back to appending the line.
    if (Is_Edit && voucher_->Current_Row() > 0)
        voucher_->Set_Line(voucher_->Current_Row(), line);
    else
        voucher_->Add_Line(line);
    voucher_->Jame();

    // Is_Edit is cleared, so after one edit the next save appends a new line.
    Is_Edit = false;
    kind_->set_z_ID(0);
    count_->clear();
    unit_->setText(QString());
    words_->clear();
    Ctl_Focus(kind_);
}

void frm_S_Pol_Dtl::cmdExit_Click()
{
    Is_Edit = false;
    Mdl_Unload_Form(this);
}
