// The record actions of the list window: New, Edit, Delete, the archive
// dialog and reactivation. What each kind does is in its definition's
// record part (list_def.h); this file only interprets it.
#include "controls/zgrid.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "lists/frm_z_bgn.h"
#include "lists/frm_z_sh.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include <QCheckBox>
#include <QHash>
#include <QPushButton>
#include <functional>

// The hand-over globals by the names the definitions give them.
void List_Set_Hand_Over(const QString &name, long long value)
{
    static const QHash<QString, std::function<void(long long)>> globals = {
        {QStringLiteral("Sel_Code_S"), [](long long v) { Sel_Code_S = v; }},
        {QStringLiteral("Sel_ID_S_T"), [](long long v) { Sel_ID_S_T = long(v); }},
        {QStringLiteral("Sel_Code_ST"), [](long long v) { Sel_Code_ST = long(v); }},
        {QStringLiteral("Sel_Code_SP"), [](long long v) { Sel_Code_SP = long(v); }},
        {QStringLiteral("Sel_ID_U"), [](long long v) { Sel_ID_U = long(v); }},
        {QStringLiteral("Sel_Code_M"), [](long long v) { Sel_Code_M = long(v); }},
        {QStringLiteral("Sel_Code_KTH"), [](long long v) { Sel_Code_KTH = long(v); }},
        {QStringLiteral("Sel_Code_TJ"), [](long long v) { Sel_Code_TJ = long(v); }},
        {QStringLiteral("Sel_Code_BB"), [](long long v) { Sel_Code_BB = long(v); }},
        {QStringLiteral("Sel_Code_MP"), [](long long v) { Sel_Code_MP = long(v); }},
        {QStringLiteral("Sel_Code_BB_Zebh"), [](long long v) { Sel_Code_BB_Zebh = long(v); }},
        {QStringLiteral("Sel_Code_BB_Tahvil"), [](long long v) { Sel_Code_BB_Tahvil = long(v); }},
        {QStringLiteral("Sel_Code_AM"), [](long long v) { Sel_Code_AM = long(v); }},
    };
    const auto it = globals.find(name);
    if (it != globals.end())
        (*it)(value);
}

namespace {

// A delete statement whose question was asked by the caller (or none is);
// `affected` receives the rows it touched.
bool runUnasked(DbConn &c, const QString &sql, const QVariantList &binds, int *affected)
{
    Recordset rs;
    if (!MDL_Open_Recordset(rs, c, sql + QStringLiteral(" RETURNING 1"), 0, binds))
        return false;
    int n = 0;
    for (; !rs.EOF_(); rs.MoveNext())
        ++n;
    *affected = n;
    return true;
}

// Clears the flag of a running action when the action ends, however it ends.
struct Acting
{
    bool &flag;
    explicit Acting(bool &f) : flag(f) { flag = true; }
    ~Acting() { flag = false; }
};

} // namespace

// New (key 0) or Edit (the current row's key): the global is set, the form
// opens when it is registered, and Edit sets the global back to 0.
void frm_Z_SH::openRecord(const List_Record_Def &r, long long key, bool edit)
{
    if (r.voucherDirection >= 0)
        Sel_Noe_SP = r.voucherDirection == 1;
    List_Set_Hand_Over(r.handOver, edit ? key : 0);
    if ((!edit || key > 0) && !r.editForm.isEmpty())
        Mdl_Show_Form_Name(r.editForm, this, r.formRight);
    if (edit)
        List_Set_Hand_Over(r.handOver, 0);
}

// After an edit form: the list again when the form saved, then the grid.
void frm_Z_SH::afterRecordForm()
{
    if (IS_Save_Data)
        SMA(false);
    if (MSH)
        MSH->setFocus();
}

void frm_Z_SH::cmdNew_Click()
{
    if (acting_ || !Mdl_User_Add())
        return;
    if (CheBox0->isChecked())
        return;
    Acting busy(acting_);
    if (const List_Def *d = Def())
        openRecord(d->record, 0, false);
    afterRecordForm();
}

void frm_Z_SH::cmdEdit_Click()
{
    if (acting_ || cmdEdit->isHidden() || !MSH || MSH->Rows() < 2)
        return;
    const List_Def *d = Def();
    if (CheBox0->isChecked() && !(d && d->record.editArchived))
        return;
    rowChanged();
    const long long key = Code_Row;
    cmdEdit->setFocus();
    if (!Mdl_User_Edit())
        return;
    Acting busy(acting_);
    if (d)
        openRecord(d->record, key, true);
    afterRecordForm();
}

void frm_Z_SH::cmdDelete_Click()
{
    if (acting_ || CheBox0->isChecked() || !MSH)
        return;
    if (IS_Select && Def() && Def()->record.pickKeeps)
        return;
    rowChanged();
    const long long key = Code_Row;
    if (key == 0) {
        MSH->setFocus();
        return;
    }
    if (MSH->Rows() < 2 || !Mdl_User_Delete())
        return;
    Acting busy(acting_);
    if (Mdl_MsgBox(QStringLiteral("در صورت حذف اطلاعات، اطلاعات به هيچ وجه بازگردانده نمي شود") + QStringLiteral("\r\n") +
                       QStringLiteral("آيا مايل به ادامه هستيد؟"),
                   5, windowTitle())
        != 6)
        return;
    const List_Def *d = Def();
    if (!d || !d->conn || d->record.deleteSql.isEmpty())
        return;
    if (deleteRecord(*d, key))
        SMA(false);
}

// The confirmation, the statement and its log row, in one transaction on the
// record's connection. True when the list is to be queried again.
bool frm_Z_SH::deleteRecord(const List_Def &d, long long key)
{
    const List_Record_Def &r = d.record;
    if (!r.levelSql.isEmpty() && !Mdl_Access_Level(MDL_Find_Data(*d.conn(), r.levelSql, {key}).toInt()))
        return false;
    if (r.deleteRefusal) {
        const QString refusal = r.deleteRefusal(key);
        if (!refusal.isEmpty()) {
            Mdl_MsgBox(refusal, 4, windowTitle());
            return false;
        }
    }
    const QString item = r.deleteItemColumn >= 0 ? MSH->TextMatrix(MSH->Row(), r.deleteItemColumn)
                                                 : r.deleteItem + QString::number(key);
    DbConn &c = *d.conn();
    QVariantList binds{key};
    if (r.deleteBinds)
        binds += r.deleteBinds();
    // The statement and its log row are one transaction, run once more when
    // the server undoes it to break a deadlock: the user's yes holds for
    // that run, which asks nothing.
    bool asked = false;
    return Db_Save(c, windowTitle(), [&] {
        Transaction_Guard tx(c);
        int affected = 0;
        if (!asked && !r.deleteQuestion.isEmpty()
            && Mdl_MsgBox(r.deleteQuestion + QString::number(key) + QStringLiteral(" هستيد؟"), 2, QString()) != 6)
            return false;
        // (the item's own delete asks itself; a run the server undid ran
        // the statement, so the user said yes)
        const bool itemAsks = !asked && r.deleteQuestion.isEmpty() && r.askItem;
        asked = true;
        if (!(itemAsks ? MDL_Delete_Recordset(c, item, r.deleteSql, binds, &affected)
                       : runUnasked(c, r.deleteSql, binds, &affected)))
            return false;
        if (affected == 0) {
            // gone at another workstation since the list was read: nothing to log
            tx.Rollback();
            Mdl_MsgBox(QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است"), 1, windowTitle());
            return true;
        }
        if (!Mdl_User_Opr_Log_On(c, 3, QString::number(key), windowTitle()))
            return false;
        return tx.Commit_In_Save(windowTitle());
    });
}

void frm_Z_SH::cmdBGN_Click()
{
    if (const List_Def *d = Def()) {
        for (const List_Extra_Def &e : d->extraButtons)
            if (e.button == cmdBGN->objectName()) {
                if (!acting_)
                    extraAction(cmdBGN);
                return;
            }
    }
    if (acting_ || !Mdl_User_Archive())
        return;
    if (cmdBGN->isHidden() || !cmdBGN->isEnabled() || !MSH || MSH->Rows() < 2)
        return;
    rowChanged();
    if (Code_Row == 0)
        return;
    Acting busy(acting_);
    cmdBGN->setFocus();
    Frm_Z_BGN dialog(this);
    dialog.ID_F = Code_Row;
    dialog.NoeForm = NoeForm;
    dialog.Form_Load();
    Mdl_Show_Form(&dialog, this, true, false);
    if (IS_Save_Data)
        SMA(false);
    MSH->setFocus();
}

void frm_Z_SH::cmdActive_Click()
{
    if (acting_ || !Mdl_User_Archive())
        return;
    if (cmdActive->isHidden() || !cmdActive->isEnabled() || !MSH || MSH->Rows() < 2)
        return;
    rowChanged();
    const long long key = Code_Row;
    if (key == 0)
        return;
    Acting busy(acting_);
    cmdActive->setFocus();
    const QString name = MSH->TextMatrix(MSH->Row(), MSH->Cols() - 3);
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به فعال سازي مجدد ") + name + QStringLiteral(" هستيد؟"), 2, cmdActive->text())
        != 6) {
        MSH->setFocus();
        return;
    }
    const List_Def *d = Def();
    if (d && d->conn && !d->record.activateSql.isEmpty()
        && MDL_Command_Recordset(*d->conn(), d->record.activateSql, true, {key}))
        SMA(false);
    MSH->setFocus();
}
