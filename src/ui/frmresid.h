// The receipt printout: a one-page acknowledgement of handed-over receipt
// books, shown on screen and printed as an image of the window.
#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QPrinter;

class frmResid : public QDialog
{
    Q_OBJECT
public:
    explicit frmResid(QWidget *parent = nullptr);
    // Set by the opener before the window is shown.
    long C_Num = 0;
    QString Titr_Resid;
    int Noe_Resid = 0;
    QString C_Price, C_Date, C_Babat, C_Dorvik, C_Name_Hesab;
    long C_Code = 0;

    QList<QLabel *> Label1; // the label array, 0 to 11
    QPushButton *cmdPrint = nullptr, *cmdExit = nullptr;

    // Fills the labels from the members (the window's load).
    void Form_Load();
    // The receipt sentence of label 3.
    QString Sentence() const;
    // Paints the window's client area on a printer page (buttons hidden).
    bool Print_Image(QPrinter &printer);
public Q_SLOTS:
    void cmdPrint_Click();
    void cmdExit_Click();
protected:
    void paintEvent(QPaintEvent *e) override;
private:
    QLabel *Set_Array_Label(int index);
};

void Mdl_Show_Resid(QWidget *owner, long C_Num, int Noe_Resid, const QString &C_Price, const QString &C_Date,
                    const QString &C_Babat, const QString &C_Dorvik, const QString &C_Name_Hesab, long C_Code);
