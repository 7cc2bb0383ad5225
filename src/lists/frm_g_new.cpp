/*
 * Provides a dialog that adds a group under a parent, or renames and renumbers an existing one.
 * Its two boxes, id and name, come from the Field_Table. On the first show, a new group is offered
 * the next id, or the existing group is loaded. The save caps the id at 32000, checks both boxes,
 * and writes under the table's code lock. A taken id is refused with the next free one offered.
 * The group's path is its parent's path followed by "-" and its id. Name_G, Saved_ID and
 * IS_Save_Code carry the result back to the caller.
 */
#include "lists/frm_g_new.h"
#include "core/codelock.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "ui/numformat.h"
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using enum Field_Box;
using enum Field_Value;
// The highest group id the dialog accepts or proposes.
constexpr long Group_Id_Limit = 32000;
} // namespace

// The id box takes up to 5 digits and is stored as a number; the name box takes up to 50
// characters and is stored trimmed.
const Field_Table frm_G_New::Table = {
    {"ID_G_Groh", ":كد", 5, Key_Filter::Digits, Line, Number, false, true},
    {"Name_G", ":عنوان", 50, Key_Filter::None, Line, Trimmed, false, true},
};

frm_G_New::frm_G_New(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_G_New"));
    setWindowTitle(QStringLiteral("گروه جديد"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *top = new QVBoxLayout(this);
    const QList<QWidget *> boxes = New_Fields(Table);
    auto *rows = new QFormLayout;
    Field_Rows(rows, 0, 1);
    top->addLayout(rows);
    QPushButton *save = Save_Exit_Row(top);
    // The tab order runs from name to id, then to save.
    setTabOrder(boxes[1], boxes[0]);
    setTabOrder(boxes[0], save);
    // Enter moves on only from a box that is not empty.
    for (int i = 0; i < 2; ++i) {
        auto *box = qobject_cast<QLineEdit *>(boxes[i]);
        // Enter in the id box goes to the name, and Enter in the name goes to save.
        QWidget *next = i == 0 ? boxes[1] : static_cast<QWidget *>(save);
        connect(box, &QLineEdit::returnPressed, this, [box, next] {
            if (!box->text().isEmpty())
                next->setFocus(Qt::TabFocusReason);
        });
    }
    Form_Load_Common();
}

void frm_G_New::showEvent(QShowEvent *e)
{
    // The load runs once, on the first show, so Code_G and Code_GB set by the caller are in place.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    Form_Base::showEvent(e);
}

void frm_G_New::Form_Load()
{
    // A new group is offered a value from MDL_Max_Data over G_Groh; an existing group has its id
    // and name loaded.
    if (Code_G <= 0)
        Set_TxT_Text(0, MDL_Max_Data(Con_H, QStringLiteral("ID_G_Groh"), QStringLiteral("G_Groh"), 1).toString());
    else
        L_Data(Code_G);
    Field_Widget(1)->setFocus(Qt::OtherFocusReason);
}

bool frm_G_New::L_Data(qlonglong code)
{
    return Fields_Load(Con_H, QStringLiteral("G_Groh"), QStringLiteral("ID_G_Groh"), code);
}

void frm_G_New::cmdSave_Click()
{
    Button(QStringLiteral("cmdSave"))->setFocus(Qt::OtherFocusReason);
    // An id above the limit is lowered to it, so 40000 becomes 32000.
    if (Code_Value(TxT_Text(0)) > Group_Id_Limit)
        Set_TxT_Text(0, QString::number(Group_Id_Limit));
    // The id box is checked with 1 and the name box with 0.
    if (!Mdl_Check_Input(Field_Widget(0), 1) || !Mdl_Check_Input(Field_Widget(1), 0))
        return;
    if (S_Data(Code_G))
        Mdl_Unload_Form(this);
}

bool frm_G_New::S_Data(qlonglong code)
{
    const qlonglong id = qlonglong(Code_Value(TxT_Text(0)));
    const QString name = TxT_Text(1).trimmed();
    // The id is checked and written under the table's code lock, so two
    // workstations adding groups at once never meet on one id: the second
    // is told and offered the next free one.
    const bool saved = Save_Record(Con_H, [&] {
        Code_Lock lock(Con_H, QStringLiteral("G_Groh"), QStringLiteral("ID_G_Groh"));
        if (!lock.Held())
            return false;
        // The group's own current code is excluded when renaming, so keeping the same id does not
        // count as taken; -1 excludes nothing for a new group.
        if (lock.Taken(id, QStringLiteral("ID_G_Groh"), code > 0 ? code : -1)) {
            // The next free code is capped at the limit. The lock is rolled back before the
            // message box, so it is not held while the user reads it.
            const qlonglong next = std::min<qlonglong>(lock.Next_Code(1), Group_Id_Limit);
            lock.Rollback();
            Mdl_MsgBox(QStringLiteral("كد ") + QString::number(id) + QStringLiteral(" قبلاً ثبت شده است"), 4, windowTitle());
            // Only a new group has its id replaced; a rename keeps the id as typed.
            if (code <= 0)
                Set_TxT_Text(0, QString::number(next));
            Field_Widget(0)->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // If the version check fails, the lock is rolled back.
        if (!Version_Hold([&lock] { lock.Rollback(); }))
            return false;
        // A new group goes under Code_GB. When that is 0, the group keeps the parent recorded for
        // it in G_Groh.
        qlonglong parent = Code_GB;
        if (parent <= 0)
            parent = MDL_Find_Data(Con_H, QStringLiteral("Select Code_GB From G_Groh Where ID_G_Groh = ?"), {code}).toLongLong();
        // The path is the parent's Code_GC, then "-" and the id: a parent path "1-5" with id 12
        // gives "1-5-12".
        const QString path = MDL_Find_Data(Con_H, QStringLiteral("Select Code_GC From G_Groh Where ID_G_Groh = ?"), {parent})
                                 .toString()
                             + QStringLiteral("-") + QString::number(id);
        // A rename rewrites the id as well, keyed by the old code, which is how a group is
        // renumbered.
        const bool stored =
            code > 0 ? MDL_Command_Recordset(Con_H,
                                             QStringLiteral("Update G_Groh Set ID_G_Groh = ?, Code_GB = ?, Name_G = ?, "
                                                            "Code_GC = ? Where ID_G_Groh = ?"),
                                             true, {id, parent, name, path, code})
                     : MDL_Command_Recordset(Con_H,
                                             QStringLiteral("Insert Into G_Groh (ID_G_Groh, Code_GB, Name_G, Code_GC) "
                                                            "Values (?, ?, ?, ?)"),
                                             true, {id, parent, name, path});
        // The lock commits only after both the write and the log succeed.
        return stored && Save_Log(Con_H, 4, code) && lock.Commit();
    });
    if (!saved)
        return false;
    // The name is passed back as typed, untrimmed; the id as stored; and Code_G returns to 0.
    Name_G = TxT_Text(1);
    Saved_ID = id;
    Code_G = 0;
    IS_Save_Code = true;
    return true;
}
