// Backing a database up into a file and restoring it from one.
//
// A database of the system is a schema of one PostgreSQL database; a backup
// file is pg_dump's custom archive of that schema. The tools run as
// processes of their own with the login in their environment (never on
// their command line). A restore replaces the schema inside one
// transaction, so a restore that fails leaves the database as it was; other
// workstations' sessions can delay it only for a bounded time.
#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

class QMimeData;
class QTemporaryDir;
class QWidget;

// --- the tools ------------------------------------------------------------------
// The path of a PostgreSQL client tool (pg_dump, pg_restore, psql): the
// newest installed version's, else the one on the PATH; empty when none.
QString Pg_Tool(const QString &name);

// How long a backup or a restore waits for another session's locks before
// it gives up and reports (seconds).
inline int Backup_Wait_Seconds = 30;
// The restore's short wait (milliseconds): on a table that only the
// server's vacuum holds (never less than a little over the server's
// deadlock_timeout there), other sessions' writes to that table queue
// behind it, then it lets the table go and looks again; after its safety
// backup, it waits at most this long for the reads still running, while
// the saves wait, and is refused when they do not end. A read or a
// transaction that has run longer than this when the restore would hold
// the saves is waited for first, holding nothing.
inline int Backup_Vacuum_Wait_Ms = 2000;

// What went wrong, as far as the messages tell it apart.
enum class Backup_Failure {
    None,
    Bad_Name,        // the database name is not a plain name
    Folder_Missing,  // the target folder does not exist
    Folder_Locked,   // the target folder cannot be written
    File_Missing,    // the backup file is not there or cannot be read
    Not_Backup,      // not a backup file, or a damaged one
    Other_Database,  // a backup of another database
    No_Database,     // the database to back up does not exist
    In_Use,          // another session held the database past the wait
    Tool_Missing,    // the PostgreSQL client tools are not installed
    Safety_Failed,   // the safety backup before a restore failed: nothing restored
    Busy,            // another restore of the same database is running
    Unknown_Content, // tables or columns this program does not have at the file's version
    Failed           // anything else; the tool's own words are in detail
};

struct Backup_Outcome
{
    Backup_Failure failure = Backup_Failure::None;
    QString detail;  // the tool's error lines, or what was checked
    bool ok() const { return failure == Backup_Failure::None; }
};

// The schema of a database name ("E_Dorvik" -> "e_dorvik"); empty when the
// name is not a plain identifier.
QString Backup_Schema_Name(const QString &dbName);

// Backs the database up into `file` (custom archive). The file appears only
// when the backup is complete; an existing file is replaced then. A backup
// still running when `stop` is set ends, and fails.
Backup_Outcome Backup_Database(const QString &dbName, const QString &file, const std::atomic<bool> *stop = nullptr);

// A restore in two steps: Prepare reads and checks the whole backup file
// (nothing on the server changes); Apply then replaces the database with
// the file's rows in one transaction.
//
// A backup file is data from outside: only the rows of its tables are taken.
// The database itself (its tables, keys, indexes, routines and views) is
// made by the program as it stands at the upgrade date the file's version
// row holds: the base script and the upgrade steps up to that date. Of the
// file's table definitions only what data is read: each column's
// nullability, and a column the program does not have when it is of a
// plain built-in type with no default or expression (an administrator's
// own column). Nothing else of the file (routines, views, triggers,
// defaults, index expressions) is read, so nothing its author wrote runs. A
// table or another column the program does not know at that date refuses
// the file. The key sequences continue after the highest key restored. The
// start after the restore upgrades the database as it upgrades any older
// one.
//
// The work runs in one session of the program's login. An interrupted
// restore leaves the database as it was. Other sessions' writes to the
// database wait from before the safety backup until the restore ends, so
// nothing they saved is missing from both the safety backup and the
// restored database; they wait once: when the restore cannot have the
// database after all (a station that read a table and now saves, a read
// that outlasts the short wait), it lets them go and is refused, naming
// what holds it. Before that it waits holding nothing, while an open
// transaction or a long statement is under way; the whole attempt, the
// safety backup included, is meant to end within its wait. Another
// session that waits for a table the restore holds is never refused
// because of it: where the two would wait for each other, the restore
// gives way. Restores of one database run one at a time: another that is
// running refuses this one.
class Schema_Restore
{
public:
    Schema_Restore(const QString &dbName, const QString &file);
    ~Schema_Restore();
    Backup_Outcome Prepare();
    // `before` runs once this restore is the only one of its database and
    // before anything changes (the safety backup), with other sessions'
    // writes held off until the restore ends, on a thread of its own; when
    // `stop` is set meanwhile the restore has been refused, and `before`
    // ends as soon as it can (what it returns then counts for nothing). A
    // failure it returns stops the restore.
    using Before = std::function<Backup_Outcome(const std::atomic<bool> &stop)>;
    Backup_Outcome Apply(const Before &before = {});

    // The table rows of the file, by table: its columns and where its rows are.
    struct Table_Rows
    {
        QString table;
        QStringList columns;
        qint64 offset = 0, length = 0;
    };
    // A column as the file defines it.
    struct Column_Def
    {
        bool notNull = false;
        QString plainType; // the type when plain built-in with nothing else, else empty
    };

private:
    QString schema_, file_, rows_, dateUp_;
    bool hasVersion_ = false;
    std::vector<Table_Rows> tables_;
    QHash<QString, QHash<QString, Column_Def>> columnDefs_; // by table, by column
    QTemporaryDir *work_ = nullptr;
};

// Called by a restore at its stages ("writes held": other sessions' writes
// wait from here, the safety backup comes next; "dropped": the tables are
// the restore's alone and the database is dropped; "made": the empty database
// is made; "loaded": the rows are in, nothing committed yet); unset outside
// tests.
inline std::function<void(const char *stage)> Restore_Stage_Hook;

// At start, before anything else: a restore that ended with its program
// (killed, the computer stopped) changed nothing, and the operator is told
// so; grants and owners that a restore of an earlier build of the program
// left to the restore login go back to the program's login.
void Restore_Left_Over();

// The schemas a backup file holds (empty, with *outcome telling why, when
// the file is no readable backup).
QStringList Backup_File_Schemas(const QString &file, Backup_Outcome *outcome = nullptr);

// Reports a failure: the central log always; a message for the failures
// the operator can act on, the error handler for the rest. Err_Number and
// Err_Description are set either way.
void Backup_Report(QWidget *owner, const Backup_Outcome &o, const QString &routine);

// --- names ----------------------------------------------------------------------------
// Back_Dir + name + "(yyyy_mm_dd)" from today's Persian date (no extension).
QString Backup_Default_Name(const QString &dbName);
// The name with ".BAK" appended unless it already ends in it (any case).
QString Backup_With_Extension(const QString &file);
// The folder of the safety backups of a database, and the safety backup's
// file at a moment: name + "_yyyy-MM-dd~HH~mm~ss_Restor_Back.Back", with
// "_2", "_3"... before "_Restor" when that file is already there. The file
// is created empty, so no other run can take the name; empty when the
// folder takes no new file.
QString Safety_Backup_Folder(const QString &dbName);
QString Safety_Backup_File(const QString &dbName, const QDateTime &at);

// --- the routines of the menus, the shortcuts, the command line and the drop -----------
// Backs a database up into a file the operator chooses. False when the
// right is refused or the dialog was cancelled, else true.
bool Mdl_BackUp(const QString &dbName, QWidget *owner = nullptr);
// Asks for a backup file and opens the restore of the database from it.
bool Mdl_Restore(const QString &dbName, QWidget *owner = nullptr);
// Start-up's restore of the file named on the command line (Restore_DB,
// Restore_File). The restore window is then shown modally; when it is not
// opened (declined, refused) the program ends, as no window is open yet.
void Mdl_Restore_Start();
// A file dropped on the main window: a name ending in ".BAK" (any case)
// offers the restore of the edition database; anything else does nothing.
void Mdl_Restore_Dropped_File(QWidget *mainWindow, const QString &path);
// The same for the dropped data: only its first file counts.
void Mdl_Restore_Drop(QWidget *mainWindow, const QMimeData *data);

// --- the restore's time ------------------------------------------------------------------
// msg with every "###" replaced by the seconds rounded to decDigits
// decimals (trailing zeros dropped), in the system's number format.
QString Restore_Time_Text(const QString &msg, double seconds, int decDigits);
