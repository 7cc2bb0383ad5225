// The report runner: every printed report of the program is one run of a
// template from Report/ (or My Report/) through the report engine, to the
// report window or straight to the printer. A caller fills one
// Report_Request and hands it to Mdl_Report_Load, Mdl_Report_Show or
// Mdl_Report_Emza.
#pragma once
#include "ui/report_engine.h"
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

// Error numbers the runner hands to the error handler.
constexpr long ERR_REPORT_FILE = 20504;     // the template is missing or unreadable
constexpr long ERR_REPORT_TEMPLATE = 20507; // the template does not follow the format
constexpr long ERR_REPORT_FORMULA = 20515;  // a formula or field is refused
constexpr long ERR_REPORT_DATA = 20599;     // the rows cannot be read
constexpr long ERR_REPORT_PRINT = 20520;    // printing failed

// Formula fields by name, as the templates use them: {Emza1}, {Name_User}...
using Report_Parameters = QMap<QString, QString>;

// The connection a report reads its rows on when its template names none.
enum class Report_Connection { Edition, Main };

// One report as a caller asks for it. Every member has a default, so a
// caller names only what it sets: Report_Request{.templateName = ..., .title = ...}.
struct Report_Request
{
    QString templateName{};         // the template's file name, without folder and extension
    QString title{};                // the window title and {Title}; comes back as edited in the print setup
    QString selection{};            // a selection formula over the template's source
    QStringList sortFields{};       // "{Table.Field}" entries; empty entries are skipped but keep their places
    QStringList groupSortFields{};
    QString groupSelection{};
    QString source{};               // a table or view read in place of the template's first one, under its alias
    Report_Parameters parameters{};
    bool keepMargins = true;        // false: the engine's standard margins replace the template's
    Report_Connection connection = Report_Connection::Edition;
    bool askPrint = false;          // the print setup comes first; leaving it runs nothing
    bool direct = false;            // straight to the printer instead of the report window
};

// The settings of the last run, kept until the next run replaces them.
struct Report_Control
{
    QString ReportFileName;
    Report_Parameters Fields;      // Company, Date_P and the request's parameters
    QStringList SortFields;        // "+" and the field at the entry's index; empty entries stay empty
    QStringList GroupSortFields;
    QString SelectionFormula, GroupSelectionFormula;
    QString DataBase;              // the database the template was run on
    QString PrinterName;
    int Copies = 1;
    QString WindowTitle, ReportTitle;
    bool KeepMargins = false;
    int Destination = 0;           // 0 window (preview), 1 printer
    int Rows = 0, Pages = 0;       // what the run produced
};
inline Report_Control CRP;

// The template file of a report: My Report/ wins over Report/.
QString Report_File(const QString &templateName);
// The formula fields of a request: Company and Date_P, then the request's
// parameters, which win; a line break inside a value prints as a space.
Report_Parameters Report_Fields(const Report_Request &request);
// The signatures of the settings as parameters: Emza1 and Emza2.
Report_Parameters Report_Signatures();
// Loads the request's template and reads its rows; on failure *number and
// *error say what went wrong (the error names the template).
bool Report_Prepare(Report_Run &run, const Report_Request &request, long *number, QString *error);

// Runs a report: the print setup when asked, then the report window or the printer.
void Mdl_Report_Load(QWidget *form, Report_Request &request);
// The report of a report form: needs the report right, and always asks
// for the printer first.
void Mdl_Report_Show(QWidget *form, Report_Request &request);
// A report that carries the signatures: needs the report right; when the
// settings have a first signature, the parameters become the signatures.
void Mdl_Report_Emza(QWidget *form, Report_Request &request);
