// The report runner and the report window: every printed report of the
// program is one run of a template from Report/ (or My Report/) through
// the report engine, to the preview window or straight to the printer.
#pragma once
#include "ui/print.h"
#include "ui/report_engine.h"
#include <QString>
#include <QStringList>

class QWidget;

// Error numbers the runner hands to the error handler.
constexpr long ERR_REPORT_FILE = 20504;     // the template is missing or unreadable
constexpr long ERR_REPORT_TEMPLATE = 20507; // the template does not follow the format
constexpr long ERR_REPORT_FORMULA = 20515;  // a formula or field is refused
constexpr long ERR_REPORT_DATA = 20599;     // the rows cannot be read
constexpr long ERR_REPORT_PRINT = 20520;    // printing failed

// The settings of the last run, kept until the next run replaces them.
struct Report_Control
{
    QString ReportFileName;
    QStringList Formulas;          // by index: 0 Company, 1 Date_P, k + 1 the parameter pieces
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

// The pieces of a parameter text: the parts between the "@" characters;
// piece 0 is what stands before the first "@". Empty pieces count.
QStringList Report_Pieces(const QString &params);
// The template file of a report: My Report/ wins over Report/.
QString Report_File(const QString &templateName);
// Loads a template and reads its rows for a request; on failure *number
// and *error say what went wrong (the error names the template).
bool Report_Prepare(Report_Run &run, const QString &templateName, const QString &title,
                    const QStringList &formulas, const QStringList &sortFields, const QString &selection,
                    const QString &groupSelection, bool editionDb, bool keepMargins, long *number, QString *error);

void Mdl_Report_Load(QWidget *form, QString &title, const QString &templateName, const QStringList &sortFields,
                     const QStringList &groupSortFields, const QString &selection, const QString &groupSelection,
                     bool editionDb, bool askPrint, bool direct, const QString &params, bool keepMargins);
void Mdl_Report_Show(QWidget *form, QString &title, const QString &templateName, const QStringList &sortFields,
                     const QStringList &groupSortFields, const QString &selection, const QString &groupSelection,
                     const QString &params, bool keepMargins);
void Mdl_Report_Emza(QWidget *form, QString &title, const QString &templateName, const QString &selection,
                     QString &params, bool direct);

// The report window: the preview of one run.
class frmRPT : public Print_Preview
{
    Q_OBJECT
public:
    frmRPT(QPrinter *printer, Report_Run *run, QWidget *parent = nullptr);
private:
    Report_Run *run_;
};
