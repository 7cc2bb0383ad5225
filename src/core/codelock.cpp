/*
 * Hands out table codes to one writer at a time. Code_Lock opens a transaction and takes a server
 * advisory lock on table.column. Take_Code reads the next code under that lock, lets the caller
 * write its row and commits. When a unique key rejects the code, it retries under a fresh lock.
 */
#include "core/codelock.h"
#include "core/errors.h"
#include "core/globals.h"

namespace {

const QString Routine = QStringLiteral("Take_Code");

void report(const QSqlError &err, const QString &sql)
{
    QString desc;
    const long n = Db_Error_Number(err, sql, &desc);
    Mdl_Error(Form_Active, n, desc, Routine);
}

} // namespace

Code_Lock::Code_Lock(DbConn &c, const QString &table, const QString &column)
    : c_(c), table_(table), column_(column), tx_(c)
{
    if (!tx_.ok())
        return;
    // The key every writer of this code computes alike, whatever its workstation.
    held_ = MDL_Command_Recordset(c_, QStringLiteral("Select pg_advisory_xact_lock(hashtext(?))"), true,
                                  {table_ + QLatin1Char('.') + column_});
    // If the lock request fails, the transaction ends at once, so Held() stays false and nothing
    // is written.
    if (!held_)
        Rollback();
}

Code_Lock::~Code_Lock()
{
    Rollback();
}

qlonglong Code_Lock::Next_Code(qlonglong first)
{
    return MDL_Max_Data(c_, column_, table_, first).toLongLong();
}

bool Code_Lock::Taken(qlonglong code, const QString &keyColumn, qlonglong keyValue)
{
    const QVariant other = MDL_Find_Data(c_,
                                         QStringLiteral("Select %1 From %2 Where %3 = ? And %1 <> ?").arg(keyColumn, table_, column_),
                                         {code, keyValue});
    return !Is_Empty(other);
}

bool Code_Lock::Commit(QSqlError *err)
{
    if (!held_)
        return false;
    held_ = false;
    return tx_.Commit(err);
}

void Code_Lock::Rollback()
{
    tx_.Rollback();
    held_ = false;
}

bool Is_Unique_Clash(const QSqlError &err)
{
    return err.nativeErrorCode() == QLatin1String("23505");
}

qlonglong Take_Code(DbConn &c, const QString &table, const QString &column, const Code_Write &write, qlonglong first,
                    int attempts)
{
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        Code_Lock lock(c, table, column);
        if (!lock.Held())
            return 0;
        const qlonglong code = lock.Next_Code(first);
        QSqlError err;
        if (write(code, &err) && lock.Commit(&err))
            return code;
        lock.Rollback();
        // Only a unique-key clash is retried, and not after the last attempt. A write that
        // returned false without a server error ends the loop without a report.
        if (!Is_Unique_Clash(err) || attempt == attempts) {
            if (err.type() != QSqlError::NoError)
                report(err, QString());
            return 0;
        }
    }
    return 0;
}
