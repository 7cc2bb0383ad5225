// The shortcut editor: chooses the command of one shortcut button (the one
// in SC_Button / SC_Index) and its caption and description, and saves them
// in the user's User_SC row of the running edition.
#pragma once
#include "ui/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class frmUserSC : public Form_Base
{
    Q_OBJECT
public:
    explicit frmUserSC(QWidget *parent = nullptr);

    QComboBox *Combox0 = nullptr;            // Combox(0): the commands offered
    QLineEdit *TxT0 = nullptr, *TxT1 = nullptr; // caption and description
    QPushButton *cmdSave = nullptr, *cmdExit = nullptr;

public Q_SLOTS:
    void L_Data();
    bool S_Data();
    void cmdSave_Click();
    void Combox_Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void Version_Reload() override { L_Data(); }
};
