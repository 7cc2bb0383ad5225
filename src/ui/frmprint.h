// The program's current printer, the print-setup dialog and the common
// print preview window.
#pragma once
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QPrinter;
class QPagedPaintDevice;

inline bool Print_OK = false;
inline QString Print_Title;

// The printer the program prints on for the rest of the run: a device name
// and a number of copies. At start the system's default printer, or the
// PDF printer when the computer has none.
struct Program_Printer
{
    QString name;
    int copies = 1;
};
Program_Printer &Current_Printer();
// The device name of the PDF printer, which every computer has: printing
// on it writes a PDF file chosen in a save dialog.
QString Pdf_Printer_Name();
// The device names of the installed printers, in the system's order, and
// the PDF printer last.
QStringList Printer_Names();

// One print job on the current printer: prepares `printer` (for the PDF
// printer the file is asked for first), lets `paint` draw on it, and for a
// PDF moves the finished file into place, so that a failure leaves no
// half-written file. False with *error set when the printer is missing or
// the output cannot be written; false with an empty *error when the user
// cancelled the file dialog.
bool Print_Job(QWidget *owner, const QString &title, const std::function<bool(QPrinter &)> &paint, QString *error);

// Shows the print-setup dialog; true when the user chose to print. The
// title comes back as the user edited it.
bool Mdl_Print_Setup(QWidget *form, QString &title);

class frmPrint : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrint(QWidget *parent = nullptr);
    QComboBox *Combo1 = nullptr;
    QLineEdit *TxT0 = nullptr, *TxT1 = nullptr; // the array TxT(0), TxT(1)
    QPushButton *cmdPrint = nullptr, *cmdExit = nullptr, *cmdSetPrint = nullptr;
public Q_SLOTS:
    void cmdPrint_Click();
    void cmdExit_Click();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;
private:
    void copiesChanged(const QString &text);
};

// A print preview window: the preview of Qt with an exit button; used by
// the report window and the grid preview. Its print tool prints at once on
// the current printer, as the page setup of the preview stands.
class Print_Preview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    Print_Preview(QPrinter *printer, const QString &name, const QString &caption, QWidget *parent = nullptr);
    // The number of pages the preview shows.
    int pageCount() const;
public Q_SLOTS:
    void cmdPrint_Click();
    void cmdExit_Click();
};
