// The small pieces the aid-recipients edition's list definitions are
// written with: column looks, search fields, buttons, deletes and prints.
#pragma once
#include "lists/list_def.h"

namespace Aid_Parts {

inline const List_Col_Def key{};
inline List_Col_Def width(double w) { return {w, {}, 0, false, -1}; }
// a column in the font the fill gave the last column
inline List_Col_Def digits(double w) { return {w, {}, 0, false, List_Last_Col}; }
inline List_Col_Def heavy(double w) { return {w, {}, 0, true, -1}; }

inline List_Search_Def text(const char *fild, const char *caption)
{
    return {QString::fromUtf8(fild), QString::fromUtf8(caption), false};
}
inline List_Search_Def number(const char *fild, const char *caption)
{
    return {QString::fromUtf8(fild), QString::fromUtf8(caption), true};
}
// a custom field: offered only under a caption that is set
inline List_Search_Def custom(const char *fild, const QString &caption)
{
    return {QString::fromUtf8(fild), {}, false, &caption, false};
}
inline List_Button_Def show(const char *name) { return {QString::fromUtf8(name), true, {}}; }
inline List_Button_Def hide(const char *name) { return {QString::fromUtf8(name), false, {}}; }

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

// A printout through the print dialog: the templates by the chooser's
// index, the title, the selection the key follows, and the statement that
// finds the record (it may have been deleted elsewhere).
inline List_Print_Def printing(const QStringList &templates, const char *title, const char *selection, const char *exists)
{
    List_Print_Def p;
    p.routine = List_Print_Def::Routine::Show;
    p.templates = templates;
    p.title = QString::fromUtf8(title);
    p.selection = QString::fromUtf8(selection);
    p.existsSql = QString::fromUtf8(exists);
    return p;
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

} // namespace Aid_Parts
