// The server's functions whose doing reaches past a read-only transaction:
// the advisory lock functions (locks other stations wait for) and the one
// that writes into the server's log of changes. The program's database
// takes them from PUBLIC and gives the lock functions to the program's
// login (scripts/server-rights.sql names the same functions, by name,
// whatever arguments a server's version gives them). The program takes
// its own locks with them: the upgrade at the start, a table's codes, the
// hand-over, a restore, a schema's making, the reading role's grants.
#pragma once
#include "core/database.h"
#include <QStringList>

namespace Server_Rights {

// The names of the lock functions, and of the writing functions.
const QStringList &Lock_Functions();
const QStringList &Writing_Functions();

// Whether the connection's login may call every function of the lock
// functions' names (all the script gives it, not only the few the program
// calls, so that what the script leaves undone shows at the start). When it may not, `problem` says in the program's words
// which it may not and what the server's administrator must run: a psql
// command naming the program's server, port, database and login and the
// program folder's copy of the script (Data/server-rights.sql) by its full
// path; when the look itself failed, it was reported and `problem` is left
// empty.
bool Login_May_Lock(DbConn &c, QString *problem);

// The program's words for a statement the server refused (its SQLSTATE and
// message), when what it refused the program's login is a lock function:
// which one, and what the server's administrator must run (the command
// Login_May_Lock names). Else empty.
QString Lock_Refusal(const QString &state, const QString &message);

} // namespace Server_Rights
