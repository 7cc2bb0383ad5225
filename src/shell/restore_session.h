// One session of the program's login on the server, for one restore.
#pragma once
#include "core/serversettings.h"
#include "core/globals.h"
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <libpq-fe.h>
#include <vector>

// Holds one libpq connection, opened with the program's login when constructed; a failed
// connection only leaves its message in error_. Each statement helper returns false on failure and
// keeps the server's message and SQLSTATE code in error_ and state_ through checked. Nothing
// clears error_, so ok() turns false after the first recorded failure of any kind. Transactions
// are opened and committed by the caller through run; the destructor rolls back one still open and
// closes the connection.
class Restore_Session
{
public:
    Restore_Session()
    {
        const ServerAddress a = Server_Address();
        const QByteArray host = a.host.toUtf8(), port = QByteArray::number(a.port), db = a.database.toUtf8(),
                         user = Con_User.toUtf8(), pass = Con_Pass.toUtf8();
        const char *keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "application_name",
                              "client_encoding", nullptr};
        const char *values[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                                pass.constData(), "10", "charitybox restore", "UTF8", nullptr};
        conn_ = PQconnectdbParams(keys, values, 0);
        // conn_ is kept even when connecting failed, so the destructor still finishes it.
        if (PQstatus(conn_) != CONNECTION_OK)
            error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    }
    ~Restore_Session()
    {
        if (conn_) {
            // Any transaction left open, in error or otherwise not idle, is rolled back before the
            // connection closes, so a restore abandoned midway leaves nothing behind.
            if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
                PQclear(PQexec(conn_, "ROLLBACK"));
            PQfinish(conn_);
        }
    }
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString state() const { return state_; }

    // Runs a statement (values as $1, $2...); false with the error kept.
    bool run(const QString &sql, const QStringList &values = {}, QString *value = nullptr)
    {
        const QByteArray text = sql.toUtf8();
        // All values are converted before any pointer is taken, because push_back may reallocate
        // bytes and move the data that params points to.
        std::vector<QByteArray> bytes;
        std::vector<const char *> params;
        for (const QString &v : values)
            bytes.push_back(v.toUtf8());
        for (const QByteArray &b : bytes)
            params.push_back(b.constData());
        // Without values PQexec may run several statements in one string; with values PQexecParams
        // sends them as text, and the server infers their types.
        PGresult *r = values.isEmpty() ? PQexec(conn_, text.constData())
                                       : PQexecParams(conn_, text.constData(), int(params.size()), nullptr,
                                                      params.data(), nullptr, nullptr, 0);
        const bool good = checked(r);
        // Only the first field of the first row is returned; no rows gives an empty string, and so
        // does a NULL.
        if (good && value)
            *value = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return good;
    }
    // Rows of a query, each a list of its fields.
    bool rows(const QString &sql, std::vector<QStringList> *out)
    {
        PGresult *r = PQexec(conn_, sql.toUtf8().constData());
        const bool good = checked(r);
        out->clear();
        // After a failure out is left empty.
        for (int i = 0; good && i < PQntuples(r); ++i) {
            QStringList row;
            for (int j = 0; j < PQnfields(r); ++j)
                row << QString::fromUtf8(PQgetvalue(r, i, j));
            out->push_back(row);
        }
        PQclear(r);
        return good;
    }
    // A statement that may fail without failing the transaction.
    bool attempt(const QString &sql)
    {
        if (!run(QStringLiteral("SAVEPOINT step")))
            return false;
        if (run(sql))
            return run(QStringLiteral("RELEASE SAVEPOINT step"));
        const QString e = error_, s = state_;
        // If the rollback succeeds, the transaction can continue and error_ and state_ describe
        // the failed statement; if the rollback fails, they hold the rollback's error instead.
        if (run(QStringLiteral("ROLLBACK TO SAVEPOINT step")) && run(QStringLiteral("RELEASE SAVEPOINT step"))) {
            error_ = e;
            state_ = s;
        }
        return false;
    }
    // COPY of the bytes [offset, offset + length) of a file into a table.
    bool copy(const QString &sql, QFile &file, qint64 offset, qint64 length)
    {
        if (!file.seek(offset)) {
            error_ = file.errorString();
            return false;
        }
        qint64 left = length;
        // The byte range is sent in pieces of at most 1 MiB and ends after exactly length bytes:
        // 2.5 MiB goes as 1, 1 and 0.5 MiB.
        return copyFrom(sql, [&](QByteArray *buf, QString *failure) {
            if (left <= 0)
                return false;
            *buf = file.read(std::min<qint64>(left, 1 << 20));
            // A file shorter than the range sets failure, which makes copyFrom abort the COPY.
            if (buf->isEmpty()) {
                *failure = QStringLiteral("the rows file ends early");
                return false;
            }
            left -= buf->size();
            return true;
        });
    }
    // COPY of rows in COPY's text form into a table.
    bool copy(const QString &sql, const QByteArray &rows)
    {
        qsizetype at = 0;
        return copyFrom(sql, [&](QByteArray *buf, QString *) {
            if (at >= rows.size())
                return false;
            *buf = rows.mid(at, 1 << 20);
            at += buf->size();
            return true;
        });
    }

private:
    // COPY of the pieces `next` gives (false when there are no more, with
    // `failure` set when they could not be read).
    template<typename Next> bool copyFrom(const QString &sql, Next next)
    {
        PGresult *r = PQexec(conn_, sql.toUtf8().constData());
        // Any status other than COPY IN means the statement did not start a copy, and checked
        // records why.
        const bool started = PQresultStatus(r) == PGRES_COPY_IN;
        if (!started)
            checked(r);
        PQclear(r);
        if (!started)
            return false;
        QString failure;
        QByteArray buf;
        while (failure.isEmpty() && next(&buf, &failure))
            if (PQputCopyData(conn_, buf.constData(), int(buf.size())) != 1)
                failure = QString::fromUtf8(PQerrorMessage(conn_));
        // Ending with an error message makes the server discard the whole COPY instead of keeping
        // the rows sent so far.
        PQputCopyEnd(conn_, failure.isEmpty() ? nullptr : "the rows could not be read");
        bool good = true;
        // Every result is drained until none remain so the connection can be used again, and only
        // the first error is kept.
        while (PGresult *e = PQgetResult(conn_)) {
            if (good && !checked(e))
                good = false;
            PQclear(e);
        }
        // A read failure is reported only when the server gave no error of its own.
        if (!failure.isEmpty() && good) {
            error_ = failure;
            good = false;
        }
        return good;
    }
    bool checked(PGresult *r)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK)
            return true;
        // r is null when no result came back at all, for example on a lost connection, and the
        // message is then taken from the connection.
        const char *code = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        state_ = code ? QString::fromLatin1(code) : QString();
        error_ = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_)).trimmed();
        if (error_.isEmpty())
            error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        return false;
    }

    PGconn *conn_ = nullptr;
    QString error_, state_;
};
