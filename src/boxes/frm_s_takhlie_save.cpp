// The save of the emptying window: the checks, the one-month question, the
// row with the box's serial and the log in one transaction, then the
// thank-you message and the next receipt number.
#include "boxes/frm_s_takhlie.h"
#include "boxes/takhlie_lookup.h"
#include "controls/z_date.h"
#include "controls/z_price.h"
#include "controls/z_select.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/persiandate.h"
#include "core/session.h"
#include "sms/mdl_sms_receipt.h"
#include "ui/numformat.h"
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString Title_Recent = QStringLiteral("امكان اشتباه در ثبت تخليه");

// The largest amount the amount entry takes.
constexpr double Amount_Max = 999999999999.0;
} // namespace

QString Frm_S_Takhlie::Emptied_Within_Month(qlonglong box, const QString &date, bool *failed)
{
    Recordset rs;
    const bool ok = MDL_Open_Recordset(rs, Con_H,
                                       QStringLiteral("Select Date_T From S_Takhlie Where Code_S = ? And Date_T > ? Limit 1"),
                                       0, {box, Mdl_Add_Month(date, -1)});
    if (failed)
        *failed = !ok;
    return ok && !rs.EOF_() ? MDL_Null_Empty(rs.Fields(0)).toString() : QString();
}

void Frm_S_Takhlie::cmdSave_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdSave"))))
        return;
    // The names are looked up again: a box or collector archived at another
    // workstation since it was entered shows none now.
    Box()->Set_z_ID(Box()->z_ID());
    Collector()->Set_z_ID(Collector()->z_ID());
    for (QWidget *w : {static_cast<QWidget *>(Box()), static_cast<QWidget *>(Type()), static_cast<QWidget *>(Collector())})
        if (!Mdl_Check_Input(w, 0))
            return;
    const double amount = Amount()->Price();
    if (!(amount >= 0 && amount <= Amount_Max)) {
        Mdl_MsgBox(Msg_Input_Digits, 0, windowTitle());
        Ctl_Focus(Amount());
        return;
    }
    if (!Mdl_Check_Dates(this))
        return;
    if (current_ == 0) {
        bool failed = false;
        const QString found = Emptied_Within_Month(qlonglong(Box()->z_ID()), Date(0)->Text(), &failed);
        if (failed)
            return;
        if (!found.isEmpty()
            && Mdl_MsgBox(QStringLiteral("اين صندوق در تاريخ ") + found
                              + QStringLiteral(" تخليه شده است - آيا مايل به ثبت اين تخليه هستيد؟"),
                          2, Title_Recent)
                   != 6)
            return;
    }
    if (S_Data(current_) && IS_Vosol)
        Mdl_Unload_Form(this);
}

bool Frm_S_Takhlie::Write_Emptying(long id)
{
    Transaction_Guard tx(Con_H);
    if (!Version_Hold(tx))
        return false;
    Recordset row;
    if (!MDL_Open_Recordset(row, Con_H, Emptying_Sql, 1, {qlonglong(id)}))
        return false;
    if (row.EOF_())
        row.AddNew();
    Recordset *rs = &row;
    const qlonglong box = qlonglong(Box()->z_ID());
    const QString serialText = TxT_Text(T_Serial).trimmed();
    const qlonglong serial = Text_Val(serialText);
    const auto put = [rs](const char *column, const QVariant &v) { rs->setField(QLatin1String(column), v); };
    // An emptying already posted to accounting stays posted.
    const int state = MDL_Null_Empty(rs->Fields(QStringLiteral("BGN"))).toInt() == 3 ? 3 : 1;
    put("Code_S", box);
    put("Price", Amount()->Price());
    put("Date_T", Date(0)->Text());
    put("Code_ST", qlonglong(Collector()->z_ID()));
    put("Code_SS", serial);
    put("Matn", TxT_Text(T_Matn).trimmed().left(Matn_Max));
    put("ID_Noe_T", Type()->z_ID());
    put("Ghabz", Text_Val(TxT_Text(T_Receipt)));
    put("Date_Sabt", Date(1)->Text());
    if (!STMX1.isEmpty())
        put("STMX1", TxT_Text(T_Custom).trimmed());
    put("ID_U", qlonglong(Code_U_Active));
    put("BGN", state);
    put("ID_SH", qlonglong(ID_SH));
    if (!MDL_Update_Recordset(*rs, 0))
        return false;
    if (!Save_Log(Con_H, 4, qlonglong(id)))
        return false;
    // The box's serial changes only when a serial was given: an empty field
    // keeps the stored one, and an edit that leaves the row's serial as it
    // was does not write an older serial over a later one.
    const bool given = !serialText.isEmpty() && (id == 0 || MDL_Null_Empty(loadedSerial_).toLongLong() != serial
                                                 || Is_Empty(loadedSerial_));
    if (given
        && !MDL_Command_Recordset(Con_H, QStringLiteral("Update S_Dorvik Set Code_SS = ? Where Code_S = ?"), true,
                                  {serial, box}))
        return false;
    Version_Written(Con_H, Emptying_Sql, {row.Fields(QStringLiteral("ID_S_T"))});
    return tx.Commit();
}

bool Frm_S_Takhlie::S_Data(long id)
{
    const bool stored = Save_Record(Con_H, [&] { return Write_Emptying(id); });
    if (!stored)
        return false;
    const qlonglong receipt = Text_Val(TxT_Text(T_Receipt));
    QString reason = QStringLiteral(" ");
    Mdl_SMS_Receipt(this, qint32(receipt), reason, Amount()->Price(), Date(0)->Text(), qint32(Box()->z_ID()), SMS_Case_Box);
    IS_Save_Data = true;
    if (receipt > 0 && receipt < 999999999)
        Set_TxT_Text(T_Receipt, QString::number(receipt + 1));
    Set_Edit(false, false);
    return true;
}
