/*
 * Runs report templates: finds the template file, turns an "@"-separated parameter string into
 * formula fields, reads the rows on a connection, then prints them or shows them in the frmRPT
 * preview. Mdl_Report_Load resets the shared CRP, records each run's settings in it, and calls
 * Report_Prepare, which loads the template and fetches its rows. Mdl_Report_Show and
 * Mdl_Report_Emza check the report right and pass on to Mdl_Report_Load.
 */
#include "ui/report.h"
#include "core/activity.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

QStringList Report_Pieces(const QString &params)
{
    // "@A='1'@B='2'" splits into "", "A='1'" and "B='2'". Mdl_Report_Load skips the first piece.
    return params.split(QLatin1Char('@'));
}

QString Report_File(const QString &templateName)
{
    const QString file = templateName + Report_Extension;
    const QString mine = Program_Path(QStringLiteral("My Report/") + file);
    if (QFileInfo(mine).isFile())
        return mine;
    return Program_Path(QStringLiteral("Report/") + file);
}

// "Name= 'value'" (with or without the leading "@") as a formula field.
static void setFormulaField(Report_Run &run, const QString &formula)
{
    QString f = formula.trimmed();
    if (f.startsWith(QLatin1Char('@')))
        f = f.mid(1);
    const int eq = f.indexOf(QLatin1Char('='));
    // A formula with no "=", or with nothing before it, is ignored.
    if (eq <= 0)
        return;
    const QString name = f.left(eq).trimmed();
    QString value = f.mid(eq + 1).trimmed();
    // "Name= 'abc'" sets Name to abc. A lone quote becomes empty, and an unquoted value is kept as
    // it is.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    else if (value == QLatin1String("'"))
        value.clear();
    run.setField(name, value);
}

bool Report_Prepare(Report_Run &run, const QString &templateName, const QString &title,
                    const QStringList &formulas, const QStringList &sortFields, const QString &selection,
                    const QString &groupSelection, bool editionDb, bool keepMargins, long *number, QString *error)
{
    static const QRegularExpression badName(QStringLiteral("[/\\\\]|\\.\\."));
    const QString path = Report_File(templateName);
    QString err;
    // A name that is blank or holds a slash, a backslash or ".." counts as missing, the same as a
    // name with no file.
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
    run.keepMargins = keepMargins;
    run.fields.clear();
    // An empty title falls back to the template's own title.
    run.setField(QStringLiteral("Title"), title.isEmpty() ? run.tpl.title : title);
    for (const QString &f : formulas)
        setFormulaField(run, f);
    // The template's own database, "main" or "edition", wins. Only a template that names neither
    // follows editionDb.
    DbConn &conn = run.tpl.database == QLatin1String("main")      ? Con
                   : run.tpl.database == QLatin1String("edition") ? Con_H
                   : editionDb                                     ? Con_H
                                                                   : Con;
    // This is set before the fetch, so it names the database even when the run fails.
    CRP.DataBase = conn.dbName;
    if (!Report_Fetch(run, conn, sortFields, selection, groupSelection, &err)) {
        // The error's text decides the number: any of these words marks a refused formula or
        // field, and any other text gives a data error.
        const bool refused = err.contains(QLatin1String("refused")) || err.contains(QLatin1String("unknown"))
                             || err.contains(QLatin1String("not a source")) || err.contains(QLatin1String("column \""))
                             || err.contains(QLatin1String("join of"));
        *number = refused ? ERR_REPORT_FORMULA : ERR_REPORT_DATA;
        *error = QStringLiteral("گزارش \"%1\" اجرا نشد: %2").arg(templateName, err);
        return false;
    }
    return true;
}

frmRPT::frmRPT(QPrinter *printer, Report_Run *run, QWidget *parent)
    : Print_Preview(printer, QStringLiteral("frmRPT"), CRP.WindowTitle, parent), run_(run)
{
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        CRP.Pages = Report_Paint(*run_, p, false);
    });
}

void Mdl_Report_Load(QWidget *form, QString &title, const QString &templateName, const QStringList &sortFields,
                     const QStringList &groupSortFields, const QString &selection, const QString &groupSelection,
                     bool editionDb, bool askPrint, bool direct, const QString &params, bool keepMargins)
{
    const QStringList pieces = params.isEmpty() ? QStringList() : Report_Pieces(params);
    // The print setup may change the title through the reference. Leaving the setup returns before
    // CRP is reset, so CRP keeps the last run.
    if (askPrint && !Mdl_Print_Setup(form, title))
        return;

    CRP = Report_Control();
    CRP.ReportFileName = Report_File(templateName);
    CRP.Formulas << QStringLiteral("Company= '") + Company_Name + QLatin1Char('\'')
                 << QStringLiteral("Date_P= '") + Date_Today + QLatin1Char('\'');
    for (int k = 1; k < pieces.size(); ++k) {
        QString piece = pieces[k];
        // A line break inside a value prints as a space: a CRLF in "Addr='a b'" becomes one space.
        // The "@" lost to the split is put back.
        piece.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        CRP.Formulas << QLatin1Char('@') + piece;
    }
    CRP.KeepMargins = keepMargins;
    QStringList order;
    // The CRP lists keep a blank entry for each empty field so that places match, while order gets
    // only the real fields, group fields first. Group fields {"", "{T.A}"} and sort fields
    // {"{T.B}"} give order {"+{T.A}", "+{T.B}"}.
    auto sortList = [&order](const QStringList &fields, QStringList &out) {
        for (const QString &f : fields) {
            out << (f.isEmpty() ? QString() : QLatin1Char('+') + f);
            if (!f.isEmpty())
                order << QLatin1Char('+') + f;
        }
    };
    sortList(groupSortFields, CRP.GroupSortFields);
    sortList(sortFields, CRP.SortFields);
    CRP.PrinterName = Current_Printer().name;
    CRP.Copies = Current_Printer().copies;
    CRP.WindowTitle = CRP.ReportTitle = title;
    CRP.SelectionFormula = selection;
    CRP.GroupSelectionFormula = groupSelection;
    CRP.Destination = direct ? 1 : 0;

    Report_Run run;
    long number = 0;
    QString error;
    if (!Report_Prepare(run, templateName, title, CRP.Formulas, order, selection, groupSelection, editionDb,
                        keepMargins, &number, &error)) {
        Mdl_Error(nullptr, number, error, QStringLiteral("Mdl_Report_Load"));
        return;
    }
    CRP.Rows = int(run.rows.size());
    // This is sent only after the rows are read, so a failed run sends nothing.
    Mdl_Send_Server(5, QStringLiteral("گزارش: ") + title);

    if (direct) {
        const bool ok = Print_Job(form, title, [&run](QPrinter &p) {
            CRP.Pages = Report_Paint(run, &p);
            // A paint that produces no page counts as a failed print.
            return CRP.Pages > 0;
        }, &error);
        // A failure that carries no error text shows no message.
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
    // The PDF printer writes a PDF file instead of naming a printer. Other printers get their name
    // and at least one copy.
    if (cur.name == Pdf_Printer_Name()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setPrinterName(cur.name);
        printer.setCopyCount(std::max(1, cur.copies));
    }
    // The preview keeps pointers to the local run and printer. The modal show returns before they
    // go out of scope.
    frmRPT w(&printer, &run, form);
    Show_Modal(&w);
}

void Mdl_Report_Show(QWidget *form, QString &title, const QString &templateName, const QStringList &sortFields,
                     const QStringList &groupSortFields, const QString &selection, const QString &groupSelection,
                     const QString &params, bool keepMargins)
{
    if (!Mdl_User_Report())
        return;
    if (!Mdl_Print_Setup(form, title))
        return;
    // The print setup was just shown, so askPrint is false. The rows come from the edition
    // connection unless the template names one.
    Mdl_Report_Load(form, title, templateName, sortFields, groupSortFields, selection, groupSelection, true, false,
                    false, params, keepMargins);
}

void Mdl_Report_Emza(QWidget *form, QString &title, const QString &templateName, const QString &selection,
                     QString &params, bool direct)
{
    if (!Mdl_User_Report())
        return;
    // When the settings have a first signature, the caller's params are replaced through the
    // reference. "@Emza1='x' @Emza2='y'" then splits into "", "Emza1='x' " and "Emza2='y'", and
    // setFormulaField trims the trailing space.
    if (!Emza1.isEmpty())
        params = QStringLiteral("@Emza1='") + Emza1 + QStringLiteral("' @Emza2='") + Emza2 + QLatin1Char('\'');
    // With two empty sort entries, CRP keeps two blank places and no order reaches the fetch.
    const QStringList none{QString(), QString()};
    Mdl_Report_Load(form, title, templateName, none, none, selection, QString(), true, false, direct, params, true);
}
