// Central error handler, the log files and the error window.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The two database numbers the handler recognises.
constexpr long ERR_DB_ERRORSOCCURRED = -2147217887;   // 0x80040E21
constexpr long ERR_DB_INTEGRITY = -2147217873;        // 0x80040E2F
constexpr long ERR_E_FAIL = -2147467259;              // 0x80004005
constexpr long ERR_DB_COMMAND = -2147217900;          // 0x80040E14: any other statement failure

void Mdl_Error(QWidget *owner, long number, const QString &description, const QString &routine);
void Mdl_Log(QWidget *owner, long number, const QString &description, const QString &routine);
void Mdl_Error_Log(QWidget *owner, long number, const QString &description, const QString &routine);
void Mdl_Error_Show(long number, const QString &description, const QString &routine);

// One log line as written to Log.log / Error.log (without CR LF).
QString Mdl_Log_Line(long number, const QString &description, const QString &routine, const QString &caption);

// The form-closing routine used by the handler after error 429; the form
// framework installs the real one.
inline void (*Error_Unload_Form)(QWidget *) = nullptr;

class frmError : public QDialog
{
    Q_OBJECT
public:
    explicit frmError(QWidget *parent = nullptr);
    QLabel *lblTitle = nullptr;
    QPlainTextEdit *txtMore = nullptr;
    QPushButton *cmdOK = nullptr, *cmdExit = nullptr, *cmdMore = nullptr;
public Q_SLOTS:
    void cmdOK_Click();
    void cmdExit_Click();
    void cmdMore_Click();
protected:
    void showEvent(QShowEvent *e) override;
};
