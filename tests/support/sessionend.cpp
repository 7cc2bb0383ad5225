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

bool End_Session_When_Waiting(const TestDb &db, int pid, const QString &lockSql, const std::function<void()> &act)
{
    const QSqlDatabase admin = db.admin();
    const QString host = admin.hostName(), user = admin.userName(), password = admin.password(),
                  database = admin.databaseName();
    const int port = admin.port();
    std::atomic<int> stage{0}; // 1: the lock is held; 2: the session was ended; -1: failed
    std::thread holder([&] {
        const QString name = QStringLiteral("tst_lock_holder");
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            c.setHostName(host);
            c.setPort(port);
            c.setUserName(user);
            c.setPassword(password);
            c.setDatabaseName(database);
            QSqlQuery q(c.open() ? c : QSqlDatabase());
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
