/*
 * Supplies the registers' shared helpers. An event filter turns a plain Enter into a step of the
 * form. A digit validator has a limit that can be moved in place. The save of one register row
 * runs inside Form_Base::Save_Record under a code lock.
 */
#include "boxes/boxform.h"
#include "core/codelock.h"
#include "core/database.h"
#include "core/msgbox.h"
#include "core/textfold.h"
#include "ui/form.h"
#include "ui/keys.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Parented to the watched widget, so Qt deletes it with that widget.
class Enter_Step : public QObject
{
public:
    Enter_Step(QObject *parent, std::function<void()> step) : QObject(parent), step_(std::move(step)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // The keypad's Enter carries KeypadModifier, which is masked out so both Enter keys pass;
        // with Shift, Ctrl or Alt held the key goes through to the box.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        step_();
        // Returning true swallows the key, so the box never sees it.
        return true;
    }

private:
    std::function<void()> step_;
};

} // namespace

void Enter_Run(QWidget *from, std::function<void()> step)
{
    // A null widget or an empty step installs nothing.
    if (from && step)
        from->installEventFilter(new Enter_Step(from, std::move(step)));
}

QValidator::State Range_Validator::validate(QString &input, int &) const
{
    const QString t = Ascii_Digits(input);
    if (!Is_Digits(t))
        return Invalid;
    bool ok = true;
    // An empty text skips the range check. A value too long for qlonglong fails toLongLong and is
    // refused like one above max_; with max 999, "1234" is refused.
    if (!t.isEmpty() && (t.toLongLong(&ok) > max_ || !ok))
        return Invalid;
    // The input is replaced by its converted digits only once it is accepted.
    input = t;
    return Acceptable;
}

void Limit_Value(QLineEdit *box, qlonglong max)
{
    if (!box)
        return;
    // An existing Range_Validator only has its limit moved; any other validator is replaced by a
    // new one parented to the box.
    if (auto *v = dynamic_cast<Range_Validator *>(const_cast<QValidator *>(box->validator()))) {
        v->Set_Max(max);
        return;
    }
    box->setValidator(new Range_Validator(max, box));
}

QString Register_Row_Sql(const QString &table, const QString &column)
{
    return QStringLiteral("Select * from ") + table + QStringLiteral(" Where ") + column + QStringLiteral(" = ?");
}

bool Register_Save(Form_Base *form, DbConn &c, const QString &table, const QString &column, qlonglong current,
                   qlonglong typed, bool writeCode, const std::function<void(Recordset &)> &fill)
{
    return form->Save_Record(c, [&] {
        // The lock is taken inside the callback, so each run of the save takes it afresh.
        Code_Lock lock(c, table, column);
        if (!lock.Held())
            return false;
        // A typed code equal to current is not checked, since that code is the row's own.
        if (writeCode && typed != current && lock.Taken(typed, column, current)) {
            lock.Rollback();
            Mdl_MsgBox(Msg_Code_Taken, 0);
            return false;
        }
        if (!form->Version_Hold([&lock] { lock.Rollback(); }))
            return false;
        const QString sql = Register_Row_Sql(table, column);
        Recordset rs;
        if (!MDL_Open_Recordset(rs, c, sql, 1, {current}))
            return false;
        // When no row has current (a new row, current 0), one is added for fill to set.
        if (rs.EOF_())
            rs.AddNew();
        fill(rs);
        if (writeCode)
            rs.setField(column, typed);
        if (!MDL_Update_Recordset(rs, 0) || !form->Save_Log(c, 4, current))
            return false;
        // The version is keyed by the code the row now has: typed when the code was written,
        // otherwise current.
        form->Version_Written(c, sql, {writeCode ? typed : current});
        return lock.Commit();
    });
}
