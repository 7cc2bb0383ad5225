#include "support/sessionend.h"
#include <QSqlError>
#include <QDeadlineTimer>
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

int Deadlocks_When_Waiting(const TestDb &db, DbConn &conn, const QString &holdSql, const QString &takeSql, int rounds,
                           const std::function<void()> &act)
{
    const int pid = Session_Of(conn);
    // (the waiting session looks for the deadlock soon)
    if (!QSqlQuery(conn.db()).exec(QStringLiteral("SET deadlock_timeout = '100ms'")))
        return 0;
    const Other_Login login(db);
    std::atomic<int> stage{0}; // 1: held; 2: done; -1: failed
    std::atomic<int> made{0};
    std::thread other([&] {
        const QString name = QStringLiteral("tst_deadlock_maker");
        {
            QSqlDatabase c = login.OpenAs(name);
            QSqlQuery q(c.isOpen() ? c : QSqlDatabase());
            const auto run = [&q](const QString &sql) {
                if (q.exec(sql))
                    return true;
                qWarning() << sql << q.lastError().text();
                return false;
            };
            if (!run(QStringLiteral("SET deadlock_timeout = '10min'")) || !run(QStringLiteral("BEGIN")) || !run(holdSql)) {
                stage = -1;
            } else {
                stage = 1;
                bool ok = true;
                for (int r = 0; ok && r < rounds; ++r) {
                    // The session waits for this one: not a guess from elapsed time.
                    bool waits = false;
                    for (int i = 0; i < 200000 && !waits && ok; ++i) {
                        ok = q.exec(QStringLiteral("SELECT pg_backend_pid() = ANY (pg_blocking_pids(%1))").arg(pid)) && q.next();
                        waits = ok && q.value(0).toBool();
                    }
                    ok = waits && run(QStringLiteral("SAVEPOINT other")) && run(takeSql)
                         && run(QStringLiteral("ROLLBACK TO SAVEPOINT other"));
                    if (ok)
                        ++made;
                }
                run(QStringLiteral("ROLLBACK"));
                stage = ok ? 2 : -1;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    while (stage == 0)
        QThread::yieldCurrentThread();
    if (stage == 1)
        act();
    other.join();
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
