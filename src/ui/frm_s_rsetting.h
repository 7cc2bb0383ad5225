// The print settings of the box work report: the texts of row ID_SH of
// S_RSetting (edition database), which the work-report template prints.
// The boxes stand where their texts stand on the printed page.
#pragma once
#include "ui/form.h"

class frm_S_RSetting : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_S_RSetting(QWidget *parent = nullptr);
    // The fields TxT(0..8) edit, in the order the table stores them after
    // ID_SH; the first must be filled.
    static const Field_Table Table;

public Q_SLOTS:
    bool L_Data(const QVariant &key);
    bool S_Data(const QVariant &key);
    void cmdSave_Click();

protected:
    void Version_Reload() override { L_Data(QVariant()); }
};
