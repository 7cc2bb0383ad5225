#include "support/sessionend.h"
#include <QSqlError>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

int Session_Of(DbConn &c)
{
    return MDL_Find_Data(c, QStringLiteral("SELECT pg_backend_pid()")).toInt();
}

static bool Gone(QSqlDatabase admin, int pid)
{
    for (int i = 0; i < 1000; ++i) {
        // (a transaction sees the sessions as they were at its first look)
        QSqlQuery q(admin);
        if (!q.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"))
            || !q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) || !q.next())
            return false;
        if (q.value(0).toInt() == 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool Wait_Until_Waiting(QSqlQuery &q, int pid, int ms)
{
    for (QDeadlineTimer t(ms);; QThread::msleep(10)) {
        // (a transaction sees the sessions as they were at its first look)
        if (q.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"))
            && q.exec(QStringLiteral("SELECT wait_event_type = 'Lock' FROM pg_stat_activity WHERE pid = %1").arg(pid))
            && q.next() && q.value(0).toBool())
            return true;
        if (t.hasExpired())
            return false;
    }
}

bool End_Session(const TestDb &db, int pid)
{
    QSqlQuery q(db.admin());
    return pid > 0 && q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)) && Gone(db.admin(), pid);
}

namespace {
// The login of the test database, read in the test's thread, for a
// session of its own that another thread opens (OpenAs).
struct Other_Login
{
    QString host, user, password, database;
    int port = 0;
    explicit Other_Login(const TestDb &db)
    {
        const QSqlDatabase admin = db.admin();
        host = admin.hostName();
        user = admin.userName();
        password = admin.password();
        database = admin.databaseName();
        port = admin.port();
    }
    // A connection named `name` made and opened in the calling thread.
    QSqlDatabase OpenAs(const QString &name) const
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        c.setHostName(host);
        c.setPort(port);
        c.setUserName(user);
        c.setPassword(password);
        c.setDatabaseName(database);
        c.open();
        return c;
    }
};

// Runs `body` in a thread of its own, on a connection named `name` that the
// thread opens and closes (on one that failed to open, every statement of
// the query fails). `login` outlives the thread.
std::thread Session_Thread(const Other_Login &login, const QString &name, std::function<void(QSqlQuery &q)> body)
{
    return std::thread([&login, name, body = std::move(body)] {
        {
            QSqlDatabase c = login.OpenAs(name);
            QSqlQuery q(c.isOpen() ? c : QSqlDatabase());
            body(q);
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
}
} // namespace

bool End_Session_When_Waiting(const TestDb &db, int pid, const QString &lockSql, const std::function<void()> &act)
{
    const Other_Login login(db);
    std::atomic<int> stage{0}; // 1: the lock is held; 2: the session was ended; -1: failed
    std::thread holder([&] {
        const QString name = QStringLiteral("tst_lock_holder");
        {
            QSqlDatabase c = login.OpenAs(name);
            QSqlQuery q(c.isOpen() ? c : QSqlDatabase());
            if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(lockSql)) {
                qWarning() << "holding" << lockSql << q.lastError().text();
                stage = -1;
            } else {
                stage = 1;
                const bool waited = Wait_Until_Waiting(q, pid);
                const bool ended = waited && q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)) && Gone(c, pid);
                q.exec(QStringLiteral("ROLLBACK"));
                stage = ended ? 2 : -1;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    while (stage == 0)
        QThread::msleep(5);
    if (stage == 1)
        act();
    holder.join();
    return stage == 2;
}

namespace {
// Waits until `done` holds; false when it has not within `ms`.
bool Wait_For(const std::function<bool()> &done, int ms = 20000)
{
    for (QDeadlineTimer t(ms); !done(); QThread::msleep(1))
        if (t.hasExpired())
            return false;
    return true;
}

// Asks `sql` (one boolean) on q's connection until it answers true or
// `over` holds; false when neither came within `ms` or the question failed.
bool Poll(QSqlQuery &q, const QString &sql, const std::function<bool()> &over, int ms = 20000)
{
    for (QDeadlineTimer t(ms);; QThread::msleep(2)) {
        if (over())
            return true;
        if (!q.exec(sql) || !q.next()) {
            qWarning() << sql << q.lastError().text();
            return false;
        }
        if (q.value(0).toBool())
            return true;
        if (t.hasExpired())
            return false;
    }
}

// Whether session `waiter` waits for a lock of session `holder`.
QString Blocks(int holder, int waiter)
{
    return QStringLiteral("SELECT %1 = ANY (pg_blocking_pids(%2))").arg(holder).arg(waiter);
}
} // namespace

int Deadlocks_When_Waiting(const TestDb &db, DbConn &conn, const QString &holdSql, const QString &takeSql, int rounds,
                           const std::function<void()> &act)
{
    const int pid = Session_Of(conn);
    // The gate asks for the held row in the strongest mode: whatever lock
    // of it the program's session asks for queues behind the gate's. Next
    // to a weaker hold the program's session may hold a key-share lock of
    // the row already (a foreign key's check), and then writes it without
    // queueing: the gate then also holds the table against writes.
    static const QRegularExpression rowLock(QStringLiteral("\\s+FOR\\s+(NO\\s+KEY\\s+)?UPDATE\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression table(QStringLiteral("\\bFROM\\s+(\\S+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch lock = rowLock.match(holdSql), from = table.match(holdSql);
    if (!lock.hasMatch() || !from.hasMatch()) {
        qWarning() << "not a row lock:" << holdSql;
        return 0;
    }
    QStringList gateSql;
    if (lock.capturedLength(1) > 0)
        gateSql << QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(from.captured(1));
    gateSql << QString(holdSql).replace(rowLock, QStringLiteral(" FOR UPDATE"));
    // (the program's session looks for a deadlock soon after each wait begins)
    if (!QSqlQuery(conn.db()).exec(QStringLiteral("SET deadlock_timeout = '100ms'")))
        return 0;
    const Other_Login login(db);
    std::atomic<int> stage{0};   // 1: held behind the first gate, `act` may run; 2: done; -1: failed
    std::atomic<int> otherPid{0}, gatePid{0};   // -1: no session
    std::atomic<int> asked{0};   // gates the other session asked for
    std::atomic<int> ended{0};   // gate statements ended
    std::atomic<int> sent{0};    // rounds whose closing statement was sent
    std::atomic<int> back{0};    // rounds whose closing statement came back
    std::atomic<int> opened{0};  // rounds whose gate was seen ended
    std::atomic<bool> over{false};   // the other session's transaction has ended
    std::atomic<int> made{0};
    // The gate: a third session waiting for the held row before the
    // program's session comes, so that the program's session first waits
    // for the gate. It never looks for a deadlock itself, and its
    // lock_timeout bounds the wait should nobody open it.
    std::thread gate = Session_Thread(login, QStringLiteral("tst_deadlock_gate"), [&](QSqlQuery &q) {
        if (q.exec(QStringLiteral("SET deadlock_timeout = '1min'")) && q.exec(QStringLiteral("SET lock_timeout = '20s'"))
            && q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
            gatePid = q.value(0).toInt();
        else
            gatePid = -1;
        while (gatePid > 0 && !over) {
            if (asked == ended) {
                QThread::msleep(1);
                continue;
            }
            // (the last statement ends when cancelled, timed out, or the row is let go)
            if (q.exec(QStringLiteral("BEGIN"))) {
                for (const QString &sql : gateSql)
                    if (!q.exec(sql))
                        break;
                if (!q.exec(QStringLiteral("ROLLBACK")))
                    q.exec(QStringLiteral("ROLLBACK"));
            }
            ++ended;
        }
    });
    // The watcher opens a round's gate once the other session waits for the
    // program's session (or got what it asked for).
    std::thread watch = Session_Thread(login, QStringLiteral("tst_deadlock_watch"), [&](QSqlQuery &q) {
        for (int r = 1; Wait_For([&] { return sent >= r || over; }, 120000) && sent >= r; ++r) {
            Poll(q, Blocks(pid, otherPid), [&] { return back >= r; });
            // (only a waiting gate: its next statements are left alone)
            for (QDeadlineTimer t(20000); ended < r && !t.hasExpired(); QThread::msleep(5))
                q.exec(QStringLiteral("SELECT pg_cancel_backend(%1) WHERE cardinality(pg_blocking_pids(%1)) > 0").arg(gatePid.load()));
            opened = r;
        }
    });
    std::thread other = Session_Thread(login, QStringLiteral("tst_deadlock_maker"), [&](QSqlQuery &q) {
        const auto run = [&q](const QString &sql) {
            if (q.exec(sql))
                return true;
            qWarning() << sql << q.lastError().text();
            return false;
        };
        // It never looks for a deadlock itself; a closing statement that
        // nobody undoes gives up after its lock_timeout.
        bool ok = run(QStringLiteral("SET deadlock_timeout = '1min'")) && run(QStringLiteral("SET lock_timeout = '5s'"))
                  && run(QStringLiteral("SELECT pg_backend_pid()")) && q.next();
        otherPid = ok ? q.value(0).toInt() : -1;
        ok = ok && run(QStringLiteral("BEGIN")) && run(holdSql) && Wait_For([&] { return gatePid != 0; }) && gatePid > 0;
        for (int r = 1; ok && r <= rounds; ++r) {
            // The gate waits for the held row,
            asked = r;
            ok = Poll(q, Blocks(otherPid, gatePid), [&] { return ended >= r; }) && ended < r;
            // the program's session (let go, or let run again) waits for the gate,
            if (ok && r == 1)
                stage = 1;
            else if (ok)
                ok = run(QStringLiteral("ROLLBACK TO SAVEPOINT other"));
            ok = ok && Poll(q, Blocks(gatePid, pid), [] { return false; });
            // this session waits for the program's, and the watcher opens
            // the gate: the program's session then waits for this one, the
            // circle already closed when it looks for a deadlock.
            ok = ok && run(QStringLiteral("SAVEPOINT other"));
            if (ok) {
                sent = r;
                const bool took = run(takeSql);
                back = r;
                ok = took && Wait_For([&] { return opened >= r; }, 30000);
                if (ok)
                    ++made;
            }
        }
        run(QStringLiteral("ROLLBACK"));
        over = true;
        stage = ok ? 2 : -1;
    });
    Wait_For([&] { return stage != 0; }, 60000);
    if (stage == 1)
        act();
    other.join();
    watch.join();
    gate.join();
    if (!QSqlQuery(conn.db()).exec(QStringLiteral("RESET deadlock_timeout")))
        return 0;
    return made;
}

void Deadlock_Rounds_Data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<bool>("stored");
    QTest::newRow("once: saved by the second run") << 1 << true;
    QTest::newRow("twice: nothing saved") << 2 << false;
}

Other_Station Commit_When_Waiting(const TestDb &db, const QList<int> &pids, const QStringList &hold,
                                  const std::function<void()> &act)
{
    const Other_Login login(db);
    QStringList watched;
    for (int pid : pids)
        watched << QString::number(pid);
    const QString waits = QStringLiteral("SELECT bool_or(pg_backend_pid() = ANY (pg_blocking_pids(p))) "
                                         "FROM unnest('{%1}'::int[]) AS p").arg(watched.join(QLatin1Char(',')));
    Other_Station out;
    std::atomic<int> stage{0}; // 1: held; 2: the station is done
    std::atomic<bool> acted{false};
    std::thread other([&] {
        const QString name = QStringLiteral("tst_other_station");
        {
            QSqlDatabase c = login.OpenAs(name);
            QSqlQuery q(c.isOpen() ? c : QSqlDatabase());
            const auto run = [&](const QString &sql) {
                if (q.exec(sql))
                    return true;
                if (out.failure.isEmpty())
                    out.failure = sql + QStringLiteral(": ") + (c.isOpen() ? q.lastError().text() : c.lastError().text());
                return false;
            };
            // (one statement a run: the server's refusal of a later one in a
            // batch would not be seen)
            bool held = run(QStringLiteral("BEGIN"));
            for (const QString &sql : hold)
                held = held && run(sql);
            if (held) {
                stage = 1;
                for (QDeadlineTimer t(20000); !out.waited && !acted && !t.hasExpired(); QThread::msleep(2)) {
                    if (!run(waits) || !q.next())
                        break;
                    out.waited = q.value(0).toBool();
                }
                run(QStringLiteral("COMMIT"));
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
        stage = 2;
    });
    while (stage == 0)
        QThread::msleep(2);
    if (stage == 1)
        act();
    acted = true;
    other.join();
    return out;
}
