// Frm_S_Tahsildar: the collectors' register. One collector of S_Tahsildar:
// code, name, phones, commission percent and the accounting code and
// heading the collector's receipts are posted under. Opened on the
// collector Sel_Code_ST names (0: a new collector with the next code).
#pragma once
#include "core/database.h"
#include "ui/form.h"

class Frm_S_Tahsildar : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_Tahsildar(QWidget *parent = nullptr);
    // TxT(0..6), in column order.
    static const Field_Table Table;
    // The largest code the coin vouchers' collector column holds.
    static constexpr qlonglong Code_Max = 32767;

    // The code the window was opened with; 0 for a new collector.
    long Current_Code() const { return current_; }

public Q_SLOTS:
    bool L_Data(long code);
    bool S_Data(long code);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *e) override;
    void Version_Reload() override { L_Data(current_); }

private:
    long current_ = 0;
};
