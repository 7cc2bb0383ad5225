// The program's own message box.
#pragma once
#include <QDialog>
#include <QVariant>

class QLabel;
class QPushButton;
class QFrame;

inline QString MsgBox_Prompt;
inline long MsgBox_Type = 0;
inline QString MsgBox_Title;
inline long MsgBox_Result = 2;

// Shows the box modally; returns 6 (تائيد), 7 (خير) or 2 (انصراف / closed).
// A null title (QVariant()) stands for the application title.
long Mdl_MsgBox(const QVariant &prompt, long type = 0, const QVariant &title = QVariant());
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

// True while a message box is open: a second request returns 2 at once.
bool MsgBox_Is_Open();
