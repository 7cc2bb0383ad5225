#include "core/globals.h"
#include <QCoreApplication>
#include <QDir>

QString App_Title()
{
    return QStringLiteral("مديريت صندوقهاي صدقات");
}

QString Program_Folder()
{
    const QString env = qEnvironmentVariable("CHARITYBOX_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString Program_Path(const QString &relative)
{
    return QDir(Program_Folder()).filePath(relative);
}
