// A fresh PostgreSQL database and program folder for one test program.
//
// The server comes from the PG* environment (the test command runs the
// suite under pg_virtualenv). Each TestDb creates its own database, so test
// programs run in parallel without seeing each other.
#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <source_location>

class TestDb
{
public:
    TestDb();
    ~TestDb();
    bool ok() const { return ok_; }
    QString error() const { return error_; }
    // The program folder (CHARITYBOX_HOME) with Data/ holding the base
    // schemas and the server rights script.
    QString folder() const { return dir_->path(); }
    QString databaseName() const { return dbName_; }
    QString serverText() const; // "host:port\\database" as Setting.Inf line 1
    // Writes Setting.Inf for this database; the password is the server's.
    bool writeSettings() const;
    // Sets the globals as start-up would and opens Con (and Con_H when asked),
    // as the server's superuser or as the login given.
    bool openConnections(bool edition = true, const QString &user = QString(), const QString &password = QString());
    // A superuser connection of our own on the test database (not a program connection).
    QSqlDatabase admin() const;
    // Runs SQL on the admin connection. A statement the server refuses fails
    // the running test at the caller's line and gives false.
    bool exec(const QString &sql, std::source_location where = std::source_location::current()) const;
    // The first column of the first row; invalid when there is no row. A
    // refused statement fails the running test as exec does.
    QVariant scalar(const QString &sql, std::source_location where = std::source_location::current()) const;
    // A statement the test expects the server to refuse: true when it was
    // refused (its error in *error), false when it ran.
    bool refuses(const QString &sql, QString *error = nullptr) const;
    static QString pgHost();
    static int pgPort();
    static QString pgUser();
    static QString pgPassword();
    // The computer Setting.Inf names for the server: its host, localhost
    // for a socket folder.
    static QString settingsHost();

private:
    bool ok_ = false;
    QString error_;
    QString dbName_;
    QString adminConn_;
    std::unique_ptr<QTemporaryDir> dir_;
};

// Answers every message box with `answer` and records the prompts.
struct MsgRecorder
{
    QStringList prompts;
    QList<long> types;
    QStringList titles;
    QList<int> answers; // answers to give in order; afterwards `answer`
    int answer = 2;
    void install();
    void clear() { prompts.clear(); types.clear(); titles.clear(); }
    // Every test hook reset, then this recorder emptied and installed answering `answer`.
    void restart(int answer = 2);
};

// The program's own sentence of a message: the required-field message
// ("لطفاً اطلاعات را كامل كنيد") without the line after it that names the
// empty field; any other message as it is.
QString Msg_Sentence(const QString &prompt);
QStringList Msg_Sentences(const QStringList &prompts);

// Records a failure of the running test at `where` (a warning when no test
// function runs), for helpers whose own step failed.
void Fail_Test(const QString &what, const std::source_location &where);

// Runs `sql` on `q`; a statement the server refuses fails the running test
// at `where` (with the server's error) and gives false.
bool Test_Exec(QSqlQuery &q, const QString &sql, std::source_location where = std::source_location::current());

// Resets the test hooks and the program globals touched by tests.
void Reset_Test_Hooks();
// Reads a text file (empty when missing).
QString Read_Text(const QString &path);

// The source tree's scripts/server-rights.sql.
QString Rights_Script_Path();
// Runs the rights script (the source tree's unless `script` names another)
// with psql as the test server's superuser in `database` for `login`, as
// the run command does; false with psql's error in *error.
bool Run_Rights_Script(const QString &database, const QString &login, QString *error = nullptr,
                       const QString &script = QString());
