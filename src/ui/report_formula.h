// Translation of the report formulas that callers and templates write
// ({Table.Field} references, comparisons, And/Or/Not, In a To b,
// In [list], literals and a few functions) into SQL with bound values.
//
// Only that language is accepted: anything else is refused with a message
// that says what and where; no part of a formula ever reaches the SQL text
// except validated names and fixed keywords. Literals always travel as
// bound values.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

// The names a formula may refer to: each alias of the report's source
// (lower case) with the set of its columns (lower case).
struct Formula_Scope
{
    QHash<QString, QSet<QString>> columns;
    void add(const QString &alias, const QStringList &cols);
};

// A piece of SQL and the values bound to its "?" placeholders, in order.
struct Sql_Piece
{
    QString sql;
    QVariantList binds;
    bool isEmpty() const { return sql.isEmpty(); }
};

// A condition (selection formula). An empty or blank formula gives an
// empty piece. False with *error set when the formula is refused.
bool Formula_Condition(const QString &formula, const Formula_Scope &scope, Sql_Piece &out, QString *error);
// A value expression (a template column or group).
bool Formula_Value(const QString &formula, const Formula_Scope &scope, Sql_Piece &out, QString *error);
// One sort field: "{Table.Field}", optionally preceded by "+" (ascending)
// or "-" (descending). An empty entry gives an empty text and true.
bool Formula_Sort(const QString &field, const Formula_Scope &scope, QString &out, QString *error);
// True when the text is a plain name (letters, digits, "_", not starting
// with a digit).
bool Is_Sql_Name(const QString &s);
// A validated name written for the SQL text: quoted, lower case.
QString Sql_Name(const QString &s);
