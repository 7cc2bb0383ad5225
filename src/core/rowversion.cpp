#include "core/rowversion.h"

const QString Msg_Row_Changed_Reload =
    QStringLiteral("اين اطلاعات پس از خواندن، در ايستگاه ديگري تغيير كرده است؛ آيا مايل به خواندن دوباره آن هستيد؟");
const QString Msg_Row_Deleted =
    QStringLiteral("اين اطلاعات پس از خواندن، در ايستگاه ديگري حذف شده است؛ چيزي ذخيره نشد");

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

bool sameRows(const QVector<QVector<QVariant>> &a, const QVector<QVector<QVariant>> &b)
{
    if (a.size() != b.size())
        return false;
    for (int r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (int i = 0; i < a[r].size(); ++i)
            if (!sameValue(a[r][i], b[r][i]))
                return false;
    }
    return true;
}

} // namespace

void Row_Version::Take(DbConn &c, const QString &sql, const QVariantList &binds, const Recordset &rs)
{
    parts_.append({&c, sql, binds, rs.Rows()});
}

bool Row_Version::Read(DbConn &c, const QString &sql, const QVariantList &binds)
{
    Recordset rs;
    if (!MDL_Open_Recordset(rs, c, sql, 0, binds))
        return false;
    parts_.append({&c, sql, binds, rs.TakeRows()});
    return true;
}

Row_Version::State Row_Version::Check() const
{
    State state = State::Same;
    for (int i = 0; i < parts_.size(); ++i) {
        const Part &p = parts_[i];
        Recordset rs;
        if (!MDL_Open_Recordset(rs, *p.conn, p.sql + QStringLiteral(" FOR UPDATE"), 0, p.binds))
            return State::Failed;
        const QVector<QVector<QVariant>> &now = rs.Rows();
        if (i == 0 && !p.rows.isEmpty() && now.isEmpty())
            return State::Deleted;
        if (!sameRows(p.rows, now))
            state = State::Changed;
    }
    return state;
}

bool Row_Version::Renew(const QVariantList &binds)
{
    QList<Part> next = parts_;
    for (Part &p : next) {
        if (!binds.isEmpty())
            p.binds = binds;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, *p.conn, p.sql, 0, p.binds))
            return false;
        p.rows = rs.TakeRows();
    }
    parts_ = next;
    return true;
}
