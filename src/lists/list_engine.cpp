#include "lists/list_engine.h"
#include <algorithm>
#include "controls/zgrid.h"
#include "controls/gridmodel.h"
#include "core/busy.h"
#include "core/database.h"
#include "core/pqlink.h"
#include "core/session.h"
#include "core/textfold.h"
#include "ui/mdlmsh.h"
#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <charconv>
#include <cmath>
#include <libpq-fe.h>

// --- the definitions ----------------------------------------------------------------

static QHash<long, List_Def> &registered()
{
    static QHash<long, List_Def> defs;
    return defs;
}

const List_Def *Find_List_Def(long noeForm)
{
    const auto it = registered().constFind(noeForm);
    if (it != registered().constEnd())
        return &*it;
    for (const List_Def &d : List_Defs_Boxes())
        if (d.kind == noeForm)
            return &d;
    return nullptr;
}

QVector<const List_Def *> List_Defs()
{
    QVector<const List_Def *> out;
    for (const List_Def &d : List_Defs_Boxes())
        if (!registered().contains(d.kind))
            out << &d;
    for (const List_Def &d : registered())
        out << &d;
    return out;
}

void Register_List_Defs(const QVector<List_Def> &defs)
{
    for (const List_Def &d : defs)
        registered().insert(d.kind, d);
}

// --- searching ------------------------------------------------------------------------

QString Search_Fold_Text(const QString &text)
{
    return Fold_YK(text);
}

QString Search_Fold_Sql(const QString &expr)
{
    return QStringLiteral("fold_yk(%1)").arg(expr);
}

// A number written into SQL: whole numbers in plain digits, a negative one
// in brackets so that it cannot join the "=" before it.
static QString sqlNumber(double v)
{
    if (!std::isfinite(v))
        v = 0;
    QString text;
    if (v == std::floor(v) && std::fabs(v) < 9e15)
        text = QString::number(qint64(v));
    else
        text = QString::number(v, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return v < 0 ? QStringLiteral("(%1)").arg(text) : text;
}

Sql_Cond Quick_Search_Condition(const ZSH_Fild &field, const QString &typed)
{
    Sql_Cond c;
    if (typed.trimmed().isEmpty() || field.Fild.isEmpty())
        return c;
    if (field.Is_Num) {
        c.text = QStringLiteral(" AND ") + field.Fild + QStringLiteral(" =") + sqlNumber(Code_Value(typed));
        return c;
    }
    QString pattern = Search_Fold_Text(typed);
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    pattern.replace(QLatin1Char('%'), QLatin1String("\\%"));
    pattern.replace(QLatin1Char('_'), QLatin1String("\\_"));
    c.text = QStringLiteral(" AND ") + Search_Fold_Sql(QStringLiteral("CAST(%1 AS text)").arg(field.Fild))
             + QStringLiteral(" LIKE ?");
    c.binds << QVariant(QLatin1Char('%') + pattern + QLatin1Char('%'));
    return c;
}

QString List_Query(const List_Def &def, bool archived, long top, const QString &filter)
{
    return List_Query(def, archived, top, filter, false);
}

QString List_Query(const List_Def &def, bool archived, long top, const QString &filter, bool pick)
{
    QString sql = pick && !def.pickSql.isEmpty() ? def.pickSql : def.sql;
    sql.replace(QLatin1String("{state}"), archived ? QStringLiteral("<> 1") : QStringLiteral("=1 "));
    sql.replace(QLatin1String("{limit}"), def.limited ? QStringLiteral(" LIMIT ") + QString::number(std::max(top, 0L))
                                                      : QString());
    // the filter last: its own text is never scanned for marks
    sql.replace(QLatin1String("{filter}"), filter);
    return sql;
}

ZSH_Fild_List List_Search_Fields(const List_Def &def)
{
    ZSH_Fild_List out;
    for (const List_Search_Def &s : def.search) {
        QString caption = s.caption;
        if (s.captionSetting) {
            caption = s.captionSetting->trimmed();
            if (caption.isEmpty() && !s.keepBlank)
                continue;
        }
        out.resize(out.size() + 1);
        Mdl_Set_Fild(out.last(), s.fild, caption, s.isNum);
    }
    return out;
}

// --- the grid ---------------------------------------------------------------------------

QString List_Amount_Text(double value)
{
    if (!std::isfinite(value))
        return QString();
    const qint64 whole = qint64(std::llround(value));
    QString digits = QString::number(whole < 0 ? -whole : whole);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

static QString cellText(const QVariant &v, bool amount)
{
    if (v.isNull() || !v.isValid())
        return QString();
    const int type = v.typeId();
    const bool number = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                        || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong
                        || type == QMetaType::Short || type == QMetaType::UShort;
    if (amount) {
        bool ok = number;
        const double d = number ? v.toDouble() : v.toString().toDouble(&ok);
        return ok ? List_Amount_Text(d) : v.toString();
    }
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 9e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

// The digits of a whole number into `out` (grouped by "," for an amount);
// their count.
static int wholeText(qint64 v, bool grouped, char *out)
{
    char digits[24];
    int n = 0;
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        if (grouped && n > 0 && n % 4 == 3)
            digits[n++] = ',';
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    int length = 0;
    if (v < 0)
        out[length++] = '-';
    while (n)
        out[length++] = digits[--n];
    return length;
}

// A value appended to the row being built, as cellText writes it, without
// a text object for the numbers and texts that make most cells.
static void addCell(GridRows &rows, const QVariant &v, bool amount)
{
    char buf[32];
    const int type = v.typeId();
    if (type == QMetaType::QString) {
        rows.AddCell(*static_cast<const QString *>(v.constData()));
        return;
    }
    if (!v.isNull()) {
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short || type == QMetaType::UShort
            || type == QMetaType::UInt) {
            rows.AddCellLatin1(buf, wholeText(v.toLongLong(), amount, buf));
            return;
        }
        if (type == QMetaType::Double) {
            const double d = v.toDouble();
            if (amount && std::isfinite(d) && std::fabs(d) < 9e15) {
                rows.AddCellLatin1(buf, wholeText(std::llround(d), true, buf));
                return;
            }
            if (!amount && d == std::floor(d) && std::fabs(d) < 9e15) {
                rows.AddCellLatin1(buf, wholeText(qint64(d), false, buf));
                return;
            }
        }
    }
    rows.AddCell(cellText(v, amount));
}

// The row's number 1..n as its cell.
static void addRowNumber(GridRows &rows)
{
    char buf[24];
    rows.AddCellLatin1(buf, wholeText(rows.Count() + 1, false, buf));
}

// The row ended; on a very large page the windows keep painting meanwhile
// (no input is taken, so nothing can start a second fill).
static void endRow(GridRows &rows)
{
    rows.EndRow();
    if (rows.Count() % 50000 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- reading straight from the server ---------------------------------------------

namespace {

// How a column's values become cells: as the access layer's values would
// (numbers as numbers, truth values as "true"/"false", any other text as
// it comes); dates, times and bytes are left to the access layer.
enum class Pq_Kind { Text, Whole, Real, Truth, Other };

Pq_Kind pqKind(Oid type)
{
    switch (type) {
    case 20: case 21: case 23:           // int8, int2, int4
    case 24: case 26: case 28: case 29:  // regproc, oid, xid, cid
        return Pq_Kind::Whole;
    case 700: case 701: case 1700:       // float4, float8, numeric
        return Pq_Kind::Real;
    case 16:                             // bool
        return Pq_Kind::Truth;
    case 17: case 1082: case 1083: case 1114: case 1184: case 1266: // bytea, dates and times
        return Pq_Kind::Other;
    default:
        return Pq_Kind::Text;
    }
}

// One value of the server's text form appended as addCell appends the
// access layer's value of it.
void addPqCell(GridRows &rows, const char *text, int length, Pq_Kind kind, bool amount)
{
    char buf[32];
    switch (kind) {
    case Pq_Kind::Text:
        rows.AddCellUtf8(text, length);
        return;
    case Pq_Kind::Whole: {
        qint64 v = 0;
        const auto [end, ec] = std::from_chars(text, text + length, v);
        if (ec == std::errc() && end == text + length) {
            rows.AddCellLatin1(buf, wholeText(v, amount, buf));
            return;
        }
        break;
    }
    case Pq_Kind::Real: {
        double d = 0;
        const auto [end, ec] = std::from_chars(text, text + length, d);
        if (ec == std::errc() && end == text + length) {
            addCell(rows, QVariant(d), amount);
            return;
        }
        // "NaN", "Infinity" and the like as the access layer reads them
        bool ok = false;
        d = QByteArray(text, length).toDouble(&ok);
        if (!ok && qstricmp(QByteArray(text, length).constData(), "Infinity") == 0)
            d = qInf(), ok = true;
        else if (!ok && qstricmp(QByteArray(text, length).constData(), "-Infinity") == 0)
            d = -qInf(), ok = true;
        addCell(rows, ok ? QVariant(d) : QVariant(), amount);
        return;
    }
    case Pq_Kind::Truth:
        rows.AddCell(length > 0 && text[0] == 't' ? u"true" : u"false");
        return;
    case Pq_Kind::Other:
        break;
    }
    rows.AddCell(cellText(QVariant(QString::fromUtf8(text, length)), amount));
}

// The statement's "?" marks as the server's "$1", "$2", ... (marks inside
// quotes stay, as the access layer leaves them); empty when the marks and
// the values do not pair up.
QByteArray pqNumbered(const QString &sql, int binds)
{
    QString out;
    out.reserve(sql.size() + 8);
    bool quoted = false;
    int n = 0;
    for (const QChar ch : sql) {
        if (ch == u'?' && !quoted) {
            out += u'$' + QString::number(++n);
        } else {
            if (ch == u'\'')
                quoted = !quoted;
            out += ch;
        }
    }
    return n == binds ? out.toUtf8() : QByteArray();
}

// A bound value in the server's text form, as the access layer binds it;
// false for a kind of value left to the access layer.
bool pqValue(const QVariant &v, QByteArray *text, bool *null)
{
    *null = v.isNull() || !v.isValid();
    if (*null)
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
        *text = v.toString().toUtf8();
        return true;
    case QMetaType::Bool:
        *text = v.toBool() ? "TRUE" : "FALSE";
        return true;
    default:
        return false;
    }
}

enum class Pq_Read { Untried, Read, Failed };

// Drops what the server still sends for the statement on `link`.
void pqDrain(PGconn *link, bool cancel)
{
    if (cancel) {
        if (PGcancel *c = PQgetCancel(link)) {
            char err[256];
            PQcancel(c, err, int(sizeof err));
            PQfreeCancel(c);
        }
    }
    while (PGresult *r = PQgetResult(link))
        PQclear(r);
}

} // namespace

// The rows of a statement read straight from the server, a row at a time,
// each value written into the grid's rows from the server's own text with
// no value object between: Read, or Failed when the server refused the
// statement or the link broke (nothing kept), or Untried when the link is
// busy or the statement needs the access layer (its values or columns).
static Pq_Read readRowsPq(DbConn &conn, const QString &sql, const QVariantList &binds, const List_Fill_Def &fill,
                          bool numberRows, QStringList *headers, GridRows *rows)
{
    PGconn *link = Db_Pq_Link(conn);
    if (!link || PQstatus(link) != CONNECTION_OK || PQtransactionStatus(link) == PQTRANS_ACTIVE)
        return Pq_Read::Untried;
    bool sent;
    if (binds.isEmpty()) {
        sent = PQsendQuery(link, sql.toUtf8().constData());
    } else {
        const QByteArray numbered = pqNumbered(sql, int(binds.size()));
        if (numbered.isEmpty())
            return Pq_Read::Untried;
        QList<QByteArray> texts(binds.size());
        std::vector<const char *> values(size_t(binds.size()));
        for (int i = 0; i < binds.size(); ++i) {
            bool null = false;
            if (!pqValue(binds[i], &texts[i], &null))
                return Pq_Read::Untried;
            values[size_t(i)] = null ? nullptr : texts[i].constData();
        }
        // the values' types left to the server, as it infers them for the
        // access layer's prepared statements
        sent = PQsendQueryParams(link, numbered.constData(), int(binds.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0);
    }
    if (!sent)
        return Pq_Read::Untried;
    if (!PQsetSingleRowMode(link)) {
        pqDrain(link, true);
        return Pq_Read::Untried;
    }
    auto amount = [&](int c) { return c == fill.blue || c == fill.red; };
    std::vector<Pq_Kind> kinds;
    int n = -1;
    bool failed = false, other = false;
    while (PGresult *r = PQgetResult(link)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            // a refusal, a broken link or not a query: the access layer runs it and says why
            failed = true;
            PQclear(r);
            break;
        }
        if (n < 0) {
            n = PQnfields(r);
            for (int c = 0; c < n; ++c) {
                kinds.push_back(pqKind(PQftype(r, c)));
                other = other || kinds.back() == Pq_Kind::Other;
                *headers << QString::fromUtf8(PQfname(r, c));
            }
            if (other) {
                PQclear(r);
                break;
            }
        }
        if (status == PGRES_SINGLE_TUPLE) {
            for (int c = 0; c < n; ++c) {
                if (numberRows && c == n - 1) {
                    addRowNumber(*rows);
                } else if (PQgetisnull(r, 0, c)) {
                    rows->AddCell(QStringView());
                } else {
                    addPqCell(*rows, PQgetvalue(r, 0, c), PQgetlength(r, 0, c), kinds[size_t(c)], amount(c));
                }
            }
            endRow(*rows);
        }
        PQclear(r);
    }
    if (failed || other) {
        pqDrain(link, other);
        headers->clear();
        rows->Clear();
        return other ? Pq_Read::Untried : Pq_Read::Failed;
    }
    return n < 0 ? Pq_Read::Failed : Pq_Read::Read;
}

// The rows of a statement as grid texts, each put straight into the grid's
// compact rows as it comes (the last column numbered 1..n when asked): read
// from the server as it answers; otherwise through the access layer, which
// reconnects a lost link, runs it again and reports what still fails.
static bool readRows(DbConn &conn, const QString &sql, const QVariantList &binds, const List_Fill_Def &fill,
                     bool numberRows, QStringList *headers, GridRows *rows)
{
    auto amount = [&](int c) { return c == fill.blue || c == fill.red; };
    auto rowNumber = [&](int c, int n) {
        if (!numberRows || c != n - 1)
            return false;
        addRowNumber(*rows);
        return true;
    };
    {
        Busy_Pointer busy;
        const Pq_Read direct = readRowsPq(conn, sql, binds, fill, numberRows, headers, rows);
        if (direct == Pq_Read::Read)
            return true;
        QSqlQuery q(conn.db());
        q.setForwardOnly(true);
        // refused on the direct link: the access layer below runs it and says why
        bool ok = direct == Pq_Read::Untried && conn.isOpen();
        if (ok && binds.isEmpty()) {
            ok = q.exec(sql);
        } else if (ok) {
            ok = q.prepare(sql);
            for (const QVariant &v : binds)
                q.addBindValue(v);
            ok = ok && q.exec();
        }
        if (ok && q.isSelect()) {
            const QSqlRecord rec = q.record();
            const int n = rec.count();
            for (int c = 0; c < n; ++c)
                *headers << rec.fieldName(c);
            while (q.next()) {
                for (int c = 0; c < n; ++c)
                    if (!rowNumber(c, n))
                        addCell(*rows, q.value(c), amount(c));
                endRow(*rows);
            }
            return true;
        }
    }
    Recordset rs;
    if (!MDL_Open_Recordset(rs, conn, sql, 0, binds))
        return false;
    const int n = rs.FieldCount();
    for (int c = 0; c < n; ++c)
        *headers << rs.FieldName(c);
    rows->Reserve(rs.RecordCount());
    for (; !rs.EOF_(); rs.MoveNext()) {
        for (int c = 0; c < n; ++c)
            if (!rowNumber(c, n))
                addCell(*rows, rs.Fields(c), amount(c));
        rows->EndRow();
    }
    return true;
}

bool List_Grid_Fill(zGrid *grid, DbConn &conn, const QString &sql, const QVariantList &binds,
                    const List_Fill_Def &fill, bool numberRows)
{
    GridTableModel *t = grid->Table();
    // The rows shown are let go before the new ones are read: a page of
    // millions of rows is never held twice.
    if (grid->Rows() > 1)
        grid->LoadRows({});
    QStringList headers;
    GridRows rows;
    if (!readRows(conn, sql, binds, fill, numberRows, &headers, &rows)) {
        // no stale rows that look like the new result
        grid->LoadRows({});
        return false;
    }
    const int n = int(headers.size());
    grid->SetRedraw(false);
    grid->ClearGrouping();
    grid->SetCols(n);
    for (int c = 0; c < n; ++c)
        t->SetText(0, c, headers[c] == QLatin1String("?column?") ? QString() : headers[c]);
    t->LoadRows(std::move(rows));

    // the fill's looks: tint, money columns, digits font, grey last column
    const QFont traffic(QStringLiteral("H_Traffic"), grid->font().pointSize());
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, fill.tint ? Grid_Tint : grid->style()->standardPalette().color(QPalette::Base));
    grid->setPalette(pal);
    for (int c = 0; c < n; ++c) {
        t->SetColForeColor(c, QColor());
        t->SetColBackColor(c, QColor());
        t->SetColFont(c, grid->font());
        // Persian texts and the numbers among them read from the right edge
        t->SetColAlignment(c, Qt::AlignVCenter | Qt::AlignRight);
    }
    auto money = [&](int c, const QColor &colour) {
        if (c < 0 || c >= n)
            return;
        t->SetColForeColor(c, colour);
        t->SetColFont(c, traffic);
    };
    money(fill.blue, Grid_Blue);
    money(fill.red, Grid_Red);
    if (fill.blue >= 0 && fill.blue == fill.red && fill.blue < n)
        t->SetColForeColor(fill.blue, Grid_Dark_Red);
    for (int i = 1; i <= fill.trailing && n - i >= 0; ++i)
        t->SetColFont(n - i, traffic);
    if (fill.markLast && n > 0)
        t->SetColBackColor(n - 1, Grid_Grey);
    grid->SetRedraw(true);
    return true;
}

void List_Lay_Columns(zGrid *grid, const List_Def &def, int gridWidth)
{
    GridTableModel *t = grid->Table();
    const int n = grid->Cols();
    const double width = gridWidth;
    // fonts as the fill left them, for the columns that copy another's
    QVector<QFont> filled(n);
    for (int c = 0; c < n; ++c)
        filled[c] = t->ColumnAt(c).hasFont ? t->ColumnAt(c).font : grid->font();
    for (int c = 0; c < n && c < def.columns.size(); ++c) {
        const List_Col_Def &d = def.columns[c];
        // A share of the grid's width, never less than the column's heading needs.
        const int share = int(d.width * width);
        grid->SetColWidth(c, share > 0 ? std::max(share, grid->HeadingWidth(c)) : share);
        QFont f = filled[c];
        if (d.fontOf != -1) {
            const int other = d.fontOf == List_Last_Col ? n - 1 : d.fontOf;
            if (other >= 0 && other < n)
                f = filled[other];
        }
        if (!d.family.isEmpty())
            f.setFamily(d.family);
        if (d.size > 0)
            f.setPointSize(d.size);
        if (d.bold)
            f.setBold(true);
        grid->SetColFont(c, f);
    }
    if (n > 0)
        grid->SetColVisible(0, false);
    // Columns widened for their headings can make the shares more than the
    // grid holds, which pushes the last column partly out of view: the
    // excess comes off the columns with room beyond their headings, the
    // roomiest first.
    int total = 0;
    QVector<int> cols;
    for (int c = 1; c < n && c < def.columns.size(); ++c)
        if (def.columns[c].width > 0) {
            total += int(grid->ColWidth(c));
            cols << c;
        }
    int excess = total - gridWidth;
    std::sort(cols.begin(), cols.end(), [grid](int a, int b) {
        return int(grid->ColWidth(a)) - grid->HeadingWidth(a) > int(grid->ColWidth(b)) - grid->HeadingWidth(b);
    });
    for (int c : std::as_const(cols)) {
        if (excess <= 0)
            break;
        const int take = std::min(excess, int(grid->ColWidth(c)) - grid->HeadingWidth(c));
        if (take > 0) {
            grid->SetColWidth(c, int(grid->ColWidth(c)) - take);
            excess -= take;
        }
    }
}
