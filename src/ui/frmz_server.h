// The server dialog: writes Setting.Inf with the server, login and data folder.
#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmZ_Server : public QDialog
{
    Q_OBJECT
public:
    explicit frmZ_Server(QWidget *parent = nullptr);
    QComboBox *cboServer = nullptr;   // Combox(0)
    QComboBox *cboVersion = nullptr;  // Combox(1)
    QLineEdit *txtUser = nullptr, *txtPass = nullptr, *txtPath = nullptr; // TxT(0..2)
    QPushButton *cmdSave = nullptr, *cmdExit = nullptr;
    QString Save_Error; // set when the file could not be written
public Q_SLOTS:
    void cmdSave_Click();
    void cmdExit_Click();
protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    bool exiting_ = false;
};

// Shows the server dialog modally.
void Show_frmZ_Server();
