// What the registers of boxes and collectors share beyond the form
// framework: Enter running a step of the form, a digit box limited to the
// range its column holds, and the register's save of one row under its
// code lock.
#pragma once
#include <QString>
#include <QValidator>
#include <functional>

class QLineEdit;
class QWidget;
class Form_Base;
class Recordset;
struct DbConn;

// Enter (without modifiers) in `from` runs `step` instead of reaching the box.
void Enter_Run(QWidget *from, std::function<void()> step);

// A digit box's values: Persian and Arabic-Indic digits become ASCII digits;
// a text with anything else, or a value above `max`, is refused whole, so a
// paste never half-lands.
class Range_Validator : public QValidator
{
public:
    Range_Validator(qlonglong max, QObject *parent) : QValidator(parent), max_(max) {}
    State validate(QString &input, int &pos) const override;
    void Set_Max(qlonglong max) { max_ = max; }

private:
    qlonglong max_;
};
// Puts a range validator on the box (replacing one it has) with its limit.
void Limit_Value(QLineEdit *box, qlonglong max);

// The save of a register row keyed by a code the user may type over.
//   table.column   the key column (also the code lock's name)
//   current        the code the window was opened with, 0 for a new row
//   typed          the code in the code box
//   fill           puts the window's values into the row (new or found)
// The lock is held from the check to the commit: a typed code that another
// row has ("اين كد تكراري است") is refused and nothing is written; the
// window's version of the row (the row as its Row_Sql read it) is held
// against the stored row first, so a row changed or deleted by another
// workstation since is neither overwritten nor made again. The save's log
// row (kind 4, `current`) is written in the same transaction, and the
// whole runs once more when the server undoes it (Form_Base::Save_Record).
// True when the row was stored; the window's version is then the row as
// written.
bool Register_Save(Form_Base *form, DbConn &c, const QString &table, const QString &column, qlonglong current,
                   qlonglong typed, bool writeCode, const std::function<void(Recordset &)> &fill);
// The statement that reads a register's row by its code.
QString Register_Row_Sql(const QString &table, const QString &column);

inline const QString Msg_Code_Taken = QStringLiteral("اين كد تكراري است");
