/*
 * Connects the program to a PostgreSQL server through Qt SQL and runs its statements, keeping for
 * each connection name a Link record of reconnects, open transaction depth, lost links and
 * server-undone transactions. Connections are opened by MDL_Open_Connection, which may create the
 * database or attach a schema from a script, and each of its successful opens raises the link's
 * generation. Transaction_Guard objects nest on one connection: the first sends BEGIN, later ones
 * join it, and the outermost commits or rolls back. Statement helpers such as MDL_Open_Recordset
 * and runStatement call noteFailure on errors, reconnect only between transactions, and do not run
 * once transactionLost holds. Recordset keeps the rows it read in memory and writes edits back by
 * primary key with an optimistic check. Failures are mapped by Db_Error_Number and reported
 * through reportOn, or only logged while a Db_Quiet scope is open.
 */
#include "core/database.h"
#include "core/busy.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include "core/serverrights.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include "core/pqlink.h"
#include <libpq-fe.h>

namespace {
// While this is above zero, failures go only to the log. MDL_Open_Connection then neither attaches
// a schema nor asks about the server, and MDL_Connect_DataBase skips the Connecting hook.
int g_quiet = 0; // Db_Quiet scopes open

// A failure the access layer reports: in the error window, or only in
// Error.log while a Db_Quiet scope is open.
void reportError(QWidget *owner, long number, const QString &description, const QString &routine)
{
    if (g_quiet > 0)
        Mdl_Error_Log(owner, number, description, routine);
    else
        Mdl_Error(owner, number, description, routine);
}

// Takes the first word after any leading blanks and upper-cases it: "  delete from t" gives
// "DELETE", while a text that starts with a sign, or an empty text, gives an empty string.
// Db_Error_Number uses it to word a foreign-key failure by the kind of statement.
QString statementVerb(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)"));
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// What the access layer knows of each connection's link to the server.
struct Link
{
    // Comparing this with txGeneration shows whether a reconnect was made while a transaction was
    // open.
    int generation = 0;      // counts the connections made under the name
    int depth = 0;           // transaction guards open on it (joined ones included)
    int txGeneration = 0;    // the connection the open transaction began on
    bool lostInTx = false;   // the link dropped inside the open transaction
    // Set by a joined guard's Rollback, so the outer guard's Commit fails and rolls back instead
    // of committing.
    bool failedInner = false;// a joined guard rolled back: the transaction cannot commit
    bool told = false;       // the user has been told the transaction was lost
    bool broken = false;     // the link was seen lost: made again before the next statement
    bool undone = false;     // the server undid the open (or last) transaction: a deadlock or a serialization conflict
    bool saving = false;     // a save runs (Db_Save): such an undoing is logged, not shown
    // Db_Save reads this before and after a run. A change means part of the save was committed, so
    // the save is not run again.
    int commits = 0;         // transactions committed on it
};

// One table serves every connection and is keyed by connection name. As a static local it is built
// on first use, and nothing in this file removes an entry from it.
QHash<QString, Link> &links()
{
    static QHash<QString, Link> all;
    return all;
}

// operator[] inserts a default Link for a name not yet seen, so any caller may create an entry. An
// insert may move entries, which is why the guard's constructor looks its Link up again after a
// reconnect.
Link &linkOf(const DbConn &c)
{
    return links()[c.name];
}

// True when the open transaction of the connection can no longer reach the
// server: its link dropped, or the connection was made again under it.
bool transactionLost(const DbConn &c)
{
    const Link &l = linkOf(c);
    // Example: a guard begins at generation 3, so txGeneration is 3. A reconnect then raises
    // generation to 4, and 4 != 3 marks the transaction lost even though the new link works,
    // because the statements run so far went to the old session.
    return l.depth > 0 && (l.lostInTx || l.generation != l.txGeneration);
}

QSqlError lostTransactionError()
{
    // The 08003 code makes Is_Lost_Link treat this error like a real loss of the link.
    return QSqlError(QStringLiteral("Connection failure"),
                     QStringLiteral("the link to the server was lost inside a transaction: none of its changes were saved"),
                     QSqlError::ConnectionError, QStringLiteral("08003"));
}

// Records a failure of a statement on the connection.
void noteFailure(const DbConn &c, const QSqlError &e)
{
    // A deadlock or a serialization failure ends the whole server transaction. Inside a guard it
    // is noted, so Db_Save can run the save again and reportOn only logs it; outside a transaction
    // nothing is kept.
    if (Is_Conflict_Undone(e)) {
        Link &l = linkOf(c);
        if (l.depth > 0)
            l.undone = true;
        return;
    }
    // Other failures leave the link as it was. Only a lost link marks it broken, and inside a
    // transaction also lost, so the transaction's later statements fail at once.
    if (!Is_Lost_Link(e))
        return;
    Link &l = linkOf(c);
    l.broken = true;
    if (l.depth > 0)
        l.lostInTx = true;
}

// Outside a transaction, a link seen lost is made again before the next
// statement (nothing of the statement has reached the server yet).
void ensureLink(DbConn &c)
{
    Link &l = linkOf(c);
    // Inside a transaction nothing is remade, since a new session could not carry on the open
    // transaction; transactionLost reports that case instead. Without a database name there is
    // nothing to reconnect to.
    if (!l.broken || l.depth > 0 || c.dbName.isEmpty())
        return;
    Mdl_Error_Log(nullptr, ERR_E_FAIL, QStringLiteral("Connection failure"), QStringLiteral("MDL_Open_Recordset"));
    MDL_Connect_DataBase(c, c.dbName, true);
}
} // namespace

bool DbConn::isOpen() const
{
    // False both for a name with no registered connection and for a closed connection.
    return QSqlDatabase::contains(name) && db().isOpen();
}

QVariant MDL_Null_Empty(const QVariant &v)
{
    // Where Is_Null holds, this gives an invalid QVariant (Empty); any other value comes back
    // unchanged.
    return Is_Null(v) ? QVariant() : v;
}

// Maps values that mean nothing was entered to Null for writing: Empty, an empty string, false and
// a numeric zero all become Null, and Null stays Null. Strings return before the numeric test, so
// the string "0" is kept, and byte arrays, dates and date-times are never taken as zero.
QVariant MDL_Empty_Null(const QVariant &v)
{
    if (Is_Empty(v))
        return Null();
    if (Is_Null(v))
        return v;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty() ? Null() : v;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? v : Null();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && d == 0.0 && v.typeId() != QMetaType::QByteArray && v.typeId() != QMetaType::QDate
        && v.typeId() != QMetaType::QDateTime)
        return Null();
    return v;
}

// Builds a single-quoted SQL literal by doubling each quote and dropping NUL characters, which
// PostgreSQL text cannot hold: O'Neil becomes 'O''Neil'.
QString Sql_Text(const QString &s)
{
    QString t = s;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    t.remove(QChar(0));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Quotes each text and joins them with a comma and a blank, as for an IN list: {a, b} gives 'a',
// 'b', and an empty list gives an empty string.
QString Sql_Texts(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &t : texts)
        quoted << Sql_Text(t);
    return quoted.join(QStringLiteral(", "));
}

// Gives a number's text for splicing into SQL. " 42 " gives 42, and "3.5" goes through the double
// branch with 17 significant digits. Text that is not a finite number, such as "abc" or "inf",
// gives 0.
QString Sql_Num(const QVariant &v)
{
    bool ok = false;
    const QString s = v.toString().trimmed();
    const qlonglong n = s.toLongLong(&ok);
    if (ok)
        return QString::number(n);
    const double d = s.toDouble(&ok);
    if (ok && std::isfinite(d))
        return QString::number(d, 'g', 17);
    return QStringLiteral("0");
}

// --- errors ---------------------------------------------------------------------
bool Is_Conflict_Undone(const QSqlError &e)
{
    // 40P01 is PostgreSQL's deadlock code and 40001 its serialization failure. After either one,
    // the server has rolled the transaction back.
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("40P01") || code == QLatin1String("40001");
}

bool Is_Lost_Link(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    // Class 08 holds the SQLSTATE connection exceptions, and 57P01 to 57P03 cover a server that is
    // shutting down or refusing sessions. The text checks catch failures that the driver reports
    // without a code.
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
        || code == QLatin1String("57P03"))
        return true;
    const QString t = e.text();
    return t.contains(QLatin1String("server closed the connection"), Qt::CaseInsensitive)
           || t.contains(QLatin1String("no connection to the server"), Qt::CaseInsensitive)
           || t.contains(QLatin1String("connection to server was lost"), Qt::CaseInsensitive)
           || t.contains(QLatin1String("terminating connection"), Qt::CaseInsensitive)
           || t.contains(QLatin1String("Driver not loaded"), Qt::CaseInsensitive)
           || t.contains(QLatin1String("could not connect to server"), Qt::CaseInsensitive)
           || t.contains(QLatin1String("Connection refused"), Qt::CaseInsensitive);
}

PGconn *Db_Pq_Link(const DbConn &c)
{
    const QSqlDatabase db = c.db();
    // The handle is read only from an open connection that has a driver; otherwise the invalid
    // QVariant leads to a null return.
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // (the driver hands the link over as its struct's pointer type)
    const char *type = handle.isValid() ? handle.typeName() : "";
    // Both type spellings are accepted. Any other driver's handle gives null, so the callers need
    // a PostgreSQL link.
    return qstrcmp(type, "PGconn*") == 0 || qstrcmp(type, "pg_conn*") == 0
               ? *static_cast<PGconn *const *>(handle.constData())
               : nullptr;
}

// Checks that sql is one statement without running it: the server parses it into the unnamed
// prepared statement, replacing any earlier unnamed one, and refuses more than one statement. The
// result is true only on PGRES_COMMAND_OK, so a syntax error also gives false. err then gets the
// server's SQLSTATE and primary message, or libpq's message when no result came back.
bool Db_One_Statement(const DbConn &c, const QString &sql, QSqlError *err)
{
    PGconn *conn = Db_Pq_Link(c);
    if (!conn) {
        if (err)
            *err = QSqlError(QStringLiteral("Connection failure"), QStringLiteral("no connection to the server"),
                             QSqlError::ConnectionError, QStringLiteral("08003"));
        return false;
    }
    // The extended protocol's parse step takes one statement only.
    PGresult *r = PQprepare(conn, "", sql.toUtf8().constData(), 0, nullptr);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok && err) {
        // the server's own words, as a refusal of the statement run gives them
        const char *state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const char *primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        *err = QSqlError(QStringLiteral("Not one statement"),
                         QString::fromUtf8(primary ? primary : r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed(),
                         QSqlError::StatementError, state ? QString::fromLatin1(state) : QString());
    }
    PQclear(r);
    return ok;
}

// Maps a server error to the program's error number and a description; the number stays
// ERR_DB_COMMAND unless a branch changes it. Example: code 23503 on "DELETE FROM a ..." gives
// ERR_DB_INTEGRITY with the REFERENCE wording, while the same code on a SELECT gives "[23503] "
// followed by the server's text.
long Db_Error_Number(const QSqlError &e, const QString &sql, QString *description)
{
    const QString code = e.nativeErrorCode();
    // The server's own text is preferred, and the general text is used when the driver gave none.
    const QString msg = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    QString desc;
    long number = ERR_DB_COMMAND;
    if (code == QLatin1String("23505")) {
        number = ERR_DB_INTEGRITY;
        desc = QStringLiteral("Violation of UNIQUE KEY constraint: ") + msg;
    } else if (code == QLatin1String("23503")) {
        number = ERR_DB_INTEGRITY;
        const QString verb = statementVerb(sql);
        if (verb == QLatin1String("DELETE"))
            desc = QStringLiteral("DELETE statement conflicted with the REFERENCE constraint: ") + msg;
        else if (verb == QLatin1String("UPDATE"))
            desc = QStringLiteral("UPDATE statement conflicted with the FOREIGN KEY constraint: ") + msg;
        else if (verb == QLatin1String("INSERT"))
            desc = QStringLiteral("INSERT statement conflicted with the FOREIGN KEY constraint: ") + msg;
        else
            desc = QStringLiteral("[23503] ") + msg;
    } else if (code == QLatin1String("23502") || code == QLatin1String("23514")) {
        number = ERR_DB_INTEGRITY;
        desc = QStringLiteral("[") + code + QStringLiteral("] ") + msg;
    } else if (code == QLatin1String("3F000") || code == QLatin1String("3D000")) {
        number = ERR_DB_INTEGRITY;
        desc = QStringLiteral("Could not find file: ") + msg;
    } else if (const QString refusal = Server_Rights::Lock_Refusal(code, msg); !refusal.isEmpty()) {
        desc = refusal;
    } else if (Is_Lost_Link(e)) {
        // A lost link that matched none of the codes above is reported as a general failure with a
        // short description.
        number = ERR_E_FAIL;
        desc = QStringLiteral("Connection failure");
    } else {
        desc = (code.isEmpty() ? QString() : QStringLiteral("[") + code + QStringLiteral("] ")) + msg;
    }
    if (description)
        *description = desc.trimmed();
    return number;
}

// --- the server -------------------------------------------------------------------
bool Schema_Exists(const QSqlDatabase &db, const QString &schema)
{
    // The name is compared lower-cased because PostgreSQL folds unquoted identifiers, and
    // MDL_Atach_DataBase creates schemas unquoted. A query that fails counts as a missing schema.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
    q.addBindValue(schema.toLower());
    return q.exec() && q.next();
}

// Reuses the connection registered under connName, or registers a QPSQL one, and sets it up from
// Server_Address and the login globals without opening it. An open connection is closed first, so
// the caller's next open starts a new session.
static QSqlDatabase prepareDb(const QString &connName, const QString &database)
{
    QSqlDatabase db = QSqlDatabase::contains(connName) ? QSqlDatabase::database(connName, false)
                                                        : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
    const ServerAddress &a = Server_Address();
    if (db.isOpen())
        db.close();
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setDatabaseName(database);
    db.setUserName(Con_User);
    db.setPassword(Con_Pass);
    // No JIT compiling: it costs a report of many rows a tenth to half a
    // second before its first row, more than it saves in an interactive
    // program's statements.
    db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=charitybox;options=--jit=off"));
    return db;
}

static void reportOn(const DbConn &c, QWidget *owner, const QSqlError &e, const QString &sql, const QString &routine);

bool Db_In_Transaction(const DbConn &c)
{
    // True while any guard, outer or joined, is open on the connection.
    return linkOf(c).depth > 0;
}

// Shown by Db_Save when the server also undoes the second run of a save.
const QString Msg_Save_Undone =
    QStringLiteral("ايستگاه ديگري همزمان همين اطلاعات را ذخيره مي كرد؛ چيزي ذخيره نشد، لطفاً دوباره ذخيره كنيد");

// Runs save at most twice. Trace: run 1 fails with undone set, no commit in between and depth 0,
// so it is logged and run 2 starts with undone cleared; if run 2 fails the same way, the message
// is shown and false returned. Any other failure returns false at once and leaves its reporting to
// save.
bool Db_Save(DbConn &c, const QString &title, const std::function<bool()> &save)
{
    // Sets the link's saving flag for the length of the call, even when save throws, so reportOn
    // only logs an undone transaction in the meantime. It finds the link by name each time,
    // because a reconnect may have moved the entry.
    struct Saving
    {
        const QString name;
        explicit Saving(const QString &n) : name(n) { links()[name].saving = true; }
        ~Saving() { links()[name].saving = false; }
    } saving(c.name);
    for (int run = 1;; ++run) {
        linkOf(c).undone = false;
        // Counted before the run, so a commit made during the run can be seen.
        const int commits = linkOf(c).commits;
        if (save())
            return true;
        const Link &l = linkOf(c);
        // Only a transaction the server undid runs again, never one that
        // committed, nor one whose link was lost.
        if (!l.undone || l.commits != commits || l.depth > 0)
            return false;
        Mdl_Error_Log(nullptr, ERR_E_FAIL,
                      QStringLiteral("the server undid the save's transaction (a deadlock or a serialization conflict)"),
                      QStringLiteral("Db_Save"));
        if (run == 2) {
            Mdl_MsgBox(Msg_Save_Undone, 1, title);
            return false;
        }
    }
}

// On a closed connection the guard does not begin, so Commit returns false and Rollback does
// nothing.
Transaction_Guard::Transaction_Guard(DbConn &c) : conn_(c.name)
{
    if (!c.isOpen())
        return;
    Link &l = linkOf(c);
    // A guard made while another is open joins it. Only the depth grows and no BEGIN is sent, and
    // the outermost guard decides whether the work commits.
    if (l.depth > 0) {
        joined_ = begun_ = true;
        ++l.depth;
        return;
    }
    // A link that was marked broken outside a transaction is made again before BEGIN.
    ensureLink(c);
    bool ok = c.db().transaction();
    QSqlError err = c.db().lastError();
    if (!ok && Is_Lost_Link(err) && !c.dbName.isEmpty()) {
        // Nothing has begun yet: the link is made again and the transaction begun on it.
        Mdl_Error_Log(nullptr, ERR_E_FAIL, QStringLiteral("Connection failure"), QStringLiteral("Transaction_Guard"));
        if (MDL_Connect_DataBase(c, c.dbName, true)) {
            ok = c.db().transaction();
            err = c.db().lastError();
        }
    }
    if (!ok) {
        // The failure is recorded before it is reported, so a lost link is marked broken for the
        // next statement.
        noteFailure(c, err);
        reportOn(c, Form_Active, err, QStringLiteral("BEGIN"), QStringLiteral("Transaction_Guard"));
        return;
    }
    Link &m = linkOf(c);   // (reconnecting may have added links)
    begun_ = true;
    m.depth = 1;
    // Recording the generation lets transactionLost find a reconnect made during the transaction.
    m.txGeneration = m.generation;
    // Flags left from an earlier transaction are cleared here. undone is cleared too, so Db_Save
    // sees only the undoing of this run.
    m.lostInTx = m.failedInner = m.told = m.undone = false;
}

Transaction_Guard::~Transaction_Guard()
{
    // A guard left without Commit rolls back. After a Commit, begun_ is false and this does
    // nothing.
    Rollback();
}

// True both on a commit and whenever ok() is false. A commit failure is shown in a box unless the
// server undid the transaction, which Db_Save handles by running the save again.
bool Transaction_Guard::Commit_In_Save(const QString &title)
{
    QSqlError err;
    if (!ok() || Commit(&err))
        return true;
    if (!Is_Conflict_Undone(err))
        Mdl_MsgBox(err.text(), 4, title);
    return false;
}

bool Transaction_Guard::Commit(QSqlError *err)
{
    // A guard that did not begin, or has already committed or rolled back, cannot commit.
    if (!begun_)
        return false;
    // The guard keeps only the connection's name, so a DbConn is built from it to reach the link.
    const DbConn c{conn_, {}};
    Link &l = linkOf(c);
    QSqlError e;
    // The order matters: a lost transaction fails even in a joined guard, so an inner Commit
    // cannot hide the loss from the outer one.
    if (transactionLost(c)) {
        e = lostTransactionError();
    } else if (joined_) {
        // the outer guard commits
        begun_ = false;
        --l.depth;
        return true;
    } else if (l.failedInner) {
        e = QSqlError(QStringLiteral("Transaction failed"), QStringLiteral("a part of the transaction was undone"),
                      QSqlError::TransactionError);
    } else {
        QSqlDatabase db = QSqlDatabase::database(conn_, false);
        if (db.commit()) {
            begun_ = false;
            l.depth = 0;
            // Counting commits lets Db_Save tell a committed save from an undone one.
            ++l.commits;
            return true;
        }
        e = db.lastError();
        noteFailure(c, e);
        // A commit that fails because the link dropped is reported as a lost transaction rather
        // than with the driver's text.
        if (transactionLost(c))
            e = lostTransactionError();
    }
    const bool lost = transactionLost(c);
    // When the user has already been told of the loss, the caller gets an empty error and nothing
    // is shown again.
    const bool alreadyTold = lost && l.told;
    if (err)
        *err = alreadyTold ? QSqlError() : e;
    else if (!alreadyTold && (lost || !e.nativeErrorCode().isEmpty()))
        // (a transaction an earlier statement broke was reported by that statement)
        reportOn(c, Form_Active, e, QStringLiteral("COMMIT"), QStringLiteral("Transaction_Guard"));
    // Each failed Commit ends in a rollback, so the guard is finished either way.
    Rollback();
    return false;
}

void Transaction_Guard::Rollback()
{
    if (!begun_)
        return;
    begun_ = false;
    const DbConn c{conn_, {}};
    Link &l = linkOf(c);
    // A joined guard only gives up its depth and marks the transaction failed; the outer guard
    // sends the ROLLBACK.
    if (joined_) {
        --l.depth;
        l.failedInner = true;
        return;
    }
    // A transaction whose link is gone has ended on the server already.
    if (!transactionLost(c) && QSqlDatabase::contains(conn_))
        QSqlDatabase::database(conn_, false).rollback();
    // A link lost during the transaction is marked broken, so the next statement outside a
    // transaction reconnects first.
    if (l.lostInTx)
        l.broken = true;
    l.depth = 0;
    l.lostInTx = l.failedInner = l.told = false;
}

// Creates the schema named by name from the script <name>.sql in folder, on a temporary connection
// to the installation's database. Example: name "Box" gives schema box and the file box.sql.
// Success shows a message box, and failure shows the error window.
bool MDL_Atach_DataBase(const QString &name, const QString &folder)
{
    const QString schema = name.toLower();
    const QString file = QDir(folder).filePath(schema + QStringLiteral(".sql"));
    const QString tmpName = QStringLiteral("cb_attach");
    bool ok = false;
    QString failure;
    long number = ERR_DB_INTEGRITY;
    {
        QSqlDatabase db = prepareDb(tmpName, Server_Address().database);
        if (!db.open()) {
            number = Db_Error_Number(db.lastError(), QString(), &failure);
        } else {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                failure = QStringLiteral("Could not find file '") + file + QStringLiteral("'.");
            } else {
                const QString script = QString::fromUtf8(f.readAll());
                // One workstation at a time creates a schema; the others find it made.
                QSqlQuery q(db);
                QSqlError err;
                // The advisory lock is keyed by a hash of "attach:" plus the schema and is held
                // until COMMIT or ROLLBACK. Two workstations attaching the same schema therefore
                // run one after the other.
                const QString body = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(") + Sql_Text(QStringLiteral("attach:") + schema)
                                     + QStringLiteral("));\n");
                if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(body)) {
                    number = Db_Error_Number(q.lastError(), QString(), &failure);
                } else if (Schema_Exists(db, schema)) {
                    q.exec(QStringLiteral("COMMIT"));
                    ok = true;
                } else {
                    // SET LOCAL puts the script's unqualified names into the new schema and ends
                    // with the transaction. The schema, the path and the script are sent together
                    // in one exec.
                    const QString ddl = QStringLiteral("CREATE SCHEMA ") + schema + QStringLiteral(";\nSET LOCAL search_path TO ")
                                        + schema + QStringLiteral(", public;\n") + script;
                    if (q.exec(ddl) && q.exec(QStringLiteral("COMMIT"))) {
                        ok = true;
                    } else {
                        number = Db_Error_Number(q.lastError(), QString(), &failure);
                        // A separate query object sends the ROLLBACK, which also releases the
                        // advisory lock.
                        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                    }
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(tmpName);
    if (!ok) {
        Mdl_Error(nullptr, number, failure, QStringLiteral("MDL_Atach_DataBase"));
        return false;
    }
    Mdl_MsgBox(QStringLiteral("بانك اطلاعاتي با موفقيت متصل شد"), 0);
    return true;
}

// Connects to the postgres database to create the configured database with UTF8 encoding from
// template0. The name is spliced into the statement, so only lower-case identifiers are tried, and
// any other name returns false.
static bool createDatabaseIfMissing(const QString &database)
{
    const QString tmpName = QStringLiteral("cb_createdb");
    bool ok = false;
    {
        QSqlDatabase db = prepareDb(tmpName, QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            static const QRegularExpression okName(QStringLiteral("^[a-z_][a-z0-9_]*$"));
            if (okName.match(database).hasMatch())
                ok = q.exec(QStringLiteral("CREATE DATABASE ") + database + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"))
                     || q.lastError().nativeErrorCode() == QLatin1String("42P04");
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(tmpName);
    return ok;
}

// Opens c on the installation's database and sets its search path to schema dbName and then
// public. The loop runs again only after an attach has made the missing schema, or after the user
// has chosen another server; every other outcome returns.
bool MDL_Open_Connection(DbConn &c, const QString &dbName, bool attach)
{
    bool attached = false;
    for (;;) {
        QSqlError failure;
        long number = 0;
        QString desc;
        bool missingSchema = false;
        {
            Busy_Pointer busy;
            const ServerAddress a = Server_Address();
            QSqlDatabase db = prepareDb(c.name, a.database);
            bool opened = db.open();
            // The database is created only when it does not exist and attach is set, and then one
            // more open is tried.
            if (!opened && db.lastError().text().contains(QLatin1String("does not exist")) && attach
                && createDatabaseIfMissing(a.database))
                opened = db.open();
            if (opened) {
                if (Schema_Exists(db, dbName)) {
                    QSqlQuery q(db);
                    if (q.exec(QStringLiteral("SET search_path TO ") + dbName.toLower() + QStringLiteral(", public"))) {
                        c.dbName = dbName;
                        Link &l = linkOf(c);
                        // Success raises the generation, which marks any transaction begun on the
                        // old link as lost, and clears broken. Only here is dbName stored on c.
                        ++l.generation;
                        l.broken = false;
                        return true;
                    }
                    failure = q.lastError();
                } else {
                    missingSchema = true;
                }
            } else {
                failure = db.lastError();
            }
        }
        if (missingSchema) {
            // Attaching is tried once per call and never inside a quiet scope. After it succeeds,
            // the loop opens again and finds the schema.
            if (attach && !attached && g_quiet == 0) {
                attached = true;
                if (MDL_Atach_DataBase(dbName, Con_Path))
                    continue;
            }
            reportError(nullptr, ERR_E_FAIL,
                        QStringLiteral("Cannot open database \"") + dbName + QStringLiteral("\" requested by the login. The login failed."),
                        QStringLiteral("MDL_Open_Connection"));
            return false;
        }
        const QString text = failure.text();
        const bool unreachable = text.contains(QLatin1String("Connection refused"), Qt::CaseInsensitive)
                                 || text.contains(QLatin1String("could not translate host name"), Qt::CaseInsensitive)
                                 || text.contains(QLatin1String("timeout expired"), Qt::CaseInsensitive)
                                 || text.contains(QLatin1String("No route to host"), Qt::CaseInsensitive)
                                 || text.contains(QLatin1String("Network is unreachable"), Qt::CaseInsensitive)
                                 || text.contains(QLatin1String("could not connect to server"), Qt::CaseInsensitive)
                                 || text.contains(QLatin1String("Name or service not known"), Qt::CaseInsensitive);
        // Inside a quiet scope an unreachable server is only logged, and no question is asked.
        if (unreachable && g_quiet > 0) {
            reportError(nullptr, ERR_E_FAIL, text, QStringLiteral("MDL_Open_Connection"));
            return false;
        }
        if (unreachable) {
            // Only answer 6 leads to the server window. The loop then tries again when
            // Mdl_Server_Setting returns true, and stops when the program is ending.
            if (Mdl_MsgBox(QStringLiteral("اتصال به سرور قطع شده است، مايل به تغيير سرور هستيد؟"), 5) == 6) {
                if (Core_Windows::Server)
                    Core_Windows::Server();
                if (Program_Ending)
                    return false;
                if (Mdl_Server_Setting())
                    continue;
            }
            return false;
        }
        number = Db_Error_Number(failure, QString(), &desc);
        // A connection failure that is not otherwise classed is shown as ERR_E_FAIL rather than as
        // a command error.
        if (number == ERR_DB_COMMAND)
            number = ERR_E_FAIL;
        reportError(nullptr, number, desc, QStringLiteral("MDL_Open_Connection"));
        return false;
    }
}

bool MDL_Connect_DataBase(DbConn &c, const QString &dbName, bool attach)
{
    // Con_Result stays false while the attempt runs. When the Connecting hook is set and no quiet
    // scope is open, the hook is given open and runs the attempt itself.
    Con_Result = false;
    const auto open = [&] { return MDL_Open_Connection(c, dbName, attach); };
    Con_Result = Core_Windows::Connecting && g_quiet == 0 ? Core_Windows::Connecting(open) : open();
    return Con_Result;
}

// Scopes nest: each object adds one when made and takes it back when destroyed, so the quiet lasts
// until the outermost scope ends.
Db_Quiet::Db_Quiet()
{
    ++g_quiet;
}

Db_Quiet::~Db_Quiet()
{
    --g_quiet;
}

bool MDL_Open_DataBase()
{
    return MDL_Connect_DataBase(Con, DB_Name, true);
}

// --- record sets ------------------------------------------------------------------
QVariant Recordset::Fields(int i) const
{
    // An index out of range, a position before the first row or past the last, and an unknown name
    // (index -1) all give an invalid QVariant.
    if (EOF_() || BOF_() || i < 0 || i >= fields_.count())
        return QVariant();
    return rows_[pos_].value(i);
}

QVariant Recordset::Fields(const QString &name) const
{
    return Fields(fields_.indexOf(name));
}

// Grows edits_ to the row count on demand. The first change to a row copies its read values into
// original, which the UPDATE's WHERE and Delete use later. Example: reading Name 'A' and then
// setting 'B' keeps 'A' in original.
Recordset::Edit &Recordset::editOf(int row)
{
    if (edits_.size() < size_t(rows_.size()))
        edits_.resize(size_t(rows_.size()));
    Edit &e = edits_[size_t(row)];
    if (e.changed.isEmpty()) {
        e.original = rows_[row];
        e.changed = QVector<bool>(fields_.count(), false);
    }
    return e;
}

// A row that was never edited has no copy, so its current values are its originals.
const QVector<QVariant> &Recordset::originalOf(int row) const
{
    if (size_t(row) < edits_.size() && !edits_[size_t(row)].changed.isEmpty())
        return edits_[size_t(row)].original;
    return rows_[row];
}

// A new row starts as all Null and becomes the current row. It is marked new and dirty, so
// writeRow inserts it even when no field is set, using DEFAULT VALUES.
void Recordset::AddNew()
{
    rows_.push_back(QVector<QVariant>(fields_.count(), Null()));
    pos_ = int(rows_.size()) - 1;
    Edit &e = editOf(pos_);
    e.isNew = true;
    e.dirty = true;
}

// Fails for an unknown column or when there is no current row; otherwise it stores the value and
// marks the column for the next write.
bool Recordset::setField(const QString &name, const QVariant &value)
{
    const int i = fields_.indexOf(name);
    if (i < 0 || EOF_() || BOF_())
        return false;
    Edit &e = editOf(pos_);
    rows_[pos_][i] = value;
    e.changed[i] = true;
    e.dirty = true;
    return true;
}

// Reads the primary key's column names, in column order, from the system catalogs. to_regclass
// gives null for an unknown table, so no row comes back and the result is false.
bool Recordset::loadKey()
{
    key_.clear();
    if (table_.isEmpty() || !conn_)
        return false;
    QSqlQuery q(conn_->db());
    q.prepare(QStringLiteral(
        "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
        "WHERE i.indrelid = to_regclass(?) AND i.indisprimary ORDER BY a.attnum"));
    q.addBindValue(table_);
    if (q.exec())
        while (q.next())
            key_ << q.value(0).toString();
    return !key_.isEmpty();
}

static QVariant bindable(const QVariant &v)
{
    return v.isValid() ? v : Null();
}

// Runs a statement: as it stands without values, else prepared with the
// values bound in order (an Empty value is bound as Null).
static bool execBound(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (binds.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : binds)
        q.addBindValue(bindable(v));
    return q.exec();
}

// Writes one edited row back: a new row by INSERT, an edited one by UPDATE on its read key values.
// A row without an edit record, or one that is not dirty, counts as written. After success, the
// row's current values become its new originals and its flags are cleared.
bool Recordset::writeRow(int row, QSqlError *err)
{
    conflict_ = false;
    if (size_t(row) >= edits_.size() || !edits_[size_t(row)].dirty)
        return true;
    Edit &r = edits_[size_t(row)];
    QVector<QVariant> &values = rows_[row];
    QSqlDatabase db = conn_->db();
    QSqlQuery q(db);
    if (r.isNew) {
        QStringList cols, marks;
        QVariantList vals;
        for (int i = 0; i < fields_.count(); ++i)
            if (r.changed[i]) {
                cols << fields_.fieldName(i);
                marks << QStringLiteral("?");
                vals << bindable(values[i]);
            }
        // RETURNING * reads back what the server filled in, such as defaults, so the row matches
        // the table. Example: with only Name changed, the statement is INSERT INTO t (Name) VALUES
        // (?) RETURNING *.
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" DEFAULT VALUES RETURNING *")
                                : QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + cols.join(QLatin1Char(','))
                                      + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(") RETURNING *");
        q.prepare(sql);
        for (const QVariant &v : vals)
            q.addBindValue(v);
        if (!q.exec()) {
            if (err) *err = q.lastError();
            noteFailure(*conn_, q.lastError());
            return false;
        }
        if (q.next()) {
            const QSqlRecord rec = q.record();
            for (int i = 0; i < fields_.count(); ++i) {
                // Columns are matched by name, so a read column that the table returns under
                // another name keeps its current value.
                const int j = rec.indexOf(fields_.fieldName(i));
                if (j >= 0)
                    values[i] = rec.value(j);
            }
        }
    } else {
        // Writing back needs a primary key, which is loaded on first use and then kept.
        if (key_.isEmpty() && !loadKey()) {
            if (err) *err = QSqlError(QStringLiteral("The table has no key"), QStringLiteral("The rows of ") + table_
                                          + QStringLiteral(" cannot be written back: it has no primary key"),
                                      QSqlError::StatementError);
            return false;
        }
        QStringList sets, where;
        QVariantList vals;
        for (int i = 0; i < fields_.count(); ++i)
            if (r.changed[i]) {
                sets << fields_.fieldName(i) + QStringLiteral(" = ?");
                vals << bindable(values[i]);
            }
        // A dirty row with no changed column needs no statement.
        if (sets.isEmpty()) {
            r.dirty = false;
            return true;
        }
        // The key values come from the original copy, so a row whose key was edited is still
        // found.
        for (const QString &k : key_) {
            const int i = fields_.indexOf(k);
            where << k + QStringLiteral(" = ?");
            vals << r.original.value(i);
        }
        // Optimistic check: the changed columns must still hold what was read.
        for (int i = 0; i < fields_.count(); ++i)
            if (r.changed[i] && !key_.contains(fields_.fieldName(i), Qt::CaseInsensitive)) {
                where << fields_.fieldName(i) + QStringLiteral(" IS NOT DISTINCT FROM ?");
                vals << bindable(r.original[i]);
            }
        // Example: Name changed from 'A' to 'B' on id 5 gives UPDATE t SET Name = ? WHERE id = ?
        // AND Name IS NOT DISTINCT FROM ?, bound to 'B', 5 and 'A'. If another workstation has
        // stored 'C', no row matches.
        q.prepare(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
        for (const QVariant &v : vals)
            q.addBindValue(v);
        if (!q.exec()) {
            if (err) *err = q.lastError();
            noteFailure(*conn_, q.lastError());
            return false;
        }
        // No matching row means the key or a changed column no longer holds what was read.
        // conflict_ tells MDL_Update_Recordset to show the row-changed message rather than an
        // error.
        if (q.numRowsAffected() == 0) {
            conflict_ = true;
            if (err)
                *err = QSqlError(QStringLiteral("Row changed"),
                                 QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                                 QSqlError::TransactionError);
            return false;
        }
    }
    r.original = values;
    r.changed.fill(false);
    r.isNew = false;
    r.dirty = false;
    return true;
}

bool Recordset::Update(QSqlError *err)
{
    // Only a recordset opened in mode 1 that has a current row can write.
    if (!open_ || mode_ != 1 || EOF_() || BOF_())
        return false;
    return writeRow(pos_, err);
}

bool Recordset::UpdateBatch(QSqlError *err)
{
    if (!open_ || mode_ != 1)
        return false;
    // Rows are written in order, and the first failure stops the batch; the rows before it stay
    // written and clean.
    for (int row = 0; row < int(edits_.size()); ++row)
        if (!writeRow(row, err))
            return false;
    return true;
}

bool Recordset::Delete(QSqlError *err)
{
    if (!open_ || mode_ != 1 || EOF_() || BOF_())
        return false;
    // The row is found by its read key values. It then leaves rows_ and edits_, so pos_ points at
    // the following row or past the end.
    if (key_.isEmpty() && !loadKey())
        return false;
    const QVector<QVariant> &original = originalOf(pos_);
    QSqlQuery q(conn_->db());
    QStringList where;
    for (const QString &k : key_)
        where << k + QStringLiteral(" = ?");
    q.prepare(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
    for (const QString &k : key_)
        q.addBindValue(original.value(fields_.indexOf(k)));
    if (!q.exec()) {
        if (err) *err = q.lastError();
        noteFailure(*conn_, q.lastError());
        return false;
    }
    rows_.removeAt(pos_);
    if (size_t(pos_) < edits_.size())
        edits_.erase(edits_.begin() + pos_);
    return true;
}

// Clears the rows, edits and columns but keeps conn_, sql_, table_ and key_.
void Recordset::Close()
{
    open_ = false;
    hasResultSet_ = false;
    rows_.clear();
    edits_.clear();
    fields_ = QSqlRecord();
    pos_ = 0;
}

QVector<QVector<QVariant>> Recordset::TakeRows()
{
    // rows_ is moved out before Close clears it.
    QVector<QVector<QVariant>> out = std::move(rows_);
    Close();
    return out;
}

// Runs sql on c and reads every row into memory through a forward-only query, and the recordset
// then works only on that copy. conn_ keeps the address of c, so c must outlive the recordset's
// writes.
bool Recordset_Open(Recordset &rs, const DbConn &c, const QString &sql, int mode, const QVariantList &binds,
                    QSqlError *err)
{
    rs.Close();
    rs.conn_ = &c;
    rs.sql_ = sql;
    rs.mode_ = mode;
    rs.table_.clear();
    rs.key_.clear();
    if (!c.isOpen()) {
        if (err)
            *err = QSqlError(QStringLiteral("Connection failure"), QStringLiteral("no connection to the server"),
                             QSqlError::ConnectionError, QStringLiteral("08003"));
        return false;
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!execBound(q, sql, binds)) {
        if (err) *err = q.lastError();
        noteFailure(c, q.lastError());
        return false;
    }
    rs.open_ = true;
    // A statement without a result set still opens the recordset, with no fields and no rows.
    rs.hasResultSet_ = q.isSelect();
    if (q.isSelect()) {
        rs.fields_ = q.record();
        const int n = rs.fields_.count();
        while (q.next()) {
            QVector<QVariant> r;
            r.reserve(n);
            for (int i = 0; i < n; ++i)
                r.append(q.value(i));
            rs.rows_.push_back(std::move(r));
        }
    }
    rs.pos_ = 0;
    // In mode 1 the table to write back to is the first name after FROM: "SELECT * FROM persons p
    // WHERE ..." gives persons. Without a match table_ stays empty, and updates and deletes fail
    // for lack of a key.
    if (mode == 1) {
        static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_.]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = from.match(sql);
        if (m.hasMatch())
            rs.table_ = m.captured(1);
    }
    return true;
}

// --- the access layer ---------------------------------------------------------------
static void reportDb(QWidget *owner, const QSqlError &e, const QString &sql, const QString &routine)
{
    QString desc;
    const long n = Db_Error_Number(e, sql, &desc);
    reportError(owner, n, desc, routine);
}

// Reports a failed statement of a connection. The loss of a transaction's
// link is told once; the failures that follow from it are only logged.
static void reportOn(const DbConn &c, QWidget *owner, const QSqlError &e, const QString &sql, const QString &routine)
{
    Link &l = linkOf(c);
    // A save's transaction the server undid runs again (Db_Save): the
    // failure, and those of the statements after it, are only logged.
    if (l.saving && l.undone && l.depth > 0) {
        QString desc;
        Mdl_Log(owner, Db_Error_Number(e, sql, &desc), desc, routine);
        return;
    }
    // Inside a transaction whose link is lost, any failure is told as the loss of the transaction,
    // and only once; told is cleared when a guard begins or rolls back.
    if (l.depth > 0 && (Is_Lost_Link(e) || transactionLost(c))) {
        const QSqlError lost = lostTransactionError();
        if (l.told) {
            Mdl_Log(owner, ERR_E_FAIL, lost.text(), routine);
            return;
        }
        l.told = true;
        reportError(owner, ERR_E_FAIL, QStringLiteral("Connection failure: ") + lost.databaseText(), routine);
        return;
    }
    reportDb(owner, e, sql, routine);
}

// Opens rs on c and reconnects between transactions when the link is lost. Each loss that a
// reconnect repairs starts another attempt, up to 100. A failed reconnect, any other error, or a
// loss inside a transaction is reported and returns false.
bool MDL_Open_Recordset(Recordset &rs, DbConn &c, const QString &sql, int mode, const QVariantList &binds)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QSqlError err;
        bool ok = false;
        // In a lost transaction the statement is not sent, because its results would not belong to
        // the transaction.
        if (transactionLost(c)) {
            err = lostTransactionError();
        } else {
            ensureLink(c);
            Busy_Pointer busy;
            ok = Recordset_Open(rs, c, sql, mode, binds, &err);
        }
        if (ok)
            return true;
        noteFailure(c, err);
        // Between transactions the statement runs again on a new link;
        // inside one, the transaction has failed as a whole.
        if (Is_Lost_Link(err) && !c.dbName.isEmpty() && !Db_In_Transaction(c)) {
            Mdl_Error_Log(nullptr, ERR_E_FAIL, QStringLiteral("Connection failure"), QStringLiteral("MDL_Open_Recordset"));
            if (MDL_Connect_DataBase(c, c.dbName, true))
                continue;
        }
        reportOn(c, Form_Active, err, sql, QStringLiteral("MDL_Open_Recordset"));
        return false;
    }
    return false;
}

// Mode 1 writes every edited row, and any other mode writes only the current row. A conflict shows
// Msg_Row_Changed and is only logged; other failures are recorded on the link and reported.
bool MDL_Update_Recordset(Recordset &rs, int mode)
{
    QSqlError err;
    bool ok = false;
    if (rs.Connection() && transactionLost(*rs.Connection())) {
        err = lostTransactionError();
    } else {
        Busy_Pointer busy;
        ok = mode == 1 ? rs.UpdateBatch(&err) : rs.Update(&err);
    }
    if (ok)
        return true;
    if (rs.Conflict()) {
        Mdl_MsgBox(Msg_Row_Changed, 1);
        Mdl_Log(nullptr, ERR_DB_ERRORSOCCURRED, err.text(), QStringLiteral("MDL_Update_Recordset"));
        return false;
    }
    if (rs.Connection()) {
        noteFailure(*rs.Connection(), err);
        reportOn(*rs.Connection(), nullptr, err, rs.Sql(), QStringLiteral("MDL_Update_Recordset"));
    } else {
        reportDb(nullptr, err, rs.Sql(), QStringLiteral("MDL_Update_Recordset"));
    }
    return false;
}

// The server ended the session (an administrator's command, a shutdown or
// a crash of another session): whatever the session had not committed was
// rolled back.
static bool serverEndedSession(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("57P01") || code == QLatin1String("57P02") || code == QLatin1String("57P03")
           || e.text().contains(QLatin1String("terminating connection"), Qt::CaseInsensitive);
}

static bool runStatement(DbConn &c, const QString &sql, const QVariantList &binds, QSqlError *err,
                         int *affected = nullptr)
{
    // A link that died while it stood idle (the server went away and came
    // back) is seen only when a statement fails on it: between transactions
    // the statement runs once more on a new link, as a read does, instead of
    // failing on the link the outage left behind. Only when the server said
    // it ended the session: it then rolled back whatever the statement did.
    // A link that broke without a word may have lost the reply of a
    // statement that was done, which must not run twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (transactionLost(c)) {
            *err = lostTransactionError();
            return false;
        }
        ensureLink(c);
        if (!c.isOpen()) {
            *err = QSqlError(QStringLiteral("Connection failure"), QStringLiteral("no connection to the server"),
                             QSqlError::ConnectionError, QStringLiteral("08003"));
            return false;
        }
        QSqlQuery q(c.db());
        if (!execBound(q, sql, binds)) {
            *err = q.lastError();
            noteFailure(c, *err);
            // Only a session that the server ended, outside a transaction and with a database to
            // reconnect to, gets the second attempt. ensureLink then reconnects, because
            // noteFailure has marked the link broken.
            if (serverEndedSession(*err) && !c.dbName.isEmpty() && !Db_In_Transaction(c))
                continue;
            return false;
        }
        if (affected)
            *affected = q.numRowsAffected();
        return true;
    }
    return false;
}

// Asks the user to confirm deleting item, and only answer 6 runs sql. When affected is given, it
// receives the number of rows the statement changed.
bool MDL_Delete_Recordset(DbConn &c, const QString &item, const QString &sql, const QVariantList &binds,
                          int *affected)
{
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به حذف ") + item + QStringLiteral(" هستيد؟"), 3, QStringLiteral("حذف")) != 6)
        return false;
    QSqlError err;
    bool ok;
    {
        Busy_Pointer busy;
        ok = runStatement(c, sql, binds, &err, affected);
    }
    if (!ok) {
        reportOn(c, Core_Windows::Active_Window ? Core_Windows::Active_Window() : nullptr, err, sql,
                 QStringLiteral("MDL_Delete_Recordset"));
        return false;
    }
    return true;
}

// The first row's column 0 (Empty without a row); with outputs, columns 1
// to 5 go to them, and a row without column 1 is a reported failure.
static QVariant findFirstRow(DbConn &c, const QString &sql, const QVariantList &binds, QVariant *const *outs)
{
    Recordset rs;
    // A failure has already been reported by MDL_Open_Recordset, and Empty is returned.
    if (!MDL_Open_Recordset(rs, c, sql, 0, binds))
        return QVariant();
    if (!rs.hasRows() || rs.EOF_() || rs.BOF_())
        return QVariant();
    const int n = rs.FieldCount();
    if (outs && n < 2) {
        // Output 1 reads column 1, which a one-column row does not have.
        rs.Close();
        Mdl_Error(Form_Active, ERR_ITEM_NOT_FOUND,
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                  QStringLiteral("MDL_Find_DualData"));
        return QVariant();
    }
    const QVariant result = MDL_Null_Empty(rs.Fields(0));
    // Outputs beyond the row's columns keep their old values. Example: a row of 3 columns fills o1
    // and o2 and leaves o3 to o5 untouched.
    for (int i = 1; outs && i <= 5; ++i)
        if (n > i)
            *outs[i - 1] = MDL_Null_Empty(rs.Fields(i));
    rs.Close();
    return result;
}

QVariant MDL_Find_Data(DbConn &c, const QString &sql, const QVariantList &binds)
{
    return findFirstRow(c, sql, binds, nullptr);
}

QVariant MDL_Find_DualData(DbConn &c, const QString &sql, QVariant &o1, QVariant &o2, QVariant &o3, QVariant &o4,
                           QVariant &o5, const QVariantList &binds)
{
    QVariant *const outs[] = {&o1, &o2, &o3, &o4, &o5};
    return findFirstRow(c, sql, binds, outs);
}

// With report false, a failure is only recorded on the link by runStatement and returned, and the
// message is left to the caller.
bool MDL_Command_Recordset(DbConn &c, const QString &sql, bool report, const QVariantList &binds)
{
    QSqlError err;
    bool ok;
    {
        Busy_Pointer busy;
        ok = runStatement(c, sql, binds, &err);
    }
    if (!ok && report)
        reportOn(c, Form_Active, err, sql, QStringLiteral("MDL_Command_Recordset"));
    return ok;
}

// Returns the server's NewCode of the column's maximum only when it reads as a number above 1.
// Null, Empty, text, and values of 1 or less give def: 57 gives 57, and 1 gives def.
QVariant MDL_Max_Data(DbConn &c, const QString &column, const QString &table, const QVariant &def,
                      const QVariantList &binds)
{
    const QVariant v = MDL_Find_Data(c, QStringLiteral("Select NewCode(Max(") + column + QStringLiteral(")) From ") + table, binds);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (v.isValid() && !v.isNull() && ok && d > 1)
        return v;
    return def;
}

// Builds a WHERE fragment with one "column=?" for each part of text, joined by joiner, and puts
// the part values in out in order. Trace: text "1,2", delimiter ",", joiner " OR ", column Code
// and numeric 0 give " Code=?  OR Code=? " with out {"1","2"}. mid(L-1) drops the leading joiner
// except its last blank.
QString Mdl_Split_Where(QVariantList &out, const QString &text, const QString &column, const QString &delimiter,
                        const QString &joiner, int numeric)
{
    // An empty text gives an empty condition and leaves out as it was.
    if (text.isEmpty())
        return QString();
    const QStringList parts = delimiter.isEmpty() ? QStringList{text}
                                                  : text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    out.clear();
    // Only the column name stands in the text, and only a plain one; the
    // parts are bound values.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    // A column that is not a plain name, or one with a single dot, gives an empty condition, with
    // out already cleared.
    if (!column.isEmpty() && !plainName.match(column).hasMatch())
        return QString();
    QString cond;
    for (const QString &p : parts) {
        if (numeric == 0) {
            out << p;
            cond += joiner + column + QStringLiteral("=? ");
        } else {
            // A numeric part keeps only its leading number: "12.5kg" binds 12.5, "7" binds the
            // integer 7, and text with no number binds 0.
            static const QRegularExpression lead(QStringLiteral("^\\s*([-+]?\\d+(?:\\.\\d+)?)"));
            const auto m = lead.match(p);
            const double v = m.hasMatch() ? m.captured(1).toDouble() : 0.0;
            const QVariant num = (v == qint64(v)) ? QVariant(qint64(v)) : QVariant(v);
            out << num;
            cond += joiner + column + QStringLiteral("=?");
        }
    }
    // A joiner of length 0 leaves cond whole.
    const int L = joiner.size();
    return L > 0 ? cond.mid(L - 1) : cond;
}

// --- a row changed since it was read -----------------------------------------------
const QString Msg_Row_Changed = QStringLiteral("اين اطلاعات پس از خواندن، در ايستگاه ديگري تغيير كرده است؛ لطفاً دوباره باز كنيد");
