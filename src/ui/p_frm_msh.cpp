/*
 * Shows a grid as a printable report in a preview window whose tools carry the program's captions.
 * The constructor renames the preview's actions. Init then builds a report run from the grid's
 * model, paints it on each paint request, frees it when the window is destroyed and shows the
 * window modally, so Init is the call that shows it.
 */
#include "ui/p_frm_msh.h"
#include "core/edition.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "ui/mdlmsh.h"
#include "ui/report_engine.h"
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QPrinter>

// The preview's own tools under the program's captions; the tools not
// named here keep Qt's (translated) ones.
static void previewCaptions(QWidget *preview)
{
    static const struct { const char *qt; const char *text; const char *tip; } captions[] = {
        {"First page", "صفحه اول", nullptr},
        {"Previous page", "صفحه قبل", nullptr},
        {"Next page", "صفحه بعد", nullptr},
        {"Last page", "صفحه آخر", nullptr},
        {"Show single page", "تك برگي", nullptr},
        {"Show facing pages", "دو برگي", nullptr},
        {"Print", "چاپ", "چاپ گزارش"},
        {"Page setup", "تنظيمات چاپگر", "تنضيمات چاپگر شامل نوع چاپگر، اندازه كاغذ و ..."},
    };
    for (QAction *a : preview->findChildren<QAction *>())
        for (const auto &c : captions)
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", c.qt)) {
                a->setText(QString::fromUtf8(c.text));
                a->setToolTip(QString::fromUtf8(c.tip ? c.tip : c.text));
                break;
            }
}

P_frm_MSH::P_frm_MSH(QPrinter *printer, QWidget *parent)
    : Print_Preview(printer, QStringLiteral("P_frm_MSH"), QString(), parent), printer_(printer)
{
    previewCaptions(this);
}

void P_frm_MSH::Init(QAbstractItemView *oGrid, const QString &oCaption, bool TransBack, int oLandscape)
{
    Q_UNUSED(TransBack);
    // With no current printer, no grid or no model, nothing is built or shown.
    if (Current_Printer().name.isEmpty() || !oGrid || !oGrid->model())
        return;
    // The run is on the heap because the preview may ask to repaint many times while it is open,
    // so the run must live as long as the window.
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
