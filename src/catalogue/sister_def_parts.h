// The pieces the sister editions' list definitions are written with: the
// connection, column looks, search fields, buttons, the delete and print
// parts, and the refusal of a record above the user's access level.
#pragma once
#include "catalogue/sister_lists.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/session.h"
#include <QVector>
#include <utility>

namespace Sister_Parts {

inline DbConn *db() { return &Con_H; }

inline const List_Col_Def key{};
inline List_Col_Def width(double w) { return {w, {}, 0, false, -1}; }
// a column in the font the fill gave the last column
inline List_Col_Def digits(double w) { return {w, {}, 0, false, List_Last_Col}; }
inline List_Col_Def heavy(double w) { return {w, {}, 0, true, -1}; }

inline List_Search_Def text(const char *fild, const char *caption) { return {QString::fromUtf8(fild), QString::fromUtf8(caption), false}; }
inline List_Search_Def number(const char *fild, const char *caption) { return {QString::fromUtf8(fild), QString::fromUtf8(caption), true}; }
inline List_Search_Def custom(const char *fild, const QString &caption) { return {QString::fromUtf8(fild), {}, false, &caption, true}; }
// a custom field offered only while its caption is set
inline List_Search_Def customIfNamed(const char *fild, const QString &caption) { return {QString::fromUtf8(fild), {}, false, &caption, false}; }
inline List_Button_Def show(const char *name, const char *caption = "") { return {QString::fromUtf8(name), true, QString::fromUtf8(caption)}; }
inline List_Button_Def hide(const char *name) { return {QString::fromUtf8(name), false, {}}; }

// Delete by the statement (the key bound to its "?"); the confirmation
// names the item followed by the key.
inline List_Record_Def deleting(const char *sql, const char *item)
{
    List_Record_Def r;
    r.deleteSql = QString::fromUtf8(sql);
    r.deleteItem = QString::fromUtf8(item);
    return r;
}

// Deletes the row of `table` by its key; the question names `item` and the key.
inline List_Record_Def deleting(const char *table, const char *keyColumn, const char *item)
{
    List_Record_Def r;
    r.deleteSql = QStringLiteral("Delete from %1 Where %2 = ?").arg(QString::fromUtf8(table), QString::fromUtf8(keyColumn));
    r.deleteItem = QString::fromUtf8(item);
    return r;
}

// A register with the state column BGN: archived (state 2) through the
// archive dialog, which names the record by the SQL `name`, and made current
// again by `activate` (the SET list).
inline List_Record_Def stateRegister(const char *table, const char *keyColumn, const char *item, const char *name,
                                     const char *activate)
{
    List_Record_Def r = deleting(table, keyColumn, item);
    const QString t = QString::fromUtf8(table), k = QString::fromUtf8(keyColumn);
    r.archiveText = QStringLiteral("Select %1 from %2 Where %3 = ?").arg(QString::fromUtf8(name), t, k);
    r.archiveSql = QStringLiteral("Update %1 Set BGN = 2 Where %2 = ?").arg(t, k);
    r.activateSql = QStringLiteral("Update %1 Set %2 Where %3 = ?").arg(t, QString::fromUtf8(activate), k);
    return r;
}

// The mobile of the row's person read by `sql` from the number in `column`,
// which is also the record's code.
inline List_Sms_Def mobileBy(const char *sql, int column)
{
    List_Sms_Def s;
    s.codeColumn = column;
    s.lookupColumn = column;
    s.mobileSql = QString::fromUtf8(sql);
    return s;
}

// Prints the current row with a report template (by the template chooser
// where there are several) through the print setup; `exists` finds the
// record, which another workstation may have deleted.
inline List_Print_Def printing(QStringList templates, const char *title, const char *selection, const char *exists)
{
    List_Print_Def p;
    p.routine = List_Print_Def::Routine::Show;
    p.templates = std::move(templates);
    p.title = QString::fromUtf8(title);
    p.selection = QString::fromUtf8(selection);
    p.existsSql = QString::fromUtf8(exists);
    return p;
}

// A record with an access level is deleted only by a user whose level
// reaches it: the statement that reads the level.
inline QString levelOf(const char *table, const char *keyColumn)
{
    return QStringLiteral("Select Noe_BG from %1 Where %2 = ?").arg(QString::fromUtf8(table), QString::fromUtf8(keyColumn));
}

// Rows of another table that name a record: the table, the column holding
// the record's key, and what the rows are, as a refusal names them.
struct Dependent
{
    const char *table;
    const char *column;
    const char *what;
};

// Refuses to delete a record while rows of other lists name it: those rows
// would lose it, and the lists that join it would no longer show them. The
// message names each kind of row with its count, unless `message` is given.
inline std::function<QString(long long)> usedBy(QVector<Dependent> dependents, const QString &message = QString())
{
    return [dependents, message](long long k) {
        QStringList found;
        for (const Dependent &d : dependents) {
            const qlonglong n =
                MDL_Find_Data(Con_H, QStringLiteral("Select count(*) from %1 Where %2 = ?")
                                         .arg(QString::fromUtf8(d.table), QString::fromUtf8(d.column)),
                              {k})
                    .toLongLong();
            if (n > 0)
                found << QString::fromUtf8(d.what) + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        }
        if (found.isEmpty())
            return QString();
        if (!message.isEmpty())
            return message;
        return QStringLiteral("اين اطلاعات در ") + found.join(QStringLiteral("، "))
               + QStringLiteral(" مورد استفاده قرار گرفته و قابل حذف نمي باشد");
    };
}

} // namespace Sister_Parts
