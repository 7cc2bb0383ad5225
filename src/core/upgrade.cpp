/*
 * Upgrades the database step by step. Steps() gives dated steps, and each step holds statements
 * for the main connection (Con) or the other one (Con_H). Mdl_Update_DataBase runs every step
 * dated after the recorded date, and runStatements dispatches each statement: plain SQL, a script
 * from the program's Data folder, or the rebuild of group path codes. The other functions only
 * build SQL text for these steps: a column type change that keeps dependent views, a key
 * renumbering that keeps references, and a drop-by-name procedure with its CALL statements. Dates
 * are compared only as case-sensitive strings, so steps and the recorded date must all be written
 * in one form that sorts in date order.
 */
#include "core/upgrade.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include <QFile>
#include <QSqlQuery>

namespace Upgrade {

// The last step's date, or an empty string when there is no step; this is the newest date only
// while Steps() is kept in ascending date order.
QString Newest_Date()
{
    const auto &steps = Steps();
    return steps.empty() ? QString() : steps.back().date;
}

// Collects one target's statements from every step dated up to and including `until`, or from all
// steps when it is empty. The break assumes ascending dates. Group-path statements are left out
// because they carry no SQL.
std::vector<Statement> Schema_Statements(Target target, const QString &until)
{
    std::vector<Statement> out;
    for (const Step &step : Steps()) {
        if (!until.isEmpty() && step.date.compare(until, Qt::CaseSensitive) > 0)
            break;
        for (const Statement &s : step.statements)
            if (s.target == target && s.kind != Kind::GroupPaths)
                out.push_back(s);
    }
    return out;
}

namespace {

// An anonymous block over one column of a table of the connection's own
// database: `rel` and `col` are declared and the table must exist. The
// names are the program's own constants.
QString columnBlock(const QString &table, const QString &column, const QString &declarations, const QString &body)
{
    // Names are lowered to match how PostgreSQL folds unquoted names, and the table is looked up
    // only in current_schema(). to_regclass gives NULL rather than failing, so the block raises
    // 42P01 itself. The caller's declarations follow `rel` and `col`, so they may use them.
    return QStringLiteral("DO $block$\n"
                          "DECLARE\n"
                          "    rel regclass := to_regclass(format('%I.%I', current_schema(), '%1'));\n"
                          "    col name := '%2';\n")
               .arg(table.toLower(), column.toLower())
           + declarations
           + QStringLiteral("BEGIN\n"
                            "    IF rel IS NULL THEN\n"
                            "        RAISE EXCEPTION USING ERRCODE = '42P01', MESSAGE = 'relation \"%1\" does not exist';\n"
                            "    END IF;\n")
                 .arg(table.toLower())
           + body + QStringLiteral("END\n$block$");
}

} // namespace

QString Alter_Column(const QString &table, const QString &column, const QString &type, bool notNull)
{
    // The type is changed only when format_type differs from `want`, so `type` must be spelled as
    // format_type prints it (e.g. "character varying(50)"); otherwise the views are dropped and
    // rebuilt on every call. The recursive walk finds views that read the column and views built
    // on those views. It drops the deepest first, saving each definition, and the reverse loop
    // recreates them base first. NOT NULL is set or dropped on every call, whether or not the type
    // changed.
    return columnBlock(table, column,
                       QStringLiteral(R"SQL(    want  text := '%1';
    attn  smallint;
    have  text;
    v     record;
    saved text[] := '{}';
    i     integer;
)SQL").arg(type),
                       QStringLiteral(R"SQL(    SELECT a.attnum, format_type(a.atttypid, a.atttypmod) INTO attn, have
      FROM pg_attribute a WHERE a.attrelid = rel AND a.attname = col AND NOT a.attisdropped;
    IF attn IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '42703', MESSAGE = format('column "%s" of relation "%s" does not exist', col, rel);
    END IF;
    IF have <> want THEN
        -- The views that read the column are put aside while its type changes.
        FOR v IN
            WITH RECURSIVE dep(oid, lvl) AS (
                SELECT r.ev_class, 1
                  FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
                 WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass
                   AND d.refobjid = rel AND d.refobjsubid = attn AND r.ev_class <> rel
                UNION ALL
                SELECT r.ev_class, dep.lvl + 1
                  FROM dep JOIN pg_depend d ON d.refobjid = dep.oid AND d.refclassid = 'pg_class'::regclass
                  JOIN pg_rewrite r ON r.oid = d.objid
                 WHERE d.classid = 'pg_rewrite'::regclass AND r.ev_class <> dep.oid)
            SELECT dep.oid::regclass AS view FROM dep GROUP BY dep.oid ORDER BY max(dep.lvl) DESC
        LOOP
            saved := saved || format('CREATE VIEW %s AS %s', v.view, pg_get_viewdef(v.view));
            EXECUTE format('DROP VIEW %s', v.view);
        END LOOP;
        EXECUTE format('ALTER TABLE %s ALTER COLUMN %I TYPE %s USING %I::%s', rel, col, want, col, want);
        FOR i IN REVERSE coalesce(array_length(saved, 1), 0) .. 1 LOOP
            EXECUTE saved[i];
        END LOOP;
    END IF;
    EXECUTE format('ALTER TABLE %s ALTER COLUMN %I %s NOT NULL', rel, col, '%1');
)SQL").arg(notNull ? QStringLiteral("SET") : QStringLiteral("DROP")));
}

// Adds `delta` to every key after checking that each new value stays within 0..maxValue. For
// example, delta 10 on key 32760 with maxValue 32767 gives 32770 and raises 22003 before anything
// changes. Each single-column reference to the table is dropped and saved. With NO ACTION or
// RESTRICT ('a', 'r'), the child rows are not moved, so every non-null child value must already
// equal a shifted key. With keys 1 and 2 and delta 1, a child holding 1 raises 23503. Cascading
// children ('c') are shifted by the same delta, and other actions leave the child rows as they
// are. Keys are updated one by one from the far end: with delta +1, key 5 becomes 6 before 4
// becomes 5. The references are added back last, which checks them again.
QString Renumber_Key(const QString &table, const QString &column, int delta, int maxValue)
{
    return columnBlock(table, column,
                       QStringLiteral(R"SQL(    delta integer := %1;
    fk    record;
    bad   boolean;
    k     bigint;
    keep  text[] := '{}';
    i     integer;
)SQL").arg(delta),
                       QStringLiteral(R"SQL(    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I + $1 NOT BETWEEN 0 AND %1)', rel, col) INTO bad USING delta;
    IF bad THEN
        RAISE EXCEPTION USING ERRCODE = '22003', MESSAGE = format('Arithmetic overflow error for column "%s"', col);
    END IF;
    -- Every reference without a cascading update must still find its key.
    FOR fk IN
        SELECT c.conname, c.conrelid::regclass AS child, a.attname AS child_col, c.confupdtype,
               pg_get_constraintdef(c.oid) AS def
          FROM pg_constraint c JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1]
         WHERE c.contype = 'f' AND c.confrelid = rel AND cardinality(c.conkey) = 1
    LOOP
        IF fk.confupdtype IN ('a', 'r') THEN
            EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s c WHERE c.%I IS NOT NULL AND NOT EXISTS '
                           '(SELECT 1 FROM %s p WHERE p.%I + $1 = c.%I))',
                           fk.child, fk.child_col, rel, col, fk.child_col) INTO bad USING delta;
            IF bad THEN
                RAISE EXCEPTION USING ERRCODE = '23503',
                    MESSAGE = format('The statement conflicted with the REFERENCE constraint "%s"', fk.conname);
            END IF;
        END IF;
        keep := keep || format('ALTER TABLE %s ADD CONSTRAINT %I %s', fk.child, fk.conname, fk.def);
        EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', fk.child, fk.conname);
        IF fk.confupdtype = 'c' THEN
            EXECUTE format('UPDATE %s SET %I = %I + $1', fk.child, fk.child_col, fk.child_col) USING delta;
        END IF;
    END LOOP;
    -- Key by key from the far end, so that no new key meets an old one.
    FOR k IN EXECUTE format('SELECT %I FROM %s ORDER BY 1 %s', col, rel, CASE WHEN delta > 0 THEN 'DESC' ELSE 'ASC' END)
    LOOP
        EXECUTE format('UPDATE %s SET %I = %I + $1 WHERE %I = $2', rel, col, col, col) USING delta, k;
    END LOOP;
    FOR i IN 1 .. coalesce(array_length(keep, 1), 0) LOOP
        EXECUTE keep[i];
    END LOOP;
)SQL").arg(maxValue));
}

// The procedure lowers the name and cuts it to 50 characters. It drops a table or view, taking
// this session's temporary one before one in current_schema(), and returns. Otherwise it drops
// every non-set-returning function and every procedure of that name, and does nothing when nothing
// matches. SET search_path FROM CURRENT keeps the search path of the session that created it.
QString Del_Filde_Text()
{
    return QStringLiteral(R"SQL(CREATE OR REPLACE PROCEDURE Del_Filde(Name_Filde varchar)
LANGUAGE plpgsql
SET search_path FROM CURRENT
AS $$
DECLARE
    n text := lower(left(Name_Filde, 50));
    k "char";
    s text;
    f record;
BEGIN
    -- A table or view: this session's own temporary one first, then this database's.
    SELECT c.relkind, format('%I.%I', ns.nspname, c.relname) INTO k, s
      FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace
     WHERE c.relname = n AND c.relkind IN ('r', 'v')
       AND (c.relnamespace = pg_my_temp_schema() OR ns.nspname = current_schema())
     ORDER BY c.relnamespace = pg_my_temp_schema() DESC
     LIMIT 1;
    IF k = 'r' THEN
        EXECUTE 'DROP TABLE ' || s;
        RETURN;
    ELSIF k = 'v' THEN
        EXECUTE 'DROP VIEW ' || s;
        RETURN;
    END IF;
    -- A scalar function or a procedure of this database.
    FOR f IN
        SELECT p.oid::regprocedure AS sig, p.prokind
          FROM pg_proc p JOIN pg_namespace ns ON ns.oid = p.pronamespace
         WHERE ns.nspname = current_schema() AND p.proname = n
           AND ((p.prokind = 'f' AND NOT p.proretset) OR p.prokind = 'p')
    LOOP
        EXECUTE format('DROP %s %s', CASE f.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, f.sig);
    END LOOP;
END
$$)SQL");
}

QString Del_Filde_Statement(const QString &name)
{
    return QStringLiteral("CALL Del_Filde(") + Sql_Text(name) + QLatin1Char(')');
}

// The station goes in as a text argument; number, user and source go in as bare numbers.
QString Send_Sanad_Statement(long station, const QString &year, long long number, const QString &date,
                             const QString &text, long user, int source)
{
    return QStringLiteral("CALL Send_Sanad(") + Sql_Text(QString::number(station)) + QLatin1Char(',') + Sql_Text(year)
           + QLatin1Char(',') + QString::number(number) + QLatin1Char(',') + Sql_Text(date) + QLatin1Char(',')
           + Sql_Text(text) + QLatin1Char(',') + QString::number(user) + QLatin1Char(',') + QString::number(source)
           + QLatin1Char(')');
}

// Reads a file under the program's Data folder as UTF-8. It is false when the file cannot be
// opened (text cleared) and also when it holds only whitespace (text kept). runStatements reports
// both cases as a missing file.
bool Stored_Script(const QString &name, QString *text)
{
    QFile f(Program_Path(QStringLiteral("Data/") + name));
    if (!f.open(QIODevice::ReadOnly)) {
        text->clear();
        return false;
    }
    *text = QString::fromUtf8(f.readAll());
    return !text->trimmed().isEmpty();
}

} // namespace Upgrade

using namespace Upgrade;

namespace {

// Main means Con; any other target means Con_H.
DbConn &connectionOf(Target t)
{
    return t == Target::Main ? Con : Con_H;
}

// Runs one statement through the access layer; a statement that stands in
// for another is reported as that one would be.
bool runStatement(DbConn &c, const QString &sql, bool report, const QString &reportAs)
{
    if (reportAs.isEmpty())
        return MDL_Command_Recordset(c, sql, report);
    if (!c.isOpen())
        return MDL_Command_Recordset(c, sql, report);
    QSqlQuery q(c.db());
    if (q.exec(sql))
        return true;
    if (report) {
        QString desc;
        const long n = Db_Error_Number(q.lastError(), reportAs, &desc);
        Mdl_Error(Form_Active, n, desc, QStringLiteral("MDL_Command_Recordset"));
    }
    return false;
}

// The path code of every group below the root: its parent's path, "-" and
// its own key, the rows taken in key order and each parent read at the
// moment its child is handled. False when the processing itself failed.
bool fillGroupPaths()
{
    Recordset rs;
    // Failing to open the rows counts as a finished step, so the upgrade goes on.
    if (!MDL_Open_Recordset(rs, Con_H, QStringLiteral("Select * From G_Groh Where ID_G_Groh > 1 Order By ID_G_Groh"), 1))
        return true; // reported by the access layer; the step ends
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const QVariant parent = rs.Fields(QStringLiteral("Code_GB"));
        const QVariant id = rs.Fields(QStringLiteral("ID_G_Groh"));
        if (Is_Null(parent) || Is_Null(id))
            return false;
        // The parent's path is read back from the database, so a parent with a lower key already
        // holds its new path. For example, a parent path P and key 5 give "P-5".
        const QVariant path = MDL_Find_Data(Con_H, QStringLiteral("Select Code_GC From G_Groh Where ID_G_Groh = ?"),
                                            {parent});
        rs.setField(QStringLiteral("Code_GC"), path.toString() + QLatin1Char('-') + id.toString());
        QSqlError err;
        if (!rs.Update(&err)) {
            Mdl_Log(nullptr, ERR_DB_COMMAND, err.text(), QStringLiteral("Mdl_Update_DataBase"));
            return false;
        }
    }
    return true;
}

} // namespace

// Runs a step's statements in order; false when a stored script or the
// group paths stop the upgrade.
static bool runStatements(const std::vector<Statement> &statements)
{
    for (const Statement &s : statements) {
        DbConn &c = connectionOf(s.target);
        switch (s.kind) {
        case Kind::Sql:
            // A failing SQL statement does not stop the upgrade; only a missing script or a failed
            // group-path fill does.
            runStatement(c, s.sql, s.report, s.reportAs);
            break;
        case Kind::Script: {
            QString text;
            if (!Stored_Script(s.sql, &text)) {
                Mdl_Error(nullptr, 53, QStringLiteral("File not found: ") + Program_Path(QStringLiteral("Data/") + s.sql),
                          QStringLiteral("Mdl_Update_DataBase"));
                return false;
            }
            runStatement(c, text, s.report, s.reportAs);
            break;
        }
        case Kind::GroupPaths:
            if (!fillGroupPaths())
                return false;
            break;
        }
    }
    return true;
}

// Users that share a user code keep the codes from becoming unique: they
// are named once a start, in one message, for the administrator to give
// each a code of its own in the users window (the next start then makes the
// codes unique). Nothing is said once the codes are unique.
static void reportSharedUserCodes()
{
    // Nothing is reported when Con is closed or when the uq_puser_code_u constraint already exists
    // on PUser.
    if (!Con.isOpen()
        || !Is_Empty(MDL_Find_Data(Con, QStringLiteral("SELECT 1 FROM pg_constraint WHERE conname = 'uq_puser_code_u' "
                                                       "AND conrelid = 'puser'::regclass"))))
        return;
    Recordset rs;
    // Each code held by more than one user comes back once, with its users' names joined in ID
    // order.
    if (!MDL_Open_Recordset(rs, Con,
                            QStringLiteral("SELECT Code_U, string_agg(Name_U, '، ' ORDER BY ID_U) AS Names FROM PUser "
                                           "GROUP BY Code_U HAVING count(*) > 1 ORDER BY Code_U"),
                            0))
        return;
    QStringList shared;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        shared << rs.Fields(0).toString() + QStringLiteral(": ") + rs.Fields(1).toString();
    if (shared.isEmpty())
        return;
    // The list is both logged and shown to the user, once for each call with an empty `until`.
    Mdl_Log(nullptr, 0, QStringLiteral("PUser.Code_U is not unique: ") + shared.join(QStringLiteral("; ")),
            QStringLiteral("Mdl_Update_DataBase"));
    Mdl_MsgBox(QStringLiteral("كد كاربري اين كاربران يكي است:\n") + shared.join(QLatin1Char('\n'))
                   + QStringLiteral("\nدر تعريف كاربران به هر كاربر كدي جداگانه بدهيد."),
               0, QStringLiteral("كد كاربري تكراري"));
}

QString Mdl_Update_DataBase(const QString &dateUp, QStringList *ran, const QString &until)
{
    // A database at the newest date still receives the program's additions.
    if (until.isEmpty() && dateUp.compare(Newest_Date(), Qt::CaseSensitive) >= 0)
        runStatements(Program_Additions());
    // On a failing step, the date of the last finished step is returned, so the next call resumes
    // from there.
    QString finished = dateUp;
    for (const Step &step : Steps()) {
        // A step runs when the recorded date sorts before its own.
        if (dateUp.compare(step.date, Qt::CaseSensitive) < 0
            && (until.isEmpty() || step.date.compare(until, Qt::CaseSensitive) <= 0)) {
            // A step's date enters `ran` before it runs, so a step that then fails is listed too.
            if (ran)
                *ran << step.date;
            if (!runStatements(step.statements))
                return finished;
            finished = step.date;
        }
        // The rows of the print settings without a verse go, at every start.
        if (step.date == QLatin1String("1387/10/29"))
            MDL_Command_Recordset(Con_H, QStringLiteral("Delete From S_RSetting WHere Aye is null"), true);
    }
    // The newest date is returned whenever no step failed, even when `until` held some steps back.
    if (until.isEmpty())
        reportSharedUserCodes();
    return Newest_Date();
}
