// frm_S_Pol_Dtl: one line of a coin voucher: kind, count and unit value,
// the line's sum and the unit value in words. It writes the line straight
// into its voucher window's grid (the current row in change mode, a new
// last row in add mode) and stays open, empty, for the next line.
#pragma once
#include "ui/form.h"
#include <QPointer>

class QLabel;
class QLineEdit;
class Z_Price;
class Z_Select;
class frm_S_Pol;

class frm_S_Pol_Dtl : public Form_Base
{
    Q_OBJECT
public:
    // The largest count a line can hold.
    static constexpr qint64 MAX_COUNT = 32767;

    explicit frm_S_Pol_Dtl(frm_S_Pol *voucher, QWidget *parent = nullptr);

    // True: the next save overwrites the voucher's current row.
    bool Is_Edit = false;

    Z_Select *Kind() const { return kind_; }
    QLineEdit *Count() const { return count_; }
    Z_Price *Unit() const { return unit_; }
    Z_Price *Sum() const { return sum_; }
    QLabel *Words() const { return words_; }

public Q_SLOTS:
    void cmdSave_Click();
    void cmdExit_Click() override;

private:
    void Refresh_Sum();

    QPointer<frm_S_Pol> voucher_;
    Z_Select *kind_ = nullptr;
    QLineEdit *count_ = nullptr;
    Z_Price *unit_ = nullptr;
    Z_Price *sum_ = nullptr;
    QLabel *words_ = nullptr;
};
