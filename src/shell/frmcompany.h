// The institution's details: its name, which the main window's caption and
// every report show.
#pragma once
#include "ui/form.h"

class frmCompany : public Form_Base
{
    Q_OBJECT
public:
    explicit frmCompany(QWidget *parent = nullptr);
    // The name box TxT(0); it edits every row of Setting.
    static const Field_Table Table;

public Q_SLOTS:
    bool L_Data();
    // Stores the name and makes it the name of this run; false when the
    // statement failed (the name in memory is kept then).
    bool S_Data();
    void cmdSave_Click();

protected:
    void Version_Reload() override { L_Data(); }
};
