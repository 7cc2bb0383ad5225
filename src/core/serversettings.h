// The server-settings file Setting.Inf, the server dialog and the client alias.
#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

// Reads Setting.Inf into the globals; shows the server dialog when it is
// missing. False when the settings could not be read.
bool Mdl_Server_Setting();
// Writes Setting.Inf anew with four lines.
bool Write_Setting_File(const QString &server, const QString &user, const QString &plainPassword,
                        const QString &dataFolder);
// The fields of a settings text read as the file reader reads them: a field
// ends at a comma or a line end, leading blanks are skipped, a quoted field
// keeps its commas.
QStringList Read_Setting_Fields(const QByteArray &content);
// The default database password (a machine-wide setting; default 63057).
QString Default_Db_Password();

void Mdl_Server_Alias(const QString &machine, const QString &instance);
void Mdl_Server_Alias_Delete(const QString & = {}, const QString & = {});
void Mdl_Reg_Save_Text(const QString &root, const QString &keyPath, const QString &valueName, const QString &text);
void Mdl_Reg_Delete_Key(const QString &root, const QString &keyPath);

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
