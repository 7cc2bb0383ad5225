// The backup and restore routines of the menus, the shortcuts, the
// command line and the drop: the questions, the file dialogs and the
// restore window.
#include "shell/backup.h"
#include "core/busy.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "core/startup.h"
#include "shell/frmrestore.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

const QString Title_Backup = QStringLiteral("پشتيبانگيري از اطلاعات");
const QString Title_Restore = QStringLiteral("بازيابي اطلاعات");
const QString Backup_Filter = QStringLiteral("BackUp File (*.BAK *.bak)");

// Returns null when the application object is not a QApplication, since there are then no widgets
// to search. Otherwise it returns the first top-level widget named MDIMainForm.
QWidget *findMainWindow()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MDIMainForm"))
            return w;
    return nullptr;
}

// database(name, false) fetches the connection without opening it, so closing never opens it
// first. A name that is not registered is skipped.
void closeConnection(DbConn &c)
{
    if (QSqlDatabase::contains(c.name))
        QSqlDatabase::database(c.name, false).close();
}

} // namespace

// Mdl_Keyboard is set to 1 again after the dialog, whatever the dialog returns. The proposed name
// is the default backup name plus ".BAK".
static QString askFile(QWidget *owner, const QString &title, const QString &dbName, bool save)
{
    Mdl_Keyboard(2);
    const QString file = Mdl_File_Dialog(owner, title, Backup_Default_Name(dbName) + QStringLiteral(".BAK"),
                                         Backup_Filter, save);
    Mdl_Keyboard(1);
    return file;
}

// A refused right or a cancelled dialog returns false. A backup that fails still returns true,
// once it has been reported.
bool Mdl_BackUp(const QString &dbName, QWidget *owner)
{
    if (!Mdl_User_Form_Access(QStringLiteral("MD_Back_Data"), true))
        return false;
    const QString chosen = askFile(owner, Title_Backup, dbName, true);
    if (chosen.isEmpty())
        return false;
    const QString file = Backup_With_Extension(chosen);
    // The dialog asked about the name it was given; the name with the
    // extension added is asked about here.
    if (file != chosen && QFileInfo::exists(file)
        && Mdl_MsgBox(QStringLiteral("اين فايل وجود دارد، آيا مايل به جايگزيني آن هستيد؟") + QStringLiteral("\r\n") + file, 2,
                      Title_Backup)
               != 6)
        return false;
    // The inner block keeps Busy_Pointer to the backup alone, so it has ended before any report or
    // message appears.
    Backup_Outcome o;
    {
        Busy_Pointer busy;
        o = Backup_Database(dbName, file);
    }
    if (!o.ok())
        Backup_Report(owner, o, QStringLiteral("Mdl_BackUp"));
    else
        Mdl_MsgBox(QStringLiteral("پشتيبانگيري با موفقيت به اتمام رسيد") + QStringLiteral("\r\n") + file, 0,
                   QStringLiteral("پايان پشتيبانگيري"));
    return true;
}

// Opens the restore window after the login, the right and the question.
// True when the window was opened.
static bool openRestore(const QString &dbName, const QString &file, DbConn &conn, QWidget *mainWindow, bool atStart)
{
    // With no active user and no super user, the start-up's login step runs first. A missing step,
    // a failed login, the program ending meanwhile, or still no active user all stop here.
    if (ID_U_Active == 0 && !IS_Super) {
        const auto &login = Startup_Current_Steps().Login;
        if (!login || !login() || Program_Ending || ID_U_Active == 0)
            return false;
    }
    if (!Mdl_User_Form_Access(QStringLiteral("MD_Restore_Data"), true))
        return false;
    if (Mdl_MsgBox(QStringLiteral("با اين عمل اطلاعات جديد شما پاك خواهد شد آيا مايل به ادامه هستيد؟"), 5, Title_Restore) != 6)
        return false;
    auto *w = new frmRestore;
    {
        Busy_Pointer busy;
        // At start there is no main window to hide. Otherwise the main window is hidden before the
        // connections close.
        if (!atStart && mainWindow)
            mainWindow->hide();
        // The target, the file and IS_Restore are set, and the three connections are closed,
        // before Load runs.
        Restore_DB = dbName;
        Restore_File = file;
        closeConnection(conn);
        closeConnection(ConH);
        closeConnection(Con);
        IS_Restore = true;
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!w->Load()) {
            delete w;
            return true; // the program is ending
        }
    }
    // At start the window is shown modally, so the caller waits for it. Otherwise it is shown and
    // this returns at once.
    if (atStart)
        Show_Modal(w);
    else
        w->show();
    return true;
}

bool Mdl_Restore(const QString &dbName, QWidget *owner)
{
    if (!Mdl_User_Form_Access(QStringLiteral("MD_Restore_Data"), true))
        return false;
    const QString file = askFile(owner, Title_Restore, dbName, false);
    if (file.isEmpty())
        return false;
    // The result of openRestore is not used. Once a file has been chosen, this returns true even
    // when the login, the right or the question stops the restore.
    openRestore(dbName, file, Con_H, owner ? owner->window() : findMainWindow(), false);
    return true;
}

void Mdl_Restore_Start()
{
    // A false result ends the program, unless it is already ending.
    if (!openRestore(Restore_DB.trimmed(), Restore_File, Con_H, nullptr, true) && !Program_Ending)
        Mdl_End_Program(0);
}

void Mdl_Restore_Dropped_File(QWidget *mainWindow, const QString &path)
{
    // Only the last four characters are compared, in any case: "x.Bak" passes, "x.bak.zip" does
    // not.
    if (path.right(4).toUpper() != QLatin1String(".BAK"))
        return;
    // A dropped file always targets DB_Name_H, and its path is trimmed first.
    openRestore(DB_Name_H, path.trimmed(), Con_H, mainWindow ? mainWindow->window() : findMainWindow(), false);
}

void Mdl_Restore_Drop(QWidget *mainWindow, const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return;
    // Only the first URL counts, and only when it is a local file; any other first entry ends the
    // drop.
    const QUrl first = data->urls().constFirst();
    if (first.isLocalFile())
        Mdl_Restore_Dropped_File(mainWindow, first.toLocalFile());
}
