// Running the PostgreSQL client tools (pg_dump, pg_restore) as processes
// of their own, with the login in their environment.
#include "shell/backup_internal.h"
#include "core/globals.h"
#include "core/serversettings.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVersionNumber>

using namespace Backup_Internal;

namespace {

// A process that runs longer than this is stopped (its transaction, if any,
// is then rolled back by the server).
constexpr int Tool_Max_Ms = 6 * 60 * 60 * 1000;
// How often a tool that may be stopped is looked at (milliseconds).
constexpr int Tool_Stop_Look_Ms = 20;

// The environment of a tool: the server and the login of the program's own
// connections. The password goes only here, never into the arguments.
QProcessEnvironment toolEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *k : {"PGHOSTADDR", "PGSERVICE", "PGSERVICEFILE", "PGOPTIONS"})
        env.remove(QLatin1String(k));
    const ServerAddress a = Server_Address();
    env.insert(QStringLiteral("PGHOST"), a.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(a.port));
    env.insert(QStringLiteral("PGDATABASE"), a.database);
    env.insert(QStringLiteral("PGUSER"), Con_User);
    if (!Con_Pass.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), Con_Pass);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("charitybox"));
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    return env;
}


// The lines of a tool's error output that say what went wrong.
QString errorLines(const QByteArray &stderrText)
{
    const QStringList lines = QString::fromUtf8(stderrText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList picked;
    for (const QString &l : lines)
        if (l.contains(QLatin1String("error"), Qt::CaseInsensitive) || l.contains(QLatin1String("FATAL")))
            picked << l.trimmed();
    QString text = (picked.isEmpty() ? lines : picked).join(QLatin1Char(' ')).trimmed();
    if (text.size() > 1000)
        text = text.left(1000);
    return text;
}

} // namespace

namespace Backup_Internal {

Tool_Result runTool(const QString &tool, const QStringList &args, bool keepOutput, const std::atomic<bool> *stop)
{
    Tool_Result r;
    QProcess p;
    p.setProcessEnvironment(toolEnvironment());
    if (!keepOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(tool, args);
    if (!p.waitForStarted(30000)) {
        r.errors = QFileInfo(tool).fileName() + QStringLiteral(": ") + p.errorString();
        return r;
    }
    QElapsedTimer running;
    running.start();
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(stop ? Tool_Stop_Look_Ms : Tool_Max_Ms)) {
        const bool stopped = stop && *stop;
        if (!stopped && running.elapsed() < Tool_Max_Ms)
            continue;
        p.kill();
        p.waitForFinished(5000);
        r.errors = QFileInfo(tool).fileName() + (stopped ? QStringLiteral(": stopped") : QStringLiteral(": stopped after running too long"));
        return r;
    }
    if (keepOutput)
        r.out = p.readAllStandardOutput();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok) {
        r.errors = errorLines(p.readAllStandardError());
        if (r.errors.isEmpty())
            r.errors = QFileInfo(tool).fileName() + QStringLiteral(" ended with code ") + QString::number(p.exitCode());
    }
    return r;
}

bool isLockWait(const QString &errors)
{
    return errors.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive)
           || errors.contains(QLatin1String("statement timeout"), Qt::CaseInsensitive)
           || errors.contains(QLatin1String("could not obtain lock"), Qt::CaseInsensitive);
}

} // namespace Backup_Internal

QString Pg_Tool(const QString &name)
{
    QString best;
    QVersionNumber bestVersion;
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &v : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = root.filePath(v + QStringLiteral("/bin/") + name);
        const QVersionNumber version = QVersionNumber::fromString(v);
        if (version.isNull() || !QFileInfo(path).isExecutable())
            continue;
        if (best.isEmpty() || version > bestVersion) {
            best = path;
            bestVersion = version;
        }
    }
    return best.isEmpty() ? QStandardPaths::findExecutable(name) : best;
}
