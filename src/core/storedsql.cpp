#include "core/storedsql.h"
#include "core/pqlink.h"
#include "core/serverrights.h"
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <poll.h>
#include <vector>

namespace {

// The reading function: made by the reading role in the reading session's
// own temporary schema, so it runs as that role (and, being a definer's
// function, no statement inside may set another role or session user),
// read-only whatever the transaction around it. It takes the rows in one
// statement, no more than one past its limit on rows, and joins only
// those within its limit on bytes, so that its memory stays within them.
const char *const Reader_Function = "cb_stored_sql_read";

// What a read may take beyond its time limit: the reading session's start
// and end on the link.
constexpr int Link_Margin_Ms = 5000;
// How long a read whose time is over is given to stop after its cancel,
// before the server is asked to end its session.
constexpr int Cancel_Wait_Ms = 1000;

// The server's codes of a read stopped by its time limit and by its limit
// on rows and size.
const char *const Too_Long_State = "57014";
const char *const Too_Large_State = "54000";

// The server's functions that take the locks the program's stations wait
// for, and those whose writing outlives a read-only transaction, are
// Server_Rights' lists. The reading role may not call them: the program's
// database takes them from PUBLIC and gives the lock functions to the
// program's login (scripts/server-rights.sql), and Prepare refuses a
// reading role that can still call them.

// Functions a read may not call, wherever they stand in its text, besides
// the lock and writing functions above: they let go of session locks, or
// they run SQL text of their own that is not seen here. A name hidden in
// Unicode escapes (U&"...") is refused as well.
const char *const Refused_Functions[] = {
    "pg_advisory_unlock", "pg_advisory_unlock_shared", "pg_advisory_unlock_all", "query_to_xml",
    "query_to_xmlschema", "query_to_xml_and_xmlschema", "ts_stat",              "ts_rewrite",
};

// The first refused function the text names, else empty.
QString refusedFunction(const QString &text)
{
    static const QRegularExpression names = [] {
        QStringList alternatives;
        for (const char *f : Refused_Functions)
            alternatives << QString::fromLatin1(f);
        alternatives << Server_Rights::Lock_Functions() << Server_Rights::Writing_Functions();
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

// A session of the connection's login of its own, for one read: closed
// when it goes, and with it, once the server has ended the session's
// call, every lock, setting and state the read left in it. No wait on the
// server outlasts the session's deadline.
class Reading_Session
{
public:
    Reading_Session(PGconn *like, int limitMs) : deadline_(limitMs), like_(like)
    {
        std::vector<QByteArray> keys, values;
        PQconninfoOption *options = PQconninfo(like);
        for (PQconninfoOption *o = options; o && o->keyword; ++o) {
            const QByteArray key(o->keyword);
            if (o->val && *o->val && key != "application_name" && key != "connect_timeout" && key != "client_encoding") {
                keys.push_back(key);
                values.push_back(QByteArray(o->val));
            }
        }
        if (options)
            PQconninfoFree(options);
        keys.push_back("application_name");
        values.push_back("charitybox reader");
        keys.push_back("client_encoding");
        values.push_back("UTF8");
        keys.push_back("connect_timeout");
        values.push_back(QByteArray::number(std::max<qint64>(2, deadline_.remainingTime() / 1000)));
        std::vector<const char *> k, v;
        for (size_t i = 0; i < keys.size(); ++i) {
            k.push_back(keys[i].constData());
            v.push_back(values[i].constData());
        }
        k.push_back(nullptr);
        v.push_back(nullptr);
        conn_ = PQconnectdbParams(k.data(), v.data(), 0);
        if (PQstatus(conn_) != CONNECTION_OK)
            lost(QStringLiteral("08001"));
    }
    ~Reading_Session() { PQfinish(conn_); }
    Reading_Session(const Reading_Session &) = delete;
    Reading_Session &operator=(const Reading_Session &) = delete;

    bool ok() const { return error_.isEmpty(); }
    // Runs a statement, or several without values; `first` gets the
    // fields of the first row the statements gave.
    bool row(const QString &sql, const QStringList &values, QStringList *first)
    {
        if (!ok())
            return false;
        const QByteArray text = sql.toUtf8();
        std::vector<QByteArray> bytes;
        std::vector<const char *> params;
        for (const QString &value : values)
            bytes.push_back(value.toUtf8());
        for (const QByteArray &b : bytes)
            params.push_back(b.constData());
        const int sent = values.isEmpty() ? PQsendQuery(conn_, text.constData())
                                          : PQsendQueryParams(conn_, text.constData(), int(params.size()), nullptr,
                                                              params.data(), nullptr, nullptr, 0);
        if (!sent)
            return lost(QStringLiteral("08006"));
        bool good = true, given = false;
        for (;;) {
            while (PQisBusy(conn_)) {
                const qint64 left = deadline_.remainingTime();
                if (left == 0) {
                    stop();
                    error_ = QStringLiteral("the read did not end in time");
                    state_ = QString::fromLatin1(Too_Long_State);
                    return false;
                }
                pollfd p{PQsocket(conn_), POLLIN, 0};
                if (poll(&p, 1, int(std::min<qint64>(left < 0 ? 1000 : left, 1000))) < 0 && errno != EINTR)
                    return lost(QStringLiteral("08006"));
                if (!PQconsumeInput(conn_))
                    return lost(QStringLiteral("08006"));
            }
            PGresult *r = PQgetResult(conn_);
            if (!r)
                break;
            const ExecStatusType status = PQresultStatus(r);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
                if (good) {
                    const char *code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                    const char *message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
                    state_ = QString::fromLatin1(code ? code : "");
                    error_ = QString::fromUtf8(message ? message : PQerrorMessage(conn_)).trimmed();
                }
                good = false;
            } else if (good && first && !given && status == PGRES_TUPLES_OK && PQntuples(r) > 0) {
                given = true;
                first->clear();
                for (int j = 0; j < PQnfields(r); ++j)
                    *first << QString::fromUtf8(PQgetvalue(r, 0, j));
            }
            PQclear(r);
        }
        if (good && PQstatus(conn_) != CONNECTION_OK)
            return lost(QStringLiteral("08006"));
        return good;
    }
    // The refusal of the last statement; false.
    bool failed(QSqlError *err) const
    {
        *err = QSqlError(QStringLiteral("Stored SQL read"), error_,
                         state_.startsWith(QLatin1String("08")) ? QSqlError::ConnectionError : QSqlError::StatementError,
                         state_);
        return false;
    }

private:
    // The read's time is over: the server is asked to cancel it, and when
    // it has not stopped a moment later to end its session as well (on the
    // program's own link); the session's link is closed when it goes, and
    // the read is refused. The server does either only when the running
    // call looks for them: a call it does not interrupt runs on to its end
    // on the server, its session with it, holding only what it reads (the
    // reading role may take no lock another station waits for).
    void stop()
    {
        if (PGcancel *cancel = PQgetCancel(conn_)) {
            char why[256];
            PQcancel(cancel, why, sizeof why);
            PQfreeCancel(cancel);
        }
        QDeadlineTimer wait(Cancel_Wait_Ms);
        while (!wait.hasExpired()) {
            if (!PQisBusy(conn_)) {
                PGresult *r = PQgetResult(conn_);
                if (!r)
                    return;   // stopped
                PQclear(r);
                continue;
            }
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if ((poll(&p, 1, int(std::max<qint64>(1, wait.remainingTime()))) < 0 && errno != EINTR) || !PQconsumeInput(conn_))
                break;
        }
        const QByteArray pid = QByteArray::number(PQbackendPID(conn_));
        const char *values[] = {pid.constData()};
        PQclear(PQexecParams(like_, "SELECT pg_terminate_backend($1::integer)", 1, nullptr, values, nullptr, nullptr, 0));
    }

    bool lost(const QString &state)
    {
        error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        if (error_.isEmpty())
            error_ = QStringLiteral("no connection to the server");
        state_ = state;
        return false;
    }

    QDeadlineTimer deadline_;
    PGconn *like_ = nullptr;
    PGconn *conn_ = nullptr;
    QString error_, state_;
};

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
    // (a lock function refused the login says what the administrator must run)
    auto failed = [&]() {
        const QString refusal = Server_Rights::Lock_Refusal(err.nativeErrorCode(), problemText(err));
        *problem = refusal.isEmpty() ? problemText(err) : refusal;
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
    // sequences) open to it, definer's functions of others it may call,
    // and the server's functions that take locks or write outside the
    // transaction given to it by name (a server gives them to everyone
    // unless its administrator takes them back: that comes next).
    const QString serverFunctions =
        Sql_Texts(Server_Rights::Lock_Functions() + Server_Rights::Writing_Functions());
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
        "  AND has_schema_privilege(%2, n.oid, 'USAGE') AND has_function_privilege(%2, p.oid, 'EXECUTE')"
        // the server's lock and writing functions it was given by name
        " UNION ALL SELECT 'pg_catalog.' || quote_ident(p.proname) || '(' || pg_get_function_identity_arguments(p.oid) || ')'"
        "  FROM pg_proc p WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname IN (%3)"
        "  AND has_function_privilege(%2, p.oid, 'EXECUTE') AND NOT has_function_privilege('public', p.oid, 'EXECUTE')) f")
                               .arg(schema, reader, serverFunctions);
    if (!run(c, excess, &err, {}, &rs) || rs.EOF_())
        return failed();
    QStringList problems;
    if (!rs.Fields(0).isNull() && !rs.Fields(0).toString().isEmpty())
        problems << QStringLiteral("نقش %1 كه قطعه هاي SQL ذخيره شده با آن خوانده مي شوند بيش از جدولهاي همين بانك اطلاعاتي "
                                   "را مي خواند: %2\nمدير سرور بانك اطلاعاتي بايد اين دسترسيها را از آن بگيرد.")
                        .arg(role, rs.Fields(0).toString());
    // The server's lock and writing functions that everyone may call: the
    // right comes through PUBLIC, so only taking it from PUBLIC helps, and
    // only a superuser may (the server's own functions are his). The
    // program's login keeps the lock functions it uses.
    const QString open = QStringLiteral(
        "SELECT string_agg(f, ', ' ORDER BY f), string_agg(f, ', ' ORDER BY f) FILTER (WHERE lock), current_database() FROM ("
        " SELECT 'pg_catalog.' || quote_ident(p.proname) || '(' || pg_get_function_identity_arguments(p.oid) || ')' AS f,"
        "  p.proname IN (%1) AS lock FROM pg_proc p"
        "  WHERE p.pronamespace = 'pg_catalog'::regnamespace AND p.proname IN (%2)"
        "  AND has_function_privilege('public', p.oid, 'EXECUTE')) x")
                             .arg(Sql_Texts(Server_Rights::Lock_Functions()), serverFunctions);
    if (!run(c, open, &err, {}, &rs) || rs.EOF_())
        return failed();
    if (!rs.Fields(0).isNull() && !rs.Fields(0).toString().isEmpty()) {
        const QString functions = rs.Fields(0).toString(), locks = rs.Fields(1).toString();
        QString text = QStringLiteral("نقش %1 كه قطعه هاي SQL ذخيره شده با آن خوانده مي شوند اين تابعهاي سرور را اجرا مي كند، "
                                      "زيرا سرور اجراي آنها را به همه (PUBLIC) داده است: %2\nگرفتن اين حق از نقش %1 به تنهايي "
                                      "كافي نيست. يك ابركاربر (superuser) سرور بانك اطلاعاتي بايد در بانك اطلاعاتي %3 اين "
                                      "دستورها را اجرا كند:\nREVOKE EXECUTE ON FUNCTION %2 FROM PUBLIC;")
                           .arg(role, functions, rs.Fields(2).toString());
        if (!locks.isEmpty())
            text += QStringLiteral("\nGRANT EXECUTE ON FUNCTION %1 TO %2;").arg(locks, login);
        problems << text;
    }
    if (!problems.isEmpty()) {
        *problem = problems.join(QLatin1Char('\n'));
        return false;
    }

    return true;
}

bool Read(DbConn &c, const QString &select, const QStringList &columns, QString *json, QSqlError *err,
          const Limits &limits)
{
    json->clear();
    // One statement, checked as the function will run it.
    const QString wrapped = QStringLiteral("SELECT row_to_json(V)::text FROM (") + select + QStringLiteral(") AS V(")
                            + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!Db_One_Statement(c, wrapped, err))
        return false;
    const QString refused = Refuse_By_Name ? refusedFunction(select) : QString();
    if (!refused.isEmpty()) {
        *err = QSqlError(QStringLiteral("Refused function"),
                         QStringLiteral("تابع %1 در قطعه هاي SQL ذخيره شده پذيرفته نيست").arg(refused),
                         QSqlError::StatementError, QStringLiteral("42501"));
        return false;
    }
    PGconn *link = Db_Pq_Link(c);
    if (!link) {
        *err = QSqlError(QStringLiteral("Connection failure"), QStringLiteral("no connection to the server"),
                         QSqlError::ConnectionError, QStringLiteral("08003"));
        return false;
    }
    // The caller's transaction lends its snapshot; it is not otherwise touched.
    QString snapshot;
    if (Db_In_Transaction(c)) {
        Recordset rs;
        if (!run(c, QStringLiteral("SELECT pg_export_snapshot()"), err, {}, &rs) || rs.EOF_())
            return false;
        snapshot = rs.Fields(0).toString();
    }
    // The whole read, its session's start and end included, within the
    // time limit and a little more for the link.
    Reading_Session s(link, Time_Limit_Ms + Link_Margin_Ms);
    QStringList names;
    if (!s.ok() || !s.row(QStringLiteral("SELECT quote_ident(left(session_user, 56) || '_reader'), quote_ident(session_user)"), {}, &names))
        return s.failed(err);
    const QString role = names.value(0), login = names.value(1);
    const QString function = QStringLiteral("pg_temp.%1(text, bigint, bigint)").arg(QString::fromLatin1(Reader_Function));
    // Made by the reading role, which may not call it: a text that names it,
    // however spelled, is refused by the server; only the login calls it.
    const QString make =
        QStringLiteral("BEGIN; SET LOCAL ROLE %4; "
                       "CREATE FUNCTION pg_temp.%1(q text, max_rows bigint, max_bytes bigint) RETURNS text "
                       "LANGUAGE plpgsql SECURITY DEFINER "
                       "SET search_path = %2, public, pg_temp SET transaction_read_only = on "
                       "AS $f$ DECLARE r text; n bigint; b bigint; BEGIN "
                       "EXECUTE format('SELECT count(*), coalesce(max(b), 0), string_agg(j, '','') FILTER (WHERE b <= $2) "
                       "  FROM (SELECT j, 2 + sum(octet_length(j) + 1) OVER (ROWS UNBOUNDED PRECEDING) AS b "
                       "        FROM (SELECT j FROM (%s) AS q(j) LIMIT $1 + 1) l) w', q) "
                       "  INTO n, b, r USING max_rows, max_bytes; "
                       "IF n > max_rows OR b > max_bytes THEN "
                       "  RAISE EXCEPTION USING ERRCODE = '%3', MESSAGE = 'more rows or bytes than the read may give'; "
                       "END IF; "
                       "RETURN '[' || coalesce(r, '') || ']'; END $f$; "
                       "REVOKE ALL ON FUNCTION %6 FROM PUBLIC, %4; GRANT EXECUTE ON FUNCTION %6 TO %5; "
                       "RESET ROLE; COMMIT")
            .arg(QString::fromLatin1(Reader_Function), c.schema(), QString::fromLatin1(Too_Large_State), role, login,
                 function);
    QString begin = QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; ");
    if (!snapshot.isEmpty())
        begin += QStringLiteral("SET TRANSACTION SNAPSHOT ") + Sql_Text(snapshot) + QStringLiteral("; ");
    // One read of a site's query over many rows: planned and run without
    // compiling it first, and with room to group and sort in memory.
    begin += QStringLiteral("SET LOCAL statement_timeout = %1; SET LOCAL jit = off; SET LOCAL work_mem = '64MB'")
                 .arg(Time_Limit_Ms);
    QStringList result;
    const bool ok = s.row(make, {}, nullptr) && s.row(begin, {}, nullptr)
                    && s.row(QStringLiteral("SELECT pg_temp.%1($1, $2, $3)").arg(QString::fromLatin1(Reader_Function)),
                             {wrapped, QString::number(limits.rows), QString::number(limits.bytes)}, &result);
    if (ok) {
        *json = result.value(0);
        return true;
    }
    s.failed(err);
    // A limit is told in plain words.
    if (Refusal_Of(*err) == Refusal::Too_Long)
        *err = QSqlError(err->driverText(),
                         QStringLiteral("خواندن بيش از %1 ثانيه طول كشيد").arg(QString::number(Time_Limit_Ms / 1000.0)),
                         QSqlError::StatementError, QString::fromLatin1(Too_Long_State));
    else if (Refusal_Of(*err) == Refusal::Too_Large)
        *err = QSqlError(err->driverText(),
                         QStringLiteral("نتيجه بيش از %1 سطر يا %2 مگابايت است")
                             .arg(limits.rows)
                             .arg(QString::number(double(limits.bytes) / (1024 * 1024), 'f', 0)),
                         QSqlError::StatementError, QString::fromLatin1(Too_Large_State));
    return false;
}

} // namespace Stored_Sql
