// A test database whose two schemas can be made new again, for the tests of
// the delivered schemas and the dated upgrade.
#pragma once
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/version.h"
#include "support/dbfixture.h"
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

struct SchemaFixture : DbFixture
{
    // Both schemas as delivered, the logs emptied and the counters reset.
    bool freshSchemas()
    {
        closeConnections();
        if (!db->exec(QStringLiteral("DROP SCHEMA IF EXISTS e_sumtara CASCADE; DROP SCHEMA IF EXISTS e_dorvik CASCADE")))
            return false;
        if (!db->openConnections())
            return false;
        clearLogs();
        return true;
    }

    // "type NOT NULL" or "type NULL" of a column.
    QString columnType(const QString &schema, const QString &table, const QString &col) const
    {
        return column(QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) || CASE WHEN a.attnotnull THEN ' NOT NULL' "
                                     "ELSE ' NULL' END FROM pg_attribute a WHERE a.attrelid = to_regclass('%1.%2') "
                                     "AND a.attname = '%3' AND NOT a.attisdropped")
                          .arg(schema, table.toLower(), col.toLower()))
            .value(0);
    }
    bool exists(const QString &qualified) const
    {
        return scalar(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(qualified.toLower())).toBool();
    }
};
