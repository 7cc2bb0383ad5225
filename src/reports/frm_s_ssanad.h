// Frm_S_SSanad: the accounting voucher's review window. Shows the lines of
// the voucher its filter window built, with the debit and credit totals
// and their difference; sends the voucher into the accounting database of
// a fiscal year (E_QV_<year>, the procedure Send_Sanad) and archives the
// emptyings it holds (state 3) in the same transaction, so an emptying is
// posted once and only what was posted is archived. The archive button
// archives, without sending, the emptyings of the lines last shown.
#pragma once
#include "reports/filter_rows.h"
#include "ui/form.h"
#include <QColor>

class QLineEdit;
class QTableView;
class Z_Date;

class Frm_S_SSanad : public Form_Base
{
    Q_OBJECT
public:
    // sqlSanad: the voucher query, values written in; sqlBGN: the filter
    // (" Where S_Takhlie.BGN = 1 ...") that selects its emptyings in a
    // statement on S_Takhlie alone, with its values.
    Frm_S_SSanad(const QString &sqlSanad, const Sql_Clause &sqlBGN, QWidget *parent = nullptr);
    ~Frm_S_SSanad() override;

    const QString SqlSanad;
    const Sql_Clause SqlBGN;

    QTableView *Grid() const { return msh_; }
    // The totals as whole amounts, and debit minus credit.
    qint64 Debit() const { return bed_; }
    qint64 Credit() const { return bes_; }
    qint64 Difference() const { return bed_ - bes_; }
    // The colours of the debit and credit totals.
    static QColor Debit_Colour();
    static QColor Credit_Colour();

public Q_SLOTS:
    // Reads the lines again, numbers them and sums the totals; the
    // emptyings behind them are kept for the archive button.
    void SMA();
    // Asks, then hands the voucher over and archives its emptyings; true
    // when both were done.
    bool S_Data();
    void cmdSave_Click();
    void cmdBGN_Click();
    void cmdRefresh_Click();
    void cmd_MSHPrint_Click();
    // Shows the difference of the totals in the colour of the larger side.
    void Show_Jame();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Look();
    int Lines() const;
    // Whether the hand-over into `year` just made passed any line on.
    bool Handed_Over(const QString &year) const;

    QTableView *msh_ = nullptr;
    QLineEdit *txtBed_ = nullptr, *txtBes_ = nullptr, *txtJame_ = nullptr;
    QLineEdit *year_ = nullptr, *number_ = nullptr, *text_ = nullptr;
    Z_Date *date_ = nullptr;
    qint64 bed_ = 0, bes_ = 0;
};
