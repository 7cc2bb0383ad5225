// Codes two workstations must never both take. Every writer of a table's
// code holds the table's code lock (an advisory lock of the server, held
// until its transaction ends) from reading the codes in use to committing
// its row, so no other writer reads the same largest code or finds the same
// typed code free in between.
#pragma once
#include "core/database.h"
#include <functional>

class Code_Lock
{
public:
    // Begins a transaction on the connection and waits for the lock of
    // table.column; a failure is reported and leaves Held() false.
    Code_Lock(DbConn &c, const QString &table, const QString &column);
    // Rolls the transaction back unless it was committed.
    ~Code_Lock();
    Code_Lock(const Code_Lock &) = delete;
    Code_Lock &operator=(const Code_Lock &) = delete;

    bool Held() const { return held_; }
    // The next code: NewCode over the column's largest value, or `first`
    // while that comes to 1 or less (an empty table).
    qlonglong Next_Code(qlonglong first = 1);
    // True when a row other than the one whose keyColumn is keyValue holds
    // the code.
    bool Taken(qlonglong code, const QString &keyColumn, qlonglong keyValue);
    // Commits and lets the lock go; on failure the transaction is rolled
    // back and the server's error is left in `err` (reported when no `err`
    // is asked for).
    bool Commit(QSqlError *err = nullptr);
    void Rollback();

private:
    DbConn &c_;
    QString table_, column_;
    Transaction_Guard tx_;
    bool held_ = false;
};

// A write of one row under a code: true when it stored the row, else false
// with the server's error in `err` (left unreported).
using Code_Write = std::function<bool(qlonglong code, QSqlError *err)>;

// True when the error is a unique key refusing a value already stored.
bool Is_Unique_Clash(const QSqlError &err);

// Takes the next code of table.column under the lock, hands it to `write`
// and commits. When a unique key refuses the code (a writer that does not
// take the lock stored it first) all is rolled back and it starts again
// with a new code, up to `attempts` times. Returns the code stored, or 0
// when nothing was (the failure reported).
qlonglong Take_Code(DbConn &c, const QString &table, const QString &column, const Code_Write &write,
                    qlonglong first = 1, int attempts = 5);
