// The report header settings: the institution's address and logo that the
// report headers show, the single row -10 of S_C_Setting in the edition
// database.
#pragma once
#include "ui/form.h"

class Picture_Box;

class frm_S_C_Setting : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_S_C_Setting(QWidget *parent = nullptr);
    Picture_Box *Logo() const;
    // The address box TxT(0); the logo is kept beside it.
    static const Field_Table Table;

public Q_SLOTS:
    bool L_Data();
    // Stores the address and the logo in one write; false when nothing was
    // stored.
    bool S_Data();
    void cmdSave_Click();
    // Lets the user choose the logo's picture file.
    void PicI_Click();

protected:
    void Version_Reload() override { L_Data(); }
};
