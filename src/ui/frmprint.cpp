/*
 * Keeps the program-wide printer choice and prints through it. Current_Printer holds a device name
 * and a copy count; the setup dialog frmPrint changes them when the user confirms, and Print_Job
 * reads them for every job. Print_Job sends the job to an installed printer or, for the PDF entry,
 * to a temporary file that is renamed into place only on success. Mdl_Print_Setup passes the title
 * in and out through Print_Title and reads the outcome from Print_OK. Print_Preview reroutes Qt's
 * preview print action into Print_Job, repainting on the job's own printer.
 */
#include "ui/frmprint.h"
#include "core/activity.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/errors.h"
#include "ui/keys.h"
#include "ui/mdlreport.h"
#include "ui/modal.h"
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

QString Pdf_Printer_Name()
{
    return QStringLiteral("PDF فايل");
}

QStringList Printer_Names()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Removing the name before appending it keeps the PDF entry exactly once and always last, even
    // if the system lists a device by that name.
    names.removeAll(Pdf_Printer_Name());
    names << Pdf_Printer_Name();
    return names;
}

Program_Printer &Current_Printer()
{
    // The lambda runs only on the first call; later changes made by frmPrint persist for the rest
    // of the run.
    static Program_Printer p = [] {
        Program_Printer d;
        d.name = QPrinterInfo::defaultPrinterName();
        if (d.name.isEmpty())
            d.name = Pdf_Printer_Name();
        return d;
    }();
    return p;
}

bool Print_Job(QWidget *owner, const QString &title, const std::function<bool(QPrinter &)> &paint, QString *error)
{
    const Program_Printer &cur = Current_Printer();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QString target, part;
    if (cur.name == Pdf_Printer_Name()) {
        QString name = title.trimmed();
        // Characters that are illegal in Windows file names become '_': a title "Sales 1/2"
        // suggests "Sales 1_2.pdf", and an empty title suggests "Report.pdf".
        name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
        target = Mdl_File_Dialog(owner, QStringLiteral("ذخيره PDF"),
                                 (name.isEmpty() ? QStringLiteral("Report") : name) + QStringLiteral(".pdf"),
                                 QStringLiteral("PDF (*.pdf)"), true);
        // Cancelling the save dialog clears the error, so callers can tell a cancel from a
        // failure.
        if (target.isEmpty()) {
            if (error)
                error->clear();
            return false;
        }
        // The check ignores case, so "a.PDF" is kept as is, "a" becomes "a.pdf" and "a.txt"
        // becomes "a.txt.pdf".
        if (QFileInfo(target).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
            target += QStringLiteral(".pdf");
        // Painting goes to target + ".part"; only a finished file replaces the target.
        part = target + QStringLiteral(".part");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
    } else {
        if (QPrinterInfo::printerInfo(cur.name).isNull()) {
            if (error)
                *error = QStringLiteral("چاپگر \"%1\" پيدا نشد").arg(cur.name);
            return false;
        }
        printer.setPrinterName(cur.name);
        // A copy count below 1 is raised to 1.
        printer.setCopyCount(std::max(1, cur.copies));
    }
    const bool ok = paint(printer);
    // An empty part name means a real printer was used, so the paint result alone decides.
    if (part.isEmpty()) {
        if (!ok && error)
            *error = QStringLiteral("چاپ روي \"%1\" انجام نشد").arg(cur.name);
        return ok;
    }
    if (ok && QFileInfo(part).size() > 0) {
        // QFile::rename does not overwrite, so any existing target has to be removed first.
        QFile::remove(target);
        if (QFile::rename(part, target))
            return true;
    }
    // On any failure in the PDF path the partial file is deleted.
    QFile::remove(part);
    if (error)
        *error = QStringLiteral("فايل \"%1\" نوشته نشد").arg(QDir::toNativeSeparators(target));
    return false;
}

// --- the print-setup dialog -------------------------------------------------------

frmPrint::frmPrint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("چاپ"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("انتخاب چاپگر"), this);
    auto *fl = new QVBoxLayout(frame);
    Combo1 = new QComboBox(frame);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    fl->addWidget(Combo1);
    v->addWidget(frame);
    auto *g = new QGridLayout;
    TxT0 = Set_Array(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("TxT"), 0);
    TxT0->setMaxLength(15);
    TxT1 = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), 1);
    TxT1->setMaxLength(100);
    g->addWidget(new QLabel(QStringLiteral(":تعداد"), this), 0, 0);
    g->addWidget(TxT0, 0, 1);
    g->addWidget(new QLabel(QStringLiteral(":عنوان"), this), 1, 0);
    g->addWidget(TxT1, 1, 1);
    v->addLayout(g);
    auto *b = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("چاپ"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdSetPrint = new QPushButton(QStringLiteral("تنظيمات چاپ"), this);
    cmdSetPrint->setObjectName(QStringLiteral("cmdSetPrint"));
    cmdSetPrint->setEnabled(false);
    // No button is auto-default, so Enter in the fields reaches eventFilter instead of clicking a
    // button.
    for (QPushButton *p : {cmdPrint, cmdExit, cmdSetPrint}) {
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    v->addLayout(b);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmPrint::cmdExit_Click);
    connect(TxT0, &QLineEdit::textChanged, this, &frmPrint::copiesChanged);
    for (QWidget *w : {static_cast<QWidget *>(Combo1), static_cast<QWidget *>(TxT0), static_cast<QWidget *>(TxT1)})
        w->installEventFilter(this);
    TxT_Wire(TxT0, true);
    TxT_Wire(TxT1, true);
    if (Hooks::ApplyLook)
        Hooks::ApplyLook(this, sknForm);

    const QStringList names = Printer_Names();
    if (names.isEmpty()) {
        Combo1->setEnabled(false);
        cmdPrint->setEnabled(false);
        return;
    }
    Combo1->addItems(names);
    // If the current printer is not in the list, indexOf gives -1 and the first entry is selected.
    Combo1->setCurrentIndex(std::max<qsizetype>(0, names.indexOf(Current_Printer().name)));
    TxT1->setText(Print_Title);
}

void frmPrint::copiesChanged(const QString &text)
{
    // The number that the leading digits spell; nothing or 0 gives 1.
    int i = 0;
    // The leading digits are kept and everything from the first non-digit is cut off: "12a"
    // becomes "12", "007" becomes "7", and "" or "abc" become "0" and then "1".
    while (i < text.size() && text.at(i).isDigit())
        ++i;
    QString n = QString::number(text.left(i).toLongLong());
    // More than 18 digits could overflow toLongLong, so such a run is kept exactly as typed.
    if (i > 18)
        n = text.left(i);
    if (n == QLatin1String("0"))
        n = QStringLiteral("1");
    // The text is set only when it differs, so the textChanged signal this raises changes nothing
    // on its second pass and the loop ends.
    if (n != text)
        TxT0->setText(n);
}

bool frmPrint::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Enter moves focus from the printer list to copies, then to the title, then to the print
        // button. The key is consumed so the dialog doesn't treat it as accept.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == Combo1)
                TxT0->setFocus();
            else if (o == TxT0)
                TxT1->setFocus();
            else if (o == TxT1)
                cmdPrint->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmPrint::cmdPrint_Click()
{
    if (!cmdPrint->isEnabled())
        return;
    const QStringList names = Printer_Names();
    // The combo's choice is taken only if it is still among the current printer names; otherwise
    // the previous printer stays.
    for (const QString &n : names)
        if (n == Combo1->currentText()) {
            Current_Printer().name = n;
            break;
        }
    bool ok = false;
    const double copies = TxT0->text().toDouble(&ok);
    // Counts from 1 to 9999 are rounded and stored; a larger value, such as a 19-digit entry,
    // leaves the previous count unchanged.
    if (ok && copies >= 1 && copies <= 9999)
        Current_Printer().copies = int(copies + 0.5);
    Print_Title = TxT1->text();
    Print_OK = true;
    accept();
}

void frmPrint::cmdExit_Click()
{
    Print_OK = false;
    QDialog::reject();
}

void frmPrint::reject()
{
    // Escape and the close button come here, so they also leave Print_OK false.
    cmdExit_Click();
}

bool Mdl_Print_Setup(QWidget *form, QString &title)
{
    // An empty title falls back to the form's caption; Print_OK is reset so that closing the
    // dialog in any way counts as a cancel.
    if (title.isEmpty() && form)
        title = form->windowTitle();
    Print_OK = false;
    Print_Title = title;
    frmPrint dlg(form);
    Mdl_Send_Server(1, dlg.windowTitle());
    Show_Modal(&dlg);
    title = Print_Title;
    return Print_OK;
}

// --- the preview window ---------------------------------------------------------------

Print_Preview::Print_Preview(QPrinter *printer, const QString &name, const QString &caption, QWidget *parent)
    : QPrintPreviewDialog(printer, parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    // Qt's print tool asks for the printer in its own dialog; the printer
    // and copies were chosen before the preview opened (or are the current
    // printer's), so the tool prints without asking again.
    for (QAction *a : findChildren<QAction *>())
        if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
            // This drops all of the action's connections to this dialog, including Qt's own print
            // handler, before the program's own handler is attached.
            a->disconnect(this);
            a->setObjectName(QStringLiteral("cmdPrint"));
            connect(a, &QAction::triggered, this, &Print_Preview::cmdPrint_Click);
        }
    // Only the first toolbar found gets the exit action.
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *exit = bar->addAction(QStringLiteral("خروج"));
        exit->setObjectName(QStringLiteral("cmdExit"));
        exit->setToolTip(QStringLiteral("خروج از گزارش"));
        connect(exit, &QAction::triggered, this, &Print_Preview::cmdExit_Click);
    }
    resize(900, 700);
}

int Print_Preview::pageCount() const
{
    const auto *w = findChild<QPrintPreviewWidget *>();
    // The count is 0 if no preview widget is found.
    return w ? w->pageCount() : 0;
}

void Print_Preview::cmdPrint_Click()
{
    // The page layout chosen in the preview is copied onto the job's printer, and paintRequested
    // redraws the report there. A printer left in the Error state counts as a failure.
    const QPageLayout layout = printer()->pageLayout();
    QString error;
    const bool ok = Print_Job(this, printer()->docName(), [this, &layout](QPrinter &p) {
        p.setPageLayout(layout);
        Q_EMIT paintRequested(&p);
        return p.printerState() != QPrinter::Error;
    }, &error);
    if (ok) {
        accept();
        return;
    }
    // A cancelled PDF save dialog leaves the error empty, so the preview stays open without any
    // message.
    if (!error.isEmpty())
        Mdl_Error(this, ERR_REPORT_PRINT, error, QStringLiteral("Report_Load_Action"));
}

void Print_Preview::cmdExit_Click()
{
    reject();
}
