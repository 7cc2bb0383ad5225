// The login at start: the first administrator password of a new
// installation, then the splash screen with its login panel.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks once for the administrator's password when the administrator has none.
class frmAdminPassword : public QDialog
{
    Q_OBJECT
public:
    explicit frmAdminPassword(QWidget *parent = nullptr);
    QLineEdit *txtPass = nullptr;    // TxT(0)
    QLineEdit *txtRepeat = nullptr;  // TxT(1)
    QPushButton *cmdSave = nullptr, *cmdExit = nullptr;
public Q_SLOTS:
    void cmdSave_Click();
    void cmdExit_Click();
};

// The login step of start-up: true with a user logged in; false when the
// window was closed (the program is then ending).
bool Mdl_Login_Run();
