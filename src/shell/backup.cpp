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
#include "core/upgrade.h"
#include "core/version.h"
#include "core/workstation.h"
#include "ui/keys.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QLockFile>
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
#include <libpq-fe.h>
#include <filesystem>
#include <system_error>
#include <algorithm>

namespace {

const QString Title_Backup = QStringLiteral("پشتيبانگيري از اطلاعات");
const QString Title_Restore = QStringLiteral("بازيابي اطلاعات");
const QString Backup_Filter = QStringLiteral("BackUp File (*.BAK *.bak)");
// The tables whose rows are derived from the emptyings (each box's figures,
// the financial sums, the boxes an update noted for its statement's end):
// a backup leaves their rows out and a restore works them out again with
// the table's fill routine, where it has one. The figures' fill works out
// the sums in the same pass over the emptyings.
const struct
{
    QString table;
    QString fill;
} Derived_Tables[] = {
    {QStringLiteral("s_takhlie_box"), QStringLiteral("s_takhlie_fill")},
    {QStringLiteral("s_takhlie_sum"), QString()},
    {QStringLiteral("s_takhlie_due"), QString()},
};

bool Is_Derived_Table(const QString &table)
{
    return std::any_of(std::begin(Derived_Tables), std::end(Derived_Tables), [&](const auto &d) { return d.table == table; });
}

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
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--schema=") + schema, QStringLiteral("--strict-names"),
                     QStringLiteral("--no-password")};
    // the derived tables are worked out from the emptyings again on restore
    for (const auto &d : Derived_Tables)
        args << QStringLiteral("--exclude-table-data=") + schema + QStringLiteral(".") + d.table;
    args << QStringLiteral("--lock-wait-timeout=") + QString::number(Backup_Wait_Seconds * 1000)
         << QStringLiteral("--file=") + part.fileName();
    const Tool_Result r = runTool(tool, args);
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

namespace {

const QString Restore_Mark = QStringLiteral("Restore.lock");

// One name of a COPY line as pg_dump writes it: plain, or in double quotes.
bool readName(const QString &text, int *pos, QString *name)
{
    int i = *pos;
    name->clear();
    if (i < text.size() && text[i] == QLatin1Char('"')) {
        for (++i; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    *name += QLatin1Char('"');
                    ++i;
                    continue;
                }
                *pos = i + 1;
                return !name->isEmpty();
            }
            *name += text[i];
        }
        return false;
    }
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_') || text[i] == QLatin1Char('$')))
        *name += text[i++];
    *pos = i;
    return !name->isEmpty();
}

bool expect(const QString &text, int *pos, const QString &what)
{
    if (!text.mid(*pos).startsWith(what))
        return false;
    *pos += what.size();
    return true;
}

// "COPY schema.table (a, b) FROM stdin;"
bool readCopyLine(const QString &line, QString *schema, QString *table, QStringList *columns)
{
    int i = 0;
    if (!expect(line, &i, QStringLiteral("COPY ")) || !readName(line, &i, schema) || !expect(line, &i, QStringLiteral("."))
        || !readName(line, &i, table))
        return false;
    columns->clear();
    if (expect(line, &i, QStringLiteral(" ("))) {
        QString c;
        do {
            if (!readName(line, &i, &c))
                return false;
            *columns << c;
        } while (expect(line, &i, QStringLiteral(", ")));
        if (!expect(line, &i, QStringLiteral(")")))
            return false;
    }
    return line.mid(i) == QLatin1String(" FROM stdin;");
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

Backup_Outcome Schema_Restore::Prepare()
{
    rows_.clear();
    tables_.clear();
    sequences_.clear();
    dateUp_.clear();
    hasVersion_ = false;
    if (schema_.isEmpty())
        return fail(Backup_Failure::Bad_Name, file_);
    const QString tool = Pg_Tool(QStringLiteral("pg_restore"));
    if (tool.isEmpty())
        return fail(Backup_Failure::Tool_Missing, QStringLiteral("pg_restore"));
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
    // Only the rows: reading the whole archive also finds a damaged or
    // cut-off file before anything on the server is touched.
    const QString rows = work_->filePath(QStringLiteral("rows.sql"));
    const Tool_Result r = runTool(tool, {QStringLiteral("--data-only"), QStringLiteral("--schema=") + schema_,
                                         QStringLiteral("--file=") + rows, absolute(file_)});
    if (!r.ok)
        return fail(Backup_Failure::Not_Backup, r.errors);

    // The rows file is read, never run: each table's rows are located, the
    // sequence positions noted, and anything else but settings and comments
    // refuses the file.
    QFile f(rows);
    if (!f.open(QIODevice::ReadOnly))
        return fail(Backup_Failure::Failed, rows + QStringLiteral(": ") + f.errorString());
    static const QRegularExpression setval(QStringLiteral("^SELECT pg_catalog\\.setval\\('([^']+)', (\\d+), (true|false)\\);$"));
    static const QRegularExpression dateForm(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    Table_Rows *open = nullptr;
    bool firstVersionRow = false;
    int dateColumn = -1;
    qint64 lineNo = 0;
    while (!f.atEnd()) {
        const qint64 at = f.pos();
        QByteArray raw = f.readLine();
        ++lineNo;
        if (open) {
            if (raw == "\\.\n" || raw == "\\.") {
                open->length = at - open->offset;
                open = nullptr;
            } else if (firstVersionRow) {
                firstVersionRow = false;
                if (raw.endsWith('\n'))
                    raw.chop(1);
                const QString v = dateColumn >= 0 ? QString::fromUtf8(raw).split(QLatin1Char('\t')).value(dateColumn) : QString();
                if (dateForm.match(v).hasMatch())
                    dateUp_ = v;
            }
            continue;
        }
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")) || line.startsWith(QLatin1String("SET "))
            || line.startsWith(QLatin1String("SELECT pg_catalog.set_config(")) || line.startsWith(QLatin1String("\\restrict "))
            || line.startsWith(QLatin1String("\\unrestrict ")))
            continue;
        QString schema, table;
        QStringList columns;
        if (readCopyLine(line, &schema, &table, &columns) && schema == schema_) {
            tables_.push_back({table, columns, f.pos(), 0});
            open = &tables_.back();
            if (table == QLatin1String("version")) {
                hasVersion_ = true;
                firstVersionRow = true;
                dateColumn = columns.indexOf(QStringLiteral("date_up"));
            }
            continue;
        }
        const QRegularExpressionMatch m = setval.match(line);
        if (m.hasMatch() && m.captured(1).startsWith(schema_ + QLatin1Char('.'))) {
            sequences_.emplace_back(m.captured(1).mid(schema_.size() + 1), m.captured(2) + QLatin1Char(',') + m.captured(3));
            continue;
        }
        return fail(Backup_Failure::Not_Backup, QStringLiteral("line %1 of the rows: %2").arg(lineNo).arg(line.left(200)));
    }
    if (open)
        return fail(Backup_Failure::Not_Backup, QStringLiteral("the rows of %1 do not end").arg(open->table));
    rows_ = rows;
    return {};
}

namespace {

// The session of the replacement may use more memory than an ordinary
// one, and parallel workers: after the data, its time goes on building
// the indexes (sorted in memory by the session and up to four workers) and
// on checking the foreign keys (joined in memory).
const char *const Replace_Settings[] = {
    "SET LOCAL maintenance_work_mem = '256MB'", "SET LOCAL max_parallel_maintenance_workers = 4",
    "SET LOCAL work_mem = '64MB'", "SET LOCAL client_min_messages = warning"};

// One session of the program's login on the server, for one restore.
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
        if (PQstatus(conn_) != CONNECTION_OK)
            error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    }
    ~Restore_Session()
    {
        if (conn_) {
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
        std::vector<QByteArray> bytes;
        std::vector<const char *> params;
        for (const QString &v : values)
            bytes.push_back(v.toUtf8());
        for (const QByteArray &b : bytes)
            params.push_back(b.constData());
        PGresult *r = values.isEmpty() ? PQexec(conn_, text.constData())
                                       : PQexecParams(conn_, text.constData(), int(params.size()), nullptr,
                                                      params.data(), nullptr, nullptr, 0);
        const bool good = checked(r);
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
        if (run(QStringLiteral("ROLLBACK TO SAVEPOINT step")) && run(QStringLiteral("RELEASE SAVEPOINT step"))) {
            error_ = e;
            state_ = s;
        }
        return false;
    }
    // COPY of the bytes [offset, offset + length) of a file into a table.
    bool copy(const QString &sql, QFile &file, qint64 offset, qint64 length)
    {
        PGresult *r = PQexec(conn_, sql.toUtf8().constData());
        const bool started = PQresultStatus(r) == PGRES_COPY_IN;
        if (!started)
            checked(r);
        PQclear(r);
        if (!started)
            return false;
        QString failure;
        if (!file.seek(offset))
            failure = file.errorString();
        QByteArray buf;
        for (qint64 left = length; failure.isEmpty() && left > 0;) {
            buf = file.read(std::min<qint64>(left, 1 << 20));
            if (buf.isEmpty()) {
                failure = QStringLiteral("the rows file ends early");
                break;
            }
            left -= buf.size();
            if (PQputCopyData(conn_, buf.constData(), int(buf.size())) != 1)
                failure = QString::fromUtf8(PQerrorMessage(conn_));
        }
        PQputCopyEnd(conn_, failure.isEmpty() ? nullptr : "the rows could not be read");
        bool good = true;
        while (PGresult *e = PQgetResult(conn_)) {
            if (good && !checked(e))
                good = false;
            PQclear(e);
        }
        if (!failure.isEmpty() && good) {
            error_ = failure;
            good = false;
        }
        return good;
    }

private:
    bool checked(PGresult *r)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK)
            return true;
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

// The statements that make a database of the program, after its base
// script: the edition at the upgrade date of its version row (none: before
// the first start), the main database as this program leaves it.
std::vector<Upgrade::Statement> programStatements(bool edition, bool hasVersion, const QString &dateUp)
{
    using namespace Upgrade;
    std::vector<Statement> out;
    auto add = [&](const QStringList &list, Target t) {
        for (const QString &sql : list)
            out.push_back({t, Kind::Sql, sql, true, {}});
    };
    if (edition) {
        if (hasVersion) {
            add(Version_Table_Statements(), Target::Edition);
            if (!dateUp.isEmpty()) {
                const std::vector<Statement> steps = Schema_Statements(Target::Edition, dateUp);
                out.insert(out.end(), steps.begin(), steps.end());
            }
        }
        return out;
    }
    add(Version_Main_Statements() + Chart_Column_Statements() + User_Opr_Statements() + Sysclient_Statements(), Target::Main);
    const std::vector<Statement> steps = Schema_Statements(Target::Main);
    out.insert(out.end(), steps.begin(), steps.end());
    return out;
}

} // namespace

Backup_Outcome Schema_Restore::Apply(const std::function<Backup_Outcome()> &before)
{
    if (rows_.isEmpty())
        return fail(Backup_Failure::Failed, QStringLiteral("the backup file was not read"));
    Restore_Login login;
    if (!Read_Restore_Login(&login))
        return fail(Backup_Failure::No_Restore_Login, Program_Path(QStringLiteral("Restore.Inf")));
    const bool edition = schema_ == Backup_Schema_Name(DB_Name_H);
    if (!edition && schema_ != Backup_Schema_Name(DB_Name))
        return fail(Backup_Failure::Other_Database, QStringLiteral("the program does not make the database ") + schema_);
    QString base;
    {
        const QString path = QDir(Con_Path).filePath(schema_ + QStringLiteral(".sql"));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(Backup_Failure::Failed, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
        base = QString::fromUtf8(f.readAll());
    }
    QFile rows(rows_);
    if (!rows.open(QIODevice::ReadOnly))
        return fail(Backup_Failure::Failed, rows_ + QStringLiteral(": ") + rows.errorString());

    // The mark of a restore running on this computer: one left behind by a
    // program that ended tells the next start.
    QLockFile mark(Program_Path(Restore_Mark));
    mark.setStaleLockTime(0);
    if (!mark.tryLock(0))
        return fail(mark.error() == QLockFile::LockFailedError ? Backup_Failure::Busy : Backup_Failure::Failed,
                    Program_Path(Restore_Mark));
    Restore_Session s;
    if (!s.ok())
        return fail(Backup_Failure::Failed, s.error());
    auto failed = [&s]() {
        const QString st = s.state();
        const bool wait = st == QLatin1String("55P03") || st == QLatin1String("57014");
        return fail(wait ? Backup_Failure::In_Use : Backup_Failure::Failed, s.error());
    };
    const QString name = Sql_Text(schema_);
    const QString role = quotedName(login.role);
    const QString database = quotedName(Server_Address().database);
    QString got;
    if (!s.run(QStringLiteral("BEGIN")) || !s.run(QStringLiteral("SET LOCAL lock_timeout = ") + QString::number(Backup_Wait_Seconds * 1000)))
        return failed();
    for (const char *setting : Replace_Settings)
        if (!s.run(QString::fromLatin1(setting)))
            return failed();
    // One restore of a database at a time, held until this one commits or ends.
    if (!s.run(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext($1))"), {QStringLiteral("charitybox restore:") + schema_}, &got))
        return failed();
    if (got != QLatin1String("t"))
        return fail(Backup_Failure::Busy, schema_);
    if (before) {
        const Backup_Outcome b = before();
        if (!b.ok())
            return b;
    }

    // Objects of other schemas (views, foreign keys) that the drop would
    // take with it: the restore would not bring them back, so it stops.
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
    if (!s.run(guard) || !s.run(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema_ + QStringLiteral(" CASCADE")))
        return failed();

    // The program makes the empty database under the restore login.
    if (!s.run(QStringLiteral("GRANT CREATE ON DATABASE ") + database + QStringLiteral(" TO ") + role)
        || !s.run(QStringLiteral("SET LOCAL ROLE ") + role))
        return fail(Backup_Failure::No_Restore_Login, s.error());
    if (!s.run(QStringLiteral("CREATE SCHEMA ") + schema_)
        || !s.run(QStringLiteral("SET LOCAL search_path TO ") + schema_ + QStringLiteral(", public")) || !s.run(base))
        return failed();
    for (const Upgrade::Statement &st : programStatements(edition, hasVersion_, dateUp_)) {
        QString sql = st.sql;
        if (st.kind == Upgrade::Kind::Script && !Upgrade::Stored_Script(st.sql, &sql))
            return fail(Backup_Failure::Failed, QStringLiteral("File not found: ") + Program_Path(QStringLiteral("Data/") + st.sql));
        if (!s.attempt(sql) && st.report)
            return fail(Backup_Failure::Failed, QStringLiteral("the program's database could not be made: ") + s.error());
    }
    if (Restore_Stage_Hook)
        Restore_Stage_Hook("made");

    // Every table and column of the file must be one the program made.
    std::vector<QStringList> made;
    if (!s.rows(QStringLiteral("SELECT c.relname, string_agg(a.attname, ',') FROM pg_class c "
                               "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                               "AND a.attgenerated = '' WHERE c.relnamespace = %1::regnamespace AND c.relkind IN ('r', 'p') "
                               "GROUP BY c.relname")
                    .arg(name),
                &made))
        return failed();
    QHash<QString, QStringList> known;
    for (const QStringList &r : made)
        known.insert(r[0], r[1].split(QLatin1Char(',')));
    QStringList unknown;
    for (const Table_Rows &t : tables_) {
        if (!known.contains(t.table)) {
            unknown << t.table;
            continue;
        }
        for (const QString &c : t.columns)
            if (!known[t.table].contains(c))
                unknown << t.table + QLatin1Char('.') + c;
    }
    if (!unknown.isEmpty())
        return fail(Backup_Failure::Unknown_Content, unknown.join(QStringLiteral(", ")));

    // The rows replace the program's first rows. Keys, indexes and user
    // triggers are put aside while they go in and made again afterwards,
    // each as the program defined it.
    std::vector<QStringList> keys, indexes, triggers;
    if (!s.rows(QStringLiteral("SELECT k.conrelid::regclass, quote_ident(k.conname), pg_get_constraintdef(k.oid), k.contype "
                               "FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid "
                               "WHERE c.relnamespace = %1::regnamespace AND k.contype IN ('p', 'u', 'f', 'x') "
                               "ORDER BY k.contype = 'f' DESC, k.oid")
                    .arg(name),
                &keys)
        || !s.rows(QStringLiteral("SELECT i.indexrelid::regclass, pg_get_indexdef(i.indexrelid) FROM pg_index i "
                                  "JOIN pg_class c ON c.oid = i.indexrelid WHERE c.relnamespace = %1::regnamespace "
                                  "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid "
                                  "AND k.contype IN ('p', 'u', 'x')) ORDER BY i.indexrelid")
                       .arg(name),
                   &indexes)
        || !s.rows(QStringLiteral("SELECT DISTINCT t.tgrelid::regclass FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                  "WHERE c.relnamespace = %1::regnamespace AND NOT t.tgisinternal")
                       .arg(name),
                   &triggers))
        return failed();
    QStringList all;
    for (const QStringList &r : made)
        all << schema_ + QLatin1Char('.') + quotedName(r[0]);
    if (!all.isEmpty() && !s.run(QStringLiteral("TRUNCATE ") + all.join(QStringLiteral(", "))))
        return failed();
    for (const QStringList &k : keys)
        if (!s.run(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(k[0], k[1])))
            return failed();
    for (const QStringList &i : indexes)
        if (!s.run(QStringLiteral("DROP INDEX ") + i[0]))
            return failed();
    for (const QStringList &t : triggers)
        if (!s.run(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(t[0])))
            return failed();
    for (const Table_Rows &t : tables_) {
        if (Is_Derived_Table(t.table))
            continue;
        QStringList columns;
        for (const QString &c : t.columns)
            columns << quotedName(c);
        const QString sql = QStringLiteral("COPY %1.%2 (%3) FROM STDIN").arg(schema_, quotedName(t.table), columns.join(QStringLiteral(", ")));
        if (!s.copy(sql, rows, t.offset, t.length))
            return failed();
    }
    // The sequences continue where the file's did, and never below a key in use.
    for (const auto &[sequence, position] : sequences_) {
        const QStringList p = position.split(QLatin1Char(','));
        if (!s.run(QStringLiteral("SELECT setval(c.oid, $2::bigint, $3::boolean) FROM pg_class c "
                                  "WHERE c.relnamespace = %1::regnamespace AND c.relkind = 'S' AND c.relname = $1")
                       .arg(name),
                   {sequence, p.value(0), p.value(1)}))
            return failed();
    }
    const QString keepAhead = QStringLiteral(
        "DO $$ DECLARE r record; m bigint; v bigint; called boolean; BEGIN "
        "FOR r IN SELECT c.oid::regclass AS tbl, a.attname AS col, pg_get_serial_sequence(c.oid::regclass::text, a.attname) AS seq "
        " FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        " WHERE c.relnamespace = %1::regnamespace AND c.relkind = 'r' "
        " AND pg_get_serial_sequence(c.oid::regclass::text, a.attname) IS NOT NULL LOOP "
        " EXECUTE format('SELECT max(%I) FROM %s', r.col, r.tbl) INTO m; "
        " EXECUTE format('SELECT last_value, is_called FROM %s', r.seq) INTO v, called; "
        " IF m IS NOT NULL AND (m > v OR (m = v AND NOT called)) THEN PERFORM setval(r.seq, m, true); END IF; "
        "END LOOP; END $$")
                                  .arg(name);
    if (!s.run(keepAhead))
        return failed();
    // As a restore of the program's own makes them: keys, indexes, then references.
    for (const bool references : {false, true}) {
        for (const QStringList &k : keys)
            if ((k[3] == QLatin1String("f")) == references
                && !s.run(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(k[0], k[1], k[2])))
                return failed();
        if (!references)
            for (const QStringList &i : indexes)
                if (!s.run(i[1]))
                    return failed();
    }
    for (const QStringList &t : triggers)
        if (!s.run(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(t[0])))
            return failed();
    for (const auto &d : Derived_Tables)
        if (!d.fill.isEmpty()
            && !s.run(QStringLiteral("DO $$ BEGIN IF to_regprocedure(format('%I.%I()', %1, %2)) IS NOT NULL "
                                     "AND to_regclass(format('%I.%I', %1, %3)) IS NOT NULL THEN PERFORM %4.%5(); "
                                     "END IF; END $$")
                          .arg(name, Sql_Text(d.fill), Sql_Text(d.table), schema_, d.fill)))
            return failed();
    if (Restore_Stage_Hook)
        Restore_Stage_Hook("loaded");

    // Everything comes back to the program's login.
    if (!s.run(QStringLiteral("RESET ROLE")) || !s.run(QStringLiteral("REASSIGN OWNED BY ") + role + QStringLiteral(" TO CURRENT_USER"))
        || !s.run(QStringLiteral("REVOKE CREATE ON DATABASE ") + database + QStringLiteral(" FROM ") + role)
        || !s.run(QStringLiteral("COMMIT")))
        return failed();
    return {};
}

void Restore_Left_Over()
{
    const QString path = Program_Path(Restore_Mark);
    if (QFileInfo::exists(path)) {
        QLockFile mark(path);
        mark.setStaleLockTime(0);
        // Taken only when the program that held it has ended.
        if (mark.tryLock(0)) {
            mark.unlock();
            Mdl_Log(nullptr, ERR_E_FAIL, QStringLiteral("A restore ended with its program: nothing was restored"),
                    QStringLiteral("Restore_Left_Over"));
            Mdl_MsgBox(QStringLiteral("بازيابي اطلاعات نيمه كاره ماند و انجام نشد؛ اطلاعات همان است كه پيش از بازيابي بود"), 1,
                       QStringLiteral("بازيابي اطلاعات"));
        }
    }
    Restore_Login login;
    if (!Con.isOpen() || !Read_Restore_Login(&login))
        return;
    const QVariant left = MDL_Find_Data(
        Con, QStringLiteral("SELECT 1 FROM pg_roles r WHERE r.rolname = ? AND (has_database_privilege(r.oid, current_database(), 'CREATE') "
                            "OR EXISTS (SELECT 1 FROM pg_namespace WHERE nspowner = r.oid) "
                            "OR EXISTS (SELECT 1 FROM pg_class WHERE relowner = r.oid))"),
        {login.role});
    if (Is_Empty(left))
        return;
    const QString role = quotedName(login.role);
    MDL_Command_Recordset(Con, QStringLiteral("REASSIGN OWNED BY ") + role + QStringLiteral(" TO CURRENT_USER"), true);
    MDL_Command_Recordset(Con, QStringLiteral("REVOKE CREATE ON DATABASE ") + quotedName(Server_Address().database)
                                   + QStringLiteral(" FROM ") + role, true);
    Mdl_Log(nullptr, ERR_E_FAIL, QStringLiteral("The restore login held the database: given back to the program's login"),
            QStringLiteral("Restore_Left_Over"));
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
    {Backup_Failure::Busy, "Another restore of this database is running",
     "بازيابي ديگري از اين بانك اطلاعاتي در حال انجام است، لطفا پس از پايان آن دوباره سعي كنيد", false},
    {Backup_Failure::Unknown_Content, "The backup holds tables or columns this program does not have",
     "اين فايل جدول يا ستوني دارد كه اين نسخه نرم افزار نمي شناسد، بازيابي انجام نشد", true},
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
