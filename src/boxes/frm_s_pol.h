// frm_S_Pol: one coin voucher, coins and notes coming in (entry) or going
// out (exit): number, date, an optional collector, a description and the
// lines in the grid MSH with their total. Header and lines are stored
// together or not at all.
//
// The collector entry Z_SH(0) is the code lookup over the current
// collectors; its "..." button opens the collectors' list in pick mode.
#pragma once
#include "ui/form.h"
#include <QtGlobal>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class Z_Date;
class Z_Price;
class Z_SH;
class frm_S_Pol_Dtl;

// One line of a voucher as numbers.
struct Coin_Line
{
    long kind = 0;       // Code_STH
    QString name;        // Name_STH
    qint64 unit = 0;     // unit value, whole rials
    qint64 count = 0;
};

class frm_S_Pol : public Form_Base
{
    Q_OBJECT
public:
    // Opens as the coin lists open it: the voucher Sel_Code_SP (0 for a new
    // one) of the kind Sel_Noe_SP.
    explicit frm_S_Pol(QWidget *parent = nullptr);

    // The number of the voucher shown; 0 while it is new and not stored.
    long Held_Code() const { return held_; }
    // True while the line dialog is shown from this window.
    bool Line_Dialog_Open() const { return lineDialog_; }

    // --- the grid, counted as the dialog counts it: row 0 is the header row,
    // the lines are rows 1 .. Rows() - 1.
    QTableWidget *Grid() const { return msh_; }
    int Rows() const;
    // The current line's row; 0 when there is none.
    int Current_Row() const;
    void Set_Current_Row(int row);
    Coin_Line Line(int row) const;
    // The line's columns 1 to 5; its row number stays.
    void Set_Line(int row, const Coin_Line &line);
    // A new last row numbered by its index; returns it.
    int Add_Line(const Coin_Line &line);
    // The line numbers of column 0, as shown.
    QString Row_Number(int row) const;

    Z_Price *Total() const { return total_; }
    Z_SH *Collector() const { return collector_; }
    QCheckBox *Collector_Box() const { return withCollector_; }
    Z_Date *Date_Box() const { return date_; }

public Q_SLOTS:
    void SMA();
    void L_Data(long number);
    bool S_Data(long number);
    void Jame();
    void cmdSave_Click();
    void cmdNew_Click();
    void cmdCancel_Click();
    void cmdExit_Click() override;
    void cmdSNew_Click();
    void cmdSEdit_Click();
    void cmdSDelete_Click();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void Version_Reload() override { SMA(); }

private:
    void Change_Mode();
    void Clear_Grid();
    void Show_Collector(bool on);
    void Show_Line_Dialog(frm_S_Pol_Dtl *dlg);
    // The grid's lines against the voucher's stored lines and its header, in
    // one transaction; the failure when there is one.
    bool Write_Voucher(long number, long *written, class QSqlError *err, QString *sql);

    long held_ = 0;
    bool lineDialog_ = false;
    QLineEdit *code_ = nullptr;
    QLineEdit *babat_ = nullptr;
    Z_Date *date_ = nullptr;
    QCheckBox *withCollector_ = nullptr;
    Z_SH *collector_ = nullptr;
    QTableWidget *msh_ = nullptr;
    Z_Price *total_ = nullptr;
};

// The coin voucher window and its line dialog, by name.
void Register_Coin_Forms();
