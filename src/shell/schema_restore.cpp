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

// Whether a session of pg_stat_activity `a` is the server's vacuum: its
// kind, or, where the server hides the kind from a login that is not a
// superuser, a session of no user (one of the server's own processes).
const char *const Vacuum_Session = "a.pid IS NOT NULL AND coalesce(a.backend_type = 'autovacuum worker', "
                                   "a.backend_type IS NULL AND a.usesysid IS NULL)";

// The other sessions that hold a relation of the schema (given as a quoted
// literal), the oldest transaction first: what each is (the server's
// vacuum, a read of a site's stored SQL, a station of the program, another
// session), its process, whether it only reads, the relations it holds and
// its application's name.
QString Lock_Holders_Sql(const QString &schemaLiteral)
{
    return QStringLiteral("SELECT CASE WHEN %2 THEN 'vacuum' WHEN a.application_name = 'charitybox reader' THEN 'stored sql' "
                          "WHEN a.application_name = 'charitybox' THEN 'station' ELSE 'other' END, coalesce(l.pid::text, ''), "
                          "bool_and(l.mode = 'AccessShareLock'), "
                          "string_agg(DISTINCT l.relation::regclass::text, ', ' ORDER BY l.relation::regclass::text), "
                          "coalesce(a.application_name, '') "
                          "FROM pg_locks l JOIN pg_class c ON c.oid = l.relation LEFT JOIN pg_stat_activity a ON a.pid = l.pid "
                          "WHERE l.locktype = 'relation' AND l.granted "
                          "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                          "AND c.relnamespace = to_regnamespace(%1) AND c.relkind NOT IN ('i', 'I') "
                          "AND l.pid IS DISTINCT FROM pg_backend_pid() "
                          "GROUP BY l.pid, a.pid, a.backend_type, a.usesysid, a.application_name, a.xact_start "
                          "ORDER BY a.xact_start NULLS LAST, l.pid")
        .arg(schemaLiteral, QLatin1String(Vacuum_Session));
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

Backup_Outcome Schema_Restore::Apply(const std::function<Backup_Outcome()> &before)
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

    // The restore takes what it replaces in rounds, and never waits long
    // for another session while it holds what other stations need:
    // - Every table at once, or none, without waiting: first against every
    //   other session (a read, an open transaction), let go at once, then
    //   against writes only. No other session holds a table then, and none
    //   may write from here: what other sessions commit before the lock is
    //   in the safety backup, what they commit after it goes into the
    //   restored tables.
    // - The safety backup, which reads every table; other sessions' reads
    //   go on meanwhile, and may begin.
    // - Every table against reads as well, as the drop takes them, once no
    //   other session holds one: looked at again and again for a short
    //   wait at the most, while the writes wait on. The lock then goes
    //   ahead of the writes that wait for the restore, at once (a lock
    //   that does not wait would fail on them); it could wait only for a
    //   read begun in the moment since the look, and only the short wait,
    //   as the drop waits for what it takes beyond the tables (a sequence,
    //   a view).
    // When a step finds something held, the round is undone, every lock of
    // it let go (the saves held up go through, and the next round takes a
    // new safety backup), and the restore waits holding nothing before the
    // next. Apart from that moment it never waits for a table while it
    // holds another, so a writer or a reader that holds one table and then
    // wants another does not meet it in a deadlock, which the server could
    // settle by refusing the other session. A table that only the server's
    // own vacuum holds is waited for, alone: the server cancels an
    // autovacuum only for a session that waits on its lock longer than
    // deadlock_timeout, never for one that does not wait, and the vacuum of
    // a large table may outlast the whole wait. Each such wait is short (a
    // little over deadlock_timeout at the least, so that the cancel can
    // come): other sessions' writes to the table queue behind it, and a
    // vacuum against wraparound is never cancelled. The restore lets the
    // table go at the end of that wait (the savepoint is undone, lock and
    // all). The safety backups' time does not count in the restore's wait;
    // when the wait is over the restore is refused, naming what holds it.
    // (The sessions are read afresh at each look: the server keeps what it
    // read of them for the transaction.)
    std::vector<QStringList> present;
    if (!s.rows(QStringLiteral("SELECT string_agg(c.oid::regclass::text, ', ' ORDER BY c.oid) FROM pg_class c "
                               "WHERE c.relnamespace = to_regnamespace(%1) AND c.relkind IN ('r', 'p')")
                    .arg(name),
                &present))
        return failed();
    const QString tablesNow = present.empty() ? QString() : present.front().value(0);
    auto lockAll = [&tablesNow](const char *mode, bool wait) {
        return QStringLiteral("LOCK TABLE %1 IN %2 MODE%3").arg(tablesNow, QLatin1String(mode), wait ? QString() : QStringLiteral(" NOWAIT"));
    };
    QElapsedTimer waited;
    waited.start();
    qint64 backingUp = 0;   // of the time waited, the safety backups'
    qint64 vacuumWait = -1; // read once, when a vacuum is first met
    auto left = [&] { return Backup_Wait_Seconds * 1000 - (waited.elapsed() - backingUp); };
    std::vector<QStringList> holders;
    auto held = [&](bool *any) {
        if (!s.rows(Lock_Holders_Sql(name), &holders))
            return false;
        *any = !holders.empty();
        return true;
    };
    // The round is undone after a step that failed (something `held`, or
    // else); false when the restore stops (the wait is over, or the step
    // failed otherwise), with its outcome in `out`.
    Backup_Outcome out;
    auto undone = [&](bool tablesHeld) {
        bool isHeld = tablesHeld || s.state() == QLatin1String("55P03") || s.state() == QLatin1String("40P01");
        out = tablesHeld ? fail(Backup_Failure::In_Use, QStringLiteral("another session holds a table of ") + schema_)
              : isHeld   ? fail(Backup_Failure::In_Use, s.error())
                         : failed();
        if (!s.run(QStringLiteral("ROLLBACK TO SAVEPOINT round")) || !s.run(QStringLiteral("RELEASE SAVEPOINT round"))) {
            out = failed();
            return false;
        }
        if (!isHeld || left() > 0)
            return isHeld;
        QStringList named;
        bool any = false;
        if (s.run(QStringLiteral("SELECT pg_stat_clear_snapshot()")) && held(&any))
            for (const QStringList &h : holders)
                named << Lock_Holder_Text(h);
        if (!named.isEmpty())
            out.detail = named.join(QStringLiteral("; "));
        return false;
    };
    // Waits a moment holding nothing: behind the server's vacuum, on its table alone.
    auto pause = [&]() {
        std::vector<QStringList> vacuumed;
        if (!s.run(QStringLiteral("SELECT pg_stat_clear_snapshot()")) || !s.rows(Vacuum_Held_Table_Sql(name), &vacuumed))
            return false;
        if (vacuumed.empty()) {
            QThread::msleep(Holder_Look_Ms);
            return true;
        }
        if (vacuumWait < 0) {
            QString deadlock;
            if (!s.run(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'deadlock_timeout'"), {}, &deadlock))
                return false;
            vacuumWait = std::max<qint64>(Backup_Vacuum_Wait_Ms, deadlock.toLongLong() + 500);
        }
        if (!s.run(QStringLiteral("SAVEPOINT vacuum_wait"))
            || !s.run(QStringLiteral("SET LOCAL lock_timeout = ") + QString::number(std::max<qint64>(1, std::min(left(), vacuumWait)))))
            return false;
        const bool got = s.run(QStringLiteral("LOCK TABLE ") + vacuumed.front().value(0) + QStringLiteral(" IN EXCLUSIVE MODE"));
        const QString state = s.state();
        return s.run(QStringLiteral("ROLLBACK TO SAVEPOINT vacuum_wait")) && s.run(QStringLiteral("RELEASE SAVEPOINT vacuum_wait"))
               && (got || state == QLatin1String("55P03"));
    };
    for (bool first = true;; first = false) {
        if (!first && !pause())
            return failed();
        if (!s.run(QStringLiteral("SAVEPOINT round")))
            return failed();
        if (!tablesNow.isEmpty()
            && (!s.run(QStringLiteral("SAVEPOINT reads")) || !s.run(lockAll("ACCESS EXCLUSIVE", false))
                || !s.run(QStringLiteral("ROLLBACK TO SAVEPOINT reads")) || !s.run(QStringLiteral("RELEASE SAVEPOINT reads"))
                || !s.run(lockAll("EXCLUSIVE", false)))) {
            if (!undone(false))
                return out;
            continue;
        }
        if (before) {
            QElapsedTimer backup;
            backup.start();
            const Backup_Outcome b = before();
            backingUp += backup.elapsed();
            if (!b.ok())
                return b;
        }
        bool isHeld = false;
        for (QElapsedTimer looked; !tablesNow.isEmpty(); QThread::msleep(Holder_Look_Ms)) {
            if (!looked.isValid())
                looked.start();
            if (!held(&isHeld))
                return failed();
            if (!isHeld || looked.elapsed() >= Backup_Vacuum_Wait_Ms)
                break;
        }
        if (isHeld || (!tablesNow.isEmpty() && !s.attempt(lockAll("ACCESS EXCLUSIVE", true)))) {
            if (!undone(isHeld))
                return out;
            continue;
        }
        if (!s.run(guard))
            return failed();
        if (!s.attempt(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema_ + QStringLiteral(" CASCADE"))) {
            if (!undone(false))
                return out;
            continue;
        }
        if (!s.run(QStringLiteral("RELEASE SAVEPOINT round")))
            return failed();
        break;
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
