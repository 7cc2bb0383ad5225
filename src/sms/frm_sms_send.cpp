#include "sms/frm_sms_send.h"
#include "sms/frm_sms_template.h"
#include "sms/mdl_sms_receipt.h"
#include "sms/smslink.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "core/textfold.h"
#include "ui/keys.h"
#include "ui/numformat.h"
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

frm_SMS_Send::frm_SMS_Send(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_SMS_Send"));
    setWindowTitle(QStringLiteral("ارسال پيامك"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *top = new QVBoxLayout(this);
    auto *rows = new QFormLayout;
    QLineEdit *mobile = New_TxT(0, this, 50);
    QPlainTextEdit *text = New_TxT_Lines(1, this, SMS_Max_Text);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setMinimumSize(420, 220);
    rows->addRow(QStringLiteral(":شماره همراه"), mobile);
    rows->addRow(QStringLiteral(":متن پيامك"), text);
    top->addLayout(rows);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QVBoxLayout(frame);
    Button_Row({{"cmdSend", QStringLiteral("ارسال")}, "cmdSave", {"cmd_Template", QStringLiteral("الگوها")}, Row_Gap,
                "cmdExit"},
               buttons);
    top->addWidget(frame);

    Enter_To(mobile, text);
    setTabOrder(mobile, text);
    setTabOrder(text, Button(QStringLiteral("cmdSend")));
    setTabOrder(Button(QStringLiteral("cmdSend")), Button(QStringLiteral("cmdSave")));
    setTabOrder(Button(QStringLiteral("cmdSave")), Button(QStringLiteral("cmdExit")));
    IS_Save_Data = false;
    Form_Load_Common();
}

void frm_SMS_Send::showEvent(QShowEvent *e)
{
    // The opener sets the members between making the window and showing it.
    if (!loaded_) {
        loaded_ = true;
        L_Data();
    }
    Form_Base::showEvent(e);
}

void frm_SMS_Send::L_Data()
{
    Set_TxT_Text(0, SMS_Number);
    Set_TxT_Text(1, SMS_Matn);
}

bool frm_SMS_Send::inputComplete()
{
    return Mdl_Check_Input(Item(QStringLiteral("TxT"), 0), 0) && Mdl_Check_Input(Item(QStringLiteral("TxT"), 1), 0);
}

void frm_SMS_Send::cmdSend_Click()
{
    if (!inputComplete())
        return;
    // The receiver reads the mobile by its 11 places: a shorter or longer
    // one would shift the text into the number.
    const QString mobile = Ascii_Digits(TxT_Text(0).trimmed());
    if (!SMS_Valid_Mobile(mobile) || !Is_Digits(mobile)) {
        Mdl_MsgBox(QStringLiteral("شماره همراه نا معتبر است"), 0, windowTitle());
        Ctl_Focus(Item(QStringLiteral("TxT"), 0));
        return;
    }
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به ارسال پيامك هستيد؟"), 5, windowTitle()) != 6)
        return;
    // Sent again after the server said it went (its "sent" may have come
    // after an earlier send gave up waiting), it would reach the holder
    // twice: asked first, as the save asks.
    if (!SMS_May_Send_Again(requests_, windowTitle()))
        return;
    // What the boxes show is what goes out. The window closes once the
    // server says the message went; a request that could not be sent
    // (already reported), one the server refused, and one it did not answer
    // keep the window and its text, so that it can be queued instead.
    if (SMS_Send_Now(this, mobile, TxT_Text(1).trimmed(), SMS_Code_S, Noe_Software, &requests_) == SMS_Sent)
        Mdl_Unload_Form(this);
}

void frm_SMS_Send::cmdSave_Click()
{
    if (!inputComplete())
        return;
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به ذخيره اصلاحات هستيد؟"), 5, windowTitle()) != 6)
        return;
    // (a "sent" may have come after the send gave up waiting)
    if (!SMS_May_Queue_Again(requests_, windowTitle()))
        return;
    if (!S_Data())
        return;
    Mdl_MsgBox(QStringLiteral("پيام ذخيره شد - به نرم افزار پيامك مراجعه كنيد"), 0);
    Mdl_Unload_Form(this);
}

bool frm_SMS_Send::S_Data()
{
    const QString text = TxT_Text(1).trimmed();
    if (text.size() > SMS_Max_Text) {
        Mdl_MsgBox(QStringLiteral("متن پيامك بيش از ") + QString::number(SMS_Max_Text) + QStringLiteral(" حرف است"), 1,
                   windowTitle());
        return false;
    }
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, QStringLiteral("Select * from SMS_Send Where ID_SMS = 0 "), 1))
        return false;
    rs.AddNew();
    rs.setField(QStringLiteral("Date_Send"), Date_Today);
    rs.setField(QStringLiteral("Onvan"), QStringLiteral("رسيد نقد"));
    rs.setField(QStringLiteral("ID_S_SMS"), 1);
    rs.setField(QStringLiteral("Mobile"), TxT_Text(0).trimmed());
    rs.setField(QStringLiteral("Matn_SMS"), text);
    rs.setField(QStringLiteral("BGN"), 1);
    // The record key by the kind; another kind writes none.
    const QVariant code = qlonglong(std::llround(SMS_Code_S));
    switch (Noe_Software) {
    case SMS_Kind_Donor: rs.setField(QStringLiteral("Code_K"), code); break;
    case SMS_Kind_Donor_M: rs.setField(QStringLiteral("Code_KM"), code); break;
    case SMS_Kind_Box: rs.setField(QStringLiteral("Code_S"), code); break;
    default: break;
    }
    if (!MDL_Update_Recordset(rs, 0))
        return false;
    Mdl_User_Opr_Log(4, 0, windowTitle());
    return true;
}

void frm_SMS_Send::cmd_Template_Click()
{
    Mdl_SMS_Select_Template(Item(QStringLiteral("TxT"), 1));
}
