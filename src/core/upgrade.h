// The dated schema upgrade: every step newer than the date the edition
// database has received runs, statement by statement.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace Upgrade {

enum class Target { Edition, Main };   // Con_H or Con
enum class Kind {
    Sql,        // one statement (possibly several commands run as one)
    Script,     // a stored script of the program folder's Data/, by file name
    GroupPaths, // the path codes of the group tree, worked out row by row
};

struct Statement
{
    Target target = Target::Edition;
    Kind kind = Kind::Sql;
    QString sql;        // the statement, or the script's file name
    bool report = true; // a failure is reported (else it passes silently)
    // A statement that stands in for another: its failures are classified as
    // that statement's would be (an UPDATE refused by a key stays silent).
    QString reportAs;
};

struct Step
{
    QString date; // yyyy/mm/dd
    std::vector<Statement> statements;
};

// The steps in ascending date order.
const std::vector<Step> &Steps();
// The date of the newest step.
QString Newest_Date();
// The program's own schema additions (functions, columns): each may run
// again safely. They run with the newest step, and again at every start on
// a database already at the newest date, so that an installation upgraded by
// an earlier build of the program gets them too.
std::vector<Statement> Program_Additions();

// The statements of the steps dated up to `until` (all of them when it is
// empty) that act on one database, in order: with the base script they make
// that database as the program has it at that date. Steps that only rework
// rows already there (the group paths) are left out.
std::vector<Statement> Schema_Statements(Target target, const QString &until = QString());

// Statement builders shared by the steps and the version check.
// Changes a column's type (views that read it are put aside and made again)
// and its nullability; types are written as format_type gives them.
QString Alter_Column(const QString &table, const QString &column, const QString &type, bool notNull);
// Adds `delta` to every key of a one-column key in place, as one statement
// would: refused as a whole when a row that refers to a key without
// cascading would lose it; the cascading references follow.
QString Renumber_Key(const QString &table, const QString &column, int delta, int maxValue);
// The procedure that drops a table, view, scalar function or procedure.
QString Del_Filde_Text();

// The statements that call the server's procedures, every value quoted:
// drop an object of the connection's database (this session's temporary
// one first), and hand a voucher over to the accounting database of a year.
QString Del_Filde_Statement(const QString &name);
QString Send_Sanad_Statement(long station, const QString &year, long long number, const QString &date,
                             const QString &text, long user, int source = 50);

// Reads a stored script of the program (Data/<name>); empty and false when
// it cannot be read.
bool Stored_Script(const QString &name, QString *text);

} // namespace Upgrade

// Runs every step dated after dateUp and returns the date to record. When
// `ran` is given it receives the dates of the steps that ran; `until`, when
// given, leaves the steps dated after it for later.
QString Mdl_Update_DataBase(const QString &dateUp, QStringList *ran = nullptr, const QString &until = QString());
