// What the files of the backup and the restore share: the derived tables,
// the running of the PostgreSQL client tools, and small helpers.
#pragma once
#include "shell/backup.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

namespace Backup_Internal {

// The tables whose rows are derived from the emptyings (each box's figures,
// the financial sums, the boxes an update noted for its statement's end):
// a backup leaves their rows out and a restore works them out again with
// the table's fill routine, where it has one.
struct Derived_Table
{
    QString table;
    QString fill;
};
extern const Derived_Table Derived_Tables[3];
bool Is_Derived_Table(const QString &table);

struct Tool_Result
{
    bool ok = false;
    QString errors;  // the tool's error lines
    QByteArray out;  // standard output, when asked for
};

// Runs a tool with the program's login; its standard output is kept when
// asked for. A tool still running when `stop` is set is ended, and fails.
Tool_Result runTool(const QString &tool, const QStringList &args, bool keepOutput = false, const std::atomic<bool> *stop = nullptr);
bool isLockWait(const QString &errors);
Backup_Outcome fail(Backup_Failure f, const QString &detail);
QString absolute(const QString &file);
QString quotedName(const QString &name);
// The mark of a restore running on this computer (a file of the program folder).
extern const QString Restore_Mark;
// A query of one table of the schema (given as a quoted literal) that only
// the server's autovacuum holds in a mode that keeps a writer's lock out,
// read with the rights of any login (the kind of another user's session is
// hidden from a login that is not a superuser, but not its user: a session
// of no user is one of the server's own processes).
QString Vacuum_Held_Table_Sql(const QString &schemaLiteral);

} // namespace Backup_Internal
