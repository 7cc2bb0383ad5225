// The version of a record an editor shows: the rows it read, as the
// statements that read them gave them. A save reads the same statements
// again inside its own transaction, locking the rows, and writes only while
// they still hold what the editor read; a record changed or deleted at
// another workstation since is refused, never written over nor made again.
#pragma once
#include "core/database.h"
#include <QList>
#include <QVector>

class Row_Version
{
public:
    enum class State {
        Same,      // every row as it was read (or nothing was read: a new record)
        Changed,   // a row changed, went or came since
        Deleted,   // the record's own row (the first statement's) is gone
        Failed,    // a read failed (reported by the access layer)
    };

    // Forgets every part: the editor shows a new record.
    void Clear()
    {
        parts_.clear();
        kept_.clear();
        written_.clear();
    }
    bool Taken() const { return !parts_.isEmpty(); }
    // Adds the rows `rs` holds (every row, from the first), read by `sql`
    // with `binds` on `c`. The statement reads one record's rows of plain
    // tables in a fixed order, so that it can lock them as it reads.
    void Take(DbConn &c, const QString &sql, const QVariantList &binds, const Recordset &rs);
    // Reads the statement and adds its rows; false when the read failed.
    bool Read(DbConn &c, const QString &sql, const QVariantList &binds);
    // A column of the record's own row (the first part's) that the program
    // also sets from other windows (a box's serial, which each emptying of
    // the box sets): a change of it elsewhere refuses no save, and the
    // editor writes it only when it changes it itself (Writes).
    void Keep(const QString &column);
    // Before the save's check: true when the save is to write `value` into
    // `column` (the record is new, the column is not kept, or the value
    // differs from the one read, as the editor shows it); the column is
    // then held like any other. False: the save leaves the stored value.
    bool Writes(const QString &column, const QVariant &value);
    // The value of a column of the record's own row as last read or renewed
    // (Empty when there is none).
    QVariant Value(const QString &column) const;
    // Inside the save's transaction, before anything is written: every part
    // read again, its rows locked until the transaction ends.
    State Check() const;
    // Inside the save's transaction, after the write: every part read again,
    // so the version is what this editor wrote. `binds`, when given, replace
    // the binds of every part (the record's key was changed by the write).
    // Nothing changes when a read fails.
    bool Renew(const QVariantList &binds = {});

private:
    struct Part
    {
        DbConn *conn = nullptr;
        QString sql;
        QVariantList binds;
        QVector<QVector<QVariant>> rows;
        QStringList columns;
    };
    // The columns of the first part left out of the comparison.
    QVector<bool> skipped() const;
    QList<Part> parts_;
    QStringList kept_, written_;
};

// The messages of a refused save beside the access layer's Msg_Row_Changed.
// A changed record, with the offer to read it again (Yes reads it).
extern const QString Msg_Row_Changed_Reload;
// A record deleted at another workstation since it was read.
extern const QString Msg_Row_Deleted;
