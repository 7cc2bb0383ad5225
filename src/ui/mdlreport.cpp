/*
 * Runs report templates. Report_File finds a template, and a copy under "My Report" wins over the
 * one under "Report". Report_Prepare checks the name, reads the template and merges the fields
 * (company, date, the caller's parameters and the title). It then picks the connection and fetches
 * the rows into a Report_Run, returning an error number and text on failure. Mdl_Report_Load fills
 * the global CRP control record, prepares the run, and then either prints through Print_Job or
 * shows the frmRPT preview on a printer taken from the current program printer.
 */
#include "ui/mdlreport.h"
#include "ui/frmprint.h"
#include "ui/frmrpt.h"
#include "core/activity.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "ui/report_formula.h"
#include "core/session.h"
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

QString Report_File(const QString &templateName)
{
    const QString file = templateName + Report_Extension;
    const QString mine = Program_Path(QStringLiteral("My Report/") + file);
    if (QFileInfo(mine).isFile())
        return mine;
    return Program_Path(QStringLiteral("Report/") + file);
}

Report_Parameters Report_Fields(const Report_Request &request)
{
    // Each caller parameter has its "\r\n" line breaks replaced by spaces, so "a\r\nb" becomes "a
    // b".
    Report_Parameters fields{{QStringLiteral("Company"), Company_Name}, {QStringLiteral("Date_P"), Date_Today}};
    for (auto it = request.parameters.cbegin(); it != request.parameters.cend(); ++it)
        fields.insert(it.key(), QString(it.value()).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    return fields;
}

Report_Parameters Report_Signatures()
{
    return {{QStringLiteral("Emza1"), Emza1}, {QStringLiteral("Emza2"), Emza2}};
}

// The sort entries with "+" before each field; empty entries stay empty.
static QStringList ascending(const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields)
        out << (f.isEmpty() ? QString() : QLatin1Char('+') + f);
    return out;
}

bool Report_Prepare(Report_Run &run, const Report_Request &request, long *number, QString *error)
{
    // Slashes, backslashes and ".." are rejected, so a name cannot reach beyond the two template
    // folders.
    static const QRegularExpression badName(QStringLiteral("[/\\\\]|\\.\\."));
    const QString &templateName = request.templateName;
    const QString path = Report_File(templateName);
    QString err;
    if (templateName.trimmed().isEmpty() || templateName.contains(badName) || !QFileInfo(path).isFile()) {
        *number = ERR_REPORT_FILE;
        *error = QStringLiteral("قالب گزارش \"%1\" پيدا نشد: %2").arg(templateName, path);
        return false;
    }
    if (!Report_Template_Read(path, run.tpl, &err)) {
        *number = ERR_REPORT_TEMPLATE;
        *error = QStringLiteral("قالب گزارش \"%1\" خوانده نشد: %2").arg(templateName, err);
        return false;
    }
    if (!request.source.isEmpty()) {
        // The request's source replaces the template's table only when it is a plain SQL name.
        if (!Is_Sql_Name(request.source)) {
            *number = ERR_REPORT_TEMPLATE;
            *error = QStringLiteral("قالب گزارش \"%1\": منبع \"%2\" نام يك جدول نيست").arg(templateName, request.source);
            return false;
        }
        run.tpl.fromTable = request.source;
    }
    run.keepMargins = request.keepMargins;
    run.fields.clear();
    run.setField(QStringLiteral("Title"), request.title.isEmpty() ? run.tpl.title : request.title);
    const Report_Parameters fields = Report_Fields(request);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        run.setField(it.key(), it.value());
    // A template database of "main" or "edition" overrides the connection the request asks for;
    // any other value follows the request.
    const bool edition = run.tpl.database == QLatin1String("main")      ? false
                         : run.tpl.database == QLatin1String("edition") ? true
                                                                         : request.connection == Report_Connection::Edition;
    DbConn &conn = edition ? Con_H : Con;
    CRP.DataBase = conn.dbName;
    QStringList order = ascending(request.groupSortFields) + ascending(request.sortFields);
    // Group sort entries come before plain sort entries, and empty entries are dropped after the
    // prefix is added. Example: group {"A", ""} and sort {"B"} give {"+A", "+B"}.
    order.removeAll(QString());
    if (!Report_Fetch(run, conn, order, request.selection, request.groupSelection, &err)) {
        // Errors are classified by their message text: failures naming a refused, unknown or
        // non-source item, a column or a join count as formula errors, and everything else counts
        // as a data error.
        const bool refused = err.contains(QLatin1String("refused")) || err.contains(QLatin1String("unknown"))
                             || err.contains(QLatin1String("not a source")) || err.contains(QLatin1String("column \""))
                             || err.contains(QLatin1String("join of"));
        *number = refused ? ERR_REPORT_FORMULA : ERR_REPORT_DATA;
        *error = QStringLiteral("گزارش \"%1\" اجرا نشد: %2").arg(templateName, err);
        return false;
    }
    return true;
}

void Mdl_Report_Load(QWidget *form, Report_Request &request)
{
    QString &title = request.title;
    const QString &templateName = request.templateName;
    // When the print setup is cancelled, the function ends without any message.
    if (request.askPrint && !Mdl_Print_Setup(form, title))
        return;

    // CRP is reset on every load so values from the previous report do not remain.
    CRP = Report_Control();
    CRP.ReportFileName = Report_File(templateName);
    CRP.Fields = Report_Fields(request);
    CRP.KeepMargins = request.keepMargins;
    CRP.GroupSortFields = ascending(request.groupSortFields);
    CRP.SortFields = ascending(request.sortFields);
    CRP.PrinterName = Current_Printer().name;
    CRP.Copies = Current_Printer().copies;
    CRP.WindowTitle = CRP.ReportTitle = title;
    CRP.SelectionFormula = request.selection;
    CRP.GroupSelectionFormula = request.groupSelection;
    // Destination 1 means direct printing and 0 means the preview.
    CRP.Destination = request.direct ? 1 : 0;

    Report_Run run;
    long number = 0;
    QString error;
    if (!Report_Prepare(run, request, &number, &error)) {
        Mdl_Error(nullptr, number, error, QStringLiteral("Mdl_Report_Load"));
        return;
    }
    CRP.Rows = int(run.rows.size());
    Mdl_Send_Server(5, QStringLiteral("گزارش: ") + title);

    if (request.direct) {
        const bool ok = Print_Job(form, title, [&run](QPrinter &p) {
            // CRP.Pages records the count from painting, and the job succeeds only when at least
            // one page was painted.
            CRP.Pages = Report_Paint(run, &p);
            return CRP.Pages > 0;
        }, &error);
        // An error is shown only when Print_Job returned text; a failure with empty text shows
        // nothing.
        if (!ok && !error.isEmpty())
            Mdl_Error(nullptr, ERR_REPORT_PRINT,
                      QStringLiteral("گزارش \"%1\" چاپ نشد: %2").arg(templateName, error),
                      QStringLiteral("Mdl_Report_Load"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageLayout(run.pageLayout());
    const Program_Printer &cur = Current_Printer();
    if (cur.name == Pdf_Printer_Name()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setPrinterName(cur.name);
        // Asks for at least one copy, even when the program printer's copy count is 0 or negative.
        printer.setCopyCount(std::max(1, cur.copies));
    }
    frmRPT w(&printer, &run, form);
    Show_Modal(&w);
}

void Mdl_Report_Show(QWidget *form, Report_Request &request)
{
    if (!Mdl_User_Report())
        return;
    request.askPrint = true;
    Mdl_Report_Load(form, request);
}

void Mdl_Report_Emza(QWidget *form, Report_Request &request)
{
    if (!Mdl_User_Report())
        return;
    // When Emza1 is set, the signatures replace all of the caller's parameters; otherwise the
    // parameters are left unchanged.
    if (!Emza1.isEmpty())
        request.parameters = Report_Signatures();
    Mdl_Report_Load(form, request);
}
