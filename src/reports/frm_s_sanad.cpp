#include "reports/frm_s_sanad.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/storedsql.h"
#include "reports/frm_s_ssanad.h"
#include "ui/modal.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("صدور سند حسابداري");

// The custom field of the emptyings is free text: it takes part in a range
// as the number it holds, an empty text as 0, and any other text not at all.
const Filter_Row Rows[] = {
    {.index = 0, .caption = "تحصيلدار", .kind = Row_Kind::Record_Range, .clause = " And S_Takhlie.Code_ST BETWEEN ? And ?",
     .first = 0, .source = {"S_Tahsildar", "Code_ST", "Name_ST", 3}, .label = 0, .lookup = true},
    {.index = 1, .caption = "كد تخليه", .kind = Row_Kind::Number_Range, .clause = " And ID_S_T BETWEEN ? And ?",
     .first = 0, .length = 10, .label = 1},
    {.index = 2, .caption = "شماره قبض", .kind = Row_Kind::Number_Range, .clause = " And Ghabz BETWEEN ? And ?",
     .first = 2, .length = 10, .label = 2},
    {.index = 3, .caption = "تاريخ تخليه", .kind = Row_Kind::Date_Range, .clause = " And Date_T BETWEEN ? AND ?",
     .first = 0, .from = "1387/01/01", .label = 3},
    {.index = 4, .caption = "شماره قبض", .kind = Row_Kind::Number_Range,
     .clause = " And (CASE WHEN btrim(S_Takhlie.STMX1) = '' THEN 0 WHEN btrim(S_Takhlie.STMX1) ~ '^[0-9]+$' "
               "THEN CAST(btrim(S_Takhlie.STMX1) AS numeric) END) BETWEEN ? And ?",
     .first = 4, .length = 10, .label = 4},
};

// The debit half: one line per collector account, heading and date; the
// credit half: one line per date on the institution's accounts.
const char *const Builtin[] = {
    "SELECT NULL AS Code_Hz, NULL AS Code_Pr, S_Setting.Sharh_Sabt || ' ' || S_Takhlie.Date_T AS sharh, 0 AS bes, "
    "SUM(S_Takhlie.Price) AS Bed, S_Tahsildar.Code_SF, S_Tahsildar.Code_H, 50 AS Source, NULL AS Mach, NULL AS ID_SA,"
    "0 as Radif FROM  S_Takhlie INNER JOIN S_Tahsildar ON S_Takhlie.Code_ST = S_Tahsildar.Code_ST "
    "INNER JOIN S_Setting ON S_Takhlie.ID_SH = S_Setting.ID_SH",
    " GROUP BY S_Tahsildar.Code_H, S_Tahsildar.Code_SF, S_Takhlie.Date_T, S_Setting.Sharh_Sabt",
    "SELECT S_Setting.Code_Hz, S_Setting.Code_Pr, S_Setting.Sharh_Sabt || ' ' || S_Takhlie.Date_T AS sharh, "
    "SUM(S_Takhlie.Price) AS bes, 0 AS Bed, CAST(S_Setting.Code_SF AS varchar(20)) AS Code_SF, S_Setting.Code_H, "
    "50 AS Source, NULL AS Mach, NULL AS ID_SA ,0 as Radif FROM S_Takhlie INNER JOIN S_Setting "
    "ON S_Takhlie.ID_SH = S_Setting.ID_SH",
    " GROUP BY S_Takhlie.Date_T, S_Takhlie.Date_T, S_Setting.Code_H, S_Setting.Code_SF, S_Setting.Code_Pr, "
    "S_Setting.Code_Hz, S_Setting.Sharh_Sabt",
};

// The built-in lines in one pass over the emptyings: their amounts summed
// per collector, date and settings row once, then into the debit lines (per
// collector account, heading and date) and the credit lines (per date on
// the institution's accounts). These are the lines the four built-in pieces
// give, except that equal lines are all kept (the pieces' UNION would merge
// two equal debit lines of two dates when the description is empty).
const char *const One_Pass_Head =
    "WITH E AS (SELECT S_Takhlie.Code_ST, S_Takhlie.Date_T, S_Takhlie.ID_SH, SUM(S_Takhlie.Price) AS Price FROM S_Takhlie";
const char *const One_Pass_Tail =
    " GROUP BY S_Takhlie.Code_ST, S_Takhlie.Date_T, S_Takhlie.ID_SH) "
    "SELECT NULL::integer AS Code_Hz, NULL::integer AS Code_Pr, S.Sharh_Sabt || ' ' || E.Date_T AS sharh, 0::numeric AS bes, "
    "SUM(E.Price) AS Bed, C.Code_SF::varchar(20) AS Code_SF, C.Code_H::varchar(25) AS Code_H, 50 AS Source, "
    "NULL::integer AS Mach, NULL::integer AS ID_SA, 0 AS Radif "
    "FROM E INNER JOIN S_Tahsildar C ON E.Code_ST = C.Code_ST INNER JOIN S_Setting S ON E.ID_SH = S.ID_SH "
    "GROUP BY C.Code_H, C.Code_SF, E.Date_T, S.Sharh_Sabt "
    "UNION ALL "
    "SELECT S.Code_Hz, S.Code_Pr, S.Sharh_Sabt || ' ' || E.Date_T, SUM(E.Price), 0, CAST(S.Code_SF AS varchar(20)), "
    "S.Code_H, 50, NULL, NULL, 0 "
    "FROM E INNER JOIN S_Setting S ON E.ID_SH = S.ID_SH "
    "GROUP BY E.Date_T, S.Code_H, S.Code_SF, S.Code_Pr, S.Code_Hz, S.Sharh_Sabt";

// The columns of a voucher line, in the query's order, and the types the
// lines read from a site's pieces are given.
const char *const Line_Columns[][2] = {{"Code_Hz", "text"},   {"Code_Pr", "text"}, {"sharh", "text"},   {"bes", "numeric"},
                                       {"Bed", "numeric"},    {"Code_SF", "text"}, {"Code_H", "text"},  {"Source", "integer"},
                                       {"Mach", "text"},      {"ID_SA", "text"},   {"Radif", "integer"}};

// The names of a voucher line's columns, in order; with their types when asked.
QStringList lineColumns(bool typed = false)
{
    QStringList out;
    for (const auto &c : Line_Columns)
        out << (typed ? QString::fromLatin1(c[0]) + QLatin1Char(' ') + QString::fromLatin1(c[1]) : QString::fromLatin1(c[0]));
    return out;
}

// What makes a voucher of fewer lines.
QString Msg_Narrow()
{
    return QStringLiteral("؛ سند را براي بازه كوچكتري از تاريخ تخليه صادر كنيد");
}

// The site's pieces cannot be read: the role they are read under is not
// ready (`problem` says what the administrator must do).
QString Msg_Reader(const QString &numbers, const QString &problem)
{
    return QStringLiteral("قطعه شماره %1 سند حسابداري (S_Costume_MSH) اجرا نشد:\n").arg(numbers) + problem;
}

QString Msg_Piece(const QString &number)
{
    return QStringLiteral("قطعه شماره %1 سند حسابداري (S_Costume_MSH) پذيرفته نشد: هر قطعه بايد يك عبارت باشد و فقط "
                          "اطلاعات را بخواند")
        .arg(number);
}

// The server's refusals that mean a piece is not one statement that reads
// the edition's tables: a second statement or broken text, a right the
// reading role lacks (a refused function too), a write in the read-only
// read, a table that is not the edition's.
bool Not_A_Reading(const QSqlError &err)
{
    static const QStringList states{QStringLiteral("42601"), QStringLiteral("42501"), QStringLiteral("25006"),
                                    QStringLiteral("42P01"), QStringLiteral("3F000")};
    return states.contains(err.nativeErrorCode());
}

// The pieces were refused when read: over the read's time or size limit
// (said in plain words, with what narrows the voucher), not one statement
// that reads (said so), else in the server's words what is wrong with them.
QString Msg_Refused(const QString &numbers, const QSqlError &err)
{
    const Stored_Sql::Refusal why = Stored_Sql::Refusal_Of(err);
    if (why == Stored_Sql::Refusal::Other && Not_A_Reading(err))
        return Msg_Piece(numbers) + QLatin1Char('\n') + err.databaseText();
    return QStringLiteral("قطعه شماره %1 سند حسابداري (S_Costume_MSH) پذيرفته نشد: ").arg(numbers) + err.databaseText()
           + (why == Stored_Sql::Refusal::Too_Large ? Msg_Narrow() : QString());
}

} // namespace

Frm_S_Sanad::Frm_S_Sanad(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_Sanad"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    panel_ = new Filter_Panel(this, Rows, {{0, 1, 2, 3, 4}});
    auto *top = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    box->setLayout(panel_->Columns().value(0));
    top->addWidget(box);
    Button_Row({"cmdSelect", Row_Gap, "cmdExit"}, top);

    QPushButton *select = Button(QStringLiteral("cmdSelect"));
    panel_->Set_Chain_End(select, select);
    // The fifth row is the emptyings' custom field, under its own caption.
    panel_->Set_Caption(4, STMX1);
    Form_Load_Common();
}

Frm_S_Sanad::~Frm_S_Sanad()
{
    // errors reported later must not name a window that is gone
    if (Form_Active == this)
        Form_Active = nullptr;
}

QString Frm_S_Sanad::View_Name()
{
    return QStringLiteral("V_tmp_sanad") + QString::number(ID_Sys);
}

QString Frm_S_Sanad::Builtin_Piece(int number)
{
    return number >= 1 && number <= int(std::size(Builtin)) ? QString::fromUtf8(Builtin[number - 1]) : QString();
}

QString Frm_S_Sanad::Piece(int number)
{
    const QVariant v = MDL_Find_Data(Con_H, QStringLiteral("Select SQL_Column From S_Costume_MSH Where ID_SCM = ?"),
                                     {number});
    const QString site = v.isValid() && !v.isNull() ? v.toString() : QString();
    return site.isEmpty() ? Builtin_Piece(number) : site;
}

Sql_Clause Frm_S_Sanad::Voucher_Query(const QStringList &pieces, const Sql_Clause &filter)
{
    Sql_Clause q;
    q.sql = pieces.value(0) + filter.sql + pieces.value(1) + QStringLiteral(" Union ") + pieces.value(2) + filter.sql
            + pieces.value(3);
    q.binds = filter.binds + filter.binds;
    return q;
}

Sql_Clause Frm_S_Sanad::Lines_Query(const Sql_Clause &filter)
{
    return {QString::fromUtf8(One_Pass_Head) + filter.sql + QString::fromUtf8(One_Pass_Tail), filter.binds};
}

Stored_Sql::Limits Frm_S_Sanad::Read_Limits(const Sql_Clause &filter)
{
    // Worked out without making the lines: at most one debit line per
    // collector, date and settings row and one credit line per date and
    // settings row, each no longer than its longest texts and the sum of
    // every amount allow (texts counted twice, for what JSON escapes). The
    // filter's values written in: planned for them, not for any value.
    const QString sql =
        QStringLiteral(
            "WITH E AS (SELECT S_Takhlie.Code_ST, S_Takhlie.Date_T, S_Takhlie.ID_SH, SUM(S_Takhlie.Price) AS Price "
            "FROM S_Takhlie%1 GROUP BY S_Takhlie.Code_ST, S_Takhlie.Date_T, S_Takhlie.ID_SH) "
            "SELECT n, n * (160 + 2 * (11 + (SELECT coalesce(max(octet_length(Sharh_Sabt)), 0) FROM S_Setting) "
            "  + 2 * (SELECT coalesce(max(greatest(octet_length(Code_H::text), octet_length(Code_SF::text))), 0) FROM "
            "         (SELECT Code_H::text, Code_SF::text FROM S_Tahsildar UNION ALL SELECT Code_H::text, Code_SF::text FROM S_Setting) c) "
            "  + (SELECT coalesce(max(octet_length(Code_Hz::text)), 0) + coalesce(max(octet_length(Code_Pr::text)), 0) FROM S_Setting)) "
            "  + 2 * octet_length(total::text)) "
            "FROM (SELECT count(*) + count(DISTINCT (Date_T, ID_SH)) AS n, coalesce(sum(abs(Price)), 0) AS total FROM E) x")
            .arg(Filter_Inline(filter.sql, filter.binds));
    Stored_Sql::Limits limits;
    // One grouping of many emptyings: run without compiling it first, and
    // with room to group in memory.
    Transaction_Guard g(Con_H);
    Recordset rs;
    if (g.ok() && Recordset_Open(rs, Con_H, QStringLiteral("SET LOCAL jit = off; SET LOCAL work_mem = '64MB'"), 0, {})
        && Recordset_Open(rs, Con_H, sql, 0, {}) && !rs.EOF_()) {
        limits.rows = std::max(limits.rows, 2 * rs.Fields(0).toLongLong());
        limits.bytes = std::max(limits.bytes, 2 * rs.Fields(1).toLongLong() + 2);
    }
    g.Commit();
    return limits;
}

QString Frm_S_Sanad::Lines_Table(bool shown)
{
    return (shown ? QStringLiteral("tmp_sanad_shown") : QStringLiteral("tmp_sanad_lines")) + QString::number(ID_Sys);
}

bool Frm_S_Sanad::Lines_Table_Ready()
{
    const QString columns = QStringLiteral(" (") + lineColumns(true).join(QStringLiteral(", ")) + QLatin1Char(')');
    return MDL_Command_Recordset(Con_H, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + Lines_Table(false) + columns, true)
           && MDL_Command_Recordset(Con_H, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + Lines_Table(true) + columns, true);
}

bool Frm_S_Sanad::Site_Lines(const QString &voucher, const Stored_Sql::Limits &limits, QString *select, QSqlError *err,
                             bool shown)
{
    QString json;
    if (!Stored_Sql::Read(Con_H, voucher, lineColumns(), &json, err, limits))
        return false;
    // The lines take the place of the table's in one statement (a refusal
    // leaves what it held), their JSON given as a value (parsed once, never
    // part of a statement's text); values that do not fit a line's column
    // are refused here.
    const QString table = Lines_Table(shown);
    *select = QStringLiteral("SELECT * FROM ") + table;
    Recordset rs;
    return Recordset_Open(rs, Con_H,
                          QStringLiteral("WITH gone AS (DELETE FROM %1) INSERT INTO %1 SELECT * FROM json_to_recordset(?::json) AS V(")
                                  .arg(table)
                              + lineColumns(true).join(QStringLiteral(", ")) + QLatin1Char(')'),
                          0, {json}, err);
}

QString Frm_S_Sanad::Piece_At_Fault(const QStringList &pieces, const QStringList &site, const Sql_Clause &filter,
                                    const Stored_Sql::Limits &limits, QSqlError *err)
{
    // Each site's piece among the built-in ones: the first refused alone is
    // the one at fault, with its own refusal.
    for (const QString &number : site) {
        QStringList alone;
        for (int i = 1; i <= 4; ++i)
            alone << (i == number.toInt() ? pieces[i - 1] : Builtin_Piece(i));
        const Sql_Clause q = Voucher_Query(alone, filter);
        QString lines;
        QSqlError own;
        if (!Site_Lines(Filter_Inline(q.sql, q.binds), limits, &lines, &own, true)) {
            *err = own;
            return number;
        }
    }
    // Each reads alone: it is how they go together.
    return site.join(QStringLiteral("، "));
}

bool Frm_S_Sanad::S_Data()
{
    QStringList pieces, site;
    for (int i = 1; i <= 4; ++i) {
        pieces << Piece(i);
        if (pieces.last() != Builtin_Piece(i))
            site << QString::number(i);
    }
    Filter_Clauses c;
    if (!panel_->Clauses(c))
        return false;
    // Only collected emptyings: pending turns and archived ones stay out.
    const Sql_Clause filter{QStringLiteral(" Where S_Takhlie.BGN = 1 ") + c.where.sql, c.where.binds};
    // A site's pieces are read only under the role that reads the edition's
    // tables, never with the program's rights: without it they are refused.
    QString problem;
    if (!site.isEmpty() && !Stored_Sql::Prepare(Con_H, &problem)) {
        Mdl_MsgBox(Msg_Reader(site.join(QStringLiteral("، ")), problem), 0, windowTitle());
        return false;
    }
    if (!site.isEmpty() && !Lines_Table_Ready())
        return false;
    const Stored_Sql::Limits limits = site.isEmpty() ? Stored_Sql::Limits{} : Read_Limits(filter);
    const Sql_Clause query = !site.isEmpty() ? Voucher_Query(pieces, filter) : Lines_Query(filter);
    const QString voucher = Filter_Inline(query.sql, query.binds);
    // The site's pieces are read once, together as the voucher runs them:
    // that read is their check, and the view holds the lines it gave (in
    // the session's table of lines), not the pieces, so that what reads it
    // later (the review's first showing, the hand-over) runs nothing of
    // theirs. Only when they are refused together is each tried alone, to
    // name the one at fault. Unlike the built-in query's view it does not
    // follow later changes of the emptyings: it shows the lines of the
    // pieces' last read (the review's, the send's in its own snapshot).
    QString select = voucher;
    QSqlError err;
    if (!site.isEmpty() && !Site_Lines(voucher, limits, &select, &err)) {
        const QString numbers = Stored_Sql::Refusal_Of(err) == Stored_Sql::Refusal::Other
                                    ? Piece_At_Fault(pieces, site, filter, limits, &err)
                                    : site.join(QStringLiteral("، "));
        Mdl_MsgBox(Msg_Refused(numbers, err), 0, windowTitle());
        return false;
    }
    const QString create = QStringLiteral("CREATE TEMP VIEW ") + View_Name() + QStringLiteral(" AS ") + select;
    if (!Db_One_Statement(Con_H, create, &err)) {
        Mdl_MsgBox(Msg_Piece(site.join(QStringLiteral("، "))) + QLatin1Char('\n') + err.databaseText(), 0, windowTitle());
        return false;
    }
    MDL_Command_Recordset(Con_H, Filter_Drop_View_Sql(View_Name()), false);
    if (!MDL_Command_Recordset(Con_H, create, true))
        return false;
    Frm_S_SSanad review(voucher, filter, !site.isEmpty(), limits, this);
    Show_Modal(&review);
    return true;
}

void Frm_S_Sanad::cmdSelect_Click()
{
    S_Data();
}
