// SQL text a site keeps in settings rows (its own pieces of a query) is
// data from outside: it never runs with the program's rights. It runs as
// one statement under a role of its own, "<login>_reader", which may read
// the tables of the connection's schema and nothing else: no other schema,
// no sequence, no view, no function that writes outside its transaction.
// The reading goes through a function of that role (so the text cannot
// switch roles back) that the role itself may not call (so the text cannot
// run text of its own through it), in a read-only transaction of a session
// of its own, closed after the read: the program's session, its locks and
// settings never meet the text, and whatever the text did to its session
// ends with it. Only the rows it gave come back, as JSON. A read has a time
// limit and a limit on its rows and their size; the few functions that run
// SQL text of their own or whose doing outlives the transaction are also
// refused by name before anything runs.
#pragma once
#include "core/database.h"
#include <QStringList>

namespace Stored_Sql {

// How long one read may take (milliseconds): well inside the time a backup
// or a restore waits for the locks a read holds. Tests lower it.
inline int Time_Limit_Ms = 10000;
// How many rows, and bytes of their JSON, one read may give at least,
// to guard the program's memory: a caller that holds more rows of its own
// for the same data raises them for its read (Limits). Tests lower them.
inline qint64 Max_Rows = 50000;
inline qint64 Max_Bytes = 16 * 1024 * 1024;
struct Limits
{
    qint64 rows = Max_Rows;
    qint64 bytes = Max_Bytes;
};

// Whether a read is refused by the names of the functions it calls before
// anything runs; the reading role's rights refuse them on the server
// anyway. Tests turn it off to meet the server's refusal.
inline bool Refuse_By_Name = true;

// What a refused read ran into: its time limit, its limit on rows and size,
// or anything else (a refused function, the server's refusal).
enum class Refusal { Other, Too_Long, Too_Large };
Refusal Refusal_Of(const QSqlError &e);

// The reading role of the connection's login.
QString Reader_Role(DbConn &c);

// Makes the reading role ready for the connection's schema: made when
// missing (when the login may make roles), granted to the login, given
// the schema's tables to read (the login owns them) and nothing more of
// the schema. True when ready; otherwise `problem` says, in the program's
// words, what is wrong and what the server's administrator must do.
bool Prepare(DbConn &c, QString *problem);

// The rows of `select` (one statement that reads) under the reading role,
// as a JSON array of objects whose keys are `columns`, given in order to
// the select's columns ("[]" for no row). Reads in the snapshot of the
// connection's transaction when there is one (not its own uncommitted
// rows), else in a snapshot of its own. False with the refusal in `err`:
// the server's, or the program's own in plain words (a limit, a refused
// function; see Refusal_Of). Prepare first.
bool Read(DbConn &c, const QString &select, const QStringList &columns, QString *json, QSqlError *err,
          const Limits &limits = {});

} // namespace Stored_Sql
