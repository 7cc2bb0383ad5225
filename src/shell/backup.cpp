// Backing a database up into a file, and what the backup and the restore share.
#include "shell/backup.h"
#include "shell/backup_internal.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Backup_Internal {

// The array size must match the extern declaration of three. Each table listed here gets an
// --exclude-table-data argument in Backup_Database, so its rows never reach a backup file.
const Derived_Table Derived_Tables[3] = {
    // The figures' fill works out the sums in the same pass over the emptyings.
    {QStringLiteral("s_takhlie_box"), QStringLiteral("s_takhlie_fill")},
    {QStringLiteral("s_takhlie_sum"), QString()},
    {QStringLiteral("s_takhlie_due"), QString()},
};

bool Is_Derived_Table(const QString &table)
{
    // The match is exact and case-sensitive, so a name that differs only in case is not taken as
    // derived.
    return std::any_of(std::begin(Derived_Tables), std::end(Derived_Tables), [&](const auto &d) { return d.table == table; });
}

Backup_Outcome fail(Backup_Failure f, const QString &detail)
{
    return Backup_Outcome{f, detail};
}

QString absolute(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

// Wraps a name as an SQL identifier and doubles each inner double quote, so a"b becomes "a""b".
QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

const QString Restore_Mark = QStringLiteral("Restore.lock");

} // namespace Backup_Internal

using namespace Backup_Internal;

QString Backup_Schema_Name(const QString &dbName)
{
    // Only a trimmed, lower-cased name passes: an ASCII letter or underscore, then at most 62 more
    // letters, digits or underscores. For example " E_Dorvik " gives "e_dorvik", while "e-dorvik"
    // or a 64-character name gives empty.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    const QString s = dbName.trimmed().toLower();
    return plain.match(s).hasMatch() ? s : QString();
}

Backup_Outcome Backup_Database(const QString &dbName, const QString &file, const std::atomic<bool> *stop)
{
    const QString schema = Backup_Schema_Name(dbName);
    if (schema.isEmpty())
        return fail(Backup_Failure::Bad_Name, dbName);
    const QString tool = Pg_Tool(QStringLiteral("pg_dump"));
    if (tool.isEmpty())
        return fail(Backup_Failure::Tool_Missing, QStringLiteral("pg_dump"));
    const QFileInfo target(file);
    const QString folder = target.absolutePath();
    // These checks run before any file is made. The name must not be blank and its folder must
    // exist, and a target that is itself a folder is refused as unwritable.
    if (file.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return fail(Backup_Failure::Folder_Missing, folder);
    if (target.isDir())
        return fail(Backup_Failure::Folder_Locked, target.absoluteFilePath());
    // The backup is written beside the target and takes its name only when
    // complete, so a failure never leaves a damaged file or loses an older one.
    QTemporaryFile part(QDir(folder).filePath(QStringLiteral(".backup-XXXXXX.part")));
    // Opening creates the part file under a unique name, which proves the folder takes new files.
    if (!part.open())
        return fail(Backup_Failure::Folder_Locked, folder + QStringLiteral(": ") + part.errorString());
    // The part file is closed again before pg_dump runs, since pg_dump opens it by name through
    // --file.
    part.close();
    // --strict-names makes pg_dump fail when the schema does not exist. That failure gives the "no
    // matching schemas" text, which is mapped to No_Database below.
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--schema=") + schema, QStringLiteral("--strict-names"),
                     QStringLiteral("--no-password")};
    // the derived tables are worked out from the emptyings again on restore
    for (const auto &d : Derived_Tables)
        args << QStringLiteral("--exclude-table-data=") + schema + QStringLiteral(".") + d.table;
    // The wait is passed in milliseconds: with Backup_Wait_Seconds = 30 the argument is
    // --lock-wait-timeout=30000.
    args << QStringLiteral("--lock-wait-timeout=") + QString::number(Backup_Wait_Seconds * 1000)
         << QStringLiteral("--file=") + part.fileName();
    const Tool_Result r = runTool(tool, args, false, stop);
    // Failures are told apart by pg_dump's message text, checked in this order. An unrecognised
    // one keeps the tool's whole error text as its detail.
    if (!r.ok) {
        if (r.errors.contains(QLatin1String("no matching schemas")))
            return fail(Backup_Failure::No_Database, dbName);
        if (isLockWait(r.errors))
            return fail(Backup_Failure::In_Use, r.errors);
        if (r.errors.contains(QLatin1String("could not open output file")))
            return fail(Backup_Failure::Folder_Locked, r.errors);
        return fail(Backup_Failure::Failed, r.errors);
    }
    std::error_code ec;
    // When the rename fails, the part file is still set to be removed, so QTemporaryFile deletes
    // it once part goes out of scope.
    std::filesystem::rename(std::filesystem::path(part.fileName().toStdString()),
                            std::filesystem::path(target.absoluteFilePath().toStdString()), ec);
    if (ec)
        return fail(Backup_Failure::Folder_Locked, target.absoluteFilePath() + QStringLiteral(": ")
                                                       + QString::fromStdString(ec.message()));
    // Auto-removal is turned off only after a successful rename. Every earlier return lets the
    // destructor delete the part file.
    part.setAutoRemove(false);
    // An outcome built by default has failure None, which counts as success.
    return {};
}

QStringList Backup_File_Schemas(const QString &file, Backup_Outcome *outcome)
{
    Backup_Outcome o;
    QStringList schemas;
    const QFileInfo fi(file);
    const QString tool = Pg_Tool(QStringLiteral("pg_restore"));
    // Only one of the three branches runs. schemas stays empty on any failure, and *outcome, when
    // it is given, is always written, holding success when the listing ran.
    if (file.trimmed().isEmpty() || !fi.isFile() || !fi.isReadable()) {
        o = fail(Backup_Failure::File_Missing, file);
    } else if (tool.isEmpty()) {
        o = fail(Backup_Failure::Tool_Missing, QStringLiteral("pg_restore"));
    } else {
        const Tool_Result r = runTool(tool, {QStringLiteral("--list"), absolute(file)}, true);
        if (!r.ok) {
            o = fail(Backup_Failure::Not_Backup, r.errors);
        } else {
            // "6; 2615 16385 SCHEMA - e_dorvik owner"
            static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ SCHEMA - (\\S+)"),
                                                  QRegularExpression::MultilineOption);
            // Each line of the listing that is a SCHEMA entry adds that schema's name, in listing
            // order. A file can therefore yield several schemas, or none.
            auto it = entry.globalMatch(QString::fromUtf8(r.out));
            while (it.hasNext())
                schemas << it.next().captured(1);
        }
    }
    if (outcome)
        *outcome = o;
    return schemas;
}
