#include "shell/backup.h"
#include "core/busy.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "core/startup.h"
#include "core/edition.h"
#include "core/serversettings.h"
#include "shell/frmrestore.h"
#include "ui/keys.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QVersionNumber>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

const QString Title_Backup = QStringLiteral("پشتيبانگيري از اطلاعات");
const QString Title_Restore = QStringLiteral("بازيابي اطلاعات");
const QString Backup_Filter = QStringLiteral("BackUp File (*.BAK *.bak)");

// A process that runs longer than this is stopped (its transaction, if any,
// is then rolled back by the server).
constexpr int Tool_Max_Ms = 6 * 60 * 60 * 1000;

// The environment of a tool: the server and the login of the program's own
// connections. The password goes only here, never into the arguments.
// The login a tool connects with: the program's own unless another is given.
struct Tool_Login
{
    QString user, password;
};

QProcessEnvironment toolEnvironment(const QString &options, const Tool_Login &login)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *k : {"PGHOSTADDR", "PGSERVICE", "PGSERVICEFILE", "PGOPTIONS"})
        env.remove(QLatin1String(k));
    const ServerAddress a = Server_Address();
    env.insert(QStringLiteral("PGHOST"), a.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(a.port));
    env.insert(QStringLiteral("PGDATABASE"), a.database);
    if (login.user.isEmpty()) {
        env.insert(QStringLiteral("PGUSER"), Con_User);
        if (!Con_Pass.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), Con_Pass);
    } else {
        // Another login: only its own password, never one from a file or the environment.
        env.remove(QStringLiteral("PGPASSFILE"));
        env.insert(QStringLiteral("PGUSER"), login.user);
        env.insert(QStringLiteral("PGPASSWORD"), login.password);
    }
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("charitybox"));
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    if (!options.isEmpty())
        env.insert(QStringLiteral("PGOPTIONS"), options);
    return env;
}

struct Tool_Result
{
    bool ok = false;
    QString errors;  // the tool's error lines
    QByteArray out;  // standard output, when asked for
};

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

Tool_Result runTool(const QString &tool, const QStringList &args, const QString &options = {},
                    bool keepOutput = false, const Tool_Login &login = {})
{
    Tool_Result r;
    QProcess p;
    p.setProcessEnvironment(toolEnvironment(options, login));
    if (!keepOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(tool, args);
    if (!p.waitForStarted(30000)) {
        r.errors = QFileInfo(tool).fileName() + QStringLiteral(": ") + p.errorString();
        return r;
    }
    if (!p.waitForFinished(Tool_Max_Ms)) {
        p.kill();
        p.waitForFinished(5000);
        r.errors = QFileInfo(tool).fileName() + QStringLiteral(": stopped after running too long");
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

Backup_Outcome fail(Backup_Failure f, const QString &detail)
{
    return Backup_Outcome{f, detail};
}

QString absolute(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

QWidget *findMainWindow()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MDIMainForm"))
            return w;
    return nullptr;
}

void closeConnection(DbConn &c)
{
    if (QSqlDatabase::contains(c.name))
        QSqlDatabase::database(c.name, false).close();
}

} // namespace

// --- the tools ---------------------------------------------------------------------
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

QString Backup_Schema_Name(const QString &dbName)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    const QString s = dbName.trimmed().toLower();
    return plain.match(s).hasMatch() ? s : QString();
}

Backup_Outcome Backup_Database(const QString &dbName, const QString &file)
{
    const QString schema = Backup_Schema_Name(dbName);
    if (schema.isEmpty())
        return fail(Backup_Failure::Bad_Name, dbName);
    const QString tool = Pg_Tool(QStringLiteral("pg_dump"));
    if (tool.isEmpty())
        return fail(Backup_Failure::Tool_Missing, QStringLiteral("pg_dump"));
    const QFileInfo target(file);
    const QString folder = target.absolutePath();
    if (file.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return fail(Backup_Failure::Folder_Missing, folder);
    if (target.isDir())
        return fail(Backup_Failure::Folder_Locked, target.absoluteFilePath());
    // The backup is written beside the target and takes its name only when
    // complete, so a failure never leaves a damaged file or loses an older one.
    QTemporaryFile part(QDir(folder).filePath(QStringLiteral(".backup-XXXXXX.part")));
    if (!part.open())
        return fail(Backup_Failure::Folder_Locked, folder + QStringLiteral(": ") + part.errorString());
    part.close();
    const Tool_Result r = runTool(tool, {QStringLiteral("--format=custom"), QStringLiteral("--schema=") + schema,
                                         QStringLiteral("--strict-names"), QStringLiteral("--no-password"),
                                         QStringLiteral("--lock-wait-timeout=") + QString::number(Backup_Wait_Seconds * 1000),
                                         QStringLiteral("--file=") + part.fileName()});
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
    std::filesystem::rename(std::filesystem::path(part.fileName().toStdString()),
                            std::filesystem::path(target.absoluteFilePath().toStdString()), ec);
    if (ec)
        return fail(Backup_Failure::Folder_Locked, target.absoluteFilePath() + QStringLiteral(": ")
                                                       + QString::fromStdString(ec.message()));
    part.setAutoRemove(false);
    return {};
}

QStringList Backup_File_Schemas(const QString &file, Backup_Outcome *outcome)
{
    Backup_Outcome o;
    QStringList schemas;
    const QFileInfo fi(file);
    const QString tool = Pg_Tool(QStringLiteral("pg_restore"));
    if (file.trimmed().isEmpty() || !fi.isFile() || !fi.isReadable()) {
        o = fail(Backup_Failure::File_Missing, file);
    } else if (tool.isEmpty()) {
        o = fail(Backup_Failure::Tool_Missing, QStringLiteral("pg_restore"));
    } else {
        const Tool_Result r = runTool(tool, {QStringLiteral("--list"), absolute(file)}, {}, true);
        if (!r.ok) {
            o = fail(Backup_Failure::Not_Backup, r.errors);
        } else {
            // "6; 2615 16385 SCHEMA - e_dorvik owner"
            static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ SCHEMA - (\\S+)"),
                                                  QRegularExpression::MultilineOption);
            auto it = entry.globalMatch(QString::fromUtf8(r.out));
            while (it.hasNext())
                schemas << it.next().captured(1);
        }
    }
    if (outcome)
        *outcome = o;
    return schemas;
}

// --- restore --------------------------------------------------------------------------
Schema_Restore::Schema_Restore(const QString &dbName, const QString &file)
    : schema_(Backup_Schema_Name(dbName)), file_(file)
{
}

Schema_Restore::~Schema_Restore()
{
    delete work_;
}

Backup_Outcome Schema_Restore::Prepare()
{
    script_.clear();
    if (schema_.isEmpty())
        return fail(Backup_Failure::Bad_Name, file_);
    const QString tool = Pg_Tool(QStringLiteral("pg_restore"));
    if (tool.isEmpty() || Pg_Tool(QStringLiteral("psql")).isEmpty())
        return fail(Backup_Failure::Tool_Missing, QStringLiteral("pg_restore, psql"));
    Backup_Outcome o;
    const QStringList schemas = Backup_File_Schemas(file_, &o);
    if (!o.ok())
        return o;
    if (!schemas.contains(schema_))
        return fail(Backup_Failure::Other_Database,
                    QStringLiteral("the file holds a backup of ")
                        + (schemas.isEmpty() ? QStringLiteral("no database") : schemas.join(QStringLiteral(", "))));
    delete work_;
    work_ = new QTemporaryDir;
    if (!work_->isValid())
        return fail(Backup_Failure::Failed, QStringLiteral("no temporary folder: ") + work_->errorString());
    // Reading the whole archive finds a damaged or cut-off file before
    // anything on the server is touched.
    const QString script = work_->filePath(QStringLiteral("restore.sql"));
    const Tool_Result r = runTool(tool, {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                         QStringLiteral("--no-security-labels"), QStringLiteral("--no-publications"),
                                         QStringLiteral("--no-subscriptions"), QStringLiteral("--schema=") + schema_,
                                         QStringLiteral("--file=") + script, absolute(file_)});
    if (!r.ok)
        return fail(Backup_Failure::Not_Backup, r.errors);
    script_ = script;
    return {};
}

namespace {
QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The session of the replacement may use more memory than an ordinary
// one, and parallel workers: after the data, its time goes on building
// the indexes (sorted in memory by the session and up to four workers) and
// on checking the foreign keys (joined in memory). What it may change stays
// the same.
const QString Replace_Settings = QStringLiteral(
    " -c maintenance_work_mem=256MB -c max_parallel_maintenance_workers=4 -c work_mem=64MB");

// psql with the options every step of a restore shares: no start-up file,
// stop at the first error, one transaction.
QStringList psqlSteps(const QStringList &commands)
{
    QStringList args{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("--no-password"), QStringLiteral("-v"),
                     QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction")};
    for (const QString &c : commands)
        args << QStringLiteral("-c") << c;
    return args;
}
} // namespace

Backup_Outcome Schema_Restore::Apply()
{
    if (script_.isEmpty())
        return fail(Backup_Failure::Failed, QStringLiteral("the backup file was not read"));
    Restore_Login login;
    if (!Read_Restore_Login(&login))
        return fail(Backup_Failure::No_Restore_Login, Program_Path(QStringLiteral("Restore.Inf")));
    const QString psql = Pg_Tool(QStringLiteral("psql"));
    const QString wait = QString::number(Backup_Wait_Seconds * 1000);
    const QString options = QStringLiteral("-c lock_timeout=") + wait + QStringLiteral(" -c client_min_messages=warning");
    const QString name = Sql_Text(schema_);
    const QString role = quotedName(login.role);
    const QString database = quotedName(Server_Address().database);

    // 1. The program's login lends the schema to the restore login.
    Tool_Result r = runTool(psql,
                            psqlSteps({QStringLiteral("SET statement_timeout = ") + wait,
                                       QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + schema_,
                                       QStringLiteral("GRANT CREATE ON DATABASE ") + database + QStringLiteral(" TO ") + role,
                                       QStringLiteral("ALTER SCHEMA ") + schema_ + QStringLiteral(" OWNER TO ") + role}),
                            options);
    if (!r.ok)
        return fail(isLockWait(r.errors) ? Backup_Failure::In_Use : Backup_Failure::No_Restore_Login, r.errors);

    // 2. The restore login replaces the schema. Objects of other schemas
    // (views, foreign keys) that the drop would take with it: the restore
    // would not bring them back, so it stops instead. What the archive made
    // is checked before the transaction ends.
    const QString guard = QStringLiteral(
        "DO $$ DECLARE bad text; BEGIN "
        "SELECT string_agg(DISTINCT o.what, ', ') INTO bad FROM ("
        " SELECT vn.nspname || '.' || v.relname AS what FROM pg_depend d"
        " JOIN pg_rewrite r ON d.classid = 'pg_rewrite'::regclass AND r.oid = d.objid"
        " JOIN pg_class v ON v.oid = r.ev_class JOIN pg_namespace vn ON vn.oid = v.relnamespace"
        " JOIN pg_class t ON d.refclassid = 'pg_class'::regclass AND t.oid = d.refobjid"
        " JOIN pg_namespace tn ON tn.oid = t.relnamespace"
        " WHERE tn.nspname = %1 AND vn.nspname <> %1 AND vn.nspname NOT LIKE 'pg\\_temp\\_%'"
        " UNION ALL"
        " SELECT cn.nspname || '.' || c.relname || '.' || k.conname FROM pg_constraint k"
        " JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace cn ON cn.oid = c.relnamespace"
        " JOIN pg_class t ON t.oid = k.confrelid JOIN pg_namespace tn ON tn.oid = t.relnamespace"
        " WHERE k.contype = 'f' AND tn.nspname = %1 AND cn.nspname <> %1) o; "
        "IF bad IS NOT NULL THEN RAISE EXCEPTION 'objects of other databases depend on this one: %', bad; END IF; "
        "END $$")
                              .arg(name);
    const QString made = QStringLiteral(
        "DO $$ DECLARE me oid := (SELECT oid FROM pg_roles WHERE rolname = current_user); bad text; BEGIN "
        "SELECT string_agg(o.what, ', ') INTO bad FROM ("
        " SELECT 'schema ' || nspname AS what FROM pg_namespace WHERE nspowner = me AND nspname <> %1"
        " UNION ALL SELECT 'relation ' || n.nspname || '.' || c.relname FROM pg_class c"
        "  JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relowner = me AND n.nspname <> %1"
        "  AND n.nspname NOT LIKE 'pg\\_temp\\_%' AND n.nspname NOT LIKE 'pg\\_toast%'"
        " UNION ALL SELECT 'function ' || n.nspname || '.' || p.proname FROM pg_proc p"
        "  JOIN pg_namespace n ON n.oid = p.pronamespace WHERE p.proowner = me AND n.nspname <> %1"
        "  AND n.nspname NOT LIKE 'pg\\_temp\\_%'"
        " UNION ALL SELECT 'trigger ' || t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid"
        "  JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = %1 AND NOT t.tgisinternal"
        " UNION ALL SELECT 'rule ' || w.rulename FROM pg_rewrite w JOIN pg_class c ON c.oid = w.ev_class"
        "  JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = %1 AND w.rulename <> '_RETURN'"
        " UNION ALL SELECT 'policy ' || y.polname FROM pg_policy y JOIN pg_class c ON c.oid = y.polrelid"
        "  JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = %1) o; "
        "IF bad IS NOT NULL THEN RAISE EXCEPTION 'the backup holds what no backup of this program holds: %', bad; END IF; "
        "END $$")
                             .arg(name);
    QStringList steps = psqlSteps({QStringLiteral("SET statement_timeout = ") + wait, guard,
                                   QStringLiteral("DROP SCHEMA IF EXISTS ") + schema_ + QStringLiteral(" CASCADE"),
                                   QStringLiteral("CREATE SCHEMA ") + schema_});
    steps << QStringLiteral("-f") << script_ << QStringLiteral("-c") << made;
    const Tool_Result restored = runTool(psql, steps, options + Replace_Settings, false, {login.role, login.password});

    // 3. Everything comes back to the program's login, whatever step 2 did.
    r = runTool(psql,
                psqlSteps({QStringLiteral("REASSIGN OWNED BY ") + role + QStringLiteral(" TO CURRENT_USER"),
                           QStringLiteral("REVOKE CREATE ON DATABASE ") + database + QStringLiteral(" FROM ") + role}),
                options);
    if (!restored.ok)
        return fail(isLockWait(restored.errors) ? Backup_Failure::In_Use : Backup_Failure::Failed, restored.errors);
    if (!r.ok)
        return fail(Backup_Failure::Failed, r.errors);
    return {};
}

// --- reporting ----------------------------------------------------------------------------
namespace {
struct Failure_Text
{
    Backup_Failure failure;
    const char *head;     // for the log and the error line
    const char *message;  // for the operator
    bool withDetail;      // the detail goes under the message
};
const Failure_Text Failure_Texts[] = {
    {Backup_Failure::Bad_Name, "Not a database name", "نام بانك اطلاعاتي معتبر نيست", true},
    {Backup_Failure::Folder_Missing, "The folder does not exist", "پوشه مقصد وجود ندارد", true},
    {Backup_Failure::Folder_Locked, "The file cannot be written", "در پوشه مقصد نمي توان فايل نوشت", true},
    {Backup_Failure::File_Missing, "The backup file cannot be read", "فايل پشتيبان پيدا نشد", true},
    {Backup_Failure::Not_Backup, "Not a backup file, or a damaged one", "اين فايل، فايل پشتيبان سالم نيست", false},
    {Backup_Failure::Other_Database, "A backup of another database", "اين فايل، پشتيبان بانك اطلاعاتي ديگري است", false},
    {Backup_Failure::In_Use, "The database is in use by another session",
     "بانك اطلاعاتي در ايستگاه ديگري در حال استفاده است، لطفا بعدا دوباره سعي كنيد", false},
    {Backup_Failure::Tool_Missing, "The PostgreSQL client tools are not installed",
     "ابزار پشتيبانگيري PostgreSQL نصب نشده است", true},
    {Backup_Failure::Safety_Failed, "The safety backup failed, nothing was restored",
     "پشتيبان ايمني پيش از بازيابي گرفته نشد، بازيابي انجام نشد", true},
    {Backup_Failure::No_Restore_Login, "The restore login is not set up",
     "كاربر بازيابي اين نصب تعريف نشده است، بازيابي انجام نشد", true},
};
} // namespace

void Backup_Report(QWidget *owner, const Backup_Outcome &o, const QString &routine)
{
    if (o.ok())
        return;
    if (o.failure == Backup_Failure::No_Database) {
        // The handler's own message for a database that is not there.
        Mdl_Error(owner, ERR_DB_INTEGRITY, QStringLiteral("Could not find file: database ") + o.detail, routine);
        return;
    }
    for (const Failure_Text &t : Failure_Texts) {
        if (t.failure != o.failure)
            continue;
        Err_Number = ERR_E_FAIL;
        Err_Description = QString::fromUtf8(t.head) + QStringLiteral(": ") + o.detail;
        Mdl_Log(owner, Err_Number, Err_Description, routine);
        QString message = QString::fromUtf8(t.message);
        if (t.withDetail)
            message += QStringLiteral("\r\n") + o.detail;
        Mdl_MsgBox(message, 1, owner ? QVariant(owner->windowTitle()) : QVariant());
        return;
    }
    Mdl_Error(owner, ERR_DB_COMMAND, o.detail, routine);
}

// --- names ------------------------------------------------------------------------------------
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
    // earlier safety backup is never written over.
    const QString stem = Safety_Backup_Folder(dbName) + QLatin1Char('/') + dbName + QLatin1Char('_')
                         + at.toString(QStringLiteral("yyyy-MM-dd~HH~mm~ss"));
    QString file = stem + QStringLiteral("_Restor_Back.Back");
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral("_Restor_Back.Back");
    return file;
}

// --- the routines --------------------------------------------------------------------------------
static QString askFile(QWidget *owner, const QString &title, const QString &dbName, bool save)
{
    Mdl_Keyboard(2);
    const QString file = Mdl_File_Dialog(owner, title, Backup_Default_Name(dbName) + QStringLiteral(".BAK"),
                                         Backup_Filter, save);
    Mdl_Keyboard(1);
    return file;
}

bool Mdl_BackUp(const QString &dbName, QWidget *owner)
{
    if (!Mdl_User_Form_Access(QStringLiteral("MD_Back_Data"), true))
        return false;
    const QString chosen = askFile(owner, Title_Backup, dbName, true);
    if (chosen.isEmpty())
        return false;
    const QString file = Backup_With_Extension(chosen);
    // The dialog asked about the name it was given; the name with the
    // extension added is asked about here.
    if (file != chosen && QFileInfo::exists(file)
        && Mdl_MsgBox(QStringLiteral("اين فايل وجود دارد، آيا مايل به جايگزيني آن هستيد؟") + QStringLiteral("\r\n") + file, 2,
                      Title_Backup)
               != 6)
        return false;
    Backup_Outcome o;
    {
        Busy_Pointer busy;
        o = Backup_Database(dbName, file);
    }
    if (!o.ok())
        Backup_Report(owner, o, QStringLiteral("Mdl_BackUp"));
    else
        Mdl_MsgBox(QStringLiteral("پشتيبانگيري با موفقيت به اتمام رسيد") + QStringLiteral("\r\n") + file, 0,
                   QStringLiteral("پايان پشتيبانگيري"));
    return true;
}

// Opens the restore window after the login, the right and the question.
// True when the window was opened.
static bool openRestore(const QString &dbName, const QString &file, DbConn &conn, QWidget *mainWindow, bool atStart)
{
    if (ID_U_Active == 0 && !IS_Super) {
        const auto &login = Startup_Current_Steps().Login;
        if (!login || !login() || Program_Ending || ID_U_Active == 0)
            return false;
    }
    if (!Mdl_User_Form_Access(QStringLiteral("MD_Restore_Data"), true))
        return false;
    if (Mdl_MsgBox(QStringLiteral("با اين عمل اطلاعات جديد شما پاك خواهد شد آيا مايل به ادامه هستيد؟"), 5, Title_Restore) != 6)
        return false;
    auto *w = new frmRestore;
    {
        Busy_Pointer busy;
        if (!atStart && mainWindow)
            mainWindow->hide();
        Restore_DB = dbName;
        Restore_File = file;
        closeConnection(conn);
        closeConnection(ConH);
        closeConnection(Con);
        IS_Restore = true;
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!w->Load()) {
            delete w;
            return true; // the program is ending
        }
    }
    if (atStart)
        Show_Modal(w);
    else
        w->show();
    return true;
}

bool Mdl_Restore(const QString &dbName, QWidget *owner)
{
    if (!Mdl_User_Form_Access(QStringLiteral("MD_Restore_Data"), true))
        return false;
    const QString file = askFile(owner, Title_Restore, dbName, false);
    if (file.isEmpty())
        return false;
    openRestore(dbName, file, Con_H, owner ? owner->window() : findMainWindow(), false);
    return true;
}

bool Mdl_Restore_Run(const QString &dbName, const QString &file, DbConn &conn)
{
    openRestore(dbName, file, conn, findMainWindow(), Restore_Start);
    return false;
}

void Mdl_Restore_Start()
{
    if (!openRestore(Restore_DB.trimmed(), Restore_File, Con_H, nullptr, true) && !Program_Ending)
        Mdl_End_Program(0);
}

void Mdl_Restore_Dropped_File(QWidget *mainWindow, const QString &path)
{
    if (path.right(4).toUpper() != QLatin1String(".BAK"))
        return;
    openRestore(DB_Name_H, path.trimmed(), Con_H, mainWindow ? mainWindow->window() : findMainWindow(), false);
}

void Mdl_Restore_Drop(QWidget *mainWindow, const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return;
    const QUrl first = data->urls().constFirst();
    if (first.isLocalFile())
        Mdl_Restore_Dropped_File(mainWindow, first.toLocalFile());
}

// --- HiTimer ------------------------------------------------------------------------------------------
static qint64 counterNow()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.nsecsElapsed() + 1; // never 0: 0 marks a stopped watch
}

HiTimer::HiTimer()
{
    StartTimer(false);
}

void HiTimer::StartTimer(bool ResetTotalTime)
{
    start_ = counterNow();
    if (ResetTotalTime)
        total_ = 0;
}

double HiTimer::StopTimer()
{
    const double seconds = ElapsedTime();
    if (start_ != 0)
        total_ += stop_ - start_;
    start_ = 0;
    return seconds;
}

double HiTimer::ElapsedTime()
{
    if (start_ == 0)
        return 0;
    stop_ = counterNow();
    return double(stop_ - start_) / double(frequency_);
}

double HiTimer::TotalTime() const
{
    if (start_ != 0)
        return double(total_ + stop_ - start_) / double(frequency_);
    return double(total_) / double(frequency_);
}

QString HiTimer::FormatTime(const QString &msg, double &seconds, int decDigits)
{
    if (seconds < 0)
        seconds = ElapsedTime();
    const double scale = std::pow(10.0, decDigits);
    const double rounded = std::nearbyint(seconds * scale) / scale;
    QString text = QLocale::system().toString(rounded, 'f', std::max(0, decDigits));
    const QChar point = QLocale::system().decimalPoint().isEmpty() ? QLatin1Char('.')
                                                                   : QLocale::system().decimalPoint().at(0);
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    QString out = msg;
    out.replace(QStringLiteral("###"), text);
    return out;
}

double HiTimer::Precision() const
{
    return 1.0 / double(frequency_);
}
