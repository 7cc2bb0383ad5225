// The chart kinds: where the records of a chart come from, the unit after
// every figure, whether a bar counts records or sums an amount, and the
// groupings the user picks from. Every kind is an entry of one table
// (chart_kinds.cpp); the chart window reads it and nothing else.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// One entry of a kind's grouping list.
struct Chart_Grouping
{
    QString caption;  // shown in the grouping list
    QString group;    // SQL expression over the source: the bar's name
    QString date;     // year and month of the same date ("1402/05"); empty when not by a date
};

struct Chart_Kind_Def
{
    int kind = 0;
    QString source;                // FROM text; ends in a WHERE condition (except kinds 12 and 13)
    QString unit;                  // written after every figure, with its leading blank
    QString sum;                   // the amount column summed; empty: the bar counts records
    QList<Chart_Grouping> groupings;
};

// The kind's entry; a kind without one (27, 28, outside 1..30) has no
// source and no groupings and counts.
Chart_Kind_Def Chart_Kind_Find(int kind);
// Every kind that has a source, in number order.
QList<Chart_Kind_Def> Chart_Kinds();

// The grouping statement of one grouping: a row per group with Onvan, Jame
// (the figure), CJame (the records), CDate (the date key or ''), Vahed,
// ordered by date key, name and figure. `filter` follows the source as the
// caller wrote it. Groups whose name is NULL are left out.
QString Chart_Select_Sql(const Chart_Kind_Def &kind, const Chart_Grouping &grouping, const QString &filter);
