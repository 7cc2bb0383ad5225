// Connections to the server and the database access layer.
//
// A "database" of the system is a schema of one PostgreSQL database: the
// main database E_Sumtara is schema e_sumtara, the edition database
// E_Dorvik schema e_dorvik. Each program connection's search_path is its
// schema, then public.
//
// Values: an invalid QVariant is Empty; a valid QVariant whose isNull() is
// true is the database Null.
#pragma once
#include "core/serversettings.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>
#include <functional>
#include <vector>

struct DbConn
{
    QString name;    // the Qt connection name
    QString dbName;  // the database it is opened on ("E_Dorvik")
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
    bool isOpen() const;
    QString schema() const { return dbName.toLower(); }
};

inline DbConn Con{QStringLiteral("Con"), {}};     // main database
inline DbConn Con_H{QStringLiteral("Con_H"), {}}; // edition database
inline DbConn ConH{QStringLiteral("ConH"), {}};   // the database the edition names

// --- values -----------------------------------------------------------------
inline QVariant Empty() { return QVariant(); }
inline QVariant Null() { return QVariant(QMetaType::fromType<QString>()); }
inline bool Is_Empty(const QVariant &v) { return !v.isValid(); }
inline bool Is_Null(const QVariant &v) { return v.isValid() && v.isNull(); }
QVariant MDL_Null_Empty(const QVariant &v);
QVariant MDL_Empty_Null(const QVariant &v);

// SQL text helpers for the few places where a value must stand in the text:
// a quoted text literal and a checked number.
QString Sql_Text(const QString &s);
// Texts as a list of quoted literals, "'a', 'b'", for an IN list.
QString Sql_Texts(const QStringList &texts);
QString Sql_Num(const QVariant &v);   // "0" when the value is not a number

// --- the server -------------------------------------------------------------
bool MDL_Open_DataBase();
// Opens a connection on a database, in the connecting window when the ui
// supplies one.
bool MDL_Connect_DataBase(DbConn &c, const QString &dbName, bool attach);
// Opens a connection on a database: creates a missing PostgreSQL database
// and attaches a missing schema when `attach`; asks for another server when
// this one cannot be reached. Reports failures; true when open.
bool MDL_Open_Connection(DbConn &c, const QString &dbName, bool attach);
bool MDL_Atach_DataBase(const QString &name, const QString &folder);
// While one lives, the access layer opens no window of its own: a lost link
// is made again without the connecting window, a server that cannot be
// reached is not followed by the question for another one (the open fails),
// and the failures it would report go to Error.log only. For statements
// whose failure the caller tells the user about once, in its own words.
class Db_Quiet
{
public:
    Db_Quiet();
    ~Db_Quiet();
    Db_Quiet(const Db_Quiet &) = delete;
    Db_Quiet &operator=(const Db_Quiet &) = delete;
};
bool Schema_Exists(const QSqlDatabase &db, const QString &schema);

// A transaction on a connection for the length of a scope: begun when made,
// rolled back when the scope ends unless Commit() succeeded.
//
// A transaction lives and dies with its link: when the link to the server
// drops inside it, every later statement of the transaction fails without
// reaching the server, nothing reconnects until the transaction has ended,
// and Commit() fails; the user is told once. Between transactions a lost
// link is made again before the next statement. A guard made while another
// is open on the same connection joins it: its Commit() leaves the commit to
// the outer one, and its rollback makes the outer one fail.
class Transaction_Guard
{
public:
    explicit Transaction_Guard(DbConn &c);
    ~Transaction_Guard();
    Transaction_Guard(const Transaction_Guard &) = delete;
    Transaction_Guard &operator=(const Transaction_Guard &) = delete;
    // False when the transaction could not be begun (reported, unless the
    // connection was never opened).
    bool ok() const { return begun_; }
    // Commits. A failure is reported, unless `err` is given: then it is left
    // there for the caller, except a lost link the user has already been
    // told of, which leaves `err` empty.
    bool Commit(QSqlError *err = nullptr);
    // Commits within a save that Db_Save runs again: a commit the server
    // undid is left to that rerun; any other refusal is told in a message
    // titled `title`. True when committed (or when no transaction was begun).
    bool Commit_In_Save(const QString &title);
    void Rollback();
private:
    QString conn_;
    bool begun_ = false, joined_ = false;
};
// True while a transaction guard is open on the connection.
bool Db_In_Transaction(const DbConn &c);

// The save of a record as one transaction on `c`: `save` begins it (with a
// Transaction_Guard or a Code_Lock of its own), writes everything, its log
// row included, and commits; it gives true when it committed. When the
// server undoes that transaction to break a deadlock or a serialization
// conflict, the failure is logged, not shown, and `save` runs once more from
// the start, from the values the window holds; when that run is undone too,
// the user is told (Msg_Save_Undone, titled `title`) and nothing is saved. A
// run that committed, or lost its link, is never run again.
bool Db_Save(DbConn &c, const QString &title, const std::function<bool()> &save);
extern const QString Msg_Save_Undone;

// --- record sets --------------------------------------------------------------
// A record set: the rows of one statement held in memory. Mode 0 reads:
// a row holds its values only. Mode 1 also edits: changed and added rows are
// written back by the table's key with bound values, and a row another
// workstation changed since it was read is refused, never overwritten.
class Recordset
{
public:
    bool isOpen() const { return open_; }
    bool EOF_() const { return !open_ || pos_ >= int(rows_.size()); }
    bool BOF_() const { return !open_ || pos_ < 0 || rows_.isEmpty(); }
    void MoveFirst() { pos_ = 0; }
    void MoveNext() { ++pos_; }
    void MoveLast() { pos_ = int(rows_.size()) - 1; }
    void MovePrevious() { --pos_; }
    int RecordCount() const { return int(rows_.size()); }
    int AbsolutePosition() const { return pos_; }
    void setPosition(int p) { pos_ = p; }
    int FieldCount() const { return fields_.count(); }
    QString FieldName(int i) const { return fields_.fieldName(i); }
    int FieldIndex(const QString &name) const { return fields_.indexOf(name); }
    bool hasRows() const { return hasResultSet_; }
    // Values read as Null when the database holds null.
    QVariant Fields(int i) const;
    QVariant Fields(const QString &name) const;
    QVariant operator[](const QString &name) const { return Fields(name); }
    // Editing (mode 1).
    void AddNew();
    bool setField(const QString &name, const QVariant &value);
    bool Update(QSqlError *err = nullptr);        // the current row
    bool UpdateBatch(QSqlError *err = nullptr);   // every pending row
    bool Delete(QSqlError *err = nullptr);        // the current row
    void Close();
    // Moves the values of every row out, in order, and closes the record
    // set: a reader that keeps the rows takes them without a copy.
    QVector<QVector<QVariant>> TakeRows();
    // The values of every row, in order.
    const QVector<QVector<QVariant>> &Rows() const { return rows_; }
    QString Table() const { return table_; }
    QString Sql() const { return sql_; }
    const DbConn *Connection() const { return conn_; }
    // set when an update was refused because another workstation changed the row
    bool Conflict() const { return conflict_; }

private:
    friend bool Recordset_Open(Recordset &, const DbConn &, const QString &, int, const QVariantList &, QSqlError *);
    // What editing adds to a row: the values as last read or written and
    // the changed columns (both empty until the row is first edited).
    struct Edit
    {
        QVector<QVariant> original;
        QVector<bool> changed;
        bool isNew = false, dirty = false;
    };
    Edit &editOf(int row);
    const QVector<QVariant> &originalOf(int row) const;
    bool writeRow(int row, QSqlError *err);
    bool loadKey();
    bool open_ = false, hasResultSet_ = false, conflict_ = false;
    int pos_ = 0;
    int mode_ = 0;
    const DbConn *conn_ = nullptr;
    QString sql_, table_;
    QStringList key_;
    QSqlRecord fields_;
    QVector<QVector<QVariant>> rows_; // the values of each row
    std::vector<Edit> edits_;         // empty, or one per row once a row is edited
};

// The message for a row another workstation changed since it was read.
extern const QString Msg_Row_Changed;

// Low-level open without reporting: runs the statement and loads its rows.
// A failure is still noted on the connection, as the record set's own
// writes (Update, UpdateBatch, Delete) note theirs: a save whose
// transaction the server undid runs again (Db_Save).
bool Recordset_Open(Recordset &rs, const DbConn &c, const QString &sql, int mode,
                    const QVariantList &binds = {}, QSqlError *err = nullptr);

// --- the access layer -----------------------------------------------------------
bool MDL_Open_Recordset(Recordset &rs, DbConn &c, const QString &sql, int mode = 0, const QVariantList &binds = {});
bool MDL_Update_Recordset(Recordset &rs, int mode);
// Asks "آيا مايل به حذف <item> هستيد؟" and runs the statement on Yes; false
// when declined or refused. `affected`, when given, receives the rows the
// statement touched.
bool MDL_Delete_Recordset(DbConn &c, const QString &item, const QString &sql, const QVariantList &binds = {},
                          int *affected = nullptr);
QVariant MDL_Find_Data(DbConn &c, const QString &sql, const QVariantList &binds = {});
QVariant MDL_Find_DualData(DbConn &c, const QString &sql, QVariant &o1, QVariant &o2, QVariant &o3,
                           QVariant &o4, QVariant &o5, const QVariantList &binds = {});
bool MDL_Command_Recordset(DbConn &c, const QString &sql, bool report, const QVariantList &binds = {});
QVariant MDL_Max_Data(DbConn &c, const QString &column, const QString &table, const QVariant &def,
                      const QVariantList &binds = {});
// Splits `text` at `delimiter` into a condition "column=? joiner column=? ..."
// whose values (texts, or numbers when `numeric`) are put in `out`, in order,
// to be bound. Empty when the text is empty or the column is not a plain name.
QString Mdl_Split_Where(QVariantList &out, const QString &text, const QString &column, const QString &delimiter,
                        const QString &joiner, int numeric);

// The (number, description) pair the error handler receives for a failed
// statement: SQLSTATEs are turned into the numbers and description heads
// the handler recognises.
long Db_Error_Number(const QSqlError &e, const QString &sql, QString *description);
// True when the server takes `sql` as exactly one statement (it is parsed,
// not run); false with the server's refusal in `err` otherwise. Text built
// from stored pieces is checked so before it is run: no statement separator
// inside it can start a second statement.
bool Db_One_Statement(const DbConn &c, const QString &sql, QSqlError *err = nullptr);
// True when a failure means the link to the server was lost.
bool Is_Lost_Link(const QSqlError &e);
// True when the server undid the transaction to break a deadlock or a
// serialization conflict (40P01, 40001): run again, it may well go through.
bool Is_Conflict_Undone(const QSqlError &e);
