// The report engine: reads the rows a template asks for and paints them
// in bands (headers, groups, detail rows, footers) page by page, right to
// left, on any paged device (printer, preview, PDF).
#pragma once
#include "ui/report_template.h"
#include <QHash>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct DbConn;
class QPagedPaintDevice;

struct Report_Row
{
    QStringList cells;      // the texts as printed
    QVector<double> nums;   // numeric values of the sum columns (0 elsewhere)
    QStringList groups;     // the group values of the row, outermost first
};

struct Report_Run
{
    Report_Template tpl;
    QHash<QString, QString> fields; // formula fields by lower-case name: company, date_p, title, ...
    QVector<Report_Row> rows;
    QString sql;                    // the statement that read the rows
    QVariantList binds;
    bool keepMargins = true;        // false: the engine's standard margins replace the template's
    int pages = 0;                  // set by painting
    int overflows = 0;              // set by painting: figures wider than their cells at the smallest size

    void setField(const QString &name, const QString &value) { fields.insert(name.toLower(), value); }
    QPageLayout pageLayout() const;
};

// Builds and runs the statement of the template with the sort fields and
// selection formulas the caller passes; the records' key orders what those
// leave equal. False with *error (naming the
// template) when the template refers to unknown tables or fields, a
// formula is refused, or the statement fails.
bool Report_Fetch(Report_Run &run, DbConn &conn, const QStringList &sortFields, const QString &selection,
                  const QString &groupSelection, QString *error);
// Paints the report. With applyLayout the device's page layout is first
// set from the template (a preview sets it once beforehand, so that the
// user's own page setup there stays). Returns the number of pages, or 0
// when the device could not be opened.
int Report_Paint(Report_Run &run, QPagedPaintDevice *device, bool applyLayout = true);
// Formats a value of the database as a cell of the given format.
QString Report_Format(const QVariant &v, Cell_Format f);
// "1,234,567": a whole number with group separators.
QString Report_Group_Digits(double v, int decimals = 0);
