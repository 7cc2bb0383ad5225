// The names of backup files and of the safety backups before a restore.
#include "shell/backup.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/session.h"
#include <QFile>
#include <QFileInfo>

QString Backup_Default_Name(const QString &dbName)
{
    const QString d = Date_Today.trimmed();
    QString folder = Back_Dir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + dbName + QLatin1Char('(') + d.left(4) + QLatin1Char('_') + d.mid(5, 2) + QLatin1Char('_')
           + d.right(2) + QLatin1Char(')');
}

QString Backup_With_Extension(const QString &file)
{
    return file.right(4).toUpper() == QLatin1String(".BAK") ? file : file + QStringLiteral(".BAK");
}

QString Safety_Backup_Folder(const QString &dbName)
{
    return Program_Path(QStringLiteral("Back_Before_Restore/") + dbName);
}

QString Safety_Backup_File(const QString &dbName, const QDateTime &at)
{
    // The full date and time, and a number when that name is taken: an
    // earlier safety backup is never written over. The name is taken by
    // creating the file, so two restores started in the same second each
    // get one of their own.
    const QString stem = Safety_Backup_Folder(dbName) + QLatin1Char('/') + dbName + QLatin1Char('_')
                         + at.toString(QStringLiteral("yyyy-MM-dd~HH~mm~ss"));
    for (int n = 1; n < 10000; ++n) {
        const QString file = stem + (n == 1 ? QString() : QLatin1Char('_') + QString::number(n)) + QStringLiteral("_Restor_Back.Back");
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        if (!QFileInfo::exists(file))
            break; // the folder takes no new file
    }
    return {};
}
