// The print, SMS and extra buttons of the list window. What each kind
// prints, where it finds a mobile and what its extra buttons open are in its
// definition (list_def.h); this file only interprets them.
#include "controls/z_date.h"
#include "controls/zgrid.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "lists/frm_z_sh.h"
#include "ui/form.h"
#include "ui/formnames.h"
#include "ui/formregistry.h"
#include "ui/mdlreport.h"
#include "ui/modal.h"
#include "ui/show_seams.h"
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSqlError>
#include <cmath>
#include <memory>

namespace {

// A key as it is written into a text: its shortest decimal form, a whole
// key without decimals or separators.
QString keyText(double key)
{
    if (std::floor(key) == key && std::fabs(key) < 1e18)
        return QString::number(qlonglong(key));
    return QString::number(key, 'g', 15);
}

// A key as a bound value: a whole number where it is one.
QVariant keyValue(double key)
{
    if (std::floor(key) == key && std::fabs(key) < 1e18)
        return QVariant::fromValue(qlonglong(key));
    return key;
}

const QString Deleted_Elsewhere = QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است");

} // namespace

// The numeric value of a cell of the current row, read afresh.
double frm_Z_SH::cellNumber(int column) const
{
    if (!MSH || MSH->Row() < 1)
        return 0;
    return Code_Value(MSH->TextMatrix(MSH->Row(), column));
}

void frm_Z_SH::cmdPrint_Click()
{
    if (cmdPrint->isHidden())
        return;
    if (!Mdl_User_Report())
        return;
    rowChanged();
    if (Code_Row == 0) {
        MSH->setFocus();
        return;
    }
    if (MSH->Rows() <= 1)
        return;
    const List_Def *d = Def();
    if (!d || !d->print.prints())
        return;
    printRecord(*d, cellNumber(0));
}

void frm_Z_SH::printRecord(const List_Def &d, double key)
{
    const List_Print_Def &p = d.print;
    if (p.hook) {
        p.hook(this, key);
        return;
    }
    const QString templateName = p.templates.size() == 1 ? p.templates.first() : p.templates.value(Combox2->currentIndex());
    if (templateName.isEmpty())
        return;
    DbConn &conn = d.conn ? *d.conn() : Con_H;
    if (!p.existsSql.isEmpty()) {
        const QVariant found = MDL_Find_Data(conn, p.existsSql, {keyValue(key)});
        if (!found.isValid() || found.isNull()) {
            Mdl_MsgBox(Deleted_Elsewhere, 1, windowTitle());
            SMA(false);
            return;
        }
    }
    Report_Parameters parameters;
    if (!p.matnSql.isEmpty())
        parameters.insert(QStringLiteral("Matn"), MDL_Find_Data(conn, p.matnSql, {keyValue(key)}).toString());
    else if (p.matnColumn >= 0)
        parameters.insert(QStringLiteral("Matn"), MSH->TextMatrix(MSH->Row(), p.matnColumn));
    if (!p.view.isEmpty()) {
        // a view of this session only: another workstation printing at the
        // same time has its own and never sees this one's row
        if (!MDL_Command_Recordset(conn, QStringLiteral("DROP VIEW IF EXISTS pg_temp.") + p.view, true))
            return;
        QString select = p.viewSql;
        select.replace(QStringLiteral("{key}"), keyText(key));
        if (!MDL_Command_Recordset(conn, QStringLiteral("CREATE TEMPORARY VIEW ") + p.view + QStringLiteral(" AS ") + select,
                                   true))
            return;
    }
    Report_Request report{.templateName = templateName,
                          .title = p.title,
                          .selection = p.selection + keyText(key),
                          .parameters = parameters};
    if (p.routine == List_Print_Def::Routine::Show)
        Mdl_Report_Show(this, report);
    else if (p.routine == List_Print_Def::Routine::Emza)
        Mdl_Report_Emza(this, report);
}

void frm_Z_SH::cmdSMS_Click()
{
    if (!MSH || MSH->Row() < 1)
        return;
    if (cmdSMS->isHidden())
        return;
    const List_Def *d = Def();
    QString mobile;
    double code = 0;
    if (d) {
        const List_Sms_Def &s = d->sms;
        code = cellNumber(s.codeColumn);
        if (s.mobileColumn >= 0)
            mobile = MSH->TextMatrix(MSH->Row(), s.mobileColumn);
        else if (!s.mobileSql.isEmpty())
            mobile = MDL_Find_Data(d->conn ? *d->conn() : Con_H, s.mobileSql, {keyValue(cellNumber(s.lookupColumn))})
                         .toString();
        else if (s.mobileOf)
            mobile = s.mobileOf(code);
    }
    // as stored: no blanks are trimmed
    if (mobile.isEmpty() || mobile.size() != 11 || !mobile.startsWith(QLatin1String("09"))) {
        Mdl_MsgBox(QStringLiteral("شماره همراه نا معتبر است"), 0, App_Title());
        return;
    }
    Mdl_SMS_Show_Fori(this, mobile, code, d->smsKind, d->sms.price);
}

void frm_Z_SH::cmdTahghigh_Click() { extraAction(cmdTahghigh); }
void frm_Z_SH::cmdDiabet_Click() { extraAction(cmdDiabet); }
void frm_Z_SH::cmdPeyvast_Click() { extraAction(cmdPeyvast); }

void frm_Z_SH::extraAction(QPushButton *button)
{
    const List_Def *d = Def();
    if (!d || !MSH)
        return;
    const List_Extra_Def *x = nullptr;
    for (const List_Extra_Def &e : d->extraButtons)
        if (e.button == button->objectName())
            x = &e;
    if (!x)
        return;
    if (x->needsRow && (MSH->Rows() < 2 || button->isHidden()))
        return;
    // every action is about the current row: without one there is nothing to open
    if (MSH->Row() < 1)
        return;
    const double key = cellNumber(x->keyColumn);
    const long whole = long(std::llround(key));
    bool done = false;
    if (!x->handOver.isEmpty())
        List_Set_Hand_Over(x->handOver, whole);
    if (x->pledgeState != 0) {
        if (!Mdl_Check_Dates(this))
            return;
        QString date = Date_Today;
        if (auto *z = qobject_cast<Z_Date *>(Array_Item(this, QStringLiteral("Z_Date"), 0)))
            date = z->Text();
        done = Set_K_Bedehi_BGN(whole, x->pledgeState, date);
    } else if (x->list != 0) {
        Mdl_Show_List(this, x->list, false, false, QVariant(0),
                      x->listFilter.isEmpty() ? QString() : x->listFilter + keyText(key));
    } else if (!x->form.isEmpty()) {
        IS_Save_Data = false;
        if (x->formDirect) {
            // shown at once: no rights check and no activity message
            std::unique_ptr<QWidget> w(Create_Registered_Form(x->form, this));
            if (auto *dialog = qobject_cast<QDialog *>(w.get()))
                Show_Modal(dialog);
        } else {
            Mdl_Show_Form_Name(x->form, this, x->formRight);
        }
    }
    if (!x->handOver.isEmpty() && x->clearHandOver)
        List_Set_Hand_Over(x->handOver, 0);
    using R = List_Extra_Def::Requery;
    if (x->requery == R::Always || (x->requery == R::IfSaved && IS_Save_Data) || (x->requery == R::IfDone && done))
        SMA(false);
}

bool Set_K_Bedehi_BGN(long code, int state, const QString &date)
{
    if (!Mdl_User_Edit())
        return false;
    const QString title = QStringLiteral("اعلام وضعيت قبوض");
    if (Mdl_MsgBox(QStringLiteral("عمليات انجام شود؟"), 4 + 64, title) != 6)
        return false;
    // The state and its log row are one transaction, run once more when the
    // server undoes it to break a deadlock.
    return Db_Save(Con_H, title, [&] {
        Transaction_Guard tx(Con_H);
        const QVariant found = MDL_Find_Data(
            Con_H, QStringLiteral("Select Code_B From K_Bedehi Where Code_B = ? FOR UPDATE"), {qlonglong(code)});
        if (!found.isValid() || found.isNull()) {
            // gone at another workstation since the list was read
            tx.Rollback();
            Mdl_MsgBox(Deleted_Elsewhere, 1, title);
            return true;
        }
        if (!MDL_Command_Recordset(Con_H, QStringLiteral("Update K_Bedehi Set BGN = ?, Date_V = ? Where Code_B = ?"), true,
                                   {state, date, qlonglong(code)}))
            return false;
        if (!Mdl_User_Opr_Log_On(Con_H, 5, qlonglong(code),
                                 title + QStringLiteral(" ") + QString::number(state) + QStringLiteral(" ") + date))
            return false;
        return tx.Commit_In_Save(title);
    });
}
