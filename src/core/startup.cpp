/*
 * Runs the program's start-up in a fixed order: defaults, server settings, the main database, the
 * command line, the workstation check, login, the company databases, settings, the version update
 * and the main window. Most failing steps end the program through Mdl_End_Program. The steps from
 * the upper layers are kept in one static Startup_Steps, so that Main() with no argument can run
 * them again. While IS_Restore is set, the one-time part is skipped. Per-user display settings are
 * kept in QSettings, keyed by program folder and active user id.
 */
#include "core/startup.h"
#include "core/activity.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/persiandate.h"
#include "core/serversettings.h"
#include "core/cipher.h"
#include "core/commandline.h"
#include "core/version.h"
#include "core/workstation.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <cmath>
#include <stdexcept>

long Random_Station(double fraction)
{
    // The fraction comes from generateDouble and is below 1, so the result stays within 0..10000;
    // for example, 0.42 gives 4200.
    return long(std::nearbyint(fraction * 10000.0)); // default rounding: half to even
}

static QString programName()
{
    const QString app = QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                                     : QString();
    // Used when there is no application instance or the executable's base name is empty.
    return app.isEmpty() ? QStringLiteral("charitybox") : app;
}

// A user's display settings are kept per installation: under the program
// folder's path, so that two program folders of one user never share a skin
// or a background picture.
static QString userSettingKey(const QString &name)
{
    // Percent-encoding turns the slashes of the cleaned path into %2F, so the whole folder becomes
    // one key segment, for example "%2Fopt%2Fcb/7/sknForm". ID_U_Active is read at each call, so
    // settings read before login fall under user 0.
    const QByteArray folder = QUrl::toPercentEncoding(QDir::cleanPath(Program_Folder()));
    return QString::fromLatin1(folder) + QLatin1Char('/') + QString::number(ID_U_Active) + QLatin1Char('/') + name;
}

QString User_Setting_Read(const QString &name, const QString &def)
{
    QSettings s(QSettings::UserScope, QStringLiteral("CharityBox"), programName());
    return s.value(userSettingKey(name), def).toString();
}

void User_Setting_Write(const QString &name, const QString &value)
{
    QSettings s(QSettings::UserScope, QStringLiteral("CharityBox"), programName());
    s.setValue(userSettingKey(name), value);
}

void Mdl_Set_Defaults()
{
    Con_Instance = QStringLiteral("PARDEL");
    Con_User = QStringLiteral("SA");
    Con_Pass = Default_Db_Password();
    DB_Name = QStringLiteral("E_Sumtara");
    ID_SH = 100;
    Con_Path = Program_Path(QStringLiteral("Data")) + QLatin1Char('/');
    Path_Error = Program_Path(QStringLiteral("Error")) + QLatin1Char('/');
    Code_U_Active = 100;
    Name_U_Active = QStringLiteral("مدير");
    // Seeded from the clock, one number drawn; seeded again, the second drawn.
    QRandomGenerator g1(quint32(QDateTime::currentMSecsSinceEpoch()));
    ID_Sys = Random_Station(g1.generateDouble());
    QRandomGenerator g2(quint32(QDateTime::currentMSecsSinceEpoch() ^ 0x9e3779b9u));
    ID_Sys_Tmp = Random_Station(g2.generateDouble());
}

static int displaySetting(const QString &name, int def)
{
    bool ok = false;
    const int v = User_Setting_Read(name, QString::number(def)).toInt(&ok);
    // Only whole numbers from 0 to 255 are taken; for example, "300" or "abc" both fall back to
    // def.
    if (!ok || v < 0 || v > 255) {
        // A damaged stored choice must not keep the program from starting:
        // the default look is taken and the value is noted in Log.log.
        Mdl_Log(nullptr, 13, QStringLiteral("Type mismatch: display setting ") + name, QStringLiteral("Main"));
        return def;
    }
    return v;
}

static void mainBody(const Startup_Steps &steps)
{
    // When IS_Restore is set, steps 1 to 8 are skipped, so a rerun keeps the open database and the
    // active user.
    if (!IS_Restore) {
        ID_U_Active = 0;                                   // 1
        Mdl_Edition_Setting();                             // 2
        Mdl_Set_Defaults();                                // 3
        if (!Mdl_Server_Setting()) {                       // 4
            Mdl_End_Program(0);
            return;
        }
        IS_Server = Mdl_Server_Host();                     // 5
        if (!MDL_Open_DataBase()) {                        // 6
            Mdl_End_Program(0);
            return;
        }
        if (steps.Restore_Left_Over)
            steps.Restore_Left_Over();
        Mdl_Create_User_Opr();                             // 7
        Mdl_Create_Sysclient();
        if (!Startup::Arguments.isEmpty()) {               // 8
            // A command line may end the program itself; Program_Ending is checked so that
            // Mdl_End_Program is not called a second time.
            if (!Mdl_Command_Line(Startup::Arguments) || Program_Ending) {
                if (!Program_Ending)
                    Mdl_End_Program(0);
                return;
            }
        }
    }
    // 9: the workstation check on a computer that is not the database server
    if (!IS_Server) {
        if (!Mdl_Client_Access(Mdl_Encipher(Name_Com.toUpper(), Key_Computer_Names()))) {
            Mdl_End_Program(0);
            return;
        }
    } else {
        // On the server, the station number comes from Server_Station_Number instead of the random
        // draw made in Mdl_Set_Defaults.
        ID_Sys = Server_Station_Number();
    }
    // 10: login
    if (ID_U_Active == 0 && steps.Login) {
        if (!steps.Login() || Program_Ending) {
            if (!Program_Ending)
                Mdl_End_Program(0);
            return;
        }
    }
    // 11: a restore named on the command line
    if (Restore_Start) {
        // Restore_Start is cleared before the restore runs, so that Main(), run again when the
        // restore window closes, goes on to the company databases instead of starting the restore
        // again.
        Restore_Start = false;
        if (steps.Restore_Run)
            steps.Restore_Run();
        return;
    }
    if (!MDL_Connect_DataBase(Con_H, DB_Name_H, true)) {  // 12
        Mdl_End_Program(0);
        return;
    }
    if (!Mdl_Company_Setting()) {                         // 13
        Mdl_End_Program(0);
        return;
    }
    Mdl_Load_Setting();                                   // 14
    // When no name is set, the second company connection uses the first one's database name.
    if (DB_NameH.isEmpty())                               // 15
        DB_NameH = DB_Name_H;
    MDL_Connect_DataBase(ConH, DB_NameH, false);
    if (steps.SMS_Socket_Open) {                          // 16
        steps.SMS_Socket_Open();
        if (Program_Ending)
            return;
    }
    // 17: report data sources need no registering: the report engine reads
    // through the program's own connections.
    Restore_Start = false;                                // 18
    Mdl_Today(true);                                      // 19
    sknForm = displaySetting(QStringLiteral("sknForm"), 0); // 20
    MDI_Skin = displaySetting(QStringLiteral("MDI_Skin"), 10);
    const QString pic = QStringLiteral("PicBack") + QString::number(Noe_Pr);
    // The default background picture is stored once for each Noe_Pr; any later choice the user
    // makes is kept.
    if (User_Setting_Read(pic, QString()).isEmpty())
        User_Setting_Write(pic, Program_Path(QStringLiteral("Media/Back.jpg")));
    if (steps.Update_Version) {                           // 21
        if (!steps.Update_Version() || Program_Ending) {
            if (!Program_Ending)
                Mdl_End_Program(0);
            return;
        }
    } else if (!Mdl_Update_Version() || Program_Ending) {
        if (!Program_Ending)
            Mdl_End_Program(0);
        return;
    }
    if (steps.Show_Main_Window)                           // 22
        steps.Show_Main_Window();
    Startup::Main_Window_Shown = true;
}

Startup_Steps &Startup_Current_Steps()
{
    static Startup_Steps steps;
    return steps;
}

void Main(const Startup_Steps &steps)
{
    Startup_Current_Steps() = steps;
    Main();
}

void Main()
{
    // A copy: a step may hand new steps over while it runs.
    const Startup_Steps steps = Startup_Current_Steps();
    // An exception from any step is reported under "Main", and the program ends.
    try {
        mainBody(steps);
    } catch (const std::exception &e) {
        Mdl_Error(Holder_Form, 5, QString::fromStdString(e.what()), QStringLiteral("Main"));
        Mdl_End_Program(0);
    }
}
