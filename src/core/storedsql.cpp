#include "core/storedsql.h"
#include <QRegularExpression>

namespace {

// The reading function: made by the reading role in this session's own
// temporary schema, so it runs as that role (and, being a definer's
// function, no statement inside may set another role or session user),
// read-only whatever the transaction around it. It fetches the rows one by
// one and stops at the first past its limits on rows and bytes.
const char *const Reader_Function = "cb_stored_sql_read";

// The server's codes of a read stopped by its time limit and by its limit
// on rows and size.
const char *const Too_Long_State = "57014";
const char *const Too_Large_State = "54000";

// Functions a read may not call, wherever they stand in its text: the
// read-only state lets them through, and what they do outlives the
// savepoint (a message written into the server's log of changes; session
// locks let go, the program's own among them), or they run SQL text of
// their own that is not seen here. A name hidden in Unicode escapes (U&"...")
// is refused as well.
const char *const Refused_Functions[] = {
    "pg_logical_emit_message", "pg_advisory_unlock", "pg_advisory_unlock_shared", "pg_advisory_unlock_all",
    "query_to_xml",            "query_to_xmlschema", "query_to_xml_and_xmlschema", "ts_stat",
    "ts_rewrite",
};

// The first refused function the text names, else empty.
QString refusedFunction(const QString &text)
{
    static const QRegularExpression names = [] {
        QStringList alternatives;
        for (const char *f : Refused_Functions)
            alternatives << QString::fromLatin1(f);
        return QRegularExpression(QStringLiteral("(?<![\\w$])(") + alternatives.join(QLatin1Char('|'))
                                      + QStringLiteral(")(?![\\w$])|\\bU&\""),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    const QRegularExpressionMatch m = names.match(text);
    return !m.hasMatch() ? QString() : m.captured(1).isEmpty() ? QStringLiteral("U&\"...\"") : m.captured(1).toLower();
}

bool run(DbConn &c, const QString &sql, QSqlError *err, const QVariantList &binds = {}, Recordset *out = nullptr)
{
    Recordset local;
    return Recordset_Open(out ? *out : local, c, sql, 0, binds, err);
}

QString problemText(const QSqlError &e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

} // namespace

namespace Stored_Sql {

Refusal Refusal_Of(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String(Too_Long_State)    ? Refusal::Too_Long
           : code == QLatin1String(Too_Large_State) ? Refusal::Too_Large
                                                    : Refusal::Other;
}

QString Reader_Role(DbConn &c)
{
    return MDL_Find_Data(c, QStringLiteral("SELECT left(session_user, 56) || '_reader'")).toString();
}

bool Prepare(DbConn &c, QString *problem)
{
    problem->clear();
    QSqlError err;
    auto failed = [&]() {
        *problem = problemText(err);
        return false;
    };
    const QString state_sql = QStringLiteral(
        "SELECT x.n, quote_ident(x.n), quote_ident(session_user), r.oid IS NOT NULL, "
        "coalesce(pg_has_role(session_user, r.oid, 'MEMBER'), false), "
        "(SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = session_user) "
        "FROM (SELECT (left(session_user, 56) || '_reader')::name AS n) x LEFT JOIN pg_roles r ON r.rolname = x.n");
    Recordset rs;
    if (!run(c, state_sql, &err, {}, &rs) || rs.EOF_())
        return failed();
    const QString name = rs.Fields(0).toString(), role = rs.Fields(1).toString(), login = rs.Fields(2).toString();
    bool exists = rs.Fields(3).toBool(), member = rs.Fields(4).toBool();
    const bool may = rs.Fields(5).toBool();
    if ((!exists || !member) && may) {
        // Another station may be making it at the same moment: what counts
        // is what is there afterwards.
        if (!exists)
            run(c, QStringLiteral("CREATE ROLE ") + role + QStringLiteral(" NOLOGIN NOINHERIT"), &err);
        run(c, QStringLiteral("GRANT ") + role + QStringLiteral(" TO ") + login, &err);
        if (!run(c, state_sql, &err, {}, &rs) || rs.EOF_())
            return failed();
        exists = rs.Fields(3).toBool();
        member = rs.Fields(4).toBool();
    }
    if (!exists || !member) {
        *problem = QStringLiteral("نقش %1 كه قطعه هاي SQL ذخيره شده فقط با آن خوانده مي شوند آماده نيست. مدير سرور بانك "
                                  "اطلاعاتي بايد اين دستورها را اجرا كند:\nCREATE ROLE %1 NOLOGIN NOINHERIT;\nGRANT %1 TO %2;")
                       .arg(role, login);
        return false;
    }

    // The schema's tables to read, and nothing else of the schema; one
    // station at a time changes the grants.
    const QString schema = Sql_Text(c.schema()), reader = Sql_Text(name);
    {
        Transaction_Guard g(c);
        const QString grants = QStringLiteral(
            "DO $$ DECLARE s name := %1; r name := %2; t record; BEGIN "
            "PERFORM pg_advisory_xact_lock(hashtext('charitybox reader grants')); "
            "IF NOT has_schema_privilege(r, s, 'USAGE') THEN EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', s, r); END IF; "
            "IF has_schema_privilege(r, s, 'CREATE') THEN EXECUTE format('REVOKE CREATE ON SCHEMA %I FROM %I', s, r); END IF; "
            "IF NOT has_database_privilege(r, current_database(), 'TEMP') THEN "
            "  EXECUTE format('GRANT TEMP ON DATABASE %I TO %I', current_database(), r); END IF; "
            "FOR t IN SELECT c.oid::regclass AS o, c.relkind, c.relacl FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "         WHERE n.nspname = s AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') LOOP "
            "  IF t.relkind IN ('r', 'p') THEN "
            "    IF NOT has_table_privilege(r, t.o, 'SELECT') THEN EXECUTE format('GRANT SELECT ON %s TO %I', t.o, r); END IF; "
            "  ELSIF EXISTS (SELECT 1 FROM aclexplode(t.relacl) a JOIN pg_roles g ON g.oid = a.grantee WHERE g.rolname = r) THEN "
            "    EXECUTE format('REVOKE ALL ON %s FROM %I', t.o, r); "
            "  END IF; "
            "END LOOP; END $$")
                                   .arg(schema, reader);
        if (!g.ok() || !run(c, grants, &err) || !g.Commit(&err))
            return failed();
    }

    // What else the role could read: rights of its own, roles it belongs
    // to, relations of other schemas (and the schema's views and
    // sequences) open to it, and definer's functions of others it may call.
    const QString excess = QStringLiteral(
        "SELECT string_agg(w, ', ' ORDER BY w) FROM ("
        " SELECT 'SUPERUSER' AS w FROM pg_roles WHERE rolname = %2 AND rolsuper"
        " UNION ALL SELECT 'CREATEROLE' FROM pg_roles WHERE rolname = %2 AND rolcreaterole"
        " UNION ALL SELECT 'BYPASSRLS' FROM pg_roles WHERE rolname = %2 AND rolbypassrls"
        " UNION ALL SELECT 'ROLE ' || quote_ident(b.rolname) FROM pg_auth_members m JOIN pg_roles b ON b.oid = m.roleid"
        "  JOIN pg_roles a ON a.oid = m.member WHERE a.rolname = %2"
        " UNION ALL SELECT quote_ident(n.nspname) || '.' || quote_ident(c.relname) FROM pg_class c"
        "  JOIN pg_namespace n ON n.oid = c.relnamespace"
        "  WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
        "  AND n.nspname !~ '^pg_(toast|temp_|toast_temp_)' AND NOT (n.nspname = %1 AND c.relkind IN ('r', 'p'))"
        "  AND has_schema_privilege(%2, n.oid, 'USAGE')"
        "  AND CASE WHEN c.relkind = 'S' THEN has_sequence_privilege(%2, c.oid, 'SELECT, USAGE, UPDATE')"
        "      ELSE has_any_column_privilege(%2, c.oid, 'SELECT') END"
        " UNION ALL SELECT quote_ident(n.nspname) || '.' || quote_ident(p.proname) || '('"
        "  || pg_get_function_identity_arguments(p.oid) || ')' FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
        "  WHERE p.prosecdef AND p.proowner <> (SELECT oid FROM pg_roles WHERE rolname = %2)"
        "  AND n.nspname !~ '^pg_(toast|temp_|toast_temp_)'"
        "  AND has_schema_privilege(%2, n.oid, 'USAGE') AND has_function_privilege(%2, p.oid, 'EXECUTE')) f")
                               .arg(schema, reader);
    if (!run(c, excess, &err, {}, &rs) || rs.EOF_())
        return failed();
    if (!rs.Fields(0).isNull() && !rs.Fields(0).toString().isEmpty()) {
        *problem = QStringLiteral("نقش %1 كه قطعه هاي SQL ذخيره شده با آن خوانده مي شوند بيش از جدولهاي همين بانك اطلاعاتي "
                                  "را مي خواند: %2\nمدير سرور بانك اطلاعاتي بايد اين دسترسيها را از آن بگيرد.")
                       .arg(role, rs.Fields(0).toString());
        return false;
    }

    // The reading function of this session.
    if (!run(c,
             QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_roles o ON o.oid = p.proowner WHERE p.proname = ? "
                            "AND p.pronamespace = pg_my_temp_schema() AND o.rolname = ? AND p.prosecdef AND p.pronargs = 3"),
             &err, {QString::fromLatin1(Reader_Function), name}, &rs)
        || rs.EOF_())
        return failed();
    if (rs.Fields(0).toInt() == 0) {
        Transaction_Guard g(c);
        const QString make =
            QStringLiteral("CREATE FUNCTION pg_temp.%1(q text, max_rows integer, max_bytes integer) RETURNS text "
                           "LANGUAGE plpgsql SECURITY DEFINER "
                           "SET search_path = %2, public, pg_temp SET transaction_read_only = on "
                           "AS $f$ DECLARE r text; n integer := 0; b bigint := 2; a text[] := '{}'; BEGIN "
                           "FOR r IN EXECUTE q LOOP "
                           "  n := n + 1; b := b + octet_length(r) + 1; "
                           "  IF n > max_rows OR b > max_bytes THEN "
                           "    RAISE EXCEPTION USING ERRCODE = '%3', MESSAGE = 'more rows or bytes than the read may give'; "
                           "  END IF; "
                           "  a[n] := r; "
                           "END LOOP; "
                           "RETURN '[' || array_to_string(a, ',') || ']'; END $f$")
                .arg(QString::fromLatin1(Reader_Function), c.schema(), QString::fromLatin1(Too_Large_State));
        if (!g.ok() || !run(c, QStringLiteral("SET LOCAL ROLE ") + role, &err) || !run(c, make, &err)
            || !run(c, QStringLiteral("RESET ROLE"), &err) || !g.Commit(&err))
            return failed();
    }
    return true;
}

bool Read(DbConn &c, const QString &select, const QStringList &columns, QString *json, QSqlError *err)
{
    json->clear();
    // One statement, checked as the function will run it.
    const QString wrapped = QStringLiteral("SELECT row_to_json(V)::text FROM (") + select + QStringLiteral(") AS V(")
                            + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!Db_One_Statement(c, wrapped, err))
        return false;
    const QString refused = refusedFunction(select);
    if (!refused.isEmpty()) {
        *err = QSqlError(QStringLiteral("Refused function"),
                         QStringLiteral("تابع %1 در قطعه هاي SQL ذخيره شده پذيرفته نيست").arg(refused),
                         QSqlError::StatementError, QStringLiteral("42501"));
        return false;
    }
    Transaction_Guard g(c);
    if (!g.ok()) {
        *err = QSqlError(QStringLiteral("Connection failure"), QStringLiteral("no transaction"), QSqlError::ConnectionError);
        return false;
    }
    Recordset rs;
    QSqlError ignored;
    // The session locks held before: any other one the text takes is let go.
    if (!run(c, QStringLiteral("SAVEPOINT cb_stored_sql"), err)
        || !run(c,
                QStringLiteral("SELECT coalesce(string_agg(classid || '/' || objid || '/' || objsubid || '/' || mode, ','), '') "
                               "FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() AND granted"),
                err, {}, &rs)
        || rs.EOF_()) {
        g.Commit(&ignored);
        return false;
    }
    const QString held = rs.Fields(0).toString();
    // The time limit is the savepoint's own: undone with it.
    const bool ok = run(c, QStringLiteral("SET LOCAL statement_timeout = %1").arg(Time_Limit_Ms), err)
                    && run(c, QStringLiteral("SELECT pg_temp.%1(?, ?, ?)").arg(QString::fromLatin1(Reader_Function)), err,
                           {wrapped, Max_Rows, Max_Bytes}, &rs)
                    && !rs.EOF_();
    if (ok)
        *json = rs.Fields(0).toString();
    // A limit is told in plain words.
    else if (Refusal_Of(*err) == Refusal::Too_Long)
        *err = QSqlError(err->driverText(),
                         QStringLiteral("خواندن بيش از %1 ثانيه طول كشيد").arg(QString::number(Time_Limit_Ms / 1000.0)),
                         QSqlError::StatementError, QString::fromLatin1(Too_Long_State));
    else if (Refusal_Of(*err) == Refusal::Too_Large)
        *err = QSqlError(err->driverText(),
                         QStringLiteral("نتيجه بيش از %1 سطر يا %2 مگابايت است").arg(Max_Rows).arg(Max_Bytes / (1024 * 1024)),
                         QSqlError::StatementError, QString::fromLatin1(Too_Large_State));
    // Whatever it did inside the savepoint is undone (settings, notices,
    // transaction locks); session locks outlive it and are let go here.
    const QString release = QStringLiteral(
        "DO $$ DECLARE l record; BEGIN "
        "FOR l IN SELECT classid, objid, objsubid, mode FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() "
        "  AND granted AND NOT (classid || '/' || objid || '/' || objsubid || '/' || mode = ANY (string_to_array(%1, ','))) LOOP "
        "  WHILE EXISTS (SELECT 1 FROM pg_locks k WHERE k.locktype = 'advisory' AND k.pid = pg_backend_pid() "
        "                AND k.classid = l.classid AND k.objid = l.objid AND k.objsubid = l.objsubid AND k.mode = l.mode) "
        "    AND CASE WHEN l.objsubid = 1 AND l.mode = 'ShareLock' "
        "             THEN pg_advisory_unlock_shared((l.classid::bigint << 32) | l.objid::bigint) "
        "             WHEN l.objsubid = 1 THEN pg_advisory_unlock((l.classid::bigint << 32) | l.objid::bigint) "
        "             WHEN l.mode = 'ShareLock' THEN pg_advisory_unlock_shared(l.classid::int4, l.objid::int4) "
        "             ELSE pg_advisory_unlock(l.classid::int4, l.objid::int4) END LOOP "
        "  END LOOP; "
        "END LOOP; END $$")
                                .arg(Sql_Text(held));
    QSqlError after;
    const bool undone = run(c, QStringLiteral("ROLLBACK TO SAVEPOINT cb_stored_sql"), &after)
                        && run(c, QStringLiteral("RELEASE SAVEPOINT cb_stored_sql"), &after) && run(c, release, &after);
    g.Commit(&ignored);
    if (ok && !undone)
        *err = after;
    return ok && undone;
}

} // namespace Stored_Sql
