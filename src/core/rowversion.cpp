/*
 * Detects whether rows read for an editor were changed or deleted by another station before a
 * save. For each read query, Row_Version keeps the connection, the SQL, the binds, the rows and
 * the column names; the first part added is the main row. Check reruns every query with FOR UPDATE
 * and compares the results. Keep and Writes let the main row's columns that the save leaves alone
 * be ignored, and Renew rereads all parts after a save. The two messages are Persian texts for the
 * changed and deleted cases.
 */
#include "core/rowversion.h"

const QString Msg_Row_Changed_Reload =
    QStringLiteral("اين اطلاعات پس از خواندن، در ايستگاه ديگري تغيير كرده است؛ آيا مايل به خواندن دوباره آن هستيد؟");
const QString Msg_Row_Deleted =
    QStringLiteral("اين اطلاعات پس از خواندن، در ايستگاه ديگري حذف شده است؛ چيزي ذخيره نشد");

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    // A null value equals only another null; otherwise QVariant equality decides.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

// `skip`: the columns left out (none when it is empty).
bool sameRows(const QVector<QVector<QVariant>> &a, const QVector<QVector<QVariant>> &b, const QVector<bool> &skip = {})
{
    if (a.size() != b.size())
        return false;
    for (int r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (int i = 0; i < a[r].size(); ++i)
            if (!skip.value(i) && !sameValue(a[r][i], b[r][i]))
                return false;
    }
    return true;
}

// Two values as an editor's box shows them: Null as empty, and an empty
// box as 0 beside a number.
bool sameShown(const QVariant &read, const QVariant &value)
{
    // Invalid and null both become empty; "5" equals "5.0", and an empty text equals "0", because
    // an empty side counts as the number 0.
    const auto text = [](const QVariant &v) { return !v.isValid() || v.isNull() ? QString() : v.toString(); };
    const QString a = text(read), b = text(value);
    if (a == b)
        return true;
    bool okA = a.isEmpty(), okB = b.isEmpty();
    const double x = a.isEmpty() ? 0 : a.toDouble(&okA);
    const double y = b.isEmpty() ? 0 : b.toDouble(&okB);
    return okA && okB && x == y;
}

QStringList columnsOf(const Recordset &rs)
{
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i)
        out << rs.FieldName(i);
    return out;
}

} // namespace

void Row_Version::Take(DbConn &c, const QString &sql, const QVariantList &binds, const Recordset &rs)
{
    // Stores rows from a recordset the caller has already opened, without rereading them.
    parts_.append({&c, sql, binds, rs.Rows(), columnsOf(rs)});
}

bool Row_Version::Read(DbConn &c, const QString &sql, const QVariantList &binds)
{
    Recordset rs;
    // A failing open adds no part and returns false.
    if (!MDL_Open_Recordset(rs, c, sql, 0, binds))
        return false;
    const QStringList columns = columnsOf(rs);
    parts_.append({&c, sql, binds, rs.TakeRows(), columns});
    return true;
}

void Row_Version::Keep(const QString &column)
{
    // Names are lowercased so later matching ignores case; a duplicate is not added again.
    if (!kept_.contains(column.toLower()))
        kept_ << column.toLower();
}

QVariant Row_Version::Value(const QString &column) const
{
    // Reads from the first row of the first part; QVariant() when nothing was read or the column
    // is absent.
    if (parts_.isEmpty() || parts_[0].rows.isEmpty())
        return QVariant();
    for (qsizetype j = 0; j < parts_[0].columns.size(); ++j)
        if (parts_[0].columns[j].compare(column, Qt::CaseInsensitive) == 0)
            return parts_[0].rows[0].value(j);
    return QVariant();
}

bool Row_Version::Writes(const QString &column, const QVariant &value)
{
    const QString c = column.toLower();
    // Each call replaces the earlier verdict for the same column.
    written_.removeAll(c);
    // Returns true, meaning the save must write the column, when the column is not kept, no row
    // was read, or the shown value differs; with 12 read and "12.0" given, it returns false.
    if (!kept_.contains(c) || parts_.isEmpty() || parts_[0].rows.isEmpty() || !sameShown(Value(column), value)) {
        written_ << c;
        return true;
    }
    return false;
}

QVector<bool> Row_Version::skipped() const
{
    QVector<bool> skip;
    if (kept_.isEmpty() || parts_.isEmpty())
        return skip;
    for (const QString &name : parts_[0].columns) {
        const QString c = name.toLower();
        // A kept column that this save does not write is skipped, so a change another station made
        // to it does not count.
        skip << (kept_.contains(c) && !written_.contains(c));
    }
    return skip;
}

Row_Version::State Row_Version::Check() const
{
    State state = State::Same;
    for (int i = 0; i < parts_.size(); ++i) {
        const Part &p = parts_[i];
        Recordset rs;
        // FOR UPDATE locks the rows for the current transaction; any failing reread stops the
        // check as Failed.
        if (!MDL_Open_Recordset(rs, *p.conn, p.sql + QStringLiteral(" FOR UPDATE"), 0, p.binds))
            return State::Failed;
        const QVector<QVector<QVariant>> &now = rs.Rows();
        // Only the first part reports Deleted, and only when it had rows that are now gone.
        if (i == 0 && !p.rows.isEmpty() && now.isEmpty())
            return State::Deleted;
        // The skip applies only to the first part; Changed does not end the loop, so a later part
        // can still fail.
        if (!sameRows(p.rows, now, i == 0 ? skipped() : QVector<bool>()))
            state = State::Changed;
    }
    return state;
}

bool Row_Version::Renew(const QVariantList &binds)
{
    // The rereads go into a copy, so a failure leaves the stored parts untouched.
    QList<Part> next = parts_;
    for (Part &p : next) {
        // Binds passed in replace the binds of every part; an empty list keeps each part's own.
        if (!binds.isEmpty())
            p.binds = binds;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, *p.conn, p.sql, 0, p.binds))
            return false;
        p.columns = columnsOf(rs);
        p.rows = rs.TakeRows();
    }
    parts_ = next;
    // The written verdicts are cleared for the next save, while the kept columns stay.
    written_.clear();
    return true;
}
