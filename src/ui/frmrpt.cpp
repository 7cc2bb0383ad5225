/*
 * Shows a print preview of one report run; each repaint draws the run onto the preview printer and
 * stores Report_Paint's result in CRP.Pages.
 */
#include "ui/frmrpt.h"
#include "ui/mdlreport.h"
#include "ui/report_engine.h"
#include <QPrinter>

frmRPT::frmRPT(QPrinter *printer, Report_Run *run, QWidget *parent)
    : Print_Preview(printer, QStringLiteral("frmRPT"), CRP.WindowTitle, parent), run_(run)
{
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        CRP.Pages = Report_Paint(*run_, p, false);
    });
}
