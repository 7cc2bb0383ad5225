// Ending a program connection's server session from outside, as a server
// restart or a dropped network would: at once, or at the moment one of its
// statements waits for a lock another session holds (so it dies in the
// middle of a transaction, at a chosen statement). And deadlocks with
// another workstation, made when the session waits.
#pragma once
#include "core/database.h"
#include "support/testdb.h"
#include <QSqlQuery>
#include <functional>

// The server session (backend process id) of a program connection.
int Session_Of(DbConn &c);

// Waits until session `pid` waits for a lock, looking on q's connection
// (which may hold that lock in a transaction of its own); false when it has
// not waited within `ms`.
bool Wait_Until_Waiting(QSqlQuery &q, int pid, int ms = 20000);

// Ends the session and waits until the server has let it go.
bool End_Session(const TestDb &db, int pid);

// Runs `act` while a second session holds what `lockSql` takes (run in a
// transaction of its own). When `pid` waits for it, `pid` is ended and the
// lock let go. False when the session never waited or could not be ended.
bool End_Session_When_Waiting(const TestDb &db, int pid, const QString &lockSql, const std::function<void()> &act);

// Runs `act` while a second session (another workstation) holds the row
// `holdSql` locks (SELECT ... FOR [NO KEY] UPDATE), in a transaction of its
// own. Each time the session of connection `c` reaches for that row, the
// second session takes what `takeSql` takes (which `c` holds by then) in a
// savepoint, closing the circle: the server undoes `c`'s transaction to
// break the deadlock, and the savepoint is let go. `c` looks for the
// deadlock (once, soon after its wait begins) only when the circle is
// closed: a third session waits for the row first (and, next to FOR NO KEY
// UPDATE, holds its table against writes), so that `c` queues behind it;
// once the second session waits, the third gives up and `c` waits for the
// second. The second session never looks for a deadlock itself, and gives
// up after a few seconds should nobody undo `c`. After `rounds` such
// deadlocks the second session ends its transaction, writing nothing.
// Gives the number of deadlocks made (rounds whose `takeSql` went through).
// `takeSql` is best a table lock: the server grants it as the undone
// transaction lets go, so the save's next run waits behind it; a row lock
// the next run may take again first, making a second deadlock.
int Deadlocks_When_Waiting(const TestDb &db, DbConn &c, const QString &holdSql, const QString &takeSql, int rounds,
                           const std::function<void()> &act);

// The rows of a save's deadlock test: the columns `rounds` (how many times
// the server undoes the save) and `stored` (whether the save goes through):
// once, saved by the second run; twice, nothing saved.
void Deadlock_Rounds_Data();

// What another workstation did in a thread of its own (Commit_When_Waiting).
struct Other_Station
{
    bool waited = false;   // a watched session waited for it before it committed
    QString failure;       // its first refused statement (and the server's error); empty when none
    bool ok() const { return waited && failure.isEmpty(); }
};

// Runs `act` while another workstation, in a session of its own, has run
// the statements `hold`, one by one, in an open transaction. Once one of
// the sessions `pids` waits for that session, it commits; when `act` ends
// without any of them having waited, it commits then. A statement of the
// other workstation that fails is kept in `failure` for the test's thread
// to verify; `act` then does not run.
Other_Station Commit_When_Waiting(const TestDb &db, const QList<int> &pids, const QStringList &hold,
                                  const std::function<void()> &act);
