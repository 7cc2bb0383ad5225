// The splash screen: a picture that fades in while a progress bar runs, then
// the login panel that asks for the user code and the password.
#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class frmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    QFrame *Frame1 = nullptr;          // the login panel
    QLineEdit *txtCode = nullptr;      // TxT(0): user code
    QLineEdit *txtPass = nullptr;      // TxT(1): password
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdExit = nullptr;
    QLabel *lblVersion = nullptr, *lblCompany = nullptr, *Label3 = nullptr;

    int Step = 2;          // progress step: 2, or 25 without translucency
    bool Is_Alpha = false; // the window could be made translucent

    // Makes a window translucent (opacity 0..255); false when it cannot.
    // Replaced by the form look when that is wired.
    static inline bool (*Form_Alpha)(QWidget *, int) = nullptr;

public Q_SLOTS:
    void L_Data();
    void cmdSelect_Click();
    void cmdExit_Click();
    void Timer1_Timer();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void setOpacity(int alpha);
};
