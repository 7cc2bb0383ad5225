#include "shell/frmrestore.h"
#include "core/busy.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/persiandate.h"
#include "core/hooks.h"
#include "core/startup.h"
#include "shell/backup.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/look.h"
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

static QPointer<frmRestore> g_open;

frmRestore *frmRestore::Open_Window()
{
    return g_open.data();
}

frmRestore::frmRestore(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRestore"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("بازيابي اطلاعات"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    cmdRestore = new QPushButton(QStringLiteral("بازيابي"), this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    cmdRestore->setDefault(true);
    cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    auto *v = new QVBoxLayout(this);
    v->addWidget(List1);
    v->addLayout(buttons);
    setFixedSize(480, 320);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &frmRestore::Timer1_Timer);
    connect(cmdRestore, &QPushButton::clicked, this, &frmRestore::cmdRestore_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmRestore::cmdExit_Click);
    g_open = this;
}

frmRestore::~frmRestore()
{
    if (QSqlDatabase::contains(Con_Master.name))
        QSqlDatabase::database(Con_Master.name, false).close();
}

bool frmRestore::Load()
{
    Mdl_Form_Skin(this, sknForm);
    Form_Keys_Install(this);
    Set_Cancel_Button(this, cmdExit);
    List1->addItem(QStringLiteral("Server Name = ") + Con_Server);
    List1->addItem(QStringLiteral("DateBase Name = ") + Restore_DB);
    List1->addItem(QStringLiteral("Backup File = ") + Restore_File);
    if (!MDL_Open_Connection(Con_Master, QStringLiteral("pg_catalog"), false)) {
        Mdl_End_Program(0);
        return false;
    }
    return true;
}

void frmRestore::cmdRestore_Click()
{
    // The date as the program writes dates (Persian), then the time: the
    // platform's English month names would read reordered in a right-to-left list.
    const QDateTime now = QDateTime::currentDateTime();
    List1->addItem(Persian_Date(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss")));
    List1->addItem(QStringLiteral("...در حال بازيابي اطلاعات"));
    Timer1->start();
}

void frmRestore::Timer1_Timer()
{
    Timer1->stop(); // one restore for each press of the button
    Backup_Outcome o;
    {
        Busy_Pointer busy;
        Schema_Restore restore(Restore_DB, Restore_File);
        o = restore.Prepare();
        if (o.ok()) {
            watch_.start();
            // No restore without a safety backup of what is there now; a
            // database that is not there has nothing to keep. It is taken once
            // this is the only restore of the database, with other stations'
            // saves held; a restore refused while it runs stops it, and no
            // file is left of the backup stopped.
            o = restore.Apply([this](const std::atomic<bool> &stop) -> Backup_Outcome {
                QDir().mkpath(Safety_Backup_Folder(Restore_DB));
                const QString safety = Safety_Backup_File(Restore_DB, QDateTime::currentDateTime());
                if (safety.isEmpty())
                    return {Backup_Failure::Safety_Failed, Safety_Backup_Folder(Restore_DB)};
                const Backup_Outcome s = Backup_Database(Restore_DB, safety, &stop);
                watch_.restart(); // the restore itself is timed
                if (s.ok())
                    return {};
                QFile::remove(safety);
                if (s.failure == Backup_Failure::No_Database)
                    return {};
                return {Backup_Failure::Safety_Failed, safety + QStringLiteral(": ") + s.detail};
            });
        }
    }
    if (o.ok()) {
        List1->addItem(QStringLiteral("بازيابي با موفقيت انجام شد"));
        List1->addItem(Restore_Time_Text(QStringLiteral("زمان بازيابي ### ثانيه"), watch_.nsecsElapsed() / 1e9, 7));
        cmdRestore->setEnabled(false);
    } else {
        Backup_Report(this, o, QStringLiteral("frmRestore"));
        List1->addItem(QStringLiteral("!متاسفانه بازيابي اطلاعات ممكن نيست"));
        List1->addItem(QStringLiteral("Error ") + QString::number(Err_Number) + QStringLiteral(" : ") + Err_Description);
        List1->addItem(QString());
    }
    List1->scrollToBottom();
}

void frmRestore::cmdExit_Click()
{
    close();
}

// Unload: the main database is opened again and the start-up runs once more
// (it skips its one-time part and the login while the user is logged in).
void frmRestore::done(int r)
{
    QDialog::done(r);
    if (unloaded_)
        return;
    unloaded_ = true;
    Timer1->stop();
    if (QSqlDatabase::contains(Con_Master.name))
        QSqlDatabase::database(Con_Master.name, false).close();
    if (!MDL_Open_DataBase()) {
        Mdl_End_Program(0);
        return;
    }
    Main();
}
