// Reading a backup file for a restore: the rows of its tables and their
// columns' definitions, read as text and never run.
#include "shell/backup.h"
#include "shell/backup_internal.h"
#include <QFile>
#include <algorithm>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Backup_Internal;

Schema_Restore::Schema_Restore(const QString &dbName, const QString &file)
    : schema_(Backup_Schema_Name(dbName)), file_(file)
{
}

Schema_Restore::~Schema_Restore()
{
    delete work_;
}

namespace {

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

// The built-in types a column the program does not have may be of, as
// pg_dump writes them; anything else (a default, an expression, a
// collation, a type of the file's own) is not plain.
const QRegularExpression Plain_Type(QStringLiteral(
    "^(smallint|integer|bigint|real|double precision|boolean|text|date|bytea|uuid|"
    "numeric(\\(\\d+(,\\d+)?\\))?|character varying(\\(\\d+\\))?|character(\\(\\d+\\))?|"
    "(timestamp|time)(\\(\\d\\))? with(out)? time zone|interval)(\\[\\])?$"));

// The columns of the file's tables from pg_dump's definitions:
//   CREATE TABLE schema.table (
//       name type [COLLATE c] [DEFAULT e] [GENERATED ...] [NOT NULL],
//       CONSTRAINT ...
//   );
void readColumnDefs(const QString &text, const QString &schema,
                    QHash<QString, QHash<QString, Schema_Restore::Column_Def>> *out)
{
    QHash<QString, Schema_Restore::Column_Def> *table = nullptr;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!table) {
            int i = 0;
            QString s, t;
            if (expect(line, &i, QStringLiteral("CREATE TABLE ")) && readName(line, &i, &s) && s == schema
                && expect(line, &i, QStringLiteral(".")) && readName(line, &i, &t) && line.mid(i) == QLatin1String(" ("))
                table = &(*out)[t];
            continue;
        }
        if (line.startsWith(QLatin1Char(')'))) {
            table = nullptr;
            continue;
        }
        int i = 4;
        QString name;
        if (!line.startsWith(QLatin1String("    ")) || line.mid(4).startsWith(QLatin1String("CONSTRAINT "))
            || !readName(line, &i, &name) || !expect(line, &i, QStringLiteral(" ")))
            continue;
        QString rest = line.mid(i);
        if (rest.endsWith(QLatin1Char(',')))
            rest.chop(1);
        Schema_Restore::Column_Def c;
        c.notNull = rest.endsWith(QLatin1String(" NOT NULL"));
        if (c.notNull)
            rest.chop(9);
        if (Plain_Type.match(rest).hasMatch())
            c.plainType = rest;
        table->insert(name, c);
    }
}

} // namespace

Backup_Outcome Schema_Restore::Prepare()
{
    rows_.clear();
    tables_.clear();
    columnDefs_.clear();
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
    // One part of the archive as text in the work folder, opened to be read.
    auto extract = [&](const QString &part, const QString &name, QFile *into) -> Backup_Outcome {
        into->setFileName(work_->filePath(name));
        const Tool_Result r = runTool(tool, {part, QStringLiteral("--schema=") + schema_,
                                             QStringLiteral("--file=") + into->fileName(), absolute(file_)});
        if (!r.ok)
            return fail(Backup_Failure::Not_Backup, r.errors);
        if (!into->open(QIODevice::ReadOnly))
            return fail(Backup_Failure::Failed, into->fileName() + QStringLiteral(": ") + into->errorString());
        return {};
    };
    // Only the rows: reading the whole archive also finds a damaged or
    // cut-off file before anything on the server is touched. The rows file
    // is read, never run: each table's rows are located, and anything else
    // but settings, comments and sequence positions refuses the file.
    QFile f;
    if (const Backup_Outcome e = extract(QStringLiteral("--data-only"), QStringLiteral("rows.sql"), &f); !e.ok())
        return e;
    static const QRegularExpression setval(QStringLiteral("^SELECT pg_catalog\\.setval\\('([^']+)', (\\d+), (true|false)\\);$"));
    static const QRegularExpression dateForm(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    // The file is read through a mapping of it: a table's rows are passed
    // over in one search for their end mark (a line "\." alone; a row
    // cannot start so, as COPY doubles a backslash), not line by line.
    const qint64 size = f.size();
    const uchar *mapped = size > 0 ? f.map(0, size) : nullptr;
    if (size > 0 && !mapped)
        return fail(Backup_Failure::Failed, f.fileName() + QStringLiteral(": ") + f.errorString());
    const QByteArrayView text(reinterpret_cast<const char *>(mapped), size);
    // the number of the line at `at`, for a message
    const auto lineAt = [&](qint64 at) { return std::count(text.begin(), text.begin() + at, '\n') + 1; };
    // the line at `at` without its end, and where the next one starts
    const auto lineFrom = [&](qint64 at, qint64 *next) {
        qint64 end = text.indexOf('\n', at);
        *next = end < 0 ? size : end + 1;
        return text.sliced(at, (end < 0 ? size : end) - at);
    };
    qint64 at = 0;
    while (at < size) {
        qint64 next = 0;
        const QString line = QString::fromUtf8(lineFrom(at, &next)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")) || line.startsWith(QLatin1String("SET "))
            || line.startsWith(QLatin1String("SELECT pg_catalog.set_config(")) || line.startsWith(QLatin1String("\\restrict "))
            || line.startsWith(QLatin1String("\\unrestrict "))) {
            at = next;
            continue;
        }
        QString schema, table;
        QStringList columns;
        if (readCopyLine(line, &schema, &table, &columns) && schema == schema_) {
            Table_Rows rowsOf{table, columns, next, 0};
            const auto isMark = [&](qint64 p) { return text.sliced(p).startsWith("\\.\n") || text.sliced(p) == "\\."; };
            qint64 end = next;
            while (end < size && !isMark(end)) {
                const qint64 nl = text.indexOf("\n\\.", end);
                end = nl < 0 ? size : nl + 1;
            }
            if (end >= size)
                return fail(Backup_Failure::Not_Backup, QStringLiteral("the rows of %1 do not end").arg(table));
            rowsOf.length = end - next;
            if (table == QLatin1String("version")) {
                hasVersion_ = true;
                const int dateColumn = columns.indexOf(QStringLiteral("date_up"));
                qint64 unused = 0;
                const QString v = dateColumn >= 0 && rowsOf.length > 0
                                      ? QString::fromUtf8(lineFrom(next, &unused)).split(QLatin1Char('\t')).value(dateColumn)
                                      : QString();
                if (dateForm.match(v).hasMatch())
                    dateUp_ = v;
            }
            tables_.push_back(rowsOf);
            lineFrom(end, &at);
            continue;
        }
        // The sequence positions of the file are not taken: the restore
        // sets each from the keys it brings back.
        const QRegularExpressionMatch m = setval.match(line);
        if (m.hasMatch() && m.captured(1).startsWith(schema_ + QLatin1Char('.'))) {
            at = next;
            continue;
        }
        return fail(Backup_Failure::Not_Backup, QStringLiteral("line %1 of the rows: %2").arg(lineAt(at)).arg(line.left(200)));
    }
    if (mapped)
        f.unmap(const_cast<uchar *>(mapped));

    // The tables' definitions, read for their columns only.
    QFile definitions;
    if (const Backup_Outcome e = extract(QStringLiteral("--schema-only"), QStringLiteral("tables.sql"), &definitions); !e.ok())
        return e;
    readColumnDefs(QString::fromUtf8(definitions.readAll()), schema_, &columnDefs_);
    rows_ = f.fileName();
    return {};
}
