/*
 * Gives several pending emptying turns one operation type at once. Turn_Numbers turns the
 * comma-separated list in Sel_ID_S_T_List into distinct numbers. Turns_Set_Type updates the turns
 * that are still pending and logs each one it changed, all in one transaction that Db_Save may run
 * again. It then names the turns it left alone. The dialog checks the chosen type, calls
 * Turns_Set_Type with its window title as caption, and empties the list and closes only when the
 * change ran.
 */
#include "boxes/frm_s_changhe.h"
#include "boxes/turns.h"
#include "controls/z_select.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "ui/numformat.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {
const QString Caption = QStringLiteral("تغيير وضعيت عمليات تخليه");
const QString Msg_Skipped = QStringLiteral("اين قبوض ديگر در انتظار وصول نيستند و وضعيت آنها تغيير نكرد: ");
} // namespace

bool Turn_Numbers(const QString &list, QList<qint64> *numbers)
{
    numbers->clear();
    // A blank list is valid and yields no numbers; cmdSave_Click treats that as nothing to do.
    if (list.trimmed().isEmpty())
        return true;
    QSet<qint64> seen;
    for (const QString &piece : list.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 n = piece.trimmed().toLongLong(&ok);
        // One bad piece fails the whole list, including an empty piece such as the middle of
        // "1,,2", since an empty string does not convert.
        if (!ok)
            return false;
        // Duplicates keep their first position only: "5,3,5" gives 5, 3.
        if (!seen.contains(n)) {
            seen.insert(n);
            numbers->append(n);
        }
    }
    return true;
}

Type_Change Turns_Set_Type(const QList<qint64> &turns, int type, const QString &caption)
{
    Type_Change out;
    // With no turns or no edit right the result keeps ran false, so the dialog stays open and the
    // list stays filled.
    if (turns.isEmpty() || !Mdl_User_Edit())
        return out;
    // A turn number beyond the key's range names no turn; the numbers go as
    // one bound array, however many there are.
    QList<qint64> keys;
    // Numbers of zero or less, or above the 32-bit maximum, never reach the statement, but they
    // stay in `turns` and so end up in `skipped`.
    for (qint64 n : turns)
        if (n > 0 && n <= std::numeric_limits<qint32>::max())
            keys << n;
    // The change and its log rows are one transaction, run once more when
    // the server undoes it to break a deadlock.
    const bool stored = Db_Save(Con_H, caption, [&] {
        // Reset on each attempt, so an undone and repeated run does not add its turns to the list
        // twice.
        out = Type_Change{};
        Transaction_Guard tx(Con_H);
        if (!tx.ok())
            return false;
        if (!keys.isEmpty()) {
            Recordset rs;
            if (!MDL_Open_Recordset(rs, Con_H,
                                    QStringLiteral("Update S_Takhlie Set ID_Noe_T = ? Where BGN = 0 "
                                                   "AND ID_S_T = ANY(CAST(? AS bigint[])) RETURNING ID_S_T"),
                                    0, {type, QLatin1Char('{') + Turns_Joined(keys) + QLatin1Char('}')}))
                return false;
            for (; !rs.EOF_(); rs.MoveNext())
                out.changed << rs.Fields(0).toLongLong();
        }
        // Sorted so the binary_search below can find each changed turn.
        std::sort(out.changed.begin(), out.changed.end());
        const QString typeName =
            MDL_Find_Data(Con_H, QStringLiteral("Select Name_Noe_T From Noe_T Where ID_Noe_T = ?"), {type}).toString();
        // Only the changed turns are logged, under the type's name. The commit happens only if the
        // logging succeeds.
        return Mdl_User_Opr_Log_Rows(Con_H, 5, out.changed, caption + QStringLiteral(": ") + typeName) && tx.Commit();
    });
    // On failure any partial lists are dropped and ran stays false.
    if (!stored)
        return Type_Change{};
    out.ran = true;
    // Skipped turns keep the caller's order: turns 135,121,120 with 120 and 135 changed give
    // skipped = 121.
    for (qint64 n : turns)
        if (!std::binary_search(out.changed.begin(), out.changed.end(), n))
            out.skipped << n;
    if (!out.skipped.isEmpty())
        Mdl_MsgBox(Msg_Skipped + Turns_Joined(out.skipped), 0, caption);
    return out;
}

frm_S_Changhe::frm_S_Changhe(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_S_Changhe"));
    setWindowTitle(Caption);
    auto *top = new QVBoxLayout(this);
    type_ = Set_Array(new Z_Select(this), QStringLiteral("Z_Select"), 0);
    type_->set_z_Caption(QStringLiteral(":عمليات"));
    type_->set_z_Filde_Name(QStringLiteral("Noe_T"));
    type_->set_z_ID_Name(QStringLiteral("ID_Noe_T"));
    type_->set_z_Name_Name(QStringLiteral("Name_Noe_T"));
    type_->set_z_Con(QStringLiteral("Con_H"));
    top->addWidget(type_);
    QPushButton *save = Save_Exit_Row(top);
    connect(type_, &Z_Select::KeyLost, this, [save] { Ctl_Focus(save); });
    Form_Load_Common();
}

void frm_S_Changhe::cmdSave_Click()
{
    if (!Mdl_Check_Input(type_, 0))
        return;
    QList<qint64> turns;
    if (!Turn_Numbers(Sel_ID_S_T_List, &turns) || turns.isEmpty())
        return;
    const Type_Change done = Turns_Set_Type(turns, type_->z_ID(), windowTitle());
    if (!done.ran)
        return;
    // The list is emptied only after the change ran, so a refusal or failure leaves it for another
    // try.
    Sel_ID_S_T_List.clear();
    Mdl_Unload_Form(this);
}

void frm_S_Changhe::cmdExit_Click()
{
    Mdl_Unload_Form(this);
}
