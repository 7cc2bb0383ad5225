/*
 * Issues and deletes pending emptying turns in bulk, and builds the printout's selection of turns.
 * Turns_Issue holds the server lock from its start to its commit or rollback, checks that the
 * collector is current, runs Turns_Issue_Sql once for all the boxes and logs each new turn in the
 * same transaction. Turns_Delete asks first, removes only rows still in state 0 and logs each one.
 * Both find the listed numbers left untouched through Missing, and name at most Named_Max of them
 * in their message.
 */
#include "boxes/turns.h"
#include "core/codelock.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

const QString Msg_Boxes_Skipped = QStringLiteral("براي اين صندوقها قبضي صادر نشد (قبض در انتظار وصول دارند يا ديگر ثبت نيستند): ");
const QString Msg_Collector_Gone = QStringLiteral("اين تحصيلدار فعال نيست؛ قبضي صادر نشد");
const QString Msg_Not_Deleted = QStringLiteral("اين قبوض ديگر در انتظار وصول نيستند و حذف نشدند: ");
// How many numbers a question or message names before it stops with "...".
constexpr int Named_Max = 30;
// More runs than this and the selection lists every number instead.
constexpr int Ranges_Max = 50;

// A PostgreSQL array literal of whole numbers, bound as one value.
QString Array_Literal(const QList<qint64> &numbers)
{
    // Example: the numbers 3 and 8 give the text {3,8}, which the statements cast to bigint[] as a
    // single parameter.
    return QLatin1Char('{') + Turns_Joined(numbers) + QLatin1Char('}');
}

QString Named(const QList<qint64> &numbers)
{
    // Example: 35 numbers show the first 30 followed by ",..."; 30 or fewer are all shown.
    if (numbers.size() <= Named_Max)
        return Turns_Joined(numbers);
    return Turns_Joined(numbers.mid(0, Named_Max)) + QStringLiteral(",...");
}

// The listed numbers that can be keys of S_Takhlie (whole, 32-bit, above 0).
QList<qint64> Turn_Keys(const QList<qint64> &turns)
{
    QList<qint64> out;
    // Numbers outside 1 to 2147483647 are dropped before binding, so they never reach the cast;
    // since Missing compares against the full list, they still come back as skipped.
    for (qint64 n : turns)
        if (n > 0 && n <= std::numeric_limits<qint32>::max())
            out << n;
    return out;
}

QList<qint64> Column_Numbers(Recordset &rs, int col)
{
    QList<qint64> out;
    // Reads from the current row to the end, so the recordset is left at EOF.
    for (; !rs.EOF_(); rs.MoveNext())
        out << rs.Fields(col).toLongLong();
    return out;
}

QList<qint64> Missing(const QList<qint64> &asked, const QList<qint64> &done)
{
    QList<qint64> sorted = done;
    // Sorting a copy of done allows a binary search for each asked number; asked keeps its order
    // and duplicates, e.g. asked {5,3,5} with done {3} gives {5,5}.
    std::sort(sorted.begin(), sorted.end());
    QList<qint64> out;
    for (qint64 n : asked)
        if (!std::binary_search(sorted.begin(), sorted.end(), n))
            out << n;
    return out;
}

} // namespace

// The NOT EXISTS test runs while the lock is held and keeps each box to one pending turn; a code
// with no S_Dorvik row gets no turn. New turns start with price 0, receipt 0, no serial and an
// empty description.
const QString Turns_Issue_Sql = QStringLiteral(
    "INSERT INTO S_Takhlie(Code_S,Price,Date_T,Code_ST,Ghabz,ID_U,ID_SH,BGN,Datetime,ID_Noe_T,Code_SS,Matn,Date_Sabt) "
    "Select S.Code_S,0,?,?,0,?,?,0,localtimestamp(0),?,Null,'',? From S_Dorvik S "
    "Where S.Code_S = ANY(CAST(? AS bigint[])) "
    "AND NOT EXISTS (Select 1 From S_Takhlie T Where T.Code_S = S.Code_S AND T.BGN = 0) "
    "RETURNING ID_S_T");

QString Turns_Joined(const QList<qint64> &numbers)
{
    QStringList out;
    out.reserve(numbers.size());
    for (qint64 n : numbers)
        out << QString::number(n);
    return out.join(QLatin1Char(','));
}

Turns_Issued Turns_Issue(const QList<qint64> &boxes, const Turn_Batch &batch, const QString &caption)
{
    Turns_Issued out;
    // An empty list returns ran false without taking the lock or touching the database.
    if (boxes.isEmpty())
        return out;
    // One issuer at a time from here to the commit: the statement below then
    // sees every pending turn another workstation has issued.
    Code_Lock lock(Con_H, QStringLiteral("S_Takhlie"), QStringLiteral("BGN"));
    // Without the lock nothing is issued and ran stays false.
    if (!lock.Held())
        return out;
    const QVariant collector =
        MDL_Find_Data(Con_H, QStringLiteral("Select BGN From S_Tahsildar Where Code_ST = ?"), {batch.collector});
    // A missing, null or non-1 collector state refuses the whole batch; the rollback ends the
    // transaction, and with it the lock, before the message is shown.
    if (Is_Empty(collector) || collector.isNull() || collector.toInt() != 1) {
        lock.Rollback();
        Mdl_MsgBox(Msg_Collector_Gone, 1, caption);
        return out;
    }
    Recordset rs;
    // A failed statement returns ran false with nothing committed.
    if (!MDL_Open_Recordset(
            rs, Con_H, Turns_Issue_Sql, 0,
            {batch.date, batch.collector, qlonglong(Code_U_Active), qlonglong(ID_SH), batch.type, batch.date,
             Array_Literal(boxes)}))
        return out;
    QList<qint64> turns = Column_Numbers(rs, 0);
    // Sorted so that the returned turns and their log rows come in ascending order.
    std::sort(turns.begin(), turns.end());
    if (!turns.isEmpty()) {
        // A failed log or commit returns ran false with an empty skipped list.
        if (!Mdl_User_Opr_Log_Rows(Con_H, 4, turns, caption) || !lock.Commit())
            return out;
        // the boxes that got a turn, read after the commit for the message
        Recordset got;
        // Skipped boxes are looked up only when fewer turns than boxes came back. Example: boxes
        // {4,7,9} and two turns whose rows carry 4 and 9 give skipped {7}. If this read fails,
        // skipped stays empty.
        if (turns.size() < boxes.size()
            && MDL_Open_Recordset(got, Con_H,
                                  QStringLiteral("Select Code_S From S_Takhlie Where ID_S_T = ANY(CAST(? AS bigint[]))"),
                                  0, {Array_Literal(turns)}))
            out.skipped = Missing(boxes, Column_Numbers(got, 0));
    } else {
        // No box got a turn: the lock is released and every listed box counts as skipped.
        lock.Rollback();
        out.skipped = Missing(boxes, {});
    }
    out.ran = true;
    out.turns = turns;
    if (!out.skipped.isEmpty())
        Mdl_MsgBox(Msg_Boxes_Skipped + Named(out.skipped), 0, caption);
    return out;
}

QString Turns_Delete_Question(const QList<qint64> &turns)
{
    return QStringLiteral("آيا مايل به حذف تخليه شماره ") + Named(turns) + QStringLiteral(" هستيد؟");
}

Turns_Deleted Turns_Delete(const QList<qint64> &turns, const QString &caption)
{
    Turns_Deleted out;
    // An empty list, or a user without the delete right, returns ran false before any question is
    // asked.
    if (turns.isEmpty() || !Mdl_User_Delete())
        return out;
    // Any answer but 6 declines, and ran stays false.
    if (Mdl_MsgBox(Turns_Delete_Question(turns), 3, QStringLiteral("حذف")) != 6)
        return out;
    const QList<qint64> keys = Turn_Keys(turns);
    // When none of the numbers can be a key, no statement runs; ran is still true and every listed
    // number is skipped.
    if (!keys.isEmpty()) {
        Transaction_Guard tx(Con_H);
        if (!tx.ok())
            return out;
        Recordset rs;
        // BGN = 0 leaves turns that have left the pending state in place, and RETURNING yields
        // only the rows actually removed.
        if (!MDL_Open_Recordset(rs, Con_H,
                                QStringLiteral("Delete from S_Takhlie Where BGN = 0 AND ID_S_T = ANY(CAST(? AS bigint[])) "
                                               "RETURNING ID_S_T"),
                                0, {Array_Literal(keys)}))
            return out;
        out.deleted = Column_Numbers(rs, 0);
        std::sort(out.deleted.begin(), out.deleted.end());
        // A failed log or commit returns an empty result, dropping the deleted list gathered
        // above.
        if (!Mdl_User_Opr_Log_Rows(Con_H, 3, out.deleted, caption) || !tx.Commit())
            return Turns_Deleted{};
    }
    out.ran = true;
    out.skipped = Missing(turns, out.deleted);
    if (!out.skipped.isEmpty())
        Mdl_MsgBox(Msg_Not_Deleted + Named(out.skipped), 0, caption);
    return out;
}

QString Turns_Selection(QList<qint64> turns)
{
    // Sorting and removing duplicates lets runs be found by comparing neighbours.
    std::sort(turns.begin(), turns.end());
    turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
    const QString field = QStringLiteral("{S_Takhlie.ID_S_T}");
    QStringList ranges;
    QList<qint64> singles;
    for (qsizetype i = 0; i < turns.size();) {
        qsizetype j = i;
        while (j + 1 < turns.size() && turns[j + 1] == turns[j] + 1)
            ++j;
        // Only runs of three or more become ranges: {1,2,3,7,8} gives the range 1 To 3 plus the
        // singles 7 and 8.
        if (j - i >= 2)
            ranges << field + QStringLiteral(" in ") + QString::number(turns[i]) + QStringLiteral(" To ")
                          + QString::number(turns[j]);
        else
            for (qsizetype k = i; k <= j; ++k)
                singles << turns[k];
        i = j + 1;
    }
    // Beyond Ranges_Max ranges, every number goes into the bracketed list instead.
    if (ranges.size() > Ranges_Max) {
        ranges.clear();
        singles = turns;
    }
    QStringList pieces = ranges;
    // An empty input still adds an empty bracketed list, so the parentheses never stay empty.
    // Example: {1,2,3,7} gives {S_Takhlie.BGN}= 0 AND ({S_Takhlie.ID_S_T} in 1 To 3 Or
    // {S_Takhlie.ID_S_T} in [7]).
    if (!singles.isEmpty() || pieces.isEmpty())
        pieces << field + QStringLiteral(" in [") + Turns_Joined(singles) + QLatin1Char(']');
    return QStringLiteral("{S_Takhlie.BGN}= 0 AND (") + pieces.join(QStringLiteral(" Or ")) + QLatin1Char(')');
}
