// The error window of the central error handler.
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmError : public QDialog
{
    Q_OBJECT
public:
    explicit frmError(QWidget *parent = nullptr);
    QLabel *lblTitle = nullptr;
    QLabel *lblAdvice = nullptr;
    QPlainTextEdit *txtMore = nullptr;
    QPushButton *cmdOK = nullptr, *cmdExit = nullptr, *cmdMore = nullptr;
public Q_SLOTS:
    void cmdOK_Click();
    void cmdExit_Click();
    void cmdMore_Click();
protected:
    void showEvent(QShowEvent *e) override;
private:
    int adviceHeight_ = 0;
};

// Shows the error window of Err_Title_Text, Err_Advice_Text and
// Err_Detail_Text modally.
void Show_frmError();
