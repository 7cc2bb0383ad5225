#include "ui/p_frm_msh.h"
#include "core/edition.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "ui/mdlmsh.h"
#include "ui/report_engine.h"
#include <QAbstractItemView>
#include <QPrinter>

P_frm_MSH::P_frm_MSH(QPrinter *printer, QWidget *parent)
    : Print_Preview(printer, QStringLiteral("P_frm_MSH"), QString(), parent), printer_(printer)
{
}

void P_frm_MSH::Init(QAbstractItemView *oGrid, const QString &oCaption, bool TransBack, int oLandscape)
{
    Q_UNUSED(TransBack);
    if (Current_Printer().name.isEmpty() || !oGrid || !oGrid->model())
        return;
    auto *run = new Report_Run;
    Grid_Report(oGrid, oGrid->model(), oCaption, oLandscape == 1, *run);
    run->setField(QStringLiteral("Company"), Company_Name);
    printer_->setDocName(QStringLiteral("Tulmek Print"));
    printer_->setPageLayout(run->pageLayout());
    connect(this, &QPrintPreviewDialog::paintRequested, this, [run](QPrinter *p) { Report_Paint(*run, p, false); });
    connect(this, &QObject::destroyed, [run] { delete run; });
    setWindowTitle(QStringLiteral("پيش نمايش چاپ ") + oCaption);
    Show_Modal(this);
}
