// Replacing a database with the rows of a backup file, in one transaction.
#include "shell/backup.h"
#include "shell/backup_internal.h"
#include "shell/derived_rows.h"
#include "shell/restore_session.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/serverrights.h"
#include "core/upgrade.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "core/version.h"
#include "core/workstation.h"
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <algorithm>
#include <future>

using namespace Backup_Internal;

namespace {

// The session of the replacement may use more memory than an ordinary
// one, and parallel workers: after the data, its time goes on building
// the indexes (sorted in memory by the session and up to four workers) and
// on checking the foreign keys (joined in memory).
const char *const Replace_Settings[] = {
    "SET LOCAL maintenance_work_mem = '256MB'", "SET LOCAL max_parallel_maintenance_workers = 4",
    "SET LOCAL work_mem = '64MB'", "SET LOCAL client_min_messages = warning"};

// The statements that make a database of the program, after its base
// script: the edition at the upgrade date of its version row (none: before
// the first start), the main database as this program leaves it, with the
// tables its start and its login make when they first need them.
std::vector<Upgrade::Statement> programStatements(bool edition, bool hasVersion, const QString &dateUp)
{
    using namespace Upgrade;
    std::vector<Statement> out;
    auto add = [&](const QStringList &list, Target t) {
        for (const QString &sql : list)
            out.push_back({t, Kind::Sql, sql, true, {}});
    };
    if (edition) {
        if (hasVersion) {
            add(Version_Table_Statements(), Target::Edition);
            if (!dateUp.isEmpty()) {
                const std::vector<Statement> steps = Schema_Statements(Target::Edition, dateUp);
                out.insert(out.end(), steps.begin(), steps.end());
            }
        }
        return out;
    }
    add(Version_Main_Statements() + Chart_Column_Statements() + User_Opr_Statements() + Sysclient_Statements()
            + Login_Fail_Statements(),
        Target::Main);
    const std::vector<Statement> steps = Schema_Statements(Target::Main);
    out.insert(out.end(), steps.begin(), steps.end());
    return out;
}

// How long a restore that finds a table held waits before it looks again
// (milliseconds).
constexpr int Holder_Look_Ms = 20;
// How often the restore looks at the other sessions while its safety
// backup runs (milliseconds).
constexpr int Backup_Watch_Ms = 50;
// The longest wait on a lock while the restore holds a table
// (milliseconds); it is never more than a quarter of the server's
// deadlock_timeout.
constexpr qint64 Yield_Max_Ms = 250;
// How long after its transaction began a statement may have begun and
// still be the only one of it (milliseconds): a statement sent with its
// values parses and is planned, and begins the transaction, a moment
// before it runs. (A statement sent right after a BEGIN may pass for one of
// a transaction of its own: should its transaction then save, the restore
// sees it wait, and is refused.)
constexpr int Statement_Slack_Ms = 5;

// Whether a session of pg_stat_activity `a` is the server's vacuum: its
// kind, or, where the server hides the kind from a login that is not a
// superuser, a session of no user (one of the server's own processes).
const char *const Vacuum_Session = "a.pid IS NOT NULL AND coalesce(a.backend_type = 'autovacuum worker', "
                                   "a.backend_type IS NULL AND a.usesysid IS NULL)";

// The other sessions that hold a relation of the schema (given as a quoted
// literal), the oldest transaction first: what each is (the server's
// vacuum, a read of a site's stored SQL, a station of the program, another
// session), its process, whether it only reads, the relations it holds,
// its application's name, whether it is a statement of a moment (a read or
// a save, its transaction's only statement, running less than `momentMs`;
// a site's stored SQL, read in a transaction begun before, never is) and
// whether it waits for a relation of the schema too (the restore's lock,
// or one queued behind it).
QString Lock_Holders_Sql(const QString &schemaLiteral, qint64 momentMs)
{
    return QStringLiteral("SELECT CASE WHEN %2 THEN 'vacuum' WHEN a.application_name = 'charitybox reader' THEN 'stored sql' "
                          "WHEN a.application_name = 'charitybox' THEN 'station' ELSE 'other' END, coalesce(l.pid::text, ''), "
                          "bool_and(l.mode = 'AccessShareLock') FILTER (WHERE l.granted), "
                          "string_agg(DISTINCT l.relation::regclass::text, ', ' ORDER BY l.relation::regclass::text) "
                          "FILTER (WHERE l.granted), coalesce(a.application_name, ''), "
                          "coalesce(bool_and(l.granted AND l.mode IN ('AccessShareLock', 'RowShareLock', 'RowExclusiveLock')) "
                          "AND a.state = 'active' "
                          "AND a.application_name IS DISTINCT FROM 'charitybox reader' "
                          "AND a.query_start - a.xact_start < interval '%4 milliseconds' "
                          "AND clock_timestamp() - a.query_start < interval '%3 milliseconds', false), "
                          "bool_or(NOT l.granted) "
                          "FROM pg_locks l JOIN pg_class c ON c.oid = l.relation LEFT JOIN pg_stat_activity a ON a.pid = l.pid "
                          "WHERE l.locktype = 'relation' "
                          "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                          "AND c.relnamespace = to_regnamespace(%1) AND c.relkind NOT IN ('i', 'I') "
                          "AND l.pid IS DISTINCT FROM pg_backend_pid() "
                          "GROUP BY l.pid, a.pid, a.backend_type, a.usesysid, a.application_name, a.xact_start, a.state, "
                          "a.query_start HAVING bool_or(l.granted) "
                          "ORDER BY a.xact_start NULLS LAST, l.pid")
        .arg(schemaLiteral, QLatin1String(Vacuum_Session), QString::number(momentMs), QString::number(Statement_Slack_Ms));
}

// The derived tables' names, quoted, for an IN list.
QString derivedTables()
{
    QStringList names;
    for (const auto &d : Derived_Tables)
        names << d.table;
    return Sql_Texts(names);
}

// The pace of safety backups: the time of the last one this program made
// for each megabyte of its tables, and the time a backup takes whatever its
// size. Before the first, the pace of a modest server.
constexpr qint64 Backup_Start_Ms = 300;
std::atomic<double> Backup_Ms_Per_MB{30.0};

qint64 Safety_Backup_Expected_Ms(qint64 bytes)
{
    return Backup_Start_Ms + qint64(double(bytes) / 1e6 * Backup_Ms_Per_MB);
}

void Safety_Backup_Took(qint64 bytes, qint64 ms)
{
    // (a small database's backup is mostly its start)
    if (bytes >= 16 * 1000 * 1000)
        Backup_Ms_Per_MB = std::max<double>(0, double(ms - Backup_Start_Ms)) / (double(bytes) / 1e6);
}

// One row of Lock_Holders_Sql in words: "another station's read (process
// 4242) holds e_dorvik.s_takhlie".
QString Lock_Holder_Text(const QStringList &h)
{
    const QString kind = h.value(0), pid = h.value(1), application = h.value(4);
    const bool reads = h.value(2) == QLatin1String("t");
    QString who = kind == QLatin1String("vacuum")       ? QStringLiteral("the server's vacuum")
                  : kind == QLatin1String("stored sql") ? QStringLiteral("a site's stored SQL still running")
                  : kind == QLatin1String("station")    ? (reads ? QStringLiteral("another station's read")
                                                                 : QStringLiteral("another station's write"))
                  : pid.isEmpty()                       ? QStringLiteral("a prepared transaction")
                  : reads                               ? QStringLiteral("another session's read")
                                                        : QStringLiteral("another session's write");
    if (!pid.isEmpty())
        who += QStringLiteral(" (process ") + pid
               + (kind == QLatin1String("other") && !application.isEmpty() ? QStringLiteral(", ") + application : QString())
               + QLatin1Char(')');
    return who + QStringLiteral(" holds ") + h.value(3);
}

} // namespace

QString Backup_Internal::Vacuum_Held_Table_Sql(const QString &schemaLiteral)
{
    return QStringLiteral("SELECT l.relation::regclass::text FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                          "LEFT JOIN pg_stat_activity a ON a.pid = l.pid "
                          "WHERE l.locktype = 'relation' AND l.granted AND l.mode <> 'AccessShareLock' "
                          "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                          "AND c.relnamespace = to_regnamespace(%1) AND c.relkind IN ('r', 'p') "
                          "AND l.pid IS DISTINCT FROM pg_backend_pid() GROUP BY l.relation "
                          "HAVING bool_and(%2) LIMIT 1")
        .arg(schemaLiteral, QLatin1String(Vacuum_Session));
}

Backup_Outcome Schema_Restore::Apply(const Before &before)
{
    if (rows_.isEmpty())
        return fail(Backup_Failure::Failed, QStringLiteral("the backup file was not read"));
    const bool edition = schema_ == Backup_Schema_Name(DB_Name_H);
    if (!edition && schema_ != Backup_Schema_Name(DB_Name))
        return fail(Backup_Failure::Other_Database, QStringLiteral("the program does not make the database ") + schema_);
    QString base;
    {
        const QString path = QDir(Con_Path).filePath(schema_ + QStringLiteral(".sql"));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(Backup_Failure::Failed, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
        base = QString::fromUtf8(f.readAll());
    }
    QFile rows(rows_);
    if (!rows.open(QIODevice::ReadOnly))
        return fail(Backup_Failure::Failed, rows_ + QStringLiteral(": ") + rows.errorString());

    // The mark of a restore running on this computer: one left behind by a
    // program that ended tells the next start.
    QLockFile mark(Program_Path(Restore_Mark));
    mark.setStaleLockTime(0);
    if (!mark.tryLock(0))
        return fail(mark.error() == QLockFile::LockFailedError ? Backup_Failure::Busy : Backup_Failure::Failed,
                    Program_Path(Restore_Mark));
    Restore_Session s;
    if (!s.ok())
        return fail(Backup_Failure::Failed, s.error());
    auto failed = [&s]() {
        const QString st = s.state();
        const bool wait = st == QLatin1String("55P03") || st == QLatin1String("57014");
        return fail(wait ? Backup_Failure::In_Use : Backup_Failure::Failed, s.error());
    };
    const QString name = Sql_Text(schema_);
    QString got;
    // No wait on a lock is longer than a short wait (the restore's whole
    // wait is made of such waits and looks, each holding others up only
    // that long).
    if (!s.run(QStringLiteral("BEGIN"))
        || !s.run(QStringLiteral("SET LOCAL lock_timeout = ") + QString::number(std::max(1, Backup_Vacuum_Wait_Ms))))
        return failed();
    for (const char *setting : Replace_Settings)
        if (!s.run(QString::fromLatin1(setting)))
            return failed();
    // One restore of a database at a time, held until this one commits or ends.
    if (!s.run(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext($1))"), {QStringLiteral("charitybox restore:") + schema_}, &got)) {
        const QString refusal = Server_Rights::Lock_Refusal(s.state(), s.error());
        return refusal.isEmpty() ? failed() : fail(Backup_Failure::Failed, refusal);
    }
    if (got != QLatin1String("t"))
        return fail(Backup_Failure::Busy, schema_);
    // Objects of other schemas (views, foreign keys) that the drop would
    // take with it: the restore would not bring them back, so it stops.
    const QString guard = QStringLiteral(
        "DO $$ DECLARE bad text; BEGIN "
        "SELECT string_agg(DISTINCT o.what, ', ') INTO bad FROM ("
        " SELECT vn.nspname || '.' || v.relname AS what FROM pg_depend d"
        " JOIN pg_rewrite r ON d.classid = 'pg_rewrite'::regclass AND r.oid = d.objid"
        " JOIN pg_class v ON v.oid = r.ev_class JOIN pg_namespace vn ON vn.oid = v.relnamespace"
        " JOIN pg_class t ON d.refclassid = 'pg_class'::regclass AND t.oid = d.refobjid"
        " JOIN pg_namespace tn ON tn.oid = t.relnamespace"
        " WHERE tn.nspname = %1 AND vn.nspname <> %1 AND vn.nspname NOT LIKE 'pg\\_temp\\_%'"
        " UNION ALL"
        " SELECT cn.nspname || '.' || c.relname || '.' || k.conname FROM pg_constraint k"
        " JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace cn ON cn.oid = c.relnamespace"
        " JOIN pg_class t ON t.oid = k.confrelid JOIN pg_namespace tn ON tn.oid = t.relnamespace"
        " WHERE k.contype = 'f' AND tn.nspname = %1 AND cn.nspname <> %1) o; "
        "IF bad IS NOT NULL THEN RAISE EXCEPTION 'objects of other databases depend on this one: %', bad; END IF; "
        "END $$")
                              .arg(name);

    // How the restore takes what it replaces, holding other stations' saves
    // once:
    // 1. Holding nothing, it looks at the other sessions until none is in
    //    its way: a session that holds a table and is more than a statement
    //    of a moment (a transaction still open, which may yet save; a
    //    report that has run longer than the short wait), each of which
    //    would keep it from the tables after its safety backup, when the
    //    saves would have waited for nothing. Reads and saves of a moment
    //    are no obstacle. A table that only the server's vacuum holds is
    //    waited for alone (below). When its wait runs out, less the time the
    //    safety backup is expected to take, before such a moment comes, it
    //    is refused, naming what is in its way.
    // 2. Every table against writes (the saves of a moment end first):
    //    reads go on, saves wait from here until the restore ends. What
    //    other sessions committed before is in the safety backup, what they
    //    commit after it goes into the restored tables.
    // 3. The safety backup, while the restore watches the sessions: one
    //    that holds a table and waits for the restore (it read, and now
    //    saves) can end only after the restore, which cannot have its
    //    table, so the backup is stopped and the restore refused, naming it.
    // 4. Every table against reads as well, and the drop, as soon as only
    //    reads of a moment are left, for the short wait at the most; else it
    //    is refused, naming what holds it.
    // A refusal lets everything go, and the saves held go through. The
    // tables are taken one after the other, after a look found nothing in
    // the way but statements of a moment, and within a quarter of the server's
    // deadlock_timeout in all (each lock of the drop within as long): a
    // session that holds one table and waits for another that the restore
    // has taken (a read of two tables in the other order) has waited less
    // than deadlock_timeout when the restore gives way, so the server never
    // settles a deadlock by refusing the session. The restore then looks
    // again, and takes first the table it waited for in vain.
    // (The sessions are read afresh at each look: the server otherwise keeps
    // what it read of them for the transaction.)
    std::vector<QStringList> present;
    if (!s.rows(QStringLiteral("SELECT coalesce(sum(pg_table_size(c.oid)) FILTER (WHERE c.relname NOT IN (%2)), 0), "
                               "(SELECT setting FROM pg_settings WHERE name = 'deadlock_timeout'), "
                               "string_agg(c.oid::regclass::text, '\n' ORDER BY c.oid) FROM pg_class c "
                               "WHERE c.relnamespace = to_regnamespace(%1) AND c.relkind IN ('r', 'p')")
                    .arg(name, derivedTables()),
                &present)
        || present.empty())
        return failed();
    const qint64 backupBytes = present.front().value(0).toLongLong();
    const qint64 deadlockMs = std::max<qint64>(1, present.front().value(1).toLongLong());
    // The tables in the order the restore takes them. One it waited for in
    // vain goes first the next time: the sessions that held it, and wanted
    // one the restore had taken before it, take it first.
    QStringList order = present.front().value(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool anyTable = !order.isEmpty();
    // How long the restore waits in all for the tables at a time, and for
    // each lock of the drop.
    const qint64 yieldMs = std::clamp<qint64>(deadlockMs / 4, 1, Yield_Max_Ms);
    // A wait on the vacuum's table: long enough that the server cancels an autovacuum for it.
    const qint64 vacuumWait = std::max<qint64>(Backup_Vacuum_Wait_Ms, deadlockMs + 500);
    auto lockWaitFor = [&s](qint64 ms) { return s.run(QStringLiteral("SET LOCAL lock_timeout = ") + QString::number(std::max<qint64>(1, ms))); };
    auto gaveWay = [&s]() { return s.state() == QLatin1String("55P03") || s.state() == QLatin1String("40P01"); };
    auto undo = [&s](const char *savepoint) {
        return s.run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + QLatin1String(savepoint))
               && s.run(QStringLiteral("RELEASE SAVEPOINT ") + QLatin1String(savepoint));
    };
    // Takes every table in `mode`, one after the other, within the yield in
    // all: Had, or Gave_Way (the tables had are kept until the caller's
    // savepoint is undone), or Failed.
    enum class Taken { Had, Gave_Way, Failed };
    auto takeAll = [&](const char *mode) {
        QElapsedTimer taking;
        taking.start();
        for (int i = 0; i < order.size(); ++i) {
            const qint64 budget = yieldMs - taking.elapsed();
            if (budget <= 0 || !s.run(QStringLiteral("SET LOCAL lock_timeout = %1; LOCK TABLE %2 IN %3 MODE")
                                          .arg(QString::number(std::max<qint64>(1, budget)), order[i], QLatin1String(mode)))) {
                if (budget > 0 && !gaveWay())
                    return Taken::Failed;
                order.move(i, 0);
                return Taken::Gave_Way;
            }
        }
        return Taken::Had;
    };
    QElapsedTimer waited;
    waited.start();
    auto left = [&] { return qint64(Backup_Wait_Seconds) * 1000 - waited.elapsed(); };
    // The time to leave for the safety backup when the restore is to end within its wait.
    const qint64 backupMs = before ? Safety_Backup_Expected_Ms(backupBytes) : 0;

    // The sessions that hold a relation of the database, as of now.
    std::vector<QStringList> holders;
    auto look = [&](qint64 momentMs) {
        return !anyTable || s.rows(QStringLiteral("SELECT pg_stat_clear_snapshot(); ") + Lock_Holders_Sql(name, momentMs), &holders);
    };
    auto inTheWay = [&] { return std::any_of(holders.begin(), holders.end(), [](const QStringList &h) { return h.value(5) != QLatin1String("t"); }); };
    auto waitsForTheRestore = [&] { return std::any_of(holders.begin(), holders.end(), [](const QStringList &h) { return h.value(6) == QLatin1String("t"); }); };
    // The refusal, naming the sessions of the last look (those that wait
    // for the restore when there are such, else those in its way, else all).
    auto refusal = [&]() {
        QStringList named;
        for (const int column : {6, 5, -1}) {
            for (const QStringList &h : holders)
                if (column < 0 || h.value(column) == QLatin1String(column == 6 ? "t" : "f"))
                    named << Lock_Holder_Text(h);
            if (!named.isEmpty())
                break;
        }
        return fail(Backup_Failure::In_Use, named.isEmpty() ? QStringLiteral("another session holds a table of ") + schema_
                                                            : named.join(QStringLiteral("; ")));
    };
    // The refusal once the saves are held: they are let go.
    auto letGo = [&]() {
        const Backup_Outcome o = refusal();
        return undo("round") ? o : failed();
    };
    // Waits a moment holding nothing: behind the server's vacuum, on its
    // table alone (the savepoint is undone at the end of the wait, lock
    // and all), else for the look's pause.
    auto pause = [&]() {
        std::vector<QStringList> vacuumed;
        if (!s.rows(QStringLiteral("SELECT pg_stat_clear_snapshot(); ") + Vacuum_Held_Table_Sql(name), &vacuumed))
            return false;
        if (vacuumed.empty()) {
            QThread::msleep(Holder_Look_Ms);
            return true;
        }
        if (!s.run(QStringLiteral("SAVEPOINT vacuum_wait")) || !lockWaitFor(std::min(std::max<qint64>(1, left()), vacuumWait)))
            return false;
        const bool got = s.run(QStringLiteral("LOCK TABLE ") + vacuumed.front().value(0) + QStringLiteral(" IN EXCLUSIVE MODE"));
        const QString state = s.state();
        return undo("vacuum_wait") && (got || state == QLatin1String("55P03"));
    };

    // 1 and 2: the saves held.
    for (;;) {
        if (!look(Backup_Vacuum_Wait_Ms))
            return failed();
        if (inTheWay()) {
            if (left() <= backupMs)
                return refusal();
            if (!pause())
                return failed();
            continue;
        }
        if (!s.run(QStringLiteral("SAVEPOINT round")))
            return failed();
        if (const Taken t = takeAll("EXCLUSIVE"); t != Taken::Had) {
            if (t == Taken::Failed || !undo("round"))
                return failed();
            if (left() > backupMs)
                continue;
            // (named as they are now)
            return look(Backup_Vacuum_Wait_Ms) ? refusal() : failed();
        }
        break;
    }
    if (Restore_Stage_Hook)
        Restore_Stage_Hook("writes held");

    // 3: the safety backup, watched.
    if (before) {
        std::atomic<bool> stop{false};
        QElapsedTimer backingUp;
        backingUp.start();
        std::future<Backup_Outcome> backup = std::async(std::launch::async, [&before, &stop] { return before(stop); });
        bool lookFailed = false;
        while (!stop && backup.wait_for(std::chrono::milliseconds(Backup_Watch_Ms)) != std::future_status::ready) {
            lookFailed = !look(Backup_Vacuum_Wait_Ms);
            if (lookFailed || waitsForTheRestore())
                stop = true;
        }
        const Backup_Outcome b = backup.get();
        if (lookFailed)
            return failed();
        if (stop) {
            return letGo();
        }
        if (!b.ok())
            return b;
        Safety_Backup_Took(backupBytes, backingUp.elapsed());
    }

    // 4: the tables against reads, and the drop.
    QElapsedTimer last;
    last.start();
    const qint64 lastWait = std::max<qint64>(0, std::min<qint64>(Backup_Vacuum_Wait_Ms, left()));
    for (;;) {
        if (!look(yieldMs))
            return failed();
        if (waitsForTheRestore()) {
            return letGo();
        }
        if (!inTheWay()) {
            if (!s.run(QStringLiteral("SAVEPOINT replace")))
                return failed();
            Taken t = takeAll("ACCESS EXCLUSIVE");
            if (t == Taken::Had) {
                if (!s.run(guard) || !lockWaitFor(yieldMs))
                    return failed();
                t = s.run(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema_ + QStringLiteral(" CASCADE")) ? Taken::Had
                    : gaveWay()                                                                               ? Taken::Gave_Way
                                                                                                              : Taken::Failed;
            }
            if (t == Taken::Had) {
                if (!s.run(QStringLiteral("RELEASE SAVEPOINT replace")) || !s.run(QStringLiteral("RELEASE SAVEPOINT round"))
                    || !lockWaitFor(Backup_Vacuum_Wait_Ms))
                    return failed();
                if (Restore_Stage_Hook)
                    Restore_Stage_Hook("dropped");
                break;
            }
            if (t == Taken::Failed || !undo("replace"))
                return failed();
        }
        if (last.elapsed() >= lastWait) {
            // (named as they are now)
            if (!look(yieldMs))
                return failed();
            return letGo();
        }
        QThread::msleep(Holder_Look_Ms);
    }

    // The program makes the empty database.
    if (!s.run(QStringLiteral("CREATE SCHEMA ") + schema_)
        || !s.run(QStringLiteral("SET LOCAL search_path TO ") + schema_ + QStringLiteral(", public")) || !s.run(base))
        return failed();
    for (const Upgrade::Statement &st : programStatements(edition, hasVersion_, dateUp_)) {
        QString sql = st.sql;
        if (st.kind == Upgrade::Kind::Script && !Upgrade::Stored_Script(st.sql, &sql))
            return fail(Backup_Failure::Failed, QStringLiteral("File not found: ") + Program_Path(QStringLiteral("Data/") + st.sql));
        if (!s.attempt(sql) && st.report)
            return fail(Backup_Failure::Failed, QStringLiteral("the program's database could not be made: ") + s.error());
    }
    if (Restore_Stage_Hook)
        Restore_Stage_Hook("made");

    // Every table and column of the file must be one the program made, or
    // a column of a plain type that an administrator added.
    std::vector<QStringList> made;
    if (!s.rows(QStringLiteral("SELECT c.relname, string_agg(a.attname || ':' || a.attnotnull, ',') FROM pg_class c "
                               "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                               "AND a.attgenerated = '' WHERE c.relnamespace = %1::regnamespace AND c.relkind IN ('r', 'p') "
                               "GROUP BY c.relname")
                    .arg(name),
                &made))
        return failed();
    QHash<QString, QHash<QString, bool>> known; // by table, by column: NOT NULL
    for (const QStringList &r : made)
        for (const QString &c : r[1].split(QLatin1Char(',')))
            known[r[0]].insert(c.section(QLatin1Char(':'), 0, -2), c.section(QLatin1Char(':'), -1) == QLatin1String("true"));
    QStringList unknown, added;
    for (const Table_Rows &t : tables_) {
        if (!known.contains(t.table)) {
            unknown << t.table;
            continue;
        }
        for (const QString &c : t.columns) {
            if (known[t.table].contains(c))
                continue;
            const QString type = columnDefs_.value(t.table).value(c).plainType;
            if (type.isEmpty())
                unknown << t.table + QLatin1Char('.') + c;
            else
                added << QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4").arg(schema_, quotedName(t.table), quotedName(c), type);
        }
    }
    if (!unknown.isEmpty())
        return fail(Backup_Failure::Unknown_Content, unknown.join(QStringLiteral(", ")));
    for (const QString &sql : added)
        if (!s.run(sql))
            return failed();
    // Each column's nullability as the file has it: a step that could not
    // make a column NOT NULL left it nullable in the database backed up.
    QStringList nullable, notNull;
    for (const Table_Rows &t : tables_) {
        if (Is_Derived_Table(t.table))
            continue;
        for (const QString &c : t.columns) {
            const auto def = columnDefs_.value(t.table).constFind(c);
            if (def == columnDefs_.value(t.table).constEnd())
                continue;
            const bool programNotNull = known[t.table].value(c, false);
            const QString column = QStringLiteral("ALTER TABLE %1.%2 ALTER COLUMN %3 ").arg(schema_, quotedName(t.table), quotedName(c));
            if (programNotNull && !def->notNull)
                nullable << column + QStringLiteral("DROP NOT NULL");
            else if (!programNotNull && def->notNull)
                notNull << column + QStringLiteral("SET NOT NULL");
        }
    }

    // The rows replace the program's first rows. Keys, indexes and user
    // triggers are put aside while they go in and made again afterwards,
    // each as the program defined it.
    std::vector<QStringList> keys, indexes, triggers;
    if (!s.rows(QStringLiteral("SELECT k.conrelid::regclass, quote_ident(k.conname), pg_get_constraintdef(k.oid), k.contype "
                               "FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid "
                               "WHERE c.relnamespace = %1::regnamespace AND k.contype IN ('p', 'u', 'f', 'x') "
                               "ORDER BY k.contype = 'f' DESC, k.oid")
                    .arg(name),
                &keys)
        || !s.rows(QStringLiteral("SELECT i.indexrelid::regclass, pg_get_indexdef(i.indexrelid) FROM pg_index i "
                                  "JOIN pg_class c ON c.oid = i.indexrelid WHERE c.relnamespace = %1::regnamespace "
                                  "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid "
                                  "AND k.contype IN ('p', 'u', 'x')) ORDER BY i.indexrelid")
                       .arg(name),
                   &indexes)
        || !s.rows(QStringLiteral("SELECT DISTINCT t.tgrelid::regclass FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                  "WHERE c.relnamespace = %1::regnamespace AND NOT t.tgisinternal")
                       .arg(name),
                   &triggers))
        return failed();
    QStringList all;
    for (const QStringList &r : made)
        all << schema_ + QLatin1Char('.') + quotedName(r[0]);
    if (!all.isEmpty() && !s.run(QStringLiteral("TRUNCATE ") + all.join(QStringLiteral(", "))))
        return failed();
    for (const QStringList &k : keys)
        if (!s.run(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(k[0], k[1])))
            return failed();
    for (const QStringList &i : indexes)
        if (!s.run(QStringLiteral("DROP INDEX ") + i[0]))
            return failed();
    for (const QStringList &t : triggers)
        if (!s.run(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(t[0])))
            return failed();
    for (const QString &sql : nullable)
        if (!s.run(sql))
            return failed();
    // Each box's figures and the sums are worked out by the program from
    // the emptyings' rows while the server takes them in, where the dates'
    // order is their bytes' (the database orders texts by code point).
    std::vector<QStringList> derivedHere;
    if (!s.rows(QStringLiteral("SELECT to_regclass(format('%I.s_takhlie_box', %1)) IS NOT NULL "
                               "AND to_regclass(format('%I.s_takhlie_sum', %1)) IS NOT NULL "
                               "AND (c.collname IN ('C', 'POSIX') OR (c.collname = 'default' AND d.datlocprovider = 'c' "
                               "AND d.datcollate IN ('C', 'POSIX', 'C.UTF-8', 'C.utf8'))) "
                               "FROM pg_attribute a JOIN pg_collation c ON c.oid = a.attcollation "
                               "JOIN pg_database d ON d.datname = current_database() "
                               "WHERE a.attrelid = to_regclass(format('%I.s_takhlie', %1)) AND a.attname = 'date_t'")
                    .arg(name),
                &derivedHere))
        return failed();
    std::future<Derived_Rows> derived;
    for (const Table_Rows &t : tables_) {
        if (Is_Derived_Table(t.table))
            continue;
        if (t.table == QLatin1String("s_takhlie") && !derivedHere.empty() && derivedHere.front().value(0) == QLatin1String("t"))
            derived = std::async(std::launch::async, [path = rows_, t] {
                QFile f(path);
                const uchar *rows = f.open(QIODevice::ReadOnly) && t.length > 0 ? f.map(t.offset, t.length) : nullptr;
                return rows || t.length == 0
                           ? Derived_From_Copy(QByteArrayView(reinterpret_cast<const char *>(rows), t.length), t.columns)
                           : Derived_Rows{};
            });
        QStringList columns;
        for (const QString &c : t.columns)
            columns << quotedName(c);
        const QString sql = QStringLiteral("COPY %1.%2 (%3) FROM STDIN").arg(schema_, quotedName(t.table), columns.join(QStringLiteral(", ")));
        if (!s.copy(sql, rows, t.offset, t.length))
            return failed();
    }
    for (const QString &sql : notNull)
        if (!s.run(sql))
            return failed();
    // The derived tables are filled while their own keys and indexes are
    // put aside with the others (they are made again over the rows, as the
    // tables' are): with the rows the program worked out, or else by the
    // server from the emptyings.
    const Derived_Rows here = derived.valid() ? derived.get() : Derived_Rows{};
    if (here.ok) {
        if (!s.copy(QStringLiteral("COPY %1.S_Takhlie_Box (%2) FROM STDIN").arg(schema_, QLatin1String(Derived_Box_Columns)), here.box)
            || !s.copy(QStringLiteral("COPY %1.S_Takhlie_Sum (%2) FROM STDIN").arg(schema_, QLatin1String(Derived_Sum_Columns)),
                       here.sums))
            return failed();
    }
    if (Restore_Stage_Hook)
        Restore_Stage_Hook(here.ok ? "derived rows" : "derived by the server");
    for (const auto &d : Derived_Tables)
        if (!here.ok && !d.fill.isEmpty()
            && !s.run(QStringLiteral("DO $$ BEGIN IF to_regprocedure(format('%I.%I()', %1, %2)) IS NOT NULL "
                                     "AND to_regclass(format('%I.%I', %1, %3)) IS NOT NULL THEN PERFORM %4.%5(); "
                                     "END IF; END $$")
                          .arg(name, Sql_Text(d.fill), Sql_Text(d.table), schema_, d.fill)))
            return failed();
    // Each key sequence continues after the highest key restored (at its
    // start when the table is empty), whatever position the file had.
    const QString fromKeys = QStringLiteral(
        "DO $$ DECLARE r record; m bigint; BEGIN "
        "FOR r IN SELECT c.oid::regclass AS tbl, a.attname AS col, q.oid::regclass AS seq, s.seqmin, s.seqmax "
        " FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        " JOIN pg_class q ON q.oid = pg_get_serial_sequence(c.oid::regclass::text, a.attname)::regclass "
        " JOIN pg_sequence s ON s.seqrelid = q.oid "
        " WHERE c.relnamespace = %1::regnamespace AND c.relkind = 'r' "
        " AND pg_get_serial_sequence(c.oid::regclass::text, a.attname) IS NOT NULL LOOP "
        " EXECUTE format('SELECT max(%I) FROM %s', r.col, r.tbl) INTO m; "
        " IF m IS NULL OR m < r.seqmin THEN PERFORM setval(r.seq, r.seqmin, false); "
        " ELSE PERFORM setval(r.seq, least(m, r.seqmax), true); END IF; "
        "END LOOP; END $$")
                                 .arg(name);
    if (!s.run(fromKeys))
        return failed();
    // As a restore of the program's own makes them: keys, indexes, then references.
    for (const bool references : {false, true}) {
        for (const QStringList &k : keys)
            if ((k[3] == QLatin1String("f")) == references
                && !s.run(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(k[0], k[1], k[2])))
                return failed();
        if (!references)
            for (const QStringList &i : indexes)
                if (!s.run(i[1]))
                    return failed();
    }
    for (const QStringList &t : triggers)
        if (!s.run(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(t[0])))
            return failed();
    if (Restore_Stage_Hook)
        Restore_Stage_Hook("loaded");

    if (!s.run(QStringLiteral("COMMIT")))
        return failed();
    return {};
}

void Restore_Left_Over()
{
    const QString path = Program_Path(Restore_Mark);
    if (QFileInfo::exists(path)) {
        QLockFile mark(path);
        mark.setStaleLockTime(0);
        // Taken only when the program that held it has ended.
        if (mark.tryLock(0)) {
            mark.unlock();
            Mdl_Log(nullptr, ERR_E_FAIL, QStringLiteral("A restore ended with its program: nothing was restored"),
                    QStringLiteral("Restore_Left_Over"));
            Mdl_MsgBox(QStringLiteral("بازيابي اطلاعات نيمه كاره ماند و انجام نشد؛ اطلاعات همان است كه پيش از بازيابي بود"), 1,
                       QStringLiteral("بازيابي اطلاعات"));
        }
    }
}
