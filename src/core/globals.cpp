/*
 * Gives the application title and finds the program folder and the files beneath it.
 */
#include "core/globals.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString App_Title()
{
    return QStringLiteral("مديريت صندوقهاي صدقات");
}

QString Program_Folder()
{
    const QString env = qEnvironmentVariable("CHARITYBOX_HOME");
    // CHARITYBOX_HOME overrides the executable's folder; before the QCoreApplication exists, the
    // current directory is used.
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString Program_Path(const QString &relative)
{
    const QString path = QDir(Program_Folder()).filePath(relative);
    static const QStringList shipped = {QStringLiteral("Data"), QStringLiteral("Report")};
    const QString first = relative.section(QLatin1Char('/'), 0, 0);
    // Only paths under Data or Report fall back, and only when the program folder lacks that top
    // folder: "Data/x" then resolves beside the executable if a Data folder exists there.
    if (!QCoreApplication::instance() || !shipped.contains(first, Qt::CaseInsensitive)
        || QFileInfo::exists(QDir(Program_Folder()).filePath(first)))
        return path;
    const QDir beside(QCoreApplication::applicationDirPath());
    return QFileInfo::exists(beside.filePath(first)) ? beside.filePath(relative) : path;
}
