// The database of one test program: a fresh PostgreSQL database of its own,
// the connections start-up would open, the message boxes answered and
// recorded, the error windows closed and counted, the program's end counted,
// and the tables the program asks for.
//
// A test class inherits it (its members then read as the test's own) or
// holds one; initTestCase calls startDb() and cleanupTestCase finishDb().
#pragma once
#include "support/testdb.h"
#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// What a test program asks of its database.
struct DbOptions
{
    bool connect = true;        // open the main connection (Con)
    bool edition = true;        // and the edition connection (Con_H) beside it
    bool settingsFile = false;  // write Setting.Inf for this database
    int answer = 2;             // what every message box answers
    bool markEnd = false;       // an end of the program also sets Program_Ending, so start-up stops
    bool skins = false;         // the shipped skins in Media/Skins of the program folder
    bool sessionTables = false; // the users table as the upgrade leaves it and the operation log
    bool userLog = false;       // the operation-log table as start-up creates it
    bool upgrade = false;       // every dated upgrade step and the version row
    bool sampleLog = false;     // three users and seven operation-log entries
    bool accounting = false;    // the accounting database of the year 93 (schema e_qv_93)
    bool menus = false;         // the menu arrays loaded
    QString computer = {};      // this computer's name (Name_Com), when given
};

class DbFixture
{
public:
    std::unique_ptr<TestDb> db;
    MsgRecorder msgs;
    int errorWindows = 0;    // error windows shown; each is closed with OK
    QStringList errorTexts;  // their descriptions
    int ended = 0;           // ends of the program asked for
    // Every modal window other than the error window; unset, it stays open.
    std::function<void(QDialog *)> otherWindow;

    // The database, the hooks and the tables; false (with a warning) when a step fails.
    bool startDb(const DbOptions &o = {});
    // Closes the error windows and counts them, and hands the other modal
    // windows to otherWindow (startDb does; again after the hooks were reset).
    void watchWindows();
    // Closes the connections, drops the database and resets the hooks and the session.
    void finishDb();
    // Closes the program's connections without removing them.
    static void closeConnections();
    // The log files emptied and the records of messages, error windows and ends cleared.
    void clearLogs();
    void clearRecords();

    QString logPath(const char *file) const;
    QString log(const char *file = "Log.log") const { return Read_Text(logPath(file)); }
    // A value read on the test's own connection (names qualified with the schema).
    QVariant scalar(const QString &sql, std::source_location where = std::source_location::current()) const
    {
        return db->scalar(sql, where);
    }
    // The first column of every row; a refused statement fails the running
    // test at the caller's line (and gives no rows).
    QStringList column(const QString &sql, std::source_location where = std::source_location::current()) const;
};

// The users table as the schema upgrade leaves it (with the state column
// BGN) and the operation-log table as start-up creates it.
bool Session_Tables(TestDb &db);
// A small operation log: three users and seven log entries in the main database.
bool Create_User_Log(TestDb &db);
// Nobody logged in, no rights, no service mode.
void Reset_Session();
