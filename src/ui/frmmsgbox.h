// The window of the program's own message box (Mdl_MsgBox).
#pragma once
#include "core/msgbox.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

// Plays one of the three sounds (0 ding, 1 error, 2 critical); best effort.
void Mdl_Sound(long number);

class frmMsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget *parent = nullptr);
    QLabel *lblPrompt = nullptr;
    QLabel *picInfo = nullptr, *picError = nullptr, *picCritical = nullptr;
    QFrame *frameButtons = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdNO = nullptr, *cmdExit = nullptr;
public Q_SLOTS:
    void cmdSelect_Click();
    void cmdNO_Click();
    void cmdExit_Click();
protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;
};

// Shows the box of MsgBox_Prompt, MsgBox_Type and MsgBox_Title modally over
// the active window; returns MsgBox_Result (2 without an application).
long Show_frmMsgBox();
