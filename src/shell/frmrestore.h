// The restore window: restores Restore_DB from Restore_File after taking a
// safety backup, and starts the program over when it closes.
#pragma once
#include "core/database.h"
#include <QDialog>
#include <QElapsedTimer>

class QListWidget;
class QPushButton;
class QTimer;

// The window's own connection to the server (not to a database of the system).
inline DbConn Con_Master{QStringLiteral("Con_Master"), {}};

class frmRestore : public QDialog
{
    Q_OBJECT
public:
    explicit frmRestore(QWidget *parent = nullptr);
    ~frmRestore() override;

    QListWidget *List1 = nullptr;   // the progress log
    QPushButton *cmdRestore = nullptr;
    QPushButton *cmdExit = nullptr;
    QTimer *Timer1 = nullptr;

    // The window's load: the look, the first lines and its own connection.
    // False when the connection cannot be opened (the program then ends).
    bool Load();
    // The restore window that is open now, or nullptr.
    static frmRestore *Open_Window();

public Q_SLOTS:
    void cmdRestore_Click();
    void cmdExit_Click();
    void Timer1_Timer();
    void done(int r) override;

private:
    bool unloaded_ = false;
    QElapsedTimer watch_; // the restore's time, after its safety backup
};
