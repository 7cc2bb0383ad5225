// Emptying turns in bulk: issuing pending turns (S_Takhlie rows in state
// BGN 0) for many boxes in one statement, deleting pending turns, and the
// receipt printout's selection of a set of turns.
//
// A box never holds two pending turns: every issuer takes the pending-turns
// lock of the server (an advisory lock held to the end of its transaction)
// before its statement looks for the boxes' pending turns, so two
// workstations issuing at once for the same box give it one turn.
#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

// What issuing is given besides the boxes.
struct Turn_Batch
{
    QString date;        // Date_T and Date_Sabt of the new turns
    qint64 collector = 0; // Code_ST
    int type = 0;        // ID_Noe_T
};

// What issuing did.
struct Turns_Issued
{
    bool ran = false;        // the statement ran and was committed (false: refused or failed, nothing stored)
    QList<qint64> turns;     // the new turns' numbers, ascending
    QList<qint64> skipped;   // boxes that got no turn: one pending already, or no longer registered
};

// The issue's statement: one pending turn per box of an array that has none,
// given the date, collector, user, settings key, operation type, date again
// and the boxes (an array literal); its rows are the new turns' numbers.
extern const QString Turns_Issue_Sql;

// Issues one pending turn per listed box that has none, in one statement and
// one transaction with its log entries (kind 4, one per turn, `caption` as
// the text). A collector that is no longer current refuses the whole batch
// with a message. The skipped boxes are named in a message titled `caption`.
Turns_Issued Turns_Issue(const QList<qint64> &boxes, const Turn_Batch &batch, const QString &caption);

// What a delete did.
struct Turns_Deleted
{
    bool ran = false;        // the statement ran (false: declined, refused or failed)
    QList<qint64> deleted;   // ascending
    QList<qint64> skipped;   // listed turns no longer pending (or gone)
};

// Asks whether to delete the listed turns (naming how many and which), then
// deletes those still pending, with a log entry (kind 3) per deleted turn in
// the same transaction. Needs the delete right (refused with its message).
// The skipped turns are named in a message titled `caption`.
Turns_Deleted Turns_Delete(const QList<qint64> &turns, const QString &caption);

// The delete question for these turns.
QString Turns_Delete_Question(const QList<qint64> &turns);

// The receipt printout's selection formula: the pending turns among
// exactly these numbers ("{S_Takhlie.BGN}= 0 AND ..."); runs of consecutive
// numbers are written as ranges.
QString Turns_Selection(QList<qint64> turns);

// Numbers joined by ",".
QString Turns_Joined(const QList<qint64> &numbers);
