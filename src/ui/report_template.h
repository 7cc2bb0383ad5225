// Report templates: the readable text files in Report/ (and My Report/)
// that describe one printed report. The format is documented in
// docs/report-templates.md.
#pragma once
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <utility>

// The extension of template files.
inline const QString Report_Extension = QStringLiteral(".rep");
// The file of the shared sources, beside the templates (Report/Sources.inc).
inline const QString Report_Sources_Name = QStringLiteral("Sources.inc");

enum class Cell_Format { Text, Number, Integer, Decimal, Date, Time, DateTime, Words };

struct Report_Column
{
    QString name;        // used by {Sum:name}
    QString header;
    QString value;       // a formula over the source
    double width = 10;   // share of the printable width
    Qt::Alignment align = Qt::AlignRight;
    Cell_Format format = Cell_Format::Text;
    bool sum = false;
    bool wrap = false;
    bool show = true;    // false: read (for {Col:name} in the bands) but not printed in the table
};

struct Band_Row
{
    QString right, center, left; // texts with {placeholders}
    bool bold = false;
    double size = 0;             // points; 0 = the report's font size
};

struct Report_Band
{
    QList<Band_Row> rows;
    bool isEmpty() const { return rows.isEmpty(); }
};

struct Report_Group
{
    QString value;               // a formula over the source
    Report_Band header, footer;
    bool descending = false;
    bool sorted = true;          // false: the rows keep the sort fields' order; a group starts where its value changes
};

struct Report_Join
{
    QString kind;                // "INNER" or "LEFT"
    QString table, alias;
    QString on;                  // a formula over the source
};

struct Report_Template
{
    QString path;
    QString name;                // file name without folder and extension
    QString title;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 12, 10, 12}; // millimetres: left, top, right, bottom
    QString fontFamily = QStringLiteral("Noto Naskh Arabic");
    double fontSize = 9;
    QString database;            // "", "main" or "edition"
    QString fromTable, fromAlias;
    QList<Report_Join> joins;
    QString where;               // a fixed condition of the template
    QList<Report_Column> columns;
    QList<Report_Group> groups;
    Report_Band reportHeader, pageHeader, pageFooter, reportFooter;
    bool columnHeaders = true;
    bool totals = false;         // print a totals line of the sum columns at the end
    bool rowLines = true;
};

// One entry of the shared sources file: a source ([source name]: a first
// table with the joins it brings, named by a template's "source = name"),
// a set of joins ([joins name]: hung on any table of a source through
// "join = inner|left name of <alias>", the kind given by that line), or a
// named value ([value name]: a formula over one table, written in a
// template's formulas as "{name of <alias>}").
struct Report_Source
{
    QString name;
    int line = 0;                          // the line of its section
    bool joinSet = false;
    bool namedValue = false;
    QString from;                          // a source's first table: "Table [as Alias]"
    QString of;                            // a set's or a value's stand-in for the table it hangs on
    QList<std::pair<int, QString>> joins;  // the "join =" texts with their line numbers
    QString value;                         // a named value's formula
};

struct Report_Sources
{
    QString path;
    QHash<QString, Report_Source> byName;  // by lower-case name
};

// Reads the shared sources. False with *error naming the file and line when
// the text does not follow the format or a source does not expand.
bool Report_Sources_Parse(const QString &text, const QString &path, Report_Sources &s, QString *error);
bool Report_Sources_Read(const QString &path, Report_Sources &s, QString *error);

// Reads a template. False with *error naming the file and line when the
// text does not follow the format. The shared sources it names are read
// from the Sources.inc beside it, else from the shipped Report folder's.
bool Report_Template_Read(const QString &path, Report_Template &t, QString *error);
// Reads a template from text (path is only used in messages and as name),
// with the shared sources given (none: a template that names one fails).
bool Report_Template_Parse(const QString &text, const QString &path, Report_Template &t, QString *error,
                           const Report_Sources *sources = nullptr);
