// The start of a benchmark over a generated edition: the program's
// connections on a fresh database at the newest schema, message boxes
// answered Yes, error windows counted and closed, then the rows of
// scripts/gen-edition.sh.
#pragma once
#include "core/database.h"
#include "core/hooks.h"
#include "core/upgrade.h"
#include "support/testdb.h"
#include "ui/frmerror.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>

// False (with the reason printed) when a step failed.
inline bool Bench_Edition(TestDb &db, MsgRecorder &msgs, int &errors, const QString &boxes, const QString &emptyings)
{
    if (!db.ok()) {
        std::printf("no server: %s\n", qPrintable(db.error()));
        return false;
    }
    msgs.answer = 6;
    msgs.install();
    if (!db.openConnections()) {
        std::printf("cannot connect\n");
        return false;
    }
    Hooks::Modal = [&errors](QDialog *d) {
        if (auto *e = qobject_cast<frmError *>(d)) {
            ++errors;
            e->cmdOK_Click();
        }
    };
    Mdl_Update_DataBase(QString());
    msgs.clear();

    const QString source = qEnvironmentVariable("CB_SOURCE_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QProcess gen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), TestDb::pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(TestDb::pgPort()));
    env.insert(QStringLiteral("PGUSER"), TestDb::pgUser());
    env.insert(QStringLiteral("PGPASSWORD"), TestDb::pgPassword());
    env.insert(QStringLiteral("PGDATABASE"), db.databaseName());
    gen.setProcessEnvironment(env);
    gen.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer t;
    t.start();
    gen.start(source + QStringLiteral("/scripts/gen-edition.sh"),
              {QStringLiteral("--boxes"), boxes, QStringLiteral("--emptyings"), emptyings});
    if (!gen.waitForFinished(-1) || gen.exitCode() != 0) {
        std::printf("the generator failed\n");
        return false;
    }
    std::printf("generated %s boxes and %s emptyings in %.0f s\n", qPrintable(boxes), qPrintable(emptyings),
                t.elapsed() / 1000.0);
    return true;
}
