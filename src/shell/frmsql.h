// The SQL console: runs a typed or loaded statement on the edition database
// over a connection of its own; a query's rows go into the grid, anything
// else runs only after a warning.
#pragma once
#include "core/database.h"
#include "ui/form.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The console's own connection.
inline DbConn Con_SQL{QStringLiteral("Con_SQL"), {}};

class frmSQL : public Form_Base
{
    Q_OBJECT
public:
    explicit frmSQL(QWidget *parent = nullptr);
    ~frmSQL() override;

    QPlainTextEdit *txtSQL = nullptr;
    QTableView *MSH = nullptr;
    QListWidget *ListError = nullptr;
    QPushButton *cmdSave = nullptr, *cmdOpen = nullptr, *cmdExport = nullptr, *cmdExit = nullptr;
    QToolButton *cmd_MSHPrint = nullptr;

public Q_SLOTS:
    void cmdOpen_Click();
    void cmdExit_Click() override;
    void cmdSave_Click();
    void SMA();
    void cmd_MSHPrint_Click();
    void cmdExport_Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    void showResult(bool grid);
    bool allowed_ = false;
};

// Opens the console modally with the English keyboard, Persian again after.
void Mdl_Show_SQL(QWidget *owner = nullptr);
