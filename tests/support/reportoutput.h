// What the report tests read of a report: its rows as the runner reads
// them, and its text as printed into a PDF file.
#pragma once
#include "core/hooks.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

// The shipped templates of the source tree, with their shared sources,
// copied into a program folder's Report/.
inline bool Copy_Shipped_Templates(const QString &programFolder)
{
    const QString source = qEnvironmentVariable("CB_SOURCE_DIR") + QStringLiteral("/Report/");
    const QString target = programFolder + QStringLiteral("/Report/");
    QDir().mkpath(target);
    for (const QString &f : QDir(source).entryList({QStringLiteral("*") + Report_Extension, Report_Sources_Name})) {
        QFile::remove(target + f);
        if (!QFile::copy(source + f, target + f))
            return false;
    }
    return true;
}

// The first cells of a report's rows; the error text when it cannot run.
inline QStringList Report_First_Cells(const Report_Request &r)
{
    Report_Run run;
    long number = 0;
    QString error;
    if (!Report_Prepare(run, r, &number, &error))
        return {error};
    QStringList out;
    for (const Report_Row &row : run.rows)
        out << row.cells.value(0);
    return out;
}

// A report printed straight into the PDF file `pdf`; its text (empty when
// none was written).
inline QString Report_Pdf_Text(Report_Request r, const QString &pdf)
{
    QFile::remove(pdf);
    Current_Printer().name = Pdf_Printer_Name();
    Hooks::FileDialog = [pdf](const QString &, const QString &, const QString &, bool) { return pdf; };
    r.direct = true;
    r.askPrint = false;
    Mdl_Report_Load(nullptr, r);
    Hooks::FileDialog = nullptr;
    if (!QFile::exists(pdf))
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
