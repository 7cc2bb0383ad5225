// The register of the workstations allowed to work with the databases:
// each computer's name (stored upper-cased and enciphered), its unit and
// the hours of the day it may connect in.
#pragma once
#include "core/database.h"
#include "ui/form.h"

class QTableWidget;

// Enter (without modifiers) in `from` moves the focus to `to` when `from`
// holds some text; an empty box keeps the focus.
void Enter_When_Filled(QWidget *from, QWidget *to);

// The text stored for a computer name: trimmed, upper case, enciphered.
QString Workstation_Name_Cipher(const QString &name);

class frmSubsystem : public Form_Base
{
    Q_OBJECT
public:
    explicit frmSubsystem(QWidget *parent = nullptr);
    // The workstation the form shows; 0 for a new one.
    long Current() const { return current_; }
    QTableWidget *Grid() const { return grid_; }

public Q_SLOTS:
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    // Reloads the grid and shows its first row.
    void SMA();
    bool L_Data(long sysid);
    bool S_Data(long sysid);

protected:
    void Version_Reload() override { L_Data(current_); }

private:
    bool gridHasRows() const;
    void gridRowChosen();
    bool hoursValid();
    QTableWidget *grid_ = nullptr;
    long current_ = 0;
    bool filling_ = false;
};
